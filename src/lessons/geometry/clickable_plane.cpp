/*
 * Turns mouse positions over the plane into coordinates snapped to half units. Presses and moves
 * both go through snapped_at, so the crosshair marks the very spot a left click there would emit.
 * Moves keep that spot in _hover, the only state held here, and a repaint then draws the crosshair
 * over the base picture.
 */
#include "lessons/geometry/clickable_plane.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/text_helpers.h"
#include "lessons/geometry/plane_paint.h"

namespace qirvano::geometry {

using namespace coordinate_geometry;

ClickablePlane::ClickablePlane(QWidget* parent) : CoordinatePlane(parent) {
    // Without tracking, Qt sends move events only while a button is held, and the crosshair would
    // not follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

double ClickablePlane::snap(double value) {
    // Rounding yields a whole number before halving, so a small negative value gives plain 0.
    const double doubled = text::round_half_even(value * 2);
    return (doubled == 0 ? 0.0 : doubled) / 2;
}

void ClickablePlane::set_hover(std::optional<QPointF> hover) {
    _hover = hover;
    update();
}

QPointF ClickablePlane::snapped_at(QPointF position) const {
    const QPointF c = screen_to_coords(this, position.x(), position.y());
    return {snap(c.x()), snap(c.y())};
}

void ClickablePlane::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPointF c = snapped_at(event->position());
        emit point_picked(c.x(), c.y());
    }
    CoordinatePlane::mousePressEvent(event);
}

void ClickablePlane::mouseMoveEvent(QMouseEvent* event) {
    set_hover(snapped_at(event->position()));
    CoordinatePlane::mouseMoveEvent(event);
}

void ClickablePlane::leaveEvent(QEvent* event) {
    set_hover(std::nullopt);
    CoordinatePlane::leaveEvent(event);
}

void ClickablePlane::paintEvent(QPaintEvent*) {
    // The base paintEvent is not called: paint_clickable draws the base picture itself, with this
    // same painter.
    QPainter p(this);
    paint_clickable(p);
}

void ClickablePlane::paint_clickable(QPainter& p) const {
    paint_plane(p);
    if (!_hover) return;
    const PlaneGeometry g = plane_geometry(this);
    const QPointF px = g.to_pixel(_hover->x(), _hover->y());
    const QPointF o = g.origin();
    const QColor point(POINT);
    p.save();
    p.setPen(QPen(point, 1, Qt::DashLine));
    // One line drops to the x axis, the other runs across to the y axis.
    p.drawLine(QPointF(px.x(), px.y()), QPointF(px.x(), o.y()));
    p.drawLine(QPointF(px.x(), px.y()), QPointF(o.x(), px.y()));
    p.setPen(QPen(QColor(POINT_RING), 1));
    p.setBrush(point);
    p.drawEllipse(QRectF(whole_px(px.x() - 4), whole_px(px.y() - 4), 8, 8));
    p.restore();
}

}  // namespace qirvano::geometry
