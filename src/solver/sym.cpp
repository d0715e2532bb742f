/*
 * Puts the math engine's expressions behind free functions that the solvers can call without using
 * the engine's own names. Lists come back as Qt lists, and a number that cannot be given in the
 * requested form comes back as an empty optional. The functions share no state.
 */
#include "solver/sym.h"

#include <cmath>

#include "core/errors.h"
#include "math_engine/printer.h"
#include "math_engine/solve_budget.h"
#include "math_engine/solver.h"

namespace qirvano::solver::sym {

namespace m = qirvano::math;

Sym parse(const QString& text) { return m::parse_expr_robust(text); }

Equation parse_equation(const QString& text) {
    const Sym e = m::parse_equation(text);
    Equation eq;
    // The engine can settle an equality while parsing, leaving a truth value that has no sides.
    // Then whole, lhs and rhs stay unset, so callers must test decided before reading them, as the
    // symbols overload below does.
    if (e.is_boolean()) {
        eq.decided = true;
        eq.holds = e.is_true();
        return eq;
    }
    eq.whole = e;
    eq.lhs = e.lhs();
    eq.rhs = e.rhs();
    return eq;
}

QList<Sym> symbols(const Sym& e) {
    QList<Sym> out;
    for (const auto& s : m::variables_in(e)) out.append(s);
    return out;
}

QList<Sym> symbols(const Equation& eq) {
    if (eq.decided) return {};
    return symbols(eq.whole);
}

QString str(const Sym& e) { return m::to_str(e); }
Sym symbol(const QString& name) { return m::Expr::symbol(name); }
Sym integer(long value) { return m::Expr::integer(static_cast<long long>(value)); }
Sym sub(const Sym& a, const Sym& b) { return a - b; }
Sym mul(const Sym& a, const Sym& b) { return a * b; }
Sym div(const Sym& a, const Sym& b) { return a / b; }
Sym neg(const Sym& a) { return -a; }
Sym expand(const Sym& e) { return m::expand(e); }

QList<Sym> terms(const Sym& e) {
    QList<Sym> out;
    for (const auto& t : m::add_terms(e)) out.append(t);
    return out;
}

bool has(const Sym& e, const Sym& symbol) { return m::has_symbol(e, symbol); }
bool equal(const Sym& a, const Sym& b) { return a.equals(b); }
bool is_zero(const Sym& e) { return e.is_zero(); }
bool is_one(const Sym& e) { return e.is_one(); }

std::optional<mpq_class> as_rational(const Sym& e) {
    if (!e.is_rational()) return std::nullopt;
    return e.rational_value();
}

std::optional<double> to_double(const Sym& e) {
    if (!e.is_number()) return std::nullopt;
    const auto value = m::eval_complex(e);
    // The imaginary part must be exactly zero; even one the size of a rounding error gives no
    // value.
    if (!value || value->imag() != 0.0) return std::nullopt;
    return value->real();
}

// Adds up the coefficients of the first power only. In 3*x**2 + 2*x + 5, dividing the first term
// by x leaves 3*x, which is dropped, the second gives 2, and the constant is skipped.
Sym coeff(const Sym& e, const Sym& symbol) {
    Sym total = integer(0);
    for (const auto& t : m::add_terms(m::expand(e))) {
        if (!m::has_symbol(t, symbol)) continue;
        const Sym quotient = t / symbol;
        if (!m::has_symbol(quotient, symbol)) total = total + quotient;
    }
    return total;
}

QList<Sym> poly_coeffs(const Sym& e, const Sym& symbol) {
    QList<Sym> out;
    for (const auto& c : m::poly_coeffs(m::expand(e), symbol)) out.append(c);
    return out;
}

Sym plus_infinity() { return m::Expr::infinity(); }

Sym exact(const QString& text) { return m::parse_strict(text); }

bool is_pow_of_sum(const Sym& e) { return e.is_pow() && e.base().is_add(); }

// Looks at direct factors only, so 3*(x+1) qualifies but 3*(x+1)**2 does not, its second factor
// being a power.
bool is_mul_with_sum(const Sym& e) {
    if (!e.is_mul()) return false;
    for (const auto& f : e.args()) {
        if (f.is_add()) return true;
    }
    return false;
}

// Returns the positive divisors in ascending order, ignoring the sign of n. Each d up to the
// square root also yields m / d: 12 gives 1, 2, 3 in low and 4, 6, 12 in high. Zero gives an empty
// list.
QList<mpz_class> divisors(const mpz_class& n) {
    QList<mpz_class> low, high;
    const mpz_class m = abs(n);
    unsigned steps = 0;
    for (mpz_class d = 1; d * d <= m; ++d) {
        // Trial division of a large number can run long, so the loop reports to the solve budget
        // on each pass.
        math::solve_budget::check_every(steps);
        if (m % d != 0) continue;
        low << d;
        // For a perfect square the root pairs with itself and must be added once: 9 gives 1, 3, 9.
        if (d * d != m) high.prepend(m / d);
    }
    return low + high;
}

}  // namespace qirvano::solver::sym
