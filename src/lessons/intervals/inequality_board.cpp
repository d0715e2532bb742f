/*
 * Paints an inequality on a number line in stages, each phase adding to what the earlier ones
 * drew. Setting a record stores it with its range and rewinds to phase 0; painting then reads the
 * phase and its progress and returns at the first stage not yet reached. Ticks, bounds, circles
 * and shading all take their x from the same mapping, so they stay aligned when the widget is
 * resized.
 */
#include "lessons/intervals/inequality_board.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "lessons/intervals/inequality_texts.h"
#include "lessons/intervals/line_paint.h"
#include "lessons/intervals/number_forms.h"
#include "lessons/kit/text_sizes.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

const QColor NUMBER("#FFD54F");
const QColor MARK("#B39DDB");
constexpr int MAX_TICKS = 21;
constexpr double LABEL_GAP = 8.0;

}  // namespace

InequalityBoard::InequalityBoard(QWidget* parent) : PhaseBoard(8, {4, 6}, 2000, parent) {
    setMinimumSize(640, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Without a record the previous range stays in place; painting does not use it, since it stops
// after the background.
void InequalityBoard::set_data(const std::optional<InequalityRecord>& record) {
    _data = record;
    if (record) {
        const QPair<double, double> range = board_range(*record);
        _xmin = range.first;
        _xmax = range.second;
    }
    _show(0, 0.0);
}

double InequalityBoard::px(double value) const {
    // Halves again: the width of a range between two huge bounds may not be finite.
    const double span = _xmax / 2 - _xmin / 2;
    // On a range from -10 to 10 the value 5 gives (2.5 + 5) / 10 = 0.75 of the drawable width. An
    // empty range would divide by zero, so its values go to the middle.
    const double fraction = span > 0 ? (value / 2 - _xmin / 2) / span : 0.5;
    return clamp_x(PAD_SIDE + fraction * (width() - 2 * PAD_SIDE), width());
}

QList<double> InequalityBoard::ticks() const {
    // The widest labels are those of the two ends of the range.
    const QFontMetricsF metrics(board_font(this, kit::BODY_TEXT_PT));
    // Both ends are measured because either may be wider: on a range from -20 to 5 it is the left
    // one. Fractions are cut off first, so -12.5 is measured as -12.
    const double label =
        std::max(metrics.horizontalAdvance(math_text::shown_number(std::trunc(_xmin))),
                 metrics.horizontalAdvance(math_text::shown_number(std::trunc(_xmax))));
    return axis_ticks(_xmin, _xmax,
                      kit::labels_that_fit(width() - 2 * PAD_SIDE, label, LABEL_GAP, MAX_TICKS));
}

void InequalityBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p);
    const double w = width();
    const double h = height();
    const double y0 = h / 2;
    const double t = _progress();
    paint_background(p, w, h, 0.55, 24);
    if (!_data || phase() < 2) return;

    const InequalityRecord& data = *_data;
    paint_axis(p, PAD_SIDE, w - PAD_SIDE, y0, 10, 6);
    const QFont tick_font = board_font(this, kit::BODY_TEXT_PT);
    for (const double v : ticks()) {
        const double x = px(v);
        paint_tick(p, x, y0, 5, QRectF(x - 18, y0 + 10, 36, 16), math_text::shown_number(v),
                   tick_font);
    }
    if (phase() < 3) return;

    const QFont number_font = board_font(this, 14, true);
    for (int i = 0; i < data.nums.size(); ++i) {
        const double x = px(data.nums[i]);
        QRadialGradient glow(QPointF(x, y0), 20);
        glow.setColorAt(0.0, NUMBER);
        // The same yellow as NUMBER with zero alpha, so the glow fades out without changing its
        // tint.
        glow.setColorAt(1.0, QColor(255, 213, 79, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, y0), 20, 20);
        p.setBrush(Qt::NoBrush);
        // A fraction bound ("-13/7") is wider than a number of two figures.
        const QString label = written_number(data, i);
        // Half the width of the text box, at least 26 px: a label 60 px wide needs 60 / 2 + 4 =
        // 34.
        const double half =
            std::max(26.0, QFontMetricsF(number_font).horizontalAdvance(label) / 2 + 4);
        paint_text(p, QRectF(x - half, y0 - 48, 2 * half, 20), math_text::isolated(label),
                   number_font, NUMBER);
    }
    if (phase() < 4) return;

    // Progress drives the circles in phase 4 alone; later phases draw them at the full radius of
    // 9. Halfway through, the circle has radius 4.5 and its ring 8.5 with alpha 60, and at the end
    // the ring meets the circle just as it turns transparent.
    const bool growing = phase() == 4;
    const double radius = growing ? 9 * t : 9.0;
    for (int i = 0; i < data.nums.size(); ++i) {
        const double x = px(data.nums[i]);
        // A bound with no flag in the record is drawn as open.
        const bool open = data.open.value(i, true);
        paint_end_circle(p, x, y0, radius, open);
        if (growing) {
            QColor pulse = end_circle_colour(open);
            pulse.setAlpha(std::max(0, static_cast<int>(120 * (1 - t))));
            p.setPen(QPen(pulse, 2));
            p.drawEllipse(QPointF(x, y0), radius + 8 * (1 - t), radius + 8 * (1 - t));
        }
    }
    if (phase() < 5) return;

    const QFont mark_font = board_font(this, 11, true);
    if (data.direction == Direction::Right)
        paint_text(p, QRectF(w - 100, y0 - 40, 40, 16), QStringLiteral("→"), mark_font, MARK,
                   Qt::AlignLeft);
    else if (data.direction == Direction::Left)
        paint_text(p, QRectF(60, y0 - 40, 40, 16), QStringLiteral("←"), mark_font, MARK,
                   Qt::AlignRight);
    if (phase() < 6) return;

    // value() yields 0 for a missing bound, where indexing would read past the end of the list.
    const double first = data.nums.value(0);
    double from = 0;
    double to = 0;
    switch (data.direction) {
        case Direction::Right:
            from = px(first), to = px(_xmax);
            break;
        case Direction::Left:
            from = px(_xmin), to = px(first);
            break;
        case Direction::Between:
            from = px(first), to = px(data.nums.value(1));
            break;
    }
    // Shading grows from the first x towards the second: from 200 to 600 at progress 0.25 it
    // reaches 300. For Left it therefore spreads from the edge of the range towards the bound.
    paint_shading(p, from, from + (to - from) * t, y0, 28, 72, 5);
    // A range between two bounds ends at both, so it gets no arrow.
    if (phase() < 7 || data.direction == Direction::Between) return;

    QPen arrow(MARK, 4);
    arrow.setCapStyle(Qt::RoundCap);
    p.setPen(arrow);
    const double d = data.direction == Direction::Right ? 1.0 : -1.0;
    // The arrow starts half a unit inside the range, but its length is in pixels. With d = 1 and a
    // start at 500 the tip is at 520 and the barbs go back to 512; with d = -1 and a start at 100
    // they are at 80 and 88.
    const double start = d > 0 ? px(_xmax - 0.5) : px(_xmin + 0.5);
    const double tip = start + 20 * d;
    p.drawLine(QPointF(start, y0), QPointF(tip, y0));
    p.drawLine(QPointF(tip, y0), QPointF(tip - 8 * d, y0 - 6));
    p.drawLine(QPointF(tip, y0), QPointF(tip - 8 * d, y0 + 6));
}

}  // namespace qirvano::intervals
