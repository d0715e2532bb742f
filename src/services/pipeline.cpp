/*
 * Runs a problem text through parse, classify, solve and animate, and returns one SolvePackage
 * holding whatever was reached and a status. The public solve() opens the time scope and has the
 * last word on the result, while solve_in_time() runs the stages in order and turns exceptions
 * into error packages. The stages are callables, either bound to the pipeline's own engines or
 * handed in by the caller. The time limit is one atomic shared by all pipelines.
 */
#include "services/pipeline.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "animation/generator.h"
#include "arabic_nlp/parser.h"
#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/classifier.h"
#include "math_engine/printer.h"
#include "math_engine/protocol/limits.h"
#include "math_engine/solve_budget.h"
#include "math_engine/solver.h"
#include "solver/solution_engine.h"
#include "utils/math_text.h"

namespace qirvano::services {

namespace {

const QStringList& lesson_hints() {
    static const QStringList hints = {
        QStringLiteral("gcf"),
        QStringLiteral("factor"),
        QStringLiteral("grouping"),
        QStringLiteral("trinomial"),
        QStringLiteral("basic_equations"),
        QStringLiteral("multi_step_equations"),
    };
    return hints;
}

std::atomic<int> g_solve_time_limit_ms{10000};

SolvePackage error_package(const QString& message) {
    SolvePackage package;
    package.status = QStringLiteral("error");
    package.message = message;
    return package;
}

// What a cancelled solve ends with; its receiver has moved on and shows nothing of it.
SolvePackage cancelled_package() { return error_package(QStringLiteral("أُلغي الحل")); }

// The reader's own expression reading goes through the maths layer's safe reader; registered
// once, before any pipeline runs, so no two solve threads ever write the hook together.
void register_expression_reader() {
    static std::once_flag once;
    std::call_once(once, [] {
        arabic_nlp::set_expression_reader(
            [](const QString& text) { return math::to_str(math::parse_expr_robust(text)); });
    });
}

}  // namespace

bool is_lesson_hint(const QString& hint) { return lesson_hints().contains(hint); }

// Zero and negative limits become 1 ms. solve() reads the limit once as it starts, so a change
// applies to later solves and not to one already running.
void set_solve_time_limit_ms(int milliseconds) {
    g_solve_time_limit_ms.store(std::max(1, milliseconds));
}
int solve_time_limit_ms() { return g_solve_time_limit_ms.load(); }

struct SolvePipeline::Owned {
    arabic_nlp::ArabicMathParser parser;
    ProblemClassifier classifier;
    solver::SolutionEngine engine;
    animation::AnimationGenerator generator;
};

// The stage lambdas capture the Owned pointer rather than the pipeline itself, so they are valid
// only until the destructor deletes that object.
SolvePipeline::SolvePipeline() : owned_(new Owned) {
    register_expression_reader();
    Owned* o = owned_;
    stages_.parse = [o](const QString& text, const QString& hint) {
        return o->parser.parse(text, hint);
    };
    stages_.classify = [o](const QString& text, const QString& expression) {
        return o->classifier.classify(text, expression);
    };
    stages_.solve = [o](const Problem& problem) { return o->engine.solve(problem); };
    stages_.animate = [o](const Solution& solution) { return o->generator.generate(solution); };
}

SolvePipeline::SolvePipeline(SolveStages stages) : stages_(std::move(stages)) {}

SolvePipeline::~SolvePipeline() { delete owned_; }

SolvePackage SolvePipeline::solve(const QString& text, const QString& hint) {
    // Every computation of this solve looks at this scope's deadline. The stages catch
    // failures of their own; when one of those was the deadline, the whole solve has ended.
    const math::SolveScope scope(std::chrono::milliseconds(g_solve_time_limit_ms.load()));
    SolvePackage package = solve_in_time(text, hint);
    // Cancellation is tested before the deadline, so a solve that met both ends as cancelled, and
    // whatever package the stages built is dropped.
    if (scope.cancelled()) return cancelled_package();
    // This overrides even a package that came back "ready". The problem and solution stay in it,
    // but the plan is dropped and the solution is marked unsolved, so that package and solution
    // tell the same story.
    if (scope.timed_out()) {
        LOGGER.warning(QStringLiteral("SolvePipeline: the solve ran out of time"));
        package.status = QStringLiteral("error");
        package.message = math::SolveTimedOut::message();
        package.animation_plan.reset();
        if (package.solution) {
            package.solution->solved = false;
            package.solution->error = package.message;
        }
    }
    return package;
}

SolvePackage SolvePipeline::solve_in_time(const QString& text, const QString& hint) {
    try {
        SolvePackage package;
        package.status = QStringLiteral("parsing");
        if (!stages_.parse) throw ValueError(QStringLiteral("تعذر فهم المسألة"));
        // What the pupil pasted is read as it looks: invisible direction marks go, and a
        // number in exponent form ("1e3") is one number, never the letter e.
        const QString cleaned = math_text::clean_input(text);
        // No value here means a number could not be written out, and the solve ends before
        // parsing. Otherwise parser and classifier both get this same expanded text.
        const std::optional<QString> written_out = math_text::expand_exponent_forms(cleaned);
        if (!written_out) return error_package(QString::fromUtf8(math_protocol::kNotFiniteMessage));
        Problem problem = stages_.parse(*written_out, hint);
        // A parse failure returns before package.problem is set, so the caller gets only the
        // status and message.
        if (!problem.parsed_successfully) {
            package.status = QStringLiteral("error");
            package.message =
                problem.error.isEmpty() ? QStringLiteral("تعذر فهم المسألة") : problem.error;
            return package;
        }
        package.status = QStringLiteral("solving");

        // The parser's finding outranks the lesson hint: with hint "gcf", a calculus problem that
        // has a sub_type stays calculus. If its sub_type is empty, the hint decides, and without a
        // known hint the classifier does.
        if ((problem.problem_type == u"calculus" || problem.problem_type == u"word_problem") &&
            !problem.sub_type.isEmpty()) {
            LOGGER.debug(QStringLiteral("Parser hint: ") + problem.problem_type + u'/' +
                         problem.sub_type);
        } else if (is_lesson_hint(hint)) {
            problem.problem_type = QStringLiteral("algebra");
            problem.sub_type = hint;
            problem.lesson_hint = hint;
        } else if (stages_.classify) {
            auto [type, sub_type] = stages_.classify(*written_out, problem.expression);
            problem.problem_type = type;
            problem.sub_type = sub_type;
        }
        package.problem = problem;

        // The solver sees the type settled above, not necessarily the one the parser gave.
        Solution solution = stages_.solve(problem);
        if (!solution.solved) {
            package.status = QStringLiteral("error");
            package.message =
                solution.error.isEmpty() ? QStringLiteral("تعذر حل المسألة") : solution.error;
            package.solution = solution;
            // Unlike a parse failure, this package keeps both the problem and the unsolved
            // solution.
            return package;
        }
        // Set before animating, so the plan is generated from a solution carrying the settled
        // type.
        solution.problem_type = problem.problem_type;
        package.solution = solution;
        package.status = QStringLiteral("animating");

        package.animation_plan = stages_.animate(solution);
        package.status = QStringLiteral("ready");
        return package;
    } catch (const math::SolveTimedOut&) {
        // The package under construction is local to the try block, so an exception in any stage
        // loses the problem and solution gathered so far. The first matching handler wins, which
        // is why the specific types stand above std::exception.
        return error_package(math::SolveTimedOut::message());
    } catch (const math::SolveCancelled&) {
        return cancelled_package();
    } catch (const ValueError& e) {
        LOGGER.exception(QStringLiteral("SolvePipeline failed"), e);
        return error_package(e.message());
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("SolvePipeline failed"), e);
        return error_package(QString::fromUtf8(e.what()));
    } catch (...) {
        LOGGER.error(QStringLiteral("SolvePipeline failed"));
        return error_package(QStringLiteral("تعذر حل المسألة"));
    }
}

}  // namespace qirvano::services
