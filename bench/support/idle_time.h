// The process's processor time, and a running event loop for a while: what the benchmarks of
// boards at rest measure with.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <ctime>

namespace qirvano::bench {

inline double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace qirvano::bench
