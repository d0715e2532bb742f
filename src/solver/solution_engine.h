// Turns a classified Problem into a Solution of numbered, explained steps; never throws.
#pragma once

#include <QString>
#include <QStringList>

#include "math_engine/expr.h"
#include "models/records.h"

namespace qirvano::solver {

class SolutionEngine {
public:
    SolutionEngine() = default;

    // Dispatches on the problem's type and sub-type; any failure becomes an error Solution.
    Solution solve(const Problem& problem) const;
    // The solver the problem's type and sub-type choose (solve adds the answer checks).
    Solution _route(const Problem& problem) const;

    Solution _solve_basic_equations(const Problem& problem) const;
    Solution _solve_multi_step_equations(const Problem& problem) const;
    Solution _solve_expand(const Problem& problem) const;
    Solution _solve_expand_sum(const Problem& problem) const;
    Solution _solve_factor(const Problem& problem) const;
    Solution _solve_grouping(const Problem& problem) const;
    Solution _solve_trinomial(const Problem& problem) const;
    Solution _solve_gcf(const Problem& problem) const;
    // Input without "=" is routed to the bracket solvers or set equal to zero; equations go
    // by degree to the linear steps, the quadratic formula or the higher-degree solver.
    Solution _solve_algebra(const Problem& problem) const;
    // The equation route's pieces, given the parsed equality, its unknown and (for the
    // linear steps) the solved value.
    QList<SolutionStep> _linear_equation_steps(const Problem& problem, const math::Expr& equation,
                                               const math::Expr& unknown,
                                               const math::Expr& value) const;
    QList<SolutionStep> _basic_linear_equation_steps(const Problem& problem,
                                                     const math::Expr& equation,
                                                     const math::Expr& unknown,
                                                     const math::Expr& value) const;
    Solution _solve_quadratic(const Problem& problem, const math::Expr& equation,
                              const math::Expr& unknown) const;
    Solution _solve_general(const Problem& problem, const math::Expr& equation,
                            const math::Expr& unknown) const;
    Solution _solve_derivative(const Problem& problem) const;
    Solution _solve_integral(const Problem& problem) const;
    Solution _solve_limit(const Problem& problem) const;
    Solution _solve_geometry(const Problem& problem) const;
    Solution _solve_statistics(const Problem& problem) const;
    Solution _solve_word_problem(const Problem& problem) const;

    // Top-level factors of a product text ("3*(x-2)" gives "3" and "(x-2)").
    static QStringList _split_top_level_product(const QString& text);
    // Top-level terms of a sum text, a "-" staying with its term ("x+-3" gives "x", "-3").
    static QStringList _split_top_level_sum(const QString& text);
};

}  // namespace qirvano::solver
