/*
 * Moves a whole solve between two processes as a byte stream. The program's side decides whether a
 * problem goes to a worker, streams it out and reads the solution and log lines back; if that
 * fails, it solves the problem with its own engine. The worker's side decodes the problem, solves
 * it under a time scope and streams the result. Both sides must write and read the same fields in
 * the same order, with the format number first so that a mismatch is noticed before anything else
 * is decoded.
 */
#include "services/worker_solve.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <chrono>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/cas.h"
#include "math_engine/solve_budget.h"
#include "math_engine/whole_solve.h"
#include "models/record_stream.h"
#include "solver/solution_engine.h"

namespace qirvano::services {

namespace mp = math_protocol;

namespace {

// Both sides are one build; the number only catches a worker program left from another.
constexpr quint32 kFormat = 1;

using LoggedLine = QPair<qint32, QString>;

// The kinds whose solvers work with the algebra library. Geometry, statistics and word
// problems are worked out by this program's own arithmetic, so they stay here.
bool worth_a_worker(const Problem& problem) {
    return math::whole_solve::available() &&
           (problem.problem_type == u"algebra" || problem.problem_type == u"calculus");
}

Solution solved_by_worker(const Problem& problem) {
    QByteArray request;
    {
        QDataStream out(&request, QIODevice::WriteOnly);
        out << kFormat << problem;
    }
    const QByteArray answer =
        QByteArray::fromStdString(math::whole_solve::run(request.toStdString()));
    QDataStream in(answer);
    quint32 format = 0;
    Solution solution;
    QList<LoggedLine> lines;
    in >> format;
    // An empty or cut-off answer leaves format at 0, which is not kFormat, so it is refused here
    // too.
    if (format != kFormat) throw ValueError(QStringLiteral("the worker program is of another build"));
    in >> solution >> lines;
    // The stream keeps its first error, so one check after both reads covers the solution and the
    // lines. Logging waits for it, so a broken answer leaves no partial log behind.
    if (in.status() != QDataStream::Ok)
        throw ValueError(QStringLiteral("the worker sent a broken solution"));
    for (const LoggedLine& line : lines) LOGGER.log(static_cast<LogLevel>(line.first), line.second);
    return solution;
}

// The worker's log of the solve it is running, sent back with the solution.
QList<LoggedLine> g_lines;

// The level is stored as a qint32 to give it a fixed width in the stream; solved_by_worker casts
// it back.
void keep_line(LogLevel level, const QString& message) {
    g_lines.append({static_cast<qint32>(level), message});
}

mp::Answer failed(std::string_view why) {
    mp::Answer answer;
    answer.ok = false;
    answer.error = std::string(why);
    return answer;
}

}  // namespace

Solution solve_where_the_algebra_is(const solver::SolutionEngine& engine, const Problem& problem) {
    if (!worth_a_worker(problem)) return engine.solve(problem);
    try {
        return solved_by_worker(problem);
    } catch (const math::whole_solve::CallStuck& stuck) {
        math::whole_solve::fail_at_once(stuck);
        LOGGER.warning(QStringLiteral("An algebra call of a solve ran past its bound in its "
                                      "worker; the solve is done again here"));
    } catch (const ValueError& e) {
        // Another build and a broken answer both arrive here as ValueError and fall through to the
        // engine below. Exceptions of other types leave the function.
        LOGGER.warning(QStringLiteral("A solve could not run in an algebra worker (") +
                       e.message() + QStringLiteral("); it is done here"));
    }
    return engine.solve(problem);
}

mp::Answer solve_in_worker(const mp::Request& request) {
    // The static initialiser installs keep_line once per process, on the first request; the comma
    // expression only supplies a value to store.
    static const bool forwarding = (LOGGER.forward_to(&keep_line), true);
    (void)forwarding;
    if (request.args.size() != 1 || request.args.front().kind != mp::Node::Kind::Symbol)
        return failed("solve_problem: wrong arguments");
    const QByteArray bytes = QByteArray::fromStdString(request.args.front().name);
    QDataStream in(bytes);
    quint32 format = 0;
    Problem problem;
    in >> format;
    if (format != kFormat) return failed("solve_problem: a problem of another build");
    in >> problem;
    if (in.status() != QDataStream::Ok) return failed("solve_problem: a broken problem");

    math::cas::set_time_limit_ms(request.number);
    // A solve that ran out of time returns before the clear at the end, so its lines would
    // otherwise be sent with the next solution.
    g_lines.clear();
    Solution solution;
    bool out_of_time = false;
    {
        // A limit of zero or less becomes 1 ms. The scope must still exist when timed_out is
        // asked, hence the flag and the solution declared outside the block.
        const math::SolveScope scope(std::chrono::milliseconds(std::max(1, request.time_limit_ms)));
        solution = solver::SolutionEngine().solve(problem);
        out_of_time = scope.timed_out();
    }
    if (out_of_time) return failed(mp::kSolveOutOfTime);

    QByteArray out_bytes;
    {
        QDataStream out(&out_bytes, QIODevice::WriteOnly);
        out << kFormat << solution << g_lines;
    }
    g_lines.clear();
    mp::Answer answer;
    // The bytes travel as a symbol's name, just as the problem came in; std::string keeps its
    // length, so zero bytes inside survive.
    answer.values = {mp::Node::symbol(out_bytes.toStdString())};
    return answer;
}

}  // namespace qirvano::services
