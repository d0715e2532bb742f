#include "lessons/number_line/board_paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QWidget>
#include <algorithm>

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

QColor rgba(int r, int g, int b, int a) { return QColor(r, g, b, std::clamp(a, 0, 255)); }

void paint_board_frame(QPainter& p, int width, int height) {
    p.fillRect(QRect(0, 0, width, height), QColor(QStringLiteral("#0A1225")));
    p.setPen(QPen(QColor(QStringLiteral("#2E3A4F")), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, width - 3, height - 3), 14, 14);
}

void centred_text(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& colour) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

void number_text(QPainter& p, const QPointF& baseline, int value, const QFont& font,
                 const QColor& colour) {
    const Qt::LayoutDirection direction = p.layoutDirection();
    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, QString::number(value));
    p.setLayoutDirection(direction);
}

void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour) {
    QRadialGradient gradient(centre, radius);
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

void axis(QPainter& p, double x1, double x2, double y, double width, double right_tip,
          std::optional<double> left_tip, double depth, double half_width) {
    stroke(p, QPointF(x1, y), QPointF(x2, y), AXIS_COLOUR, width);
    triangle(p, QPointF(right_tip, y), QPointF(right_tip - depth, y - half_width),
             QPointF(right_tip - depth, y + half_width), AXIS_COLOUR);
    if (left_tip)
        triangle(p, QPointF(*left_tip, y), QPointF(*left_tip + depth, y - half_width),
                 QPointF(*left_tip + depth, y + half_width), AXIS_COLOUR);
}

void range_ticks(QPainter& p, int lo, int hi, double left, double unit, double y,
                 double number_points, double number_drop) {
    const QColor tick(QStringLiteral("#D5E4F8"));
    const QFont font = board_font(number_points, true);
    for (int n = lo; n <= hi; ++n) {
        const double x = left + (n - lo) * unit;
        const double reach = n == 0 ? 21 : 14;
        stroke(p, QPointF(x, y - reach), QPointF(x, y + reach), tick, n == 0 ? 3 : 2);
        const QColor colour(n < 0   ? QStringLiteral("#FF8495")
                            : n > 0 ? QStringLiteral("#59E8A7")
                                    : QStringLiteral("#FFD54F"));
        number_text(p, QPointF(x - (n < 0 ? 10 : 5), y + number_drop), n, font, colour);
    }
}

void flash_ring(QPainter& p, const QPointF& centre, double flash) {
    if (flash <= 0) return;
    ring(p, centre, 20 + (1 - flash) * 36, rgba(255, 213, 79, static_cast<int>(230 * flash)), 3);
}

}  // namespace qirvano::number_line
