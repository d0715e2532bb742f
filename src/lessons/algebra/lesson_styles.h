// Style sheets and label helpers the algebra lesson windows share.
#pragma once

#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace qirvano::algebra {

// The dark rounded panel of the step-card windows, scoped to frames of that object name so
// that the labels inside (also frames) keep their own look.
inline constexpr const char* PANEL_OBJECT_NAME = "LessonPanel";
QString panel_sheet();

// A label in the colour, pixel size and weight, optionally centred and wrapped.
QLabel* styled_label(const QString& text, const QString& colour, int pixels, int weight,
                     QWidget* parent, bool centred = false);
// A lesson button: pointing hand, never the dialog's default (Return in a field stays there).
QPushButton* lesson_button(const QString& text, QWidget* parent);

// A window's centred title (in the lessons' blue, padded) and muted subtitle, added to the
// layout.
void add_lesson_heading(QBoxLayout* layout, QWidget* parent, const QString& title, int title_pixels,
                        const QString& subtitle);

// A dark rounded panel frame (see panel_sheet).
QFrame* lesson_panel(QWidget* parent);

}  // namespace qirvano::algebra
