/*
 * Drawing helpers for number-line boards, from single shapes up to a labelled axis. They work on
 * the caller's painter and leave their pen, brush and font set on it, so each helper sets those it
 * needs and a caller must not count on its own surviving. prepare_painter comes first, because
 * text drawn later reads in the direction it sets. axis is built from stroke and triangle;
 * range_ticks draws the marks, lets tick_labels choose which numbers fit and where, and paints
 * them with number_text.
 */
#include "lessons/number_line/board_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QWidget>
#include <algorithm>

#include "lessons/kit/axis_labels.h"
#include "utils/math_text.h"

namespace qirvano::number_line {

namespace {

const QColor AXIS_COLOUR(QStringLiteral("#73A7FF"));

}  // namespace

void prepare_painter(QPainter& p, const QWidget* board) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(board->layoutDirection());
}

QFont board_font(double points, bool bold) {
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Only alpha is clamped, so a computed fade may overshoot; red, green and blue must already lie in
// 0 to 255.
QColor rgba(int r, int g, int b, int a) { return QColor(r, g, b, std::clamp(a, 0, 255)); }

void paint_board_frame(QPainter& p, int width, int height) {
    p.fillRect(QRect(0, 0, width, height), QColor(QStringLiteral("#0A1225")));
    p.setPen(QPen(QColor(QStringLiteral("#2E3A4F")), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline, so the inset keeps the whole stroke on the
    // board: at width 400 the outline runs from 1 to 398 and the stroke from 0 to 399.
    p.drawRoundedRect(QRectF(1, 1, width - 3, height - 3), 14, 14);
}

void centred_text(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& colour) {
    p.setFont(font);
    p.setPen(colour);
    // "العدد -3" keeps its minus on the left of the 3 in the board's right-to-left reading.
    p.drawText(rect, Qt::AlignCenter, math_text::isolated_math(text));
}

void number_text(QPainter& p, const QPointF& baseline, int value, const QFont& font,
                 const QColor& colour) {
    // Left to right keeps a minus sign before its digits. The old direction is put back at the
    // end, since the board's other text depends on it.
    const Qt::LayoutDirection direction = p.layoutDirection();
    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, QString::number(value));
    p.setLayoutDirection(direction);
}

void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour) {
    QRadialGradient gradient(centre, radius);
    // The rim has the same colour at alpha 0, so only the opacity changes from the centre outwards
    // and no edge shows.
    QColor clear = colour;
    clear.setAlpha(0);
    gradient.setColorAt(0.0, colour);
    gradient.setColorAt(1.0, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
}

void disc(QPainter& p, const QPointF& centre, double radius, const QColor& fill,
          const QColor& outline, double outline_width) {
    // A QPen of width 0 still draws a one-pixel line, so no outline needs NoPen.
    if (outline_width > 0)
        p.setPen(QPen(outline, outline_width));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

void ring(QPainter& p, const QPointF& centre, double radius, const QColor& colour, double width) {
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

void stroke(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void triangle(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c,
              const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{a, b, c});
}

// The tips are the points of the arrowheads, each with its base set back towards the middle: a
// right_tip of 500 with depth 12 puts the base at 488. The line runs from x1 to x2 whatever the
// tips are, so the caller has to make them meet.
void axis(QPainter& p, double x1, double x2, double y, double width, double right_tip,
          std::optional<double> left_tip, double depth, double half_width) {
    stroke(p, QPointF(x1, y), QPointF(x2, y), AXIS_COLOUR, width);
    triangle(p, QPointF(right_tip, y), QPointF(right_tip - depth, y - half_width),
             QPointF(right_tip - depth, y + half_width), AXIS_COLOUR);
    if (left_tip)
        triangle(p, QPointF(*left_tip, y), QPointF(*left_tip + depth, y - half_width),
                 QPointF(*left_tip + depth, y + half_width), AXIS_COLOUR);
}

// Places labels in two passes. Numbers in always come first and move down row by row until they
// are free, so none is dropped; ordinary ticks then fill the first row only where there is room.
QList<TickLabel> tick_labels(int lo, int hi, double left, double unit, double baseline,
                             const QFont& font, const QList<int>& always) {
    constexpr double GAP = 6;
    const QFontMetricsF metrics(font);
    const auto rect_of = [&](int n, int row) {
        const double w = metrics.horizontalAdvance(QString::number(n));
        const double x = left + (n - lo) * unit;
        // The top lies one ascent above the baseline, which lets range_ticks get the baseline back
        // from the rectangle.
        return QRectF(x - w / 2, baseline - metrics.ascent() + row * (metrics.height() + 2), w,
                      metrics.height());
    };
    QList<TickLabel> placed;
    const auto is_free = [&](const QRectF& r) {
        // Both rectangles grow by 3 on each side, so neighbours need 6 between them. Labels 10
        // wide with centres 14 apart leave 4 and collide; 16 apart leaves exactly 6, and touching
        // edges do not count as crossing.
        const QRectF grown = r.adjusted(-GAP / 2, 0, GAP / 2, 0);
        return std::none_of(placed.begin(), placed.end(), [&](const TickLabel& l) {
            return grown.intersects(l.rect.adjusted(-GAP / 2, 0, GAP / 2, 0));
        });
    };
    QList<int> wanted;
    for (int n : always)
        if (n >= lo && n <= hi && !wanted.contains(n)) wanted << n;
    // In ascending order, the smaller of two colliding numbers keeps the upper row.
    std::sort(wanted.begin(), wanted.end());
    for (int n : wanted)
        for (int row = 0;; ++row)
            if (const QRectF r = rect_of(n, row); is_free(r)) {
                placed << TickLabel{n, r};
                break;
            }
    // Numbers get longer away from zero, so one of the ends stands for the widest label: for -12
    // to 8 it is -12.
    const double widest = std::max(rect_of(lo, 0).width(), rect_of(hi, 0).width());
    const int fitting = kit::labels_that_fit((hi - lo) * unit, widest, GAP, hi - lo + 1);
    for (double v : kit::axis_ticks(lo, hi, fitting)) {
        const int n = static_cast<int>(v);
        if (wanted.contains(n)) continue;
        if (const QRectF r = rect_of(n, 0); is_free(r)) placed << TickLabel{n, r};
    }
    std::sort(placed.begin(), placed.end(),
              [](const TickLabel& a, const TickLabel& b) { return a.value < b.value; });
    return placed;
}

void range_ticks(QPainter& p, int lo, int hi, double left, double unit, double y,
                 double number_points, double number_drop, const QList<int>& always) {
    const QColor tick(QStringLiteral("#D5E4F8"));
    const QFont font = board_font(number_points, true);
    // Every whole number gets a mark, also where its label finds no room; zero's is longer and
    // thicker.
    for (int n = lo; n <= hi; ++n) {
        const double x = left + (n - lo) * unit;
        const double reach = n == 0 ? 21 : 14;
        stroke(p, QPointF(x, y - reach), QPointF(x, y + reach), tick, n == 0 ? 3 : 2);
    }
    // Must come from the font given to tick_labels, or the numbers would sit off their baseline.
    // In the first row the sum below is y + number_drop again.
    const double ascent = QFontMetricsF(font).ascent();
    for (const TickLabel& label : tick_labels(lo, hi, left, unit, y + number_drop, font, always)) {
        const int n = label.value;
        const QColor colour(n < 0   ? QStringLiteral("#FF8495")
                            : n > 0 ? QStringLiteral("#59E8A7")
                                    : QStringLiteral("#FFD54F"));
        number_text(p, QPointF(label.rect.left(), label.rect.top() + ascent), n, font, colour);
    }
}

// As flash falls from 1 to 0 the ring widens from radius 20 to 56 and fades from alpha 230 to
// nothing; at 0.5 it has radius 38 and alpha 115.
void flash_ring(QPainter& p, const QPointF& centre, double flash) {
    if (flash <= 0) return;
    ring(p, centre, 20 + (1 - flash) * 36, rgba(255, 213, 79, static_cast<int>(230 * flash)), 3);
}

}  // namespace qirvano::number_line
