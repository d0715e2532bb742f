// The text sizes every lesson window shares, one constant per size, so that no lesson picks a
// size of its own for what a pupil must read.
#pragma once

#include "ui/themes.h"

namespace qirvano::kit {

// What a pupil reads (explanations, steps, messages, captions, a board's names): the body size
// of the program's style sheet. On a laptop the host scales a lesson window down, but none of
// its texts below this size (LessonDialog sets the host's text floor to it).
inline constexpr int BODY_TEXT_PX = UI_BODY_TEXT_PX;

// The same size for text a board paints itself, in points at the 96 dots per inch that
// style-sheet pixels assume.
inline constexpr double BODY_TEXT_PT = BODY_TEXT_PX * 72.0 / 96.0;

}  // namespace qirvano::kit
