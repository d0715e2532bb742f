// Stand-ins for the algebra lessons' solvers until their own file replaces this one: each
// answers with an error Solution, which the pipeline shows as its message.
#include "solver/algebra_solvers.h"

namespace qirvano::solver {

namespace {

Solution not_yet(const Problem& problem) {
    Solution solution(problem.raw_text, QStringLiteral("algebra"));
    solution.language = problem.language;
    solution.error = QStringLiteral("غير مدعوم بعد");
    return solution;
}

}  // namespace

Solution solve_expand(const Problem& problem) { return not_yet(problem); }
Solution solve_expand_sum(const Problem& problem) { return not_yet(problem); }
Solution solve_factor(const Problem& problem) { return not_yet(problem); }
Solution solve_grouping(const Problem& problem) { return not_yet(problem); }
Solution solve_trinomial(const Problem& problem) { return not_yet(problem); }
Solution solve_gcf(const Problem& problem) { return not_yet(problem); }

}  // namespace qirvano::solver
