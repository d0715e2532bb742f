// The engine's algebra and answer checks, met through the maths layer's services.
#include "core/errors.h"
#include "math_engine/cas.h"
#include "solver/sym.h"

#if __has_include("verification/verifier.h")
#include "verification/verifier.h"
#define QIRVANO_HAVE_VERIFIER 1
#endif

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
Sym definite_integral(const Sym& e, const Sym& symbol, double lower, double upper) {
    return cas::integrate(e, symbol, floating(lower), floating(upper));
}
Sym limit_from_above(const Sym& e, const Sym& symbol, const Sym& point) {
    return cas::limit(e, symbol, point, cas::Direction::FromAbove);
}

#ifdef QIRVANO_HAVE_VERIFIER
Check verify_equation(const QString& equation, const QString& solution) {
    const auto r = verification::verify_equation(equation, solution);
    return {r.passed, r.message};
}
Check verify_derivative(const QString& function, const QString& derivative,
                        const QString& var) {
    const auto r = verification::verify_derivative(function, derivative, var);
    return {r.passed, r.message};
}
Check verify_integral(const QString& function, const QString& antiderivative,
                      const QString& var) {
    const auto r = verification::verify_integral(function, antiderivative, var);
    return {r.passed, r.message};
}
#else
Check verify_equation(const QString&, const QString&) { return {}; }
Check verify_derivative(const QString&, const QString&, const QString&) { return {}; }
Check verify_integral(const QString&, const QString&, const QString&) { return {}; }
#endif

}  // namespace qirvano::solver::sym
