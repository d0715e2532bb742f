// The node's factories, comparison and debug text.
#include "math_engine/protocol/node.h"

#include <cstdio>

namespace qirvano::math_protocol {

Node Node::integer(long long v) {
    Node n;
    n.kind = Kind::Integer;
    n.num = std::to_string(v);
    return n;
}

// Stores the digits as given, unchecked. Equality compares them as text, so the caller has to pass
// the plain form: "007" would differ from "7".
Node Node::integer(std::string digits) {
    Node n;
    n.kind = Kind::Integer;
    n.num = std::move(digits);
    return n;
}

// Does not reduce: the caller passes lowest terms with the sign in num, since 2/4 and 1/2 would
// count as different nodes.
Node Node::rational(std::string num, std::string den) {
    Node n;
    n.kind = Kind::Rational;
    n.num = std::move(num);
    n.den = std::move(den);
    return n;
}

Node Node::real(double v) {
    Node n;
    n.kind = Kind::Float;
    n.value = v;
    return n;
}

Node Node::symbol(std::string name) {
    Node n;
    n.kind = Kind::Symbol;
    n.name = std::move(name);
    return n;
}

// Sets nothing but the kind, which is enough for Pi, the infinities, True and the like;
// Kind::Integer would give the default 0.
Node Node::constant(Kind k) {
    Node n;
    n.kind = k;
    return n;
}

Node Node::op(Kind k, std::vector<Node> args) {
    Node n;
    n.kind = k;
    n.args = std::move(args);
    return n;
}

Node Node::func(std::string name, Node arg) {
    Node n;
    n.kind = Kind::Func;
    n.name = std::move(name);
    n.args.push_back(std::move(arg));
    return n;
}

// Structural, not mathematical: 1 + x and x + 1 differ, and so do Integer 2 and Float 2.0. Fields
// that a kind does not use are ignored. Constants reach the default case with empty args and match
// on kind alone.
bool Node::operator==(const Node& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Integer:
            return num == o.num;
        case Kind::Rational:
            return num == o.num && den == o.den;
        case Kind::Float:
            // Ordinary double comparison: a Float holding a NaN is unequal even to itself, while
            // 0.0 and -0.0 are equal.
            return value == o.value;
        case Kind::Symbol:
            return name == o.name;
        case Kind::Func:
            return name == o.name && args == o.args;
        default:
            return args == o.args;
    }
}

std::string debug_string(const Node& n) {
    auto list = [&](const char* head) {
        std::string s = head;
        s += "(";
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i) s += ", ";
            s += debug_string(n.args[i]);
        }
        return s + ")";
    };
    switch (n.kind) {
        case Node::Kind::Integer:
            return n.num;
        case Node::Kind::Rational:
            return n.num + "/" + n.den;
        case Node::Kind::Float: {
            char buf[40];
            // Seventeen significant digits tell any two finite doubles apart, and the longest such
            // text, about 24 characters, fits buf.
            std::snprintf(buf, sizeof buf, "%.17g", n.value);
            return std::string("Float(") + buf + ")";
        }
        case Node::Kind::Symbol:
            return "Symbol(" + n.name + ")";
        case Node::Kind::Pi:
            return "pi";
        case Node::Kind::E:
            return "E";
        case Node::Kind::I:
            return "I";
        case Node::Kind::PlusInf:
            return "oo";
        case Node::Kind::MinusInf:
            return "-oo";
        case Node::Kind::ComplexInf:
            return "zoo";
        case Node::Kind::NaN:
            return "nan";
        case Node::Kind::Add:
            return list("Add");
        case Node::Kind::Mul:
            return list("Mul");
        case Node::Kind::Pow:
            return list("Pow");
        case Node::Kind::Func:
            return list(n.name.c_str());
        case Node::Kind::Equal:
            return list("Eq");
        case Node::Kind::List:
            return list("List");
        case Node::Kind::True:
            return "True";
        case Node::Kind::False:
            return "False";
    }
    return "?";
}

std::size_t node_count(const Node& n) {
    std::size_t count = 1;
    // Recursion over the arguments: x + 1 counts 1 for the Add and 1 for each of its two
    // arguments, 3 in all.
    for (const Node& a : n.args) count += node_count(a);
    return count;
}

}  // namespace qirvano::math_protocol
