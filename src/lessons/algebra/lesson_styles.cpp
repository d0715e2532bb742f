// Shared styles of the algebra lesson windows.
#include "lessons/algebra/lesson_styles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "lessons/algebra/algebra_palette.h"

namespace qirvano::algebra {

// Creates the labels, buttons, headings and panels of the lesson windows, each styled by a sheet
// built from its arguments or from fixed colours. Every widget is constructed with the caller's
// parent, which owns it in the usual Qt way. add_lesson_heading builds both of its lines through
// styled_label.
QString panel_sheet() {
    return QStringLiteral(
               "QFrame#%1{background:#0D1930;border:1px solid #2E4A73;border-radius:14px;}")
        .arg(QLatin1String(PANEL_OBJECT_NAME));
}

QLabel* styled_label(const QString& text, const QString& colour, int pixels, int weight,
                     QWidget* parent, bool centred) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:%3;")
                             .arg(colour)
                             .arg(pixels)
                             .arg(weight));
    if (centred) label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QPushButton* lesson_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void add_lesson_heading(QBoxLayout* layout, QWidget* parent, const QString& title, int title_pixels,
                        const QString& subtitle) {
    QLabel* heading =
        styled_label(title, QString::fromLatin1(palette::BLUE), title_pixels, 900, parent, true);
    // Appending works because styled_label writes bare declarations with no selector and ends with
    // a semicolon; a sheet with braces could not be extended like this.
    heading->setStyleSheet(heading->styleSheet() + QStringLiteral("padding:7px;"));
    layout->addWidget(heading);
    layout->addWidget(
        styled_label(subtitle, QString::fromLatin1(palette::MUTED), 14, 400, parent, true));
}

QFrame* lesson_panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    // The sheet selects by this object name, so renaming the frame later would strip its
    // background and border.
    frame->setObjectName(QLatin1String(PANEL_OBJECT_NAME));
    frame->setStyleSheet(panel_sheet());
    return frame;
}

}  // namespace qirvano::algebra
