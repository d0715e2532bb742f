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
using math::Expr;

Solution factorise_any_way(const Problem& problem) {
    const Solution common = solve_factor(problem);
    if (common.solved) return common;
    static const QString nothing_to_take_out =
        QStringLiteral("لا يمكن تحليل هذا المقدار أكثر من ذلك");
    if (common.error != nothing_to_take_out) return common;

    QString text = problem.expression.isEmpty() ? problem.raw_text : problem.expression;
    text = text.section(u'=', 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    if (SolutionEngine::_split_top_level_sum(text).size() == 4) {
        const Solution grouped = solve_grouping(problem);
        if (grouped.solved) return grouped;
    }
    const Solution trinomial = solve_trinomial(problem);
    if (trinomial.solved) return trinomial;
    return common;
}

std::optional<Solution> simplify_fraction(const Problem& problem) {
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
    if (math::free_symbols(denominator).empty()) return std::nullopt;
    const Expr common = math::cas::gcd(numerator, denominator);
    if (math::free_symbols(common).empty()) return std::nullopt;  // nothing cancels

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
    if (!holds) LOGGER.warning(QStringLiteral("Fraction check failed: ") + E + " -> " + R);
    solution.verification = holds ? pick(problem, QStringLiteral("✓ تم اختصار الكسر"),
                                         QStringLiteral("✓ Simplified"))
                                  : QStringLiteral("✗ تعذر التحقق من الحل");
    solution.verification_ok = holds;
    return solution;
}

}  // namespace qirvano::solver
