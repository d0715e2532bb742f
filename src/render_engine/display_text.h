// What the video draws of a plan's texts: Arabic variable letters of titles and notes as
// Latin letters, and equations in natural notation.
#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

namespace qirvano::render_engine {

// Arabic variable letter -> the Latin letter the video shows, in replacement order.
const QList<QPair<QChar, QChar>>& _AR_TO_LATIN();

// One picture, one notation: Western digits for every digit script, Latin letters for the
// variables, natural notation for the program's ("2*x**3" -> "2x³"; "∫_{1}^{2}" -> the sign
// with its limits marked for stacking, see text_shape.h), and numbers by the display rule
// ("12.0" -> "12").

// Titles and notes: every standalone variable letter (no Arabic-block character on either
// side once digits are Western; "جـ" counts as one letter) becomes its Latin letter, letter
// by letter in table order. A "و" standing between blanks with no operator, "=" or bracket
// beside it is the conjunction and stays.
QString _display_text(const QString& text);

// Equations, badges and formulas: the same, written as equations ("2*x**3 - 4*x = 0" ->
// "2x³ - 4x = 0").
QString _display_math(const QString& text);

// True when a drawn text holds Arabic words and so reads right to left.
bool reads_right_to_left(const QString& shown);

}  // namespace qirvano::render_engine
