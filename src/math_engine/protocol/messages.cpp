// The text form of requests and answers: a node is a prefix tree of space-separated items,
// "(+ i1 s1:x)" for x + 1, with names and messages prefixed by their length in bytes.
#include "math_engine/protocol/messages.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace qirvano::math_protocol {

namespace {

using K = Node::Kind;

// Deeper trees than this are never made by the maths layer; a message holding one is broken.
constexpr int kMaxDepth = 20000;

[[noreturn]] void malformed(const char* what) {
    throw std::invalid_argument(std::string("malformed algebra message: ") + what);
}

// The size counts bytes, not letters, and lets the text hold blanks, brackets or newlines without
// escaping: "a b" becomes "3:a b" and an empty text "0:". Cursor::sized reads it back.
void put_sized(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out.append(text.data(), text.size());
}

void put_float(std::string& out, double value) {
    // The bit pattern, so every double (and the locale's decimal point) crosses unchanged.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    static const char digits[] = "0123456789abcdef";
    out += 'f';
    // Sixteen digits, highest four bits first, the exact width get_float insists on: 1.0 goes out
    // as "f3ff0000000000000".
    for (int shift = 60; shift >= 0; shift -= 4) out += digits[(bits >> shift) & 0xf];
}

// get_node matches these same tags when it reads, so a change here needs one there. Null for a
// kind that is no tagged compound; put_node asks only after it has dealt with the atoms and Func.
const char* compound_tag(K k) {
    switch (k) {
        case K::Add:
            return "+";
        case K::Mul:
            return "*";
        case K::Pow:
            return "^";
        case K::Equal:
            return "=";
        case K::List:
            return "L";
        default:
            return nullptr;
    }
}

// Serves both directions: put_node writes the word and get_node compares against it. A word must
// not begin with "(" or a lower-case i, r, f or s, because get_node tries those marks of
// compounds, numbers and symbols first; "I" and "F" differ from them by case.
const char* atom_word(K k) {
    switch (k) {
        case K::Pi:
            return "pi";
        case K::E:
            return "E";
        case K::I:
            return "I";
        case K::PlusInf:
            return "oo";
        case K::MinusInf:
            return "-oo";
        case K::ComplexInf:
            return "zoo";
        case K::NaN:
            return "nan";
        case K::True:
            return "T";
        case K::False:
            return "F";
        default:
            return nullptr;
    }
}

// Atoms return at once; compounds break out of the switch to share the loop that writes the
// arguments and the closing bracket. Each argument brings its own leading blank, so sin(x) gives
// "(F3:sin s1:x)" and a List without items gives "(L)".
void put_node(std::string& out, const Node& n) {
    switch (n.kind) {
        case K::Integer:
            out += 'i';
            out += n.num;
            return;
        case K::Rational:
            out += 'r';
            out += n.num;
            out += '/';
            out += n.den;
            return;
        case K::Float:
            put_float(out, n.value);
            return;
        case K::Symbol:
            out += 's';
            put_sized(out, n.name);
            return;
        case K::Func:
            out += "(F";
            put_sized(out, n.name);
            break;
        default:
            if (const char* word = atom_word(n.kind)) {
                out += word;
                return;
            }
            out += '(';
            out += compound_tag(n.kind);
            break;
    }
    for (const Node& a : n.args) {
        out += ' ';
        put_node(out, a);
    }
    out += ')';
}

// Reads the items of one message from the front.
class Cursor {
public:
    // Keeps a view, not a copy: the text must outlive the cursor and the views word() hands out.
    explicit Cursor(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    // The zero byte at the end matches none of the characters the decoders ask for, so expect and
    // accept need no end check of their own.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    void expect(char c) {
        if (peek() != c) malformed("unexpected character");
        ++pos_;
    }
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Characters up to the next blank or ")".
    std::string_view word() {
        const size_t start = pos_;
        while (!at_end() && text_[pos_] != ' ' && text_[pos_] != ')') ++pos_;
        return text_.substr(start, pos_ - start);
    }
    long long number() {
        const std::string_view w = word();
        // Eighteen characters at most keep v below 10^18, well inside a long long, so the loop
        // below cannot overflow.
        if (w.empty() || w.size() > 18) malformed("bad number");
        long long v = 0;
        size_t i = 0;
        const bool negative = w[0] == '-';
        if (negative) ++i;
        if (i == w.size()) malformed("bad number");
        for (; i < w.size(); ++i) {
            if (w[i] < '0' || w[i] > '9') malformed("bad number");
            v = v * 10 + (w[i] - '0');
        }
        return negative ? -v : v;
    }
    // "<length>:<bytes>"
    std::string sized() {
        size_t length = 0;
        bool any = false;
        while (!at_end() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            length = length * 10 + static_cast<size_t>(text_[pos_] - '0');
            // Checked at each digit, so a long run of digits is refused before the sum can wrap
            // round.
            if (length > text_.size()) malformed("length past the end");
            ++pos_;
            any = true;
        }
        if (!any) malformed("missing length");
        expect(':');
        if (text_.size() - pos_ < length) malformed("length past the end");
        std::string out(text_.substr(pos_, length));
        pos_ += length;
        return out;
    }
    void finish() {
        if (!at_end()) malformed("text after the end");
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// At least one digit is required, so neither "" nor "-" passes. The digits are only checked, not
// converted, which lets integers of any length through.
bool is_digits(std::string_view s, bool sign_allowed) {
    size_t i = sign_allowed && !s.empty() && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Inverse of put_float, which writes lower-case digits only; "A" to "F" and any other width are
// refused. Each digit shifts the earlier ones up by four bits, so the first ends up highest.
double get_float(std::string_view hex) {
    if (hex.size() != 16) malformed("bad float");
    std::uint64_t bits = 0;
    for (char c : hex) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) malformed("bad float");
        bits = (bits << 4) | static_cast<std::uint64_t>(d);
    }
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads one node and leaves the cursor just behind it. depth is 0 for a node at the top of a
// message and grows by one per level of brackets; the bound limits how far the recursion can go.
Node get_node(Cursor& c, int depth) {
    if (depth > kMaxDepth) malformed("nested too deeply");
    if (c.accept('(')) {
        Node n;
        if (c.accept('F')) {
            n.kind = K::Func;
            n.name = c.sized();
        } else {
            const std::string_view tag = c.word();
            if (tag == "+")
                n.kind = K::Add;
            else if (tag == "*")
                n.kind = K::Mul;
            else if (tag == "^")
                n.kind = K::Pow;
            else if (tag == "=")
                n.kind = K::Equal;
            else if (tag == "L")
                n.kind = K::List;
            else
                malformed("unknown compound");
        }
        while (c.accept(' ')) n.args.push_back(get_node(c, depth + 1));
        c.expect(')');
        return n;
    }
    // Symbols are read before word() is called, because a name may itself hold the blank or
    // bracket that would end a word.
    if (c.accept('s')) return Node::symbol(c.sized());
    const std::string_view w = c.word();
    if (w.empty()) malformed("missing value");
    if (w[0] == 'i' && is_digits(w.substr(1), true)) return Node::integer(std::string(w.substr(1)));
    if (w[0] == 'r') {
        const std::string_view rest = w.substr(1);
        const size_t slash = rest.find('/');
        // Only the numerator may carry the sign: "r-3/4" is read, "r3/-4" is refused.
        if (slash == std::string_view::npos || !is_digits(rest.substr(0, slash), true) ||
            !is_digits(rest.substr(slash + 1), false))
            malformed("bad fraction");
        return Node::rational(std::string(rest.substr(0, slash)),
                              std::string(rest.substr(slash + 1)));
    }
    if (w[0] == 'f') return Node::real(get_float(w.substr(1)));
    for (K k : {K::Pi, K::E, K::I, K::PlusInf, K::MinusInf, K::ComplexInf, K::NaN, K::True,
                K::False})
        if (w == atom_word(k)) return Node::constant(k);
    malformed("unknown value");
}

// Counts the operations by their last enumerator, so Limit has to stay last in the enum. The
// enumerator's number is what travels, so both ends of the pipe need the same order.
constexpr int kOperations = static_cast<int>(Operation::Limit) + 1;

}  // namespace

// Not the form sent in a request, which is the enumerator's number. Solve and SolveSystem share a
// name, so a name cannot be turned back into an operation.
const char* operation_name(Operation op) {
    switch (op) {
        case Operation::Expand:
            return "expand";
        case Operation::Factor:
            return "factor";
        case Operation::Gcd:
            return "gcd";
        case Operation::Lcm:
            return "lcm";
        case Operation::Normal:
            return "normal";
        case Operation::Simplify:
            return "simplify";
        case Operation::TrigCollect:
            return "tcollect";
        case Operation::Quorem:
            return "quorem";
        case Operation::Solve:
        case Operation::SolveSystem:
            return "solve";
        case Operation::Diff:
            return "diff";
        case Operation::Integrate:
            return "integrate";
        case Operation::Limit:
            return "limit";
    }
    return "?";
}

// Five numbers come first (operation, number, time limit, linger, count of arguments), then the
// nodes. Expanding 1 + x with the default settings gives "0 0 5000 0 1 (+ i1 s1:x)".
std::string encode(const Request& r) {
    std::string out = std::to_string(static_cast<int>(r.op)) + ' ' + std::to_string(r.number) +
                      ' ' + std::to_string(r.time_limit_ms) + ' ' + std::to_string(r.linger_us) +
                      ' ' + std::to_string(r.args.size());
    for (const Node& n : r.args) {
        out += ' ';
        put_node(out, n);
    }
    return out;
}

// The log closes both forms. Roots 2 and 3 with an empty log give "ok 2 i2 i3 0:"; a failure
// carries only its message and log, so any values in a are not sent.
std::string encode(const Answer& a) {
    std::string out;
    if (a.ok) {
        out = "ok " + std::to_string(a.values.size());
        for (const Node& n : a.values) {
            out += ' ';
            put_node(out, n);
        }
    } else {
        out = "error ";
        put_sized(out, a.error);
    }
    out += ' ';
    put_sized(out, a.log);
    return out;
}

Request decode_request(std::string_view text) {
    Cursor c(text);
    Request r;
    const long long op = c.number();
    if (op < 0 || op >= kOperations) malformed("unknown operation");
    r.op = static_cast<Operation>(op);
    c.expect(' ');
    r.number = static_cast<int>(c.number());
    c.expect(' ');
    r.time_limit_ms = static_cast<int>(c.number());
    c.expect(' ');
    const long long linger = c.number();
    if (linger < 0 || linger > 1000000) malformed("bad linger");
    r.linger_us = static_cast<int>(linger);
    c.expect(' ');
    const long long count = c.number();
    // A node takes at least one byte, so a count above the text's size cannot be met and is
    // refused before the loop.
    if (count < 0 || static_cast<size_t>(count) > text.size()) malformed("bad count");
    for (long long i = 0; i < count; ++i) {
        c.expect(' ');
        r.args.push_back(get_node(c, 0));
    }
    c.finish();
    return r;
}

Answer decode_answer(std::string_view text) {
    Cursor c(text);
    Answer a;
    const std::string_view head = c.word();
    c.expect(' ');
    if (head == "ok") {
        const long long count = c.number();
        if (count < 0 || static_cast<size_t>(count) > text.size()) malformed("bad count");
        for (long long i = 0; i < count; ++i) {
            c.expect(' ');
            a.values.push_back(get_node(c, 0));
        }
        c.expect(' ');
    } else if (head == "error") {
        a.ok = false;
        a.error = c.sized();
        c.expect(' ');
    } else {
        malformed("unknown answer");
    }
    a.log = c.sized();
    c.finish();
    return a;
}

std::string frame(std::string_view message) {
    std::string out = std::to_string(message.size());
    out += '\n';
    out.append(message.data(), message.size());
    return out;
}

// Neither string is touched when this returns false, so the caller can append more bytes and call
// again. With "5\nhello3\nab" in buffer the first call yields "hello" and leaves "3\nab"; the
// second returns false, as only two of three bytes are there.
bool take_frame(std::string& buffer, std::string& message) {
    const size_t newline = buffer.find('\n');
    if (newline == std::string::npos) {
        // A length has at most 19 digits, so no newline within this many bytes means that waiting
        // for more would not help.
        if (buffer.size() > 20) malformed("frame without a length");
        return false;
    }
    // Nineteen digits stay below 10^19, which fits a 64-bit size_t, so the sum below cannot wrap
    // there.
    if (newline == 0 || newline > 19) malformed("bad frame length");
    size_t length = 0;
    for (size_t i = 0; i < newline; ++i) {
        if (buffer[i] < '0' || buffer[i] > '9') malformed("bad frame length");
        length = length * 10 + static_cast<size_t>(buffer[i] - '0');
    }
    if (buffer.size() - newline - 1 < length) return false;
    message = buffer.substr(newline + 1, length);
    buffer.erase(0, newline + 1 + length);
    return true;
}

}  // namespace qirvano::math_protocol
