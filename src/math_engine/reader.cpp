/*
 * Turns typed mathematics into an Expr in two passes. tokenize cuts the whole text into numbers,
 * names and operators closed by an End token; Parser then walks the list by recursive descent and
 * builds the expression as it goes. Its methods call down from the loosest binding to the tightest
 * (relation, sum, term, unary, power, atom), and brackets or function arguments start again at
 * relation. They advance one shared position, and ReaderOptions decides how names and neighbouring
 * operands are taken. Text refused here ends in fail, which throws ValueError.
 */
#include "math_engine/reader.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>

#include "core/errors.h"
#include "core/text_helpers.h"

namespace qirvano::math {

namespace {

enum class Tok { Number, Name, Op, End };

struct Token {
    Tok type = Tok::End;
    QString text;
};

bool name_start(QChar c) { return c.isLetter() || c == '_'; }
bool name_char(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == '_'; }
// Digits of every script read as numbers ("٣" is 3).
bool ascii_digit(QChar c) { return c.isDigit(); }

[[noreturn]] void fail(const QString& why) { throw ValueError(why); }

QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    const int n = static_cast<int>(s.size());
    int i = 0;
    while (i < n) {
        QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A point opens a number only when a digit follows: ".5" is one, a lone "." is refused
        // further down.
        if (ascii_digit(c) || (c == '.' && i + 1 < n && ascii_digit(s[i + 1]))) {
            int j = i;
            while (j < n && (ascii_digit(s[j]) || s[j] == '_')) ++j;
            if (j < n && s[j] == '.') {
                ++j;
                while (j < n && ascii_digit(s[j])) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                int k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                // The e joins the number only if digits follow it, with or without a sign. "2e3"
                // is one number; in "2ex" the number is "2" and "ex" becomes a name.
                if (k < n && ascii_digit(s[k])) {
                    while (k < n && ascii_digit(s[k])) ++k;
                    j = k;
                }
            }
            out.push_back({Tok::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        // Letters outside the 16-bit range arrive as two surrogate units, which isLetter does not
        // recognise singly, so both halves are admitted explicitly.
        if (name_start(c) || c.isHighSurrogate()) {
            int j = i;
            while (j < n && (name_char(s[j]) || s[j].isSurrogate())) ++j;
            if (j == i) fail(QStringLiteral("unexpected character"));
            out.push_back({Tok::Name, s.mid(i, j - i)});
            i = j;
            continue;
        }
        // Tried before the single characters, or "**" would become two "*" tokens. "==" and "!="
        // are let through here so that relation can refuse them; a single "=" fails below.
        static const char* const two[] = {"**", "<=", ">=", "==", "!="};
        bool matched = false;
        for (const char* op : two) {
            if (s.mid(i, 2) == QLatin1String(op)) {
                out.push_back({Tok::Op, QString::fromLatin1(op)});
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        if (QStringLiteral("+-*/(),<>").contains(c)) {
            out.push_back({Tok::Op, QString(c)});
            ++i;
            continue;
        }
        fail(QStringLiteral("unexpected character '") + c + QLatin1Char('\''));
    }
    out.push_back({Tok::End, QString()});
    return out;
}

// Names of functions as pupils type them and as the library prints them, and what they build.
struct FunctionName {
    const char* typed;
    const char* internal;
};

// Matched whole and by case; two spellings may build the same function, as "ln" and "log" do.
// function_names lists the typed column, so an entry added here shows up there too.
const FunctionName kFunctions[] = {
    {"sqrt", "sqrt"},
    {"cbrt", "cbrt"},
    {"log", "log"},
    {"ln", "log"},
    {"sin", "sin"},
    {"cos", "cos"},
    {"tan", "tan"},
    {"cot", "cot"},
    {"sec", "sec"},
    {"csc", "csc"},
    {"arcsin", "asin"},
    {"arccos", "acos"},
    {"arctan", "atan"},
    {"exp", "exp"},
    {"abs", "Abs"},
    // The forms the algebra library prints, so that a printed answer reads back as itself.
    {"asin", "asin"},
    {"acos", "acos"},
    {"atan", "atan"},
    {"Abs", "Abs"},
    {"sinh", "sinh"},
    {"cosh", "cosh"},
    {"tanh", "tanh"},
    {"sign", "sign"},
};

class Parser {
public:
    Parser(const QList<Token>& toks, const ReaderOptions& opt) : toks_(toks), opt_(opt) {}

    Expr parse_all() {
        Expr e = relation();
        // Anything left over is an error, so "x)" or, with implicit products off, "2x" is refused
        // instead of being read in part.
        if (peek().type != Tok::End) fail(QStringLiteral("unexpected '") + peek().text + "'");
        return e;
    }

private:
    const QList<Token>& toks_;
    const ReaderOptions& opt_;
    int pos_ = 0;
    int depth_ = 0;

    // Counts nesting for as long as it is in scope. Each way the parser can re-enter itself passes
    // one: a bracket or call in atom, a sign in unary, an exponent in power. Long flat sums and
    // products add no depth; "((x))" reaches 3.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) {
            if (++p.depth_ > p.opt_.max_depth) fail(QStringLiteral("expression nested too deeply"));
        }
        ~DepthGuard() { --p.depth_; }
    };

    const Token& peek(int ahead = 0) const {
        int i = std::min(pos_ + ahead, static_cast<int>(toks_.size()) - 1);
        return toks_[i];
    }
    bool is_op(const char* op, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.type == Tok::Op && t.text == QLatin1String(op);
    }
    void expect(const char* op) {
        if (!is_op(op)) fail(QStringLiteral("expected '") + QLatin1String(op) + "'");
        ++pos_;
    }

    std::optional<QString> function_of(const QString& name) const {
        for (const auto& f : kFunctions)
            if (name == QLatin1String(f.typed)) return QString::fromLatin1(f.internal);
        return std::nullopt;
    }

    std::optional<Expr> constant_of(const QString& name) const {
        if (name == QLatin1String("E")) return Expr::e();
        if (name == QLatin1String("I")) return Expr::imaginary_unit();
        if (opt_.library_names) {
            if (name == QLatin1String("pi")) return Expr::pi();
            if (name == QLatin1String("oo")) return Expr::infinity();
            if (name == QLatin1String("zoo")) return Expr::complex_infinity();
            if (name == QLatin1String("nan")) return Expr::nan();
        }
        return std::nullopt;
    }

    // Signs are left out, so "x -2" stays a subtraction and is not taken as x times -2.
    bool starts_operand(const Token& t) const {
        return t.type == Tok::Number || t.type == Tok::Name || (t.type == Tok::Op && t.text == "(");
    }

    Expr relation() {
        Expr a = sum();
        static const QList<QPair<QString, Kind>> rel = {{"<", Kind::StrictLess},
                                                        {"<=", Kind::LessEqual},
                                                        {">", Kind::StrictGreater},
                                                        {">=", Kind::GreaterEqual}};
        for (const auto& [op, kind] : rel) {
            if (peek().type == Tok::Op && peek().text == op) {
                ++pos_;
                // The right side is a sum, not another relation, so the second comparison in "1 <
                // x < 3" is left over and refused.
                Expr b = sum();
                if (peek().type == Tok::Op && (peek().text == "<" || peek().text == ">" ||
                                               peek().text == "<=" || peek().text == ">="))
                    fail(QStringLiteral("chained comparison"));
                return Expr::relational(kind, a, b);
            }
        }
        if (is_op("==") || is_op("!=")) fail(QStringLiteral("comparison operator"));
        return a;
    }

    Expr sum() {
        ExprList terms{term()};
        while (is_op("+") || is_op("-")) {
            bool minus = is_op("-");
            ++pos_;
            Expr t = term();
            // Subtraction is stored as adding the negated term, and the terms are joined in one
            // add: "a - b + c" gives an add of a, -b and c.
            terms.push_back(minus ? -t : t);
        }
        return terms.size() == 1 ? terms[0] : Expr::add(terms);
    }

    // Works left to right with one precedence for "*", "/" and a product without a sign: "1/2x"
    // with implicit products is (1/2)*x.
    Expr term() {
        Expr acc = unary();
        for (;;) {
            if (is_op("*")) {
                ++pos_;
                acc = acc * unary();
            } else if (is_op("/")) {
                ++pos_;
                Expr d = unary();
                acc = acc / d;
            } else if (opt_.implicit_products && starts_operand(peek())) {
                acc = acc * unary();
            } else {
                return acc;
            }
        }
    }

    // The sign is taken outside the power, so "-x**2" is -(x**2). As term reads each factor here,
    // "2*-3" is accepted.
    Expr unary() {
        if (is_op("-")) {
            ++pos_;
            DepthGuard guard(*this);
            return -unary();
        }
        if (is_op("+")) {
            ++pos_;
            DepthGuard guard(*this);
            return unary();
        }
        return power();
    }

    Expr power() {
        Expr base = atom();
        if (is_op("**")) {
            ++pos_;
            DepthGuard guard(*this);
            // Reading the exponent through unary allows "2**-1" and groups from the right:
            // "2**3**2" is 2**9, or 512.
            Expr ex = unary();
            return Expr::pow(base, ex);
        }
        return base;
    }

    ExprList call_args() {
        expect("(");
        ExprList args;
        if (is_op(")")) {
            ++pos_;
            return args;
        }
        for (;;) {
            args.push_back(relation());
            if (is_op(",")) {
                ++pos_;
                continue;
            }
            expect(")");
            return args;
        }
    }

    Expr apply(const QString& internal, const ExprList& args) {
        if (internal == "log" && (args.size() == 1 || args.size() == 2))
            return Expr::function(internal, args);
        if (args.size() != 1) fail(internal + QStringLiteral(" takes one argument"));
        for (const Expr& a : args)
            if (a.is_relational() || a.is_boolean()) fail(QStringLiteral("relation as argument"));
        return Expr::function(internal, args);
    }

    // Operand of a function written without brackets: "sin x" and "sin x**2" apply to what
    // follows, up to the end of the product.
    Expr implicit_argument() {
        // Only a written "*" extends the operand; "/" is left to term, so "sin x*y/2" is
        // sin(x*y)/2.
        Expr acc = power();
        while (is_op("*")) {
            ++pos_;
            acc = acc * power();
        }
        return acc;
    }

    // Makes a product of single letters and runs of digits: "ab12" is a*b*12. atom has already
    // tried the whole name as a function or constant, so "pi" arrives here only when library_names
    // is off, and becomes p*i.
    Expr split_name(const QString& name) {
        ExprList parts;
        const int n = static_cast<int>(name.size());
        for (int i = 0; i < n;) {
            if (ascii_digit(name[i]) || name[i].isDigit()) {
                int j = i;
                QString digits;
                while (j < n && name[j].isDigit()) {
                    // digitValue maps a digit of any script to 0 to 9, so "٣" is handed on as "3".
                    digits += QChar('0' + name[j].digitValue());
                    ++j;
                }
                parts.push_back(Expr::integer(digits));
                i = j;
                continue;
            }
            int len = name[i].isHighSurrogate() && i + 1 < n ? 2 : 1;
            QString ch = name.mid(i, len);
            // Combining marks stay on the letter they follow.
            while (i + len < n && name[i + len].isMark()) {
                ch += name[i + len];
                ++len;
            }
            if (auto c = constant_of(ch); c && ch.size() == 1)
                parts.push_back(*c);
            else
                parts.push_back(Expr::symbol(ch));
            i += len;
        }
        return Expr::mul(parts);
    }

    Expr atom() {
        DepthGuard guard(*this);
        const Token t = peek();
        if (t.type == Tok::Number) {
            ++pos_;
            return Expr::from_decimal(text::western_digits(t.text));
        }
        if (t.type == Tok::Op && t.text == "(") {
            ++pos_;
            Expr e = relation();
            if (is_op(",")) fail(QStringLiteral("tuple"));
            expect(")");
            return e;
        }
        if (t.type == Tok::Name) {
            ++pos_;
            // The order matters: function names, then constants, are matched whole before any
            // splitting, so "sin" is never s*i*n, though "sinx" is split when split_names is on.
            if (auto f = function_of(t.text)) {
                if (is_op("(")) return apply(*f, call_args());
                if (opt_.implicit_products && starts_operand(peek()))
                    return apply(*f, {implicit_argument()});
                fail(QStringLiteral("function without argument"));
            }
            if (auto c = constant_of(t.text)) return *c;
            // An underscore keeps a name whole, as in "x_1". A lone letter outside the 16-bit
            // range has size 2 yet needs no splitting.
            bool splittable = opt_.split_names && t.text.size() > 1 && !t.text.contains('_') &&
                              !(t.text.size() == 2 && t.text[0].isHighSurrogate());
            if (splittable) return split_name(t.text);
            // With implicit products on, "f(x)" instead becomes the symbol f, and term multiplies
            // it by the bracket.
            if (!opt_.implicit_products && is_op("(")) {
                // An undefined function f(x), as the plain reading allows.
                ExprList args = call_args();
                if (args.empty()) fail(QStringLiteral("call without arguments"));
                return Expr::function(t.text, args);
            }
            return Expr::symbol(t.text);
        }
        if (t.type == Tok::End) fail(QStringLiteral("unexpected end of text"));
        fail(QStringLiteral("unexpected '") + t.text + "'");
    }
};

}  // namespace

const QStringList& function_names() {
    static const QStringList names = [] {
        QStringList out;
        for (const auto& f : kFunctions) out << QString::fromLatin1(f.typed);
        // Longest first, so a caller trying the names in turn meets "sinh" before "sin"; the
        // stable sort keeps table order among equal lengths.
        std::stable_sort(out.begin(), out.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return out;
    }();
    return names;
}

Expr read_expr(const QString& text, const ReaderOptions& options) {
    if (text.size() > options.max_length) fail(QStringLiteral("text too long"));
    QList<Token> toks = tokenize(text);
    // Only the End token is there: the text was empty or all blanks.
    if (toks.size() == 1) fail(QStringLiteral("empty text"));
    Parser p(toks, options);
    return p.parse_all();
}

}  // namespace qirvano::math
