// Upper bounds on the number of terms an expansion gives, found before it is done, so that
// an expansion too large to show is refused at once instead of filling memory for minutes.
// Internal to math_engine.
#pragma once

#include <vector>

#include "math_engine/expr.h"

namespace qirvano::math {

// Terms of the expanded product of the given factors (each a sum or a single term).
double product_terms_bound(const ExprList& factors);
// Terms of base**n expanded (n >= 1).
double power_terms_bound(const Expr& base, long n);

}  // namespace qirvano::math
