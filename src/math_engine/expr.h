// The expression tree every solver, lesson and the algebra bridge share. Nodes are immutable
// and shared; the factories apply the automatic tidying pupils expect to see (like terms
// collected, numbers combined, exact roots taken), so two ways of writing one value usually
// build the same tree. Trees never change once built, so they may be shared between threads.
// This header also compiles as C++17: the algebra bridge includes it.
#pragma once

#include <gmpxx.h>

#include <QString>
#include <complex>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qirvano::math {

class Expr;
using ExprList = std::vector<Expr>;
using Substitution = std::vector<std::pair<Expr, Expr>>;

enum class Kind {
    Integer,
    Rational,
    Float,
    Symbol,
    Pi,
    E,
    ImaginaryUnit,
    Infinity,
    NegativeInfinity,
    ComplexInfinity,
    NaN,
    Add,
    Mul,
    Pow,
    Function,
    True,
    False,
    Equality,
    Unequality,
    StrictLess,
    LessEqual,
    StrictGreater,
    GreaterEqual,
};

struct Node;

class Expr {
public:
    // The integer 0.
    Expr();
    // An exact integer (implicit so that `x + 1` and `2 * x` read naturally).
    Expr(int value);  // NOLINT(google-explicit-constructor)

    // Exact integer from a machine integer.
    static Expr integer(long long value);
    // Exact integer of any size.
    static Expr integer(const mpz_class& value);
    // Exact integer from decimal digits (optional sign); throws ValueError on bad text.
    static Expr integer(const QString& digits);
    // Exact fraction num/den in lowest terms; a zero denominator gives zoo (or nan for 0/0).
    static Expr rational(long long num, long long den);
    // Exact fraction of any size (canonicalised; integers come back as Integer).
    static Expr rational(const mpq_class& value);
    // Exact value of a decimal numeral ("2.5" is 5/2, "1e-3" is 1/1000); throws ValueError.
    static Expr from_decimal(const QString& text);
    // Exact value of the decimal a double prints as ("0.1" is 1/10, 3.0 is 3).
    static Expr exact(double value);
    // A float carrying the number of significant digits it prints with.
    static Expr floating(double value, int dps = 15);
    // The symbol of that name (same name, same symbol).
    static Expr symbol(const QString& name);
    static Expr pi();
    static Expr e();
    static Expr imaginary_unit();
    static Expr infinity();
    static Expr negative_infinity();
    static Expr complex_infinity();
    static Expr nan();
    // True or False.
    static Expr boolean(bool value);

    // Sum with the automatic rules (flattening, like terms, numbers added).
    static Expr add(const ExprList& terms);
    // Product with the automatic rules (powers of one base combined, numbers multiplied, a
    // number distributed over a single sum).
    static Expr mul(const ExprList& factors);
    // Power with the automatic rules (numeric powers and exact roots evaluated).
    static Expr pow(const Expr& base, const Expr& exponent);
    // Application of a named function. Known names (sin, cos, tan, cot, sec, csc, asin,
    // acos, atan, exp, log, Abs; sqrt and cbrt become powers) evaluate what they can; any
    // other name stays applied.
    static Expr function(const QString& name, const ExprList& args);
    // Equality; decided at once to True/False when the sides differ by a number.
    static Expr eq(const Expr& lhs, const Expr& rhs);
    // Any relation (Equality ... GreaterEqual); decided at once when the difference is real.
    static Expr relational(Kind kind, const Expr& lhs, const Expr& rhs);

    Kind kind() const;
    // Children: terms, factors, [base, exponent], function arguments, [lhs, rhs].
    const ExprList& args() const;
    // Name of a symbol or function; empty otherwise.
    const QString& name() const;
    // Exact value of an Integer or Rational (0 for anything else).
    const mpq_class& rational_value() const;
    // Value of a Float (NaN for anything else).
    double float_value() const;
    // Significant digits a Float prints with (15 unless given).
    int float_dps() const;

    bool is_integer() const;           // an Integer literal
    bool is_rational() const;          // an Integer or Rational literal
    bool is_float() const;             // a Float literal
    bool is_number_literal() const;    // Integer, Rational or Float
    bool is_zero() const;              // the literal 0 (or 0.0)
    bool is_one() const;               // the literal 1
    bool is_minus_one() const;         // the literal -1
    bool is_negative_literal() const;  // a numeric literal below zero (or -oo)
    bool is_symbol() const;
    bool is_add() const;
    bool is_mul() const;
    bool is_pow() const;
    bool is_function() const;                   // any function application
    bool is_function(const char* fname) const;  // application of that name
    bool is_boolean() const;                    // True or False
    bool is_true() const;
    bool is_false() const;
    bool is_relational() const;  // Equality ... GreaterEqual, undecided
    bool is_infinite() const;    // oo, -oo or zoo
    // Holds no free symbol and is not a relation/boolean (pi + 1, sqrt(2), 3).
    bool is_number() const;

    const Expr& lhs() const;   // left side of a relation
    const Expr& rhs() const;   // right side of a relation
    const Expr& base() const;  // base of a power (the expression itself otherwise)
    Expr exponent() const;     // exponent of a power (1 otherwise)

    // Structural equality (the same tree).
    bool equals(const Expr& other) const;
    bool operator==(const Expr& other) const { return equals(other); }
    bool operator!=(const Expr& other) const { return !equals(other); }
    // Hash consistent with equals.
    std::size_t hash() const;

    // Internal node (for the tree walkers of this layer).
    const std::shared_ptr<const Node>& node() const { return node_; }
    explicit Expr(std::shared_ptr<const Node> node);

private:
    std::shared_ptr<const Node> node_;
};

struct ExprHash {
    std::size_t operator()(const Expr& e) const { return e.hash(); }
};

// Arithmetic with the automatic rules.
Expr operator+(const Expr& a, const Expr& b);
Expr operator-(const Expr& a, const Expr& b);
Expr operator*(const Expr& a, const Expr& b);
Expr operator/(const Expr& a, const Expr& b);
Expr operator-(const Expr& a);

// Named constructors for the function table.
Expr sqrt(const Expr& x);  // x**(1/2)
Expr cbrt(const Expr& x);  // x**(1/3)
Expr sin(const Expr& x);
Expr cos(const Expr& x);
Expr tan(const Expr& x);
Expr cot(const Expr& x);
Expr sec(const Expr& x);
Expr csc(const Expr& x);
Expr asin(const Expr& x);
Expr acos(const Expr& x);
Expr atan(const Expr& x);
Expr exp(const Expr& x);
Expr log(const Expr& x);  // natural logarithm
Expr abs(const Expr& x);  // Abs(x)

// Free symbols, sorted by name, no repeats.
ExprList free_symbols(const Expr& e);
// True when the symbol occurs in e.
bool has_symbol(const Expr& e, const Expr& symbol);
// Replaces every occurrence of each key (usually a symbol) and rebuilds with the rules.
Expr subs(const Expr& e, const Substitution& pairs);
// One-pair form of subs.
Expr subs(const Expr& e, const Expr& old, const Expr& value);
// Numeric value of an expression without free symbols; nullopt when it has none.
std::optional<std::complex<double>> eval_complex(const Expr& e);
// Numeric evaluation: numeric parts become Floats of dps digits ("x + 3.14159265358979").
Expr evalf(const Expr& e, int dps = 15);
// Multiplies out products and positive integer powers of sums.
Expr expand(const Expr& e);
// Coefficients of e as a polynomial in symbol, highest power first ([1, -5, 6] for
// x**2 - 5*x + 6); throws ValueError when e is not a polynomial in it.
ExprList poly_coeffs(const Expr& e, const Expr& symbol);
// Degree of e in symbol; throws ValueError when e is not a polynomial in it.
int degree(const Expr& e, const Expr& symbol);
// Numeric coefficient and the rest: 3*x*y -> (3, x*y); x -> (1, x); 5 -> (5, 1).
std::pair<Expr, Expr> as_coeff_mul(const Expr& e);
// Numerator and denominator: x/(2*y) -> (x, 2*y); 3/4 -> (3, 4).
std::pair<Expr, Expr> as_numer_denom(const Expr& e);
// Terms of a sum (the expression itself otherwise), in storage order.
ExprList add_terms(const Expr& e);
// Factors of a product (the expression itself otherwise), in storage order.
ExprList mul_factors(const Expr& e);
// Terms of a sum in printed order (descending degree, as the printer writes them).
ExprList ordered_terms(const Expr& e);
// Factors of a product in printed order.
ExprList ordered_factors(const Expr& e);
// Canonical order of the printer: negative, zero or positive like a three-way compare.
int sort_compare(const Expr& a, const Expr& b);
// Canonical order as a strict weak ordering (for std::sort).
bool sort_less(const Expr& a, const Expr& b);

}  // namespace qirvano::math

template <>
struct std::hash<qirvano::math::Expr> {
    std::size_t operator()(const qirvano::math::Expr& e) const { return e.hash(); }
};
