/*
 * Paints the grid, the labelled points and one phase of the plotting animation, laid out afresh
 * from the widget's size at each paint. prepare_animation sets the target, begin_step picks the
 * phase, and the running animation feeds _t through _on_progress_value; each of these schedules a
 * repaint. Call prepare_animation before begin_step, since phases 4 to 8 draw from the target.
 * Grid, points, phase and card are painted in that order, so later layers cover earlier ones.
 */
#include "lessons/geometry/coordinate_plane.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "lessons/kit/text_sizes.h"
#include "lessons/geometry/plane_paint.h"
#include "ui/board_fx.h"

namespace qirvano::geometry {

using namespace coordinate_geometry;

namespace {

const QColor SWEEP_X("#4FC3F7");
const QColor SWEEP_Y("#B39DDB");
const QColor ORIGIN_RINGS("#FFD54F");
const QColor TICK_DOT("#EF5350");

// The phases whose painting reads _t: the two axis sweeps and the walk to the point. The others
// draw a still picture.
bool is_progressive(int phase) { return phase == 1 || phase == 2 || phase == 5; }

}  // namespace

int phase_four_reach(double v) {
    if (v == 0) return 2;
    // Floor plus one lands strictly past the value: 2.5 gives 3, 4 and -4 give 5, and 10 would
    // give 11 but is held at 10, the edge of the grid.
    return static_cast<int>(std::clamp(std::floor(std::fabs(v)) + 1, 1.0, 10.0));
}

CoordinatePlane::CoordinatePlane(QWidget* parent) : QWidget(parent), _anim(new QVariantAnimation(this)) {
    setMinimumSize(440, 400);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setEasingCurve(QEasingCurve::InOutSine);
    connect(_anim, &QVariantAnimation::valueChanged, this, &CoordinatePlane::_on_progress_value);
}

void CoordinatePlane::_on_progress_value(const QVariant& value) {
    bool ok = false;
    const double t = value.toDouble(&ok);
    // The last good _t stays, because the painting code multiplies it into coordinates without
    // checking it.
    if (!ok || std::isnan(t)) return;
    _t = t;
    update();
}

void CoordinatePlane::set_points(const QList<LabelledPoint>& points) {
    _points = points;
    stop_animation();
}

void CoordinatePlane::clear_points() {
    _points.clear();
    stop_animation();
    // An empty label is what makes paint_plane leave out the side card; set_points keeps the
    // target, so there the card stays.
    _target = LabelledPoint{};
    update();
}

void CoordinatePlane::prepare_animation(double x, double y, const QString& label) {
    _target = {x, y, label};
    // Phase 0 until begin_step is called, so a target that is also in the list is drawn like any
    // other point in the meantime.
    _anim_step = 0;
    _t = 0.0;
    _anim->stop();
    update();
}

void CoordinatePlane::begin_step(int step, double duration_ms) {
    _anim_step = std::clamp(step, 0, 8);
    // Stopped before _t is set, so that no further value of the previous phase can overwrite it.
    _anim->stop();
    if (is_progressive(_anim_step)) {
        // NaN has to be replaced before the clamp, which compares values and would let it through
        // to the cast to int. 0 becomes 3000, while 900 or a negative duration is raised to 1500.
        double ms = std::isnan(duration_ms) || duration_ms == 0 ? 3000.0 : duration_ms;
        // The upper limit is one day, 86400000 ms, which fits in the int that setDuration takes.
        ms = std::clamp(ms, 1500.0, 24.0 * 3600 * 1000);
        _anim->setDuration(static_cast<int>(ms));
        _t = 0.0;
        _anim->start();
    } else {
        _t = 1.0;
    }
    update();
}

void CoordinatePlane::stop_animation() {
    _anim->stop();
    _anim_step = 0;
    _t = 0.0;
    update();
}

void CoordinatePlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_plane(p);
}

void CoordinatePlane::paint_plane(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(BG_TOP));
    const PlaneGeometry g = plane_geometry(this);
    paint_grid(p, g);
    paint_points(p, g);
    paint_phase(p, g);
    if (!_target.label.isEmpty()) paint_side_card(p);
}

void CoordinatePlane::paint_grid(QPainter& p, const PlaneGeometry& g) const {
    const QPointF o = g.origin();
    p.setPen(QPen(QColor(GRID), 1));
    for (int k = -10; k <= 10; ++k) {
        // The lines through 0 are left to the axes, drawn afterwards with a wider pen.
        if (k == 0) continue;
        const int x = whole_px(g.column(k));
        const int y = whole_px(g.row(k));
        p.drawLine(x, whole_px(g.top), x, whole_px(g.bottom));
        p.drawLine(whole_px(g.left), y, whole_px(g.right), y);
    }
    const QColor axis(AXIS);
    p.setPen(QPen(axis, 2));
    p.drawLine(whole_px(g.left), whole_px(o.y()), whole_px(g.right), whole_px(o.y()));
    p.drawLine(whole_px(o.x()), whole_px(g.top), whole_px(o.x()), whole_px(g.bottom));

    p.setPen(Qt::NoPen);
    p.setBrush(axis);
    // Each arrowhead is 16 px long and 16 px wide and its tip reaches 14 px beyond the grid
    // square, so the margin around the square must leave room for it.
    p.drawPolygon(QPolygonF({QPointF(g.right - 2, o.y() - 8), QPointF(g.right - 2, o.y() + 8),
                             QPointF(g.right + 14, o.y())}));
    p.drawPolygon(QPolygonF({QPointF(o.x() - 8, g.top + 2), QPointF(o.x() + 8, g.top + 2),
                             QPointF(o.x(), g.top - 14)}));
    p.setBrush(Qt::NoBrush);

    const QFont ticks = board_font(this, kit::BODY_TEXT_PT, false);
    const QColor tick_colour(GRID_TEXT);
    for (const BoardLabel& l : tick_labels(g, ticks))
        paint_text(p, l.rect, l.text, ticks, tick_colour, l.alignment);

    const QFont names = board_font(this, 11, true);
    for (const BoardLabel& l : axis_name_labels(g))
        paint_text(p, l.rect, l.text, names, axis, l.alignment);
}

// The y name spans 44 to 18 px left of its axis, clear of the arrowhead's 8 px half width, and is
// never placed further left than the grid.
QList<BoardLabel> CoordinatePlane::axis_name_labels(const PlaneGeometry& g) const {
    const QPointF o = g.origin();
    return {{QRectF(g.right + 2, o.y() - 22, 26, 16), QStringLiteral("س"),
             Qt::AlignLeft | Qt::AlignVCenter},
            {QRectF(std::max(g.left, o.x() - 44), g.top + 2, 26, 16), QStringLiteral("ص"),
             Qt::AlignRight | Qt::AlignVCenter}};
}

// Uses the same font and helpers as paint_grid, so the rectangles reported are the ones painted. A
// change of tick font has to be made in both.
QList<BoardLabel> CoordinatePlane::label_layout() const {
    const PlaneGeometry g = plane_geometry(this);
    return tick_labels(g, board_font(this, kit::BODY_TEXT_PT, false)) + axis_name_labels(g);
}

QList<BoardLabel> tick_labels(const PlaneGeometry& g, const QFont& font) {
    const QFontMetricsF fm(font);
    const QPointF o = g.origin();
    const double h = std::max(14.0, fm.height());
    const double widest = fm.horizontalAdvance(QStringLiteral("-10")) + 4;
    // The smallest step whose neighbouring numbers leave a gap between them.
    auto step_for = [&](double needed) {
        // For example, with 20 px a unit and 30 px needed, step 1 gives 20 and fails, and step 2
        // gives 40 and is taken. Each step divides 10, so the loops below always reach the number
        // at the grid's edge.
        for (int s : {1, 2, 5, 10})
            if (s * g.unit >= needed) return s;
        return 10;
    };
    const int x_step = step_for(widest + 4);
    const int y_step = step_for(h + 2);

    QList<BoardLabel> out;
    // The label placed first wins, so the order of calls is the priority: 0, then the x numbers,
    // then the y numbers, each axis from the origin outwards.
    auto place = [&](const BoardLabel& l) {
        for (const BoardLabel& other : out)
            if (l.rect.intersects(other.rect)) return;
        out.append(l);
    };
    const double zero_w = fm.horizontalAdvance(QStringLiteral("0")) + 6;
    // Below and left of the origin, out of the way of the first numbers of both axes.
    place({QRectF(o.x() - zero_w - 2, o.y() + 5, zero_w, h), QStringLiteral("0"), Qt::AlignCenter});
    for (int k = x_step; k <= 10; k += x_step) {
        for (int v : {k, -k}) {
            const QString n = QString::number(v);
            const double w = fm.horizontalAdvance(n) + 4;
            place({QRectF(g.column(v) - w / 2, o.y() + 5, w, h), n, Qt::AlignCenter});
        }
    }
    for (int k = y_step; k <= 10; k += y_step) {
        for (int v : {k, -k}) {
            const QString n = QString::number(v);
            const double w = fm.horizontalAdvance(n) + 4;
            // The y numbers stand right of their axis, centred on their grid line, while the 0
            // stands left of it.
            place({QRectF(o.x() + 6, g.row(v) - h / 2, w, h), n, Qt::AlignLeft | Qt::AlignVCenter});
        }
    }
    return out;
}

void CoordinatePlane::paint_label(QPainter& p, QPointF dot, const QString& label) const {
    paint_text(p, QRectF(dot.x() + 12, dot.y() - 30, 150, 24), label, board_font(this, 11, true),
               QColor(LABEL), Qt::AlignLeft | Qt::AlignVCenter);
}

void CoordinatePlane::paint_points(QPainter& p, const PlaneGeometry& g) const {
    const QColor point(POINT);
    const QColor ring(POINT_RING);
    for (const LabelledPoint& pt : _points) {
        // While a phase is showing, paint_phase alone draws the target; otherwise its finished dot
        // would give away the answer from phase 1. The match needs equal x, y and label, so
        // another point at the same place under a different letter is still drawn.
        if (_anim_step > 0 && pt == _target) continue;
        const QPointF px = g.to_pixel(pt.x, pt.y);
        if (!g.near_square(px, 30)) continue;
        paint_guides(p, px, g.origin(), point);
        paint_halo(p, px, 22, point);
        paint_ringed_dot(p, px, 14, point, ring, 2);
        paint_label(p, px, pt.label);
    }
}

void CoordinatePlane::paint_sweep(QPainter& p, const PlaneGeometry& g, bool horizontal) const {
    const QPointF o = g.origin();
    const QColor colour = horizontal ? SWEEP_X : SWEEP_Y;
    // Along the axis: first from the origin to the positive end, then to the negative end.
    const double positive = horizontal ? g.right - o.x() : o.y() - g.top;
    const double negative = horizontal ? o.x() - g.left : g.bottom - o.y();
    double from = 0, to = 0, head = 0;  // signed distances from the origin, positive way
    // With 200 px on each side, _t = 0.25 fills 0 to 100 with the head at 100. At 0.75 the
    // positive side is full, the fill reaches back to -100 and the head is there. Just past 0.5
    // the head jumps from the positive end to the origin.
    if (_t <= 0.5) {
        to = positive * _t / 0.5;
        head = to;
    } else {
        to = positive;
        from = -negative * (_t - 0.5) / 0.5;
        head = from;
    }
    auto at = [&](double d) {
        // Screen y grows downwards, so a positive distance is subtracted to go up.
        return horizontal ? QPointF(o.x() + d, o.y()) : QPointF(o.x(), o.y() - d);
    };
    const QPointF a = at(from), b = at(to), h = at(head);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(colour, 70));
    // In the vertical case b is the upper end, as to is never below from, so it supplies the top
    // corner and the rectangle keeps a positive height.
    p.drawRect(horizontal ? QRectF(QPointF(a.x(), o.y() - 7), QPointF(b.x(), o.y() + 7))
                          : QRectF(QPointF(o.x() - 7, b.y()), QPointF(o.x() + 7, a.y())));
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    QRadialGradient glow(h, 16);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(1, with_alpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(h, 16, 16);
    p.restore();
}

void CoordinatePlane::paint_walk(QPainter& p, const PlaneGeometry& g) const {
    const double x = _target.x, y = _target.y;
    double dx = 0, dy = 0;
    // Off both axes, x takes the first half and y the second: for (3, 4), _t = 0.25 gives (1.5, 0)
    // and _t = 0.75 gives (3, 2). On an axis the single move takes the whole time, so (0, 4) is at
    // (0, 2) when _t = 0.5. At the origin the dot stays put.
    if (x != 0 && y != 0) {
        if (_t < 0.5) {
            dx = x * _t / 0.5;
        } else {
            dx = x;
            dy = y * (_t - 0.5) / 0.5;
        }
    } else if (x == 0 && y != 0) {
        dy = y * _t;
    } else if (y == 0 && x != 0) {
        dx = x * _t;
    }
    const QPointF o = g.origin();
    const QPointF dot = g.to_pixel(dx, dy);
    p.save();
    if (x == 0 && y == 0) {
        // One full pulse a phase: the radius starts and ends at 20 and swings between 26 and 14.
        const double r = 14 + 12 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * _t));
        p.setPen(QPen(ORIGIN_RINGS, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(o, r, r);
    }
    p.setPen(QPen(SWEEP_X, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The corner lies on the x axis level with the dot. During the x move it coincides with the
    // dot, so only one straight piece shows.
    p.drawPolyline(QPolygonF({o, QPointF(dot.x(), o.y()), dot}));
    QRadialGradient glow(dot, 18);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(0.5, SWEEP_X);
    glow.setColorAt(1, with_alpha(SWEEP_X, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(dot, 18, 18);
    p.restore();
    paint_ringed_dot(p, dot, 12, Qt::white, SWEEP_X, 2);
}

void CoordinatePlane::paint_phase(QPainter& p, const PlaneGeometry& g) const {
    const QPointF o = g.origin();
    switch (_anim_step) {
        case 1:
            paint_sweep(p, g, true);
            return;
        case 2:
            paint_sweep(p, g, false);
            return;
        case 3:
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ORIGIN_RINGS, 3));
            p.drawEllipse(o, 12, 12);
            p.setPen(QPen(ORIGIN_RINGS, 1));
            p.drawEllipse(o, 18, 18);
            p.restore();
            return;
        case 4: {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(TICK_DOT);
            const int a = phase_four_reach(_target.x), b = phase_four_reach(_target.y);
            // Marks both directions whatever the target's sign, skipping the origin: a target x of
            // 3 reaches 4, which gives eight dots.
            for (int k = -a; k <= a; ++k)
                if (k) p.drawEllipse(g.to_pixel(k, 0), 2, 2);
            for (int k = -b; k <= b; ++k)
                if (k) p.drawEllipse(g.to_pixel(0, k), 2, 2);
            p.restore();
            return;
        }
        case 5:
            paint_walk(p, g);
            return;
        // These three share the dot at its final place; phase 7 adds the guides and phase 8 the
        // label.
        case 6:
        case 7:
        case 8: {
            const QPointF dot = g.to_pixel(_target.x, _target.y);
            // A point on an axis gets no guides: one would have no length and the other would run
            // along the axis.
            if (_anim_step == 7 && _target.x != 0 && _target.y != 0)
                paint_guides(p, dot, o, QColor(POINT));
            paint_halo(p, dot, 22, QColor(POINT));
            paint_ringed_dot(p, dot, 14, QColor(POINT), QColor(POINT_RING), 2);
            if (_anim_step == 8) paint_label(p, dot, _target.label);
            return;
        }
        default:
            return;
    }
}

void CoordinatePlane::paint_side_card(QPainter& p) const {
    // 16% of the board's width, held between 205 and 275: a width of 1000 gives 160, raised to
    // 205; 1500 gives 240; 2000 gives 320, cut to 275.
    const double w = std::min(275, std::max(205, static_cast<int>(width() * 0.16)));
    const QRectF card(width() - 24 - w, (height() - 92) / 2.0, w, 92);
    paint_card(p, card, 14, with_alpha(QColor("#102440"), 238), QColor("#4F8CFF"), 2);
    paint_text(p, QRectF(card.left() + 12, card.top() + 10, w - 24, 28), QStringLiteral("النقطة"),
               board_font(this, 14, true), QColor("#9FC5FF"), Qt::AlignCenter);
    paint_text(p, QRectF(card.left() + 12, card.top() + 39, w - 24, 40), _target.label,
               board_font(this, 20, true), QColor("#69F0AE"), Qt::AlignCenter, true);
}

}  // namespace qirvano::geometry
