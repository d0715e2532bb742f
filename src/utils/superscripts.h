// Exponent writing shared by the display and the speech helpers of this folder.
#pragma once

#include <QString>

namespace qirvano::utils_detail {

// Western digits as superscript digits; every other character, other scripts' digits
// included, unchanged (they have no superscript form).
QString to_superscript_digits(const QString& digits);

// "**" and then "^" followed by decimal digits become those digits as superscripts
// ("x**2" -> "x²", "x^12" -> "x¹²", "x**٢" -> "x٢").
QString exponents_to_superscripts(const QString& text);

}  // namespace qirvano::utils_detail
