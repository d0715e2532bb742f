// Number formats of the trigonometry lessons.
#include "lessons/trig_common/trig_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::trig {

QString fixed_decimals(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The largest double has 309 whole digits; with at most 20 decimals it fits.
    decimals = std::clamp(decimals, 0, 20);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return QString::fromLatin1(buf);
}

QString angle_decimals(double degrees, int decimals) {
    if (!std::isfinite(degrees)) return fixed_decimals(degrees, decimals);
    const double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-9) return fixed_decimals(degrees, decimals);
    const QString text = fixed_decimals(degrees, decimals);
    for (int more = decimals + 1; text.toDouble() == quarter && more <= ANGLE_MAX_DECIMALS;
         ++more) {
        const QString longer = fixed_decimals(degrees, more);
        if (longer.toDouble() != quarter) return longer;
    }
    // Still a quarter turn at six decimals: an answer worked from a rounded value (1/√2 as
    // 0.7071067812 gives 89.99999994°), written as that quarter turn.
    return text;
}

QString short_form(double value) { return math_text::shown_number(value); }

QString short_form_plain(double value) {
    const QString g = text::format_g(value, 6);
    const qsizetype e = g.indexOf(u'e');
    if (e < 0 || !std::isfinite(value)) return g;
    // Move the point of the mantissa by the exponent.
    QString mantissa = g.left(e);
    const int exponent = g.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    if (negative) mantissa.remove(0, 1);
    const qsizetype point = mantissa.indexOf(u'.');
    QString digits = mantissa;
    digits.remove(u'.');
    qsizetype whole = (point < 0 ? mantissa.size() : point) + exponent;
    if (whole <= 0) {
        digits = QString(-whole, u'0') + digits;
        whole = 0;
    } else if (whole > digits.size()) {
        digits += QString(whole - digits.size(), u'0');
    }
    QString out = digits.left(whole);
    QString fraction = digits.mid(whole);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    if (out.isEmpty()) out = QStringLiteral("0");
    if (!fraction.isEmpty()) out += u'.' + fraction;
    return negative ? u'-' + out : out;
}

}  // namespace qirvano::trig
