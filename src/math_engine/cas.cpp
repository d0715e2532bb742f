// Expr-level algebra over the algebra engine: trees cross as bridge nodes (never as the
// library's text), results are rebuilt through Expr's factories, and the few places where
// Giac's forms differ from the ones the solvers print (factor signs, log(abs(x))
// antiderivatives, integers left unfactored) are mended here.
#include "math_engine/cas.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "core/errors.h"
#include "math_engine/expr_node.h"
#include "math_engine/term_estimate.h"
#include "math_engine/engine.h"

namespace qirvano::math::cas {

namespace gb = qirvano::math::engine;
using NK = gb::Node::Kind;

namespace {

// ---------------------------------------------------------------------------------------
// Expr <-> bridge node

// Giac recurses over a tree as deep as it is; far deeper than any typed mathematics, a
// tree is refused here instead of overflowing the stack there.
constexpr int kMaxDepth = 400;

gb::Node to_node(const Expr& e, int depth = 0) {
    if (depth > kMaxDepth)
        throw ValueError(
            QStringLiteral("the expression is nested too deeply for the algebra engine"));
    auto children = [&]() {
        std::vector<gb::Node> out;
        for (const Expr& a : e.args()) out.push_back(to_node(a, depth + 1));
        return out;
    };
    switch (e.kind()) {
        case Kind::Integer:
            return gb::Node::integer(e.rational_value().get_num().get_str());
        case Kind::Rational:
            return gb::Node::rational(e.rational_value().get_num().get_str(),
                                      e.rational_value().get_den().get_str());
        case Kind::Float:
            return gb::Node::real(e.float_value());
        case Kind::Symbol:
            return gb::Node::symbol(e.name().toStdString());
        case Kind::Pi:
            return gb::Node::constant(NK::Pi);
        case Kind::E:
            return gb::Node::constant(NK::E);
        case Kind::ImaginaryUnit:
            return gb::Node::constant(NK::I);
        case Kind::Infinity:
            return gb::Node::constant(NK::PlusInf);
        case Kind::NegativeInfinity:
            return gb::Node::constant(NK::MinusInf);
        case Kind::ComplexInfinity:
            return gb::Node::constant(NK::ComplexInf);
        case Kind::NaN:
            return gb::Node::constant(NK::NaN);
        case Kind::Add:
            return gb::Node::op(NK::Add, children());
        case Kind::Mul:
            return gb::Node::op(NK::Mul, children());
        case Kind::Pow:
            return gb::Node::op(NK::Pow, children());
        case Kind::Function:
            if (e.args().size() != 1)
                throw ValueError(
                    QStringLiteral("%1 with %2 arguments is not supported by the algebra engine")
                        .arg(e.name())
                        .arg(e.args().size()));
            return gb::Node::func(e.name().toStdString(), to_node(e.args()[0], depth + 1));
        case Kind::True:
            return gb::Node::constant(NK::True);
        case Kind::False:
            return gb::Node::constant(NK::False);
        case Kind::Equality:
            return gb::Node::op(NK::Equal, children());
        default:
            throw ValueError(
                QStringLiteral("inequalities are not supported by the algebra engine"));
    }
}

Expr from_node(const gb::Node& n) {
    auto children = [&]() {
        ExprList out;
        out.reserve(n.args.size());
        for (const gb::Node& a : n.args) out.push_back(from_node(a));
        return out;
    };
    switch (n.kind) {
        case NK::Integer:
            return Expr::integer(mpz_class(n.num, 10));
        case NK::Rational:
            return Expr::rational(mpq_class(mpz_class(n.num, 10), mpz_class(n.den, 10)));
        case NK::Float:
            return Expr::floating(n.value, 15);
        case NK::Symbol:
            return Expr::symbol(QString::fromStdString(n.name));
        case NK::Pi:
            return Expr::pi();
        case NK::E:
            return Expr::e();
        case NK::I:
            return Expr::imaginary_unit();
        case NK::PlusInf:
            return Expr::infinity();
        case NK::MinusInf:
            return Expr::negative_infinity();
        case NK::ComplexInf:
            return Expr::complex_infinity();
        case NK::NaN:
            return Expr::nan();
        case NK::Add:
            return Expr::add(children());
        case NK::Mul:
            return Expr::mul(children());
        case NK::Pow: {
            ExprList a = children();
            return Expr::pow(a.at(0), a.at(1));
        }
        case NK::Func:
            return Expr::function(QString::fromStdString(n.name), children());
        case NK::Equal: {
            ExprList a = children();
            return Expr::eq(a.at(0), a.at(1));
        }
        case NK::True:
            return Expr::boolean(true);
        case NK::False:
            return Expr::boolean(false);
        case NK::List:
            break;
    }
    throw ValueError(QStringLiteral("the algebra engine gave a list where one value was expected"));
}

ExprList from_nodes(const std::vector<gb::Node>& nodes) {
    ExprList out;
    out.reserve(nodes.size());
    for (const gb::Node& n : nodes) out.push_back(from_node(n));
    return out;
}

const Expr& require_symbol(const Expr& var) {
    if (!var.is_symbol())
        throw ValueError(QStringLiteral("expected a symbol, got another expression"));
    return var;
}

// ---------------------------------------------------------------------------------------
// Leading coefficients in the usual variable order

// x, y, z first, then p..w, then a..o, then any other name; a trailing number orders
// within one stem (x1 < x2).
std::tuple<int, QString, long long> variable_key(const QString& name) {
    static const QRegularExpression stem_index(QStringLiteral("^(.*?)(\\d*)$"));
    const auto m = stem_index.match(name);
    const QString stem = m.captured(1);
    const long long index = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    int rank = 1000;
    if (stem.size() == 1 && stem[0] >= QLatin1Char('a') && stem[0] <= QLatin1Char('z')) {
        const char c = static_cast<char>(stem[0].unicode());
        if (c >= 'x')
            rank = 124 + (c - 'x');
        else if (c >= 'p')
            rank = 216 + (c - 'p');
        else
            rank = 301 + (c - 'a');
    }
    return {rank, stem, index};
}

// Sign of the coefficient of the highest term in lexicographic order of the variables,
// or nothing when e is not a polynomial with numeric coefficients.
std::optional<int> leading_sign(const Expr& e) {
    ExprList gens = free_symbols(e);
    if (gens.empty()) return std::nullopt;
    std::sort(gens.begin(), gens.end(), [](const Expr& a, const Expr& b) {
        return variable_key(a.name()) < variable_key(b.name());
    });
    std::vector<long long> best;
    std::optional<int> best_sign;
    for (const Expr& term : add_terms(math::expand(e))) {
        auto [coeff, rest] = as_coeff_mul(term);
        std::vector<long long> exps(gens.size(), 0);
        for (const Expr& f : mul_factors(rest)) {
            if (f.is_one()) continue;
            const Expr& b = f.base();
            const Expr x = f.exponent();
            if (!b.is_symbol() || !x.is_integer() || x.rational_value() <= 0 ||
                !x.rational_value().get_num().fits_slong_p())
                return std::nullopt;
            auto it = std::find(gens.begin(), gens.end(), b);
            if (it == gens.end()) return std::nullopt;
            exps[static_cast<size_t>(it - gens.begin())] += x.rational_value().get_num().get_si();
        }
        int sign = 0;
        if (coeff.is_rational()) {
            sign = sgn(coeff.rational_value());
        } else if (auto v = eval_complex(coeff); v && v->imag() == 0.0) {
            sign = v->real() > 0 ? 1 : (v->real() < 0 ? -1 : 0);
        } else {
            return std::nullopt;
        }
        if (!best_sign || exps > best) {
            best = exps;
            best_sign = sign;
        }
    }
    return best_sign;
}

// The factors of nested products (Giac writes -4*(x+2) as -(4*(x+2))), so that no
// number meets a sum before the signs are settled.
void flatten_product(const gb::Node& n, std::vector<gb::Node>& out) {
    if (n.kind == NK::Mul) {
        for (const gb::Node& a : n.args) flatten_product(a, out);
    } else {
        out.push_back(n);
    }
}

// A number times a single sum, kept as a product: the factories would distribute it.
Expr keep_coefficient(const Expr& coeff, const Expr& sum) {
    return make_raw(Kind::Mul, {coeff, sum});
}

// Replaces log(Abs(u)) by log(u): antiderivatives are written without the absolute value.
Expr drop_log_abs(const Expr& e) {
    if (e.is_function("log") && e.args().size() == 1 && e.args()[0].is_function("Abs"))
        return log(drop_log_abs(e.args()[0].args().at(0)));
    if (e.args().empty() || e.is_relational()) return e;
    ExprList args;
    bool changed = false;
    for (const Expr& a : e.args()) {
        args.push_back(drop_log_abs(a));
        changed = changed || !args.back().equals(a);
    }
    return changed ? rebuild(e, args) : e;
}

int node_count(const Expr& e) {
    int n = 1;
    for (const Expr& a : e.args()) n += node_count(a);
    return n;
}

bool has_trig(const Expr& e) {
    static const char* const names[] = {"sin", "cos", "tan", "cot", "sec", "csc"};
    for (const char* name : names)
        if (e.is_function(name)) return true;
    for (const Expr& a : e.args())
        if (has_trig(a)) return true;
    return false;
}

// Two symbolic roots r1, r2 that differ by a signed part (sqrt(a) and -sqrt(a)) are
// listed minus part first, as the quadratic formula writes them. Numeric roots are
// already ordered by value.
ExprList minus_root_first(ExprList roots) {
    if (roots.size() != 2 || roots[0].is_number() || roots[1].is_number()) return roots;
    const Expr half_difference = math::expand((roots[0] - roots[1]) / Expr(2));
    const auto [coeff, rest] = as_coeff_mul(half_difference);
    if (coeff.is_rational() && coeff.rational_value() > 0 && !rest.is_one())
        std::swap(roots[0], roots[1]);
    return roots;
}

Expr positive_leading(const Expr& e) {
    if (e.is_rational())
        return e.rational_value() < 0 ? Expr::rational(mpq_class(-e.rational_value())) : e;
    auto [coeff, rest] = as_coeff_mul(e);
    if (coeff.is_rational() && coeff.rational_value() < 0) return -e;
    if (auto s = leading_sign(e); s && *s < 0) return -e;
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------

void set_time_limit_ms(int milliseconds) { gb::set_time_limit_ms(milliseconds); }
int time_limit_ms() { return gb::time_limit_ms(); }

Expr expand(const Expr& e) {
    if (e.is_boolean()) return e;
    require_expandable(e);
    return from_node(gb::expand(to_node(e)));
}

Expr factor(const Expr& e) {
    if (e.is_boolean() || e.is_number()) return e;
    if (e.kind() == Kind::Equality) return Expr::eq(factor(e.lhs()), factor(e.rhs()));
    std::vector<gb::Node> parts;
    flatten_product(gb::factor(to_node(e)), parts);

    mpq_class coeff = 1;
    ExprList factors;
    for (const gb::Node& p : parts) {
        Expr f = from_node(p);
        if (f.is_rational()) {
            coeff *= f.rational_value();
            continue;
        }
        Expr base = f.base();
        const Expr exponent = f.exponent();
        if (base.is_add()) {
            if (auto s = leading_sign(base); s && *s < 0) {
                base = -base;
                if (exponent.is_integer() && exponent.rational_value().get_num() % 2 != 0)
                    coeff = -coeff;
            }
        }
        factors.push_back(Expr::pow(base, exponent));
    }
    // A number that surfaced while the factors were rebuilt joins the coefficient, so the
    // product reads number first and is never distributed back over a lone sum.
    Expr rest = factors.empty() ? Expr(1) : Expr::mul(factors);
    if (rest.is_rational()) {
        coeff *= rest.rational_value();
        rest = Expr(1);
    } else if (rest.is_mul()) {
        auto [c, r2] = as_coeff_mul(rest);
        if (c.is_rational() && !c.is_one()) {
            coeff *= c.rational_value();
            rest = r2;
        }
    }
    const Expr c = Expr::rational(coeff);
    if (rest.is_one()) return c;
    if (coeff == 1) return rest;
    if (rest.is_add()) return keep_coefficient(c, rest);
    return Expr::mul({c, rest});
}

Expr gcd(const Expr& a, const Expr& b) {
    return positive_leading(from_node(gb::gcd(to_node(a), to_node(b))));
}

Expr gcd(const ExprList& terms) {
    if (terms.empty()) return Expr(0);
    Expr g = positive_leading(terms.front());
    for (size_t i = 1; i < terms.size(); ++i) g = gcd(g, terms[i]);
    return g;
}

Expr lcm(const Expr& a, const Expr& b) {
    return positive_leading(from_node(gb::lcm(to_node(a), to_node(b))));
}

Expr cancel(const Expr& e) {
    if (e.is_boolean()) return e;
    require_expandable(e);
    return from_node(gb::normal(to_node(e)));
}

Division divide(const Expr& a, const Expr& b, const Expr& var) {
    auto [q, r] = gb::quorem(to_node(a), to_node(b), to_node(require_symbol(var)));
    return {from_node(q), from_node(r)};
}

Expr simplify(const Expr& e) {
    if (e.is_boolean() || e.is_rational() || e.is_symbol()) return e;
    // The library multiplies out powers of sums while it simplifies.
    require_expandable(e);
    const gb::Node n = to_node(e);
    Expr best = from_node(gb::simplify(n));
    // Giac's simplify rewrites trigonometric sums through tan ((1 - tan(x)**2)/...);
    // collecting them into multiple angles often reads shorter (cos(2*x)).
    if (has_trig(e)) {
        const Expr collected = from_node(gb::trig_collect(n));
        if (node_count(collected) < node_count(best)) best = collected;
    }
    // As the usual simplify does: a result much longer than the input is not simpler.
    if (node_count(best) * 10 > node_count(e) * 17) return e;
    return best;
}

ExprList solve(const Expr& equation, const Expr& var) {
    if (equation.is_boolean()) return {};
    return minus_root_first(
        from_nodes(gb::solve(to_node(equation), to_node(require_symbol(var)), false)));
}

ExprList solve_complex(const Expr& equation, const Expr& var) {
    if (equation.is_boolean()) return {};
    const gb::Node eq = to_node(equation);
    const gb::Node v = to_node(require_symbol(var));
    try {
        return minus_root_first(from_nodes(gb::solve(eq, v, true)));
    } catch (const ValueError& e) {
        // Complex solving cannot isolate some real-only forms (abs(x) = 1); the real
        // roots are still roots. A computation stopped by the time bound is not retried.
        if (e.message().contains(QLatin1String("interrupted"))) throw;
        try {
            return minus_root_first(from_nodes(gb::solve(eq, v, false)));
        } catch (const ValueError&) {
            throw e;
        }
    }
}

std::vector<ExprList> solve_system(const ExprList& equations, const ExprList& vars) {
    std::vector<gb::Node> eqs, vs;
    for (const Expr& e : equations) {
        if (e.is_true()) continue;
        if (e.is_false()) return {};
        eqs.push_back(to_node(e));
    }
    for (const Expr& v : vars) vs.push_back(to_node(require_symbol(v)));
    if (eqs.empty()) return {};
    std::vector<ExprList> out;
    for (const auto& sol : gb::solve_system(eqs, vs)) out.push_back(from_nodes(sol));
    return out;
}

Expr diff(const Expr& e, const Expr& var, int order) {
    return from_node(gb::diff(to_node(e), to_node(require_symbol(var)), order));
}

Expr integrate(const Expr& e, const Expr& var) {
    return drop_log_abs(from_node(gb::integrate(to_node(e), to_node(require_symbol(var)))));
}

Expr integrate(const Expr& e, const Expr& var, const Expr& lower, const Expr& upper) {
    // Giac integrates between float limits in its own shorter floats (8/3 comes back as
    // 2.6666666666666); integrate exactly and evaluate the result to full precision.
    if (lower.is_float() || upper.is_float()) {
        const Expr a = lower.is_float() ? Expr::exact(lower.float_value()) : lower;
        const Expr b = upper.is_float() ? Expr::exact(upper.float_value()) : upper;
        return math::evalf(integrate(e, var, a, b), 15);
    }
    return from_node(
        gb::integrate(to_node(e), to_node(require_symbol(var)), to_node(lower), to_node(upper)));
}

Expr limit(const Expr& e, const Expr& var, const Expr& point, Direction direction) {
    const int dir = direction == Direction::FromAbove   ? 1
                    : direction == Direction::FromBelow ? -1
                                                        : 0;
    return from_node(gb::limit(to_node(e), to_node(require_symbol(var)), to_node(point), dir));
}

}  // namespace qirvano::math::cas
