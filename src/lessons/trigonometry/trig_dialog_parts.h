// Widgets and styles the three trigonometric equation windows share: their buttons, the
// dark rich-text panels, the practice windows' titles and controls.
#pragma once

#include <QList>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

namespace qirvano::trig {

// A lesson button: never the dialog's default (Return in a field must not click it), with a
// pointing hand.
QPushButton* lesson_button(const QString& text, QWidget* parent = nullptr);

// The amber-on-dark button that opens a practice window or inserts a root.
QString amber_button_style(const QString& padding);
// The practice windows' playback controls.
QString practice_control_style();
// The practice windows' input fields.
QString practice_field_style();

// A read-only right-to-left rich-text panel that follows no link.
QTextBrowser* rich_panel(const QString& style, QWidget* parent = nullptr);

// "📐 …": a practice window's centred title.
QLabel* practice_title(const QString& text, QWidget* parent = nullptr);

// The theme's window colour behind the whole window: the application style sheet leaves a
// dialog's own background transparent.
void use_window_background(QDialog* dialog);

// What the practice windows show under their fields, in this order: the four example
// buttons ("مثال أ" … "مثال د"), "اعرض الشرح", the phase line and the playback controls (the
// continue button starts disabled). The caller connects them.
struct PracticeControls {
    QList<QPushButton*> examples;
    QPushButton* solve = nullptr;
    QLabel* phase = nullptr;
    QPushButton* play = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* resume = nullptr;
    QPushButton* replay = nullptr;
};
PracticeControls add_practice_controls(QVBoxLayout* column, QWidget* parent,
                                       const QString& play_text);

// Lesson HTML in a right-to-left, centred block in the lessons' fonts.
QString rtl_block(const QString& html, int line_height_percent);

}  // namespace qirvano::trig
