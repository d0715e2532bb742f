// Number and text formats that the system's texts are written in, one helper each.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace qirvano::text {

// The shortest decimal text that reads back as the same double, in the usual programming
// form: "0.5", "1.0", "1e-05", "1e+16", "inf", "nan", "-0.0".
QString float_repr(double value);

// printf's %g with the given precision: "3.14159", "1e-05", "100000", "1e+06".
QString format_g(double value, int precision = 6);

// Rounds half to even at ndigits decimals, on the decimal value the double stands for
// (round(2.675, 2) is 2.67 because 2.675 is stored just below it).
double round_half_even(double value, int ndigits = 0);

// Escapes &, <, >, " and ' (as &#x27;) for HTML text and attributes.
QString html_escape(const QString& text, bool quote = true);

// A pattern whose \w, \d, \b and \s know every script.
QRegularExpression unicode_regex(const QString& pattern,
                                 QRegularExpression::PatternOptions extra = {});

// Code points, not UTF-16 units: length, slicing and index conversion.
qsizetype cp_length(const QString& text);
QString cp_mid(const QString& text, qsizetype start, qsizetype length = -1);
qsizetype cp_to_utf16_index(const QString& text, qsizetype cp_index);
qsizetype utf16_to_cp_index(const QString& text, qsizetype utf16_index);

// Splits on a pattern and keeps the captured separators between the pieces, as a split with
// a capturing group does ("a+b" on "(\\+)" gives ["a", "+", "b"]).
QStringList split_keep(const QString& text, const QRegularExpression& separator);

// Every match of the pattern replaced by what make(match) returns, scanning left to right and
// never re-reading text already replaced (a substitution with a function). A text without a
// match comes back as it is.
template <typename Make>
QString replace_matches(const QString& text, const QRegularExpression& pattern, Make&& make) {
    auto it = pattern.globalMatch(text);
    if (!it.hasNext()) return text;
    QString out;
    out.reserve(text.size() + text.size() / 2);
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += make(m);
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

// Replaces every key of the ordered table, scanning left to right, never re-reading text
// already replaced; at one position the first key of the table that matches wins.
QString replace_all_ordered(const QString& text, const QList<QPair<QString, QString>>& table);

// The invisible controls that carry no mathematics: the direction marks and embeddings
// (U+200E, U+200F, U+061C, U+202A-U+202E), the isolates (U+2066-U+2069), the zero-width
// space, non-joiner and joiner (U+200B-U+200D) and the byte-order mark.
inline bool is_invisible_control(char16_t c) {
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The Arabic block of every text rule: U+0600 to U+06FF.
inline bool is_arabic_block(QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; }

// The numeric value of a digit of any script (Arabic-Indic, Persian, Western...), or -1.
int digit_value(QChar c);
// Digits of every script written as Western digits; other characters unchanged.
QString western_digits(const QString& text);

// The closest fraction with a denominator at most max_denominator, as Fraction's
// limit_denominator finds it. Numerator and denominator of value in lowest terms.
struct Fraction64 {
    std::int64_t num = 0;
    std::int64_t den = 1;
};
Fraction64 limit_denominator(std::int64_t num, std::int64_t den, std::int64_t max_denominator);
// The exact fraction of a double (every double is a dyadic rational), then limited.
Fraction64 limit_denominator(double value, std::int64_t max_denominator);

}  // namespace qirvano::text
