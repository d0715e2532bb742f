// Texts shown on the trigonometry boards and panels: fonts, and numbers that stay whole
// (sign, digits, root and degree sign in their order) among right-to-left Arabic words.
#pragma once

#include <QFont>
#include <QString>

namespace qirvano::trig {

// The pattern of one number as a pupil reads it: a sign that stands before it (not the minus
// of a subtraction glued between two numbers), a root of digits or digits with decimals, and
// a degree sign: "-70°", "−0.3420", "√(3)", "20°".
QString number_atom_pattern();

// The text held left to right as one unit that its right-to-left neighbours treat as a single
// neutral character (a first-strong isolate would guess; this one does not).
QString isolated(const QString& text);

// Each number of the text isolated, so that "-70°" never shows as "°70-" and "√(2)" never as
// "(2)√", while the words and operators around keep their right-to-left order. Only what is
// shown is marked; the texts themselves stay as the lesson wrote them.
QString numbers_left_to_right(const QString& text);

// The same text without the marks (what a pupil reads).
QString without_isolates(QString text);

// The boards' font ("Segoe UI", then the Arabic fonts found here) at a size in points.
QFont board_font(double points, bool bold);

}  // namespace qirvano::trig
