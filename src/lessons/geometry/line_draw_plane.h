// The clickable plane of the two-point line lesson: two clicked points, the line through them
// across the whole grid, and its equation in a box on the plane.
#pragma once

#include <QRectF>
#include <optional>

#include "lessons/geometry/clickable_plane.h"

namespace qirvano::geometry {

namespace line_picker {
inline constexpr const char* LINE_COLOR = "#4FC3F7";
inline constexpr const char* LINE_GLOW = "#4FC3F7";
inline constexpr const char* POINT = "#69F0AE";
}  // namespace line_picker

// A completed line: vertical at x, or y = m·x + c.
struct DrawnLine {
    bool vertical = false;
    double x = 0;
    double m = 0;
    double c = 0;
};

class LineDrawPlane : public ClickablePlane {
    Q_OBJECT
public:
    explicit LineDrawPlane(QWidget* parent = nullptr);

    // Reset hook: forgets both points.
    Q_INVOKABLE void clear_line();

    std::optional<QPointF> first_point() const { return _first; }
    std::optional<QPointF> second_point() const { return _second; }
    // The line of the two chosen points, when both are set.
    std::optional<DrawnLine> line() const;

    // Where the equation card and the prompt stand at the present size.
    QRectF equation_box() const;
    QRectF prompt_box() const;

signals:
    void line_drawn(const qirvano::geometry::DrawnLine& line);
    void state_changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paint_point(QPainter& p, const PlaneGeometry& g, QPointF point,
                     const QString& letter) const;
    void paint_prompt(QPainter& p, const QString& text, const QColor& color) const;

    std::optional<QPointF> _first;
    std::optional<QPointF> _second;
};

}  // namespace qirvano::geometry
