// An upper bound on the number of terms an expression has once multiplied out, found without
// multiplying anything, so that an expansion too large to show is refused at once instead of
// filling memory for minutes. Internal to math_engine.
#pragma once

#include "math_engine/expr.h"

namespace qirvano::math {

double expanded_terms_bound(const Expr& e);

// Throws ValueError with the pupil's message when e multiplied out would hold more terms than
// a pupil could ever read.
void require_expandable(const Expr& e);

}  // namespace qirvano::math
