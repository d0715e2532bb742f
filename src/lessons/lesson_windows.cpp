#include "lessons/lesson_windows.h"

#include <QString>

#include "lessons/kit/lesson_dialog.h"
#include "ui/lesson_host.h"

namespace qirvano {

namespace {

// One window class under its catalogue name, built in both phases with the host as parent.
template <class T>
void add(LessonRegistry& registry, const char* window_class) {
    registry.add(QString::fromLatin1(window_class),
                 [](QWidget* host) -> QDialog* { return kit::LessonDialog::create<T>(host); });
}

}  // namespace

void register_lesson_windows(LessonRegistry& registry) {
    // One line per lesson window, for example
    //   add<WholeNumbersDialog>(registry, "WholeNumbersDialog");
    // A class without a line opens as a lesson that cannot be opened (the host's error box).
    Q_UNUSED(registry);
}

}  // namespace qirvano
