// What the geometry lesson window tests share: a parent holding the application's settings
// (narration on or off), windows built in both phases, and checks that a closed window left
// nothing running.
#pragma once

#include <QAbstractAnimation>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "core/config.h"
#include "lessons/kit/lesson_dialog.h"
#include "ui/theme_utils.h"

namespace geometry_test {

// A parent that carries the application's settings, as the main window does.
class SettingsParent : public QWidget, public qirvano::SettingsHolder {
public:
    explicit SettingsParent(bool voice_enabled) {
        settings.voice_enabled = voice_enabled;
        settings.voice_name = QStringLiteral("صوت الاختبار");
    }
    qirvano::AppSettings settings;
    const qirvano::AppSettings& app_settings() const override { return settings; }
};

template <class T>
T* make_lesson(QWidget* parent) {
    T* dialog = qirvano::kit::LessonDialog::create<T>(parent);
    dialog->resize(1440, 920);
    return dialog;
}

// Nothing of the window still runs: no timer, no animation, no narration thread that has not
// been asked to stop.
inline bool nothing_runs(QWidget* window) {
    for (QTimer* t : window->findChildren<QTimer*>())
        if (t->isActive()) return false;
    for (QAbstractAnimation* a : window->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running) return false;
    for (QThread* t : window->findChildren<QThread*>())
        if (t->isRunning() && !t->isInterruptionRequested()) return false;
    return true;
}

// The two roads out of a window that never reach its closeEvent: "إغلاق" (accept) and Esc
// (reject). A data table of one bool column "escape".
inline void add_close_roads() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Esc") << true;
}

}  // namespace geometry_test
