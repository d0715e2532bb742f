// How the compound angles lesson writes an exact value: in linear notation with √, ×, ÷ (or a
// four-place decimal when no school form exists), and as rich text with inline fractions.
#pragma once

#include <QString>

#include "math_engine/expr.h"

namespace qirvano::compound_angles {

// The value still holds a sine, cosine, tangent (or their reciprocals) or π: the maths layer
// left it unreduced to radicals and fractions (sin 10°).
bool _needs_decimal(const math::Expr& value);

// The value to places + 3 significant digits, written with that many decimals, trailing zeros
// and point dropped, "-" as "−" (0.173648… gives 0.1736, 0.5 gives 0.5). A value that is no
// real number keeps its printed numeric form.
QString _decimal(const math::Expr& value, int places = 4);

// The simplified value in linear notation: √(2) ÷ 2, -1 ÷ 2, √(3) + 2; a decimal when
// _needs_decimal holds; "غير معرّفة" for a value without one (complex infinity). Throws
// ValueError when the maths layer fails.
QString _pretty(const math::Expr& value);

// One inline fraction that never breaks: numerator, fraction slash, denominator, all at the
// text's own size, a side of several terms in brackets.
QString _fraction_html(const QString& numerator, const QString& denominator);

// Every "√(digits)" or run of digits divided by a run of digits as an inline fraction; other
// divisions stay " ÷ ". Each fraction (with its sign) and each other number is held whole
// among the right-to-left text (trig::numbers_left_to_right).
QString _fractionise_html(const QString& text);

}  // namespace qirvano::compound_angles
