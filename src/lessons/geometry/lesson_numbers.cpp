#include "lessons/geometry/lesson_numbers.h"

#include <QRegularExpression>
#include <cmath>

#include "core/text_helpers.h"

namespace qirvano::geometry {

std::optional<double> read_finite_number(const QString& text) {
    bool ok = false;
    const double value = text::western_digits(text).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QList<double> signed_numbers_in(const QString& text) {
    static const QRegularExpression number = text::unicode_regex(QStringLiteral("[+-]?\\d*\\.?\\d+"));
    QList<double> out;
    auto it = number.globalMatch(text);
    while (it.hasNext()) {
        if (const auto value = read_finite_number(it.next().captured(0))) out.append(*value);
    }
    return out;
}

}  // namespace qirvano::geometry
