// The algebra lessons' solvers (expansion, common factor, grouping, trinomials, highest
// common factor) that SolutionEngine routes to. Each takes the classified problem and
// returns a Solution; an unexpected failure propagates to SolutionEngine::solve, which turns
// it into an error Solution.
#pragma once

#include "models/records.h"

namespace qirvano::solver {

Solution solve_expand(const Problem& problem);
Solution solve_expand_sum(const Problem& problem);
Solution solve_factor(const Problem& problem);
Solution solve_grouping(const Problem& problem);
Solution solve_trinomial(const Problem& problem);
Solution solve_gcf(const Problem& problem);

}  // namespace qirvano::solver
