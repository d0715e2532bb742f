// A whole solve run in an algebra worker, which has the solver and the library at hand, so the
// solve's algebra calls cost no trip between processes each. The problem and the solution
// travel in the records' own form, opaque here; the bounds, the deadline and Cancel of the
// solve on the calling thread hold as for single calls.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace qirvano::math::whole_solve {

// False while the algebra runs in this process (the benchmarks' comparison): there is no
// worker to send a solve to.
bool available();

// One of the solve's algebra calls ran past its bound without stopping, and the worker that
// ran it is gone. The solve is to be done again in this process, that call failing at once
// as the single call would have.
class CallStuck : public std::exception {
public:
    explicit CallStuck(std::string call) : call_(std::move(call)) {}
    const char* what() const noexcept override { return "an algebra call of the solve stuck"; }
    const std::string& call() const { return call_; }

private:
    std::string call_;
};

// Sends the problem to a worker and returns what its solver wrote back. Throws CallStuck as
// above, ValueError when no worker could run it, and the solve's SolveTimedOut or
// SolveCancelled when the solve is over.
std::string run(const std::string& problem);

// From now until the solve on this thread ends, the call the worker was stuck on fails at
// once with the message of a call that ran past its bound.
void fail_at_once(const CallStuck& stuck);

}  // namespace qirvano::math::whole_solve
