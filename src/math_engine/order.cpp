// The canonical order of terms and factors that the printed forms follow: polynomial terms
// by descending degree, factors by kind (numbers, constants, symbols, functions), then name.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/text_helpers.h"
#include "math_engine/expr.h"
#include "math_engine/expr_node.h"

namespace qirvano::math {

namespace {

// Compared field by field: major splits the broad kinds, minor splits within them, and name breaks
// what is left. The names are sort keys and not labels: Exp1, ImaginaryUnit, Pi and Symbol share
// major 2, so their spelling alone puts e before i before pi before the variables. Changing one
// would reorder printed output.
struct ClassKey {
    int major = 0;
    int minor = 0;
    QString name;
};

int cmp_int(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }

int cmp_class(const ClassKey& a, const ClassKey& b) {
    if (int c = cmp_int(a.major, b.major)) return c;
    if (int c = cmp_int(a.minor, b.minor)) return c;
    return a.name.compare(b.name) < 0 ? -1 : (a.name == b.name ? 0 : 1);
}

// A name in neither list gets 0 and so sorts before exp. The names in the second list share 10000,
// which puts them after cot and leaves their order among themselves to the name comparison in
// cmp_class.
int function_rank(const QString& name) {
    static const QList<QPair<QString, int>> table = {{"exp", 10}, {"log", 11}, {"sin", 20},
                                                     {"cos", 21}, {"tan", 22}, {"cot", 23}};
    for (const auto& [n, r] : table)
        if (n == name) return r;
    static const QStringList known = {"sec", "csc", "asin", "acos", "atan", "Abs", "sqrt", "cbrt"};
    return known.contains(name) ? 10000 : 0;
}

// The numeric kinds share one key, so cmp_class calls them equal and the caller has to tell them
// apart by other means.
ClassKey class_key(const Expr& e) {
    switch (e.kind()) {
        case Kind::Integer:
        case Kind::Rational:
        case Kind::Float:
        case Kind::Infinity:
        case Kind::NegativeInfinity:
        case Kind::ComplexInfinity:
        case Kind::NaN:
            return {1, 0, QStringLiteral("Number")};
        case Kind::E:
            return {2, 0, QStringLiteral("Exp1")};
        case Kind::Pi:
            return {2, 0, QStringLiteral("Pi")};
        case Kind::ImaginaryUnit:
            return {2, 0, QStringLiteral("ImaginaryUnit")};
        case Kind::Symbol:
            return {2, 0, QStringLiteral("Symbol")};
        case Kind::True:
            return {2, 0, QStringLiteral("BooleanTrue")};
        case Kind::False:
            return {2, 0, QStringLiteral("BooleanFalse")};
        case Kind::Mul:
            return {3, 0, QStringLiteral("Mul")};
        case Kind::Add:
            return {3, 1, QStringLiteral("Add")};
        case Kind::Pow:
            return {3, 2, QStringLiteral("Pow")};
        case Kind::Function:
            return {4, function_rank(e.name()), e.name()};
        case Kind::Equality:
            return {5, 0, QStringLiteral("Equality")};
        case Kind::Unequality:
            return {5, 0, QStringLiteral("Unequality")};
        case Kind::StrictLess:
            return {5, 0, QStringLiteral("StrictLessThan")};
        case Kind::LessEqual:
            return {5, 0, QStringLiteral("LessThan")};
        case Kind::StrictGreater:
            return {5, 0, QStringLiteral("StrictGreaterThan")};
        case Kind::GreaterEqual:
            return {5, 0, QStringLiteral("GreaterThan")};
    }
    return {};
}

bool is_atom(const Expr& e) { return e.args().empty(); }

// The text by which sort_compare orders two atoms of one class. Numbers reach it as bases of
// powers, and there the order is that of text: 10**x comes before 2**x because "10" sorts before
// "2".
QString atom_str(const Expr& e) {
    switch (e.kind()) {
        case Kind::Symbol:
            return e.name();
        case Kind::Integer:
        case Kind::Rational:
            return QString::fromStdString(e.rational_value().get_str());
        case Kind::Float:
            return text::float_repr(e.float_value());
        default:
            return constant_name(e.kind());
    }
}

// Two rationals are compared exactly; once another kind is involved both sides become doubles.
// Kinds without a value of their own count as positive infinity and tie with it. Callers may use
// only the sign of the result, since the exact comparison need not return -1 or 1.
int number_compare(const Expr& a, const Expr& b) {
    if (a.is_rational() && b.is_rational()) return cmp(a.rational_value(), b.rational_value());
    auto val = [](const Expr& e) {
        switch (e.kind()) {
            case Kind::Infinity:
                return HUGE_VAL;
            case Kind::NegativeInfinity:
                return -HUGE_VAL;
            case Kind::Float:
                return e.float_value();
            case Kind::Integer:
            case Kind::Rational:
                return e.rational_value().get_d();
            default:
                return HUGE_VAL;
        }
    };
    double x = val(a), y = val(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The numeric coefficient and the rest, as the sort key sees them.
std::pair<Expr, Expr> key_split(const Expr& e) { return as_coeff_mul(e); }

// The shorter list comes first whatever it holds; elements are compared in turn only when the
// lengths agree, so the loop can index both lists with i.
int compare_lists(const ExprList& a, const ExprList& b) {
    if (int c = cmp_int(static_cast<long long>(a.size()), static_cast<long long>(b.size())))
        return c;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (int c = sort_compare(a[i], b[i])) return c;
    return 0;
}

// Sums and products are put in canonical order first, so two that differ only in how their
// arguments are stored compare alike. Other kinds keep the stored order, since there the position
// of an argument has meaning.
ExprList key_args(const Expr& e) {
    if (e.is_add()) return ordered_terms(e);
    if (e.is_mul()) return ordered_factors(e);
    return e.args();
}

// ---- term order of sums ----

struct TermInfo {
    Expr term;
    // The numeric coefficient of the term as a complex value; it decides between terms whose
    // exponents agree.
    double re = 0.0, im = 0.0;
    std::vector<std::pair<Expr, long long>> powers;  // generator, exponent
    // The exponents again, one slot per generator of the whole sum and in the sorted order of the
    // generators, so that two terms can be compared slot by slot.
    std::vector<long long> monom;
};

// x**(p/q) counts as (x**(1/q))**p, x**(2*y) as (x**y)**2: the generator and its exponent.
// (1/2)**x is looked at as 2**(-x), as the library's base-exponent split does.
std::pair<Expr, Expr> sort_base_exp(const Expr& p) {
    // Expects a power, whose arguments are base and exponent. The rewrite applies to a numerator
    // of 1 alone: (1/3)**x becomes 3 and -x, while (2/3)**x stays as it is.
    const Expr& b = p.args()[0];
    if (b.kind() == Kind::Rational && b.rational_value().get_num() == 1)
        return {Expr::integer(mpz_class(b.rational_value().get_den())), -p.args()[1]};
    return {b, p.args()[1]};
}

// Splits a factor so that powers of one base share a generator: x**(2/3) gives x**(1/3) and 2,
// exp(2*x) gives e**x and 2. A factor that cannot be split this way is its own generator with
// exponent 1.
std::pair<Expr, long long> decompose_power(const Expr& f) {
    Expr b = f, e = Expr(1);
    if (f.is_pow()) {
        std::tie(b, e) = sort_base_exp(f);
    } else if (f.is_function("exp")) {
        b = Expr::e();
        e = f.args()[0];
    } else {
        return {f, 1};
    }
    if (e.is_rational()) {
        const mpq_class& q = e.rational_value();
        // A numerator too large for a long cannot be held as an exponent here, so the factor stays
        // whole.
        if (!q.get_num().fits_slong_p()) return {f, 1};
        if (q.get_den() == 1) return {b, q.get_num().get_si()};
        return {Expr::pow(b, Expr::rational(mpq_class(mpz_class(1), q.get_den()))),
                q.get_num().get_si()};
    }
    // A symbolic exponent gives up its integer numerator and leaves the denominator in the
    // generator: x**(2*y/3) becomes x**(y/3) and 2. A coefficient that is not rational, such as a
    // float, leaves the factor whole.
    auto [c, tail] = as_coeff_mul(e);
    if (!c.is_rational() || !c.rational_value().get_num().fits_slong_p()) return {f, 1};
    if (c.is_minus_one()) return {Expr::pow(b, tail), -1};
    if (!c.is_one()) {
        Expr t = Expr::rational(mpq_class(mpz_class(1), c.rational_value().get_den())) * tail;
        return {Expr::pow(b, t), c.rational_value().get_num().get_si()};
    }
    return {f, 1};
}

bool is_number_or_constant(const Expr& e) {
    return is_numeric_kind(e.kind()) || e.kind() == Kind::Pi || e.kind() == Kind::E;
}

}  // namespace

// Three-way comparison in the order base class, base content, exponent, coefficient. Coefficients
// and powers are peeled off first, so x, 2*x and x**2 meet as the same symbol: x precedes x**2 by
// exponent 1 against 2, and 2*x precedes 3*x by coefficient.
int sort_compare(const Expr& a, const Expr& b) {
    if (a.node() == b.node()) return 0;
    bool an = is_numeric_kind(a.kind()), bn = is_numeric_kind(b.kind());
    if (an && bn) return number_compare(a, b);
    // A plain number is kept as the rest with coefficient 1, so that its class is read from the
    // number itself.
    auto [ca, ra] = an ? std::make_pair(Expr(1), a) : key_split(a);
    auto [cb, rb] = bn ? std::make_pair(Expr(1), b) : key_split(b);
    Expr ea = Expr(1), eb = Expr(1);
    Expr xa = ra, xb = rb;
    if (!an && xa.is_pow()) std::tie(xa, ea) = sort_base_exp(Expr(xa));
    if (!bn && xb.is_pow()) std::tie(xb, eb) = sort_base_exp(Expr(xb));
    if (int c = cmp_class(class_key(xa), class_key(xb))) return c;
    // Numbers themselves carry an empty argument part, which sorts before every other.
    if (an != bn) return an ? -1 : 1;
    bool aa = is_atom(xa), ba = is_atom(xb);
    if (aa && ba) {
        QString sa = atom_str(xa), sb = atom_str(xb);
        if (sa != sb) return sa < sb ? -1 : 1;
    } else if (aa != ba) {
        // Within one class, something without arguments comes before something with them, such as
        // f() before f(x).
        return aa ? -1 : 1;
    } else {
        if (int c = compare_lists(key_args(xa), key_args(xb))) return c;
    }
    // An expression that was no power still has exponent 1 here, which is a number and therefore
    // sorts before a symbolic exponent: x comes before x**y.
    if (int c = sort_compare(ea, eb)) return c;
    return number_compare(ca, cb);
}

bool sort_less(const Expr& a, const Expr& b) { return sort_compare(a, b) < 0; }

// Sorts a separate list and leaves the expression as it is. The sort is stable, so factors that
// compare equal keep their stored order.
ExprList ordered_factors(const Expr& e) {
    ExprList f = mul_factors(e);
    std::stable_sort(f.begin(), f.end(), sort_less);
    return f;
}

// Each term becomes a row of exponents over the generators, and rows are compared from the first
// generator on, larger exponent first. This is not total degree: with generators x and y, x is
// (1,0) and y**3 is (0,3), so x comes first. The two-term form below is settled before that.
ExprList ordered_terms(const Expr& e) {
    ExprList args = add_terms(e);
    if (args.size() < 2) return args;
    {
        // A positive number and a negated single factor print number first: "2 - a".
        auto not_number = [](const Expr& x) { return !is_number_or_constant(x); };
        ExprList s = args;
        std::stable_sort(s.begin(), s.end(), [&](const Expr& x, const Expr& y) {
            return !not_number(x) && not_number(y);
        });
        if (s.size() == 2 && is_number_or_constant(s[0]) && s[1].is_mul()) {
            ExprList m = s[1].args();
            std::stable_sort(m.begin(), m.end(), [&](const Expr& x, const Expr& y) {
                return is_numeric_kind(x.kind()) && !is_numeric_kind(y.kind());
            });
            bool first_positive =
                is_numeric_kind(s[0].kind())
                    ? (s[0].is_number_literal() || s[0].kind() == Kind::Infinity) &&
                          !s[0].is_negative_literal() && !s[0].is_zero()
                    : true;
            // Two factors mean a coefficient and one other factor, so 2 - a and 1 - x**2 return
            // here. 2 - a*b has three, goes on to the general order and comes out as -a*b + 2.
            if (m.size() == 2 && is_numeric_kind(m[0].kind()) && first_positive &&
                (m[0].is_negative_literal()))
                return s;
        }
    }
    std::vector<TermInfo> info;
    ExprList gens;
    for (const Expr& t : args) {
        TermInfo ti;
        ti.term = t;
        auto [c, rest] = as_coeff_mul(t);
        std::complex<double> coeff(1.0, 0.0);
        // A coefficient that does not evaluate leaves the value at 1.
        if (auto v = eval_complex(c)) coeff = *v;
        if (!rest.is_one()) {
            for (const Expr& f : mul_factors(rest)) {
                // A number among the remaining factors joins the coefficient if it evaluates;
                // otherwise it falls through and becomes a generator like a symbol.
                if (f.is_number()) {
                    if (auto v = eval_complex(f)) {
                        coeff *= *v;
                        continue;
                    }
                }
                // A plain variable, not a structured binding: clang 14 cannot capture those.
                const auto power = decompose_power(f);
                const Expr& g = power.first;
                ti.powers.emplace_back(g, power.second);
                if (std::none_of(gens.begin(), gens.end(),
                                 [&](const Expr& x) { return x.equals(g); }))
                    gens.push_back(g);
            }
        }
        ti.re = coeff.real();
        ti.im = coeff.imag();
        info.push_back(std::move(ti));
    }
    // Has to come before the rows are filled, since a generator's position in this list is its
    // slot in monom.
    std::stable_sort(gens.begin(), gens.end(), sort_less);
    for (TermInfo& ti : info) {
        // A generator missing from a term counts as exponent 0, which places constants between
        // positive and negative powers: x, 1, 1/x have the rows 1, 0, -1.
        ti.monom.assign(gens.size(), 0);
        for (const auto& [g, n] : ti.powers) {
            for (std::size_t i = 0; i < gens.size(); ++i)
                if (gens[i].equals(g)) ti.monom[i] = n;  // a repeated generator keeps the last
        }
    }
    auto dbl_cmp = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    std::stable_sort(info.begin(), info.end(), [&](const TermInfo& x, const TermInfo& y) {
        for (std::size_t i = 0; i < x.monom.size(); ++i)
            if (x.monom[i] != y.monom[i]) return x.monom[i] > y.monom[i];
        bool xi = x.im != 0, yi = y.im != 0;
        // With equal exponents, terms with a real coefficient come before those with an imaginary
        // part; after that the smaller imaginary and then the smaller real part goes first.
        if (xi != yi) return !xi;
        if (int c = dbl_cmp(x.im, y.im)) return c < 0;
        if (int c = dbl_cmp(x.re, y.re)) return c < 0;
        return dbl_cmp(x.im, y.im) < 0;
    });
    ExprList out;
    for (const TermInfo& ti : info) out.push_back(ti.term);
    return out;
}

}  // namespace qirvano::math
