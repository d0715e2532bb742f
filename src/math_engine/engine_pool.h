// The algebra worker processes: started when first needed, at least two and up to one per
// core kept ready, each serving one call at a time. A call waits only for its own worker; one
// that outlives its bound, or whose solve is cancelled, has its worker ended and replaced.
// Within a solve scope the thread keeps the worker of its first call for the solve's later
// calls, and gives it back when the solve ends.
#pragma once

#include <QString>
#include <vector>

#include "math_engine/protocol/messages.h"

namespace qirvano::math {

class EnginePool {
public:
    // The process's one pool (made on first use, never destroyed: workers end with the
    // program, their input closing).
    static EnginePool& instance();

    // Runs the request in a worker. Its time is limit_ms or what is left of the solve's,
    // whichever is less. Throws ValueError when the call outlives limit_ms or no worker can
    // run it, SolveTimedOut or SolveCancelled when the solve is over.
    math_protocol::Answer call(math_protocol::Request request, int limit_ms);

    // Gives back the worker the calling thread kept for its solve, if any (the solve ended).
    static void end_solve();

    // Process ids of the live workers, those at work included.
    std::vector<long long> worker_ids() const;
    // Process ids of the workers that are running a call now.
    std::vector<long long> busy_worker_ids() const;

    // The worker program this pool starts.
    QString program() const;
    // Where the worker program is looked for, in order: beside the running executable, then
    // where the build put it. The first executable file among them serves.
    static QStringList program_candidates(const QString& executable_dir);

    struct Impl;

private:
    EnginePool();
    ~EnginePool() = delete;
    Impl* impl_;
};

}  // namespace qirvano::math
