#include "solver/answer_checks.h"

#include <cmath>
#include <complex>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"
#include "solver/steps.h"

namespace qirvano::solver::checks {

namespace {

std::optional<double> real_value(const Expr& e) {
    const auto v = math::eval_complex(e);
    if (!v || std::abs(v->imag()) > 1e-9 * std::max(1.0, std::abs(v->real()))) return std::nullopt;
    if (!std::isfinite(v->real())) return std::nullopt;
    return v->real();
}

std::optional<double> at(const Expr& f, const Expr& variable, double x) {
    try {
        return real_value(math::subs(f, variable, Expr::floating(x)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void apply(Solution& solution, std::optional<bool> holds, const QString& what) {
    if (holds && *holds) return;
    if (!holds) {
        LOGGER.warning(
            QStringLiteral("Answer check could not be made (%1): %2").arg(what, solution.problem));
        solution.verification = QStringLiteral("تعذر التحقق من الحل");
    } else {
        LOGGER.warning(QStringLiteral("Answer check failed (%1): %2").arg(what, solution.problem));
        QString words = solution.verification.trimmed();
        if (words.startsWith(u'✓')) words = words.mid(1).trimmed();
        solution.verification =
            words.isEmpty() ? QStringLiteral("✗ الحل غير صحيح") : QStringLiteral("✗ ") + words;
    }
    solution.verification_ok = false;
}

QString substituted_back(const Problem& problem, std::size_t solutions) {
    return solutions > 1
               ? pick(problem, QStringLiteral("✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها"),
                      QStringLiteral("✓ Each solution, put back into the equation, makes both "
                                     "sides equal"))
               : pick(problem, QStringLiteral("✓ بالتعويض بالحل في المعادلة يتساوى طرفاها"),
                      QStringLiteral("✓ The solution, put back into the equation, makes both "
                                     "sides equal"));
}

std::optional<bool> same_expression(const QString& typed, const QString& answer) {
    try {
        const Expr a = math::parse_expr_robust(typed);
        const Expr b = math::parse_expr_robust(answer);
        return math::expand(a - b).is_zero();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

std::optional<double> value_of(const QString& text) {
    // The reader takes a typed "pi" as the letters p and i; printed answers mean the number.
    QString numeric = text;
    numeric.replace(QStringLiteral("pi"), QStringLiteral("(3.141592653589793)"));
    try {
        return real_value(math::parse_expr_robust(numeric));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// The samples at `far` and `nearer` (nearer the point than far) close in on the answer.
std::optional<bool> approaches(const Expr& f, const Expr& variable, double far, double nearer,
                               const Expr& answer) {
    const auto far_value = at(f, variable, far);
    const auto near_value = at(f, variable, nearer);
    if (!far_value || !near_value) return std::nullopt;
    if (const auto l = real_value(answer)) {
        // The nearer sample is closer to the limit than the farther one, or already on it.
        const double err = std::abs(*near_value - *l);
        return err <= 1e-3 * std::max(1.0, std::abs(*l)) ||
               (err < std::abs(*far_value - *l) && err <= 1e-2 * std::max(1.0, std::abs(*l)));
    }
    const QString printed = math::to_str(answer);
    if (printed == u"oo") return *near_value > 1e4 && *near_value > *far_value;
    if (printed == u"-oo") return *near_value < -1e4 && *near_value < *far_value;
    return std::nullopt;
}

}  // namespace

std::optional<bool> limit_holds(const Expr& f, const Expr& variable, const Expr& point,
                                const Expr& answer) {
    if (const auto p = real_value(point))
        return approaches(f, variable, *p + 1e-4, *p + 1e-7, answer);
    return approaches(f, variable, 1e6, 1e9, answer);
}

bool other_side_differs(const Expr& f, const Expr& variable, const Expr& point,
                        const Expr& answer) {
    const auto p = real_value(point);
    if (!p) return false;
    // No values below the point (a root from 0) leave the limit from above as the limit.
    const auto below = approaches(f, variable, *p - 1e-4, *p - 1e-7, answer);
    return below && !*below;
}

namespace {

// Simpson's rule on equally spaced points, the ends included.
std::optional<double> simpson(const Expr& f, const Expr& variable, double a, double b) {
    const int n = 2000;  // even
    const double h = (b - a) / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const auto y = at(f, variable, a + i * h);
        if (!y) return std::nullopt;
        sum += *y * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
}

// Tanh-sinh quadrature: its points crowd towards both ends without reaching them, so a root
// at an end (sqrt(x) from 0) or a pole of a reciprocal root (1/sqrt(1 - x**2) up to 1) is
// summed to many digits, where equally spaced points lose digits or land on the pole.
std::optional<double> tanh_sinh(const Expr& f, const Expr& variable, double a, double b) {
    if (b < a) {
        const auto reversed = tanh_sinh(f, variable, b, a);
        if (!reversed) return std::nullopt;
        return -*reversed;
    }
    const double pi_2 = std::acos(0.0);
    const double h = 1.0 / 64;
    const int last = 3 * 64;  // |t| up to 3: the weights beyond are below 1e-16
    double sum = 0;
    for (int k = -last; k <= last; ++k) {
        const double t = k * h;
        const double u = pi_2 * std::sinh(t);
        const double c = std::cosh(u);
        const double weight = h * pi_2 * std::cosh(t) / (c * c);
        // The distance from the nearer end, (b - a)/2 * (1 - tanh|u|), without cancellation.
        const double d = (b - a) / (std::exp(2 * std::abs(u)) + 1);
        const double x = k >= 0 ? b - d : a + d;
        if (!(x > a && x < b)) continue;  // the point rounds onto an end; its weight is nil
        const auto y = at(f, variable, x);
        if (!y) return std::nullopt;
        sum += weight * *y;
    }
    return sum * (b - a) / 2;
}

}  // namespace

std::optional<bool> integral_value_holds(const Expr& f, const Expr& variable, double a, double b,
                                         const Expr& value) {
    const auto expected = real_value(value);
    if (!expected) return std::nullopt;
    if (a == b) return close(*expected, 0.0);
    // Either rule agreeing is enough: each is exact to far more than the tolerance on the
    // functions it suits, and a wrong value meets neither. Simpson's is asked only when the
    // first rule could not sum or disagrees.
    std::optional<bool> holds;
    for (const auto rule : {&tanh_sinh, &simpson}) {
        const auto sum = rule(f, variable, a, b);
        if (!sum) continue;
        if (close(*sum, *expected, 1e-6)) return true;
        holds = false;
    }
    return holds;
}

}  // namespace qirvano::solver::checks
