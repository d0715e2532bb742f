// Painting and sweeping the angle sketch.
#include "lessons/trig_ratios/angle_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/circle_geometry.h"
#include "lessons/trig_common/painted_text.h"

namespace qirvano::trig_ratios {

namespace {

// Paints a circle with a ray, its arcs and captions, and moves the ray with a repeating timer.
// set_lesson resets the state, reveal asks for the move of a stage and either sweeps or places the
// ray, and each tick brings the angle closer to its target and repaints. Arcs and captions are
// worked out from the current angle at each paint, so they follow the ray during a sweep.
constexpr int TICK_MS = 20;

void draw_text(QPainter& p, const QRectF& box, const QString& text, const QColor& colour,
               double points) {
    p.setPen(colour);
    p.setFont(trig::board_font(points, true));
    p.drawText(box, Qt::AlignCenter, trig::numbers_left_to_right(text));
}

void draw_arc(QPainter& p, QPointF c, double R, const SketchArc& arc) {
    const double r = arc.scale * R + arc.offset;
    // The painted end serves only the curve; the label below is placed from the arc's own two
    // angles.
    const double end = painted_arc_end(arc.from, arc.to);
    const int n = arc_segments(arc.from, arc.to);
    QPainterPath path(trig::point_on_circle(c, r, arc.from));
    // The curve is a chain of short chords: an arc painted from 0 to 90 in 9 segments has points
    // 10 degrees apart.
    for (int i = 1; i <= n; ++i)
        path.lineTo(trig::point_on_circle(c, r, arc.from + (end - arc.from) * i / n));
    p.setPen(QPen(QColor(arc.colour), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (arc.label.isEmpty()) return;
    // The badge sits on the arc's bisector, 17 pixels outside it: an arc from 0 to 60 is labelled
    // at 30 degrees. Its box is centred there and filled first, so the lines beneath do not run
    // through the text.
    const QPointF at = trig::point_on_circle(c, r + 17, (arc.from + arc.to) / 2);
    const QRectF badge(at.x() - 31, at.y() - 14, 62, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#101C35"));
    p.drawRoundedRect(badge, 8, 8);
    draw_text(p, badge, arc.label, QColor(arc.colour), kit::BODY_TEXT_PT);
}

}  // namespace

AngleSketch::AngleSketch(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 270);
    _turn_timer = new QTimer(this);
    _turn_timer->setInterval(TICK_MS);
    connect(_turn_timer, &QTimer::timeout, this, &AngleSketch::tick);
}

void AngleSketch::set_lesson(SketchKind kind, double given, double basic, double reference) {
    // The previous lesson's sweep would carry the new ray somewhere else.
    _turn_timer->stop();
    // Stage -1 means that nothing has been revealed yet; reveal() sets the real stage.
    _lesson = SketchLesson{kind, -1, given, basic, reference};
    _angle = 0.0;
    _target = 0.0;
    update();
}

void AngleSketch::reveal(int stage) {
    _lesson.stage = stage;
    const RayMove move = reveal_move(_lesson, stage);
    // Any other kind of move changes neither the ray nor a sweep already running; only the stage's
    // arcs and captions are repainted.
    if (move.kind == RayMove::Sweep) {
        animate_to(move.target, move.ms);
    } else if (move.kind == RayMove::Place) {
        _turn_timer->stop();
        _angle = move.target;
        _target = move.target;
    }
    update();
}

void AngleSketch::animate_to(double target, int ms) {
    _target = target;
    // A sweep from 0 to 150 degrees in 600 ms takes 30 ticks of 5 degrees. At least one tick is
    // counted, so a duration of 0 does not divide by zero, and the step is at least 0.1 degrees.
    // The distance is measured from the present angle, so a new target in mid-sweep continues from
    // where the ray is.
    const double ticks = std::max(1.0, ms / static_cast<double>(TICK_MS));
    _step = std::max(0.1, std::fabs(target - _angle) / ticks);
    _turn_timer->start(TICK_MS);
}

void AngleSketch::tick() {
    const double left = _target - _angle;
    // Closer than 2 degrees the ray jumps onto the target, so it rests on the exact value and not
    // on a sum of rounded steps.
    if (std::fabs(left) < 2) {
        _angle = _target;
        _turn_timer->stop();
    } else {
        // The step is cut to the distance left, so the ray does not overshoot, and takes its sign,
        // so sweeps also run backwards. With 5 degrees left and a step of 5 it arrives now, and
        // the next tick stops the timer.
        _angle += std::copysign(std::min(_step, std::fabs(left)), left);
    }
    update();
}

void AngleSketch::set_angle(double degrees) {
    _turn_timer->stop();
    _angle = trig::reduce_degrees(degrees);
    // The target follows the angle, so no unfinished sweep is left behind.
    _target = _angle;
    update();
}

void AngleSketch::stop_sweep() { _turn_timer->stop(); }

bool AngleSketch::sweeping() const { return _turn_timer->isActive(); }

void AngleSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::RightToLeft);
    p.fillRect(rect(), QColor("#0A1225"));
    const QPointF c(width() / 2.0, height() / 2.0);
    // The smaller side sets the radius and the rest is left for axes, labels and captions: 300 by
    // 270 gives 91.8 pixels.
    const double R = 0.34 * std::min(width(), height());

    p.setPen(QPen(QColor("#5F7B9C"), 1.4));
    p.drawLine(QPointF(c.x() - R - 24, c.y()), QPointF(c.x() + R + 24, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - R - 24), QPointF(c.x(), c.y() + R + 24));
    p.setPen(QPen(QColor("#4F8CFF"), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, R, R);

    const QList<SketchArc> arcs = sketch_arcs(_lesson, _angle);
    // Decides the layering: the arcs are painted either before the ray, which then covers them, or
    // after it, never both.
    const bool under = arcs_under_ray(_lesson);
    if (under)
        for (const SketchArc& a : arcs) draw_arc(p, c, R, a);

    const QColor gold("#FFD54F");
    const QPointF tip = trig::point_on_circle(c, R, _angle);
    p.setPen(QPen(gold, 3));
    p.drawLine(c, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(tip, 5, 5);

    if (!under)
        for (const SketchArc& a : arcs) draw_arc(p, c, R, a);

    const SketchCaptions cap = sketch_captions(_lesson, _angle);
    const QColor cyan("#4DD0E1");
    if (!cap.theta.isEmpty()) {
        QPen dashed(cyan, 2);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        // The dashed reference line runs from the centre to the left end of the horizontal axis
        // for 180, otherwise to the right end.
        p.drawLine(c, trig::point_on_circle(c, R, cap.dashed_to_180 ? 180 : 0));
        draw_text(p, QRectF(c.x() - 65, c.y() - 15, 130, 26), cap.theta, cyan, kit::BODY_TEXT_PT);
    }
    if (!cap.banner.isEmpty())
        draw_text(p, QRectF(c.x() - 125, c.y() - R - 55, 250, 25), cap.banner, QColor("#FFB74D"),
                  10);
    if (!cap.principal.isEmpty())
        draw_text(p, QRectF(c.x() - 105, c.y() + R + 42, 210, 24), cap.principal, cyan, 11);
    draw_text(p, QRectF(c.x() - 100, c.y() + R + 66, 200, 28), cap.ray, QColor("#EDF2FC"), 11);
}

}  // namespace qirvano::trig_ratios
