/*
 * Formats and rounds doubles, escapes, splits and rewrites text, counts and slices it by code
 * point, and finds near fractions with small denominators. The functions share no state and need
 * no order of calls. Most work in one pass from the left, copying or counting as they go. The
 * rounding of tens and upward and the fraction search run on exact GMP numbers, so no binary error
 * enters before the last step back to double or to 64 bits.
 */
#include "core/text_helpers.h"

#include <gmpxx.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qirvano::text {

QString float_repr(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    char buf[64];
    // Without a precision argument to_chars gives the fewest digits that read back as the same
    // double. The scientific form is asked for so that digits and exponent can be taken apart:
    // 1234.5 gives "1.2345e+03", so digits "12345" and exponent 3.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);  // "-d.ddde+XX"
    const bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    const auto e_pos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e_pos + 1);
    std::string digits = sci.substr(0, e_pos);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

    std::string out;
    if (exponent < -4 || exponent >= 16) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp_buf[16];
        std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        out += exp_buf;
    } else if (exponent < 0) {
        // 0.00123 has digits "123" and exponent -3: two zeros go between the point and the digits.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t int_len = static_cast<size_t>(exponent) + 1;
        // Too few digits for the integer part are filled with zeros: 1500 has digits "15" and
        // exponent 3, so int_len is 4 and the text is "1500.0". With 1234.5 the digits are split
        // after the fourth instead.
        if (digits.size() <= int_len) {
            out = digits + std::string(int_len - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, int_len) + "." + digits.substr(int_len);
        }
    }
    if (negative) out.insert(0, "-");
    return QString::fromStdString(out);
}

QString format_g(double value, int precision) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    return QString::fromLatin1(buf);
}

double round_half_even(double value, int ndigits) {
    if (!std::isfinite(value) || value == 0) return value;
    // Beyond these bounds every double is already exact, or rounds to zero.
    if (ndigits > 323) return value;
    // The product is a zero that keeps the sign of value.
    if (ndigits < -308) return 0.0 * value;
    if (ndigits >= 0) {
        // printf rounds the exact binary value, ties to even: what correct rounding needs.
        const int size = std::snprintf(nullptr, 0, "%.*f", ndigits, value);
        // The length is measured first because it varies widely: 1e308 with many decimals needs
        // hundreds of characters. The extra byte holds the terminator.
        std::string buf(static_cast<size_t>(size) + 1, '\0');
        std::snprintf(buf.data(), buf.size(), "%.*f", ndigits, value);
        return std::strtod(buf.c_str(), nullptr);
    }
    // Exact arithmetic: the double over 10^k, rounded half to even, times 10^k.
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(-ndigits));
    const mpq_class q = mpq_class(value) / mpq_class(scale);
    mpz_class floor_q;
    // Floor, not truncation, keeps frac in [0, 1) for negative values too. For -25 at ndigits -1,
    // q is -5/2, the floor is -3 and frac is 1/2; -3 is odd, so it becomes -2 and the result is
    // -20. For 25 the floor 2 is even and stays, giving 20.
    mpz_fdiv_q(floor_q.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    const mpq_class frac = q - mpq_class(floor_q);
    const int half = cmp(frac, mpq_class(1, 2));
    if (half > 0 || (half == 0 && mpz_odd_p(floor_q.get_mpz_t()))) floor_q += 1;
    const mpz_class rounded = floor_q * scale;
    const double result = std::strtod(rounded.get_str().c_str(), nullptr);
    // GMP integers have no negative zero, so the sign is put back here: -3 rounded to tens gives
    // -0.0.
    return result == 0 ? 0.0 * value : result;
}

// One pass over the input means the & of an entity just written is not escaped again. Text that
// was escaped before the call is escaped a second time: "&lt;" becomes "&amp;lt;".
QString html_escape(const QString& text, bool quote) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '"':
                out += quote ? QStringLiteral("&quot;") : QStringLiteral("\"");
                break;
            case '\'':
                out += quote ? QStringLiteral("&#x27;") : QStringLiteral("'");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QRegularExpression unicode_regex(const QString& pattern, QRegularExpression::PatternOptions extra) {
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
}

qsizetype cp_length(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts once; a lone surrogate counts as one code point of its own.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

// An index past the end gives text.size() and a negative one gives 0, so the result can be used
// for slicing directly. The walk starts at the beginning on each call.
qsizetype cp_to_utf16_index(const QString& text, qsizetype cp_index) {
    qsizetype i = 0;
    for (qsizetype n = 0; n < cp_index && i < text.size(); ++n) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++i;
    }
    return i;
}

// An index that falls inside a surrogate pair counts the whole pair: for a text holding just one
// pair, both 1 and 2 give 1.
qsizetype utf16_to_cp_index(const QString& text, qsizetype utf16_index) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < utf16_index && i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

QString cp_mid(const QString& text, qsizetype start, qsizetype length) {
    const qsizetype from = cp_to_utf16_index(text, start);
    if (length < 0) return text.mid(from);
    const qsizetype to = cp_to_utf16_index(text, start + length);
    return text.mid(from, to - from);
}

// A separator at either end leaves an empty piece there: "+a" on "(\\+)" gives ["", "+", "a"].
// Without a match the list holds the whole text.
QStringList split_keep(const QString& text, const QRegularExpression& separator) {
    QStringList parts;
    qsizetype last = 0;
    auto it = separator.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        parts.append(text.mid(last, m.capturedStart(0) - last));
        // Groups after the last one that took part in the match add nothing to the list.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g) parts.append(m.captured(g));
        last = m.capturedEnd(0);
    }
    parts.append(text.mid(last));
    return parts;
}

QString replace_all_ordered(const QString& text, const QList<QPair<QString, QString>>& table) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [key, value] : table) {
            // An empty key would match everywhere without moving i, and the loop would not end.
            // Since the first match wins, a longer key has to stand before a key that is its
            // prefix.
            if (!key.isEmpty() && QStringView(text).mid(i).startsWith(key)) {
                out += value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

int digit_value(QChar c) {
    // The category test comes first because characters such as superscript two also carry a digit
    // value without being decimal digits.
    if (c.category() != QChar::Number_DecimalDigit) return -1;
    return c.digitValue();
}

// Each digit is exchanged in place, one unit for one, so indices into text stay valid for the
// result. Digits stored as surrogate pairs stay as they are.
QString western_digits(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int d = digit_value(out[i]);
        if (d >= 0) out[i] = QChar(u'0' + d);
    }
    return out;
}

namespace {

mpz_class mpz_of(std::int64_t v) { return mpz_class(std::to_string(v)); }

Fraction64 to_fraction64(const mpq_class& q) {
    // Through text: long is 32 bits on Windows, so GMP's long accessors cannot carry int64.
    const auto to_i64 = [](const mpz_class& z) {
        // The size counts the bits of the magnitude without the sign, so 2^63 - 1 passes and -2^63
        // is refused.
        if (mpz_sizeinbase(z.get_mpz_t(), 2) > 63)
            throw std::overflow_error("fraction does not fit 64 bits");
        return static_cast<std::int64_t>(std::strtoll(z.get_str().c_str(), nullptr, 10));
    };
    return {to_i64(q.get_num()), to_i64(q.get_den())};
}

// Walks the continued fraction of self, with p0/q0 and p1/q1 as the last two convergents, until
// the next denominator would pass max_den. Needs self in lowest terms and max_den at least 1. For
// 314159/100000 and 100 the convergents are 3/1 and 22/7, and the next denominator is 106, so the
// loop stops. As self's own denominator is above max_den, it stops before d reaches 0.
mpq_class limit(const mpq_class& self, const mpz_class& max_den) {
    if (self.get_den() <= max_den) return self;
    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    mpz_class n = self.get_num(), d = self.get_den();
    while (true) {
        mpz_class a;
        mpz_fdiv_q(a.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
        mpz_class q2 = q0 + a * q1;
        if (q2 > max_den) break;
        mpz_class np1 = p0 + a * p1;
        p0 = p1;
        q0 = q1;
        p1 = np1;
        q1 = q2;
        mpz_class nd = n - a * d;
        n = d;
        d = nd;
    }
    mpz_class k;
    // The largest k that keeps q0 + k * q1 within max_den gives the other candidate. In the
    // example k is (100 - 1) / 7 = 14, and bound1 is 311/99.
    mpz_fdiv_q(k.get_mpz_t(), mpz_class(max_den - q0).get_mpz_t(), q1.get_mpz_t());
    mpq_class bound1(p0 + k * p1, q0 + k * q1);
    mpq_class bound2(p1, q1);
    bound1.canonicalize();
    bound2.canonicalize();
    // 311/99 lies closer than 22/7 and wins. A tie goes to bound2: 1/2 limited to denominator 1
    // gives 0, not 1.
    return abs(bound2 - self) <= abs(bound1 - self) ? bound2 : bound1;
}

}  // namespace

Fraction64 limit_denominator(std::int64_t num, std::int64_t den, std::int64_t max_denominator) {
    if (den == 0) throw std::domain_error("zero denominator");
    if (max_denominator < 1) throw std::invalid_argument("max_denominator should be at least 1");
    mpq_class q{mpz_of(num), mpz_of(den)};
    // limit compares denominators, so the fraction must be in lowest terms with a positive
    // denominator: 2/-4 becomes -1/2.
    q.canonicalize();
    return to_fraction64(limit(q, mpz_of(max_denominator)));
}

Fraction64 limit_denominator(double value, std::int64_t max_denominator) {
    if (!std::isfinite(value)) throw std::domain_error("cannot convert to a fraction");
    if (max_denominator < 1) throw std::invalid_argument("max_denominator should be at least 1");
    // 0.1 becomes a fraction with a denominator of 2^55, which limit brings back to 1/10 for a
    // maximum of 10. A magnitude of 2^63 or more ends in to_fraction64's overflow_error.
    mpq_class q(value);  // exact
    return to_fraction64(limit(q, mpz_of(max_denominator)));
}

}  // namespace qirvano::text
