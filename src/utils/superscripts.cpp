#include "utils/superscripts.h"

#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::utils_detail {

namespace {

constexpr char16_t kSuperscripts[10] = {u'⁰', u'¹', u'²', u'³', u'⁴', u'⁵', u'⁶', u'⁷', u'⁸', u'⁹'};

QString superscript_matches(const QString& text, const QRegularExpression& pattern) {
    return text::replace_matches(text, pattern, [](const QRegularExpressionMatch& m) {
        return to_superscript_digits(m.captured(1));
    });
}

}  // namespace

QString to_superscript_digits(const QString& digits) {
    QString out = digits;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c >= u'0' && c <= u'9') out[i] = QChar(kSuperscripts[c - u'0']);
    }
    return out;
}

QString exponents_to_superscripts(const QString& text) {
    static const QRegularExpression power = text::unicode_regex(QStringLiteral(R"(\*\*(\p{Nd}+))"));
    static const QRegularExpression caret = text::unicode_regex(QStringLiteral(R"(\^(\p{Nd}+))"));
    return superscript_matches(superscript_matches(text, power), caret);
}

}  // namespace qirvano::utils_detail
