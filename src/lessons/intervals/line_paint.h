// Painting pieces of the two number-line boards of these lessons: the background with its
// grid, the axis with its arrow heads, ticks, end circles and the shading band. Every x is
// held a little outside the board before it is drawn, so an end far off the axis (or a
// huge bound) never reaches the painter as an absurd coordinate.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace qirvano::intervals {

inline constexpr double PAD_SIDE = 60.0;  // the axis margin at each end

// x held between a little left of the board and a little right of it.
double clamp_x(double x, double width);

// The board's own font at a size.
QFont board_font(const QWidget* board, double points, bool bold = false);

// Antialiasing, and texts read left to right: the numbers and the written interval carry
// their own order ("-3" keeps its sign on the left), whatever the window's direction.
void prepare_painter(QPainter& p);

// The vertical gradient "#070D1F", "#0A1225" at mid_stop, "#0E1830", and a 1 px "#1B2A4A"
// line across the board every 34 px from first_line_y on.
void paint_background(QPainter& p, double width, double height, double mid_stop,
                      double first_line_y);

// A 3 px "#4F8CFF" axis from x1 to x2 at y, each end with an arrow head of two lines reaching
// back by back and out by spread.
void paint_axis(QPainter& p, double x1, double x2, double y, double back, double spread);

// A 2 px "#4F8CFF" tick reaching half_height above and below y, and its label in "#5F7B9C"
// centred in the label box.
void paint_tick(QPainter& p, double x, double y, double half_height, const QRectF& label_box,
                const QString& label, const QFont& font);

// A text in a box, in a colour, by the alignment (absolute: left means left); a text wider
// than its box is written whole.
void paint_text(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour, Qt::Alignment align = Qt::AlignCenter);

// The circle at a bound: open outlined 3 px "#FF8A65" around the background colour, closed
// outlined and filled "#69F0AE".
void paint_end_circle(QPainter& p, double x, double y, double radius, bool open);
QColor end_circle_colour(bool open);

// The solution band in "#4FC3F7": a rounded band of the height at the alpha, and a line of
// the width with round caps over the same stretch.
void paint_shading(QPainter& p, double x_from, double x_to, double y, double band_height, int alpha,
                   double line_width);

}  // namespace qirvano::intervals
