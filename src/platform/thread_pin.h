// Holding the calling thread on one processor for a while. A thread that hands work to a
// helper process and waits for the answer, many times a second, loses most of each hand-over
// to waking an idle processor; with both held on one processor a hand-over is a plain switch
// (see ChildProcess::run_on for the helper's side).
#pragma once

#include <memory>

namespace qirvano::platform {

class ThreadPin {
public:
    ThreadPin();
    // Lets the thread go, as release() does.
    ~ThreadPin();
    ThreadPin(const ThreadPin&) = delete;
    ThreadPin& operator=(const ThreadPin&) = delete;

    // Holds the calling thread on the processor it runs on now, and returns that processor;
    // while already held, returns the one it is held on. -1 when the system cannot tell or
    // refuses; nothing has changed then.
    int hold();
    // Gives the thread back the processors it was allowed before hold(); nothing while not
    // held. Call it from the thread that held.
    void release();
    // The processor the thread is held on, or -1.
    int cpu() const { return cpu_; }

    struct Saved;

private:
    std::unique_ptr<Saved> saved_;
    int cpu_ = -1;
};

}  // namespace qirvano::platform
