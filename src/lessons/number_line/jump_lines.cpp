/*
 * Draws two number lines, 0 to 10 and -10 to 10, on which a marker travels to a target, leaves a
 * coloured bar for a finished jump and flashes on arrival. In both widgets move_to stores the
 * clamped target in the JumpTrack and hands it to the MotionDriver, whose changed signal asks for
 * a repaint and whose arrived signal records the jump. paintEvent rebuilds the picture from the
 * track, the driver's state and the widget's size. Its order matters, since later shapes cover
 * earlier ones.
 */
#include "lessons/number_line/jump_lines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "lessons/number_line/board_paint.h"

namespace qirvano::number_line {

namespace {

const QColor BAR_COLOUR(255, 181, 54);

// The label over the marker: "الصفر", or "العدد " and the number.
QString target_label(int target) {
    return target == 0 ? QStringLiteral("الصفر")
                       : QStringLiteral("العدد ") + QString::number(target);
}

// Opacity of the bar of the move in progress: full while it runs, then fading with the flash.
int travelling_opacity(const Motion& m) {
    // A flash of 0.5 gives 127. A flash of 0 gives 0, at which the painters skip this bar and only
    // the recorded jumps remain.
    return m.running ? 255 : static_cast<int>(255 * m.flash);
}

// Moves and jumps shared by both lines.
void move_line(MotionDriver* driver, JumpTrack& track, double value, bool animate) {
    // Stored before the driver starts, so the label and the disc under the target show the new
    // number at once while the marker is still on its way.
    track.target = track.clamp(value);
    if (animate)
        driver->move_to(track.target);
    else
        driver->place(track.target);
}

void reset_line(MotionDriver* driver, JumpTrack& track) {
    // Zero needs no clamping, as both drawn ranges contain it.
    track.target = 0;
    track.jumps.clear();
    driver->place(0);
}

}  // namespace

int JumpTrack::clamp(double value) const {
    // NaN and the infinities have no usable whole value and fall back to 0, or to the end nearest
    // 0 when the range leaves it out.
    if (!std::isfinite(value)) return std::clamp(0, _low, _high);
    // Clamping comes before the cast so that a huge value cannot leave the range of int. The
    // fraction is dropped toward zero: with limits -10 and 10, 3.9 gives 3, -3.9 gives -3 and 42
    // gives 10.
    const double truncated = std::trunc(std::clamp(value, double(_low), double(_high)));
    return static_cast<int>(truncated);
}

// ---- whole numbers ----

WholeNumberLine::WholeNumberLine(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(520);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _driver = new MotionDriver(MOVE_INCREMENT, FLASH_DECAY, this);
    connect(_driver, &MotionDriver::changed, this, qOverload<>(&QWidget::update));
    connect(_driver, &MotionDriver::arrived, this, [this](double from, double to) {
        // A move that ends where it began is not recorded; its zero-length bar would show as a dot
        // because of the round caps.
        if (from != to) _track.jumps.append(Jump{from, to, BAR_COLOUR});
    });
}

void WholeNumberLine::move_to(double value, bool animate) {
    move_line(_driver, _track, value, animate);
}

void WholeNumberLine::reset() { reset_line(_driver, _track); }

void WholeNumberLine::stop_animation() { _driver->freeze(); }

void WholeNumberLine::apply_key(const QVariant& key) {
    // A step without a key leaves the marker where it is. Without this test an invalid QVariant
    // would convert to 0 and send the marker to zero.
    if (key.isValid()) move_to(key.toDouble());
}

void WholeNumberLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p, this);
    const int w = width();
    const int h = height();
    paint_board_frame(p, w, h);

    const double left = 100;
    // The floor of 140 keeps the unit positive in a narrow widget: a width of 200 gives right =
    // 140 and 4 px per unit, a width of 1112 gives right = 1000 and 90 px per unit.
    const double right = std::max(140, w - 112);
    const double y = 0.59 * h;
    const double unit = (right - left) / 10.0;
    const auto x_of = [left, unit](double v) { return left + v * unit; };

    centred_text(p, QRectF(20, 42, w - 40, 28), QStringLiteral("خط الأعداد الكلية"),
                 board_font(17, true), QColor(QStringLiteral("#4F8CFF")));
    centred_text(p, QRectF(20, 75, w - 40, 24),
                 QStringLiteral("نُمثّل الأعداد الكلية بنقط على خط الأعداد، والأبعاد بينها متساوية."),
                 board_font(11, false), QColor(QStringLiteral("#8FA3BD")));

    axis(p, left, right + 22, y, 5, right + 28, std::nullopt, 14, 9);
    centred_text(p, QRectF(right + 32, y + 10, 42, 28), QStringLiteral("…"), board_font(22, true),
                 QColor(QStringLiteral("#FFD54F")));

    // Finished jumps go down first, so the bar in progress, the ticks and the marker lie over
    // them.
    for (const Jump& j : _track.jumps)
        stroke(p, QPointF(x_of(j.from), y), QPointF(x_of(j.to), y), j.colour, 8);

    const Motion& m = _driver->state();
    const double mx = x_of(m.value);
    const int opacity = travelling_opacity(m);
    if (m.from != m.to && opacity > 0) {
        QColor bar = BAR_COLOUR;
        bar.setAlpha(opacity);
        const double sx = x_of(m.from);
        stroke(p, QPointF(sx, y), QPointF(mx, y), bar, 8);
        // The head is 11 px deep, so it waits until the bar is longer than 12 px; earlier it would
        // stick out behind the starting point. Its base lies left of the marker when moving from 2
        // to 5, and right of it from 5 to 2.
        if (std::fabs(mx - sx) > 12) {
            const double d = m.to > m.from ? 1.0 : -1.0;
            triangle(p, QPointF(mx, y), QPointF(mx - 11 * d, y - 7), QPointF(mx - 11 * d, y + 7),
                     bar);
        }
    }

    for (int n = 0; n <= 10; ++n) {
        const double x = x_of(n);
        stroke(p, QPointF(x, y - 20), QPointF(x, y + 20), QColor(QStringLiteral("#C9DBF5")), 4);
        // Drawn after its tick, which reaches only 20 px, so the 25 px disc hides the target's
        // tick completely.
        if (n == _track.target) disc(p, QPointF(x, y), 25, QColor(QStringLiteral("#1E3D70")));
        number_text(p, QPointF(x - 8, y + 62), n, board_font(21, true),
                    QColor(n == 0 ? QStringLiteral("#FFD54F") : QStringLiteral("#DCE7F7")));
    }

    const QColor marker(QStringLiteral("#39E69C"));
    glow(p, QPointF(mx, y), 30, marker);
    disc(p, QPointF(mx, y), 10, marker, QColor(QStringLiteral("#E8FFF5")), 3);

    const double f = m.flash;
    if (f > 0) {
        // Each row holds a radius factor and the opacity at full flash. The first ring grows from
        // 16 px at f = 1 towards 40 px as f nears 0; at f = 0.5 it has a radius of 28 px and an
        // alpha of 110.
        const double rings[3][2] = {{1.0, 220}, {1.55, 150}, {2.15, 90}};
        for (const auto& r : rings)
            ring(p, QPointF(mx, y), (16 + (1 - f) * 24) * r[0],
                 rgba(255, 213, 79, static_cast<int>(r[1] * f)), 2.5);
        const QColor ray = rgba(255, 244, 172, static_cast<int>(255 * f));
        // The four 8 px rays move outwards as they fade, their inner ends going from 22 px towards
        // 35 px from the centre.
        const double r = 22 + (1 - f) * 13;
        stroke(p, QPointF(mx - r, y), QPointF(mx - r - 8, y), ray, 2.5);
        stroke(p, QPointF(mx + r, y), QPointF(mx + r + 8, y), ray, 2.5);
        stroke(p, QPointF(mx, y - r), QPointF(mx, y - r - 8), ray, 2.5);
        stroke(p, QPointF(mx, y + r), QPointF(mx, y + r + 8), ray, 2.5);
    }

    // The box is centred on the marker (62 is half of 124) but kept 18 px from the left edge and
    // 14 px from the right. The outer max lets the left limit win when the widget is too narrow
    // for both.
    const double box_x = std::max(18.0, std::min(w - 138.0, mx - 62));
    p.setPen(QPen(QColor(QStringLiteral("#E8FFF5")), 1));
    p.setBrush(QColor(QStringLiteral("#13213C")));
    p.drawRoundedRect(QRectF(box_x, y - 85, 124, 34), 9, 9);
    centred_text(p, QRectF(box_x, y - 82, 124, 28), target_label(_track.target),
                 board_font(14, true), marker);
}

// ---- integers ----

QColor IntegerNumberLine::sign_colour(double value) {
    // Numbers, bars and marker all take their colour from here, so a sign looks the same
    // throughout the board.
    if (value < 0) return QColor(QStringLiteral("#FF7185"));
    if (value > 0) return QColor(QStringLiteral("#38DB9A"));
    return QColor(QStringLiteral("#FFD54F"));
}

IntegerNumberLine::IntegerNumberLine(QWidget* parent) : QFrame(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(520);
    setStyleSheet(
        QStringLiteral("background:#0A1225;border:1px solid #2E3A4F;border-radius:14px;"));
    _driver = new MotionDriver(MOVE_INCREMENT, FLASH_DECAY, this);
    connect(_driver, &MotionDriver::changed, this, qOverload<>(&QWidget::update));
    connect(_driver, &MotionDriver::arrived, this, [this](double from, double to) {
        // The colour is settled by where the jump ends and stored with it: a jump from 3 to -2
        // keeps the negative colour along its whole length, even right of zero.
        if (from != to) _track.jumps.append(Jump{from, to, sign_colour(to)});
    });
}

void IntegerNumberLine::move_to(double value, bool animate) {
    move_line(_driver, _track, value, animate);
}

void IntegerNumberLine::reset() { reset_line(_driver, _track); }

void IntegerNumberLine::stop_animation() { _driver->freeze(); }

void IntegerNumberLine::apply_key(const QVariant& key) {
    if (key.isValid()) move_to(key.toDouble());
}

void IntegerNumberLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p, this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), QColor(QStringLiteral("#0A1225")));

    const double left = 70;
    const double right = w - 70;
    const double y = 0.59 * h;
    const double unit = (right - left) / 20.0;
    // The left end stands for -10, hence the shift by ten. With a width of 1140 a unit is 50 px,
    // so -10 falls at 70, 0 at 570 and 10 at 1070.
    const auto x_of = [left, unit](double v) { return left + (v + 10) * unit; };

    centred_text(p, QRectF(20, 38, w - 40, 30), QStringLiteral("خط الأعداد الصحيحة"),
                 board_font(18, true), QColor(QStringLiteral("#4F8CFF")));
    centred_text(p, QRectF(20, 72, w - 40, 24),
                 QStringLiteral("يسار الصفر أعداد سالبة، ويمين الصفر أعداد موجبة."),
                 board_font(11, false), QColor(QStringLiteral("#9DB2CC")));

    axis(p, left - 18, right + 18, y, 5, right + 28, left - 28, 14, 9);

    // The zone captions stand above the marker's label box (y - 78), which would otherwise
    // cover them whenever the marker passes under one.
    const double zone_top = y - 115;
    // With equal margins on both sides, w / 2 is exactly the place of 0, so the two captions meet
    // above it.
    centred_text(p, QRectF(left, zone_top, w / 2.0 - left, 28), QStringLiteral("أعداد صحيحة سالبة"),
                 board_font(14, true), QColor(QStringLiteral("#FF9AAA")));
    centred_text(p, QRectF(w / 2.0, zone_top, right - w / 2.0, 28),
                 QStringLiteral("أعداد صحيحة موجبة"), board_font(14, true),
                 QColor(QStringLiteral("#64EAB0")));

    for (const Jump& j : _track.jumps)
        stroke(p, QPointF(x_of(j.from), y), QPointF(x_of(j.to), y), j.colour, 8);

    const Motion& m = _driver->state();
    const double mx = x_of(m.value);
    const int opacity = travelling_opacity(m);
    if (m.from != m.to && opacity > 0) {
        // Coloured by the destination, like the jump recorded on arrival, so the bar keeps its
        // colour when the recorded one takes over.
        QColor bar = sign_colour(m.to);
        bar.setAlpha(opacity);
        stroke(p, QPointF(x_of(m.from), y), QPointF(mx, y), bar, 8);
    }

    const QColor tick(QStringLiteral("#D5E4F8"));
    for (int n = -10; n <= 10; ++n) {
        const double x = x_of(n);
        const double reach = n == 0 ? 23 : 15;
        stroke(p, QPointF(x, y - reach), QPointF(x, y + reach), tick, n == 0 ? 3 : 2);
        // The 19 px disc hides an ordinary 15 px tick, while the 23 px tick of 0 still shows above
        // and below it.
        if (n == _track.target) disc(p, QPointF(x, y), 19, QColor(QStringLiteral("#243556")));
        // Negative numbers start 5 px further left to make room for their minus sign.
        number_text(p, QPointF(x - (n < 0 ? 10 : 5), y + 49), n, board_font(13, true),
                    sign_colour(n));
    }

    // Follows the target and not the travelling value, so the marker changes colour as the move
    // starts and not while it crosses zero.
    const QColor marker = sign_colour(_track.target);
    glow(p, QPointF(mx, y), 34, marker);
    disc(p, QPointF(mx, y), 11, marker, QColor(QStringLiteral("#F4FAFF")), 3);

    const double f = m.flash;
    if (f > 0) {
        // Radius factor and full-flash opacity again: the inner ring widens from 18 towards 42 px,
        // the outer one from 30.6 towards 71.4 px.
        const double rings[2][2] = {{1.0, 210}, {1.7, 120}};
        for (const auto& r : rings) {
            QColor c = marker;
            c.setAlpha(static_cast<int>(r[1] * f));
            ring(p, QPointF(mx, y), (18 + (1 - f) * 24) * r[0], c, 2.5);
        }
    }

    // Centred on the marker, with at least 16 px kept free at the left and, where the width
    // allows, 12 px at the right.
    const double box_x = std::max(16.0, std::min(w - 132.0, mx - 60));
    p.setPen(QPen(marker, 2));
    p.setBrush(QColor(QStringLiteral("#13213C")));
    p.drawRoundedRect(QRectF(box_x, y - 78, 120, 32), 9, 9);
    centred_text(p, QRectF(box_x, y - 76, 120, 27), target_label(_track.target),
                 board_font(14, true), QColor(QStringLiteral("#F1F7FF")));
}

}  // namespace qirvano::number_line
