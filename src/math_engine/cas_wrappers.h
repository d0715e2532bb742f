// One-call wrappers over the algebra engine that take typed text or parsed values:
// solving, differentiating, integrating, limits, simplify, factor and expand.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <utility>

#include "math_engine/expr.h"

namespace qirvano::math {

// One solution: each solved symbol with its value, in the order the symbols were listed.
using SolutionMap = QList<QPair<Expr, Expr>>;

// parse_equation of the text, solved for its first symbol (every root, complex ones
// included), one map per root. An equation without symbols has no solution maps.
QList<SolutionMap> solve_equation(const QString& text);

// The first root; none throws ValueError("لا يوجد حل للمعادلة الخطية").
Expr solve_linear(const Expr& equation, const Expr& symbol);

struct QuadraticSolution {
    QList<Expr> roots;
    Expr discriminant;
    // The discriminant once more: callers that unpack three values read it here.
    Expr discriminant_again;
};
// a, b, c from the polynomial (left - right) in symbol, highest power first (missing
// ones 0); discriminant b**2 - 4*a*c exact; roots from the algebra engine's solve.
QuadraticSolution solve_quadratic(const Expr& equation, const Expr& symbol);

// The first solution of the system, or an empty map.
SolutionMap solve_system(const QList<Expr>& equations, const QList<Expr>& symbols);

Expr differentiate(const QString& text, const Expr& symbol, int order = 1);

// With limits (a, b) the definite integral from a to b, else the antiderivative without
// a constant.
Expr integrate(const QString& text, const Expr& symbol,
               const std::optional<std::pair<Expr, Expr>>& limits = std::nullopt);

// value "oo", "infinity" or "+oo" is plus infinity, "-oo" or "-infinity" minus infinity;
// any other value is read as an expression. A finite point is approached from above.
Expr compute_limit(const QString& text, const Expr& symbol, const QString& value);
Expr compute_limit(const QString& text, const Expr& symbol, const Expr& point);

Expr simplify_expr(const QString& text);
Expr factor_expr(const QString& text);
Expr expand_expr(const QString& text);

}  // namespace qirvano::math
