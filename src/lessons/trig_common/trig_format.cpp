// Number formats of the trigonometry lessons.
#include "lessons/trig_common/trig_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text_helpers.h"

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

QString short_form(double value) { return text::format_g(value, 6); }

}  // namespace qirvano::trig
