/*
 * Paints two widgets from animated numbers: a card whose glow, sweeping band, border and dots
 * pulse in the accent colour, and a strip of step pills with a sliding marker. In both, a
 * QVariantAnimation feeds a slot that stores one number and asks for a repaint, and paintEvent
 * derives the picture from it. The card keeps its costly layers as images, which _ensure_layers
 * renews at the start of a paint when the size, pixel ratio or accent has changed. The strip needs
 * its steps before its current index, because set_steps clears the index.
 */
#include "ui/board_fx.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "core/text_helpers.h"

namespace qirvano {

QColor _col(const QColor& color, std::optional<double> alpha) {
    QColor c = color.isValid() ? color : QColor(QString::fromLatin1(FX_ACCENT));
    if (alpha) c.setAlpha(std::clamp(static_cast<int>(*alpha), 0, 255));
    return c;
}

QColor _col(const QString& color, std::optional<double> alpha) {
    return _col(QColor::fromString(color), alpha);
}

// No value falls as p grows, and paintEvent relies on that when it divides by the look at p = 1.
// Glow alpha runs from 44 to 90, with 67 at p = 0.5.
BoardPulseLook board_pulse_look(double p) {
    return {44 + static_cast<int>(std::floor(46 * p)), 20 + static_cast<int>(std::floor(20 * p)),
            110 + static_cast<int>(std::floor(70 * p)), 150 + static_cast<int>(std::floor(70 * p)),
            2.4 + 1.5 * p};
}

AnimatedBoard::AnimatedBoard(QWidget* parent)
    : QFrame(parent), _accent(QString::fromLatin1(FX_ACCENT)), _anim(new QVariantAnimation(this)) {
    _anim->setDuration(2600);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setEasingCurve(QEasingCurve::InOutSine);
    _anim->setLoopCount(-1);
    connect(_anim, &QVariantAnimation::valueChanged, this, &AnimatedBoard::_on_pulse_value);
    setAttribute(Qt::WA_StyledBackground, false);
}

void AnimatedBoard::set_accent(const QString& color) { set_accent(QColor::fromString(color)); }

void AnimatedBoard::set_accent(const QColor& color) {
    const QColor c = _col(color);
    // Compared after _col, so an unreadable colour counts as the default accent. The layers are
    // not touched here: the next paint sees that _layers_accent differs and tints them again.
    if (c == _accent) return;
    _accent = c;
    update();
}

void AnimatedBoard::start_pulse() {
    if (_anim->state() != QAbstractAnimation::Running) _anim->start();
}

void AnimatedBoard::stop_pulse() {
    _anim->stop();
    // Stopping leaves the last value in place, so the resting look has to be set by hand.
    _p = 0.0;
    update();
}

void AnimatedBoard::_on_pulse_value(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || std::isnan(v)) return;
    // Folds the animation's 0..1 into a rise and fall: 0.25 gives 0.5, 0.5 gives 1 and both ends
    // give 0, so the jump from 1 back to 0 at each loop cannot be seen.
    _p = 1.0 - std::abs(2.0 * v - 1.0);
    update();
}

namespace {

// The card's rectangle inside a widget rectangle, and its rounded outline.
QRectF card_rect(const QRect& widget) { return QRectF(widget).adjusted(1, 1, -1, -1); }
constexpr double CARD_RADIUS = 20;

// The pulse's brightest glow and sweep: the layers are drawn at these and faded per frame.
const BoardPulseLook& brightest() {
    static const BoardPulseLook look = board_pulse_look(1.0);
    return look;
}

// Where the sweep band's middle stands at a pulse, as a share of the card's width.
double sweep_share(double p) { return 0.16 + 0.68 * p; }

// Takes a logical size: 200 x 100 at a ratio of 1.5 becomes 300 x 150 pixels, while painters go on
// using logical coordinates. The fill is needed because a new QImage starts with uninitialised
// pixels.
QImage blank_layer(QSize size, double ratio) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

void AnimatedBoard::_ensure_layers() {
    const double ratio = devicePixelRatioF();
    // Has to round just as blank_layer does; otherwise the sizes could disagree for good and each
    // frame would rebuild the layers.
    const QSize wanted = (QSizeF(size()) * ratio).toSize();
    const bool resized = _static_layer.size() != wanted ||
                         !qFuzzyCompare(_static_layer.devicePixelRatio(), ratio);
    if (!resized && _layers_accent == _accent) return;
    ++_layer_builds;
    const QRectF r = card_rect(rect());
    const double w = r.width();
    QPainterPath shape;
    shape.addRoundedRect(r, CARD_RADIUS, CARD_RADIUS);

    if (resized) {
        _static_layer = blank_layer(size(), ratio);
        QPainter p(&_static_layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(shape);
        QLinearGradient bg(r.topLeft(), r.bottomLeft());
        bg.setColorAt(0.0, QColor(QString::fromLatin1(BG_TOP)));
        bg.setColorAt(0.45, QColor(QString::fromLatin1(BG_MID)));
        bg.setColorAt(1.0, QColor(QString::fromLatin1(BG_BOT)));
        p.fillRect(r, bg);

        p.setPen(QPen(_col(QString::fromLatin1(GRID), 34), 1));
        for (double x = r.left() + 44; x < r.right(); x += 44)
            p.drawLine(
                QLineF(std::floor(x), std::floor(r.top()), std::floor(x), std::floor(r.bottom())));
        for (double y = r.top() + 44; y < r.bottom(); y += 44)
            p.drawLine(
                QLineF(std::floor(r.left()), std::floor(y), std::floor(r.right()), std::floor(y)));

        QRadialGradient corner(r.bottomRight(), std::max(0.5 * w, 1.0));
        corner.setColorAt(0.0, _col(QStringLiteral("#2A4A8A"), 40));
        corner.setColorAt(1.0, _col(QStringLiteral("#2A4A8A"), 0));
        p.fillRect(r, corner);

        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        p.drawLine(QLineF(std::floor(r.left() + 20), std::floor(r.top() + 1),
                          std::floor(r.right() - 20), std::floor(r.top() + 1)));
    }

    if (resized) {
        // The glow and the band in white: a new accent only tints them.
        const QColor white(Qt::white);
        _glow_mask = blank_layer(size(), ratio);
        {
            QPainter p(&_glow_mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(shape);
            QRadialGradient glow(QPointF(r.left() + 0.18 * w, r.top()), std::max(0.55 * w, 1.0));
            glow.setColorAt(0.0, _col(white, brightest().glow_alpha));
            glow.setColorAt(1.0, _col(white, 0));
            p.fillRect(r, glow);
        }
        // The band at the pulse's start, on a layer wide enough to slide across the card.
        const double travel = 0.68 * w;
        // For a widget 402 wide, w is 400 and travel 272, so the layer is 674 wide: shifted by
        // -272 it ends at 402, and shifted by 0 it starts at 0. The widget is covered at both ends
        // of the slide.
        _sweep_mask = blank_layer(
            QSize(static_cast<int>(std::ceil(width() + travel)), height()), ratio);
        {
            QPainter p(&_sweep_mask);
            p.translate(travel, 0);
            const double s = r.left() + w * sweep_share(0.0);
            QLinearGradient sweep(QPointF(s - 0.22 * w, r.top()),
                                  QPointF(s + 0.22 * w, r.bottom()));
            sweep.setColorAt(0.0, _col(white, 0));
            sweep.setColorAt(0.48, _col(white, brightest().sweep_alpha));
            sweep.setColorAt(1.0, _col(white, 0));
            p.fillRect(QRectF(-travel, 0, width() + travel, height()), sweep);
        }
    }
    // SourceIn replaces the colour and keeps the mask's alpha. The detached copy leaves the white
    // mask intact for the next accent.
    auto tinted = [this](const QImage& mask) {
        QImage layer = mask;
        layer.detach();
        QPainter p(&layer);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(layer.deviceIndependentSize())), _accent);
        return layer;
    };
    _glow_layer = tinted(_glow_mask);
    _sweep_layer = tinted(_sweep_mask);
    _layers_accent = _accent;
}

void AnimatedBoard::paintEvent(QPaintEvent*) {
    _ensure_layers();
    QPainter p(this);
    const QRectF r = card_rect(rect());
    const double w = r.width();
    const BoardPulseLook look = board_pulse_look(_p);

    p.drawImage(QPointF(0, 0), _static_layer);
    // The layer holds the strongest glow, so the opacity is a share of it: 44 / 90 at rest, 1 at
    // the peak. The cast avoids an integer division that would give 0.
    p.setOpacity(look.glow_alpha / static_cast<double>(brightest().glow_alpha));
    p.drawImage(QPointF(0, 0), _glow_layer);

    // The band slides; the card's straight edges clip it (rectangles clip at no cost), and
    // the rounded corners, where the band is faint, stay without it.
    const QRect inner = r.toAlignedRect();
    const int c = static_cast<int>(CARD_RADIUS);
    p.setClipRegion(QRegion(inner.adjusted(c, 0, -c, 0)) + QRegion(inner.adjusted(0, c, 0, -c)));
    p.setOpacity(look.sweep_alpha / static_cast<double>(brightest().sweep_alpha));
    // At p = 0 the shift of -0.68 * w cancels the translation used when the band was drawn, so its
    // middle stands at 0.16 of the width; at p = 1 the shift is 0 and the middle is at 0.84.
    p.drawImage(QPointF(-0.68 * w + w * (sweep_share(_p) - sweep_share(0.0)), 0), _sweep_layer);
    // Clip and opacity go back to normal, or the border and dots would be cut and faded as well.
    p.setClipping(false);
    p.setOpacity(1.0);

    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(_col(_accent, look.border_alpha), 1.6));
    p.drawRoundedRect(r, CARD_RADIUS, CARD_RADIUS);

    const double rr = look.dot_radius;
    p.setPen(Qt::NoPen);
    p.setBrush(_col(_accent, look.dot_alpha));
    p.drawEllipse(QRectF(r.left() + 18, r.top() + 15, 2 * rr, 2 * rr));
    p.drawEllipse(QRectF(r.right() - 18 - 2 * rr, r.bottom() - 15 - 2 * rr, 2 * rr, 2 * rr));
}

StripGeometry strip_geometry(int width, int n) {
    StripGeometry g;
    if (n <= 0) return g;
    const double W = std::max(width - 12, 1);
    g.d = 22;
    // Shares the free room among the gaps, within 6 to 18. Width 300 with 8 pills leaves W = 288
    // and a gap of (288 - 176) / 7 = 16, so the lefts run from 272 down to 6.
    g.gap = std::clamp((W - 22.0 * n) / std::max(n - 1, 1), 6.0, 18.0);
    if (n * g.d + (n - 1) * g.gap > W) {
        // Even the smallest gap did not fit, so the pills shrink. Width 200 with 10 pills gives W
        // = 188 and d = (188 - 36) / 10 = 15.2, too small for paintEvent to write the numbers.
        g.d = std::max(10.0, (W - 4.0 * (n - 1)) / n);
        g.gap = 4;
    }
    const double total = n * g.d + (n - 1) * g.gap;
    const double right = width - 6 - std::max(0.0, (W - total) / 2.0);
    for (int i = 0; i < n; ++i) g.lefts.append(right - i * (g.d + g.gap) - g.d);
    return g;
}

StepStrip::StepStrip(QWidget* parent) : QWidget(parent), _anim(new QVariantAnimation(this)) {
    _anim->setDuration(320);
    _anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, &StepStrip::_on_slide_value);
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StepStrip::set_steps(const QList<QPair<QString, QString>>& steps) {
    // Stopped first, so a slide over the old steps cannot move the marker after the reset to -1,
    // which means no pill is chosen.
    _anim->stop();
    _steps = steps;
    _current = -1;
    _marker = -1.0;
    update();
}

void StepStrip::set_current(int index) {
    if (index == _current) return;
    _current = index;
    _anim->stop();
    // Starts from where the marker is now: if a slide to 2 is cut short at 1.4 by a call with 3,
    // the new one runs from 1.4 to 3 without a jump.
    _anim->setStartValue(_marker);
    _anim->setEndValue(static_cast<double>(index));
    _anim->start();
}

void StepStrip::finish_slide() {
    _anim->stop();
    _marker = static_cast<double>(_current);
    update();
}

void StepStrip::_on_slide_value(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || std::isnan(v)) return;
    _marker = v;
    update();
}

void StepStrip::paintEvent(QPaintEvent*) {
    const int n = static_cast<int>(_steps.size());
    if (n == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StripGeometry g = _geometry();
    const double d = g.d;
    const double cy = height() / 2.0;
    auto centre_x = [&](int i) { return g.lefts[i] + d / 2.0; };
    const QColor grid(QString::fromLatin1(GRID));

    if (n > 1) {
        const double x0 = centre_x(n - 1);
        const double x1 = centre_x(0);
        // The gradient runs from the last pill on the left to the first on the right, hence 1 - q
        // below. With 6 pills and the marker at 2, q is 2.5 / 5 = 0.5: the grid colour holds up to
        // 0.5 and the active one starts at 0.66.
        const double q = _marker < 0 ? 0.0 : std::min(1.0, (_marker + 0.5) / std::max(n - 1, 1));
        // The marker lies between pills during a slide and at -1 before a choice, so it is rounded
        // and clamped to a valid index.
        const int at = std::clamp(static_cast<int>(text::round_half_even(_marker)), 0, n - 1);
        const QColor active = _col(_steps[at].second, 185);
        QLinearGradient line(QPointF(x0, cy), QPointF(x1, cy));
        line.setColorAt(0.0, _col(grid, 150));
        line.setColorAt(std::max(0.02, 1.0 - q), _col(grid, 150));
        line.setColorAt(std::min(0.98, 1.0 - q + 0.16), active);
        line.setColorAt(1.0, active);
        p.setPen(QPen(QBrush(line), 2.2));
        p.drawLine(QPointF(x0, cy), QPointF(x1, cy));
    }

    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(std::max(6.5, 0.36 * d));
    p.setFont(font);
    for (int i = 0; i < n; ++i) {
        const QRectF pill(g.lefts[i], cy - d / 2.0, d, d);
        const QColor color = _col(_steps[i].second);
        const bool active = i == _current;
        const bool done = i < _current;
        if (active) {
            p.setPen(Qt::NoPen);
            p.setBrush(_col(color, 70));
            p.drawEllipse(pill.adjusted(-5, -5, 5, 5));
            p.setBrush(_col(color, 34));
            p.drawEllipse(pill.adjusted(-9, -9, 9, 9));
            p.setBrush(_col(color, 255));
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.4));
        } else if (done) {
            p.setBrush(_col(color, 190));
            p.setPen(QPen(_col(color, 220), 1));
        } else {
            p.setBrush(_col(QStringLiteral("#16233C"), 220));
            p.setPen(QPen(_col(grid, 200), 1));
        }
        p.drawEllipse(pill);
        if (d >= 16) {
            p.setPen(QColor(QString::fromLatin1((active || done) ? "#08101F" : FX_MUTED)));
            p.drawText(pill, Qt::AlignCenter, _steps[i].first);
        }
    }

    if (_marker >= 0 && _marker < n) {
        // At a marker of 1.4 the bar stands 40% of the way from pill 1 to pill 2, still in the
        // colour of pill 1, which changes past the half. On the last pill hi equals lo, so no
        // index runs past the end.
        const int lo = static_cast<int>(std::floor(_marker));
        const int hi = std::min(lo + 1, n - 1);
        const double f = _marker - lo;
        const double x = g.lefts[lo] + f * (g.lefts[hi] - g.lefts[lo]);
        p.setPen(Qt::NoPen);
        p.setBrush(_col(_steps[f > 0.5 ? hi : lo].second, 220));
        p.drawRoundedRect(QRectF(x + 0.15 * d, cy + d / 2.0 + 5, 0.7 * d, 3), 1.5, 1.5);
    }
}

}  // namespace qirvano
