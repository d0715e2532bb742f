#include "math_engine/solver.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/errors.h"
#include "core/logging_config.h"
#include "core/text_helpers.h"
#include "math_engine/protocol/limits.h"
#include "math_engine/reader.h"

namespace qirvano::math {

namespace {

const QString kParseError = QStringLiteral("تعذر تحليل التعبير: ");
// Longest typed text read; anything longer is no problem a pupil typed.
constexpr int kMaxTypedLength = 4000;

bool latin(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text as the warning names it: quoted and escaped the way a programmer's repr of a
// string writes it (non-printable characters such as U+200F as \u200f).
QString python_repr(const QString& s) {
    const bool use_double = s.contains('\'') && !s.contains('"');
    const QChar quote = use_double ? QChar('"') : QChar('\'');
    QString out(quote);
    for (char32_t cp : s.toUcs4()) {
        if (cp == quote.unicode() || cp == '\\') {
            out += '\\';
            out += QChar(cp);
            continue;
        }
        if (cp == '\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (cp == '\r') {
            out += QStringLiteral("\\r");
            continue;
        }
        if (cp == '\t') {
            out += QStringLiteral("\\t");
            continue;
        }
        const auto cat = QChar::category(cp);
        const bool printable =
            cp == ' ' || !(cat == QChar::Other_Control || cat == QChar::Other_Format ||
                           cat == QChar::Other_Surrogate || cat == QChar::Other_PrivateUse ||
                           cat == QChar::Other_NotAssigned || cat == QChar::Separator_Line ||
                           cat == QChar::Separator_Paragraph || cat == QChar::Separator_Space);
        if (printable) {
            out += QString::fromUcs4(&cp, 1);
        } else if (cp < 0x100) {
            out += QStringLiteral("\\x%1").arg(static_cast<uint>(cp), 2, 16, QChar('0'));
        } else if (cp < 0x10000) {
            out += QStringLiteral("\\u%1").arg(static_cast<uint>(cp), 4, 16, QChar('0'));
        } else {
            out += QStringLiteral("\\U%1").arg(static_cast<uint>(cp), 8, 16, QChar('0'));
        }
    }
    out += quote;
    return out;
}

// Steps 1 and 2: typed signs and superscript exponents in reader form.
QString normalise_signs(const QString& text) {
    // Bars around a term are its absolute value, as the page writes |x - 2|; bars inside bars
    // pair up wrongly here and leave text the reader refuses.
    static const QRegularExpression bars(QStringLiteral("\\|([^|]+)\\|"));
    QString s = text;
    s.replace(bars, QStringLiteral("abs(\\1)"));
    s.replace(QStringLiteral("^"), QStringLiteral("**"));
    s.replace(QChar(0x00D7), QChar('*'));
    s.replace(QChar(0x00F7), QChar('/'));
    s.replace(QChar(0x2212), QChar('-'));
    s.replace(QChar(0x221A), QStringLiteral("sqrt"));
    auto superscript = [](QChar c) -> int {
        switch (c.unicode()) {
            case 0x2070:
                return 0;
            case 0x00B9:
                return 1;
            case 0x00B2:
                return 2;
            case 0x00B3:
                return 3;
            default:
                if (c.unicode() >= 0x2074 && c.unicode() <= 0x2079) return c.unicode() - 0x2070;
                return -1;
        }
    };
    QString out;
    for (int i = 0; i < s.size();) {
        if (superscript(s[i]) >= 0) {
            out += QStringLiteral("**");
            while (i < s.size() && superscript(s[i]) >= 0) out += QChar('0' + superscript(s[i++]));
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Step 3: an explicit "*" for implied products, function names kept whole.
QString insert_products(const QString& s) {
    enum class U { Digit, Letter, Name, Open, Close, Space, Other };
    struct Unit {
        U type;
        QString text;
    };
    std::vector<Unit> units;
    for (int i = 0; i < s.size();) {
        QChar c = s[i];
        if (latin(c)) {
            bool named = false;
            // The reader's own function names keep whole, longest first: a name that begins
            // another ("sin" of "sinh") must not take its letters.
            for (const QString& n : function_names()) {
                if (QStringView(s).mid(i, n.size()) == n) {
                    units.push_back({U::Name, n});
                    i += static_cast<int>(n.size());
                    named = true;
                    break;
                }
            }
            if (!named) units.push_back({U::Letter, QString(s[i++])});
        } else if (c.isDigit()) {
            units.push_back({U::Digit, QString(s[i++])});
        } else if (c == '(') {
            units.push_back({U::Open, QString(s[i++])});
        } else if (c == ')') {
            units.push_back({U::Close, QString(s[i++])});
        } else if (c == ' ') {
            units.push_back({U::Space, QString(s[i++])});
        } else {
            units.push_back({U::Other, QString(s[i++])});
        }
    }
    QString out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& a = units[i];
        out += a.text;
        if (a.type == U::Space || a.type == U::Other || a.type == U::Open) continue;
        std::size_t j = i + 1;
        while (j < units.size() && units[j].type == U::Space) ++j;
        if (j >= units.size()) continue;
        const U b = units[j].type;
        const bool right = b == U::Letter || b == U::Name || b == U::Open;
        if (a.type == U::Name) {
            // A name runs into what follows only through its brackets; "sinx" and "sin2" are
            // read as the name applied to the operand, not as one longer name.
            if (j == i + 1 && (b == U::Letter || b == U::Name || b == U::Digit)) out += ' ';
            continue;
        }
        if ((a.type == U::Digit || a.type == U::Letter || a.type == U::Close) && right) {
            out += '*';
            i = j - 1;  // the spaces between are dropped
        }
    }
    return out;
}

ReaderOptions implicit_options() {
    ReaderOptions o;
    o.implicit_products = true;
    o.split_names = true;
    return o;
}

ReaderOptions plain_options() {
    ReaderOptions o;
    o.library_names = true;
    return o;
}

// The double nearest to an exact fraction.
double nearest_double(const mpq_class& q) {
    double d = q.get_d();  // truncated towards zero
    if (!std::isfinite(d)) return d;
    double other = std::nextafter(d, q > 0 ? HUGE_VAL : -HUGE_VAL);
    if (!std::isfinite(other)) return d;
    mpq_class dq(d), oq(other);
    mpq_class ed = abs(q - dq), eo = abs(q - oq);
    if (eo < ed) return other;
    if (eo == ed) {
        // ties to even mantissa
        std::int64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return (bits & 1) ? other : d;
    }
    return d;
}

// The double nearest to the square root of a non-negative fraction.
double nearest_sqrt(const mpq_class& q) {
    double s = std::sqrt(nearest_double(q));
    // Past the largest double there is nothing nearer to refine (and GMP stops the program on
    // an infinite double).
    if (!std::isfinite(s)) return s;
    for (int step = 0; step < 4; ++step) {
        double up = std::nextafter(s, HUGE_VAL);
        double down = std::nextafter(s, 0.0);
        mpq_class mid_up = (mpq_class(s) + mpq_class(up)) / 2;
        mpq_class mid_down = (mpq_class(s) + mpq_class(down)) / 2;
        if (mid_up * mid_up < q) {
            s = up;
        } else if (s > 0 && mid_down * mid_down > q) {
            s = down;
        } else {
            break;
        }
    }
    return s;
}

// A number past the largest double was read as infinity: it has no exact value, and GMP's
// conversion of an infinite double stops the whole program.

void require_finite(double value) {
    if (!std::isfinite(value))
        throw ValueError(QString::fromUtf8(math_protocol::kNotFiniteMessage));
}

Expr finite_exact(double value) {
    require_finite(value);
    return Expr::exact(value);
}

}  // namespace

Expr parse_expr_robust(const QString& text) {
    QString error;
    if (text.size() > kMaxTypedLength) {
        error = QStringLiteral("text too long");
    } else {
        const QString s = insert_products(normalise_signs(text));
        try {
            return read_expr(s, implicit_options());
        } catch (const ValueError&) {
        }
        try {
            return read_expr(s, plain_options());
        } catch (const ValueError& e) {
            error = e.message();
        }
    }
    LOGGER.warning(
        QStringLiteral("parse_expr_robust failed: %1 (%2)").arg(python_repr(text), error));
    throw ValueError(kParseError + text);
}

Expr parse_equation(const QString& text) {
    QString s = text.trimmed();
    s.replace(QChar(0x060C), QChar(','));
    int eq = s.indexOf('=');
    if (eq >= 0) {
        Expr lhs = parse_expr_robust(s.left(eq).trimmed());
        Expr rhs = parse_expr_robust(s.mid(eq + 1).trimmed());
        return Expr::eq(lhs, rhs);
    }
    return Expr::eq(parse_expr_robust(s), Expr(0));
}

Expr parse_strict(const QString& text) { return read_expr(text, plain_options()); }

ExprList variables_in(const Expr& e) { return free_symbols(e); }

std::vector<double> extract_numbers(const QString& text) {
    static const QRegularExpression re = text::unicode_regex(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    std::vector<double> out;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString m = text::western_digits(it.next().captured(0));
        out.push_back(m.toDouble());
    }
    return out;
}

StatisticsResult statistics(const std::vector<double>& values) {
    if (values.empty()) throw ValueError(QStringLiteral("mean requires at least one data point"));
    for (double v : values) require_finite(v);
    StatisticsResult r;
    const std::size_t n = values.size();
    r.n = static_cast<int>(n);
    mpq_class sum = 0;
    for (double v : values) sum += mpq_class(v);
    const mpq_class mean = sum / static_cast<long>(n);
    r.mean = nearest_double(mean);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    r.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    // A mode is a value that repeats: with every value once there is none.
    int best = 1;
    for (std::size_t i = 0; i < n; ++i) {
        int count = static_cast<int>(std::count(values.begin(), values.end(), values[i]));
        if (count > best) {
            best = count;
            r.mode = values[i];
        }
    }
    // One variance for both figures (of the whole data, divided by n), so the deviation shown
    // is the square root of the variance shown.
    if (n >= 2) {
        mpq_class ss = 0;
        for (double v : values) {
            mpq_class d = mpq_class(v) - mean;
            ss += d * d;
        }
        r.variance = nearest_double(ss / static_cast<long>(n));
        r.std_dev = nearest_sqrt(ss / static_cast<long>(n));
        // Values near the largest double spread further than any double reaches.
        require_finite(r.variance);
    }
    return r;
}

Expr rectangle_area(double length, double width) {
    return finite_exact(length) * finite_exact(width);
}

Expr rectangle_perimeter(double length, double width) {
    return Expr(2) * (finite_exact(length) + finite_exact(width));
}

Expr pythagorean_hypotenuse(double a, double b) {
    Expr x = finite_exact(a), y = finite_exact(b);
    return sqrt(x * x + y * y);
}

Expr pythagorean_leg(double hypotenuse, double other) {
    Expr h = finite_exact(hypotenuse), o = finite_exact(other);
    return sqrt(h * h - o * o);
}

Expr circle_area(double r) {
    Expr x = finite_exact(r);
    return Expr::pi() * x * x;
}

Expr circle_circumference(double r) { return Expr(2) * Expr::pi() * finite_exact(r); }

}  // namespace qirvano::math
