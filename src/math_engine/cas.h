// Algebra on expressions done by the computer algebra engine: factor, gcd, cancel,
// division, simplify, solve, diff, integrate, limit. Results come back through Expr's
// factories, so they are tidied by the same rules as everything else ("2*x**2/2" is
// x**2). Safe to call from any thread: each call runs in an algebra worker process of its
// own, under a time bound (and the deadline and cancel flag of the solve it belongs to).
// Every failure throws qirvano::ValueError with the engine's message; within a solve whose
// time is up or that was cancelled, SolveTimedOut or SolveCancelled (solve_budget.h).
#pragma once

#include <QString>
#include <utility>

#include "math_engine/expr.h"

namespace qirvano::math::cas {

// Wall-clock bound of one computation (5000 ms unless changed); longer work is stopped
// and throws ValueError.
void set_time_limit_ms(int milliseconds);
int time_limit_ms();

// Multiplies out everything, also over denominators' numerators ((x + 1)/2 -> x/2 + 1/2).
Expr expand(const Expr& e);

// Factorisation over the rationals: "(x - 3)*(x - 2)", "4*(x + 2)", "-(a - 2)",
// "x*(x + 2)/2". Each polynomial factor has a positive leading coefficient in the usual
// variable order (x, y, z, then p..w, then a..o, then other names); numbers are left as
// they are (factor(12) is 12).
Expr factor(const Expr& e);

// Greatest common divisor of polynomials or terms, with a positive leading coefficient
// ("2*x" for 4*x**2 and 6*x).
Expr gcd(const Expr& a, const Expr& b);
Expr gcd(const ExprList& terms);
Expr lcm(const Expr& a, const Expr& b);

// One reduced fraction: common factors of numerator and denominator cancelled
// ((x**2 - 1)/(x + 1) -> x - 1).
Expr cancel(const Expr& e);

// Polynomial division in var: a = quotient*b + remainder.
struct Division {
    Expr quotient;
    Expr remainder;
};
Division divide(const Expr& a, const Expr& b, const Expr& var);

Expr simplify(const Expr& e);

// Roots of an equality (or of an expression set to 0) in var. solve gives real roots
// only; solve_complex gives every root, complex ones too (x**2 + 1 -> [-I, I]). Numeric
// roots come real ascending first, then the others by real and imaginary part. A decided
// equation (True or False) has no roots to list.
ExprList solve(const Expr& equation, const Expr& var);
ExprList solve_complex(const Expr& equation, const Expr& var);
// Solutions of a system, each a list of values in the order of vars.
std::vector<ExprList> solve_system(const ExprList& equations, const ExprList& vars);

Expr diff(const Expr& e, const Expr& var, int order = 1);
// Antiderivative without a constant (1/x gives log(x)); throws when there is no closed form.
Expr integrate(const Expr& e, const Expr& var);
// Definite integral; float limits give a float result.
Expr integrate(const Expr& e, const Expr& var, const Expr& lower, const Expr& upper);

enum class Direction { FromAbove, FromBelow, TwoSided };
// Limit as var tends to point; from above unless told (1/x at 0 is oo). Throws when
// the limit does not exist in a form this layer holds (sin(x) at oo).
Expr limit(const Expr& e, const Expr& var, const Expr& point,
           Direction direction = Direction::FromAbove);

}  // namespace qirvano::math::cas
