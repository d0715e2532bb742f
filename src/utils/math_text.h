// The one text layer between mathematics and Arabic text, for every window, the board and the
// video: reading what the pupil types (input_text.h), writing numbers (shown_number.h),
// keeping mathematics in order inside right-to-left text (math_direction.h). Speaking it is
// arabic_speech.h; display notation of internal mathematics is arabic_display.h and
// screen_text.h.
#pragma once

#include "utils/input_text.h"
#include "utils/math_direction.h"
#include "utils/shown_number.h"
