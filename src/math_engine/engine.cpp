// Requests built from the calls, sent to the worker pool (or the in-process executor), and
// their answers taken apart; the library's log reaches the program's log here. Within one
// solve a request asked again (the solvers check the same step more than once) is answered
// from the solve's own answers, never from another solve's.
#include "math_engine/engine.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/engine_pool.h"
#include "math_engine/solve_budget.h"

namespace qirvano::math::engine {

namespace mp = math_protocol;

namespace {

std::atomic<int> g_time_limit_ms{5000};
std::atomic<Executor> g_executor{nullptr};

// The answers of the solve this thread is in, by request; bounded, as a solve that keeps
// asking new questions gains nothing from keeping them all.
constexpr size_t kMaxKeptAnswers = 256;
constexpr size_t kMaxKeptRequestBytes = 4096;
thread_local std::unordered_map<std::string, mp::Answer> t_answers;

void end_solve() {
    t_answers.clear();
    EnginePool::end_solve();
}

std::vector<Node> answer_values(mp::Answer answer) {
    if (!answer.log.empty())
        LOGGER.debug(QStringLiteral("giac: ") + QString::fromStdString(answer.log));
    if (!answer.ok) {
        // A call the library stopped because the solve's time ran out ends the solve.
        solve_budget::check();
        throw ValueError(QString::fromStdString(answer.error));
    }
    return std::move(answer.values);
}

std::vector<Node> run(mp::Request request) {
    static const bool hooked = (solve_budget::set_end_hook(&end_solve), true);
    (void)hooked;
    solve_budget::check();
    std::string key;
    if (solve_budget::in_solve()) {
        key = mp::encode(request);
        if (key.size() > kMaxKeptRequestBytes) {
            key.clear();
        } else if (const auto it = t_answers.find(key); it != t_answers.end()) {
            return it->second.values;
        }
    }
    const int limit = g_time_limit_ms.load();
    mp::Answer answer;
    if (Executor executor = g_executor.load()) {
        request.time_limit_ms = limit;
        if (const auto d = solve_budget::deadline()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *d - SolveClock::now());
            request.time_limit_ms =
                static_cast<int>(std::clamp<long long>(left.count(), 1, limit));
        }
        answer = executor(request);
    } else {
        answer = EnginePool::instance().call(std::move(request), limit);
    }
    // Only answers: a failure may be the time running out, which another try need not meet.
    if (!key.empty() && answer.ok && t_answers.size() < kMaxKeptAnswers) {
        mp::Answer kept;
        kept.values = answer.values;
        t_answers.emplace(std::move(key), std::move(kept));
    }
    return answer_values(std::move(answer));
}

mp::Request request(mp::Operation op, std::vector<Node> args, int number = 0) {
    mp::Request r;
    r.op = op;
    r.args = std::move(args);
    r.number = number;
    return r;
}

Node one(std::vector<Node> values) {
    if (values.size() != 1)
        throw ValueError(QStringLiteral("the algebra engine gave an answer of the wrong shape"));
    return std::move(values.front());
}

}  // namespace

void set_time_limit_ms(int milliseconds) { g_time_limit_ms.store(std::max(1, milliseconds)); }
int time_limit_ms() { return g_time_limit_ms.load(); }

void set_in_process_executor(Executor executor) { g_executor.store(executor); }

Node expand(const Node& e) { return one(run(request(mp::Operation::Expand, {e}))); }
Node factor(const Node& e) { return one(run(request(mp::Operation::Factor, {e}))); }
Node gcd(const Node& a, const Node& b) { return one(run(request(mp::Operation::Gcd, {a, b}))); }
Node lcm(const Node& a, const Node& b) { return one(run(request(mp::Operation::Lcm, {a, b}))); }
Node normal(const Node& e) { return one(run(request(mp::Operation::Normal, {e}))); }
Node simplify(const Node& e) { return one(run(request(mp::Operation::Simplify, {e}))); }
Node trig_collect(const Node& e) { return one(run(request(mp::Operation::TrigCollect, {e}))); }

std::pair<Node, Node> quorem(const Node& a, const Node& b, const Node& var) {
    std::vector<Node> v = run(request(mp::Operation::Quorem, {a, b, var}));
    if (v.size() != 2)
        throw ValueError(QStringLiteral("the algebra engine gave an answer of the wrong shape"));
    return {std::move(v[0]), std::move(v[1])};
}

std::vector<Node> solve(const Node& equation, const Node& var, bool complex_roots) {
    return run(request(mp::Operation::Solve, {equation, var}, complex_roots ? 1 : 0));
}

std::vector<std::vector<Node>> solve_system(const std::vector<Node>& equations,
                                            const std::vector<Node>& vars) {
    std::vector<Node> args = equations;
    args.insert(args.end(), vars.begin(), vars.end());
    std::vector<std::vector<Node>> out;
    for (Node& solution : run(request(mp::Operation::SolveSystem, std::move(args),
                                      static_cast<int>(equations.size()))))
        out.push_back(std::move(solution.args));
    return out;
}

Node diff(const Node& e, const Node& var, int order) {
    return one(run(request(mp::Operation::Diff, {e, var}, order)));
}

Node integrate(const Node& e, const Node& var) {
    return one(run(request(mp::Operation::Integrate, {e, var})));
}

Node integrate(const Node& e, const Node& var, const Node& lower, const Node& upper) {
    return one(run(request(mp::Operation::Integrate, {e, var, lower, upper})));
}

Node limit(const Node& e, const Node& var, const Node& point, int direction) {
    return one(run(request(mp::Operation::Limit, {e, var, point}, direction)));
}

}  // namespace qirvano::math::engine
