/*
 * Draws the parts of a number line with a QPainter the caller has set up, each function choosing
 * its own pen, brush or font. The drawing functions use coordinates as given, so an x that may lie
 * far away has to go through clamp_x first. Later parts cover earlier ones, which makes the order
 * of calls matter: background first, end circles after axis and shading. The functions that fill
 * shapes reset the brush, but pens and fonts stay changed.
 */
#include "lessons/intervals/line_paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qirvano::intervals {

namespace {

const QColor AXIS("#4F8CFF");
const QColor TICK_TEXT("#5F7B9C");
const QColor SHADING("#4FC3F7");
const QColor OPEN_RING("#FF8A65");
const QColor CLOSED_RING("#69F0AE");
const QColor BACKGROUND("#070D1F");

// How far outside the board a position may lie: enough for a circle and its halo to be cut
// by the edge as they would be, little enough for any painter.
constexpr double OUTSIDE = 40.0;

QPen solid(const QColor& colour, double width, Qt::PenCapStyle cap = Qt::SquareCap) {
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    return pen;
}

}  // namespace

double clamp_x(double x, double width) {
    // std::clamp would pass a NaN through, since its comparisons are all false, so the middle of
    // the board stands in for it. Infinities need no such case: on a board 600 wide they become
    // -40 and 640.
    if (std::isnan(x)) return width / 2;
    return std::clamp(x, -OUTSIDE, width + OUTSIDE);
}

QFont board_font(const QWidget* board, double points, bool bold) {
    QFont font = board->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void prepare_painter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::LeftToRight);
}

void paint_background(QPainter& p, double width, double height, double mid_stop,
                      double first_line_y) {
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0.0, QColor("#070D1F"));
    gradient.setColorAt(mid_stop, QColor("#0A1225"));
    gradient.setColorAt(1.0, QColor("#0E1830"));
    p.fillRect(QRectF(0, 0, width, height), gradient);
    p.setPen(solid(QColor("#1B2A4A"), 1));
    // A line exactly at height is left out: with height 100 and a first line at 20, lines fall at
    // 20, 54 and 88.
    for (double y = first_line_y; y < height; y += 34) p.drawLine(QPointF(0, y), QPointF(width, y));
}

void paint_axis(QPainter& p, double x1, double x2, double y, double back, double spread) {
    p.setPen(solid(AXIS, 3));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    // Expects x1 to be the left end, because back is taken from x2 and added to x1. With x1 60, x2
    // 540 and back 12, the heads begin at 528 and 72.
    p.drawLine(QPointF(x2 - back, y - spread), QPointF(x2, y));
    p.drawLine(QPointF(x2 - back, y + spread), QPointF(x2, y));
    p.drawLine(QPointF(x1 + back, y - spread), QPointF(x1, y));
    p.drawLine(QPointF(x1 + back, y + spread), QPointF(x1, y));
}

void paint_tick(QPainter& p, double x, double y, double half_height, const QRectF& label_box,
                const QString& label, const QFont& font) {
    p.setPen(solid(AXIS, 2));
    p.drawLine(QPointF(x, y - half_height), QPointF(x, y + half_height));
    paint_text(p, label_box, label, font, TICK_TEXT);
}

void paint_text(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour, Qt::Alignment align) {
    p.setFont(font);
    p.setPen(colour);
    // A number wider than its box (a bound of seven digits) is written whole, centred on it.
    p.drawText(box,
               static_cast<int>(align | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextDontClip,
               text);
}

QColor end_circle_colour(bool open) { return open ? OPEN_RING : CLOSED_RING; }

void paint_end_circle(QPainter& p, double x, double y, double radius, bool open) {
    p.setPen(solid(end_circle_colour(open), 3));
    // An open circle is filled with the background colour and not left hollow, so that it hides
    // the axis and shading beneath it.
    p.setBrush(open ? BACKGROUND : CLOSED_RING);
    p.drawEllipse(QPointF(x, y), radius, radius);
    // Reset so that a shape drawn next is not filled by accident.
    p.setBrush(Qt::NoBrush);
}

void paint_shading(QPainter& p, double x_from, double x_to, double y, double band_height, int alpha,
                   double line_width) {
    // The ends may come in either order; sorting them keeps the rectangle's width from going
    // negative.
    const double left = std::min(x_from, x_to);
    const double right = std::max(x_from, x_to);
    QColor band = SHADING;
    band.setAlpha(alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    // A corner radius of half the height rounds each end into a half circle.
    p.drawRoundedRect(QRectF(left, y - band_height / 2, right - left, band_height), band_height / 2,
                      band_height / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(solid(SHADING, line_width, Qt::RoundCap));
    p.drawLine(QPointF(left, y), QPointF(right, y));
}

}  // namespace qirvano::intervals
