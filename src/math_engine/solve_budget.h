// The time and the cancel flag of the solve running on this thread: set once around a solve,
// read by every computation under it, so a solve ends when its time is up or the pupil
// cancels it, however deep in the mathematics it is.
#pragma once

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace qirvano::math {

using SolveClock = std::chrono::steady_clock;

// The solve was cancelled: it ends without an answer, and nobody is told.
class SolveCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the solve was cancelled"; }
};

// The solve ran out of time. Not a ValueError, so no fallback route catches it and starts
// more work; the solve's own boundary turns it into the pupil's message.
class SolveTimedOut : public std::exception {
public:
    const char* what() const noexcept override;
    // The pupil's Arabic message.
    static QString message();
};

// Marks the calling thread's work as one solve until destroyed. Scopes nest: the inner one
// keeps the outer one's deadline when it is sooner and its cancel check too.
class SolveScope {
public:
    // time: the solve's whole time (zero: no deadline of its own). cancelled: looked at
    // often; true ends the solve.
    explicit SolveScope(std::chrono::milliseconds time, std::function<bool()> cancelled = {});
    ~SolveScope();
    SolveScope(const SolveScope&) = delete;
    SolveScope& operator=(const SolveScope&) = delete;

    // True once a computation under this scope was stopped by its deadline or its cancel.
    bool stopped() const { return stopped_; }
    bool timed_out() const { return timed_out_; }
    bool cancelled() const { return cancelled_; }

private:
    friend struct SolveBudgetAccess;
    SolveScope* outer_;
    std::optional<SolveClock::time_point> deadline_;
    std::function<bool()> cancelled_check_;
    bool stopped_ = false;
    bool timed_out_ = false;
    bool cancelled_ = false;
};

namespace solve_budget {

// Throws SolveCancelled or SolveTimedOut when the solve on this thread is over; nothing
// outside a solve.
void check();
// The same every `every` calls of one loop (cheaper for tight loops): counter is the loop's.
inline void check_every(unsigned& counter, unsigned every = 1024) {
    if (++counter % every == 0) check();
}
// The deadline of the solve on this thread, if any.
std::optional<SolveClock::time_point> deadline();
// True when the solve on this thread has been cancelled (no throw).
bool cancel_requested();
// True while the calling thread is inside a solve scope.
bool in_solve();
// Called on a thread when its outermost solve scope ends, so the maths layer can let go of
// what it kept for that one solve (its algebra worker, answers it already has). One hook
// for the process; it must not throw.
using EndHook = void (*)();
void set_end_hook(EndHook hook);
// Records that the solve's deadline or cancel stopped a computation, and throws for it.
[[noreturn]] void stop_for_deadline();
[[noreturn]] void stop_for_cancel();

}  // namespace solve_budget

}  // namespace qirvano::math
