// Driving a lesson window in a test without the clock: firing its waiting run timers, closing
// it by each road a pupil has, and checking that nothing of it still runs afterwards.
#pragma once

#include <QAbstractAnimation>
#include <QDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "lessons/kit/run_timer.h"

namespace qirvano::test_support {

// Fires every run timer of the window that waits, once, as its timeout would.
inline void fire_waiting_run_timers(QWidget* window) {
    for (kit::RunTimer* t : window->findChildren<kit::RunTimer*>())
        if (t->isActive()) t->fire();
}

// The roads out of a lesson window, as the rows of a test name them.
inline void add_close_rows() {
    QTest::addColumn<int>("how");
    QTest::newRow("close()") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("accept") << 2;
}

inline void close_by(QDialog* d, int how) {
    if (how == 0) d->close();
    if (how == 1) QTest::keyClick(d, Qt::Key_Escape);
    if (how == 2) d->accept();
}

// A thread that runs and was never asked to stop. A thread asked to stop reads as not asked
// once it has ended, and it may end between two looks at it: one that has ended, or is
// ending, does not run, whatever the flag read a moment before.
inline bool runs_unasked(const QThread* t) {
    return t->isRunning() && !t->isInterruptionRequested() && !t->isFinished();
}

// No timer is active, no animation runs and no thread of the window runs unasked to stop.
inline bool nothing_runs(QWidget* window) {
    for (QTimer* t : window->findChildren<QTimer*>())
        if (t->isActive()) return false;
    for (QAbstractAnimation* a : window->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running) return false;
    for (QThread* t : window->findChildren<QThread*>())
        if (runs_unasked(t)) return false;
    return true;
}

}  // namespace qirvano::test_support
