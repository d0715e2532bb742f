// Painting pieces shared by the geometry boards: halos, ringed dots, dashed guides with their
// feet, the sampled runs of a straight line, rounded cards and text boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "lessons/geometry/plane_geometry.h"

class QPainter;
class QWidget;

namespace qirvano::geometry {

// The widget's font at a point size, bold or not.
QFont board_font(const QWidget* widget, double point_size, bool bold);

// A colour at an alpha of 0..255.
QColor with_alpha(const QColor& color, int alpha);

// A disc fading from the colour (at opacity) in the centre to transparent at the rim.
void paint_halo(QPainter& p, QPointF centre, double radius, const QColor& color,
                double opacity = 1.0);
// A filled disc of the diameter with a ring of the given width.
void paint_ringed_dot(QPainter& p, QPointF centre, double diameter, const QColor& fill,
                      const QColor& ring, double ring_width);
// Dashed 1 px guides from the pixel straight to the x axis row and the y axis column, at whole
// pixels, with a 6 px hollow circle where each meets its axis.
void paint_guides(QPainter& p, QPointF pixel, QPointF origin, const QColor& color);
// Text in a box; left and right alignment are absolute (never mirrored right to left). With
// shrink_to_fit a text wider than the box is drawn smaller, so that it shows whole.
void paint_text(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& color, int alignment, bool shrink_to_fit = false);
// The font made smaller, down to 6 pt, until the text fits the width.
QFont fitted_font(QFont font, const QString& text, double width);
// A rounded rectangle filled and outlined.
void paint_card(QPainter& p, const QRectF& rect, double radius, const QColor& fill,
                const QColor& border, double border_width);

// The line y = m·x + c sampled at x = −10, −9.99, … 10 (2001 samples); each unbroken run of
// samples with y within −10..10, in plane coordinates.
QList<QList<QPointF>> line_runs(double m, double c);
// Each run of two or more samples as a polyline through its first max(2, round(count ×
// progress)) samples: an 8 px glow pen, then a 3 px core pen, round caps and joins.
void paint_line_runs(QPainter& p, const PlaneGeometry& g, const QList<QList<QPointF>>& runs,
                     const QColor& glow, const QColor& core, double progress = 1.0);
// A full-height vertical line x = const, glow then core.
void paint_vertical_line(QPainter& p, const PlaneGeometry& g, double x, const QColor& glow,
                         const QColor& core);

}  // namespace qirvano::geometry
