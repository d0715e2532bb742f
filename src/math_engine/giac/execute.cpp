// One request to one bridge call, its failures and Giac's log folded into the answer.
#include "math_engine/giac/execute.h"

#include <exception>

#include "core/errors.h"
#include "math_engine/giac/bridge.h"
#include "math_engine/protocol/limits.h"

namespace qirvano::giac_bridge {

namespace mp = math_protocol;

namespace {

// Must run before the arguments are indexed, because operator[] on a vector does no bounds check;
// a short request ends as an error answer instead.
void need_args(const mp::Request& r, size_t count) {
    if (r.args.size() != count)
        throw ValueError(QStringLiteral("%1: wrong number of arguments")
                             .arg(QString::fromUtf8(mp::operation_name(r.op))));
}

// Returns a flat list whose length depends on the operation: one value for most, quotient then
// remainder for Quorem, one entry per root or solution for the solvers. Bridge failures pass
// through as exceptions for execute to catch.
std::vector<Node> run(const mp::Request& r) {
    const std::vector<Node>& a = r.args;
    switch (r.op) {
        case mp::Operation::Expand:
            need_args(r, 1);
            return {expand(a[0])};
        case mp::Operation::Factor:
            need_args(r, 1);
            return {factor(a[0])};
        case mp::Operation::Gcd:
            need_args(r, 2);
            return {gcd(a[0], a[1])};
        case mp::Operation::Lcm:
            need_args(r, 2);
            return {lcm(a[0], a[1])};
        case mp::Operation::Normal:
            need_args(r, 1);
            return {normal(a[0])};
        case mp::Operation::Simplify:
            need_args(r, 1);
            return {simplify(a[0])};
        case mp::Operation::TrigCollect:
            need_args(r, 1);
            return {trig_collect(a[0])};
        case mp::Operation::Quorem: {
            need_args(r, 3);
            auto [q, rem] = quorem(a[0], a[1], a[2]);
            return {std::move(q), std::move(rem)};
        }
        case mp::Operation::Solve:
            need_args(r, 2);
            // Here number is a flag: any nonzero value asks for complex roots too.
            return solve(a[0], a[1], r.number != 0);
        case mp::Operation::SolveSystem: {
            // The arguments hold the equations first, then the variables, and number is the split
            // point. With number 2 and four arguments, a[0] and a[1] are equations, a[2] and a[3]
            // variables. The check keeps the iterator arithmetic below inside the vector.
            if (r.number < 0 || static_cast<size_t>(r.number) > a.size())
                throw ValueError(QStringLiteral("solve: wrong number of equations"));
            const std::vector<Node> equations(a.begin(), a.begin() + r.number);
            const std::vector<Node> vars(a.begin() + r.number, a.end());
            std::vector<Node> out;
            // Each solution becomes one List node, so its values stay grouped in the order of
            // vars.
            for (std::vector<Node>& values : solve_system(equations, vars))
                out.push_back(Node::op(Node::Kind::List, std::move(values)));
            return out;
        }
        case mp::Operation::Diff:
            need_args(r, 2);
            return {diff(a[0], a[1], r.number)};
        case mp::Operation::Integrate:
            // Four arguments mean a definite integral with lower and upper bounds last; three fall
            // through to need_args and are rejected.
            if (a.size() == 4) return {integrate(a[0], a[1], a[2], a[3])};
            need_args(r, 2);
            return {integrate(a[0], a[1])};
        case mp::Operation::Limit:
            need_args(r, 3);
            return {limit(a[0], a[1], a[2], r.number)};
    }
    throw ValueError(QStringLiteral("unknown operation"));
}

}  // namespace

mp::Answer execute(const mp::Request& request) {
    mp::Answer answer;
    // Set before run, since a bound applies only to calls started after it; 0 leaves the
    // process-wide bound in force.
    set_thread_time_limit_ms(request.time_limit_ms);
    try {
        answer.values = run(request);
        // The limit applies to the sum over all values, so many small roots can exceed it
        // together.
        size_t nodes = 0;
        for (const Node& n : answer.values) nodes += mp::node_count(n);
        if (nodes > mp::kMaxAnswerNodes) {
            // The handlers below don't touch values, so the oversized result is dropped here to
            // keep it out of the error answer.
            answer.values.clear();
            throw ValueError(QString::fromUtf8(mp::kTooLargeMessage));
        }
    } catch (const ValueError& e) {
        answer.ok = false;
        answer.error = e.message().toStdString();
    } catch (const std::exception& e) {
        answer.ok = false;
        answer.error = e.what();
    }
    // Reached after success and after a handled failure, so this request's bound doesn't carry
    // over to the thread's later calls.
    set_thread_time_limit_ms(0);
    // Taken on failure as well, which also keeps this request's log text out of the next answer on
    // this thread.
    answer.log = take_log();
    return answer;
}

}  // namespace qirvano::giac_bridge
