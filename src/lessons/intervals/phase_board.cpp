/*
 * Steps a painted drawing through its phases: begin_step picks the phase and either runs the eased
 * progress from 0 to 1 through _on_t or sets it to 1 at once, and each change asks for a repaint.
 */
#include "lessons/intervals/phase_board.h"

#include <QEasingCurve>
#include <algorithm>

namespace qirvano::intervals {

PhaseBoard::PhaseBoard(int last_phase, QList<int> animated_phases, int default_ms, QWidget* parent)
    : QWidget(parent),
      _last_phase(last_phase),
      _animated(std::move(animated_phases)),
      _default_ms(default_ms),
      _anim(new QVariantAnimation(this)) {
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, &PhaseBoard::_on_t);
}

void PhaseBoard::begin_step(int phase, int duration_ms) {
    // start() does nothing on a running animation, so without this stop a new phase would carry on
    // at the old one's time.
    _anim->stop();
    _phase = std::clamp(phase, 0, _last_phase);
    if (_animated.contains(_phase)) {
        _t = 0.0;
        // A duration of 400 gives 900 ms; 0 or less takes the default, itself raised to 900 when
        // shorter.
        _anim->setDuration(std::max(900, duration_ms > 0 ? duration_ms : _default_ms));
        _anim->start();
    } else {
        _t = 1.0;
    }
    update();
}

void PhaseBoard::stop_animation() {
    _anim->stop();
    update();
}

void PhaseBoard::_show(int phase, double t) {
    _anim->stop();
    _phase = phase;
    _t = t;
    update();
}

double PhaseBoard::_progress() const { return std::clamp(_t, 0.0, 1.0); }

void PhaseBoard::_on_t(const QVariant& value) {
    _t = value.toDouble();
    update();
}

}  // namespace qirvano::intervals
