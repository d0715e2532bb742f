// The practice drawing pad.
#include "lessons/algebra/draw_pad.h"

#include <QMouseEvent>
#include <QPainter>

#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/board_painting.h"

namespace qirvano::algebra {

// Records freehand strokes and redraws them all at each paint. A left press opens a new stroke in
// _strokes and sets _drawing, moves extend the last stroke, and the release closes it. Points are
// kept in widget coordinates, so a drawing does not scale when the pad is resized.
DrawPad::DrawPad(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(160);
    setCursor(Qt::CrossCursor);
}

void DrawPad::clear() {
    _strokes.clear();
    // Also ends a stroke in progress: with the button still held, further moves add nothing until
    // the next press.
    _drawing = false;
    update();
}

void DrawPad::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _strokes.append(QPolygonF{event->position()});
    _drawing = true;
    update();
}

void DrawPad::mouseMoveEvent(QMouseEvent* event) {
    // The empty check protects last(), which needs at least one stroke.
    if (!_drawing || !(event->buttons() & Qt::LeftButton) || _strokes.isEmpty()) return;
    _strokes.last().append(event->position());
    update();
}

void DrawPad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) _drawing = false;
}

void DrawPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setLayoutDirection(Qt::RightToLeft);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(QStringLiteral("#0B162A")));
    p.setPen(QPen(QColor(QStringLiteral("#315C9B")), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    if (_strokes.isEmpty()) {
        p.setFont(board_font(12));
        p.setPen(QColor(palette::MUTED));
        p.drawText(rect(), Qt::AlignCenter,
                   QStringLiteral("ارسم المحدد هنا للتدريب بالقلم أو بالفأرة"));
        return;
    }
    p.setPen(
        QPen(QColor(QStringLiteral("#E6ECF5")), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : _strokes) {
        // A click without movement leaves a single point, which makes no line segment; drawn as a
        // point, the round cap shows it as a dot.
        if (stroke.size() == 1)
            p.drawPoint(stroke.first());
        else
            p.drawPolyline(stroke);
    }
}

}  // namespace qirvano::algebra
