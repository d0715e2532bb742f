/*
 * Converts between ordinary and small figures one character at a time, through two ten-character
 * tables shared by both directions. Exponent rewriting finds the operator by pattern and hands its
 * digits to the same converter.
 */
#include "utils/superscripts.h"

#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::utils_detail {

namespace {

// A digit's position in the table is its value, so the order must stay 0 to 9. A table is needed
// because ¹, ² and ³ lie apart from the other superscripts in Unicode.
const QString& above_digits() {
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    return digits;
}
const QString& below_digits() {
    static const QString digits = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    return digits;
}

// The pattern's first group must hold the digits; the rest of the match, the operator, is dropped.
QString superscript_matches(const QString& text, const QRegularExpression& pattern) {
    return text::replace_matches(text, pattern, [](const QRegularExpressionMatch& m) {
        return to_small_figures(m.captured(1), SmallFigures::above);
    });
}

}  // namespace

QString to_small_figures(const QString& text, SmallFigures where) {
    const bool above = where == SmallFigures::above;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += (above ? above_digits() : below_digits())[c.unicode() - u'0'];
        else if (c == u'-' || c == QChar(0x2212))
            out += above ? u'⁻' : u'₋';
        else if (c == u'+')
            out += above ? u'⁺' : u'₊';
        else if (!c.isSpace())
            out += c;
    }
    return out;
}

// Both kinds give the same digits, so "₀³" becomes "03": separate the limits before calling.
QString from_small_figures(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const qsizetype above = above_digits().indexOf(c); above >= 0)
            out += QChar(static_cast<char16_t>(u'0' + above));
        else if (const qsizetype below = below_digits().indexOf(c); below >= 0)
            out += QChar(static_cast<char16_t>(u'0' + below));
        else if (c == u'⁻' || c == u'₋')
            out += u'-';
        else if (c == u'⁺' || c == u'₊')
            out += u'+';
        else
            out += c;
    }
    return out;
}

// Digits must follow the operator directly, so "x**-2" and "x^(2)" stay unchanged.
QString exponents_to_superscripts(const QString& text) {
    static const QRegularExpression power = text::unicode_regex(QStringLiteral(R"(\*\*(\p{Nd}+))"));
    static const QRegularExpression caret = text::unicode_regex(QStringLiteral(R"(\^(\p{Nd}+))"));
    return superscript_matches(superscript_matches(text, power), caret);
}

}  // namespace qirvano::utils_detail
