/*
 * Builds immutable expression trees for exact algebra and rewrites them: sums, products, powers,
 * substitution, numeric values, expansion and polynomial coefficients. A tree is made from the
 * leaves up, and finish() hashes each node from its children's stored hashes before sharing it as
 * const. Expr::add, Expr::mul and Expr::pow are the simplifying constructors, and they call one
 * another until a result has one fixed form; make_raw and its kin skip the rules and trust the
 * caller. The later helpers take a tree apart and put it together through rebuild() or the
 * operators, so their results are simplified again. Equality rests on that fixed form: it compares
 * structure and does no algebra. Long expansions and sums consult solve_budget on the way, and
 * expansion checks its size bound before it multiplies.
 */
#include "math_engine/expr.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "math_engine/expr_node.h"
#include "math_engine/protocol/limits.h"
#include "math_engine/solve_budget.h"
#include "math_engine/term_estimate.h"

namespace qirvano::math {

namespace {

// Integer powers beyond this many result bits stay unevaluated: a typed "9**9**9" must not
// exhaust memory or time.
constexpr double kMaxPowerBits = 100000.0;
// Perfect powers are looked for by trial division up to this divisor.
constexpr unsigned long kTrialDivisionLimit = 4096;

// The result depends on the order of the calls, so x**y and y**x, which mix the same two child
// hashes, normally end up with different hashes.
std::size_t mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Sign, size and a few limbs: cheap for numbers of any length, equal for equal numbers.
std::size_t hash_mpz(mpz_srcptr z) {
    // Zero has no limbs, so it hashes from the value 0 alone and the loop below does not run.
    const std::size_t limbs = mpz_size(z);
    std::size_t h = std::hash<long>()(static_cast<long>(mpz_sgn(z)) * static_cast<long>(limbs + 1));
    // Four low limbs and the top one are enough to spread typical numbers. Two long numbers that
    // differ only in the middle share a hash, and structural_compare then tells them apart.
    for (std::size_t i = 0; i < limbs && i < 4; ++i)
        h = mix(h, mpz_getlimbn(z, static_cast<mp_size_t>(i)));
    if (limbs > 4) h = mix(h, mpz_getlimbn(z, static_cast<mp_size_t>(limbs - 1)));
    return h;
}

// Must run when kind, value, name and args are final. It reads the children's stored hashes, so
// hashing a node costs one pass over its direct arguments and not a walk of the whole tree.
std::size_t hash_node(const Node& n) {
    std::size_t h = std::hash<int>()(static_cast<int>(n.kind));
    switch (n.kind) {
        case Kind::Integer:
        case Kind::Rational:
            h = mix(h, hash_mpz(n.q.get_num_mpz_t()));
            h = mix(h, hash_mpz(n.q.get_den_mpz_t()));
            break;
        case Kind::Float:
            // The precision is left out: 0.5 at 15 digits and 0.5 at 30 share a hash, yet equals()
            // still finds them different because structural_compare looks at the digits as well.
            h = mix(h, std::hash<double>()(n.f));
            break;
        case Kind::Symbol:
        case Kind::Function:
            h = mix(h, qHash(n.name));
            break;
        default:
            break;
    }
    for (const Expr& a : n.args) h = mix(h, a.hash());
    return h;
}

// Every node made in this source passes through here. The hash has to be set before the node
// becomes const, because equals() rejects on it and the maps in add and mul look entries up by it.
Expr finish(Node&& n) {
    n.hash = hash_node(n);
    return Expr(std::make_shared<const Node>(std::move(n)));
}

// For constants whose kind says everything. The callers keep the result in a static, so copies
// share one node and comparing them ends at the pointer test.
Expr make_atom(Kind k) {
    Node n;
    n.kind = k;
    return finish(std::move(n));
}

// Built on first use and not at program start, so static objects elsewhere may create expressions
// without depending on the order of initialisation.
const Expr& s_zero() {
    static const Expr v = Expr::integer(0LL);
    return v;
}
const Expr& s_one() {
    static const Expr v = Expr::integer(1LL);
    return v;
}
const Expr& s_minus_one() {
    static const Expr v = Expr::integer(-1LL);
    return v;
}
const Expr& s_half() {
    static const Expr v = Expr::rational(1, 2);
    return v;
}

// Includes the infinities and NaN. That is why add and mul fold those into the running coefficient
// and do not treat them as terms or factors.
bool is_num(const Expr& e) { return is_numeric_kind(e.kind()); }

bool is_finite_literal(const Expr& e) {
    Kind k = e.kind();
    return k == Kind::Integer || k == Kind::Rational || k == Kind::Float;
}

// Complex infinity has no place on the real line and gives NaN, as NaN itself does, so callers
// that care must test for both first.
double num_double(const Expr& e) {
    switch (e.kind()) {
        case Kind::Integer:
        case Kind::Rational:
            return e.rational_value().get_d();
        case Kind::Float:
            return e.float_value();
        case Kind::Infinity:
            return HUGE_VAL;
        case Kind::NegativeInfinity:
            return -HUGE_VAL;
        default:
            return std::nan("");
    }
}

// 0 means zero, but also complex infinity or NaN. A caller that reads 0 as "is zero" must have
// ruled the other two out.
int num_sign(const Expr& e) {
    switch (e.kind()) {
        case Kind::Integer:
        case Kind::Rational:
            return sgn(e.rational_value());
        case Kind::Float:
            return e.float_value() > 0 ? 1 : (e.float_value() < 0 ? -1 : 0);
        case Kind::Infinity:
            return 1;
        case Kind::NegativeInfinity:
            return -1;
        default:
            return 0;
    }
}

// 1000 marks an exact operand, which sets no limit. A Float of 10 digits with the integer 3 gives
// 10, two Floats of 10 and 15 digits give 10, and two exact operands give the default 15.
int min_dps(const Expr& a, const Expr& b) {
    int da = a.is_float() ? a.float_dps() : 1000;
    int db = b.is_float() ? b.float_dps() : 1000;
    int d = std::min(da, db);
    return d == 1000 ? 15 : d;
}

// The order of the tests matters: NaN wins over all else, then the infinities are settled, and
// only finite values reach the arithmetic, where rational_value() is meaningful.
Expr num_add(const Expr& a, const Expr& b) {
    Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::NaN || kb == Kind::NaN) return Expr::nan();
    if (ka == Kind::ComplexInfinity || kb == Kind::ComplexInfinity) {
        // zoo + zoo and zoo + oo have no value, while zoo + 5 stays zoo.
        if (ka == kb || (a.is_infinite() && b.is_infinite())) return Expr::nan();
        return Expr::complex_infinity();
    }
    if (a.is_infinite() || b.is_infinite()) {
        // oo + oo is oo, but oo + (-oo) is NaN.
        if (a.is_infinite() && b.is_infinite()) return ka == kb ? a : Expr::nan();
        return a.is_infinite() ? a : b;
    }
    // One Float makes the whole result a Float: 1/2 + 0.25 becomes 0.75 with the Float's digits. A
    // sum too large for a double comes back from floating() as an infinity.
    if (ka == Kind::Float || kb == Kind::Float)
        return Expr::floating(num_double(a) + num_double(b), min_dps(a, b));
    return Expr::rational(mpq_class(a.rational_value() + b.rational_value()));
}

Expr num_mul(const Expr& a, const Expr& b) {
    Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::NaN || kb == Kind::NaN) return Expr::nan();
    if (a.is_infinite() || b.is_infinite()) {
        // Holds for 0.0 as well as for the exact 0, since is_zero() accepts both.
        if (a.is_zero() || b.is_zero()) return Expr::nan();
        if (ka == Kind::ComplexInfinity || kb == Kind::ComplexInfinity)
            return Expr::complex_infinity();
        // Neither sign can be 0 here, as zeros, NaN and complex infinity have returned already.
        // For -2 * oo the product is -1 and the result -oo.
        int s = num_sign(a) * num_sign(b);
        return s > 0 ? Expr::infinity() : Expr::negative_infinity();
    }
    if (ka == Kind::Float || kb == Kind::Float)
        return Expr::floating(num_double(a) * num_double(b), min_dps(a, b));
    return Expr::rational(mpq_class(a.rational_value() * b.rational_value()));
}

// Takes nested sums or products apart to any depth but keeps the order of the parts. An expression
// of another kind goes in whole.
void flatten_into(const Expr& e, Kind k, ExprList& out) {
    if (e.kind() == k) {
        for (const Expr& a : e.args()) flatten_into(a, k, out);
    } else {
        out.push_back(e);
    }
}

// add, mul and pow call this on their operands, so a relation such as x < 1 cannot end up inside
// arithmetic, where none of the rules below would fit it.
void reject_logic(const Expr& e) {
    if (e.is_boolean() || e.is_relational())
        throw ValueError(QStringLiteral("a relation or truth value cannot be used in arithmetic"));
}

// Deep compare used only to break ties of the printing order, so that storage order is
// canonical whatever the printing key says.
int structural_compare(const Expr& a, const Expr& b) {
    // Shared subtrees are common, since rewriting keeps unchanged nodes, and this test spares
    // walking them.
    if (a.node() == b.node()) return 0;
    // Kinds are ordered by their position in the enum, so moving an enumerator changes the storage
    // order of terms and factors.
    if (a.kind() != b.kind())
        return static_cast<int>(a.kind()) < static_cast<int>(b.kind()) ? -1 : 1;
    switch (a.kind()) {
        case Kind::Integer:
        case Kind::Rational:
            // Any negative or positive number may come back here and from the name comparisons;
            // callers may test the sign only.
            return cmp(a.rational_value(), b.rational_value());
        case Kind::Float:
            // A Float node is never NaN, because floating() turns that into its own kind. A NaN
            // here would be unequal to itself and break the ordering that sorting needs.
            if (a.float_value() != b.float_value())
                return a.float_value() < b.float_value() ? -1 : 1;
            return a.float_dps() < b.float_dps() ? -1 : (a.float_dps() > b.float_dps() ? 1 : 0);
        case Kind::Symbol:
            return a.name().compare(b.name());
        default:
            break;
    }
    if (a.kind() == Kind::Function) {
        int c = a.name().compare(b.name());
        if (c != 0) return c;
    }
    const ExprList& x = a.args();
    const ExprList& y = b.args();
    // Fewer arguments sort first. Constants such as pi have no arguments and so compare equal once
    // their kinds match.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        int c = structural_compare(x[i], y[i]);
        if (c != 0) return c;
    }
    return 0;
}

// Storage order of terms and factors: any fixed total order makes equal trees identical;
// the printed order is worked out when printing (ordered_terms, ordered_factors).
bool canonical_less(const Expr& a, const Expr& b) { return structural_compare(a, b) < 0; }

// Keeps the layout that as_coeff_mul relies on: a numeric coefficient, if there is one, is the
// first argument, and an exact 1 is never stored.
Expr make_mul_raw(const Expr& coeff, ExprList factors) {
    // factors: non-numeric, already sorted
    if (factors.empty()) return coeff;
    // is_one() accepts only the integer 1, so 1.0*x keeps its Float factor while 1*x becomes plain
    // x.
    if (coeff.is_one() && factors.size() == 1) return factors[0];
    ExprList args;
    args.reserve(factors.size() + 1);
    if (!coeff.is_one()) args.push_back(coeff);
    for (Expr& f : factors) args.push_back(std::move(f));
    return make_raw(Kind::Mul, std::move(args));
}

// Applies no power rule. It serves for results that are already reduced and for the grouping keys
// in mul, where x**1 has to stay a pair and not turn into x.
Expr make_pow_raw(const Expr& base, const Expr& exponent) {
    return make_raw(Kind::Pow, {base, exponent});
}

// Integer n >= 1 and root index q >= 2: (a, rest) with n = a**q * rest and a as large as
// trial division (and an exact root test) finds.
std::pair<mpz_class, mpz_class> extract_power(const mpz_class& n, unsigned long q) {
    // For n = 72 and q = 2 there is no exact root. Divisor 4 leaves 18 with a = 2, divisor 9
    // leaves 2 with a = 6, and 16 is larger than 2, so the answer is (6, 2).
    mpz_class root;
    if (mpz_root(root.get_mpz_t(), n.get_mpz_t(), q) != 0) return {root, 1};
    mpz_class a = 1, rest = n;
    // Composite divisors need no special care: by the time 4 or 6 is tried, the powers of 2 and 3
    // it would need are gone from rest.
    for (unsigned long d = 2; d <= kTrialDivisionLimit; ++d) {
        mpz_class dq;
        mpz_ui_pow_ui(dq.get_mpz_t(), d, q);
        // Once d**q exceeds what is left, no larger d can divide it.
        if (dq > rest) break;
        while (mpz_divisible_p(rest.get_mpz_t(), dq.get_mpz_t())) {
            rest /= dq;
            a *= d;
        }
    }
    if (rest > 1 && mpz_root(root.get_mpz_t(), rest.get_mpz_t(), q) != 0) {
        a *= root;
        rest = 1;
    }
    return {a, rest};
}

// An upper estimate made before any work is done. The number 2 takes 2 bits, so 2**60000 counts as
// 120000 bits and is refused, although its true length is 60001.
bool power_too_big(const mpq_class& base, long exponent) {
    double bits =
        std::max(mpz_sizeinbase(base.get_num_mpz_t(), 2), mpz_sizeinbase(base.get_den_mpz_t(), 2));
    return bits * std::fabs(static_cast<double>(exponent)) > kMaxPowerBits;
}

// Takes no negative exponent; numeric_power raises to the absolute value and inverts afterwards.
mpq_class q_pow(const mpq_class& base, unsigned long e) {
    mpq_class r;
    mpz_pow_ui(r.get_num_mpz_t(), base.get_num_mpz_t(), e);
    mpz_pow_ui(r.get_den_mpz_t(), base.get_den_mpz_t(), e);
    r.canonicalize();
    return r;
}

// m**(s/q) for integers m >= 1, 0 < s < q, as coefficient times a reduced root.
Expr int_root_power(const mpz_class& m, unsigned long s, unsigned long q) {
    // For 12**(1/2), extract_power gives (2, 3) and the result is 2*3**(1/2). For 8**(1/4) nothing
    // leaves the root, but 8 is 2**3, so the result is 2**(3/4).
    if (m == 1) return s_one();
    if (power_too_big(mpq_class(m), static_cast<long>(s)))
        return make_pow_raw(Expr::integer(m), Expr::rational(static_cast<long long>(s), q));
    mpz_class ms;
    mpz_pow_ui(ms.get_mpz_t(), m.get_mpz_t(), s);
    auto [a, rest] = extract_power(ms, q);
    Expr coeff = Expr::integer(a);
    if (rest == 1) return coeff;
    // rest**(1/q): a perfect power rest = b**j shortens the root (4**(1/3) is 2**(2/3)).
    mpz_class b = rest;
    unsigned long j = 1;
    // Goes down from q - 1 so that the highest power is found first and the base gets as small as
    // it can: 64**(1/7) becomes 2**(6/7), not 8**(2/7).
    for (unsigned long t = q - 1; t >= 2; --t) {
        mpz_class r;
        if (mpz_root(r.get_mpz_t(), rest.get_mpz_t(), t) != 0) {
            b = r;
            j = t;
            break;
        }
    }
    // The new exponent may reduce: 4**(1/4) has b = 2 and j = 2, and 2/4 becomes 1/2.
    mpq_class ex(static_cast<long>(j), static_cast<long>(q));
    ex.canonicalize();
    // Expr::pow must not be used here: for 2**(1/2) it would call numeric_power, which would come
    // back to this point with the same numbers without end.
    Expr root = make_pow_raw(Expr::integer(b), Expr::rational(ex));
    return coeff.is_one() ? root : make_mul_raw(coeff, {root});
}

Expr imaginary_power(const mpz_class& n) {
    // The remainder takes the sign of n, so -1 gives -1 and is shifted to 3. That makes I**(-1)
    // equal to -I, as it must be.
    mpz_class r = n % 4;
    if (r < 0) r += 4;
    long k = r.get_si();
    if (k == 0) return s_one();
    if (k == 1) return Expr::imaginary_unit();
    if (k == 2) return s_minus_one();
    return make_mul_raw(s_minus_one(), {Expr::imaginary_unit()});
}

// Both numeric kinds (or I): evaluates what can be evaluated exactly; nullopt otherwise.
std::optional<Expr> numeric_power(const Expr& b, const Expr& e) {
    if (b.kind() == Kind::NaN || e.kind() == Kind::NaN) return Expr::nan();
    if (b.kind() == Kind::ImaginaryUnit) {
        if (e.is_integer()) return imaginary_power(e.rational_value().get_num());
        return std::nullopt;
    }
    if (!is_num(b) || !is_num(e)) return std::nullopt;
    // Infinite cases come before the Float and rational ones, because rational_value() holds no
    // number for an infinity. Combinations not listed stay unevaluated.
    if (e.is_infinite() || b.is_infinite()) {
        if (b.kind() == Kind::Infinity && is_finite_literal(e))
            return num_sign(e) > 0 ? Expr::infinity() : s_zero();
        if (b.kind() == Kind::ComplexInfinity && is_finite_literal(e))
            return num_sign(e) > 0 ? Expr::complex_infinity() : s_zero();
        // The parity of the exponent decides the sign: (-oo)**3 is -oo, (-oo)**2 is oo, and a
        // negative exponent gives 0. Exponent 0 was answered by pow before this call.
        if (b.kind() == Kind::NegativeInfinity && e.is_integer()) {
            if (num_sign(e) < 0) return s_zero();
            return mpz_odd_p(e.rational_value().get_num_mpz_t()) ? Expr::negative_infinity()
                                                                 : Expr::infinity();
        }
        if (e.kind() == Kind::Infinity && is_finite_literal(b)) {
            double v = std::fabs(num_double(b));
            if (v > 1) return Expr::infinity();
            if (v < 1) return s_zero();
            // pow lets 1**oo through on purpose, and it ends here as NaN because it has no
            // definite value.
            return Expr::nan();
        }
        return std::nullopt;
    }
    if (b.is_float() || e.is_float()) {
        double x = num_double(b), y = num_double(e);
        // The result would be complex and std::pow would return NaN, so the power is kept as
        // written.
        if (x < 0 && !e.is_integer()) return std::nullopt;
        if (x == 0 && y < 0) return Expr::complex_infinity();
        return Expr::floating(std::pow(x, y), min_dps(b, e));
    }
    const mpq_class& bq = b.rational_value();
    const mpq_class& eq = e.rational_value();
    if (bq == 0) {
        if (eq > 0) return s_zero();
        if (eq < 0) return Expr::complex_infinity();
        return s_one();
    }
    if (eq.get_den() == 1) {
        const mpz_class& n = eq.get_num();
        // The size test comes before the power is computed; after it, the work would already have
        // been done. An empty result makes pow keep the power unevaluated.
        if (!n.fits_slong_p() || power_too_big(bq, n.get_si())) return std::nullopt;
        long k = n.get_si();
        // For 2**(-3) this computes 8 and the next line inverts it to 1/8. The base cannot be 0
        // here, as that case returned above.
        mpq_class r = q_pow(bq, static_cast<unsigned long>(k < 0 ? -k : k));
        if (k < 0) r = 1 / r;
        return Expr::rational(r);
    }
    // The limit on the denominator also bounds the search in int_root_power, which may try a root
    // for each index below it.
    if (!eq.get_den().fits_ulong_p() || eq.get_den() > 1000 || !eq.get_num().fits_slong_p())
        return std::nullopt;
    // The exponent is a reduced fraction with a denominator above 1, so p is not a multiple of q.
    const unsigned long q = eq.get_den().get_ui();
    const long p = eq.get_num().get_si();
    if (bq < 0) {
        if (bq == -1 && q != 2) return std::nullopt;  // (-1)**(1/3) stays as written
        Expr positive = Expr::pow(Expr::rational(mpq_class(-bq)), e);
        Expr sign = q == 2 ? imaginary_power(mpz_class(p)) : make_pow_raw(s_minus_one(), e);
        return Expr::mul({sign, positive});
    }
    if (bq == 1) return s_one();
    // b**(p/q) = b**k * b**(s/q) with 0 < s < q; the denominator is made rational.
    long k = p >= 0 ? p / static_cast<long>(q)
                    : -((-p + static_cast<long>(q) - 1) / static_cast<long>(q));
    // k was rounded down, not towards zero, so s stays positive for negative p too. For p = -1 and
    // q = 2, k is -1 and s is 1: 2**(-1/2) becomes 1/2 * 2**(1/2).
    unsigned long s = static_cast<unsigned long>(p - k * static_cast<long>(q));
    if (power_too_big(bq, k)) return std::nullopt;
    ExprList parts;
    parts.push_back(Expr::pow(b, Expr::integer(static_cast<long long>(k))));
    parts.push_back(int_root_power(bq.get_num(), s, q));
    // Uses 1/d**(s/q) = d**((q-s)/q)/d to clear the root below the line. (2/3)**(1/2) gives
    // 2**(1/2) * 3**(1/2) * 1/3, which mul joins into sqrt(6)/3.
    if (bq.get_den() != 1) {
        parts.push_back(int_root_power(bq.get_den(), q - s, q));
        parts.push_back(Expr::rational(mpq_class(mpz_class(1), bq.get_den())));
    }
    return Expr::mul(parts);
}

// A number known to be real and above zero (3, pi, sqrt(2), pi**3).
bool is_positive_number(const Expr& e) {
    // False means "not known to be positive", not "negative": log(2) and 1 + sqrt(2) give false.
    // pow moves a factor out of a root only on true, so a missed case costs a simplification and
    // not correctness.
    if (e.is_number_literal()) return num_sign(e) > 0;
    if (!e.is_number()) return false;
    if (e.kind() == Kind::Pi || e.kind() == Kind::E) return true;
    if (e.is_pow() && e.args()[1].is_rational()) return is_positive_number(e.args()[0]);
    if (e.is_function("exp")) return e.args()[0].is_number_literal();
    return false;
}

// (base, exponent) as products combine them; exp(a) counts as E**a and (1/2)**x as 2**(-x).
std::pair<Expr, Expr> base_exp(const Expr& e) {
    if (e.is_pow()) {
        const Expr& b = e.args()[0];
        // Rewriting (1/2)**x over the base 2 lets it meet 2**x in one group, where the exponents
        // cancel. Rational exponents are left out, as numeric_power has already put those in their
        // own form.
        if (b.kind() == Kind::Rational && b.rational_value().get_num() == 1 &&
            !e.args()[1].is_rational())
            return {Expr::integer(mpz_class(b.rational_value().get_den())), -e.args()[1]};
        return {e.args()[0], e.args()[1]};
    }
    // The counterpart of the rule in pow that stores E**a as exp(a): products see the power, and
    // pow turns the merged result back into exp.
    if (e.is_function("exp")) return {Expr::e(), e.args()[0]};
    return {e, s_one()};
}

}  // namespace

bool is_numeric_kind(Kind k) {
    switch (k) {
        case Kind::Integer:
        case Kind::Rational:
        case Kind::Float:
        case Kind::Infinity:
        case Kind::NegativeInfinity:
        case Kind::ComplexInfinity:
        case Kind::NaN:
            return true;
        default:
            return false;
    }
}

// Kinds that carry their own value, name or arguments have no fixed name and give a null string.
QString constant_name(Kind k) {
    switch (k) {
        case Kind::Pi:
            return QStringLiteral("pi");
        case Kind::E:
            return QStringLiteral("E");
        case Kind::ImaginaryUnit:
            return QStringLiteral("I");
        case Kind::Infinity:
            return QStringLiteral("oo");
        case Kind::NegativeInfinity:
            return QStringLiteral("-oo");
        case Kind::ComplexInfinity:
            return QStringLiteral("zoo");
        case Kind::NaN:
            return QStringLiteral("nan");
        case Kind::True:
            return QStringLiteral("True");
        case Kind::False:
            return QStringLiteral("False");
        default:
            return QString();
    }
}

// Neither sorts nor simplifies. The caller must pass the arguments of a sum or product flat and in
// canonical order, or the result will not equal the same expression built by add or mul.
Expr make_raw(Kind kind, ExprList args, const QString& name) {
    Node n;
    n.kind = kind;
    n.args = std::move(args);
    n.name = name;
    return finish(std::move(n));
}

// ---- Expr basics ----

Expr::Expr() : Expr(s_zero()) {}
Expr::Expr(int value) : Expr(integer(static_cast<long long>(value))) {}
Expr::Expr(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

// Goes through decimal text because the GMP classes have no constructor for long long, and long
// has only 32 bits on some platforms.
Expr Expr::integer(long long value) {
    Node n;
    n.kind = Kind::Integer;
    n.q = mpq_class(mpz_class(std::to_string(value)));
    return finish(std::move(n));
}

Expr Expr::integer(const mpz_class& value) {
    Node n;
    n.kind = Kind::Integer;
    n.q = mpq_class(value);
    return finish(std::move(n));
}

Expr Expr::integer(const QString& digits) {
    QString t = digits.trimmed();
    if (t.startsWith('+')) t = t.mid(1);
    bool neg = t.startsWith('-');
    QString body = neg ? t.mid(1) : t;
    if (body.isEmpty()) throw ValueError(QStringLiteral("invalid integer: ") + digits);
    // Checked here so that bad text raises ValueError; the GMP constructor below would throw its
    // own exception type instead.
    for (QChar c : body)
        if (c < '0' || c > '9') throw ValueError(QStringLiteral("invalid integer: ") + digits);
    mpz_class v(body.toStdString(), 10);
    if (neg) v = -v;
    return integer(v);
}

// A zero denominator is allowed, since the overload below deals with it before anything divides.
Expr Expr::rational(long long num, long long den) {
    return rational(mpq_class(mpz_class(std::to_string(num)), mpz_class(std::to_string(den))));
}

Expr Expr::rational(const mpq_class& value) {
    // Has to come before canonicalize(), which cannot take a zero denominator. 0/0 is NaN and any
    // other number over 0 is complex infinity.
    if (value.get_den() == 0) return value.get_num() == 0 ? nan() : complex_infinity();
    mpq_class v = value;
    v.canonicalize();
    Node n;
    // 4/2 is stored as the Integer 2, so a Rational node always has a denominator above 1.
    // equals() depends on this, because it never finds nodes of different kinds equal.
    n.kind = v.get_den() == 1 ? Kind::Integer : Kind::Rational;
    n.q = v;
    return finish(std::move(n));
}

// The result is an exact fraction, never a Float. For "1.25e-3" the parts are 1, 25 and -3; the
// power of ten becomes -3 - 2 = -5, and 125/100000 reduces to 1/800.
Expr Expr::from_decimal(const QString& text) {
    // digits [. digits] [e [+-] digits], or . digits
    QString t = text.trimmed().remove('_');
    bool neg = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        neg = t.startsWith('-');
        t = t.mid(1);
    }
    QString mant = t, expo;
    int epos = t.indexOf('e');
    if (epos < 0) epos = t.indexOf('E');
    if (epos >= 0) {
        mant = t.left(epos);
        expo = t.mid(epos + 1);
    }
    int dot = mant.indexOf('.');
    QString ip = dot >= 0 ? mant.left(dot) : mant;
    QString fp = dot >= 0 ? mant.mid(dot + 1) : QString();
    auto digits_only = [](const QString& s) {
        for (QChar c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // A bare "." is refused, but "5." and ".5" pass because one side may be empty.
    if ((ip.isEmpty() && fp.isEmpty()) || !digits_only(ip) || !digits_only(fp))
        throw ValueError(QStringLiteral("invalid number: ") + text);
    long long e10 = 0;
    if (epos >= 0) {
        QString es = expo;
        bool eneg = es.startsWith('-');
        if (es.startsWith('-') || es.startsWith('+')) es = es.mid(1);
        // At most six exponent digits are read, so the conversion cannot overflow; the range test
        // further down is the stricter one.
        if (es.isEmpty() || !digits_only(es) || es.size() > 6)
            throw ValueError(QStringLiteral("invalid number: ") + text);
        e10 = es.toLongLong();
        if (eneg) e10 = -e10;
    }
    e10 -= fp.size();
    QString all = ip + fp;
    if (all.isEmpty()) all = QStringLiteral("0");
    // Far beyond any number a pupil writes; keeps arithmetic on typed numbers cheap.
    if (std::llabs(e10) > 1000 || all.size() > 1000)
        throw ValueError(QStringLiteral("number out of range: ") + text);
    // The base must be given: "0.10" leads to the digits 010, which GMP would read as octal if it
    // had to guess.
    mpz_class num(all.toStdString(), 10);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(std::llabs(e10)));
    // The fraction may be unreduced here; rational() brings it to lowest terms.
    mpq_class v = e10 >= 0 ? mpq_class(num * scale) : mpq_class(num, scale);
    if (neg) v = -v;
    return rational(v);
}

// Reads the value back from its decimal text: where that text is 0.1, the result is 1/10 and not
// the binary fraction the double holds. NaN and the infinities go first, since from_decimal
// accepts no such text.
Expr Expr::exact(double value) {
    if (std::isnan(value)) return nan();
    if (std::isinf(value)) return value > 0 ? infinity() : negative_infinity();
    return from_decimal(text::float_repr(value));
}

// The digits are only carried along with the value; the arithmetic itself is done in double.
// Values that are not finite become the matching constants, so a Float node always holds a finite
// number.
Expr Expr::floating(double value, int dps) {
    if (std::isnan(value)) return nan();
    if (std::isinf(value)) return value > 0 ? infinity() : negative_infinity();
    Node n;
    n.kind = Kind::Float;
    // Replaces negative zero by plain zero, so -1.0*0.0 and 0.0 are stored alike.
    n.f = value == 0.0 ? 0.0 : value;
    n.dps = dps;
    return finish(std::move(n));
}

// Symbols are not pooled: two calls with one name make two nodes, which are equal by hash and
// name. The name is taken as given, without a check.
Expr Expr::symbol(const QString& name) {
    Node n;
    n.kind = Kind::Symbol;
    n.name = name;
    return finish(std::move(n));
}

Expr Expr::pi() {
    static const Expr v = make_atom(Kind::Pi);
    return v;
}
Expr Expr::e() {
    static const Expr v = make_atom(Kind::E);
    return v;
}
Expr Expr::imaginary_unit() {
    static const Expr v = make_atom(Kind::ImaginaryUnit);
    return v;
}
Expr Expr::infinity() {
    static const Expr v = make_atom(Kind::Infinity);
    return v;
}
Expr Expr::negative_infinity() {
    static const Expr v = make_atom(Kind::NegativeInfinity);
    return v;
}
Expr Expr::complex_infinity() {
    static const Expr v = make_atom(Kind::ComplexInfinity);
    return v;
}
Expr Expr::nan() {
    static const Expr v = make_atom(Kind::NaN);
    return v;
}
Expr Expr::boolean(bool value) {
    static const Expr t = make_atom(Kind::True);
    static const Expr f = make_atom(Kind::False);
    return value ? t : f;
}

Kind Expr::kind() const { return node_->kind; }
const ExprList& Expr::args() const { return node_->args; }
const QString& Expr::name() const { return node_->name; }
// Meaningful for Integer and Rational only; other kinds never have this value set, so test
// is_rational() first.
const mpq_class& Expr::rational_value() const { return node_->q; }
double Expr::float_value() const { return kind() == Kind::Float ? node_->f : std::nan(""); }
int Expr::float_dps() const { return node_->dps; }

bool Expr::is_integer() const { return kind() == Kind::Integer; }
bool Expr::is_rational() const { return kind() == Kind::Integer || kind() == Kind::Rational; }
bool Expr::is_float() const { return kind() == Kind::Float; }
bool Expr::is_number_literal() const { return is_rational() || is_float(); }
// Accepts 0 and 0.0, whereas is_one() and is_minus_one() accept exact integers only. Code that
// must keep a Float zero apart also tests is_integer().
bool Expr::is_zero() const {
    return (is_integer() && node_->q == 0) || (is_float() && node_->f == 0.0);
}
bool Expr::is_one() const { return is_integer() && node_->q == 1; }
bool Expr::is_minus_one() const { return is_integer() && node_->q == -1; }
bool Expr::is_negative_literal() const {
    return (is_number_literal() || kind() == Kind::NegativeInfinity) && num_sign(*this) < 0;
}
bool Expr::is_symbol() const { return kind() == Kind::Symbol; }
bool Expr::is_add() const { return kind() == Kind::Add; }
bool Expr::is_mul() const { return kind() == Kind::Mul; }
bool Expr::is_pow() const { return kind() == Kind::Pow; }
bool Expr::is_function() const { return kind() == Kind::Function; }
bool Expr::is_function(const char* fname) const {
    return kind() == Kind::Function && node_->name == QLatin1String(fname);
}
bool Expr::is_boolean() const { return kind() == Kind::True || kind() == Kind::False; }
bool Expr::is_true() const { return kind() == Kind::True; }
bool Expr::is_false() const { return kind() == Kind::False; }
bool Expr::is_relational() const {
    switch (kind()) {
        case Kind::Equality:
        case Kind::Unequality:
        case Kind::StrictLess:
        case Kind::LessEqual:
        case Kind::StrictGreater:
        case Kind::GreaterEqual:
            return true;
        default:
            return false;
    }
}
bool Expr::is_infinite() const {
    return kind() == Kind::Infinity || kind() == Kind::NegativeInfinity ||
           kind() == Kind::ComplexInfinity;
}
// True when no symbol, truth value, relation or undefined function occurs anywhere in the tree.
// Infinities and NaN pass, so a caller that needs a finite value must exclude them itself.
bool Expr::is_number() const {
    switch (kind()) {
        case Kind::Symbol:
        case Kind::True:
        case Kind::False:
            return false;
        case Kind::Function:
            // An undefined function (f(2)) is not a number; the table's functions are.
            break;
        default:
            if (is_relational()) return false;
            break;
    }
    if (kind() == Kind::Function) {
        // These are the names that eval_complex can compute. Keep the two lists in step: a name
        // added only here would count as a number that has no value.
        static const QStringList known = {"sin",  "cos",  "tan",  "cot", "sec", "csc",
                                          "asin", "acos", "atan", "exp", "log", "Abs",
                                          "sinh", "cosh", "tanh", "sign"};
        if (!known.contains(name())) return false;
    }
    for (const Expr& a : args())
        if (!a.is_number()) return false;
    return true;
}

// The four accessors work on any expression. One that is not a relation is its own left and right
// side, and one that is not a power is its own base with exponent 1.
const Expr& Expr::lhs() const { return is_relational() ? args()[0] : *this; }
const Expr& Expr::rhs() const { return is_relational() ? args()[1] : *this; }
const Expr& Expr::base() const { return is_pow() ? args()[0] : *this; }
Expr Expr::exponent() const { return is_pow() ? args()[1] : s_one(); }

// Pointer, hash and kind settle most cases, and the full comparison guards against equal hashes.
// It is strict: 2 and 2.0 differ, and so do Floats of one value with different digits.
bool Expr::equals(const Expr& other) const {
    if (node_ == other.node_) return true;
    if (node_->hash != other.node_->hash || kind() != other.kind()) return false;
    return structural_compare(*this, other) == 0;
}

std::size_t Expr::hash() const { return node_->hash; }

// ---- Sums ----

Expr Expr::add(const ExprList& in) {
    // Numbers are added into coeff, and the other terms are collected by what remains without
    // their coefficient: 2*x + 3 + x gives coeff 3 and the single entry x with 2 + 1.
    ExprList flat;
    for (const Expr& e : in) flatten_into(e, Kind::Add, flat);
    Expr coeff = s_zero();
    std::vector<std::pair<Expr, Expr>> terms;  // rest, coefficient
    // Maps each rest to its place in terms, so collecting takes one lookup per term and not a
    // search through all earlier ones.
    std::unordered_map<Expr, std::size_t, ExprHash> index;
    unsigned collected = 0;
    for (const Expr& t : flat) {
        solve_budget::check_every(collected);
        reject_logic(t);
        if (is_num(t)) {
            coeff = num_add(coeff, t);
            continue;
        }
        auto [c, rest] = as_coeff_mul(t);
        auto it = index.find(rest);
        if (it == index.end()) {
            index.emplace(rest, terms.size());
            terms.emplace_back(rest, c);
        } else {
            terms[it->second].second = num_add(terms[it->second].second, c);
        }
    }
    if (coeff.kind() == Kind::NaN) return coeff;
    ExprList out;
    for (auto& [rest, c] : terms) {
        if (c.is_zero()) continue;
        // Coefficients can clash as constants do: oo*x - oo*x adds oo and -oo, and the whole sum
        // becomes NaN.
        if (c.kind() == Kind::NaN) return c;
        if (c.is_one()) {
            out.push_back(rest);
        } else if (rest.is_mul()) {
            // The coefficient is put in front of the existing factors. Wrapping the product in
            // another one would nest a Mul in a Mul, a form that mul never produces.
            ExprList f = rest.args();
            out.push_back(make_mul_raw(c, std::move(f)));
        } else {
            out.push_back(make_mul_raw(c, {rest}));
        }
    }
    // An infinite constant swallows the finite ones; a Float zero still marks the sum as float.
    if (!coeff.is_zero() || (coeff.is_float() && out.empty())) out.push_back(coeff);
    if (out.empty()) return s_zero();
    if (out.size() == 1) return out[0];
    // Sorting makes x + 1 and 1 + x the same tree, which equals() needs because it compares
    // arguments by position.
    std::sort(out.begin(), out.end(), canonical_less);
    return make_raw(Kind::Add, std::move(out));
}

// ---- Products ----

Expr Expr::mul(const ExprList& in) {
    ExprList flat;
    for (const Expr& e : in) flatten_into(e, Kind::Mul, flat);
    Expr coeff = s_one();
    struct Group {
        Expr base;
        ExprList exps;
        Expr first;  // the factor as it came, reused when it is alone
    };
    // One group for each base and symbolic part of the exponent, in order of first appearance; the
    // groups are merged after all factors have been read.
    std::vector<Group> powers;
    std::unordered_map<Expr, std::size_t, ExprHash> index;
    for (const Expr& f : flat) {
        reject_logic(f);
        if (is_num(f)) {
            coeff = num_mul(coeff, f);
            continue;
        }
        auto [b, e] = base_exp(f);
        // Powers of one base combine when their exponents differ only by a number:
        // x**2*x**3 is x**5 and x**y*x**(2*y) is x**(3*y), but x**a*x**b stays.
        const Expr key = make_pow_raw(b, as_coeff_mul(e).second);
        // For x and x**2 the key is x**1 in both cases, since a plain number leaves 1 when its
        // coefficient is taken off. x**(y + 1) and x**y have different keys and stay separate.
        auto it = index.find(key);
        if (it == index.end()) {
            index.emplace(key, powers.size());
            // When base_exp changed the base, as from (1/2)**x to 2**(-x), the rebuilt power is
            // kept so that the result shows the new form. Otherwise the factor itself is reused,
            // which also keeps exp(a) as exp(a).
            powers.push_back(
                {b, {e}, f.is_pow() && !f.args()[0].equals(b) ? make_pow_raw(b, e) : f});
        } else {
            powers[it->second].exps.push_back(e);
        }
    }
    if (coeff.kind() == Kind::NaN) return coeff;
    ExprList factors;
    ExprList again;  // results that need another pass (numbers, products)
    // Numeric bases under one exponent are merged: sqrt(2)*sqrt(3) is sqrt(6), 2**x*3**x is 6**x.
    struct Root {
        Expr exponent;
        mpq_class product;
        int count;
        Expr first;
    };
    std::vector<Root> roots;
    for (const Group& g : powers) {
        // A factor alone under its base is already canonical (every factor was built by
        // these rules); only merged exponents need the power rules again.
        Expr p = g.exps.size() == 1 ? g.first : Expr::pow(g.base, Expr::add(g.exps));
        if (p.is_pow() && p.args()[0].is_rational() && !p.args()[1].is_integer() &&
            p.args()[0].rational_value() > 0) {
            const Expr& ex = p.args()[1];
            // Roots are joined only for positive bases, as the test above demands:
            // sqrt(-2)*sqrt(-3) is -sqrt(6), not sqrt(6).
            auto it = std::find_if(roots.begin(), roots.end(),
                                   [&](const Root& r) { return r.exponent.equals(ex); });
            if (it == roots.end()) {
                roots.push_back({ex, p.args()[0].rational_value(), 1, p});
            } else {
                it->product *= p.args()[0].rational_value();
                it->count += 1;
            }
            continue;
        }
        // Merging can leave a plain number: sqrt(2)*sqrt(2) has the exponent 1 and comes back as
        // 2, which belongs in the coefficient and not among the factors.
        if (is_num(p) || p.is_mul())
            again.push_back(p);
        else
            factors.push_back(p);
    }
    for (const Root& r : roots) {
        Expr p = r.count == 1 ? r.first : Expr::pow(Expr::rational(r.product), r.exponent);
        if (is_num(p) || p.is_mul())
            again.push_back(p);
        else
            factors.push_back(p);
    }
    if (!again.empty()) {
        // Products coming back from a power (sqrt(12) -> 2*sqrt(3)) hold a number and
        // factors whose bases are new, so another pass settles them.
        ExprList all = factors;
        all.push_back(coeff);
        for (const Expr& a : again) all.push_back(a);
        return Expr::mul(all);
    }
    if (coeff.is_zero()) return s_zero();  // 0.0*x is 0, as the library has it
    if (factors.empty()) return coeff;
    std::sort(factors.begin(), factors.end(), canonical_less);
    // A number times a single sum is distributed: 3*(x + 1) is 3*x + 3.
    if (factors.size() == 1 && factors[0].is_add() && !coeff.is_one() && is_finite_literal(coeff)) {
        ExprList terms;
        // Only a lone sum is multiplied through, so 3*x*(x + 1) stays a product. Without this step
        // 3*(x + 1) - 3*x would not collapse to 3, as add does not look inside products.
        for (const Expr& t : factors[0].args()) terms.push_back(Expr::mul({coeff, t}));
        return Expr::add(terms);
    }
    return make_mul_raw(coeff, std::move(factors));
}

// ---- Powers ----

Expr Expr::pow(const Expr& b, const Expr& e) {
    reject_logic(b);
    reject_logic(e);
    // Stands before the NaN test, so anything to the exact power 0 is 1. An exponent of 0.0 does
    // not count and goes on to the rules below.
    if (e.is_zero() && e.is_integer()) return s_one();
    if (e.is_one()) return b;
    if (b.kind() == Kind::NaN || e.kind() == Kind::NaN) return nan();
    // 1**oo is held back for numeric_power, which answers NaN.
    if (b.is_one() && !e.is_infinite()) return s_one();
    // Leaves a single stored form for powers of E, so E**x and exp(x) compare equal.
    if (b.kind() == Kind::E) return exp(e);
    if (auto v = numeric_power(b, e)) return *v;
    if (b.is_zero() && e.is_number()) {
        // Reached when the exponent is a number but no literal, such as sqrt(2). Its numeric value
        // shows the sign: 0**sqrt(2) is 0 and 0**(-sqrt(2)) is complex infinity. A complex or
        // unknown exponent leaves the power as it is.
        auto c = eval_complex(e);
        if (c && c->imag() == 0 && c->real() > 0) return s_zero();
        if (c && c->imag() == 0 && c->real() < 0) return complex_infinity();
    }
    if (b.is_pow()) {
        const Expr& b2 = b.args()[0];
        const Expr& e2 = b.args()[1];
        // Multiplying the exponents is right for any base only when the outer one is an integer.
        // (x**2)**(1/2) is not x for negative x and falls through unchanged.
        if (e.is_integer()) return pow(b2, e2 * e);
        // A positive base with a real exponent combines with any outer exponent:
        // sqrt(2)**x is 2**(x/2), (1/(1 + E))**x is (1 + E)**(-x).
        if (e2.is_rational()) {
            bool positive = b2.is_rational() && b2.rational_value() > 0;
            if (!positive && b2.is_number()) {
                auto v = eval_complex(b2);
                positive = v && v->imag() == 0 && v->real() > 0 && std::isfinite(v->real());
            }
            if (positive) return pow(b2, e2 * e);
        }
    }
    if (b.is_function("exp") && (e.is_integer() || b.args()[0].is_rational()))
        return exp(b.args()[0] * e);
    if (b.is_mul()) {
        if (e.is_integer()) {
            ExprList parts;
            // Valid for integers whatever the signs: (2*x)**3 becomes 8*x**3.
            for (const Expr& f : b.args()) parts.push_back(pow(f, e));
            return mul(parts);
        }
        if (e.is_rational()) {
            // Positive factors leave the root: sqrt(4*x) is 2*sqrt(x), sqrt(pi**3*x) is
            // pi**(3/2)*sqrt(x); a negative coefficient leaves its size and keeps its sign.
            ExprList out, keep;
            for (const Expr& f : b.args()) {
                // For sqrt(-4*x), 2 goes out and -1 and x stay, giving 2*sqrt(-x). A factor of
                // exactly -1 must not enter this branch: it would leave the base unchanged, and
                // the call below would repeat itself forever.
                if (f.is_rational() && f.rational_value() < 0 && !f.is_minus_one()) {
                    out.push_back(pow(rational(mpq_class(-f.rational_value())), e));
                    keep.push_back(s_minus_one());
                } else if (is_positive_number(f)) {
                    out.push_back(pow(f, e));
                } else {
                    keep.push_back(f);
                }
            }
            // Something has left the root, so the inner power has a smaller base than this one and
            // the recursion ends. If nothing stays behind, the empty product is 1.
            if (!out.empty()) {
                out.push_back(pow(mul(keep), e));
                return mul(out);
            }
        }
    }
    return make_pow_raw(b, e);
}

// ---- Arithmetic operators ----

Expr operator+(const Expr& a, const Expr& b) { return Expr::add({a, b}); }
Expr operator-(const Expr& a, const Expr& b) { return Expr::add({a, -b}); }
Expr operator*(const Expr& a, const Expr& b) { return Expr::mul({a, b}); }
// Division by zero does not throw: 1/0 is complex infinity through pow, and 0/0 becomes NaN in the
// product.
Expr operator/(const Expr& a, const Expr& b) { return Expr::mul({a, Expr::pow(b, s_minus_one())}); }
Expr operator-(const Expr& a) { return Expr::mul({s_minus_one(), a}); }

// The principal root, so sqrt(-4) is 2*I.
Expr sqrt(const Expr& x) { return Expr::pow(x, s_half()); }
// Also the principal root and not the real one: cbrt(-8) is 2*(-1)**(1/3), not -2.
Expr cbrt(const Expr& x) { return Expr::pow(x, Expr::rational(1, 3)); }

// ---- Structural helpers ----

ExprList add_terms(const Expr& e) { return e.is_add() ? e.args() : ExprList{e}; }
// Never empty: an expression that is no product is returned as its own single factor, so callers
// can loop without a special case.
ExprList mul_factors(const Expr& e) { return e.is_mul() ? e.args() : ExprList{e}; }

// Looks only at the first argument for the coefficient, which is where make_mul_raw puts it. A
// plain number gives itself and 1.
std::pair<Expr, Expr> as_coeff_mul(const Expr& e) {
    if (is_num(e)) return {e, s_one()};
    if (e.is_mul() && is_num(e.args()[0])) {
        ExprList rest(e.args().begin() + 1, e.args().end());
        // A single remaining factor is returned bare, so that 3*x and x both give the rest x and
        // add can collect them.
        if (rest.size() == 1) return {e.args()[0], rest[0]};
        return {e.args()[0], make_raw(Kind::Mul, std::move(rest))};
    }
    return {s_one(), e};
}

// The result is not in lowest terms, as no common factor is looked for between the two parts.
std::pair<Expr, Expr> as_numer_denom(const Expr& e) {
    if (e.is_rational()) {
        return {Expr::integer(mpz_class(e.rational_value().get_num())),
                Expr::integer(mpz_class(e.rational_value().get_den()))};
    }
    if (e.is_pow()) {
        auto [c, rest] = as_coeff_mul(e.args()[1]);
        // The sign of the exponent's coefficient decides: x**(-2) gives (1, x**2), and x**(-y)
        // gives (1, x**y).
        if (c.is_negative_literal()) return {s_one(), Expr::pow(e.args()[0], -e.args()[1])};
        return {e, s_one()};
    }
    if (e.is_mul()) {
        ExprList num, den;
        for (const Expr& f : e.args()) {
            auto [n, d] = as_numer_denom(f);
            num.push_back(n);
            den.push_back(d);
        }
        return {Expr::mul(num), Expr::mul(den)};
    }
    if (e.is_add()) {
        // a/b + c/d over one denominator: (a*d + c*b)/(b*d), denominators kept as products.
        Expr num = s_zero(), den = s_one();
        for (const Expr& t : e.args()) {
            auto [n, d] = as_numer_denom(t);
            // Equal denominators are not multiplied again. 1/x + 1/y goes from (0, 1) to (1, x)
            // and then to (y + x, x*y).
            if (d.equals(den)) {
                num = num + n;
            } else {
                num = num * d + n * den;
                den = den * d;
            }
        }
        return {num, den};
    }
    return {e, s_one()};
}

namespace {

// Each symbol is added once. A function's name is not a symbol, so f(x) contributes x only.
void collect_symbols(const Expr& e, ExprList& out) {
    if (e.is_symbol()) {
        if (std::none_of(out.begin(), out.end(), [&](const Expr& s) { return s.equals(e); }))
            out.push_back(e);
        return;
    }
    for (const Expr& a : e.args()) collect_symbols(a, out);
}

}  // namespace

ExprList free_symbols(const Expr& e) {
    ExprList out;
    collect_symbols(e, out);
    // Sorting by name makes the result independent of where the symbols stand in the tree.
    std::sort(out.begin(), out.end(),
              [](const Expr& a, const Expr& b) { return a.name() < b.name(); });
    return out;
}

// Compares with every subtree, so any expression may be searched for, not just a symbol.
bool has_symbol(const Expr& e, const Expr& symbol) {
    if (e.equals(symbol)) return true;
    for (const Expr& a : e.args())
        if (has_symbol(a, symbol)) return true;
    return false;
}

// Goes back through the simplifying constructors, so the result may be of another kind than e.
// Powers and relations need two arguments in args; for a kind not handled here args is ignored.
Expr rebuild(const Expr& e, const ExprList& args) {
    switch (e.kind()) {
        case Kind::Add:
            return Expr::add(args);
        case Kind::Mul:
            return Expr::mul(args);
        case Kind::Pow:
            return Expr::pow(args[0], args[1]);
        case Kind::Function:
            return Expr::function(e.name(), args);
        default:
            if (e.is_relational()) return Expr::relational(e.kind(), args[0], args[1]);
            return e;
    }
}

// All pairs apply at once, since an inserted value is not searched again: with x to y and y to x,
// x + 2*y becomes y + 2*x. The first matching pair wins, and only whole subtrees match, so x*y is
// not found inside x*y*z.
Expr subs(const Expr& e, const Substitution& pairs) {
    for (const auto& [old, value] : pairs)
        if (e.equals(old)) return value;
    if (e.args().empty()) return e;
    ExprList args;
    args.reserve(e.args().size());
    bool changed = false;
    for (const Expr& a : e.args()) {
        Expr n = subs(a, pairs);
        // Comparing nodes is enough to see a change, because an untouched subtree comes back as
        // the same node. Such parts stay shared and skip the rebuild.
        changed = changed || n.node() != a.node();
        args.push_back(std::move(n));
    }
    return changed ? rebuild(e, args) : e;
}

Expr subs(const Expr& e, const Expr& old, const Expr& value) {
    return subs(e, Substitution{{old, value}});
}

// ---- Numeric evaluation ----

std::optional<std::complex<double>> eval_complex(const Expr& e) {
    using C = std::complex<double>;
    // An empty result means no single value: a symbol, NaN, complex infinity, a relation or an
    // unknown function anywhere below. The other infinities give infinite doubles, so callers must
    // still test for finite parts.
    switch (e.kind()) {
        case Kind::Integer:
        case Kind::Rational:
            return C(e.rational_value().get_d(), 0.0);
        case Kind::Float:
            return C(e.float_value(), 0.0);
        case Kind::Pi:
            return C(M_PI, 0.0);
        case Kind::E:
            return C(M_E, 0.0);
        case Kind::ImaginaryUnit:
            return C(0.0, 1.0);
        case Kind::Infinity:
            return C(HUGE_VAL, 0.0);
        case Kind::NegativeInfinity:
            return C(-HUGE_VAL, 0.0);
        case Kind::Add: {
            C s = 0;
            for (const Expr& a : e.args()) {
                auto v = eval_complex(a);
                if (!v) return std::nullopt;
                s += *v;
            }
            return s;
        }
        case Kind::Mul: {
            C s = 1;
            for (const Expr& a : e.args()) {
                auto v = eval_complex(a);
                if (!v) return std::nullopt;
                s *= *v;
            }
            return s;
        }
        case Kind::Pow: {
            auto b = eval_complex(e.args()[0]);
            auto x = eval_complex(e.args()[1]);
            if (!b || !x) return std::nullopt;
            // The real power keeps the imaginary part exactly 0, which callers test for. A
            // negative base with a fractional exponent takes the complex route and gives the
            // principal value.
            if (b->imag() == 0 && x->imag() == 0 && (b->real() >= 0 || e.args()[1].is_integer()))
                return C(std::pow(b->real(), x->real()), 0.0);
            return std::pow(*b, *x);
        }
        case Kind::Function: {
            if (e.args().size() != 1) return std::nullopt;
            auto v = eval_complex(e.args()[0]);
            if (!v) return std::nullopt;
            const QString& n = e.name();
            C z = *v;
            // Real arguments use the real functions for the same reason: the complex versions
            // could leave a tiny or signed imaginary part.
            bool real = z.imag() == 0;
            double r = z.real();
            if (n == "sin") return real ? C(std::sin(r)) : std::sin(z);
            if (n == "cos") return real ? C(std::cos(r)) : std::cos(z);
            if (n == "tan") return real ? C(std::tan(r)) : std::tan(z);
            if (n == "cot") return real ? C(1.0 / std::tan(r)) : 1.0 / std::tan(z);
            if (n == "sec") return real ? C(1.0 / std::cos(r)) : 1.0 / std::cos(z);
            if (n == "csc") return real ? C(1.0 / std::sin(r)) : 1.0 / std::sin(z);
            // Outside -1 to 1 the real function returns NaN, while the complex one has a value.
            if (n == "asin") return real && std::fabs(r) <= 1 ? C(std::asin(r)) : std::asin(z);
            if (n == "acos") return real && std::fabs(r) <= 1 ? C(std::acos(r)) : std::acos(z);
            if (n == "atan") return real ? C(std::atan(r)) : std::atan(z);
            if (n == "exp") return real ? C(std::exp(r)) : std::exp(z);
            // Zero and negative numbers go to the complex logarithm, so log(-1) comes out as pi
            // times I.
            if (n == "log") return real && r > 0 ? C(std::log(r)) : std::log(z);
            if (n == "Abs") return C(std::abs(z));
            if (n == "sinh") return real ? C(std::sinh(r)) : std::sinh(z);
            if (n == "cosh") return real ? C(std::cosh(r)) : std::cosh(z);
            if (n == "tanh") return real ? C(std::tanh(r)) : std::tanh(z);
            // The library's sign of a real number; it gives no single value off the real line.
            if (n == "sign")
                return real ? std::optional<C>(C(r > 0 ? 1.0 : r < 0 ? -1.0 : 0.0)) : std::nullopt;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

Expr evalf(const Expr& e, int dps) {
    if (e.is_boolean() || e.is_symbol() || (e.is_zero() && e.is_integer())) return e;
    // A subtree without symbols is turned into one number in a single step: sqrt(2) + 1 becomes
    // one Float. Only the rest of the tree is walked part by part.
    if (e.is_number() && !e.is_infinite() && e.kind() != Kind::NaN) {
        auto v = eval_complex(e);
        if (v && std::isfinite(v->real()) && std::isfinite(v->imag())) {
            Expr re = Expr::floating(v->real(), dps);
            // A real value becomes a plain Float; otherwise the parts are joined as re + im*I, and
            // a real part of zero is dropped.
            if (v->imag() == 0) return re;
            Expr im = Expr::floating(v->imag(), dps) * Expr::imaginary_unit();
            return v->real() == 0 ? im : re + im;
        }
        if (e.args().empty()) return e;
    }
    if (e.args().empty()) return e;
    // A leading -1 stays exact: -x evaluates to -x, not -1.0*x.
    if (e.is_mul() && e.args()[0].is_minus_one()) return -evalf(as_coeff_mul(e).second, dps);
    ExprList args;
    for (std::size_t i = 0; i < e.args().size(); ++i) {
        const Expr& a = e.args()[i];
        // Integer exponents stay integers: x**2 is not x**2.0.
        if (e.is_pow() && i == 1 && a.is_rational()) {
            // Fractions count too, so sqrt(x) keeps its exact exponent 1/2.
            args.push_back(a);
        } else {
            args.push_back(evalf(a, dps));
        }
    }
    return rebuild(e, args);
}

// ---- Expansion and polynomials ----

namespace {

// Multiplies each term of a with each term of b, and the closing add collects like terms: (x +
// 1)*(x - 1) gives x**2, -x, x and -1, which reduce to x**2 - 1.
Expr expand_product(const Expr& a, const Expr& b) {
    ExprList ta = add_terms(a), tb = add_terms(b);
    if (ta.size() == 1 && tb.size() == 1) return a * b;
    solve_budget::check();
    ExprList out;
    // All products are held in memory before any are collected, so expand() calls
    // require_expandable before it gets here.
    out.reserve(ta.size() * tb.size());
    unsigned products = 0;
    for (const Expr& x : ta)
        for (const Expr& y : tb) {
            solve_budget::check_every(products);
            out.push_back(x * y);
        }
    return Expr::add(out);
}

}  // namespace

Expr expand(const Expr& e) {
    if (e.args().empty()) return e;
    ExprList args;
    // Works from the inside out, so the cases below find arguments that are already expanded.
    for (const Expr& a : e.args()) args.push_back(expand(a));
    if (e.is_mul()) {
        // Numerator and denominator are multiplied out apart, then every term of the
        // numerator is put over the denominator: (x + 1)/(2*y) is x/(2*y) + 1/(2*y).
        ExprList numer, denom;
        // Building the product again may merge factors or yield something that is no product at
        // all; mul_factors copes with both.
        for (const Expr& a : mul_factors(Expr::mul(args))) {
            if (a.is_rational()) {
                // A coefficient such as 3/4 is split, so that the 4 joins the denominator and the
                // numerator is multiplied out with whole numbers.
                numer.push_back(Expr::integer(mpz_class(a.rational_value().get_num())));
                denom.push_back(Expr::integer(mpz_class(a.rational_value().get_den())));
            } else if (a.is_pow() && as_coeff_mul(a.args()[1]).first.is_negative_literal()) {
                denom.push_back(Expr::pow(a.args()[0], -a.args()[1]));
            } else {
                numer.push_back(a);
            }
        }
        // Both bounds are tested before the first multiplication, since a product of many sums can
        // grow far beyond its factors.
        require_expandable(Expr::mul(numer));
        require_expandable(Expr::mul(denom));
        Expr n = s_one();
        for (const Expr& a : numer) n = expand_product(n, a);
        Expr d = s_one();
        for (const Expr& a : denom) d = expand_product(d, a);
        if (d.is_one()) return n;
        const Expr inv = Expr::pow(d, s_minus_one());
        ExprList out;
        // Each term is multiplied by the inverse on its own, which gives a sum of fractions and
        // lets common factors cancel term by term.
        for (const Expr& t : add_terms(n)) out.push_back(t * inv);
        return Expr::add(out);
    }
    if (e.is_pow()) {
        const Expr& b = args[0];
        const Expr& x = args[1];
        if (b.is_add() && x.is_integer() && x.rational_value() > 1 && x.rational_value() <= 64) {
            long n = x.rational_value().get_num().get_si();
            // The raw power is built only to be measured; nothing keeps it.
            require_expandable(make_raw(Kind::Pow, {b, x}));
            Expr acc = b;
            // Starts from b itself, so n - 1 products are formed: two for a cube.
            for (long i = 1; i < n; ++i) acc = expand_product(acc, b);
            return acc;
        }
        // Higher powers are multiplied out too whenever the result stays within the term
        // bound, by repeated
        // squaring so that the work grows with the size of the result, not the exponent.
        if (b.is_add() && x.is_integer() && x.rational_value() > 64) {
            // An exponent past a machine integer has far more terms than the bound allows.
            if (!x.rational_value().get_num().fits_slong_p())
                throw ValueError(QString::fromUtf8(math_protocol::kTooLargeMessage));
            require_expandable(make_raw(Kind::Pow, {b, x}));
            long n = x.rational_value().get_num().get_si();
            Expr result = s_one();
            Expr square = b;
            while (n > 0) {
                if (n & 1) result = expand_product(result, square);
                n >>= 1;
                // The last squaring is skipped, as its result would be thrown away. For n = 65
                // there are six squarings up to b**64, and the result is multiplied twice, for
                // bits 0 and 6.
                if (n > 0) square = expand_product(square, square);
            }
            return result;
        }
        // The positive power is expanded and inverted as a whole: (x + 1)**(-2) becomes 1/(x**2 +
        // 2*x + 1). An exponent of -1 has nothing to multiply out.
        if (b.is_add() && x.is_integer() && x.rational_value() < -1)
            return Expr::pow(expand(Expr::pow(b, -x)), s_minus_one());
        return Expr::pow(b, x);
    }
    return rebuild(e, args);
}

// Coefficients run from the highest degree down to the constant, with zeros for missing degrees:
// 3*x**2 + 5 gives 3, 0, 5. The zero polynomial gives a single 0.
ExprList poly_coeffs(const Expr& e, const Expr& symbol) {
    if (e.is_boolean() || e.is_relational())
        throw ValueError(QStringLiteral("not a polynomial: a relation or truth value"));
    // Expanding first is what makes the test per term valid: x*(x + 1) has no usable degree until
    // it is x**2 + x.
    Expr ex = expand(e);
    std::vector<std::pair<long, Expr>> parts;
    for (const Expr& term : add_terms(ex)) {
        long deg = 0;
        ExprList rest;
        for (const Expr& f : mul_factors(term)) {
            // Whatever does not contain the symbol is part of the coefficient, including other
            // symbols and functions of them.
            if (!has_symbol(f, symbol)) {
                rest.push_back(f);
                continue;
            }
            if (f.equals(symbol)) {
                deg += 1;
            } else if (f.is_pow() && f.args()[0].equals(symbol) && f.args()[1].is_integer() &&
                       f.args()[1].rational_value() > 0 && f.args()[1].rational_value() <= 100000) {
                // The bound on the exponent in the test above matters because the result has a
                // slot for each degree up to the highest. x**200000, 1/x, x**y and sin(x) all end
                // in the error below.
                deg += f.args()[1].rational_value().get_num().get_si();
            } else {
                throw ValueError(QStringLiteral("not a polynomial in ") + symbol.name());
            }
        }
        // A term that is a bare power of the symbol leaves rest empty, and the empty product gives
        // the coefficient 1.
        parts.emplace_back(deg, Expr::mul(rest));
    }
    long top = 0;
    for (const auto& p : parts) top = std::max(top, p.first);
    ExprList coeffs(static_cast<std::size_t>(top + 1), s_zero());
    std::vector<ExprList> by_degree(static_cast<std::size_t>(top + 1));
    // Position top - d puts the highest degree first. In 3*x**2 + 5, top is 2, so 3 goes to place
    // 0 and 5 to place 2; place 1 stays empty and sums to 0.
    for (const auto& [d, c] : parts) by_degree[static_cast<std::size_t>(top - d)].push_back(c);
    for (std::size_t i = 0; i < coeffs.size(); ++i) coeffs[i] = Expr::add(by_degree[i]);
    // A leading coefficient that cancelled lowers the degree.
    while (coeffs.size() > 1 && coeffs[0].is_zero()) coeffs.erase(coeffs.begin());
    return coeffs;
}

// Constants, zero included, have degree 0. An expression that is no polynomial in the symbol
// throws from poly_coeffs.
int degree(const Expr& e, const Expr& symbol) {
    ExprList c = poly_coeffs(e, symbol);
    if (c.size() == 1 && c[0].is_zero()) return 0;
    return static_cast<int>(c.size()) - 1;
}

}  // namespace qirvano::math
