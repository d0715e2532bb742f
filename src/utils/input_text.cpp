/*
 * Turns typed or pasted number text into values, and rewrites exponent forms inside longer
 * expressions as plain decimals. A field's text is stripped of invisible controls, converted to
 * Western digits and signs, matched against one number shape, checked against the field's rules
 * and only then parsed. Expressions take a separate path that expects Western digits already: each
 * match is parsed to test its range, but its output is built from the digit text, so no rounding
 * enters. Both paths share one parser and report refusal in their return value.
 */
#include "utils/input_text.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

#include "core/text_helpers.h"

namespace qirvano::math_text {

namespace {

constexpr char16_t MINUS_SIGN = 0x2212;
constexpr char16_t ARABIC_DECIMAL_SEPARATOR = 0x066B;
constexpr char16_t ARABIC_THOUSANDS_SEPARATOR = 0x066C;

// The whole string must be consumed, so "12x" gives none rather than 12. from_chars accepts
// neither a leading plus nor blanks, so a caller has to remove both first.
std::optional<double> parse_double(const QString& western) {
    const std::string s = western.toStdString();
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; tell them apart by the exponent.
        const auto e = s.find_first_of("eE");
        // "1e-999" has a minus after its "e" and becomes 0.0; "1e999" has none and is refused.
        const bool tiny = e != std::string::npos && s.find('-', e) != std::string::npos;
        if (tiny) return 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Digits that count against a field's bound: leading zeros of the whole part do not.
int significant_digit_count(QStringView mantissa) {
    int count = 0;
    // The point ends the leading stretch, so zeros after it count: "007.50" gives 3 digits and
    // "0.05" gives 2.
    bool leading = true;
    for (QChar c : mantissa) {
        if (c == u'.') {
            leading = false;
            continue;
        }
        if (c < u'0' || c > u'9') continue;
        if (leading && c == u'0') continue;
        leading = false;
        ++count;
    }
    return count;
}

// A mantissa's digits and exponent written out as a plain decimal, exactly.
QString plain_decimal(const QString& whole, const QString& fraction, long long exponent) {
    QString digits = whole + fraction;
    // For "2.5e-3" the digits are "25" and point is 1 - 3 = -2, giving "0." + "00" + "25". For
    // "3e2" point is 3, past the single digit, so two zeros are appended.
    long long point = whole.size() + exponent;  // position of the decimal point in digits
    QString out;
    if (point <= 0) {
        out = u"0."_qs + QString(static_cast<qsizetype>(-point), u'0') + digits;
    } else if (point >= digits.size()) {
        out = digits + QString(static_cast<qsizetype>(point - digits.size()), u'0');
    } else {
        out = digits.left(point) + u'.' + digits.mid(point);
    }
    // Tidy: no leading zeros before the point, no trailing zeros after it.
    if (out.contains(u'.')) {
        while (out.endsWith(u'0')) out.chop(1);
        if (out.endsWith(u'.')) out.chop(1);
    }
    // The zero just before a point and the last remaining character are kept: "007" becomes "7",
    // but "0.5" and "0" stay.
    qsizetype lead = 0;
    while (lead + 1 < out.size() && out[lead] == u'0' && out[lead + 1] != u'.') ++lead;
    out.remove(0, lead);
    return out.isEmpty() ? u"0"_qs : out;
}

}  // namespace

QString clean_input(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !is_invisible_control(text[first].unicode())) ++first;
    // Nothing to remove: the text is returned as it came, without building a new string.
    if (first == text.size()) return text;
    QString out = text.left(first);
    out.reserve(text.size());
    for (qsizetype i = first; i < text.size(); ++i)
        if (!is_invisible_control(text[i].unicode())) out += text[i];
    return out;
}

QString western_number_text(const QString& text) {
    QString out = text::western_digits(clean_input(text));
    out.replace(QChar(MINUS_SIGN), u'-');
    out.replace(QChar(ARABIC_DECIMAL_SEPARATOR), u'.');
    out.remove(QChar(ARABIC_THOUSANDS_SEPARATOR));
    return out;
}

NumberReading read_number(const QString& text, const NumberRules& rules) {
    // Accepts "5." and ".5" but not a lone point, and the anchors refuse anything left over.
    // Groups: sign, mantissa, exponent.
    static const QRegularExpression shape(
        QStringLiteral("^([+-]?)([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE]([+-]?[0-9]+))?$"));
    const QString western = western_number_text(text).trimmed();
    if (western.isEmpty()) return {std::nullopt, NumberError::empty};
    const QRegularExpressionMatch m = shape.match(western);
    if (!m.hasMatch()) return {std::nullopt, NumberError::not_a_number};
    const bool has_exponent = m.capturedLength(3) > 0;
    const QString mantissa = m.captured(2);
    if ((has_exponent && !rules.exponent_form) || (!rules.negative && m.captured(1) == u"-"_qs))
        return {std::nullopt, NumberError::not_a_number};
    // Only the mantissa is counted, so the exponent's digits never make a number too long.
    if (significant_digit_count(mantissa) > rules.max_digits)
        return {std::nullopt, NumberError::too_long};
    const std::optional<double> value = parse_double(western.startsWith(u'+') ? western.mid(1)
                                                                               : western);
    if (!value || !std::isfinite(*value)) return {std::nullopt, NumberError::not_finite};
    // The value decides, not the spelling: without decimals "2.0" still passes and "2.5" does not.
    if (!rules.decimals && *value != std::floor(*value))
        return {std::nullopt, NumberError::not_a_number};
    // "-0" is zero for a pupil.
    return {*value == 0 ? 0.0 : *value, NumberError::none};
}

const QString& exponent_form_pattern() {
    // The lookbehind keeps a match from starting inside a name or number, as in "x2e3". Digits in
    // the lookahead stop backtracking from accepting a shortened exponent, such as "2e3" out of
    // "2e35x".
    static const QString pattern = QStringLiteral(
        "(?<![A-Za-z0-9_.])([0-9]+)(?:\\.([0-9]+))?[eE]([+-]?[0-9]+)(?![A-Za-z0-9_(])");
    return pattern;
}

std::optional<QString> expand_exponent_forms(const QString& text, int max_digits) {
    static const QRegularExpression form(exponent_form_pattern());
    // The callback cannot stop the replacement, so a failure is noted here and the whole result is
    // dropped afterwards.
    bool ok = true;
    QString out = text::replace_matches(text, form, [&](const QRegularExpressionMatch& m) {
        const QString whole = m.captured(1);
        const QString fraction = m.captured(2);
        bool exponent_ok = false;
        const long long exponent = m.captured(3).toLongLong(&exponent_ok);
        const std::optional<double> value = parse_double(m.captured(0));
        // The exponent is bounded before any zeros are written, which limits the padding. With the
        // default 400, "1e-999" parses as 0.0 yet is refused, since 999 exceeds 400 + 1.
        if (!exponent_ok || !value || !std::isfinite(*value) ||
            std::llabs(exponent) > max_digits + whole.size() + fraction.size()) {
            ok = false;
            return m.captured(0);
        }
        const QString plain = plain_decimal(whole, fraction, exponent);
        // The extra one leaves room for the decimal point; a zero before the point counts as a
        // digit.
        if (plain.size() > max_digits + 1) ok = false;
        return plain;
    });
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace qirvano::math_text
