// The routes a freely typed "factorise" or "simplify" takes when the lesson solvers alone do
// not fit: trying the other factorising methods in turn, and cancelling a fraction.
#include <QRegularExpression>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/cas.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"

namespace qirvano::solver {

using algebra::d;
using algebra::lib;
using algebra::read_factoring_text;
using math::Expr;

namespace {

// The whole root of a positive whole number, when it has one.
std::optional<mpz_class> exact_root(const mpz_class& n, unsigned long k) {
    // A negative n is refused before any root is taken, so callers hand in the magnitude of a
    // negative constant and keep its sign apart.
    if (n < 0) return std::nullopt;
    mpz_class r;
    // mpz_root stores the truncated root and returns non-zero when that root is exact: n = 27 with
    // k = 3 leaves r = 3, while n = 10 with k = 2 stores 3 and returns zero, so it is refused.
    if (mpz_root(r.get_mpz_t(), n.get_mpz_t(), k) == 0) return std::nullopt;
    return r;
}

// a·v^n + c as (a, v, n, c), with whole a, c and a single variable v.
struct Binomial {
    mpz_class a;
    Expr variable;
    // The degree in v. as_binomial fills this in with 2 or more, since it refuses shorter
    // coefficient lists.
    long power = 0;
    mpz_class c;
};

// Works on the dense coefficient list, highest power first: 4x² − 9 gives 4, 0, −9, hence a = 4,
// power = 2, c = −9. Anything with a second variable, a middle term or a fractional end yields
// nullopt, which open_identities takes as "no identity fits".
std::optional<Binomial> as_binomial(const Expr& e) {
    const math::ExprList symbols = math::free_symbols(e);
    if (symbols.size() != 1) return std::nullopt;
    math::ExprList coefficients;
    // An expression that cannot be read as a polynomial in the variable is an ordinary "no" here,
    // so the exception must not leave this function and end the whole solution.
    try {
        coefficients = math::poly_coeffs(e, symbols.front());
    } catch (const ValueError&) {
        return std::nullopt;
    }
    // Three coefficients mean degree two, the lowest at which a square or a cube can be opened; x
    // − 3 stops here, which is also what ends the recursion on linear factors.
    if (coefficients.size() < 3) return std::nullopt;
    // The terms strictly between the two ends must vanish: x² + 2x + 1 is refused at its 2.
    for (std::size_t i = 1; i + 1 < coefficients.size(); ++i)
        if (!coefficients[i].is_zero()) return std::nullopt;
    const Expr& lead = coefficients.front();
    const Expr& constant = coefficients.back();
    // Both ends must be whole before their numerators are taken, since get_num would drop the
    // denominator of 1/2. A zero constant leaves a single term, which has no second square or
    // cube.
    if (!lead.is_integer() || !constant.is_integer() || constant.is_zero()) return std::nullopt;
    return Binomial{lead.rational_value().get_num(), symbols.front(),
                    long(coefficients.size()) - 1, constant.rational_value().get_num()};
}

Expr monomial(const mpz_class& a, const Expr& v, long power) {
    return Expr::integer(a) * Expr::pow(v, Expr::integer(static_cast<long long>(power)));
}

// The identities a pupil meets, applied while a factor still has the shape of one: a
// difference of two squares, then a difference or sum of two cubes. Each use is one step;
// the factors that no identity opens are left as they are.
void open_identities(const Expr& e, const Problem& problem, StepList& steps, int depth = 0) {
    // Bounds the recursion. The power is halved or divided by three at each descent, so small
    // powers run out long before this: x⁴ − 16 reaches linear factors after two levels.
    if (depth > 6) return;
    const auto b = as_binomial(e);
    if (!b || b->a < 0) return;
    const mpz_class minus_c = -b->c;
    // Squares are tried before cubes, and the return below keeps one expression from being opened
    // twice. x⁶ − 64 becomes (x³ − 8)(x³ + 8) here, and the recursive calls then open each half as
    // cubes.
    if (b->c < 0 && b->power % 2 == 0) {
        const auto ra = exact_root(b->a, 2), rc = exact_root(minus_c, 2);
        if (ra && rc) {
            const Expr A = monomial(*ra, b->variable, b->power / 2);
            const Expr B = Expr::integer(*rc);
            const Expr left = A - B, right = A + B;
            steps.add("factor", "factor",
                      pick(problem,
                           "فرق بين مربعين: " + d(lib(e)) + " = (" + d(lib(A)) + ")² − (" +
                               d(lib(B)) + ")² = (" + d(lib(left)) + ")(" + d(lib(right)) + ")",
                           "Difference of two squares: " + lib(e) + " = (" + lib(left) + ")(" +
                               lib(right) + ")"),
                      lib(e), "(" + lib(left) + ")*(" + lib(right) + ")");
            // Both halves may open further. From x⁴ − 16 the left factor x² − 4 splits again,
            // while x² + 4 has a positive constant and a power not divisible by three, so it adds
            // no step.
            open_identities(left, problem, steps, depth + 1);
            open_identities(right, problem, steps, depth + 1);
            return;
        }
    }
    // Also reached by an even power whose ends are not squares: 8x⁶ − 27 fails above because 8 has
    // no whole square root, then gives A = 2x², B = 3 and the factors 2x² − 3 and 4x⁴ + 6x² + 9.
    if (b->power % 3 == 0) {
        const bool difference = b->c < 0;
        const auto ra = exact_root(b->a, 3), rc = exact_root(difference ? minus_c : b->c, 3);
        if (ra && rc) {
            const Expr A = monomial(*ra, b->variable, b->power / 3);
            const Expr B = Expr::integer(*rc);
            const Expr first = difference ? A - B : A + B;
            const Expr second =
                difference ? math::expand(A * A + A * B + B * B) : math::expand(A * A - A * B + B * B);
            steps.add("factor", "factor",
                      pick(problem,
                           QString(difference ? "فرق بين مكعبين: " : "مجموع مكعبين: ") + d(lib(e)) +
                               " = (" + d(lib(first)) + ")(" + d(lib(second)) + ")",
                           QString(difference ? "Difference of two cubes: " : "Sum of two cubes: ") +
                               lib(e) + " = (" + lib(first) + ")(" + lib(second) + ")"),
                      lib(e), "(" + lib(first) + ")*(" + lib(second) + ")");
            // Only the first factor is followed, because the second has a non-zero middle term ±AB
            // and as_binomial would refuse it.
            open_identities(first, problem, steps, depth + 1);
        }
    }
}

// Factorising over the integers by the algebra engine, with the identities' steps where they
// apply and a check that multiplies the factors out again.
std::optional<Solution> factor_over_integers(const Problem& problem) {
    const auto typed = algebra::try_parse(read_factoring_text(problem));
    // Only a sum has factors to find; a product is already written as one.
    if (!typed || !typed->is_add() || math::free_symbols(*typed).empty()) return std::nullopt;
    const Expr factored = math::cas::factor(*typed);
    // Neither a product nor a power means nothing was split, so the caller keeps its own answer.
    // The power case lets a repeated factor through, such as (x + 1)² from x² + 2x + 1.
    if (!factored.is_mul() && !factored.is_pow()) return std::nullopt;
    if (math::cas::expand(*typed - factored).is_zero() == false) return std::nullopt;
    const QString E = lib(*typed), F = lib(factored);
    StepList steps;
    steps.add("start", "write_equation", pick(problem, "نحلل المقدار: " + d(E), "Factorise: " + E),
              E);
    // open_identities reports nothing back; the step count before and after tells whether it found
    // an identity. If it did not, one general step carries the expression straight to its factors.
    const qsizetype before = steps.size();
    open_identities(*typed, problem, steps);
    if (steps.size() == before)
        steps.add("factor", "factor",
                  pick(problem, "نحلل المقدار إلى عوامل معاملاتها أعداد صحيحة",
                       "Factorise over the integers"),
                  E, F);
    steps.add("verify", "verify",
              pick(problem, "التحقق: بضرب العوامل " + d(F) + " نحصل على " + d(E),
                   "Check: multiplying " + F + " out gives " + E),
              F, E);
    steps.add("result", "final_answer",
              pick(problem, "إذن التحليل: " + d(F), "So the factorisation is: " + F), {}, F);
    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, F);
    solution.sub_type = QStringLiteral("factor");
    solution.method = pick(problem, QStringLiteral("التحليل إلى العوامل"),
                           QStringLiteral("Factorisation"));
    solution.verification = pick(problem, QStringLiteral("✓ بضرب العوامل نحصل على المقدار الأصلي"),
                                 QStringLiteral("✓ The factors multiply out to the expression"));
    // Set without a condition because a factored form that does not expand back to the typed
    // expression has already returned nullopt above.
    solution.verification_ok = true;
    return solution;
}

}  // namespace

// Runs the methods from the simplest to the most general and returns the first that solves. When
// all fail, the caller gets the result of solve_factor, so the pupil sees that first message and
// not one from a later attempt.
Solution factorise_any_way(const Problem& problem) {
    const Solution common = solve_factor(problem);
    if (common.solved) return common;
    // This literal is compared with the error text of solve_factor, so the two must stay identical
    // to the character. If they differ, the function returns at once and grouping, trinomials and
    // the integer route are not tried.
    static const QString nothing_to_take_out =
        QStringLiteral("لا يمكن تحليل هذا المقدار أكثر من ذلك");
    if (common.error != nothing_to_take_out) return common;

    QString text = problem.expression.isEmpty() ? problem.raw_text : problem.expression;
    // Keeps what stands before the first "=" and drops the spaces, for the term count alone; the
    // solvers below receive the problem itself.
    text = text.section(u'=', 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // Grouping pairs terms two by two, so it is tried when the sum has exactly four top-level
    // terms, as in ax + ay + bx + by.
    if (SolutionEngine::_split_top_level_sum(text).size() == 4) {
        const Solution grouped = solve_grouping(problem);
        if (grouped.solved) return grouped;
    }
    const Solution trinomial = solve_trinomial(problem);
    if (trinomial.solved) return trinomial;
    if (auto over_integers = factor_over_integers(problem)) return *over_integers;
    return common;
}

// A nullopt means "not a fraction to simplify" and leaves the problem to other routes; once a
// common factor with a variable is found, a solution is returned even if its check fails.
std::optional<Solution> simplify_fraction(const Problem& problem) {
    // Vowel marks and tatweel can stand between the letters of a word, so they are removed before
    // the request words are looked for.
    static const QRegularExpression marks(QStringLiteral("[\\x{064B}-\\x{0652}\\x{0640}]"));
    const QString asked = QString(problem.raw_text).remove(marks);
    if (!(asked.contains(QStringLiteral("بسط")) || asked.contains(QStringLiteral("اختصر")) ||
          asked.contains(QStringLiteral("simplify"), Qt::CaseInsensitive)))
        return std::nullopt;
    if (problem.expression.contains(u'=')) return std::nullopt;
    Expr e;
    try {
        e = math::parse_expr_robust(problem.expression);
    } catch (const ValueError&) {
        return std::nullopt;
    }
    const auto [numerator, denominator] = math::as_numer_denom(e);
    // A denominator without a variable, as in (2x + 4)/2, is not handled by this route.
    if (math::free_symbols(denominator).empty()) return std::nullopt;
    const Expr common = math::cas::gcd(numerator, denominator);
    if (math::free_symbols(common).empty()) return std::nullopt;  // nothing cancels

    // The two factored forms serve the written step alone. The result comes from cancel on the
    // whole fraction, so the way the factors are displayed does not influence it.
    const Expr top = math::cas::factor(numerator);
    const Expr bottom = math::cas::factor(denominator);
    const Expr reduced = math::cas::cancel(e);
    const QString E = lib(e), G = lib(common), R = lib(reduced);
    const QString factored = "(" + lib(top) + ")/(" + lib(bottom) + ")";

    StepList steps;
    steps.add("start", "write_equation",
              pick(problem, "نبسّط الكسر: " + d(E), "Simplify the fraction: " + E), E);
    steps.add("simplify", "simplify",
              pick(problem, QStringLiteral("نحلل البسط والمقام إلى عواملهما"),
                   QStringLiteral("Factor the numerator and the denominator")),
              E, factored);
    // The condition belongs to the answer: (x² − 4)/(x − 2) reduces to x + 2, which has a value at
    // x = 2 where the original fraction has none.
    steps.add("simplify", "simplify",
              pick(problem,
                   "نحذف العامل المشترك " + d(G) + " من البسط والمقام (بشرط " + d(G) + " ≠ 0)",
                   "Cancel the common factor " + G + " (for " + G + " ≠ 0)"),
              factored, R);
    steps.add("result", "final_answer",
              pick(problem, "إذن الكسر في أبسط صورة: " + d(R), "So the simplest form is: " + R),
              {}, R);
    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, R);
    solution.sub_type = QStringLiteral("simplify");
    // The answer times the denominator gives the numerator back.
    const bool holds = math::cas::expand(reduced * denominator - numerator).is_zero();
    // A failed check does not withdraw the solution; it is logged, and the pupil sees the ✗ text
    // with verification_ok false.
    if (!holds) LOGGER.warning(QStringLiteral("Fraction check failed: ") + E + " -> " + R);
    solution.verification =
        holds ? pick(problem, QStringLiteral("✓ بضرب الناتج في المقام نحصل على البسط"),
                     QStringLiteral("✓ The result times the denominator gives the numerator"))
              : pick(problem, QStringLiteral("✗ ضرب الناتج في المقام لا يعطي البسط"),
                     QStringLiteral("✗ The result times the denominator is not the numerator"));
    solution.verification_ok = holds;
    return solution;
}

}  // namespace qirvano::solver
