// Painting pieces the number-line boards share: the board frame, texts in rectangles,
// glowing markers, flash rings, axes with arrow heads and tick labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace qirvano::number_line {

// The boards' one font family, at a point size.
QFont board_font(double points, bool bold);

QColor rgba(int r, int g, int b, int a);

// Antialiasing, and the board's own reading direction for its texts (a painter opened on a
// grab's pixmap would otherwise take the application's).
void prepare_painter(QPainter& p, const QWidget* board);

// The whole board filled "#0A1225", with a rounded 2 px "#2E3A4F" border inset 1 px at the
// top left and 2 px at the bottom right.
void paint_board_frame(QPainter& p, int width, int height);

// A text centred in a rectangle.
void centred_text(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& colour);

// A number written left to right from a baseline point ("-3" keeps its sign on the left).
void number_text(QPainter& p, const QPointF& baseline, int value, const QFont& font,
                 const QColor& colour);

// A disc filled with a radial gradient from the colour at its centre to transparency.
void glow(QPainter& p, const QPointF& centre, double radius, const QColor& colour);

// A filled disc, with an outline when the width is above 0.
void disc(QPainter& p, const QPointF& centre, double radius, const QColor& fill,
          const QColor& outline = QColor(), double outline_width = 0.0);

// An unfilled ring.
void ring(QPainter& p, const QPointF& centre, double radius, const QColor& colour, double width);

// A round-capped line.
void stroke(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width);

// A filled triangle.
void triangle(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c,
              const QColor& colour);

// A horizontal axis from x1 to x2 at y with arrow heads: the right one pointing at
// right_tip, the left one (when left_tip is given) at left_tip; each head reaches back by
// depth and spreads by half_width.
void axis(QPainter& p, double x1, double x2, double y, double width, double right_tip,
          std::optional<double> left_tip, double depth, double half_width);

// One number under a tick, and where it is written.
struct TickLabel {
    int value = 0;
    QRectF rect;
};

// The numbers written under the ticks of lo..hi, from left to right: every number of
// `always` that lies in the range (one stands below another when the two would touch), and
// besides them as many round numbers as their labels leave room for, none touching another.
// Each label is centred under its tick, its first row's baseline at `baseline`.
QList<TickLabel> tick_labels(int lo, int hi, double left, double unit, double baseline,
                             const QFont& font, const QList<int>& always);

// The ticks and numbers of the question and operation lines for lo..hi: 3 px ticks reaching
// 21 px for 0, 2 px and 14 px for the others; the numbers of tick_labels coloured by sign,
// their baselines number_drop below the axis.
void range_ticks(QPainter& p, int lo, int hi, double left, double unit, double y,
                 double number_points, double number_drop, const QList<int>& always);

// The arrival flash of the question and operation lines: one ring widening as it fades.
void flash_ring(QPainter& p, const QPointF& centre, double flash);

}  // namespace qirvano::number_line
