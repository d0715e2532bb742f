// The background threads of the program: solve, narration and video render.
#pragma once

#include "app/render_worker.h"
#include "app/solve_worker.h"
#if __has_include("app/voice_gen_worker.h")
#include "app/voice_gen_worker.h"
#endif
