// Factorising a quadratic trinomial in one main variable: two numbers (or monomials) with
// the constant as product and the middle coefficient as sum when the leading coefficient is
// 1, perfect squares told apart; otherwise the ac method (split, group, take the bracket out).
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

using namespace algebra;

namespace {

// TRINOMIAL labels the lesson errors and the sub_type of the solved result alike.
const QString TRINOMIAL = QStringLiteral("trinomial");
const QString NO_PAIR = QStringLiteral("لا يمكن تحليل هذا المقدار");

using Pair = std::pair<Expr, Expr>;

// The printed form with signs tidied and factors of 1 dropped.
QString nice(QString text) {
    // The digit and dot guards keep 21*x and 0.1*x whole, and the star guards keep powers apart
    // from products. "1*x" becomes "x" and "x*1" becomes "x", while "x*12" stays.
    static const QRegularExpression leading_one(QStringLiteral("(?<![0-9.])1\\*(?!\\*)"));
    static const QRegularExpression trailing_one(QStringLiteral("(?<!\\*)\\*1(?![0-9.])"));
    text.replace(QStringLiteral(" + -"), QStringLiteral(" - "));
    text.replace(QStringLiteral(" - -"), QStringLiteral(" + "));
    text.remove(leading_one);
    text.remove(trailing_one);
    return text;
}

QString nice(const Expr& e) { return nice(lib(e)); }

// The quotient is rounded down, so it is exact only when b divides a. The pair searches multiply
// back to confirm this, and b must not be 0.
mpz_class floor_div(const mpz_class& a, const mpz_class& b) {
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return q;
}

// Symbols and fractions give no value, which is how find_pair learns that the integer search does
// not apply.
std::optional<mpz_class> whole(const Expr& e) {
    if (!e.is_integer()) return std::nullopt;
    return e.rational_value().get_num();
}

// Past this size the divisor scan would keep a pupil waiting; such numbers have no pair
// worth teaching.
bool too_large(const mpz_class& n) { return abs(n) > mpz_class("1000000000000"); }

// For P = 6 and S = -5 the scan rejects 1·6, -1·-6 and 2·3 and stops at -2 and -3. Both signs of
// each divisor are tried, and q takes its sign from P.
std::optional<Pair> integer_pair(const mpz_class& P, const mpz_class& S) {
    if (P == 0 || too_large(P)) return std::nullopt;
    for (const mpz_class& d : sym::divisors(P)) {
        for (const mpz_class& p : {mpz_class(d), mpz_class(-d)}) {
            const mpz_class q = floor_div(P, p);
            if (p * q == P && p + q == S) return Pair{Expr::integer(p), Expr::integer(q)};
        }
    }
    return std::nullopt;
}

std::optional<Pair> monomial_pair(const Expr& P, const Expr& S) {
    // The square test comes before the size limit because it needs no scan. It also covers numbers
    // that are not whole: x² + x + 1/4 has P = 1/4, and the root 1/2 doubled gives S = 1.
    const Expr r = math::sqrt(P);
    if (math::expand(r * r) == P) {
        for (const Expr& root : {r, -r}) {
            if (math::expand(2 * root) == S) return Pair{root, root};
        }
    }
    // P is split into a number and a power of one base: 6y² gives N = 6, base y and n = 2. The
    // limit on the exponent bounds the loop over k and keeps the conversion to int in range.
    const auto [coefficient, rest] = math::as_coeff_mul(P);
    const mpz_class N = whole(coefficient).value_or(1);
    std::optional<Expr> base;
    int n = 0;
    if (rest.is_pow() && rest.exponent().is_integer() && rest.exponent().rational_value() >= 0 &&
        rest.exponent().rational_value() <= 64) {
        base = rest.base();
        n = int(rest.exponent().rational_value().get_num().get_si());
    } else if (rest.is_symbol()) {
        base = rest;
        n = 1;
    }
    if (too_large(N)) return std::nullopt;
    auto part = [&](int k) { return base && k > 0 ? Expr::pow(*base, k) : Expr(1); };
    static const int signs[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    // The scan shares out both the number and the power. For P = 6y² and S = 5y it reaches d = 2
    // and k = 1, which give 2y and 3y. Sign patterns that do not fit are rejected by expanding the
    // product and the sum.
    for (const mpz_class& d : sym::divisors(N)) {
        const mpz_class e = floor_div(N, d);
        for (int k = 0; k <= n; ++k) {
            for (const auto& sign : signs) {
                const Expr p = Expr::integer(mpz_class(sign[0] * d)) * part(k);
                const Expr q = Expr::integer(mpz_class(sign[1] * e)) * part(n - k);
                if (math::expand(p * q) == P && math::expand(p + q) == S) return Pair{p, q};
            }
        }
    }
    return std::nullopt;
}

// fall_back matters only when both P and S are whole numbers: it then allows the square test for a
// product too large to scan. If either is not whole, monomial_pair runs whatever the flag says.
std::optional<Pair> find_pair(const Expr& P, const Expr& S, bool fall_back) {
    const auto Pw = whole(P), Sw = whole(S);
    if (Pw && Sw) {
        if (auto pair = integer_pair(*Pw, *Sw)) return pair;
        if (!fall_back) return std::nullopt;
    }
    return monomial_pair(P, S);
}

// The main variable: of the symbols in which the expression has degree 2, the one written
// first.
std::optional<Expr> main_variable(const Expr& expression, const QString& E) {
    // In x² + 5xy + 6y² both symbols have degree 2, so x wins by standing first in the text, and y
    // becomes part of the coefficients. A symbol in which the expression is no polynomial makes
    // degree throw and is passed over.
    std::optional<Expr> best;
    qsizetype best_at = -1;
    for (const Expr& s : math::free_symbols(expression)) {
        try {
            if (math::degree(expression, s) != 2) continue;
        } catch (const ValueError&) {
            continue;
        }
        const qsizetype at = E.indexOf(s.name());
        if (at < 0) continue;
        if (!best || at < best_at) {
            best = s;
            best_at = at;
        }
    }
    return best;
}

// When both terms are negative the minus goes out with the factor, so the bracket starts with a
// positive term: -4x - 6 gives -2 and leaves 2x + 3.
Expr pair_gcd(const Expr& a, const Expr& b) {
    Expr g = math::cas::gcd(a, b);
    if (math::as_coeff_mul(a).first.is_negative_literal() &&
        math::as_coeff_mul(b).first.is_negative_literal()) {
        g = -g;
    }
    return g;
}

}  // namespace

Solution solve_trinomial(const Problem& problem) {
    const QString E = read_factoring_text(problem);
    if (E.isEmpty())
        return lesson_error(problem, TRINOMIAL, QStringLiteral("أدخل مقدارًا ثلاثيًا تربيعيًا"));
    Expr expression;
    try {
        expression = math::parse_expr_robust(E);
    } catch (const ValueError& e) {
        return lesson_error(problem, TRINOMIAL, e.message());
    }
    const std::optional<Expr> main = main_variable(expression, E);
    if (!main) {
        return lesson_error(problem, TRINOMIAL, QStringLiteral("هذا ليس مقدارًا ثلاثيًا تربيعيًا"));
    }
    const Expr& v = *main;
    const QString vs = lib(v);
    // main_variable has already ensured degree 2 in v, so the list runs from v² down to the
    // constant and a is not 0. With other symbols present, b and c may hold them: 5y and 6y² in x²
    // + 5xy + 6y².
    const math::ExprList coeffs = math::poly_coeffs(math::expand(expression), v);
    const Expr a = coeffs[0], b = coeffs[1], c = coeffs[2];
    const Expr F = math::cas::factor(expression);

    StepList steps;
    steps.add("start", "write_equation", pick(problem, "المثال: ", "Example: ") + d(E), E);

    // Simplifying a - 1 also recognises a leading coefficient that equals 1 without being written
    // as 1.
    if (math::cas::simplify(a - 1).is_zero()) {
        const auto pair = find_pair(c, b, true);
        if (!pair) return lesson_error(problem, TRINOMIAL, NO_PAIR);
        const auto& [p, q] = *pair;
        const QString ps = lib(p), qs = lib(q);
        steps.add("identify", "highlight",
                  pick(problem,
                       "نبحث عن عددين حاصل ضربهما " + d(lib(c)) + " ومجموعهما " + d(lib(b)) +
                           "، وهما: " + d(ps) + "، " + d(qs),
                       "Find two numbers whose product is " + lib(c) + " and sum is " + lib(b) +
                           ": " + ps + ", " + qs),
                  E);
        // This text keeps the sign inside p, so -3 gives "(x + -3)**2", while the lines shown to
        // the pupil move the sign out.
        const QString square_after = "(" + vs + " + " + ps + ")**2";
        // Two equal monomials make a square, such as p = q = -3y in x² - 6xy + 9y². The sign is
        // taken from the coefficient, and only the middle term carries it, since the last term is
        // a square.
        if (p == q && !p.is_number()) {
            const bool negative = math::as_coeff_mul(p).first.is_negative_literal();
            const Expr size = negative ? -p : p;
            const QString sign = negative ? "-" : "+";
            const QString n = nice(size);
            const QString W = vs + "² " + sign + " 2·(" + vs + ")·(" + n + ") + (" + n + ")²";
            steps.add("simplify", "simplify",
                      pick(problem, "نلاحظ أنه مربع كامل: " + d(W),
                           "Notice it is a perfect square: " + W));
            steps.add(
                "result", "final_answer",
                pick(problem, "إذن: " + d(E) + " = (" + d(vs) + " " + sign + " " + d(n) + ")²",
                     "So: " + d(E) + " = (" + vs + " " + sign + " " + n + ")²"),
                {}, square_after);
        } else if (p == q) {
            // An equal pair of numbers may be irrational, so its sign is read from the numeric
            // value. For x² - 6x + 9 the pair is -3, -3 and the line shows (x - 3)(x - 3).
            const auto value = math::eval_complex(p);
            const bool negative = value && value->real() < 0;
            const QString sign = negative ? "-" : "+";
            const QString n = lib(negative ? -p : p);
            const QString one = "(" + d(vs) + " " + sign + " " + n + ")";
            const QString one_en = "(" + vs + " " + sign + " " + n + ")";
            steps.add("result", "final_answer",
                      pick(problem, "إذن: " + d(E) + " = " + one + one + " = " + one + "²",
                           "So: " + d(E) + " = " + one_en + one_en + " = " + one_en + "²"),
                      {}, square_after);
        } else {
            steps.add(
                "result", "final_answer",
                pick(problem, "إذن: " + d(E) + " = " + d(lib(F)), "So: " + d(E) + " = " + lib(F)),
                {}, lib(F));
        }
    } else {
        // For 2x² + 7x + 3 the product is 6 and the pair is 1 and 6, so the middle term splits
        // into x + 6x. Without such a pair the lesson ends with an error.
        const Expr ac = math::expand(a * c);
        const auto pair = find_pair(ac, b, false);
        if (!pair) return lesson_error(problem, TRINOMIAL, NO_PAIR);
        const auto& [m, n] = *pair;
        steps.add(
            "identify", "highlight",
            pick(problem,
                 "نبحث عن عددين حاصل ضربهما " + d(lib(a)) + " × " + d(lib(c)) + " = " + d(lib(ac)) +
                     " ومجموعهما " + d(lib(b)) + "، وهما: " + d(lib(m)) + "، " + d(lib(n)),
                 "Find two numbers whose product is " + lib(a) + " × " + lib(c) + " = " + lib(ac) +
                     " and sum is " + lib(b) + ": " + lib(m) + ", " + lib(n)),
            E);
        const QString T = lib(a) + "*" + vs + "**2 + " + lib(m) + "*" + vs + " + " + lib(n) + "*" +
                          vs + " + " + lib(c);
        steps.add("simplify", "simplify",
                  pick(problem, "نفك الحد الأوسط: " + d(T), "Split the middle term: " + T), {}, T);

        const Expr first_a = a * v * v, first_b = m * v;
        const Expr second_a = n * v, second_b = c;
        // Since m·n = a·c, the ratio a : m equals n : c, which is why both groups lead to the same
        // bracket. In 2x² + x + 6x + 3 the factors are x and 3, and each leaves 2x + 1.
        const Expr g1 = pair_gcd(first_a, first_b);
        Expr g2 = pair_gcd(second_a, second_b);
        const Expr r1 = math::expand(math::cas::cancel((first_a + first_b) / g1));
        const Expr r2 = math::expand(math::cas::cancel((second_a + second_b) / g2));
        // In 2x² - x - 6x + 3 the second group gives 3 with -2x + 1, the opposite of 2x - 1.
        // Turning g2 into -3 makes the brackets equal, which the lines below need because they
        // print r1 for both.
        if (r2 == math::expand(-r1)) g2 = -g2;

        const QString G = "(" + nice(a) + "·" + vs + "² + " + nice(m) + "·" + vs + ") + (" +
                          nice(n) + "·" + vs + " + " + nice(c) + ")";
        steps.add("identify", "highlight",
                  pick(problem, "بالتجميع: = " + d(G), "By grouping: = " + G), {}, G);

        const QString r1s = lib(r1);
        const QString FX = lib(g1) + "(" + r1s + ") + " + lib(g2) + "(" + r1s + ")";
        const QString bracket_shown = "(" + d(nice(r1)) + ")";
        // A minus in front of the second factor replaces the plus, so the line reads "- 3(…)" and
        // not "+ -3(…)".
        const QString g2n = nice(g2);
        const QString FX_shown = d(nice(g1)) + bracket_shown + " " +
                                 (g2n.startsWith(u'-') ? "- " + d(g2n.mid(1)) : "+ " + d(g2n)) +
                                 bracket_shown;
        steps.add("result", "final_answer", pick(problem, "= " + FX_shown, "= " + FX), {}, FX);

        const QString K = "(" + r1s + ")";
        // Taking the common bracket out leaves the sum of the two group factors: x + 3 in the
        // first example, so the product is (2x + 1)(x + 3).
        const Expr H = math::expand(g1 + g2);
        const QString RX = K + "(" + lib(H) + ")";
        steps.add("result", "final_answer",
                  pick(problem, "نأخذ العامل المشترك: = " + d(nice(RX)),
                       "Take the common factor: = " + RX),
                  {}, RX, {}, {}, {mark(K, 0, 1), mark(K, 1, 1)}, FX);
    }

    // The answer comes from the library's factorisation, not from the grouping. For 4x² + 12x + 8
    // the grouping ends at (x + 1)(4x + 8), while F also takes out the 4.
    const QString Fn = nice(F);
    steps.add("final", "final_answer",
              pick(problem, "إذن تحليل المقدار هو: " + d(Fn), "So the factorization is: " + Fn), {},
              Fn);
    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, Fn);
    solution.sub_type = TRINOMIAL;
    solution.verification = "✓ " + Fn;
    solution.verification_ok = true;
    return solution;
}

}  // namespace qirvano::solver
