#include "lessons/kit/run_timer.h"

namespace qirvano::kit {

RunTimer::RunTimer(RunGuardPtr guard, QObject* parent, bool single_shot)
    : QTimer(parent), _guard(std::move(guard)) {
    setSingleShot(single_shot);
    connect(this, &QTimer::timeout, this, &RunTimer::fire);
}

void RunTimer::start_for(int run, int ms) {
    _run = run;
    if (!_guard->live(run)) {
        stop();
        return;
    }
    start(ms);
}

void RunTimer::fire() {
    // A single shot fires once, also when a test fires it by hand before its time.
    if (isSingleShot()) stop();
    if (!_guard->live(_run)) {
        stop();
        return;
    }
    emit fired(_run);
}

}  // namespace qirvano::kit
