/*
 * Fits a square grid into a widget and converts between plane coordinates and pixels. The free
 * functions build a PlaneGeometry from the current size, and its methods derive every position
 * from the stored unit and edges, so a geometry must be rebuilt after a resize.
 */
#include "lessons/geometry/plane_geometry.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qirvano::geometry {

namespace {

// NaN would pass through std::clamp unchanged, and converting it to int is undefined, so it
// becomes 0 first.
double clamp_pixel(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -PIXEL_LIMIT, PIXEL_LIMIT);
}

}  // namespace

double PlaneGeometry::column(double x) const {
    return clamp_pixel(left + (x + PLANE_HALF_RANGE) * unit);
}

double PlaneGeometry::row(double y) const {
    return clamp_pixel(top + (PLANE_HALF_RANGE - y) * unit);
}

QPointF PlaneGeometry::to_plane(double px, double py) const {
    const double u = unit != 0 ? unit : 1e-9;  // a widget too small for any grid
    return {(px - left) / u - PLANE_HALF_RANGE, PLANE_HALF_RANGE - (py - top) / u};
}

bool PlaneGeometry::near_square(QPointF pixel, double margin) const {
    return pixel.x() >= left - margin && pixel.x() <= right + margin &&
           pixel.y() >= top - margin && pixel.y() <= bottom + margin;
}

PlaneGeometry plane_geometry(double width, double height) {
    const double w = std::max(1.0, width);
    const double h = std::max(1.0, height);
    const double usable_w = w - PAD_LEFT - PAD_RIGHT;
    const double usable_h = h - PAD_TOP - PAD_BOTTOM;
    const double span = 2 * PLANE_HALF_RANGE;
    PlaneGeometry g;
    // The tighter direction sets the unit and the other is centred. At 478 × 276 the usable area
    // is 400 × 200, so unit is min(20, 10) = 10, left is 48 + 100 = 148 and top stays 34.
    g.unit = std::min(usable_w / span, usable_h / span);
    g.left = PAD_LEFT + (usable_w - span * g.unit) / 2;
    g.top = PAD_TOP + (usable_h - span * g.unit) / 2;
    g.right = g.left + span * g.unit;
    g.bottom = g.top + span * g.unit;
    return g;
}

PlaneGeometry plane_geometry(const QWidget* widget) {
    return plane_geometry(widget->width(), widget->height());
}

QPointF screen_to_coords(const QWidget* widget, double px, double py) {
    return plane_geometry(widget).to_plane(px, py);
}

int whole_px(double v) { return static_cast<int>(clamp_pixel(v)); }

}  // namespace qirvano::geometry
