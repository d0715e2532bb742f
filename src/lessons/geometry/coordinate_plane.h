// The painted coordinate plane of the geometry lessons: a square grid from −10 to 10 with
// arrowed axes, labelled points, the side card and an eight-phase animation that shows how
// the newest point is plotted.
#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "lessons/geometry/plane_geometry.h"

class QPainter;
class QVariantAnimation;

namespace qirvano::geometry {

namespace coordinate_geometry {
inline constexpr const char* GRID_TEXT = "#5F7B9C";
inline constexpr const char* AXIS = "#4F8CFF";
inline constexpr const char* POINT = "#69F0AE";
inline constexpr const char* POINT_RING = "#FFFFFF";
inline constexpr const char* LABEL = "#EDF2FC";
}  // namespace coordinate_geometry

struct LabelledPoint {
    double x = 0;
    double y = 0;
    QString label;
    friend bool operator==(const LabelledPoint&, const LabelledPoint&) = default;
};

// One text the board paints and the rectangle it takes.
struct BoardLabel {
    QRectF rect;
    QString text;
    int alignment = Qt::AlignCenter;
};

// The tick numbers that keep apart on the grid: "0" at the origin first, then the numbers of
// the x ticks and of the y ticks at the smallest step of 1, 2, 5 or 10 whose numbers have
// room at this unit; a number that would still touch one already placed is left out.
QList<BoardLabel> tick_labels(const PlaneGeometry& g, const QFont& font);

// How far phase 4 marks the ticks of an axis for a target coordinate: up to the whole number
// past it, 1 to 10, and 2 for a coordinate of 0.
int phase_four_reach(double coordinate);

class CoordinatePlane : public QWidget {
    Q_OBJECT
public:
    explicit CoordinatePlane(QWidget* parent = nullptr);

    // A copy of the list, every point drawn; the animation stops, the target and card stay.
    void set_points(const QList<LabelledPoint>& points);
    // The point whose plotting the phases show; the side card shows its label from now on.
    void prepare_animation(double x, double y, const QString& label);
    // Shows phase step (clamped to 0..8). Phases 1, 2 and 5 draw over max(1500, duration_ms)
    // ms, a duration of 0 counting as 3000; the others show at once.
    void begin_step(int step, double duration_ms = 0);

    // Where the board's fixed texts stand at its present size: tick numbers and axis names,
    // and what a subclass adds (none of them over another, none off the board).
    virtual QList<BoardLabel> label_layout() const;

    // Reset hooks, called by name when a lesson's drawings are reset.
    Q_INVOKABLE void clear_points();
    Q_INVOKABLE void stop_animation();

    const QList<LabelledPoint>& points() const { return _points; }
    int phase() const { return _anim_step; }
    double progress() const { return _t; }
    LabelledPoint target() const { return _target; }
    QVariantAnimation* progress_animation() const { return _anim; }
    // Feeds one eased value as the running animation would (a value that is no number is
    // ignored).
    void _on_progress_value(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The base picture; a subclass paints its own layer after it with a new painter.
    void paint_plane(QPainter& p) const;

private:
    void paint_grid(QPainter& p, const PlaneGeometry& g) const;
    QList<BoardLabel> axis_name_labels(const PlaneGeometry& g) const;
    void paint_points(QPainter& p, const PlaneGeometry& g) const;
    void paint_phase(QPainter& p, const PlaneGeometry& g) const;
    void paint_sweep(QPainter& p, const PlaneGeometry& g, bool horizontal) const;
    void paint_walk(QPainter& p, const PlaneGeometry& g) const;
    void paint_side_card(QPainter& p) const;
    void paint_label(QPainter& p, QPointF dot, const QString& label) const;

    QList<LabelledPoint> _points;
    int _anim_step = 0;
    double _t = 0.0;
    LabelledPoint _target;
    QVariantAnimation* _anim;
};

}  // namespace qirvano::geometry
