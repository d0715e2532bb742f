// The maths layer's calls to the algebra library, on bridge nodes. Each call runs in one of
// the algebra worker processes, bounded by the call's time limit and by the deadline and
// cancel flag of the solve it belongs to; a benchmark may run them in this process instead.
// Internal to math_engine; never includes a header of the library.
#pragma once

#include <utility>
#include <vector>

#include "math_engine/protocol/messages.h"

namespace qirvano::math::engine {

using Node = math_protocol::Node;

// Wall-clock bound of one call (5000 ms unless changed). A longer call is stopped and
// throws ValueError "<operation>: computation interrupted after <bound> ms".
void set_time_limit_ms(int milliseconds);
int time_limit_ms();

// Runs every call in this process through executor (null: in the worker processes, the
// default). For benchmarks comparing the two; the executor is the bridge's own.
using Executor = math_protocol::Answer (*)(const math_protocol::Request&);
void set_in_process_executor(Executor executor);

// Each throws ValueError with the library's message when the call fails, and the solve's
// SolveTimedOut or SolveCancelled when the solve it belongs to is over.
Node expand(const Node& e);
Node factor(const Node& e);
Node gcd(const Node& a, const Node& b);
Node lcm(const Node& a, const Node& b);
Node normal(const Node& e);
Node simplify(const Node& e);
Node trig_collect(const Node& e);
std::pair<Node, Node> quorem(const Node& a, const Node& b, const Node& var);
std::vector<Node> solve(const Node& equation, const Node& var, bool complex_roots);
std::vector<std::vector<Node>> solve_system(const std::vector<Node>& equations,
                                            const std::vector<Node>& vars);
Node diff(const Node& e, const Node& var, int order);
Node integrate(const Node& e, const Node& var);
Node integrate(const Node& e, const Node& var, const Node& lower, const Node& upper);
Node limit(const Node& e, const Node& var, const Node& point, int direction);

}  // namespace qirvano::math::engine
