// The algebra lessons' solvers (expansion, common factor, grouping, trinomials, highest
// common factor) that SolutionEngine routes to. Each takes the classified problem and
// returns a Solution; an unexpected failure propagates to SolutionEngine::solve, which turns
// it into an error Solution.
#pragma once

#include <optional>

#include "models/records.h"

namespace qirvano::solver {

Solution solve_expand(const Problem& problem);
Solution solve_expand_sum(const Problem& problem);
Solution solve_factor(const Problem& problem);
Solution solve_grouping(const Problem& problem);
Solution solve_trinomial(const Problem& problem);
Solution solve_gcf(const Problem& problem);

// Factorising asked for in free text: the common factor first; when nothing can be taken out,
// grouping (four terms) and then the trinomial route, whose pair search also splits a
// difference of two squares. The common factor's refusal stands when none of them works.
Solution factorise_any_way(const Problem& problem);

// Equations joined by commas ("x + y = 10, x - y = 4"): elimination or substitution steps,
// each value, and a check in every equation; no or infinitely many solutions said in Arabic.
Solution solve_system_of_equations(const Problem& problem);

// A fraction the pupil asks to simplify (بسط، بسّط، اختصر) with the unknown in its
// denominator, cancelled with steps that factor and cancel; nothing for any other problem.
std::optional<Solution> simplify_fraction(const Problem& problem);

}  // namespace qirvano::solver
