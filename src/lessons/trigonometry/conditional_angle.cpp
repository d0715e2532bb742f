// Angles in an open interval that satisfy a ratio's value and another ratio's sign.
#include "lessons/trigonometry/conditional_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/errors.h"
#include "lessons/trig_common/circle_geometry.h"
#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

int conditional_quadrant(double angle) {
    const double r = reduce_degrees(angle);
    if (r > 0 && r < 90) return 1;
    if (r < 180) return 2;
    if (r < 270) return 3;
    return 4;
}

QString interval_order_message() {
    return QStringLiteral("يجب أن يكون الحد الأدنى للفترة أصغر من الحد الأعلى.");
}

QString value_unreadable_message() {
    return QStringLiteral("لم أفهم القيمة: اكتب عددًا عشريًا مثل 0.5 أو -0.766، أو √3.");
}

QString interval_width_message() {
    return QStringLiteral("الفترة أطول من اللازم: اكتب فترة لا يزيد طولها على أربع دورات (1440°).");
}

ConditionalAnswer solve_conditional_angle(TrigFunc func, double value, double lower, double upper,
                                          std::optional<TrigFunc> other_func,
                                          const QString& other_sign) {
    if (!(lower < upper)) throw ValueError(interval_order_message());
    if (!std::isfinite(lower) || !std::isfinite(upper) || upper - lower > CONDITIONAL_MAX_WIDTH)
        throw ValueError(interval_width_message());
    if (!std::isfinite(value)) throw ValueError(value_unreadable_message());
    if (const auto why = value_refusal(func, value)) throw ValueError(*why);

    ConditionalAnswer out;
    out.theta = reference_angle(func, value);
    const double t = out.theta;
    const bool positive = value >= 0;
    QList<double> bases;
    switch (func) {
        case TrigFunc::sin:
            bases = positive ? QList<double>{t, 180 - t} : QList<double>{180 + t, 360 - t};
            break;
        case TrigFunc::cos:
            bases = positive ? QList<double>{t, 360 - t} : QList<double>{180 - t, 180 + t};
            break;
        default:
            bases = positive ? QList<double>{t, 180 + t} : QList<double>{180 - t, 360 - t};
            break;
    }

    const int sign_index = other_func ? quad_sign_index(*other_func) : -1;
    const QString wanted = other_sign == sign_positive() ? sign_positive() : sign_negative();
    QList<double> kept;
    for (double base : bases) {
        // Every turn that can reach into the interval, taken from its bounds.
        // The interval spans at most four turns, so at most seven values of k qualify; the
        // bound also keeps bounds too large for whole turns from looping.
        const double k_low = std::floor((lower - base) / 360.0);
        const double k_high = std::ceil((upper - base) / 360.0);
        for (int i = 0; i < 8 && k_low + i <= k_high; ++i) {
            const double a = base + 360.0 * (k_low + i);
            if (!(lower < a && a < upper)) continue;
            // On an axis the other ratio is 0 or does not exist: neither sign holds there.
            if (sign_index >= 0 && on_an_axis(a)) continue;
            if (sign_index >= 0 &&
                QUAD_SIGNS(conditional_quadrant(a))[static_cast<size_t>(sign_index)] != wanted)
                continue;
            const bool near = std::any_of(kept.begin(), kept.end(),
                                          [a](double b) { return std::fabs(a - b) < 0.001; });
            if (!near) kept << a;
        }
    }
    std::sort(kept.begin(), kept.end());
    out.answers = kept;
    return out;
}

}  // namespace qirvano::trig
