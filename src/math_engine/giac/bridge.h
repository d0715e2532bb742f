// The maths layer's only door to Giac: a Giac-free tree exchanged with the algebra
// library under one process-wide lock, a time bound and a captured log. Used inside the
// algebra worker program (and by benchmarks that compare it in process); compiles as C++17
// and C++20 and never includes a Giac header.
#pragma once

#include <string>
#include <vector>

#include "math_engine/protocol/node.h"

namespace qirvano::giac_bridge {

using Node = math_protocol::Node;
using math_protocol::debug_string;

// Wall-clock bound on one call into Giac. A call that runs longer is interrupted and
// throws ValueError. Applies to calls started after the change.
void set_time_limit_ms(int milliseconds);
int time_limit_ms();
// A bound for the calls of the calling thread alone, in place of the process-wide one;
// 0 returns the thread to the process-wide bound.
void set_thread_time_limit_ms(int milliseconds);

// What Giac wrote to its log during the calling thread's calls since the last take.
std::string take_log();

// Every function below holds the process-wide Giac lock for its whole run and throws
// qirvano::ValueError (core/errors.h) with Giac's message when Giac fails, when the
// result has a form this layer cannot represent, or when the time bound is hit.

Node expand(const Node& e);
// Factorisation over the rationals (no square-root extensions).
Node factor(const Node& e);
Node gcd(const Node& a, const Node& b);
Node lcm(const Node& a, const Node& b);
// Rational simplification to one reduced fraction.
Node normal(const Node& e);
Node simplify(const Node& e);
// Products and powers of sines and cosines collected into sums of multiple angles.
Node trig_collect(const Node& e);
// Polynomial division of a by b in var: quotient and remainder.
std::pair<Node, Node> quorem(const Node& a, const Node& b, const Node& var);

// Roots of an equation (or an expression set to zero) in var. Real roots only unless
// complex_roots; numeric roots come real ones ascending first, then the others by real
// then imaginary part.
std::vector<Node> solve(const Node& equation, const Node& var, bool complex_roots);
// Solutions of a system: one list of values per solution, in the order of vars.
std::vector<std::vector<Node>> solve_system(const std::vector<Node>& equations,
                                            const std::vector<Node>& vars);

Node diff(const Node& e, const Node& var, int order);
Node integrate(const Node& e, const Node& var);
Node integrate(const Node& e, const Node& var, const Node& lower, const Node& upper);
// direction: +1 from above, -1 from below, 0 two-sided. Ignored at an infinite point.
Node limit(const Node& e, const Node& var, const Node& point, int direction);

}  // namespace qirvano::giac_bridge
