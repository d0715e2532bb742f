// The engine's algebra and answer checks, met through the maths layer's services.
#include <cmath>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "solver/sym.h"
#include "verification/verifier.h"

namespace qirvano::solver::sym {

namespace cas = qirvano::math::cas;

Sym simplify(const Sym& e) { return cas::simplify(e); }

QList<Sym> solve(const Sym& lhs, const Sym& rhs, const Sym& symbol) {
    QList<Sym> out;
    for (const auto& r : cas::solve(math::Expr::eq(lhs, rhs), symbol)) out.append(r);
    return out;
}

QList<Sym> csolve(const Sym& lhs, const Sym& rhs, const Sym& symbol) {
    QList<Sym> out;
    for (const auto& r : cas::solve_complex(math::Expr::eq(lhs, rhs), symbol)) out.append(r);
    return out;
}

Sym diff(const Sym& e, const Sym& symbol) { return cas::diff(e, symbol); }
Sym antiderivative(const Sym& e, const Sym& symbol) { return cas::integrate(e, symbol); }
namespace {

// The antiderivative at one end of the interval; where it has no value there (x*log(x) - x
// at 0 gives 0*log(0)), its limit from inside the interval, which is what the integral takes.
Sym end_value(const Sym& F, const Sym& symbol, double end, bool interval_above) {
    const Sym point = math::Expr::exact(end);
    const Sym value = math::subs(F, symbol, point);
    const auto number = math::eval_complex(value);
    if (number && std::isfinite(number->real()) && std::isfinite(number->imag())) return value;
    return cas::limit(F, symbol, point,
                      interval_above ? cas::Direction::FromAbove : cas::Direction::FromBelow);
}

}  // namespace

Sym definite_integral(const Sym& e, const Sym& symbol, double lower, double upper) {
    // The exact antiderivative at the exact limits, evaluated once at the end, keeps all
    // fifteen printed digits right (8/3 is 2.66666666666667, not a float sum's 2.6666666666666).
    const Sym F = cas::integrate(e, symbol);
    const Sym exact_value =
        end_value(F, symbol, upper, upper > lower) - end_value(F, symbol, lower, lower < upper);
    return math::evalf(exact_value, 15);
}
Sym limit_from_above(const Sym& e, const Sym& symbol, const Sym& point) {
    return cas::limit(e, symbol, point, cas::Direction::FromAbove);
}

Check verify_equation(const QString& equation, const QString& solution) {
    const auto r = verification::verify_equation(equation, solution);
    return {r.passed, r.message};
}
Check verify_derivative(const QString& function, const QString& derivative, const QString& var) {
    const auto r = verification::verify_derivative(function, derivative, var);
    return {r.passed, r.message};
}
Check verify_integral(const QString& function, const QString& antiderivative, const QString& var) {
    const auto r = verification::verify_integral(function, antiderivative, var);
    return {r.passed, r.message};
}

}  // namespace qirvano::solver::sym
