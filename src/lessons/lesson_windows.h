// The lesson windows this program is built with, by the class names the catalogue gives.
#pragma once

namespace qirvano {

class LessonRegistry;

// Adds every lesson window to the registry; the program calls it before the main window
// opens, tests that open real lessons call it too.
void register_lesson_windows(LessonRegistry& registry);

}  // namespace qirvano
