/*
 * Solves a problem in two stages: a dispatcher picks a solver from the type and sub-type, then
 * answers from the expansion and factorising families are compared with the typed expression. Both
 * stages run under the same exception handlers, so a throw from either is logged and comes back as
 * an unsolved solution. The engine has no fields, so everything a solver needs travels in the
 * problem and everything it finds returns in the solution. The two equation lessons reuse the
 * general algebra solver and change only the labels. Separate static helpers split expression text
 * into factors or terms by tracking bracket depth.
 */
#include "solver/solution_engine.h"

#include "core/text_helpers.h"

#include <exception>

#include "core/errors.h"
#include "core/logging_config.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/answer_checks.h"
#include "solver/steps.h"

namespace qirvano::solver {

namespace {

// Library failures carry English texts; the pupil reads Arabic only, so such a text stays in
// the log and the solution says the problem could not be solved.
QString pupil_message(const QString& message) {
    // One character from the Arabic block is enough to pass the whole message through. An empty
    // message has none and also gets the fixed sentence.
    for (QChar c : message)
        if (text::is_arabic_block(c)) return message;
    return QStringLiteral("تعذر حل المسألة");
}

// The answers of expansion and factorising, multiplied out again, give the typed expression
// back; the row under the answer says so, and a tick stands only when they do.
Solution checked_algebra(const Problem& problem, Solution solution) {
    static const QStringList families = {u"expand"_qs, u"factor"_qs, u"grouping"_qs,
                                         u"trinomial"_qs};
    // The test reads the sub-type the solver wrote into the solution, not the one in the problem,
    // so a new family is checked only if its solver sets a name from this list.
    if (!solution.solved || !families.contains(solution.sub_type)) return solution;
    // What was done, not the answer again: the factors multiplied out, or the result set
    // against the expression it came from (which need hold no brackets: "بسط ٣ + ٤ × ٢").
    const auto holds =
        checks::same_expression(algebra::read_factoring_text(problem), solution.final_answer);
    // An empty result means the comparison reached no verdict and does not count as a failure. The
    // optional itself is handed to checks::apply, which can still tell all three cases apart.
    const bool failed = holds && !*holds;
    if (solution.sub_type == u"expand")
        solution.verification =
            failed ? pick(problem, QStringLiteral("الناتج لا يساوي المقدار الأصلي"),
                          QStringLiteral("The result differs from the expression"))
                   : pick(problem, QStringLiteral("✓ الناتج يساوي المقدار الأصلي"),
                          QStringLiteral("✓ The result equals the expression"));
    else
        solution.verification =
            failed ? pick(problem, QStringLiteral("بضرب العوامل لا نحصل على المقدار الأصلي"),
                          QStringLiteral("The factors do not multiply out to the expression"))
                   : pick(problem, QStringLiteral("✓ بضرب العوامل نحصل على المقدار الأصلي"),
                          QStringLiteral("✓ The factors multiply out to the expression"));
    checks::apply(solution, holds, solution.sub_type);
    return solution;
}

}  // namespace

Solution SolutionEngine::solve(const Problem& problem) const {
    try {
        // The check is called inside the try block as well, so an exception while comparing the
        // answer is handled like one from a solver.
        return checked_algebra(problem, _route(problem));
    } catch (const ValueError& e) {
        LOGGER.exception(QStringLiteral("SolutionEngine.solve failed"), e);
        return error_solution(problem, problem.problem_type, pupil_message(e.message()));
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("SolutionEngine.solve failed"), e);
        return error_solution(problem, problem.problem_type,
                              pupil_message(QString::fromUtf8(e.what())));
    } catch (...) {
        // The thrown value offers no text to read, so the error stays empty and only the solved
        // flag marks the failure.
        LOGGER.error(QStringLiteral("SolutionEngine.solve failed"));
        return error_solution(problem, problem.problem_type, QString());
    }
}

Solution SolutionEngine::_route(const Problem& problem) const {
    const QString& type = problem.problem_type;
    const QString& sub = problem.sub_type;
    if (type == u"word_problem") return _solve_word_problem(problem);
    if (type == u"algebra") {
        // A fraction that can be reduced wins over the algebra sub-type. An empty result means
        // this solver does not apply, and the sub-type decides.
        if (auto reduced = simplify_fraction(problem)) return *reduced;
        if (sub == u"expand") return _solve_expand(problem);
        if (sub == u"gcf") return _solve_gcf(problem);
        // Without a lesson hint any factorising method may be used; a hint keeps the problem with
        // the plain factor solver.
        if (sub == u"factor")
            return problem.lesson_hint.isEmpty() ? factorise_any_way(problem)
                                                 : _solve_factor(problem);
        if (sub == u"grouping") return _solve_grouping(problem);
        if (sub == u"trinomial") return _solve_trinomial(problem);
        if (sub == u"basic_equations") return _solve_basic_equations(problem);
        if (sub == u"multi_step_equations") return _solve_multi_step_equations(problem);
        if (sub == u"system") return solve_system_of_equations(problem);
        return _solve_algebra(problem);
    }
    if (type == u"calculus") {
        // These match part of the name, and the first hit wins: a sub-type containing both
        // "derivative" and "limit" goes to the derivative solver.
        if (sub.contains(u"derivative")) return _solve_derivative(problem);
        if (sub.contains(u"integral")) return _solve_integral(problem);
        if (sub.contains(u"limit")) return _solve_limit(problem);
        return _solve_algebra(problem);
    }
    if (type == u"geometry") return _solve_geometry(problem);
    if (type == u"statistics") return _solve_statistics(problem);
    // An unrecognised type is still tried as algebra instead of being refused.
    return _solve_algebra(problem);
}

namespace {

// Renames the sub-type and method of a solved result while its steps and answer stay as they are.
// An unsolved one is returned untouched, so its error and labels survive. The names given here are
// not among the families that checked_algebra tests, so these answers pass it unchanged.
Solution lesson_result(Solution solution, const Problem& problem, const QString& sub_type,
                       const QString& method_ar, const QString& method_en) {
    if (!solution.solved) return solution;
    solution.sub_type = sub_type;
    solution.method = pick(problem, method_ar, method_en);
    return solution;
}

}  // namespace

Solution SolutionEngine::_solve_basic_equations(const Problem& problem) const {
    return lesson_result(_solve_algebra(problem), problem, QStringLiteral("basic_equations"),
                         QStringLiteral("عزل المجهول باستخدام العملية العكسية"),
                         QStringLiteral("Inverse operations"));
}

Solution SolutionEngine::_solve_multi_step_equations(const Problem& problem) const {
    return lesson_result(_solve_algebra(problem), problem, QStringLiteral("multi_step_equations"),
                         QStringLiteral("حل المعادلات متعددة الخطوات"),
                         QStringLiteral("Multi-step linear equations"));
}

Solution SolutionEngine::_solve_expand(const Problem& problem) const {
    return solve_expand(problem);
}
Solution SolutionEngine::_solve_expand_sum(const Problem& problem) const {
    return solve_expand_sum(problem);
}
Solution SolutionEngine::_solve_factor(const Problem& problem) const {
    return solve_factor(problem);
}
Solution SolutionEngine::_solve_grouping(const Problem& problem) const {
    return solve_grouping(problem);
}
Solution SolutionEngine::_solve_trinomial(const Problem& problem) const {
    return solve_trinomial(problem);
}
Solution SolutionEngine::_solve_gcf(const Problem& problem) const { return solve_gcf(problem); }

namespace {

using text::is_arabic_block;
bool is_latin_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

// Works in two passes: implied products are first written out with a star, then the text is cut at
// stars that touch a bracket at depth zero. Other stars stay inside their piece, so "2*x*(x+1)"
// gives "2*x" and "(x+1)".
QStringList SolutionEngine::_split_top_level_product(const QString& input) {
    QString text = input;
    text.replace(QStringLiteral(")("), QStringLiteral(")*("));
    // A bracket directly followed by a letter multiplies it.
    QString marked;
    marked.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        marked += text[i];
        if (text[i] == u')') {
            // Spaces are skipped only to find the next character; the star goes directly after the
            // bracket. "(x+1) y" becomes "(x+1)* y", and trimming later yields "(x+1)" and "y". A
            // digit after the bracket adds no star.
            qsizetype j = i + 1;
            while (j < text.size() && text[j] == u' ') ++j;
            if (j < text.size() && (is_latin_letter(text[j]) || is_arabic_block(text[j]))) {
                marked += u'*';
            }
        }
    }
    QStringList pieces;
    QString current;
    int depth = 0;
    auto flush = [&] {
        const QString piece = current.trimmed();
        // Blank pieces are dropped, so a star at the start or end of the text adds no empty
        // factor.
        if (!piece.isEmpty()) pieces << piece;
        current.clear();
    };
    for (qsizetype i = 0; i < marked.size(); ++i) {
        const QChar c = marked[i];
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // A power must be copied as a pair before the single star is tested; otherwise "(x+1)**2"
        // would be cut behind its bracket.
        if (c == u'*' && i + 1 < marked.size() && marked[i + 1] == u'*') {
            current += QStringLiteral("**");
            ++i;
            continue;
        }
        if (c == u'*' && depth == 0) {
            const bool after_bracket = !current.isEmpty() && current.back() == u')';
            const bool before_bracket = i + 1 < marked.size() && marked[i + 1] == u'(';
            if (after_bracket || before_bracket) {
                flush();
                continue;
            }
        }
        current += c;
    }
    flush();
    return pieces;
}

// Cuts at a plus or minus outside brackets and drops the plus but keeps the minus with the term it
// opens: "2*(x-1)-5" gives "2*(x-1)" and "-5". Pieces are not trimmed, unlike those of the product
// splitter.
QStringList SolutionEngine::_split_top_level_sum(const QString& text) {
    QStringList pieces;
    QString current;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // A sign met while the current piece is empty belongs to the coming term, so "-x+3" gives
        // "-x" and "3" with no empty piece in front.
        if ((c == u'+' || c == u'-') && depth == 0 && !current.isEmpty()) {
            pieces << current;
            current.clear();
            if (c == u'-') current += c;
            continue;
        }
        current += c;
    }
    if (!current.isEmpty()) pieces << current;
    return pieces;
}

}  // namespace qirvano::solver
