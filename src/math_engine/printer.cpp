/*
 * Turns an expression tree into one line of text with as few parentheses as its precedence table
 * allows. Printing recurses from the root: each node's text is built from its children's, and a
 * child is wrapped when it does not bind more tightly than its surroundings. Sums and products
 * take their order from ordered_terms and ordered_factors, not from storage. The nesting depth is
 * the one state carried along, and it decides whether a float keeps its trailing zeros.
 */
#include "math_engine/printer.h"

#include <QStringList>
#include <cmath>
#include <cstdio>
#include <string>

#include "math_engine/expr_node.h"

namespace qirvano::math {

namespace {

// Only the order of these values matters: the higher one binds more tightly, and paren compares
// them with the level of the surrounding operator.
constexpr int kPrecRelational = 35;
constexpr int kPrecAdd = 40;
constexpr int kPrecMul = 50;
constexpr int kPrecPow = 60;
constexpr int kPrecFunc = 70;
constexpr int kPrecAtom = 1000;

// Float text: dps significant digits, fixed form when the leading digit's position lies
// strictly between min(-(dps/3), -5) and dps, else "d.ddd" with "e+N"/"e-N".
QString float_text(double value, int dps, bool strip) {
    // Zero has no leading digit to place, so it is settled here; negative zero compares equal and
    // loses its sign.
    if (value == 0.0) return QStringLiteral("0.0");
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("+inf") : QStringLiteral("-inf");
    // The upper limit also keeps the text within buf: 60 digits ask for 62 decimals, about 70
    // characters with point and exponent.
    if (dps < 1) dps = 1;
    if (dps > 60) dps = 60;
    char buf[128];
    // Asks for more digits than are kept, so that the rounding below can look at the digit after
    // the last kept one. The sign is left out and put back at the end.
    std::snprintf(buf, sizeof buf, "%.*e", dps + 2, std::fabs(value));
    std::string s(buf);
    std::size_t epos = s.find('e');
    std::string mant = s.substr(0, epos);
    long exponent = std::stol(s.substr(epos + 1));
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    // Rounds half up on the digit text. The carry passes over trailing nines: 1.996 at dps 3 gives
    // the digits 199 and then a 6, the scan stops at the 1, and the result is 200, read as 2.00.
    if (static_cast<int>(digits.size()) > dps && digits[static_cast<std::size_t>(dps)] >= '5') {
        digits = digits.substr(0, static_cast<std::size_t>(dps));
        int i = dps - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') --i;
        if (i >= 0) {
            digits = digits.substr(0, static_cast<std::size_t>(i)) +
                     static_cast<char>(digits[static_cast<std::size_t>(i)] + 1) +
                     std::string(static_cast<std::size_t>(dps - i - 1), '0');
        } else {
            // With nothing but nines the number gains a place: 9.996 at dps 3 becomes the digits
            // 100 with the exponent raised from 0 to 1, so 10.0.
            digits = "1" + std::string(static_cast<std::size_t>(dps - 1), '0');
            exponent += 1;
        }
    } else {
        digits = digits.substr(0, static_cast<std::size_t>(dps));
    }
    // At dps 15 the limits are -5 and 15, both excluded: 0.0001 is written out, while 0.00001 and
    // 1e15 take an exponent.
    const long min_fixed = std::min(-(dps / 3), -5);
    const long max_fixed = dps;
    std::size_t split = 1;
    if (min_fixed < exponent && exponent < max_fixed) {
        if (exponent < 0) {
            // Leading zeros move the point: 0.00123 has digits 123 and exponent -3, so the text is
            // 000123, split after the first zero.
            digits = std::string(static_cast<std::size_t>(-exponent), '0') + digits;
            split = 1;
        } else {
            split = static_cast<std::size_t>(exponent + 1);
            if (split > static_cast<std::size_t>(dps)) digits += std::string(split - dps, '0');
        }
        // The position of the point now carries the magnitude, so no exponent may be appended.
        exponent = 0;
    }
    // When the digits all stand before the point nothing follows it: 123 at dps 3 gives "123.", to
    // which strip adds a zero.
    std::string out = digits.substr(0, split) + "." + digits.substr(split);
    // Done before the exponent is appended, which could itself end in a zero. The point stops the
    // loop, so zeros of the whole part stay: 100.000 becomes 100.0.
    if (strip) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (out.back() == '.') out += '0';
    }
    if (exponent > 0) out += "e+" + std::to_string(exponent);
    if (exponent < 0) out += "e" + std::to_string(exponent);
    if (value < 0) out = "-" + out;
    return QString::fromStdString(out);
}

// For a product only the first stored argument is looked at, where a numeric coefficient is
// expected.
bool minus_sign(const Expr& e) {
    if (e.is_number_literal() || e.kind() == Kind::NegativeInfinity) return e.is_negative_literal();
    if (e.is_mul()) return e.args()[0].is_negative_literal();
    return false;
}

// Follows how the text looks. A leading minus ranks a number or product with the sums, so -2 as a
// base becomes (-2)**x, and a positive fraction ranks with the products because of its slash,
// giving (1/2)**x.
int precedence(const Expr& e) {
    switch (e.kind()) {
        case Kind::Integer:
            return e.rational_value() < 0 ? kPrecAdd : kPrecAtom;
        case Kind::Rational:
            return e.rational_value() < 0 ? kPrecAdd : kPrecMul;
        case Kind::Float:
            return e.float_value() < 0 ? kPrecAdd : kPrecAtom;
        case Kind::NegativeInfinity:
            return kPrecAdd;
        case Kind::Add:
            return kPrecAdd;
        case Kind::Mul:
            return minus_sign(e) ? kPrecAdd : kPrecMul;
        case Kind::Pow:
            return kPrecPow;
        case Kind::Function:
            return kPrecFunc;
        case Kind::Equality:
        case Kind::Unequality:
            return kPrecMul;
        case Kind::StrictLess:
        case Kind::LessEqual:
        case Kind::StrictGreater:
        case Kind::GreaterEqual:
            return kPrecRelational;
        default:
            return kPrecAtom;
    }
}

class Printer {
public:
    // The counter is 1 while the outermost expression is printed and higher inside it. Recursion
    // has to go through here and not straight to dispatch, or nested floats would be treated as
    // outermost ones.
    QString print(const Expr& e) {
        ++level_;
        QString s = dispatch(e);
        --level_;
        return s;
    }

private:
    int level_ = 0;

    // Equal precedence is wrapped too, which keeps the grouping of nested powers visible:
    // x**(y**z) and (x**y)**z.
    QString paren(const Expr& e, int level) {
        if (precedence(e) <= level) return QLatin1Char('(') + print(e) + QLatin1Char(')');
        return print(e);
    }

    QString dispatch(const Expr& e) {
        switch (e.kind()) {
            case Kind::Integer:
            case Kind::Rational:
                return QString::fromStdString(e.rational_value().get_str());
            case Kind::Float:
                // A float that is the whole expression keeps its trailing zeros; inside another
                // expression they are stripped.
                return float_text(e.float_value(), e.float_dps(), level_ > 1);
            case Kind::Symbol:
                return e.name();
            case Kind::Pi:
            case Kind::E:
            case Kind::ImaginaryUnit:
            case Kind::Infinity:
            case Kind::NegativeInfinity:
            case Kind::ComplexInfinity:
            case Kind::NaN:
            case Kind::True:
            case Kind::False:
                return constant_name(e.kind());
            case Kind::Add:
                return print_add(e);
            case Kind::Mul:
                return print_mul(e);
            case Kind::Pow:
                return print_pow(e);
            case Kind::Function: {
                QStringList parts;
                for (const Expr& a : e.args()) parts << print(a);
                return e.name() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
                       QLatin1Char(')');
            }
            case Kind::Equality:
                return QStringLiteral("Eq(") + print(e.lhs()) + QStringLiteral(", ") +
                       print(e.rhs()) + ")";
            case Kind::Unequality:
                return QStringLiteral("Ne(") + print(e.lhs()) + QStringLiteral(", ") +
                       print(e.rhs()) + ")";
            case Kind::StrictLess:
                return relation(e, QStringLiteral(" < "));
            case Kind::LessEqual:
                return relation(e, QStringLiteral(" <= "));
            case Kind::StrictGreater:
                return relation(e, QStringLiteral(" > "));
            case Kind::GreaterEqual:
                return relation(e, QStringLiteral(" >= "));
        }
        return QString();
    }

    // A sum stays bare on either side, while a relation inside a relation is wrapped.
    QString relation(const Expr& e, const QString& op) {
        int p = precedence(e);
        return paren(e.lhs(), p) + op + paren(e.rhs(), p);
    }

    // The minus at the start of a term's text becomes the operator between terms, so x and -y give
    // x - y and not x + -y.
    QString print_add(const Expr& e) {
        QStringList pieces;
        for (const Expr& t : ordered_terms(e)) {
            QString s = print(t);
            QString sign = QStringLiteral("+");
            if (s.startsWith('-')) {
                sign = QStringLiteral("-");
                s = s.mid(1);
            }
            // Relations are the one kind ranked below a sum. Negative terms rank equal to it and
            // stay bare, their sign having been taken off.
            if (precedence(t) < kPrecAdd) s = QLatin1Char('(') + s + QLatin1Char(')');
            pieces << sign << s;
        }
        // A leading plus is dropped, and a leading minus is joined without a space, as in -x - y.
        // A sum without terms would leave nothing to take here.
        QString first = pieces.takeFirst();
        return (first == QLatin1String("+") ? QString() : first) + pieces.join(QLatin1Char(' '));
    }

    // Writes a product as sign, numerator and denominator. For -2*x/3 the sign comes off -2/3, the
    // remaining 2/3 is split into 2 above and 3 below, and x joins the 2.
    QString print_mul(const Expr& e) {
        const int prec = precedence(e);
        auto [c, rest] = as_coeff_mul(e);
        QString sign;
        Expr body = e;
        if (c.is_negative_literal()) {
            sign = QStringLiteral("-");
            Expr pc = -c;
            body = pc.is_one() ? rest : Expr::mul({pc, rest});
            // -1*(x + 1) would distribute; keep the factors as they were.
            if (!pc.is_one() && !body.is_mul()) {
                // The coefficient is put in front of the untouched factors, so -2*(x + 1) keeps
                // its bracket.
                ExprList f = mul_factors(rest);
                f.insert(f.begin(), pc);
                body = make_raw(Kind::Mul, f);
            }
        }
        ExprList numer, denom;
        for (const Expr& item : ordered_factors(body)) {
            if (item.is_pow()) {
                auto [ec, erest] = as_coeff_mul(item.args()[1]);
                // A negative exponent moves the factor below the line with its sign turned:
                // x**(-2) goes there as x**2, x**(-1/2) as sqrt(x), and 1/x as plain x.
                if (ec.is_negative_literal()) {
                    if (!item.args()[1].is_minus_one())
                        denom.push_back(make_raw(Kind::Pow, {item.args()[0], -item.args()[1]}));
                    else
                        denom.push_back(item.args()[0]);
                    continue;
                }
            }
            if (item.is_rational()) {
                const mpq_class& q = item.rational_value();
                // Ones are left out on both sides, so half of x prints as x/2 and not 1*x/2.
                if (q.get_num() != 1) numer.push_back(Expr::integer(mpz_class(q.get_num())));
                if (q.get_den() != 1) denom.push_back(Expr::integer(mpz_class(q.get_den())));
                continue;
            }
            numer.push_back(item);
        }
        QStringList a, b;
        if (numer.empty()) a << QStringLiteral("1");
        for (const Expr& x : numer) a << paren(x, prec);
        for (const Expr& x : denom) b << paren(x, prec);
        QString n = a.join(QLatin1Char('*'));
        if (b.isEmpty()) return sign + n;
        if (b.size() == 1) return sign + n + QLatin1Char('/') + b[0];
        // Several divisors need a common bracket: x/2*y would read as y times x/2.
        return sign + n + QStringLiteral("/(") + b.join(QLatin1Char('*')) + QLatin1Char(')');
    }

    QString print_pow(const Expr& e) {
        const Expr& b = e.args()[0];
        const Expr& x = e.args()[1];
        // Only the exponents 1/2 and -1/2 get the root form. Another fraction is written out in
        // brackets, as in x**(3/2).
        if (x.kind() == Kind::Rational && x.rational_value() == mpq_class(1, 2))
            return QStringLiteral("sqrt(") + print(b) + QLatin1Char(')');
        if (x.kind() == Kind::Rational && x.rational_value() == mpq_class(-1, 2))
            return QStringLiteral("1/sqrt(") + print(b) + QLatin1Char(')');
        if (x.is_minus_one()) return QStringLiteral("1/") + paren(b, kPrecPow);
        return paren(b, kPrecPow) + QStringLiteral("**") + paren(x, kPrecPow);
    }
};

}  // namespace

QString to_str(const Expr& e) {
    Printer p;
    return p.print(e);
}

// Each item gets a printer of its own, so a float directly in the list keeps its zeros as it would
// alone. An empty list gives [].
QString to_str(const ExprList& items) {
    QStringList parts;
    for (const Expr& e : items) parts << to_str(e);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The two differ only in trailing zeros: 0.5 at dps 3 is 0.500 here and 0.5 in the short form.
QString float_full(double value, int dps) { return float_text(value, dps, false); }
QString float_short(double value, int dps) { return float_text(value, dps, true); }

}  // namespace qirvano::math
