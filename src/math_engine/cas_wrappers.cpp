// The one-call wrappers: read the text with the layer's reader, then one algebra call.
#include "math_engine/cas_wrappers.h"

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"

namespace qirvano::math {

namespace {

// Left side minus right side of an equality; an expression stands for expression = 0.
Expr difference(const Expr& equation) {
    // An equality becomes an expression equal to 0: x**2 = 4 gives x**2 - 4. The order of the
    // sides sets the signs of a, b and c in solve_quadratic.
    if (equation.kind() == Kind::Equality) return equation.lhs() - equation.rhs();
    if (equation.is_boolean())
        throw ValueError(QStringLiteral("the equation is already decided: it has no unknown"));
    return equation;
}

}  // namespace

QList<SolutionMap> solve_equation(const QString& text) {
    const Expr equation = parse_equation(text);
    const ExprList symbols = variables_in(equation);
    // front() needs a non-empty list, so an equation of numbers alone has to leave here.
    if (symbols.empty()) return {};
    const Expr& unknown = symbols.front();
    QList<SolutionMap> out;
    for (const Expr& root : cas::solve_complex(equation, unknown))
        out.append(SolutionMap{{unknown, root}});
    return out;
}

// The degree is not checked. With several roots the solver's order decides: x**2 = 4 gives -2, as
// real numeric roots come ascending.
Expr solve_linear(const Expr& equation, const Expr& symbol) {
    const ExprList roots = cas::solve_complex(equation, symbol);
    if (roots.empty()) throw ValueError(QStringLiteral("لا يوجد حل للمعادلة الخطية"));
    return roots.front();
}

// A decided equation throws in difference, before any solving. For x**2 - 5*x + 6 = 0 the
// coefficients are 1, -5 and 6, and the discriminant is 25 - 24 = 1.
QuadraticSolution solve_quadratic(const Expr& equation, const Expr& symbol) {
    const ExprList coeffs = poly_coeffs(math::expand(difference(equation)), symbol);
    const Expr a = coeffs.empty() ? Expr(0) : coeffs[0];
    const Expr b = coeffs.size() > 1 ? coeffs[1] : Expr(0);
    const Expr c = coeffs.size() > 2 ? coeffs[2] : Expr(0);
    QuadraticSolution out;
    out.discriminant = b * b - Expr(4) * a * c;
    out.discriminant_again = out.discriminant;
    // Roots are solved from the equation itself, not from the discriminant, and complex ones are
    // kept: x**2 + 1 = 0 has discriminant -4 and roots -I and I.
    for (const Expr& r : cas::solve_complex(equation, symbol)) out.roots.append(r);
    return out;
}

SolutionMap solve_system(const QList<Expr>& equations, const QList<Expr>& symbols) {
    const ExprList eqs(equations.begin(), equations.end());
    const ExprList vars(symbols.begin(), symbols.end());
    const std::vector<ExprList> solutions = cas::solve_system(eqs, vars);
    if (solutions.empty()) return {};
    SolutionMap out;
    // Values pair with symbols by position, in the order vars had in the call above. The second
    // bound stops at the last value, so a shorter solution is not read past its end.
    for (size_t i = 0; i < vars.size() && i < solutions.front().size(); ++i)
        out.append({vars[i], solutions.front()[i]});
    return out;
}

Expr differentiate(const QString& text, const Expr& symbol, int order) {
    return cas::diff(parse_expr_robust(text), symbol, order);
}

Expr integrate(const QString& text, const Expr& symbol,
               const std::optional<std::pair<Expr, Expr>>& limits) {
    const Expr f = parse_expr_robust(text);
    if (limits) return cas::integrate(f, symbol, limits->first, limits->second);
    return cas::integrate(f, symbol);
}

Expr compute_limit(const QString& text, const Expr& symbol, const QString& value) {
    // The trimmed copy serves only the comparisons with the infinity spellings, which are
    // case-sensitive; any other value goes to the parser untrimmed.
    const QString v = value.trimmed();
    Expr point;
    if (v == QLatin1String("oo") || v == QLatin1String("infinity") || v == QLatin1String("+oo"))
        point = Expr::infinity();
    else if (v == QLatin1String("-oo") || v == QLatin1String("-infinity"))
        point = Expr::negative_infinity();
    else
        point = parse_strict(value);
    return compute_limit(text, symbol, point);
}

// Where the two sides differ, the side above gives the answer: 1/x at 0 is oo.
Expr compute_limit(const QString& text, const Expr& symbol, const Expr& point) {
    return cas::limit(parse_expr_robust(text), symbol, point, cas::Direction::FromAbove);
}

Expr simplify_expr(const QString& text) { return cas::simplify(parse_expr_robust(text)); }

Expr factor_expr(const QString& text) { return cas::factor(parse_expr_robust(text)); }

Expr expand_expr(const QString& text) { return math::expand(parse_expr_robust(text)); }

}  // namespace qirvano::math
