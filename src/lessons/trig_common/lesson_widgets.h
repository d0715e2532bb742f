// Widgets every trigonometry lesson window builds the same way: its buttons, its read-only
// rich-text panels, the window's own background and the right-to-left block of lesson HTML.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace qirvano::trig {

// A lesson button: never the dialog's default (Return in a field must not click it), with a
// pointing hand.
QPushButton* lesson_button(const QString& text, QWidget* parent = nullptr);

// The expression field of a lesson that solves what the pupil types, holding text.
QLineEdit* expression_field(const QString& text, QWidget* parent);

// One button per example ("مثال 1", "مثال 2", ...) that puts its example into field, in the
// symbol-button style of style_source's theme; the buttons are appended to buttons.
QHBoxLayout* example_row(const QStringList& examples, QLineEdit* field, const QWidget* style_source,
                         QWidget* parent, QList<QPushButton*>& buttons);

// A centred, word-wrapped label in the given style (headings, subtitles, captions).
QLabel* centred_label(const QString& text, const QString& style, QWidget* parent = nullptr);

// A read-only right-to-left rich-text panel that follows no link.
QTextBrowser* rich_panel(const QString& style, QWidget* parent = nullptr);

// The theme's window colour behind the whole window: the application style sheet leaves a
// dialog's own background transparent.
void use_window_background(QDialog* dialog);

// Lesson HTML in a right-to-left, centred block in the lessons' fonts.
QString rtl_block(const QString& html, int line_height_percent);

}  // namespace qirvano::trig
