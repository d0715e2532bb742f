#include "solver/numbers.h"

#include <cmath>
#include <numeric>

#include "core/text_helpers.h"

namespace qirvano::solver {

QString print_rational(qint64 num, qint64 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 g = std::gcd(num < 0 ? -num : num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (den == 1) return QString::number(num);
    return QString::number(num) + u'/' + QString::number(den);
}

QString print_float15(double value) {
    if (!std::isfinite(value)) return text::float_repr(value);
    if (value == 0.0) return QStringLiteral("0");
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding to fifteen digits can carry into a new leading digit (9.999...→10.00...).
    QString fixed;
    if (exponent >= -5 && exponent < 15) {
        const int decimals = std::max(0, 14 - exponent);
        fixed = QString::number(value, 'f', decimals);
        const QString digits = QString(fixed).remove(u'-').remove(u'.');
        qsizetype lead = 0;
        while (lead < digits.size() && digits[lead] == u'0') ++lead;
        if (digits.size() - lead > 15 && decimals > 0) {
            fixed = QString::number(value, 'f', decimals - 1);
        }
        return fixed;
    }
    QString sci = QString::number(value, 'e', 14);
    return sci;
}

QString print_short(double value) { return text::format_g(value, 6); }

QString print_fixed4(double value) { return QString::number(value, 'f', 4); }

}  // namespace qirvano::solver
