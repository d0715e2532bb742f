// How large a typed angle the trigonometry lessons take: beyond a million degrees the sweeps,
// arcs and floating values stop meaning anything to a pupil (10^20 degrees has no exact
// remainder left in a double, 10^400 is infinite).
#pragma once

#include <QString>
#include <cmath>

namespace qirvano::trig {

inline constexpr double MAX_ANGLE_DEGREES = 1e6;

inline bool angle_in_bounds(double degrees) {
    return std::isfinite(degrees) && std::fabs(degrees) <= MAX_ANGLE_DEGREES;
}

// What a lesson shows for an angle beyond the bound.
inline QString angle_bound_message() {
    return QStringLiteral("الزاوية كبيرة جدًا: اكتب زاوية لا يزيد مقدارها على 1000000°.");
}

}  // namespace qirvano::trig
