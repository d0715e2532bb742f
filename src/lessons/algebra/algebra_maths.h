// The algebra lessons' one road into the maths layer: pupil text read by the robust reader,
// every value checked to be finite, and every engine call refused up front when its input
// would expand into more terms than a lesson can show (such work would only run into the
// engine's time bound while the window waits).
#pragma once

#include <QString>
#include <utility>

#include "math_engine/expr.h"

namespace qirvano::algebra {

// Most terms a lesson lets an expansion or simplification produce.
inline constexpr double MAX_LESSON_TERMS = 1500;
// Most decimal digits a lesson lets a number grow to.
inline constexpr double MAX_LESSON_DIGITS = 2000;

// An upper bound of the number of terms the full expansion of e has, its numerator and its
// denominator each multiplied out (the maths layer's estimate, without multiplying anything).
double expanded_term_bound(const math::Expr& e);

// Throws ValueError when e holds an infinity or an undefined value (1/0, 0/0, oo).
void require_finite(const math::Expr& e);
// Throws ValueError when e, or a part of it, is too large for a lesson (see the limits).
void require_tractable(const math::Expr& e);

// parse_expr_robust, then both checks above.
math::Expr read_lesson_expr(const QString& text);

// The bounded engine calls, each refusing an intractable input and a non-finite result with
// ValueError.
math::Expr lesson_simplify(const math::Expr& e);
math::Expr lesson_expand(const math::Expr& e);
math::Expr lesson_factor(const math::Expr& e);
// One reduced fraction, common factors of numerator and denominator cancelled.
math::Expr lesson_cancel(const math::Expr& e);
// The numerator and denominator of e over one common denominator, with no common factor
// left between them, not even a number (5x + 3 over 6, never 10x + 6 over 12).
std::pair<math::Expr, math::Expr> lesson_numer_denom(const math::Expr& e);
math::Expr lesson_diff(const math::Expr& e, const math::Expr& var);
// Real roots only, each finite.
math::ExprList lesson_solve(const math::Expr& equation, const math::Expr& var);

}  // namespace qirvano::algebra
