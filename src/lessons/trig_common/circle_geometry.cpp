// Circle geometry of the trigonometry boards.
#include "lessons/trig_common/circle_geometry.h"

#include <cmath>
#include <numbers>

namespace qirvano::trig {

double reduce_degrees(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    // fmod of a tiny negative value plus 360 rounds to 360 itself.
    if (r >= 360.0) r = 0.0;
    return r;
}

QPointF point_at(QPointF origin, double degrees, double distance) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {origin.x() + distance * std::cos(a), origin.y() - distance * std::sin(a)};
}

QPointF beside_ray_end(QPointF centre, double radius, double degrees, double distance,
                       bool counter_clockwise_side) {
    const QPointF end = point_on_circle(centre, radius, degrees);
    return point_at(end, degrees + (counter_clockwise_side ? 90.0 : -90.0), distance);
}

}  // namespace qirvano::trig
