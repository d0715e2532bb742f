#include "lessons/geometry/lesson_numbers.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

std::optional<double> read_finite_number(const QString& text) {
    // The layer's reading is finite by itself.
    return math_text::read_number(text).value;
}

std::optional<QList<double>> signed_numbers_in(const QString& text) {
    // Only Western digits are expanded; the Arabic decimal separator stays a separator here.
    const std::optional<QString> expanded =
        math_text::expand_exponent_forms(text::western_digits(math_text::clean_input(text)));
    if (!expanded) return std::nullopt;
    static const QRegularExpression number = text::unicode_regex(QStringLiteral("[+-]?\\d*\\.?\\d+"));
    QList<double> out;
    auto it = number.globalMatch(*expanded);
    while (it.hasNext()) {
        const auto value = read_finite_number(it.next().captured(0));
        if (!value) return std::nullopt;
        out.append(*value);
    }
    return out;
}

QString two_decimals(double v) { return math_text::shown_number(text::round_half_even(v, 2)); }

}  // namespace qirvano::geometry
