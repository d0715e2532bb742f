// One expression as it crosses to the algebra library and between processes: a tree of plain
// values with no tie to Expr or to the library, so both sides of a pipe can hold it.
// Compiles as C++17 and C++20.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qirvano::math_protocol {

// Numbers keep exact decimal digits so big integers and rationals cross without loss;
// symbols keep the caller's own names.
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

// Number of nodes in the tree, counting each one once.
std::size_t node_count(const Node& node);

}  // namespace qirvano::math_protocol
