// Checks of the answers that the solvers used to mark "✓" unseen: each one recomputes or
// substitutes independently of the route that found the answer, and a solution whose check
// fails (or cannot be made) says so and has its flag cleared, logged.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "math_engine/expr.h"
#include "models/records.h"

namespace qirvano::solver::checks {

using math::Expr;

// Marks the solution by the outcome: kept when the answer holds; "✗" and the solver's words
// when it does not; "تعذر التحقق من الحل" when no check could be made. Logged with `what`.
void apply(Solution& solution, std::optional<bool> holds, const QString& what);

// The answer reads as the same polynomial as the typed expression (an expansion or a
// factorisation multiplied out again).
std::optional<bool> same_expression(const QString& typed, const QString& answer);

// The check row of an equation whose solutions, put back into it, all made its two sides
// equal: what was done, for one solution or several, in the problem's language.
QString substituted_back(const Problem& problem, std::size_t solutions);

// Both texts are numbers of the same value (relative tolerance).
bool close(double a, double b, double tolerance = 1e-9);
// The numeric value of a printed answer ("25*pi", "sqrt(41)", "12.0"), if it has one.
std::optional<double> value_of(const QString& text);

// f near the point (from above, or far out for +oo) approaches the answer.
std::optional<bool> limit_holds(const Expr& f, const Expr& variable, const Expr& point,
                                const Expr& answer);
// f at a finite point is defined below it and its values there close in on something else:
// the answer is the limit from above only.
bool other_side_differs(const Expr& f, const Expr& variable, const Expr& point,
                        const Expr& answer);
// Simpson's rule over [a, b] agrees with the value.
std::optional<bool> integral_value_holds(const Expr& f, const Expr& variable, double a, double b,
                                         const Expr& value);

}  // namespace qirvano::solver::checks
