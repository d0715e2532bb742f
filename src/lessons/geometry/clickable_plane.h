// The coordinate plane on which a left click picks a point snapped to the nearest half unit,
// with a dashed crosshair that follows the mouse.
#pragma once

#include <optional>

#include "lessons/geometry/coordinate_plane.h"

namespace qirvano::geometry {

class ClickablePlane : public CoordinatePlane {
    Q_OBJECT
public:
    explicit ClickablePlane(QWidget* parent = nullptr);

    // The nearest multiple of 0.5, ties to the even double: 1.25 -> 1, 1.75 -> 2, -0.2 -> 0.
    static double snap(double value);

    std::optional<QPointF> hover() const { return _hover; }
    void set_hover(std::optional<QPointF> hover);

signals:
    void point_picked(double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The base picture and the crosshair; subclasses paint on top of it.
    void paint_clickable(QPainter& p) const;
    // The snapped plane coordinates of a widget position.
    QPointF snapped_at(QPointF position) const;

private:
    std::optional<QPointF> _hover;
};

}  // namespace qirvano::geometry
