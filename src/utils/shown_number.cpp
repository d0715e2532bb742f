#include "utils/shown_number.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/text_helpers.h"
#include "utils/superscripts.h"

namespace qirvano::math_text {

namespace {

QString without_trailing_zeros(QString fixed) {
    if (!fixed.contains(u'.')) return fixed;
    while (fixed.endsWith(u'0')) fixed.chop(1);
    if (fixed.endsWith(u'.')) fixed.chop(1);
    return fixed;
}

QString fixed_text(double value, int decimals) {
    // Values written this way stay below the school-form bound: a few dozen characters.
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    QString out = without_trailing_zeros(QString::fromLatin1(buf, res.ptr - buf));
    if (out == u"-0"_qs) out = u"0"_qs;
    return out;
}

QString superscript_exponent(int exponent) {
    return utils_detail::to_small_figures(QString::number(exponent),
                                          utils_detail::SmallFigures::above);
}

QString school_form(double value, int significant) {
    // printf's %e rounds the mantissa correctly and carries into the exponent (9.9999999e16
    // becomes 1.000000e+17).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    const std::string s(buf);
    const auto e = s.find('e');
    const QString mantissa = without_trailing_zeros(QString::fromStdString(s.substr(0, e)));
    const int exponent = std::atoi(s.c_str() + e + 1);
    if (mantissa == u"1"_qs) return u"10"_qs + superscript_exponent(exponent);
    if (mantissa == u"-1"_qs) return u"-10"_qs + superscript_exponent(exponent);
    return mantissa + u" × 10"_qs + superscript_exponent(exponent);
}

}  // namespace

QString shown_number(double value, const NumberStyle& style) {
    if (std::isnan(value)) return u"غير معرّف"_qs;
    if (std::isinf(value)) return value > 0 ? u"∞"_qs : u"-∞"_qs;
    if (value == 0) return u"0"_qs;
    const double magnitude = std::fabs(value);
    if (magnitude >= style.school_form_from) return school_form(value, 7);
    // What rounds to zero at the shown decimals would read as "0": a pupil meets such values
    // only as very small quantities, written in school form.
    const double smallest = std::pow(10.0, -style.max_decimals) / 2;
    if (magnitude < smallest) return school_form(value, 7);
    if (value == std::floor(value)) return fixed_text(value, 0);
    return fixed_text(text::round_half_even(value, style.max_decimals), style.max_decimals);
}

QString shown_numbers_in(const QString& text, const NumberStyle& style) {
    // A literal in program print: digits, an optional fraction, an optional exponent, not
    // glued to a letter or a digit before it (that digit belongs to a name such as "x2").
    static const QRegularExpression literal(QStringLiteral(
        "(?<![A-Za-z_0-9.])([0-9]+(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)(?![A-Za-z_0-9(])"));
    return text::replace_matches(text, literal, [&](const QRegularExpressionMatch& m) {
        const QString literal_text = m.captured(1);
        const bool plain_whole = !literal_text.contains(u'.') && !literal_text.contains(u'e') &&
                                 !literal_text.contains(u'E');
        // Whole numbers are already in their shown form, whatever their length.
        if (plain_whole) return literal_text;
        const std::string s = literal_text.toStdString();
        double value = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
        if (res.ec != std::errc() || !std::isfinite(value)) return literal_text;
        return shown_number(value, style);
    });
}

}  // namespace qirvano::math_text
