// Points and angles on a painted circle, in degrees counter-clockwise from the positive x
// axis with the screen's y axis pointing down.
#pragma once

#include <QPointF>

namespace qirvano::trig {

// The angle brought into [0, 360): 370 -> 10, -30 -> 330, 360 -> 0.
double reduce_degrees(double degrees);

// The point at the given distance from origin in the direction of the angle:
// (x + d cos a, y - d sin a).
QPointF point_at(QPointF origin, double degrees, double distance);

// The point of the angle on the circle of that centre and radius.
inline QPointF point_on_circle(QPointF centre, double radius, double degrees) {
    return point_at(centre, degrees, radius);
}

// Where a ray's label goes: the point that lies `distance` pixels from the ray's end at right
// angles to the ray, on its counter-clockwise side or on its clockwise side.
QPointF beside_ray_end(QPointF centre, double radius, double degrees, double distance,
                       bool counter_clockwise_side);

}  // namespace qirvano::trig
