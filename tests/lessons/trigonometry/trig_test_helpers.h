// What the trigonometry lesson tests share: reading a worked equation, building a window in
// both phases, closing it by each road, checking that nothing of it still runs, and saving
// offscreen pictures when QIRVANO_SHOT_DIR names a folder.
#pragma once

#include <QAbstractAnimation>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trigonometry/trig_equation.h"
#include "support/lesson_driving.h"

namespace qirvano::trig::test {

inline TrigEquation read_equation(const QString& text) {
    const auto eq = parse_trig_equation(text);
    if (!eq) qFatal("unreadable test equation");
    return *eq;
}

template <class T>
std::unique_ptr<T> make_lesson() {
    std::unique_ptr<T> d(kit::LessonDialog::create<T>(nullptr));
    d->show();
    return d;
}

inline QString shot_dir() { return qEnvironmentVariable("QIRVANO_SHOT_DIR"); }

inline void save_shot(QWidget* w, const QString& name) {
    const QString dir = shot_dir();
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// The three roads out of a lesson window, as the rows of a close test name them.
using test_support::add_close_rows;
using test_support::close_by;

// No timer is active and no animation runs among the window's descendants.
inline bool nothing_running(QWidget* d) {
    for (QTimer* t : d->findChildren<QTimer*>())
        if (t->isActive()) return false;
    for (QAbstractAnimation* a : d->findChildren<QAbstractAnimation*>())
        if (a->state() != QAbstractAnimation::Stopped) return false;
    return true;
}

}  // namespace qirvano::trig::test
