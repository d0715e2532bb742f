/*
 * Lets the user pick two points with the left button and draws the line through them with its
 * equation. The state is just _first and _second: a press sets the first, the next sets the
 * second, and another one starts over with a new first point. The line is not stored but worked
 * out by line() from the two points, for the line_drawn signal as well as for each repaint. The
 * strip under the grid holds either a prompt for the next point or the equation card.
 */
#include "lessons/geometry/line_draw_plane.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/text_helpers.h"
#include "lessons/geometry/line_equation.h"
#include "lessons/geometry/plane_paint.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

using namespace line_picker;

namespace {
// Tolerance on each coordinate when deciding whether two clicks hit the same point.
constexpr double SAME = 1e-9;
}

LineDrawPlane::LineDrawPlane(QWidget* parent) : ClickablePlane(parent) {}

void LineDrawPlane::clear_line() {
    _first.reset();
    _second.reset();
    emit state_changed();
    update();
}

// The points (2, 1) and (2, 5) have no slope and give a vertical line at x = 2; (0, 1) and (1, 3)
// give m = 2 and c = 1. The fields that do not apply are left 0, so read vertical first.
std::optional<DrawnLine> LineDrawPlane::line() const {
    if (!_first || !_second) return std::nullopt;
    const auto eq = equation_from_points(_first->x(), _first->y(), _second->x(), _second->y());
    if (!eq) return DrawnLine{true, _first->x(), 0, 0};
    return DrawnLine{false, 0, eq->m, eq->c};
}

void LineDrawPlane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        ClickablePlane::mousePressEvent(event);
        return;
    }
    const QPointF c = snapped_at(event->position());
    // True with no point yet and also with a finished pair, which is how a third click begins a
    // new line.
    if (!_first || _second) {
        _first = c;
        _second.reset();
    } else {
        // Two equal points have equal x, which line() would report as a vertical line, so they
        // must not become a pair.
        if (std::fabs(c.x() - _first->x()) < SAME && std::fabs(c.y() - _first->y()) < SAME)
            return;  // the first point again: nothing changes
        _second = c;
        // line() has a value here because both points are now set. Listeners get line_drawn before
        // state_changed.
        emit line_drawn(*line());
    }
    emit state_changed();
    update();
    ClickablePlane::mousePressEvent(event);
}

void LineDrawPlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_clickable(p);
    const PlaneGeometry g = plane_geometry(this);
    if (!_first) {
        paint_prompt(p, QStringLiteral("👆 حدّد النقطة الأولى (انقر على أي نقطة)"),
                     QColor("#8FA3BD"));
        return;
    }
    const auto drawn = line();
    // Empty while only the first point is set; then its dot and the second prompt are painted
    // without a line.
    if (drawn) {
        if (drawn->vertical)
            paint_vertical_line(p, g, drawn->x, QColor(LINE_GLOW), QColor(LINE_COLOR));
        else
            paint_line_runs(p, g, line_runs(drawn->m, drawn->c), QColor(LINE_GLOW),
                            QColor(LINE_COLOR));
        // The card comes after the line, so the line passes under it, never through its text.
        const QRectF box = equation_box();
        paint_card(p, box, 12, QColor("#0E1830"), QColor("#4FC3F7"), 2);
        // With a vertical x given, format_equation() ignores the slope and intercept, hence the
        // zeros.
        const QString equation =
            drawn->vertical ? format_equation(0, 0, drawn->x) : format_equation(drawn->m, drawn->c);
        paint_text(p, box.adjusted(8, 0, -8, 0), QStringLiteral("المعادلة:  ") + equation,
                   board_font(this, 15, true), QColor("#4FC3F7"), Qt::AlignCenter, true);
    }
    paint_point(p, g, *_first, QStringLiteral("أ"));
    if (_second)
        paint_point(p, g, *_second, QStringLiteral("ب"));
    else
        paint_prompt(p, QStringLiteral("✅ تم تحديد النقطة الأولى — الآن حدّد النقطة الثانية"),
                     QColor("#FFD54F"));
}

void LineDrawPlane::paint_point(QPainter& p, const PlaneGeometry& g, QPointF point,
                                const QString& letter) const {
    // A point beyond the grid's -10..10 in y gets neither dot nor letter, though it still defines
    // the line.
    if (point.y() < -10 || point.y() > 10) return;
    const QPointF px = g.to_pixel(point.x(), point.y());
    const QColor colour(POINT);
    paint_halo(p, px, 16, colour);
    paint_ringed_dot(p, px, 12, colour, Qt::white, 2);
    const QString label = letter + QStringLiteral(" (") + math_text::shown_number(point.x()) +
                          QStringLiteral("، ") + math_text::shown_number(point.y()) + u')';
    paint_text(p, QRectF(px.x() + 10, px.y() - 12, 120, 20), label, board_font(this, 12, true),
               Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
}

QRectF LineDrawPlane::equation_box() const {
    // Where the prompt was: under the grid, so that neither the line nor a tick number is
    // ever under the card.
    const QRectF strip = prompt_box();
    // At most 420 wide and centred in the strip: in a widget 720 wide the strip is 704, and the
    // card starts at 8 + 352 - 210 = 150.
    const double w = std::min(420.0, strip.width());
    return QRectF(strip.center().x() - w / 2, strip.top(), w, strip.height());
}

QRectF LineDrawPlane::prompt_box() const {
    // Under the grid, below the lowest tick number, on a card of its own.
    const PlaneGeometry g = plane_geometry(this);
    const double top = g.bottom + 10;
    // The height is what remains below the grid less 4, held to 20..44: 60 left over gives 44, and
    // 30 gives 26.
    return QRectF(8, top, width() - 16, std::clamp(height() - top - 4, 20.0, 44.0));
}

void LineDrawPlane::paint_prompt(QPainter& p, const QString& text, const QColor& color) const {
    const QRectF box = prompt_box();
    paint_card(p, box, 8, QColor("#0E1830"), with_alpha(color, 90), 1);
    paint_text(p, box.adjusted(6, 0, -6, 0), text, board_font(this, 13, true), color,
               Qt::AlignCenter, true);
}

}  // namespace qirvano::geometry
