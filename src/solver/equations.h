// The equation route's pieces that take the parsed equality, its unknown and its value.
#pragma once

#include <optional>

#include "models/records.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

// The general linear steps, or the lesson-style ones for the two equation lessons.
StepList linear_equation_steps(const Problem& problem, const sym::Sym& lhs, const sym::Sym& rhs,
                               const sym::Sym& unknown, const sym::Sym& value);
// Lesson-style steps: each inverse operation written out, then simplified, then evaluated.
StepList basic_linear_equation_steps(const Problem& problem, const sym::Sym& lhs,
                                     const sym::Sym& rhs, const sym::Sym& unknown,
                                     const sym::Sym& value);
Solution solve_quadratic(const Problem& problem, const sym::Sym& lhs, const sym::Sym& rhs,
                         const sym::Sym& unknown);
// Degree three and more: every real solution, each verified.
Solution solve_general(const Problem& problem, const sym::Sym& lhs, const sym::Sym& rhs,
                       const sym::Sym& unknown);
// Degree three to eight with rational coefficients, in steps: a common power taken out, a
// biquadratic by substitution, rational roots found by trial and divided out, the quadratic
// left by its discriminant. None when a coefficient holds another letter.
std::optional<Solution> higher_degree_with_steps(const Problem& problem, const sym::Sym& lhs,
                                                 const sym::Sym& rhs, const sym::Sym& unknown);
// Where input without "=" goes: "factor" (a repeated bracket), "expand_sum", "expand", or
// "equation" (set equal to zero).
QString expression_route(const QString& expression);
// A linear answer: a short decimal for a terminating value, else the exact form.
QString linear_answer_text(const sym::Sym& value);

}  // namespace qirvano::solver
