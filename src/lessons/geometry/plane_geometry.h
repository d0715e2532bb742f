// The one geometry of the coordinate plane's square grid from −10 to 10: its unit and edges
// inside a widget, and the mapping between plane coordinates and widget pixels.
#pragma once

#include <QPointF>

class QWidget;

namespace qirvano::geometry {

inline constexpr double PAD_LEFT = 48;
inline constexpr double PAD_RIGHT = 30;
inline constexpr double PAD_TOP = 34;
inline constexpr double PAD_BOTTOM = 42;
inline constexpr double PLANE_HALF_RANGE = 10;  // x and y run from −10 to 10

// Far points are drawn off the widget at this distance at most, so that no pixel coordinate
// overflows when it is converted to a whole number.
inline constexpr double PIXEL_LIMIT = 1e5;

struct PlaneGeometry {
    double unit = 0;  // px per plane unit
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    // Pixel column of x and row of y (y grows upwards), clamped to ±PIXEL_LIMIT.
    double column(double x) const;
    double row(double y) const;
    QPointF to_pixel(double x, double y) const { return {column(x), row(y)}; }
    QPointF origin() const { return to_pixel(0, 0); }
    // Plane coordinates of a pixel, not clamped.
    QPointF to_plane(double px, double py) const;
    // Whether a pixel lies within margin px of the grid square.
    bool near_square(QPointF pixel, double margin) const;
};

// The square grid centred in the padded area of a widget of that size (at least 1 × 1).
PlaneGeometry plane_geometry(double width, double height);
PlaneGeometry plane_geometry(const QWidget* widget);

// Plane coordinates of a widget pixel position; beyond ±10 outside the grid square.
QPointF screen_to_coords(const QWidget* widget, double px, double py);

// A pixel coordinate as the whole number a line is drawn at: clamped, then truncated.
int whole_px(double v);

}  // namespace qirvano::geometry
