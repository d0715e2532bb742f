// Shared widgets of the trigonometric equation windows.
#include "lessons/trigonometry/trig_dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "lessons/trigonometry/conditional_practice.h"
#include "ui/theme_utils.h"
#include "ui/themes.h"

namespace qirvano::trig {


// Supplies style sheets as plain strings and builds the title and control block of a practice
// window from them. The style functions touch no widget; their result takes effect only when
// passed to setStyleSheet. The control block is appended to a column layout the caller already
// has, and its widgets are handed back as pointers so the caller can wire them up. No signal is
// connected here and no state is kept between calls.
QString amber_button_style(const QString& padding) {
    return QStringLiteral(
               "QPushButton { background:#18233F; border:1px solid #385180; border-radius:8px; "
               "color:#FFD54F; font-weight:800; padding:%1; }"
               "QPushButton:hover { border-color:#FFD54F; }")
        .arg(padding);
}

// The disabled rule greys the text, which is how a button that cannot be used at the moment, such
// as the continue button at the start, shows it.
QString practice_control_style() {
    return QStringLiteral(
        "QPushButton { background:#18233F; border:1px solid #385180; border-radius:8px; "
        "color:#B8CADF; padding:7px; font-weight:700; }"
        "QPushButton:hover { border-color:#4F8CFF; color:#EDF2FC; }"
        "QPushButton:disabled { color:#5F7B9C; }");
}

QString practice_field_style() {
    return QStringLiteral(
        "QLineEdit { min-height:44px; background:#121D36; border:1px solid #385180; "
        "border-radius:8px; color:#EDF2FC; padding:8px; font-size:15px; }");
}


// With a null parent the label belongs to nobody until the caller puts it in a widget's layout.
QLabel* practice_title(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("font-size:22px; font-weight:900; color:#4F8CFF; padding:8px;"));
    return l;
}


// Rows are appended below whatever the column already holds, so the caller adds its input fields
// first.
PracticeControls add_practice_controls(QVBoxLayout* column, QWidget* parent,
                                       const QString& play_text) {
    PracticeControls c;
    auto* examples = new QHBoxLayout;
    // Buttons are stored in the order of the letters, so a button's position in the list is also
    // its letter's position.
    for (const QString& letter : SAMPLE_LETTERS()) {
        QPushButton* b = lesson_button(QStringLiteral("مثال ") + letter, parent);
        b->setStyleSheet(practice_control_style());
        examples->addWidget(b);
        c.examples << b;
    }
    // The row was created without a parent; adding it here makes the column its owner.
    column->addLayout(examples);

    c.solve = lesson_button(QStringLiteral("اعرض الشرح"), parent);
    c.solve->setObjectName(QStringLiteral("PrimaryButton"));
    column->addWidget(c.solve);

    c.phase = new QLabel(parent);
    c.phase->setAlignment(Qt::AlignCenter);
    c.phase->setStyleSheet(QStringLiteral("color:#8FA3BD; font-size:13px; font-weight:700;"));
    column->addWidget(c.phase);

    auto* controls = new QHBoxLayout;
    c.play = lesson_button(play_text, parent);
    c.pause = lesson_button(QStringLiteral("⏸ إيقاف"), parent);
    c.resume = lesson_button(QStringLiteral("▶ استمرار"), parent);
    c.replay = lesson_button(QStringLiteral("↺ إعادة"), parent);
    for (QPushButton* b : {c.play, c.pause, c.resume, c.replay}) {
        b->setStyleSheet(practice_control_style());
        controls->addWidget(b);
    }
    // Nothing is paused when the window opens, so there is nothing to continue; the caller has to
    // switch this button on and off afterwards.
    c.resume->setEnabled(false);
    column->addLayout(controls);
    return c;
}


}  // namespace qirvano::trig
