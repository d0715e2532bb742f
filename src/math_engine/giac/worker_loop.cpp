// One request at a time: a single algebra call goes to the library; a whole solve goes to the
// program's solver, whose calls come back here through watched_execute. The pool bounds a
// single call by ending the process; inside a whole solve only this process knows which call
// ran over, so a watchdog says so on the answers stream and ends the process itself.
#include "math_engine/giac/worker_loop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "math_engine/giac/execute.h"
#include "math_engine/giac/running_call.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <errno.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace qirvano::giac_worker {

namespace mp = math_protocol;

namespace {

using Clock = std::chrono::steady_clock;

// How long the library gets, past a call's bound, to stop on its own (as the pool allows it).
constexpr auto kStopGrace = std::chrono::milliseconds(200);

#ifdef _WIN32
using Fd = int;
int read_some(Fd fd, char* buf, unsigned size) { return _read(fd, buf, size); }
bool write_all(Fd fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const int n = _write(fd, data.data() + done, static_cast<unsigned>(data.size() - done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
#else
using Fd = int;
int read_some(Fd fd, char* buf, unsigned size) {
    for (;;) {
        const ssize_t n = ::read(fd, buf, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<int>(n);
    }
}
bool write_all(Fd fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A computation the library never interrupts keeps this process from reading its input; when
// the program that started it is gone, it ends on its own.
void end_with_parent() {
    const pid_t parent = ::getppid();
    std::thread([parent] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (::getppid() != parent) ::_exit(0);
        }
    }).detach();
}
#endif

[[noreturn]] void end_now() {
#ifdef _WIN32
    std::fflush(nullptr);
    _exit(0);
#else
    ::_exit(0);
#endif
}

// The answers stream, written by the loop and, once, by the watchdog.
// What the watchdog touches is never destroyed: it still waits on it while the process ends,
// and a condition variable destroyed under a waiter keeps the process from ending at all.
Fd g_answers = -1;
std::mutex& g_answer_mutex = *new std::mutex;

bool send_answer(const mp::Answer& answer) {
    const std::string framed = mp::frame(mp::encode(answer));
    std::lock_guard lock(g_answer_mutex);
    return write_all(g_answers, framed);
}

// The call of a whole solve that runs now.
RunningCall& g_call = *new RunningCall;

// The watchdog looks at the running call in slices; after a second without calls it sleeps
// until the next one starts, so a busy solve never has to wake it.
std::mutex& g_watch_mutex = *new std::mutex;
std::condition_variable& g_watch_wake = *new std::condition_variable;
std::atomic<bool> g_watch_asleep{false};
constexpr auto kWatchSlice = std::chrono::milliseconds(50);
constexpr auto kWatchIdle = std::chrono::seconds(1);

// Answers the whole solve with the stuck call's key and ends the process, unless the call
// answered while the answers stream was being taken.
void end_if_still_stuck(long long due) {
    std::lock_guard lock(g_answer_mutex);
    const std::optional<std::string> key = g_call.still_running(due);
    if (!key) return;
    mp::Answer answer;
    answer.ok = false;
    answer.error = std::string(mp::kCallStuck) + *key;
    write_all(g_answers, mp::frame(mp::encode(answer)));
    end_now();
}

void watch() {
    std::unique_lock lock(g_watch_mutex);
    auto idle_since = Clock::now();
    for (;;) {
        const long long due = g_call.due();
        const auto now = Clock::now();
        if (due == 0) {
            if (now - idle_since >= kWatchIdle) {
                g_watch_asleep.store(true);
                g_watch_wake.wait(lock, [] { return g_call.due() != 0; });
                g_watch_asleep.store(false);
                idle_since = Clock::now();
            } else {
                g_watch_wake.wait_for(lock, kWatchSlice);
            }
            continue;
        }
        idle_since = now;
        const Clock::time_point due_at{Clock::duration(due)};
        if (now >= due_at) {
            lock.unlock();
            end_if_still_stuck(due);
            lock.lock();
            continue;
        }
        g_watch_wake.wait_for(lock, std::min<Clock::duration>(due_at - now, kWatchSlice));
    }
}

// Watches standard input for up to linger_us without sleeping: the next request of a solve
// usually follows within that, and waking a sleeping process costs more than the wait.
void linger(int linger_us) {
#ifndef _WIN32
    if (linger_us <= 0) return;
    const auto end = Clock::now() + std::chrono::microseconds(linger_us);
    pollfd p{0, POLLIN, 0};
    do {
        if (::poll(&p, 1, 0) != 0) return;
        // A loaded machine gets this core back at once.
        std::this_thread::yield();
    } while (Clock::now() < end);
#else
    (void)linger_us;
#endif
}

// Giac's first call sets up its tables; done before the first request, not during it.
void warm_up() {
    mp::Request r;
    r.op = mp::Operation::Expand;
    r.args = {mp::Node::op(mp::Node::Kind::Add, {mp::Node::symbol("x"), mp::Node::integer(1)})};
    giac_bridge::execute(r);
}

}  // namespace

mp::Answer watched_execute(const mp::Request& request) {
    static const bool started = (std::thread(watch).detach(), true);
    (void)started;
    const auto due = Clock::now() + std::chrono::milliseconds(request.time_limit_ms) + kStopGrace;
    g_call.begin(mp::call_key(request), due.time_since_epoch().count());
    if (g_watch_asleep.load()) {
        // Taken and let go first, so the wake-up cannot fall between the watchdog's look at
        // the call and its sleep.
        { std::lock_guard lock(g_watch_mutex); }
        g_watch_wake.notify_one();
    }
    // Ended however the call leaves, so the watchdog never blames a call that is over.
    struct Ended {
        ~Ended() { g_call.end(); }
    } ended;
    return giac_bridge::execute(request);
}

int run(ProblemSolver solve_problem) {
    // Answers keep standard output to themselves: anything else written there (the library
    // prints now and then) goes to standard error, which the program logs.
    std::fflush(stdout);
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    g_answers = _dup(1);
    _dup2(2, 1);
#else
    g_answers = ::dup(1);
    ::dup2(2, 1);
    end_with_parent();
#endif
    warm_up();

    std::string buffer;
    std::string message;
    char chunk[65536];
    for (;;) {
        try {
            while (!mp::take_frame(buffer, message)) {
                const int n = read_some(0, chunk, sizeof chunk);
                if (n <= 0) return 0;
                buffer.append(chunk, static_cast<size_t>(n));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        mp::Answer answer;
        int linger_us = 0;
        try {
            const mp::Request request = mp::decode_request(message);
            linger_us = request.linger_us;
            answer = request.op == mp::Operation::SolveProblem ? solve_problem(request)
                                                                : giac_bridge::execute(request);
        } catch (const std::exception& e) {
            answer = mp::Answer{};
            answer.ok = false;
            answer.error = e.what();
        }
        if (!send_answer(answer)) return 0;
        linger(linger_us);
    }
}

}  // namespace qirvano::giac_worker
