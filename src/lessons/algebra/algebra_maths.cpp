// Bounded reading and engine calls of the algebra lessons.
#include "lessons/algebra/algebra_maths.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "math_engine/term_estimate.h"

namespace qirvano::algebra {

using math::Expr;
using math::Kind;

namespace {

// Far past every limit: once a bound is this large nothing bigger needs telling apart.
constexpr double kHuge = 1e30;

double capped(double v) { return std::min(v, kHuge); }

// Decimal digits of an exact number's numerator or denominator, whichever is longer.
double digits_of(const Expr& number) {
    const mpq_class& q = number.rational_value();
    const double num = static_cast<double>(mpz_sizeinbase(q.get_num_mpz_t(), 10));
    const double den = static_cast<double>(mpz_sizeinbase(q.get_den_mpz_t(), 10));
    return std::max(num, den);
}

// The longest exact number met anywhere inside, or made there by raising an exact number to
// an integer power (the engine works those out: 9**59049 has 56 348 digits).
double longest_number(const Expr& e) {
    double digits = 1;
    if (e.is_rational()) digits = digits_of(e);
    if (e.is_pow() && e.base().is_rational() && !e.base().is_zero() && e.exponent().is_integer()) {
        const double n = std::fabs(e.exponent().rational_value().get_d());
        digits = std::max(digits, capped(n * digits_of(e.base())));
    }
    for (const Expr& a : e.args()) digits = std::max(digits, longest_number(a));
    return digits;
}

bool finite(const Expr& e) {
    switch (e.kind()) {
        case Kind::Infinity:
        case Kind::NegativeInfinity:
        case Kind::ComplexInfinity:
        case Kind::NaN:
            return false;
        case Kind::Float:
            return std::isfinite(e.float_value());
        default:
            break;
    }
    return std::all_of(e.args().begin(), e.args().end(), finite);
}

Expr checked_result(const Expr& e) {
    require_finite(e);
    return e;
}

}  // namespace

double expanded_term_bound(const Expr& e) {
    if (e.is_relational())
        return std::max(expanded_term_bound(e.lhs()), expanded_term_bound(e.rhs()));
    // The maths layer's bound counts a denominator as one term; the engine still multiplies
    // it out when it brings a value over one denominator, so both parts are counted.
    const auto [num, den] = math::as_numer_denom(e);
    return std::max(math::expanded_terms_bound(num), math::expanded_terms_bound(den));
}

void require_finite(const Expr& e) {
    if (!finite(e)) throw ValueError(QStringLiteral("the value is not a finite number"));
}

void require_tractable(const Expr& e) {
    if (expanded_term_bound(e) > MAX_LESSON_TERMS)
        throw ValueError(QStringLiteral("the expression expands into too many terms"));
    if (longest_number(e) > MAX_LESSON_DIGITS)
        throw ValueError(QStringLiteral("the expression holds too large a number"));
}

Expr read_lesson_expr(const QString& text) {
    Expr e = math::parse_expr_robust(text);
    require_finite(e);
    require_tractable(e);
    return e;
}

Expr lesson_simplify(const Expr& e) {
    require_tractable(e);
    return checked_result(math::cas::simplify(e));
}

Expr lesson_expand(const Expr& e) {
    require_tractable(e);
    return checked_result(math::cas::expand(e));
}

Expr lesson_factor(const Expr& e) {
    require_tractable(e);
    return checked_result(math::cas::factor(e));
}

Expr lesson_cancel(const Expr& e) {
    require_tractable(e);
    return checked_result(math::cas::cancel(e));
}

std::pair<Expr, Expr> lesson_numer_denom(const Expr& e) {
    // The tree keeps a number times a sum distributed ((5x + 3)/6 is 5x/6 + 1/2), so the
    // reduced fraction is split first and the numeric content of the two parts divided out.
    auto [num, den] = math::as_numer_denom(lesson_cancel(e));
    const Expr common = checked_result(math::cas::gcd(num, den));
    if (common.is_rational() && !common.is_zero() && !common.is_one()) {
        const Expr inverse = Expr::rational(mpq_class(1) / common.rational_value());
        num = num * inverse;
        den = den * inverse;
    }
    if (den.is_negative_literal()) {
        num = -num;
        den = -den;
    }
    return {num, den};
}

Expr lesson_diff(const Expr& e, const Expr& var) {
    require_tractable(e);
    return checked_result(math::cas::diff(e, var));
}

math::ExprList lesson_solve(const Expr& equation, const Expr& var) {
    require_tractable(equation);
    math::ExprList roots;
    for (const Expr& r : math::cas::solve(equation, var))
        if (finite(r)) roots.push_back(r);
    return roots;
}

}  // namespace qirvano::algebra
