/*
 * Pins the calling thread to its current processor and later restores the affinity it had. hold()
 * saves the old mask in Saved, whose layout depends on the platform, and cpu_ doubles as the held
 * flag. The destructor releases too, and since release() acts on whichever thread calls it, the
 * object should die on the thread that held.
 */
#include "platform/thread_pin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

namespace qirvano::platform {

#ifdef _WIN32

struct ThreadPin::Saved {
    DWORD_PTR mask = 0;
};

int ThreadPin::hold() {
    // A repeated hold must stop here, or the one-processor mask would overwrite the saved one.
    if (cpu_ >= 0) return cpu_;
    const DWORD cpu = GetCurrentProcessorNumber();
    // One mask holds the first 64 processors; past them a thread is left where it is.
    if (cpu >= 8 * sizeof(DWORD_PTR)) return -1;
    // Processor 3 gives the mask 8. The call returns the previous mask, or 0 on failure.
    const DWORD_PTR before = SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << cpu);
    if (before == 0) return -1;
    saved_->mask = before;
    cpu_ = static_cast<int>(cpu);
    return cpu_;
}

void ThreadPin::release() {
    if (cpu_ < 0) return;
    SetThreadAffinityMask(GetCurrentThread(), saved_->mask);
    cpu_ = -1;
}

#else

struct ThreadPin::Saved {
    cpu_set_t mask;
};

int ThreadPin::hold() {
    if (cpu_ >= 0) return cpu_;
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE) return -1;
    // The old mask has to be read before the thread is narrowed, since sched_setaffinity does not
    // return it.
    if (sched_getaffinity(0, sizeof saved_->mask, &saved_->mask) != 0) return -1;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return -1;
    cpu_ = cpu;
    return cpu_;
}

void ThreadPin::release() {
    if (cpu_ < 0) return;
    sched_setaffinity(0, sizeof saved_->mask, &saved_->mask);
    cpu_ = -1;
}

#endif

ThreadPin::ThreadPin() : saved_(std::make_unique<Saved>()) {}

ThreadPin::~ThreadPin() { release(); }

}  // namespace qirvano::platform
