/*
 * Draws one straight line y = slope·x + intercept over the coordinate grid and animates its
 * appearance. set_line() stores the line and restarts the animation, whose ticks reach
 * _on_reveal_value() and carry _progress from 0 to 1, with a repaint for each accepted value.
 * paintEvent() takes its stages from _progress: the domain band grows, the line follows, then the
 * end points fade in and the label appears. label_rect() finds a free place for the equation text
 * and serves both the painting and label_layout(), so the two agree on where it stands.
 */
#include "lessons/geometry/graph_plane.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "lessons/geometry/plane_paint.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

using namespace line_graph;

// The animation is a child of the plane, so Qt deletes it with the widget. Nothing starts it here;
// only set_line() does.
GraphPlane::GraphPlane(QWidget* parent) : CoordinatePlane(parent), _reveal(new QVariantAnimation(this)) {
    _reveal->setStartValue(0.0);
    _reveal->setEndValue(1.0);
    _reveal->setDuration(REVEAL_MS);
    _reveal->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_reveal, &QVariantAnimation::valueChanged, this, &GraphPlane::_on_reveal_value);
}

// A value that does not convert to a double, or is NaN, is dropped and the last progress stays.
// The rest is clamped to 0..1, the range the painting's fractions rely on.
void GraphPlane::_on_reveal_value(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || std::isnan(v)) return;
    _progress = std::clamp(v, 0.0, 1.0);
    update();
}

void GraphPlane::set_line(double slope, double intercept, double domain_start,
                          double domain_end, const QString& label) {
    _line = LinearProblem{slope, intercept, domain_start, domain_end};
    _label = label;
    // start() does nothing on a running animation, so it is stopped first; otherwise a second line
    // would join the first one's reveal halfway.
    _reveal->stop();
    _progress = 0.0;
    _reveal->start();
    update();
}

void GraphPlane::clear_line() {
    _line.reset();
    _label.clear();
    // Stopped before _progress is set, so that no later tick overwrites the resting value 1.
    _reveal->stop();
    _progress = 1.0;
    update();
}

void GraphPlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_plane(p);
    if (!_line) return;
    const PlaneGeometry g = plane_geometry(this);
    const double row = g.origin().y();
    const double start = _line->domain_start, end = _line->domain_end;
    const double m = _line->slope, c = _line->intercept;
    const QColor domain(DOMAIN);

    // The factor 1.15 lets the band run ahead of the reveal: it is full at a progress of about
    // 0.87. For a domain of -3 to 3 at progress 0.5, reach is -3 + 6 · 0.575 = 0.45.
    const double reach = start + (end - start) * std::min(1.0, 1.15 * _progress);
    paint_card(p, QRectF(QPointF(g.column(start), row - 8), QPointF(g.column(reach), row + 8)), 8,
               with_alpha(domain, 62), domain, 0);
    // Saved and restored so that the dashed pen does not reach the drawing below.
    p.save();
    p.setPen(QPen(domain, 1, Qt::DashLine));
    for (const double x : {start, end})
        p.drawLine(QPointF(g.column(x), row - 12), QPointF(g.column(x), row + 12));
    p.restore();

    paint_line_runs(p, g, line_runs(m, c), QColor(LINE_GLOW), QColor(LINE_COLOR), _progress);

    // These thresholds compare the eased value, not the time elapsed. The end points fade in over
    // the last 0.28: at 0.86 the opacity is 0.14 / 0.28 = 0.5.
    if (_progress > 0.72) {
        const double a = std::min(1.0, (_progress - 0.72) / 0.28);
        for (const double x : {start, end}) {
            const double y = m * x + c;
            // An end point above or below the grid's -10..10 gets no dot.
            if (y < -10 || y > 10) continue;
            const QPointF px = g.to_pixel(x, y);
            paint_halo(p, px, 16, QColor(POINT), a);
            paint_ringed_dot(p, px, 12, with_alpha(QColor(POINT), static_cast<int>(255 * a)),
                             Qt::white, 2);
        }
    }
    if (_progress >= 0.84 && !_label.isEmpty())
        paint_text(p, label_rect(), _label, board_font(this, 13, true), QColor(LINE_COLOR),
                   Qt::AlignCenter);
}

// Computed afresh on each call from the widget's present geometry and font. A null rectangle means
// there is no label to place.
QRectF GraphPlane::label_rect() const {
    if (!_line || _label.isEmpty()) return {};
    const PlaneGeometry g = plane_geometry(this);
    const QFontMetricsF fm(board_font(this, 13, true));
    const double w = fm.horizontalAdvance(math_text::isolated_math(_label)) + 12;
    const double h = std::max(26.0, fm.height() + 6);
    const double m = _line->slope;
    const double c = _line->intercept;
    const QRectF grid(g.left + 4, g.top + 4, g.right - g.left - 8, g.bottom - g.top - 8);
    QList<QRectF> taken;
    // The base version is named on purpose: this class's label_layout() calls label_rect(), so the
    // virtual call would recurse without end.
    for (const BoardLabel& l : CoordinatePlane::label_layout()) taken << l.rect;

    // The line's pixels over the box's columns, with room for its glow.
    auto crosses_line = [&](const QRectF& r) {
        // Only the x of each converted point is used, so the pixel row 0 is arbitrary. A straight
        // line never turns back, so its rows at the two ends bound it over the whole box.
        const QPointF a = g.to_plane(r.left() - 6, 0);
        const QPointF b = g.to_plane(r.right() + 6, 0);
        const double ya = g.row(m * a.x() + c);
        const double yb = g.row(m * b.x() + c);
        return std::min(ya, yb) <= r.bottom() + 6 && std::max(ya, yb) >= r.top() - 6;
    };
    auto fits = [&](const QRectF& r) {
        if (!grid.contains(r) || crosses_line(r)) return false;
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF& t) { return t.intersects(r); });
    };
    // Beside a point of the drawn part first, nearest its right end; then the grid's corners.
    const double start = _line->domain_start;
    const double end = _line->domain_end;
    // Fractions of the domain in order of preference: for -3 to 3 they try x = 1.2, then 0, then
    // 2.1. At each point the box is tried above right, above left, below right and below left.
    for (const double t : {0.7, 0.5, 0.85, 0.3, 0.15, 1.0, 0.0}) {
        const double x = start + t * (end - start);
        const double y = m * x + c;
        if (y < -10 || y > 10) continue;
        const QPointF px = g.to_pixel(x, y);
        for (const QPointF corner :
             {QPointF(px.x() + 10, px.y() - h - 10), QPointF(px.x() - w - 10, px.y() - h - 10),
              QPointF(px.x() + 10, px.y() + 10), QPointF(px.x() - w - 10, px.y() + 10)}) {
            const QRectF r(corner, QSizeF(w, h));
            if (fits(r)) return r;
        }
    }
    for (const QRectF& r : {QRectF(grid.left() + 6, grid.top() + 6, w, h),
                            QRectF(grid.right() - w - 6, grid.top() + 6, w, h),
                            QRectF(grid.left() + 6, grid.bottom() - h - 6, w, h),
                            QRectF(grid.right() - w - 6, grid.bottom() - h - 6, w, h)})
        if (fits(r)) return r;
    // A line through every corner region: the top left corner, inside the grid.
    return QRectF(grid.left() + 6, grid.top() + 6, w, h);
}

QList<BoardLabel> GraphPlane::label_layout() const {
    QList<BoardLabel> out = CoordinatePlane::label_layout();
    // The label is listed as soon as the line is set, even while the reveal has not yet reached
    // the 0.84 at which it is painted.
    if (const QRectF r = label_rect(); !r.isNull()) out.append({r, _label, Qt::AlignCenter});
    return out;
}

}  // namespace qirvano::geometry
