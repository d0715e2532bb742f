/*
 * Paints a number line on which a marker travels from a start number to a result beneath a curved
 * arrow. configure stores both numbers and parks the motion driver at the start; begin_move,
 * called directly or through the key "move", sends it to the result. The driver's changed signal
 * requests a repaint, and _paint reads the driver's value, progress and flash, so the widget keeps
 * no animation state of its own.
 */
#include "lessons/number_line/operation_number_line.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/logging_config.h"
#include "lessons/number_line/board_paint.h"

namespace qirvano::number_line {

OperationNumberLine::OperationNumberLine(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(485);
    _driver = new MotionDriver(MOVE_INCREMENT, OPERATION_FLASH_DECAY, this);
    _driver->rest_at(0, 0.0);  // no arc until a move begins
    connect(_driver, &MotionDriver::changed, this, qOverload<>(&QWidget::update));
}

void OperationNumberLine::configure(int start, int result, const QString& caption,
                                    const QString& colour) {
    _start = start;
    _result = result;
    _caption = caption;
    _colour = QColor(colour);
    _driver->rest_at(start, 0.0);
    _driver->set_destination(result);
}

void OperationNumberLine::begin_move() { _driver->move_to(_result); }

void OperationNumberLine::reset() {
    _driver->rest_at(_start, 0.0);
    _driver->set_destination(_result);
}

void OperationNumberLine::stop_animation() { _driver->freeze(); }

void OperationNumberLine::apply_key(const QVariant& key) {
    if (key.toString() == QStringLiteral("move")) begin_move();
}

QList<TickLabel> OperationNumberLine::tick_labels() const {
    const ShownRange range = shown_range();
    // The margins of 68, the 0.62 height, the drop of 47 and the 14-point font repeat the numbers
    // in _paint; changing one side alone would make these labels differ from the painted ones.
    const double left = 68;
    const double unit = (width() - 68 - left) / std::max(1, range.high - range.low);
    return number_line::tick_labels(range.low, range.high, left, unit, 0.62 * height() + 47,
                                    board_font(14, true), {_start, _result});
}

void OperationNumberLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A failure while drawing leaves the frame unfinished but never the painter open.
    try {
        _paint(p);
    } catch (const std::exception& e) {
        LOGGER.warning(
            QStringLiteral("Operation line painting failed: %1").arg(QString::fromUtf8(e.what())));
    }
    p.end();
}

void OperationNumberLine::_paint(QPainter& p) {
    prepare_painter(p, this);
    const int w = width();
    const int h = height();
    paint_board_frame(p, w, h);

    const ShownRange range = shown_range();
    const double left = 68;
    const double right = w - 68;
    const double y = 0.62 * h;
    // A board 936 wide showing 0 to 20 gets (936 - 136) / 20 = 40 pixels a step; the max avoids
    // dividing by zero when low equals high.
    const double unit = (right - left) / std::max(1, range.high - range.low);
    const auto x_of = [left, unit, &range](double v) { return left + (v - range.low) * unit; };

    centred_text(p, QRectF(16, 35, w - 32, 28), QStringLiteral("نحل على خط الأعداد"),
                 board_font(17, true), QColor(QStringLiteral("#4F8CFF")));
    centred_text(p, QRectF(16, 68, w - 32, 22),
                 QStringLiteral("السهم يوضح عدد الخطوات واتجاه الحركة."), board_font(11, false),
                 QColor(QStringLiteral("#9DB2CC")));

    axis(p, left - 12, right + 12, y, 5, right + 22, left - 22, 12, 8);
    range_ticks(p, range.low, range.high, left, unit, y, 14, 47, {_start, _result});

    const Motion& m = _driver->state();
    const double sx = x_of(_start);
    const double cx = x_of(m.value);
    if (m.progress > 0) {
        const double span = std::fabs(cx - sx);
        // The control points rise with the distance: 100 pixels gives 48 + 23 = 71, and the cap of
        // 125 is reached near 335 pixels, which keeps long moves from climbing into the headings.
        const double arc_height = std::min(125.0, 48 + 0.23 * span);
        QPainterPath arc(QPointF(sx, y - 8));
        arc.cubicTo(QPointF(sx, y - arc_height), QPointF(cx, y - arc_height), QPointF(cx, y - 8));
        p.setPen(QPen(_colour, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        // Close to the start there is no room for a head 10 pixels long, and at zero distance
        // there is no direction to point it.
        if (span > 12) {
            const double d = cx > sx ? 1.0 : -1.0;
            triangle(p, QPointF(cx, y - 8), QPointF(cx - 10 * d, y - 18),
                     QPointF(cx - 10 * d, y + 1), _colour);
        }
        // The caption is centred over the arc; when the marker stands exactly on the start the box
        // would have no width, so 100 is used.
        centred_text(p, QRectF(std::min(sx, cx), y - arc_height - 30, span > 0 ? span : 100, 24),
                     _caption, board_font(16, true), _colour);
    }

    disc(p, QPointF(sx, y), 13, QColor(QStringLiteral("#263B5E")),
         QColor(QStringLiteral("#B7D2FF")), 2);
    glow(p, QPointF(cx, y), 36, _colour);
    disc(p, QPointF(cx, y), 10, _colour, QColor(QStringLiteral("#F5FBFF")), 3);
    flash_ring(p, QPointF(cx, y), m.flash);
}

}  // namespace qirvano::number_line
