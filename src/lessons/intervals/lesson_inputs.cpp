/*
 * Builds the typing widgets for the interval lessons and wires the symbol keys to the box they
 * type into. Widgets are handed to the given parent, which owns them under Qt's rules, while the
 * key row is returned as a bare layout for the caller to place. The keys act on the box directly
 * through their click handlers.
 */
#include "lessons/intervals/lesson_inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/theme_utils.h"

namespace qirvano::intervals {

QLineEdit* make_input_box(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setLayoutDirection(Qt::RightToLeft);
    // Without AlignAbsolute, Qt mirrors AlignLeft in a right-to-left widget, so the text starts at
    // the right edge.
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setPlaceholderText(QString());
    box->setMinimumHeight(44);
    box->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#1A2130;border:1px solid #2E3A4F;border-radius:8px;padding:8px "
        "12px;font-size:16px;font-weight:600;color:#EDF2FC;selection-background-color:#4F8CFF;}"
        "QLineEdit:focus{border:2px solid #4F8CFF;}"));
    return box;
}

QLabel* make_format_line(const QString& prefix, const QString& example, QWidget* parent) {
    auto* label = new QLabel(prefix + QChar(0x202A) + example + QChar(0x202C), parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral(
        "color:#B8CADF;font-size:13px;font-weight:600;background:#232C3F;border:1px solid "
        "#2E3A4F;border-radius:8px;padding:6px 12px;"));
    return label;
}

QHBoxLayout* make_symbol_keys(QLineEdit* box, const QList<SymbolKey>& keys, QWidget* parent,
                              QList<QPushButton*>* made) {
    // The row has no parent yet; it gets an owner when the caller adds it to a layout or widget.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch();
    for (const SymbolKey& key : keys) {
        QPushButton* button = make_button(key.label, parent);
        button->setFixedSize(key.label == u"-∞" ? 64 : 50, 38);
        button->setToolTip(QStringLiteral("إدراج ") + key.label);
        button->setStyleSheet(get_symbol_button_style(parent));
        // Copied because the handler outlives the loop and possibly the keys list.
        const QString inserts = key.inserts;
        // With the box as context object, the connection ends when the box is destroyed, so a
        // click cannot reach a dead pointer.
        QObject::connect(button, &QPushButton::clicked, box, [box, inserts] {
            box->insert(inserts);
            box->setFocus();
        });
        row->addWidget(button);
        if (made) made->append(button);
    }
    row->addStretch();
    return row;
}

QPushButton* make_button(const QString& text, QWidget* parent, const QString& object_name) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    if (!object_name.isEmpty()) button->setObjectName(object_name);
    return button;
}

}  // namespace qirvano::intervals
