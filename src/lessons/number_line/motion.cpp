/*
 * Carries a marker through three phases held entirely in Motion: moving, flashing, at rest.
 * begin_move starts the first phase, each call of step_motion advances the present one by a frame,
 * and place goes straight to rest. The caller repeats step_motion for as long as the result says
 * active.
 */
#include "lessons/number_line/motion.h"

#include <algorithm>
#include <cmath>

namespace qirvano::number_line {

namespace {

// Sums of 0.025 or 0.055 drift a hair off their exact values; without this a 40-frame move
// would take 41 frames and a flash one frame more than its decay gives.
constexpr double SNAP = 1e-9;

}  // namespace

double ease_out_cubic(double progress) {
    const double rest = 1.0 - progress;
    return 1.0 - rest * rest * rest;
}

void begin_move(Motion& motion, double destination, double base_increment) {
    motion.from = motion.value;
    motion.to = destination;
    motion.progress = 0.0;
    motion.running = true;
    motion.flash = 0.0;
    // The floor of 1 avoids a division by zero when the marker is already at the destination; such
    // a move still runs its full 40 frames at 0.025 and arrives. A move of 4 units gets 0.00625
    // per frame, which makes 160 frames.
    motion.increment = base_increment / std::max(1.0, std::fabs(destination - motion.from));
}

void place(Motion& motion, double value) {
    motion.value = motion.from = motion.to = value;
    motion.progress = 1.0;
    motion.running = false;
    motion.flash = 0.0;
}

FrameResult step_motion(Motion& motion, double flash_decay) {
    FrameResult result;
    if (motion.running) {
        motion.progress = std::min(1.0, motion.progress + motion.increment);
        if (1.0 - motion.progress < SNAP) motion.progress = 1.0;
        motion.value = motion.from + (motion.to - motion.from) * ease_out_cubic(motion.progress);
        if (motion.progress >= 1.0) {
            // Set outright, since the interpolated value can miss the destination by a rounding
            // error.
            motion.value = motion.to;
            motion.running = false;
            motion.flash = 1.0;
            result.arrived = true;
        }
    } else if (motion.flash > 0.0) {
        motion.flash = std::max(0.0, motion.flash - flash_decay);
        if (motion.flash < SNAP) motion.flash = 0.0;
    }
    result.active = motion.running || motion.flash > 0.0;
    return result;
}

}  // namespace qirvano::number_line
