// The chain of solve scopes of each thread and the checks made against it.
#include "math_engine/solve_budget.h"

#include <atomic>

namespace qirvano::math {

namespace {

thread_local SolveScope* t_innermost = nullptr;
std::atomic<solve_budget::EndHook> g_end_hook{nullptr};

}  // namespace

struct SolveBudgetAccess {
    static SolveScope* innermost() { return t_innermost; }
    static std::optional<SolveClock::time_point> deadline(const SolveScope* s) {
        std::optional<SolveClock::time_point> out;
        for (; s; s = s->outer_)
            if (s->deadline_ && (!out || *s->deadline_ < *out)) out = s->deadline_;
        return out;
    }
    static bool cancelled(const SolveScope* s) {
        for (; s; s = s->outer_)
            if (s->cancelled_check_ && s->cancelled_check_()) return true;
        return false;
    }
    static void mark(SolveScope* s, bool timed_out) {
        for (; s; s = s->outer_) {
            s->stopped_ = true;
            (timed_out ? s->timed_out_ : s->cancelled_) = true;
        }
    }
};

const char* SolveTimedOut::what() const noexcept { return "the solve ran out of time"; }

QString SolveTimedOut::message() {
    return QStringLiteral("استغرق حل المسألة وقتا أطول من المسموح، فتوقف الحل");
}

SolveScope::SolveScope(std::chrono::milliseconds time, std::function<bool()> cancelled)
    : outer_(t_innermost), cancelled_check_(std::move(cancelled)) {
    if (time.count() > 0) deadline_ = SolveClock::now() + time;
    t_innermost = this;
}

SolveScope::~SolveScope() {
    t_innermost = outer_;
    if (!outer_)
        if (const solve_budget::EndHook hook = g_end_hook.load()) hook();
}

namespace solve_budget {

std::optional<SolveClock::time_point> deadline() {
    return SolveBudgetAccess::deadline(SolveBudgetAccess::innermost());
}

bool cancel_requested() { return SolveBudgetAccess::cancelled(SolveBudgetAccess::innermost()); }

bool in_solve() { return t_innermost != nullptr; }

void set_end_hook(EndHook hook) { g_end_hook.store(hook); }

void stop_for_deadline() {
    SolveBudgetAccess::mark(SolveBudgetAccess::innermost(), true);
    throw SolveTimedOut();
}

void stop_for_cancel() {
    SolveBudgetAccess::mark(SolveBudgetAccess::innermost(), false);
    throw SolveCancelled();
}

void check() {
    SolveScope* s = SolveBudgetAccess::innermost();
    if (!s) return;
    if (SolveBudgetAccess::cancelled(s)) stop_for_cancel();
    const auto d = SolveBudgetAccess::deadline(s);
    if (d && SolveClock::now() >= *d) stop_for_deadline();
}

}  // namespace solve_budget

}  // namespace qirvano::math
