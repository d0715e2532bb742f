// What the geometry lesson window tests share: a parent holding the application's settings
// (narration on or off), windows built in both phases, and checks that a closed window left
// nothing running.
#pragma once

#include <QTest>
#include <QWidget>

#include "lessons/kit/lesson_dialog.h"
#include "support/lesson_driving.h"
#include "support/settings_parent.h"

namespace geometry_test {

// A parent that carries the application's settings, as the main window does.
class SettingsParent : public qirvano::test_support::SettingsParent {
public:
    explicit SettingsParent(bool voice_enabled)
        : qirvano::test_support::SettingsParent(voice_enabled, QStringLiteral("صوت الاختبار")) {}
};

template <class T>
T* make_lesson(QWidget* parent) {
    T* dialog = qirvano::kit::LessonDialog::create<T>(parent);
    dialog->resize(1440, 920);
    return dialog;
}

// Nothing of the window still runs: no timer, no animation, no narration thread that has not
// been asked to stop.
using qirvano::test_support::nothing_runs;

// The two roads out of a window that never reach its closeEvent: "إغلاق" (accept) and Esc
// (reject). A data table of one bool column "escape".
inline void add_close_roads() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Esc") << true;
}

}  // namespace geometry_test
