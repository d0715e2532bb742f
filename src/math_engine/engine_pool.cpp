// Worker processes behind a mutex that guards only the lists of workers: a caller takes a
// worker (or starts one), talks to it without any lock, and gives it back, so no call waits
// behind another; nothing slow (a process's state, a pipe) is looked at under the lock. A
// thread inside a solve keeps its worker from one call to the next and gives it back when the
// solve ends. The wait for an answer first watches the socket without sleeping for about a
// millisecond, as most answers come sooner and waking a sleeping thread costs more than
// that watch (while few calls run at once and answers lately did come that soon). With more
// calls at once the waits sleep, and the thread and its worker are held on one processor for
// the solve, so each hand-over is a switch on that processor rather than the wake-up of an
// idle one, which costs about as much as a small call's work. Past a slice the wait lets the
// two go (a long call runs wherever there is room) and watches the deadline and the solve's
// cancel flag.
#include "math_engine/engine_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/solve_budget.h"
#include "platform/child_process.h"
#include "platform/thread_pin.h"

#ifndef QIRVANO_MATH_WORKER_BUILD_PATH
#define QIRVANO_MATH_WORKER_BUILD_PATH ""
#endif

namespace qirvano::math {

namespace mp = math_protocol;
using platform::ChildProcess;

namespace {

// Workers kept alive between calls: two at least, so a second caller never waits for a
// start; one per core at most.
constexpr int kMinWorkers = 2;
constexpr int kMaxKeptWorkers = 16;
// How long the library gets, past the deadline, to stop on its own before its worker is
// ended (it stops within this when it looks at its interrupt flag).
constexpr auto kStopGrace = std::chrono::milliseconds(200);
// How often a waiting call looks at its solve's cancel flag.
constexpr auto kSlice = std::chrono::milliseconds(20);
// How long a call watches for its answer without sleeping, and how long a worker watches for
// the next request of a solve. Both only while few calls run at once (with more, the cores
// are better left to the work) and while answers come that soon.
constexpr auto kSpin = std::chrono::microseconds(1000);
constexpr int kLingerUs = 400;

QString worker_name() {
#ifdef _WIN32
    return QStringLiteral("qirvano-math.exe");
#else
    return QStringLiteral("qirvano-math");
#endif
}

int cores() {
    static const int n = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return n;
}

int kept_workers() { return std::clamp(cores(), kMinWorkers, kMaxKeptWorkers); }

// Workers taken out of the pool now: at work, or kept by a solve between its calls. While a
// solve watches without sleeping, its thread spins during each call and its worker spins
// between them, so every taken worker keeps two cores busy; past half the cores that spinning
// would take the cores the work needs.
std::atomic<int> g_taken{0};

// How often, lately, an answer came within kSpin of its request (0 to 1000, a moving
// average). Watching without sleeping only pays while most answers come that soon; on a
// machine too busy to run the worker at once they do not, and the wait sleeps instead.
std::atomic<int> g_quick_answers{1000};

void note_answer_time(std::chrono::steady_clock::duration took) {
    const int target = took <= kSpin ? 1000 : 0;
    const int now = g_quick_answers.load(std::memory_order_relaxed);
    g_quick_answers.store(now + (target - now) / 8, std::memory_order_relaxed);
}

bool worth_spinning() {
    return g_quick_answers.load(std::memory_order_relaxed) >= 500 &&
           2 * g_taken.load(std::memory_order_relaxed) <= std::max(2, cores());
}

// Logs what a worker wrote on its standard error, line by line, as the library's own.
void log_errors(std::string& text, bool all) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        if (end > start)
            LOGGER.debug(QStringLiteral("giac: ") +
                         QString::fromStdString(text.substr(start, end - start)));
        start = end + 1;
    }
    text.erase(0, start);
    if (all && !text.empty()) {
        LOGGER.debug(QStringLiteral("giac: ") + QString::fromStdString(text));
        text.clear();
    }
}

}  // namespace

namespace {

// One worker process; in_call is read by busy_worker_ids() without the caller's help.
struct Worker {
    std::unique_ptr<ChildProcess> child;
    long long id = 0;
    std::atomic<bool> in_call{false};
    int cpu = -1;  // the processor it is held on, -1 while free
};

// The worker this thread keeps for the solve it is in.
thread_local std::unique_ptr<Worker> t_kept;
// Holds this thread on one processor, with its worker, while its waits sleep.
thread_local platform::ThreadPin t_pin;

// A call that watches for its answer needs its worker on another processor; one whose wait
// sleeps has the worker beside it on its own.
void place(Worker& w, bool spin) {
    const int cpu = spin ? -1 : t_pin.hold();
    if (cpu < 0) t_pin.release();
    if (w.cpu != cpu && w.child->run_on(cpu)) w.cpu = cpu;
}

// Both free again, as for a call that watches.
void let_go(Worker& w) { place(w, true); }

}  // namespace

struct EnginePool::Impl {
    mutable std::mutex mutex;
    QString program;
    QString program_error;
    std::vector<std::unique_ptr<Worker>> idle;
    std::vector<Worker*> out;  // taken by a caller, at work or kept for a solve

    int live_locked() const { return static_cast<int>(idle.size() + out.size()); }

    void take_locked(Worker* w) {
        out.push_back(w);
        g_taken.store(static_cast<int>(out.size()), std::memory_order_relaxed);
    }

    void forget_locked(const Worker* w) {
        const auto it = std::find(out.begin(), out.end(), w);
        if (it != out.end()) out.erase(it);
        g_taken.store(static_cast<int>(out.size()), std::memory_order_relaxed);
    }

    std::unique_ptr<Worker> start_one() {
        if (program.isEmpty()) return nullptr;
        std::string error;
        auto child = ChildProcess::start(program.toStdString(), &error);
        if (!child) {
            LOGGER.error(QStringLiteral("Cannot start the algebra worker: ") +
                         QString::fromStdString(error));
            return nullptr;
        }
        auto w = std::make_unique<Worker>();
        w->id = child->id();
        w->child = std::move(child);
        return w;
    }

    // Keeps kMinWorkers alive, counting those at work.
    void top_up() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (live_locked() >= kMinWorkers) return;
            }
            auto w = start_one();
            if (!w) return;
            std::lock_guard lock(mutex);
            idle.push_back(std::move(w));
        }
    }

    static void log_ended(std::unique_ptr<Worker> gone) {
        std::string err;
        gone->child->drain_errors(err);
        log_errors(err, true);
        LOGGER.warning(QStringLiteral("An algebra worker had ended; it is replaced"));
    }

    // Idle workers that have ended, taken out of the list. Workers seldom die alone (killed
    // together, out of memory): when one is found dead the others are looked at too, so all
    // are replaced before anyone needs them.
    void take_ended_idle() {
        std::vector<std::unique_ptr<Worker>> looked;
        {
            std::lock_guard lock(mutex);
            looked.swap(idle);
        }
        std::vector<std::unique_ptr<Worker>> alive;
        for (auto& w : looked) {
            if (w->child->running())
                alive.push_back(std::move(w));
            else
                log_ended(std::move(w));
        }
        std::lock_guard lock(mutex);
        for (auto& w : alive) idle.push_back(std::move(w));
    }

    std::unique_ptr<Worker> acquire() {
        std::unique_ptr<Worker> w;
        bool short_of_workers = false;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (!idle.empty()) {
                    w = std::move(idle.back());
                    idle.pop_back();
                    take_locked(w.get());
                }
                short_of_workers = live_locked() < kMinWorkers;
            }
            if (!w || w->child->running()) break;
            {
                std::lock_guard lock(mutex);
                forget_locked(w.get());
            }
            log_ended(std::move(w));
            take_ended_idle();
        }
        if (!w) {
            w = start_one();
            if (!w)
                throw ValueError(QStringLiteral("the algebra engine cannot be started: ") +
                                 (program_error.isEmpty() ? program : program_error));
            std::lock_guard lock(mutex);
            take_locked(w.get());
            short_of_workers = live_locked() < kMinWorkers;
        }
        if (short_of_workers) top_up();
        return w;
    }

    void give_back(std::unique_ptr<Worker> w) {
        std::unique_ptr<Worker> surplus;
        {
            std::lock_guard lock(mutex);
            forget_locked(w.get());
            if (live_locked() < kept_workers())
                idle.push_back(std::move(w));
            else
                surplus = std::move(w);
        }
        // Ended outside the lock; a surplus worker is idle, so this is immediate.
        surplus.reset();
    }

    // Ends a worker that is stuck, cancelled or broken, and starts its replacement.
    void discard(std::unique_ptr<Worker> w) {
        {
            std::lock_guard lock(mutex);
            forget_locked(w.get());
        }
        w->child->kill();
        std::string err;
        w->child->drain_errors(err);
        log_errors(err, true);
        w.reset();
        take_ended_idle();
        top_up();
    }
};

void EnginePool::end_solve() {
    t_pin.release();
    if (t_kept) instance().impl_->give_back(std::move(t_kept));
}

EnginePool& EnginePool::instance() {
    static EnginePool* pool = new EnginePool;
    return *pool;
}

EnginePool::EnginePool() : impl_(new Impl) {
    const QString exe_dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QString();
    for (const QString& candidate : program_candidates(exe_dir)) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            impl_->program = info.absoluteFilePath();
            break;
        }
    }
    if (impl_->program.isEmpty()) {
        impl_->program_error = QStringLiteral("no ") + worker_name() + QStringLiteral(" found");
        LOGGER.error(QStringLiteral("The algebra worker program was not found"));
    }
}

QStringList EnginePool::program_candidates(const QString& executable_dir) {
    QStringList out;
    if (!executable_dir.isEmpty()) out << QDir(executable_dir).filePath(worker_name());
    const QString built = QString::fromUtf8(QIRVANO_MATH_WORKER_BUILD_PATH);
    if (!built.isEmpty()) out << built;
    return out;
}

QString EnginePool::program() const { return impl_->program; }

std::vector<long long> EnginePool::worker_ids() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<long long> ids;
    for (const Worker* w : impl_->out) ids.push_back(w->id);
    for (const auto& w : impl_->idle) ids.push_back(w->id);
    return ids;
}

std::vector<long long> EnginePool::busy_worker_ids() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<long long> ids;
    for (const Worker* w : impl_->out)
        if (w->in_call.load()) ids.push_back(w->id);
    return ids;
}

mp::Answer EnginePool::call(mp::Request request, int limit_ms) {
    using namespace std::chrono;
    const auto start = SolveClock::now();
    const auto call_end = start + milliseconds(limit_ms);
    const auto solve_end = solve_budget::deadline();
    const bool solve_bounds = solve_end && *solve_end < call_end;
    const auto end = solve_bounds ? *solve_end : call_end;
    const bool in_solve = solve_budget::in_solve();
    request.time_limit_ms =
        static_cast<int>(std::max<long long>(1, duration_cast<milliseconds>(end - start).count()));
    request.linger_us = in_solve && worth_spinning() ? kLingerUs : 0;
    const std::string message = mp::frame(mp::encode(request));
    const char* what = mp::operation_name(request.op);

    // A worker that dies during a call gets one replacement, within the same time; a second
    // death is the request's own doing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<Worker> w = std::move(t_kept);
        // A worker started now takes the processors of the thread that starts it.
        if (!w) {
            t_pin.release();
            w = impl_->acquire();
        }
        // Done with this worker: kept for the solve's next call, or back to the pool.
        auto finish = [&](std::unique_ptr<Worker> done) {
            done->in_call.store(false);
            if (in_solve) {
                t_kept = std::move(done);
            } else {
                t_pin.release();
                impl_->give_back(std::move(done));
            }
        };
        auto drop = [&](std::unique_ptr<Worker> broken) {
            broken->in_call.store(false);
            t_pin.release();
            impl_->discard(std::move(broken));
        };
        w->in_call.store(true);
        const bool spin = worth_spinning();
        place(*w, spin);
        std::string out, err;
        bool closed = !w->child->write(message);
        const auto sent = SolveClock::now();
        const auto spin_end = sent + kSpin;
        while (!closed) {
            const auto now = SolveClock::now();
            const bool spinning = spin && now < spin_end;
            if (!spinning) {
                if (solve_budget::cancel_requested()) {
                    drop(std::move(w));
                    solve_budget::stop_for_cancel();
                }
                if (now >= end + kStopGrace) {
                    LOGGER.warning(QStringLiteral("An algebra worker ran past its time (%1); it "
                                                  "is ended and replaced")
                                       .arg(QString::fromUtf8(what)));
                    drop(std::move(w));
                    if (solve_bounds) solve_budget::stop_for_deadline();
                    throw ValueError(QStringLiteral("%1: computation interrupted after %2 ms")
                                         .arg(QString::fromUtf8(what))
                                         .arg(limit_ms));
                }
            }
            const auto wait =
                spinning ? milliseconds(0)
                         : std::min<milliseconds>(kSlice, duration_cast<milliseconds>(
                                                              end + kStopGrace - now) +
                                                              milliseconds(1));
            const ChildProcess::Read got =
                w->child->read(out, err, static_cast<int>(wait.count()));
            if (got == ChildProcess::Read::Timeout) {
                if (spinning)
                    std::this_thread::yield();
                else
                    let_go(*w);
                continue;
            }
            log_errors(err, false);
            std::string answer_text;
            bool whole = false;
            try {
                whole = mp::take_frame(out, answer_text);
            } catch (const std::invalid_argument& e) {
                LOGGER.error(QStringLiteral("An algebra worker sent a broken answer: ") +
                             QString::fromUtf8(e.what()));
                closed = true;
                break;
            }
            if (whole) {
                mp::Answer answer;
                try {
                    answer = mp::decode_answer(answer_text);
                } catch (const std::invalid_argument&) {
                    drop(std::move(w));
                    throw ValueError(QString::fromUtf8(what) +
                                     QStringLiteral(": the algebra engine gave a broken answer"));
                }
                if (!err.empty()) log_errors(err, true);
                note_answer_time(SolveClock::now() - sent);
                finish(std::move(w));
                return answer;
            }
            if (got == ChildProcess::Read::Closed) closed = true;
        }
        log_errors(err, true);
        LOGGER.warning(QStringLiteral("An algebra worker ended during a call (%1); it is "
                                      "replaced")
                           .arg(QString::fromUtf8(what)));
        drop(std::move(w));
    }
    throw ValueError(QString::fromUtf8(what) + QStringLiteral(": the algebra engine stopped"));
}

}  // namespace qirvano::math
