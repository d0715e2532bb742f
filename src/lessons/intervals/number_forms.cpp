#include "lessons/intervals/number_forms.h"

#include <QLocale>
#include <cmath>

#include "core/text_helpers.h"
#include "utils/arabic_speech.h"

namespace qirvano::intervals {

namespace {

bool is_decimal_digit(QChar c) { return c.category() == QChar::Number_DecimalDigit; }

// Digits of one script or another from pos on, written as Western digits; how many.
qsizetype take_digits(const QString& text, qsizetype pos, QString& out) {
    qsizetype n = 0;
    while (pos + n < text.size() && is_decimal_digit(text[pos + n])) {
        out += QChar(u'0' + text[pos + n].digitValue());
        ++n;
    }
    return n;
}

bool is_whole(double value) { return std::isfinite(value) && value == std::floor(value); }

// The words of a whole magnitude below 100, "سالب " before a negative one.
QString words_with_sign(double value) {
    const QString words =
        arabic_speech::int_to_arabic_words(static_cast<long long>(std::fabs(value)));
    return value < 0 ? QStringLiteral("سالب ") + words : words;
}

}  // namespace

std::optional<double> read_decimal(const QString& text, bool allow_exponent) {
    QString western;
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) western += text[pos++];
    const qsizetype whole = take_digits(text, pos, western);
    pos += whole;
    qsizetype fraction = 0;
    if (pos < text.size() && text[pos] == u'.') {
        western += u'.';
        fraction = take_digits(text, ++pos, western);
        pos += fraction;
    }
    if (whole + fraction == 0) return std::nullopt;
    if (allow_exponent && pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        western += u'e';
        ++pos;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) western += text[pos++];
        const qsizetype exponent = take_digits(text, pos, western);
        if (exponent == 0) return std::nullopt;
        pos += exponent;
    }
    if (pos != text.size()) return std::nullopt;
    // A number too large for a double does not read (ok is false), nor does anything but a
    // finite value.
    bool ok = false;
    const double value = QLocale::c().toDouble(western, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString short_number(double value) { return text::format_g(value, 6); }

QString plain_decimal(double value) {
    // From 10^16 on a double no longer holds every digit of a whole number: its integer
    // would show digits the pupil never typed, so the shortest text ("1e+20") stands.
    if (is_whole(value) && std::fabs(value) < 1e16)
        return QString::number(value == 0 ? 0.0 : value, 'f', 0);
    return text::float_repr(value);
}

QString interval_spoken_number(double value) {
    if (!is_whole(value)) return text::float_repr(value);
    if (std::fabs(value) < 100) return words_with_sign(value);
    const QString digits = plain_decimal(std::fabs(value));
    return value < 0 ? QStringLiteral("سالب ") + digits : digits;
}

QString inequality_spoken_number(double value) {
    if (is_whole(value) && std::fabs(value) < 100) return words_with_sign(value);
    return plain_decimal(value);
}

}  // namespace qirvano::intervals
