// Worker processes behind a mutex that guards only the list of idle ones: a caller takes a
// worker (or starts one), talks to it without any lock, and gives it back, so no call waits
// behind another. The wait for an answer is cut into short slices to see the deadline and
// the solve's cancel flag.
#include "math_engine/engine_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/solve_budget.h"
#include "platform/child_process.h"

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

QString worker_name() {
#ifdef _WIN32
    return QStringLiteral("qirvano-math.exe");
#else
    return QStringLiteral("qirvano-math");
#endif
}

int kept_workers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, kMinWorkers, kMaxKeptWorkers);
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

struct EnginePool::Impl {
    mutable std::mutex mutex;
    QString program;
    QString program_error;
    std::vector<std::unique_ptr<ChildProcess>> idle;
    std::set<long long> busy;

    int live_locked() const { return static_cast<int>(idle.size() + busy.size()); }

    std::unique_ptr<ChildProcess> start_one() {
        if (program.isEmpty()) return nullptr;
        std::string error;
        auto child = ChildProcess::start(program.toStdString(), &error);
        if (!child) LOGGER.error(QStringLiteral("Cannot start the algebra worker: ") +
                                 QString::fromStdString(error));
        return child;
    }

    // Keeps kMinWorkers alive, counting those at work.
    void top_up() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (live_locked() >= kMinWorkers) return;
            }
            auto child = start_one();
            if (!child) return;
            std::lock_guard lock(mutex);
            idle.push_back(std::move(child));
        }
    }

    // Moves the idle workers that have ended out of the list. Workers seldom die alone
    // (killed together, out of memory): when one is found dead the others are looked at too,
    // so all are replaced before anyone needs them.
    void take_ended_locked(std::vector<std::unique_ptr<ChildProcess>>& ended) {
        for (auto it = idle.begin(); it != idle.end();) {
            if ((*it)->running()) {
                ++it;
            } else {
                ended.push_back(std::move(*it));
                it = idle.erase(it);
            }
        }
    }

    static void log_ended(std::vector<std::unique_ptr<ChildProcess>>& ended) {
        for (auto& gone : ended) {
            std::string err;
            gone->drain_errors(err);
            log_errors(err, true);
            LOGGER.warning(QStringLiteral("An algebra worker had ended; it is replaced"));
        }
        ended.clear();
    }

    std::unique_ptr<ChildProcess> acquire() {
        std::unique_ptr<ChildProcess> child;
        std::vector<std::unique_ptr<ChildProcess>> ended;
        {
            std::lock_guard lock(mutex);
            while (!idle.empty()) {
                child = std::move(idle.back());
                idle.pop_back();
                if (child->running()) break;
                ended.push_back(std::move(child));
                take_ended_locked(ended);
            }
            if (child) busy.insert(child->id());
        }
        log_ended(ended);
        if (!child) {
            child = start_one();
            if (!child)
                throw ValueError(QStringLiteral("the algebra engine cannot be started: ") +
                                 (program_error.isEmpty() ? program : program_error));
            std::lock_guard lock(mutex);
            busy.insert(child->id());
        }
        top_up();
        return child;
    }

    void give_back(std::unique_ptr<ChildProcess> child) {
        std::unique_ptr<ChildProcess> surplus;
        {
            std::lock_guard lock(mutex);
            busy.erase(child->id());
            if (live_locked() < kept_workers())
                idle.push_back(std::move(child));
            else
                surplus = std::move(child);
        }
        // Ended outside the lock; a surplus worker is idle, so this is immediate.
        surplus.reset();
    }

    // Ends a worker that is stuck, cancelled or broken, and starts its replacement.
    void discard(std::unique_ptr<ChildProcess> child) {
        const long long id = child->id();
        child->kill();
        std::string err;
        child->drain_errors(err);
        log_errors(err, true);
        child.reset();
        std::vector<std::unique_ptr<ChildProcess>> ended;
        {
            std::lock_guard lock(mutex);
            busy.erase(id);
            take_ended_locked(ended);
        }
        log_ended(ended);
        top_up();
    }
};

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
    std::vector<long long> out(impl_->busy.begin(), impl_->busy.end());
    for (const auto& child : impl_->idle) out.push_back(child->id());
    return out;
}

std::vector<long long> EnginePool::busy_worker_ids() const {
    std::lock_guard lock(impl_->mutex);
    return std::vector<long long>(impl_->busy.begin(), impl_->busy.end());
}

mp::Answer EnginePool::call(mp::Request request, int limit_ms) {
    using namespace std::chrono;
    const auto start = SolveClock::now();
    const auto call_end = start + milliseconds(limit_ms);
    const auto solve_end = solve_budget::deadline();
    const bool solve_bounds = solve_end && *solve_end < call_end;
    const auto end = solve_bounds ? *solve_end : call_end;
    request.time_limit_ms =
        static_cast<int>(std::max<long long>(1, duration_cast<milliseconds>(end - start).count()));
    const std::string message = mp::frame(mp::encode(request));
    const char* what = mp::operation_name(request.op);

    // A worker that dies during a call gets one replacement, within the same time; a second
    // death is the request's own doing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<ChildProcess> child = impl_->acquire();
        std::string out, err;
        bool closed = !child->write(message);
        while (!closed) {
            const auto now = SolveClock::now();
            if (solve_budget::cancel_requested()) {
                impl_->discard(std::move(child));
                solve_budget::stop_for_cancel();
            }
            if (now >= end + kStopGrace) {
                LOGGER.warning(QStringLiteral("An algebra worker ran past its time (%1); it is "
                                              "ended and replaced")
                                   .arg(QString::fromUtf8(what)));
                impl_->discard(std::move(child));
                if (solve_bounds) solve_budget::stop_for_deadline();
                throw ValueError(QStringLiteral("%1: computation interrupted after %2 ms")
                                     .arg(QString::fromUtf8(what))
                                     .arg(limit_ms));
            }
            const auto wait = std::min<milliseconds>(
                kSlice, duration_cast<milliseconds>(end + kStopGrace - now) + milliseconds(1));
            const ChildProcess::Read got = child->read(out, err, static_cast<int>(wait.count()));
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
                    impl_->discard(std::move(child));
                    throw ValueError(QString::fromUtf8(what) +
                                     QStringLiteral(": the algebra engine gave a broken answer"));
                }
                child->drain_errors(err);
                log_errors(err, true);
                impl_->give_back(std::move(child));
                return answer;
            }
            if (got == ChildProcess::Read::Closed) closed = true;
        }
        log_errors(err, true);
        LOGGER.warning(QStringLiteral("An algebra worker ended during a call (%1); it is "
                                      "replaced")
                           .arg(QString::fromUtf8(what)));
        impl_->discard(std::move(child));
    }
    throw ValueError(QString::fromUtf8(what) + QStringLiteral(": the algebra engine stopped"));
}

}  // namespace qirvano::math
