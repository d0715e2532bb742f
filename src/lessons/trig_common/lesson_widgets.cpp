// Shared widgets of the trigonometry lesson windows.
#include "lessons/trig_common/lesson_widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include "ui/theme_utils.h"
#include "ui/themes.h"
#include "utils/math_text.h"

namespace qirvano::trig {

// Builds the controls, text panels and styling that the lesson windows share. The factory
// functions return a new widget or layout already configured, and the example row takes its
// buttons from the same factory as the other lesson buttons. The last two functions create no
// widget: one styles an existing dialog from its theme, the other wraps lesson HTML as a string.
QPushButton* lesson_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLineEdit* expression_field(const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setMinimumHeight(48);
    field->setAlignment(Qt::AlignCenter);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#121D36;border:1px solid #385180;border-radius:9px;color:white;"
        "padding:8px;font-size:17px;}"));
    return field;
}

// The returned row has no parent yet, so the caller must put it into a layout. The buttons list is
// appended to and not cleared, so one list can gather several rows.
QHBoxLayout* example_row(const QStringList& examples, QLineEdit* field, const QWidget* style_source,
                         QWidget* parent, QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    for (int i = 0; i < examples.size(); ++i) {
        QPushButton* b = lesson_button(QStringLiteral("مثال %1").arg(i + 1), parent);
        b->setStyleSheet(get_symbol_button_style(style_source));
        const QString example = examples[i];
        // The field is the connection's context object, so the connection ends with the field and
        // the captured pointer is not used after that. The example text is captured by copy
        // because the list may be gone by the time of the click.
        QObject::connect(b, &QPushButton::clicked, field,
                         [field, example] { field->setText(example); });
        row->addWidget(b);
        buttons << b;
    }
    return row;
}

QLabel* centred_label(const QString& text, const QString& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

QTextBrowser* rich_panel(const QString& style, QWidget* parent) {
    auto* b = new QTextBrowser(parent);
    b->setReadOnly(true);
    b->setOpenLinks(false);
    b->setOpenExternalLinks(false);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(style);
    return b;
}

void use_window_background(QDialog* dialog) {
    const QString colour =
        get_theme(get_current_theme_mode(dialog)).value(QStringLiteral("bg_primary"));
    // The style rule below selects by object name, so a nameless dialog needs one first; an
    // existing name is kept. Selecting by name also keeps the background from spreading to child
    // widgets.
    dialog->setObjectName(dialog->objectName().isEmpty() ? QStringLiteral("TrigLessonWindow")
                                                         : dialog->objectName());
    dialog->setStyleSheet(
        QStringLiteral("#%1 { background:%2; }").arg(dialog->objectName(), colour));
}

// The line height is filled in before the lesson HTML is joined on, so a percent sequence inside
// the HTML is not taken for a placeholder. With 150 the style reads "line-height:150%;".
QString rtl_block(const QString& html, int line_height_percent) {
    return QStringLiteral(
               "<div dir=\"rtl\" style=\"text-align:center; font-family:'Segoe UI','Tahoma'; "
               "line-height:%1%;\">")
               .arg(line_height_percent) +
           math_text::isolated_math_html(html) + QStringLiteral("</div>");
}

}  // namespace qirvano::trig
