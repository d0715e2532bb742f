#include "lessons/intervals/number_forms.h"

#include <cmath>

#include "core/text_helpers.h"
#include "utils/arabic_speech.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

bool is_whole(double value) { return std::isfinite(value) && value == std::floor(value); }

// The words of a whole magnitude below 100, "سالب " before a negative one.
QString words_with_sign(double value) {
    const QString words =
        arabic_speech::int_to_arabic_words(static_cast<long long>(std::fabs(value)));
    return value < 0 ? QStringLiteral("سالب ") + words : words;
}

}  // namespace

std::optional<double> read_decimal(const QString& text, bool allow_exponent) {
    math_text::NumberRules rules;
    rules.exponent_form = allow_exponent;
    return math_text::read_number(text, rules).value;
}

QString short_number(double value) { return math_text::shown_number(value); }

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
