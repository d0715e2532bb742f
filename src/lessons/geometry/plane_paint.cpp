/*
 * Draws the boards' shared pieces with a painter the caller supplies. Functions that change the
 * painter's pen, brush or font save and restore its state, so calls can follow one another in any
 * order, with later ones painting over earlier ones. A sloped line takes two steps: line_runs
 * samples it in plane coordinates, independent of widget size, and paint_line_runs maps those
 * samples to pixels through a PlaneGeometry.
 */
#include "lessons/geometry/plane_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTextOption>
#include <QWidget>
#include <algorithm>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

QFont board_font(const QWidget* widget, double point_size, bool bold) {
    QFont f = widget->font();
    f.setPointSizeF(point_size);
    f.setBold(bold);
    return f;
}

QColor with_alpha(const QColor& color, int alpha) {
    QColor c = color;
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

void paint_halo(QPainter& p, QPointF centre, double radius, const QColor& color,
                double opacity) {
    QRadialGradient gradient(centre, radius);
    // An opacity of 0.5 gives alpha 127; with_alpha caps values that fall outside 0..255.
    gradient.setColorAt(0.0, with_alpha(color, static_cast<int>(255 * opacity)));
    gradient.setColorAt(1.0, with_alpha(color, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void paint_ringed_dot(QPainter& p, QPointF centre, double diameter, const QColor& fill,
                      const QColor& ring, double ring_width) {
    p.save();
    p.setPen(QPen(ring, ring_width));
    p.setBrush(fill);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
    p.restore();
}

void paint_guides(QPainter& p, QPointF pixel, QPointF origin, const QColor& color) {
    // Lines and feet share these truncated coordinates, so each circle sits exactly on the end of
    // its guide.
    const int px = whole_px(pixel.x());
    const int py = whole_px(pixel.y());
    const int ox = whole_px(origin.x());
    const int oy = whole_px(origin.y());
    p.save();
    QPen dashed(color, 1, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawLine(px, py, px, oy);
    p.drawLine(px, py, ox, py);
    p.setPen(QPen(color, 1));
    p.drawEllipse(QPointF(px, oy), 3, 3);
    p.drawEllipse(QPointF(ox, py), 3, 3);
    p.restore();
}

QFont fitted_font(QFont font, const QString& text, double width) {
    // Shrinks in half-point steps and stops at 6 pt even if the text is still too wide. A font
    // sized in pixels reports a point size of -1 and comes back unchanged.
    while (font.pointSizeF() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.5));
    return font;
}

void paint_text(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& color, int alignment, bool shrink_to_fit) {
    // Without the absolute flag Qt swaps left and right for right-to-left text.
    if (alignment & (Qt::AlignLeft | Qt::AlignRight)) alignment |= Qt::AlignAbsolute;
    // A text without Arabic letters (a tick number, "-3") reads left to right also on a
    // right-to-left board; a text with them reads right to left.
    // Inside Arabic text each number keeps its own order ("5-" would read as a subtraction).
    const bool arabic = std::any_of(text.begin(), text.end(), text::is_arabic_block);
    const QString shown = arabic ? math_text::isolated_math(text) : text;
    QTextOption option(static_cast<Qt::Alignment>(alignment));
    option.setTextDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.save();
    // The fit is measured on the string actually drawn, after isolation, not on the one passed in.
    p.setFont(shrink_to_fit ? fitted_font(font, shown, box.width()) : font);
    p.setPen(color);
    p.drawText(box, shown, option);
    p.restore();
}

void paint_card(QPainter& p, const QRectF& rect, double radius, const QColor& fill,
                const QColor& border, double border_width) {
    p.save();
    // A Qt pen of width 0 still draws a one-pixel line, so having no border needs NoPen.
    p.setPen(border_width > 0 ? QPen(border, border_width) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

QList<QList<QPointF>> line_runs(double m, double c) {
    QList<QList<QPointF>> runs;
    QList<QPointF> run;
    for (int i = 0; i <= 2000; ++i) {
        // x is computed from the index rather than by repeated addition, so rounding errors don't
        // build up over 2000 steps.
        const double x = -10.0 + i * 0.01;
        const double y = m * x + c;
        // For y = 12 no sample passes and the result is empty. For a slope of 5000 through the
        // origin, neighbouring samples are 50 apart in y, so only x = 0 passes and the run holds
        // one point.
        if (y >= -10.0 && y <= 10.0) {
            run.append({x, y});
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // A line still inside the band at x = 10 has not had its run closed by the loop.
    if (!run.isEmpty()) runs.append(run);
    return runs;
}

void paint_line_runs(QPainter& p, const PlaneGeometry& g, const QList<QList<QPointF>>& runs,
                     const QColor& glow, const QColor& core, double progress) {
    QList<QPolygonF> lines;
    for (const QList<QPointF>& run : runs) {
        if (run.size() < 2) continue;
        // With 401 samples and progress 0.25, 100.25 rounds to 100 points. The minimum of 2 keeps
        // a drawable segment at progress 0, and the run's size caps progress above 1.
        const double wanted = text::round_half_even(static_cast<double>(run.size()) * progress);
        const qsizetype count =
            std::min<qsizetype>(run.size(), std::max<qsizetype>(2, static_cast<qsizetype>(wanted)));
        QPolygonF poly;
        for (qsizetype i = 0; i < count; ++i) poly << g.to_pixel(run[i].x(), run[i].y());
        lines << poly;
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    // Every glow is drawn before the first core, so no glow covers a core line.
    for (const auto& [color, width] : {std::pair{glow, 8.0}, std::pair{core, 3.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF& poly : lines) p.drawPolyline(poly);
    }
    p.restore();
}

void paint_vertical_line(QPainter& p, const PlaneGeometry& g, double x, const QColor& glow,
                         const QColor& core) {
    // x is not checked against the grid range here; a value beyond ±10 lands outside the square.
    const QPointF top = g.to_pixel(x, 10);
    const QPointF bottom = g.to_pixel(x, -10);
    p.save();
    for (const auto& [color, width] : {std::pair{glow, 8.0}, std::pair{core, 3.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, bottom);
    }
    p.restore();
}

}  // namespace qirvano::geometry
