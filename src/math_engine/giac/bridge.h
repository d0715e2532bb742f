// The maths layer's only door to Giac: a Giac-free tree exchanged with the algebra
// library under one process-wide lock, a time bound and a captured log. Internal to
// math_engine; compiles as C++17 and C++20 and never includes a Giac header.
#pragma once

#include <string>
#include <vector>

namespace qirvano::giac_bridge {

// One node of an expression as the bridge sees it. Numbers keep exact decimal digits so
// big integers and rationals cross without loss; symbols keep the caller's own names.
struct Node {
    enum class Kind {
        Integer,   // num: decimal digits with an optional leading "-"
        Rational,  // num / den in lowest terms, den > 1
        Float,     // value
        Symbol,    // name (UTF-8, any text)
        Pi,
        E,
        I,
        PlusInf,
        MinusInf,
        ComplexInf,  // unsigned infinity
        NaN,         // undefined
        Add,
        Mul,
        Pow,    // args: base, exponent
        Func,   // name: "sin", "cos", "tan", "cot", "sec", "csc", "asin", "acos",
                // "atan", "log", "exp", "Abs", "sign", "sinh", "cosh", "tanh"
        Equal,  // args: left, right
        List,
        True,
        False,
    };

    Kind kind = Kind::Integer;
    std::string num = "0";
    std::string den = "1";
    std::string name;
    double value = 0.0;
    std::vector<Node> args;

    static Node integer(long long v);
    static Node integer(std::string digits);
    static Node rational(std::string num, std::string den);
    static Node real(double v);
    static Node symbol(std::string name);
    static Node constant(Kind k);
    static Node op(Kind k, std::vector<Node> args);
    static Node func(std::string name, Node arg);

    bool operator==(const Node& other) const;
    bool operator!=(const Node& other) const { return !(*this == other); }
};

// Debug text of a node ("Add(Symbol(x), Integer(1))"); for logs and test failures only.
std::string debug_string(const Node& node);

// Wall-clock bound on one call into Giac. A call that runs longer is interrupted and
// throws ValueError. Applies to calls started after the change.
void set_time_limit_ms(int milliseconds);
int time_limit_ms();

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
