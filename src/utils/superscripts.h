// Small figures (superscripts and subscripts) shared by the display and the speech helpers of
// this folder: an exponent, a power of ten, a definite integral's limits written in one line.
#pragma once

#include <QString>

namespace qirvano::utils_detail {

enum class SmallFigures { above, below };

// Western digits, signs and a point as small figures above the line ("-12" -> "⁻¹²") or below
// it ("-1" -> "₋₁"); blanks go; every other character, other scripts' digits included,
// unchanged (they have no small form).
QString to_small_figures(const QString& text, SmallFigures where);
// Small figures of either kind back as Western digits and signs ("₋₁" -> "-1", "¹²" -> "12");
// every other character unchanged.
QString from_small_figures(const QString& text);

// "**" and then "^" followed by decimal digits become those digits as superscripts
// ("x**2" -> "x²", "x^12" -> "x¹²", "x**٢" -> "x٢").
QString exponents_to_superscripts(const QString& text);

}  // namespace qirvano::utils_detail
