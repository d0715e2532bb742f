// The plain printed form of expressions that steps, answers and checks are written in
// ("x**2 - 5*x + 6", "2 - a", "-3*x/4", "sqrt(2)/2"). Also compiles as C++17.
#pragma once

#include <QString>

#include "math_engine/expr.h"

namespace qirvano::math {

// Plain printed form of an expression; floats at top level keep all their digits
// ("9.00000000000000"), floats inside a larger expression drop trailing zeros ("2.5*x").
QString to_str(const Expr& e);
// A list in brackets, each item printed as to_str prints it alone: "[2, 3]", "[-I, I]".
QString to_str(const ExprList& items);
// A float with dps significant digits kept: "9.00000000000000", "1.00000000000000e-5".
QString float_full(double value, int dps = 15);
// A float with dps significant digits, trailing zeros dropped: "9.0", "0.333333333333333".
QString float_short(double value, int dps = 15);

}  // namespace qirvano::math
