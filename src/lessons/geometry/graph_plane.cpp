#include "lessons/geometry/graph_plane.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "lessons/geometry/plane_paint.h"

namespace qirvano::geometry {

using namespace line_graph;

GraphPlane::GraphPlane(QWidget* parent) : CoordinatePlane(parent), _reveal(new QVariantAnimation(this)) {
    _reveal->setStartValue(0.0);
    _reveal->setEndValue(1.0);
    _reveal->setDuration(REVEAL_MS);
    _reveal->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_reveal, &QVariantAnimation::valueChanged, this, &GraphPlane::_on_reveal_value);
}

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
    _reveal->stop();
    _progress = 0.0;
    _reveal->start();
    update();
}

void GraphPlane::clear_line() {
    _line.reset();
    _label.clear();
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

    const double reach = start + (end - start) * std::min(1.0, 1.15 * _progress);
    paint_card(p, QRectF(QPointF(g.column(start), row - 8), QPointF(g.column(reach), row + 8)), 8,
               with_alpha(domain, 62), domain, 0);
    p.save();
    p.setPen(QPen(domain, 1, Qt::DashLine));
    for (const double x : {start, end})
        p.drawLine(QPointF(g.column(x), row - 12), QPointF(g.column(x), row + 12));
    p.restore();

    paint_line_runs(p, g, line_runs(m, c), QColor(LINE_GLOW), QColor(LINE_COLOR), _progress);

    if (_progress > 0.72) {
        const double a = std::min(1.0, (_progress - 0.72) / 0.28);
        for (const double x : {start, end}) {
            const double y = m * x + c;
            if (y < -10 || y > 10) continue;
            const QPointF px = g.to_pixel(x, y);
            paint_halo(p, px, 16, QColor(POINT), a);
            paint_ringed_dot(p, px, 12, with_alpha(QColor(POINT), static_cast<int>(255 * a)),
                             Qt::white, 2);
        }
    }
    if (_progress >= 0.84 && !_label.isEmpty()) {
        const double xq = start + 0.7 * (end - start);
        const double bottom = g.row(m * xq + c) + 4;
        paint_text(p, QRectF(g.column(start) + 12, bottom - 26, 200, 26), _label,
                   board_font(this, 13, true), QColor(LINE_COLOR),
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
}

}  // namespace qirvano::geometry
