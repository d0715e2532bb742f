// A step, phase or delayed-start timer of a lesson window bound to one run: a child QTimer
// (so the close policy stops it, unlike QTimer::singleShot with a context object), whose
// timeouts reach the lesson only while that run is live.
#pragma once

#include <QTimer>

#include "lessons/kit/run_guard.h"

namespace qirvano::kit {

class RunTimer : public QTimer {
    Q_OBJECT
public:
    RunTimer(RunGuardPtr guard, QObject* parent, bool single_shot = false);

    // (Re)starts the timer for the run with the interval.
    void start_for(int run, int ms);
    int run() const { return _run; }

    // What each timeout does: fired(run) while the run is live; otherwise the timer stops.
    // Tests call it to drive the timer tick by tick.
    void fire();

signals:
    void fired(int run);

private:
    RunGuardPtr _guard;
    int _run = 0;
};

}  // namespace qirvano::kit
