/*
 * Paints an interval on a fixed number line from -10 to 10, adding one layer per phase.
 * set_interval and clear replace the stored interval and return to phase 0; the stepping itself
 * comes from PhaseBoard. paintEvent rebuilds the picture from the stored interval, the phase and
 * the progress t, and its early returns separate the phases, so the order of its blocks is the
 * order in which the parts appear.
 */
#include "lessons/intervals/interval_board.h"

#include <QPainter>

#include "lessons/kit/text_sizes.h"
#include "lessons/intervals/interval_texts.h"
#include "lessons/intervals/line_paint.h"

namespace qirvano::intervals {

namespace {

const QColor END_RING("#FFD54F");

// An end drawn without its phase-2 ring: a first end written "-∞", a second "∞" or "+∞".
bool ring_left_out(const IntervalEnd& end, bool first) {
    if (first) return end.token == u"-∞";
    return end.token == u"∞" || end.token == u"+∞";
}

}  // namespace

NumberLine::NumberLine(QWidget* parent) : PhaseBoard(5, {1, 2, 3, 4}, 2200, parent) {
    setMinimumSize(640, 280);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NumberLine::set_interval(const IntervalInfo& info) {
    _info = info;
    _show(0, 1.0);
}

void NumberLine::clear() {
    _info.reset();
    _show(0, 0.0);
}

double NumberLine::value_x(double value, double width) {
    // -10 falls on PAD_SIDE and 10 on width - PAD_SIDE; 0 gives PAD_SIDE + (width - 2 * PAD_SIDE)
    // / 2, the middle of the board at any width.
    return PAD_SIDE + (value + 10) * (width - 2 * PAD_SIDE) / 20;
}

double NumberLine::end_x(const IntervalEnd& end, bool first) const {
    // An infinite end carries no usable value, so it borrows the edge of the axis on its own side.
    const double value = end.infinite() ? (first ? -10.0 : 10.0) : end.value;
    return clamp_x(value_x(value, width()), width());
}

void NumberLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p);
    const double w = width();
    const double h = height();
    const double y0 = h / 2;
    const double t = _progress();
    paint_background(p, w, h, 0.54, 26);
    if (!_info || phase() < 1) return;

    paint_axis(p, PAD_SIDE, w - PAD_SIDE, y0, 12, 7);
    const QFont tick_font = board_font(this, kit::BODY_TEXT_PT);
    for (int v = -10; v <= 10; ++v) {
        const double x = value_x(v, w);
        paint_tick(p, x, y0, 6, QRectF(x - 20, y0 + 12, 40, 18), QString::number(v), tick_font);
    }
    paint_text(p, QRectF(w - 52, y0 - 24, 40, 18), QStringLiteral("∞"), tick_font,
               QColor("#EDF2FC"), Qt::AlignLeft);
    if (phase() < 2) return;

    const IntervalInfo& info = *_info;
    const double x1 = end_x(info.left_val, true);
    const double x2 = end_x(info.right_val, false);
    // In phase 2 the ring shrinks from radius 14 at t = 0 to 9 at t = 1, then keeps 9, the radius
    // of the circles that phase 3 puts inside it.
    const double r = phase() == 2 ? 9 + 5 * (1 - t) : 9.0;
    QColor halo = END_RING;
    halo.setAlpha(44 + static_cast<int>(70 * t));
    const auto ring = [&](double x) {
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(x, y0), r + 5, r + 5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(END_RING, 3));
        p.drawEllipse(QPointF(x, y0), r, r);
    };
    if (!ring_left_out(info.left_val, true)) ring(x1);
    if (!ring_left_out(info.right_val, false)) ring(x2);
    if (phase() < 3) return;

    if (!info.left_val.infinite()) paint_end_circle(p, x1, y0, 9, info.left_open);
    if (!info.right_val.infinite()) paint_end_circle(p, x2, y0, 9, info.right_open);
    if (phase() < 4) return;

    const double from = info.left_val.infinite() ? PAD_SIDE : x1;
    const double to = info.right_val.infinite() ? w - PAD_SIDE : x2;
    // The shading grows out of the first end: at t = 0.5 it reaches halfway to the second.
    paint_shading(p, from, from + (to - from) * t, y0, 32, 74, 6);
    if (phase() < 5) return;

    paint_text(p, QRectF(0, 20, w, 30), _interval_text(info), board_font(this, 16, true),
               QColor("#69F0AE"));
}

}  // namespace qirvano::intervals
