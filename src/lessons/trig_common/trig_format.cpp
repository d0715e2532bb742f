// Number formats of the trigonometry lessons.
#include "lessons/trig_common/trig_format.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/text_helpers.h"

namespace qirvano::trig {

QString fixed_decimals(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (decimals < 0) decimals = 0;
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string buf(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, value);
    buf.resize(static_cast<size_t>(size));
    return QString::fromStdString(buf);
}

QString short_form(double value) { return text::format_g(value, 6); }

}  // namespace qirvano::trig
