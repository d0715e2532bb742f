/*
 * Swaps digits between their Western and Arabic-Indic forms character by character, and replaces
 * number words through a pattern built once from word_to_int(). The digit conversions keep the
 * text's length; the word replacement may change it.
 */
#include "arabic_nlp/digits.h"

#include <QRegularExpression>
#include <algorithm>

#include "arabic_nlp/numbers.h"
#include "core/text_helpers.h"

namespace qirvano::arabic_nlp {

namespace {

constexpr char16_t kArabicZero = 0x0660;

bool is_arabic_indic(QChar c) { return c.unicode() >= 0x0660 && c.unicode() <= 0x0669; }

}  // namespace

QString to_western(const QString& text) {
    QString out = text;
    // The offset from zero carries over: U+0663 - U+0660 = 3, and '0' + 3 is '3'.
    for (QChar& c : out)
        if (is_arabic_indic(c)) c = QChar(u'0' + (c.unicode() - kArabicZero));
    return out;
}

QString to_arabic(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9') c = QChar(kArabicZero + (c.unicode() - u'0'));
    return out;
}

bool contains_digits(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || is_arabic_indic(c); });
}

QString normalize_number_word(const QString& text) {
    // One alternation, longest key first, so that at each place the longest word wins and
    // no replaced digit is read again.
    static const QRegularExpression pattern = [] {
        QStringList keys;
        for (const auto& entry : word_to_int()) keys << entry.first;
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
            return text::cp_length(a) > text::cp_length(b);
        });
        QStringList escaped;
        for (const QString& k : keys) escaped << QRegularExpression::escape(k);
        // The Arabic range is the whole block, so an Arabic-Indic digit or the comma U+060C
        // touching a word blocks its replacement, while a Western digit does not.
        return text::unicode_regex(QStringLiteral("(?<![A-Za-z\\x{0600}-\\x{06FF}])(?:") +
                                   escaped.join(u'|') +
                                   QStringLiteral(")(?![A-Za-z\\x{0600}-\\x{06FF}])"));
    }();
    return text::replace_matches(text, pattern, [](const QRegularExpressionMatch& m) {
        // The dereference relies on word_value() knowing every key of word_to_int(), since the
        // alternatives come from there.
        return QString::number(*word_value(m.captured()));
    });
}

}  // namespace qirvano::arabic_nlp
