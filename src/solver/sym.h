// The engine's narrow view of the maths layer: just the operations its solvers use, so the
// solvers read as mathematics and the layer's API is met in one place.
#pragma once

#include <gmpxx.h>

#include <QList>
#include <QString>
#include <optional>

#include "math_engine/expr.h"

namespace qirvano::solver::sym {

using Sym = math::Expr;

// Reading (throws ValueError with the reader's Arabic message).
Sym parse(const QString& text);
struct Equation {
    bool decided = false;  // the library settled it to true or false at once
    bool holds = false;    // when decided: true for every value (x = x), or for none (x + 1 = x)
    Sym whole;             // the equality as read
    Sym lhs;
    Sym rhs;
};
Equation parse_equation(const QString& text);
// Free plain symbols in the fixed order of the maths layer.
QList<Sym> symbols(const Sym& e);
QList<Sym> symbols(const Equation& eq);

QString str(const Sym& e);
Sym symbol(const QString& name);
Sym integer(long value);
Sym sub(const Sym& a, const Sym& b);
Sym mul(const Sym& a, const Sym& b);
Sym div(const Sym& a, const Sym& b);
Sym neg(const Sym& a);

Sym expand(const Sym& e);
Sym simplify(const Sym& e);
// The terms of a sum in the library's order, or the expression alone.
QList<Sym> terms(const Sym& e);
bool has(const Sym& e, const Sym& symbol);
bool equal(const Sym& a, const Sym& b);
bool is_zero(const Sym& e);
bool is_one(const Sym& e);
std::optional<mpq_class> as_rational(const Sym& e);
// The divisors of n's size, from 1 up.
QList<mpz_class> divisors(const mpz_class& n);
std::optional<double> to_double(const Sym& e);
// Coefficient of symbol**1 in an expanded expression.
Sym coeff(const Sym& e, const Sym& symbol);
// Coefficients of a polynomial in the symbol, highest power first; throws the layer's own
// error when the expression is not a polynomial in it.
QList<Sym> poly_coeffs(const Sym& e, const Sym& symbol);

QList<Sym> solve(const Sym& lhs, const Sym& rhs, const Sym& symbol);
QList<Sym> csolve(const Sym& lhs, const Sym& rhs, const Sym& symbol);
Sym diff(const Sym& e, const Sym& symbol);
Sym antiderivative(const Sym& e, const Sym& symbol);
// With float limits the result is a float of the layer.
Sym definite_integral(const Sym& e, const Sym& symbol, double lower, double upper);
Sym limit_from_above(const Sym& e, const Sym& symbol, const Sym& point);
Sym plus_infinity();
// The exact value of a number text ("1/2", "-oo" …) by the layer's strict reading.
Sym exact(const QString& text);

bool is_pow_of_sum(const Sym& e);
bool is_mul_with_sum(const Sym& e);

}  // namespace qirvano::solver::sym

namespace qirvano::solver::sym {

// Verdicts of the answer checker.
struct Check {
    bool passed = false;
    QString message;
};
Check verify_equation(const QString& equation, const QString& solution);
Check verify_derivative(const QString& function, const QString& derivative, const QString& var);
Check verify_integral(const QString& function, const QString& antiderivative, const QString& var);

}  // namespace qirvano::solver::sym
