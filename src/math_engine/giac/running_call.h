// The algebra call of a whole solve that runs now, as the worker's watchdog sees it: when it
// must have answered and what it is. The watchdog reads the time often and without a lock; the
// call it blames for running over is read together with that time, so a call that started
// after the stuck one ended is never named in its place.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace qirvano::giac_worker {

class RunningCall {
public:
    // due: when the call must have answered, as a clock count; never 0.
    void begin(std::string key, long long due) {
        std::lock_guard lock(mutex_);
        key_ = std::move(key);
        due_.store(due);
    }
    void end() { due_.store(0); }

    // When the running call must have answered; 0 while none runs.
    long long due() const { return due_.load(); }

    // The key of the call that was to answer by due, while that same call still runs.
    std::optional<std::string> still_running(long long due) const {
        std::lock_guard lock(mutex_);
        if (due_.load() != due) return std::nullopt;
        return key_;
    }

private:
    mutable std::mutex mutex_;
    std::string key_;
    std::atomic<long long> due_{0};
};

}  // namespace qirvano::giac_worker
