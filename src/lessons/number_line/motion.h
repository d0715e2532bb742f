// The motion model of the number-line boards: a marker eased from one value to another, one
// frame at a time, followed by a short arrival flash. Pure: the boards drive it from their
// own 16 ms frame timers.
#pragma once

namespace qirvano::number_line {

inline constexpr int FRAME_MS = 16;
// Progress added per frame for a move of one unit or less; a longer move divides it by its
// length, so every unit takes about 40 frames.
inline constexpr double MOVE_INCREMENT = 0.025;
inline constexpr double QUESTION_MOVE_INCREMENT = 0.027;
// The question and ordering lines speak one short sentence per number ("لدينا العدد سالب
// عشرين."), about a second and a half: each move ends within 0.9 s, well inside it and
// inside the silent run's step.
inline constexpr int QUESTION_LONGEST_MOVE_FRAMES = 56;
inline constexpr double FLASH_DECAY = 0.055;
inline constexpr double OPERATION_FLASH_DECAY = 0.05;

struct Motion {
    double value = 0.0;     // where the marker stands, in number units
    double from = 0.0;      // start of the move in progress
    double to = 0.0;        // its end
    double progress = 1.0;  // 0 to 1, before easing
    bool running = false;
    double flash = 0.0;  // arrival flash, 1 when a move ends, then decaying to 0
    double increment = 0.0;
};

// 1 - (1 - p)^3: starts fast and settles gently.
double ease_out_cubic(double progress);

// A move from where the marker stands to the destination.
void begin_move(Motion& motion, double destination, double base_increment);

// The marker put at the value at once: no move, no flash.
void place(Motion& motion, double value);

struct FrameResult {
    bool arrived = false;  // the move ended on this frame
    bool active = false;   // a move or a flash goes on: the frame timer keeps running
};

// One frame: the move advances (and may end, lighting the flash), or else the flash decays.
FrameResult step_motion(Motion& motion, double flash_decay);

}  // namespace qirvano::number_line
