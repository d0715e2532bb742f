// The solve of a typed problem's solution, where its algebra is: a problem whose solvers work
// with the algebra library is solved whole in an algebra worker (one trip between processes
// instead of one per call), anything else here. Both give the same solution.
#pragma once

#include "math_engine/protocol/messages.h"
#include "models/records.h"

namespace qirvano::solver {
class SolutionEngine;
}

namespace qirvano::services {

// The program's side: never throws but the solve's own SolveTimedOut and SolveCancelled.
// When the worker cannot give the solution (none starts, one of its calls stuck), the
// problem is solved here instead, within what is left of the solve's time.
Solution solve_where_the_algebra_is(const solver::SolutionEngine& engine, const Problem& problem);

// The worker's side: one whole solve request, answered with the solution and the lines the
// solve logged; never throws.
math_protocol::Answer solve_in_worker(const math_protocol::Request& request);

}  // namespace qirvano::services
