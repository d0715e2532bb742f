/*
 * Starts the frame timer for a move and lets it run until the arrival flash has died away, or
 * until place, freeze or rest_at stops it. Each of these calls sends changed() only after its new
 * state is complete, so a slot can draw straight from state().
 */
#include "lessons/number_line/motion_driver.h"

#include <QTimer>
#include <algorithm>

namespace qirvano::number_line {

MotionDriver::MotionDriver(double base_increment, double flash_decay, QObject* board)
    : QObject(board), _base_increment(base_increment), _flash_decay(flash_decay) {
    _timer = new QTimer(board);
    _timer->setInterval(FRAME_MS);
    connect(_timer, &QTimer::timeout, this, &MotionDriver::advance_frame);
}

void MotionDriver::move_to(double destination) {
    begin_move(_motion, destination, _base_increment);
    // Has to follow begin_move, which sets the increment anew for each move. With a bound of 56, a
    // move of 20 units at 0.027 goes from 0.00135 to about 0.0179 per frame: 56 frames instead of
    // 741.
    if (_longest_move > 0) _motion.increment = std::max(_motion.increment, 1.0 / _longest_move);
    _timer->start();
    emit changed();
}

void MotionDriver::place(double value) {
    _timer->stop();
    number_line::place(_motion, value);
    emit changed();
}

void MotionDriver::freeze() {
    _timer->stop();
    _motion.running = false;
    emit changed();
}

void MotionDriver::rest_at(double value, double progress) {
    _timer->stop();
    number_line::place(_motion, value);
    // Set after place(), which puts the progress at 1.
    _motion.progress = progress;
    emit changed();
}

void MotionDriver::advance_frame() {
    const double from = _motion.from;
    const double to = _motion.to;
    const FrameResult frame = step_motion(_motion, _flash_decay);
    // A slot may start the next move from here: the flash just lit makes this frame active, so the
    // timer is not stopped below.
    if (frame.arrived) emit arrived(from, to);
    if (!frame.active) _timer->stop();
    emit changed();
}

bool MotionDriver::timer_active() const { return _timer->isActive(); }

}  // namespace qirvano::number_line
