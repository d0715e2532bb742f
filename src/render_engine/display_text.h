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

// Titles and notes: every standalone variable letter (no Arabic-block character on either
// side) becomes its Latin letter, letter by letter in table order. A "و" standing between
// blanks with no operator, "=" or bracket beside it is the conjunction and stays.
QString _display_text(const QString& text);

// Equations, badges and formulas: natural notation with Latin letters as the only
// variables ("2*x**3 - 4*x = 0" -> "2x³ - 4x = 0"); Arabic letters stay as they are.
QString _display_math(const QString& text);

}  // namespace qirvano::render_engine
