// The algebra worker program's loop: reads the maths layer's requests on standard input, runs
// each on the algebra library (or, for a whole solve, hands it to the program's solver) and
// writes its answer on standard output, one at a time, until its input ends. The program's
// pool starts it, bounds each request and ends it when one runs too long; nothing it does can
// stall or crash the program itself.
#pragma once

#include "math_engine/protocol/messages.h"

namespace qirvano::giac_worker {

// Runs a whole solve (a SolveProblem request) in this process; never throws.
using ProblemSolver = math_protocol::Answer (*)(const math_protocol::Request& request);

// The loop; returns the program's exit code.
int run(ProblemSolver solve_problem);

// One algebra call of a whole solve: as the bridge's execute, but a call the library does not
// stop within its bound (and a short grace) ends this process, after it has answered the
// request it is in with the stuck call's key.
math_protocol::Answer watched_execute(const math_protocol::Request& request);

}  // namespace qirvano::giac_worker
