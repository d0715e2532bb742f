// The general algebra route: input without "=" routed to the bracket solvers or set equal to
// zero, then equations by degree: linear steps, the quadratic formula, higher degrees.
#include "solver/equations.h"

#include <QRegularExpression>
#include <cmath>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "solver/answer_checks.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

using sym::Sym;

namespace {

const QString ALGEBRA = QStringLiteral("algebra");

QString eq_text(const Sym& lhs, const Sym& rhs) { return sym::str(lhs) + " = " + sym::str(rhs); }

bool reads_negative(const Sym& e) { return sym::str(e).startsWith(u'-'); }

QString ordinal(int n) {
    switch (n) {
        case 1:
            return QStringLiteral("الأولى");
        case 2:
            return QStringLiteral("الثانية");
        case 3:
            return QStringLiteral("الثالثة");
        case 4:
            return QStringLiteral("الرابعة");
        default:
            return QString::number(n);
    }
}

bool is_lesson(const Problem& problem) {
    return problem.sub_type == u"basic_equations" || problem.sub_type == u"multi_step_equations";
}

// Denominator made only of 2s and 5s: the value is a terminating decimal.
bool terminates(const mpq_class& q) {
    mpz_class den = q.get_den();
    for (int p : {2, 5}) {
        while (den % p == 0) den /= p;
    }
    return den == 1;
}

// Rounded to six decimals as a short decimal; none when the rounding would lose the value
// altogether (a tiny non-zero value must not read as 0.0).
std::optional<QString> rounded6(double v) {
    const double d = text::round_half_even(v, 6);
    if (d == 0.0 && v != 0.0) return std::nullopt;
    return text::float_repr(d);
}

// True when a side of the typed equality holds an unknown although the equality as a whole
// was settled to true or false: the unknown cancelled out.
bool unknown_cancels(const QString& equality) {
    for (const QString& side : equality.split(u'=')) {
        try {
            if (!sym::symbols(sym::parse(side)).isEmpty()) return true;
        } catch (const ValueError&) {
        }
    }
    return false;
}

}  // namespace

// The double nearest to a terminating decimal: its exact digits read back as a number
// (GMP's own conversion truncates, which can land one double below).
double terminating_to_double(const mpq_class& q) {
    mpz_class den = q.get_den();
    int twos = 0, fives = 0;
    while (den % 2 == 0) {
        den /= 2;
        ++twos;
    }
    while (den % 5 == 0) {
        den /= 5;
        ++fives;
    }
    const int places = std::max(twos, fives);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(places));
    const mpz_class digits = q.get_num() * (scale / q.get_den());
    return QString::fromStdString(digits.get_str() + "e-" + std::to_string(places)).toDouble();
}

QString linear_answer_text(const Sym& value) {
    if (auto q = sym::as_rational(value); q && terminates(*q)) {
        if (q->get_den() == 1) return QString::fromStdString(q->get_num().get_str());
        if (auto d = rounded6(terminating_to_double(*q))) return *d;
    }
    return sym::str(sym::simplify(value));
}

QString expression_route(const QString& expression) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString compact = QString(expression).remove(spaces);
    static const QRegularExpression common_bracket(
        QStringLiteral("^[^()]*\\(([^()]*)\\)[+-][^()]+\\(\\1\\)"));
    if (common_bracket.match(compact).hasMatch()) return QStringLiteral("factor");
    try {
        const Sym parsed = sym::parse(expression);
        static const QRegularExpression bracketed_sum(QStringLiteral("\\([^()]*[+-][^()]*\\)"));
        static const QRegularExpression number_times_bracket(
            QStringLiteral("\\d+(\\.\\d+)?[*×]\\("));
        const bool has_bracketed_sum = bracketed_sum.match(compact).hasMatch();
        const bool any = sym::is_pow_of_sum(parsed) || sym::is_mul_with_sum(parsed) ||
                         has_bracketed_sum || compact.contains(u")*") || compact.contains(u")×") ||
                         compact.contains(u")(") || number_times_bracket.match(compact).hasMatch();
        if (any) {
            if (has_bracketed_sum && SolutionEngine::_split_top_level_sum(compact).size() > 1) {
                return QStringLiteral("expand_sum");
            }
            return QStringLiteral("expand");
        }
    } catch (...) {
        // Unreadable here means no expansion test holds; the equation route reports it.
    }
    return QStringLiteral("equation");
}

Solution SolutionEngine::_solve_algebra(const Problem& problem) const {
    QString expression = problem.expression;
    // Variable letters reach this point already in Latin form; Arabic letters left in the
    // expression are words, which the reader would otherwise split into single-letter
    // unknowns and "solve".
    static const QRegularExpression arabic_letter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    if (arabic_letter.match(expression).hasMatch()) {
        throw ValueError(QStringLiteral("تعذر تحليل التعبير: ") + expression);
    }
    // An inequality would be set equal to zero and reach the library as a relation inside a
    // relation; the pupil is told where inequalities are solved instead.
    static const QRegularExpression inequality_sign(QStringLiteral("[<>≤≥](?<!->)"));
    if (inequality_sign.match(expression).hasMatch()) {
        throw ValueError(
            QStringLiteral("هذه متباينة، وصفحة الحل تحل المعادلات: افتح درس "
                           "«المتباينات» من قائمة الدروس لحلها وتمثيلها على خط "
                           "الأعداد"));
    }
    if (!expression.contains(u'=')) {
        const QString route = expression_route(expression);
        if (route == u"factor") return _solve_factor(problem);
        if (route == u"expand_sum" || route == u"expand") {
            // A failure inside the expansion solvers is dropped: the text is then read as an
            // equation set equal to zero.
            try {
                return route == u"expand" ? _solve_expand(problem) : _solve_expand_sum(problem);
            } catch (...) {
            }
        }
        expression += QStringLiteral(" = 0");
    }

    const sym::Equation eq = sym::parse_equation(expression);
    const QList<Sym> symbols = sym::symbols(eq);
    if (eq.decided && unknown_cancels(expression)) {
        // "س + 1 = س + 2" has an unknown; it is the equation that has no solution (or is
        // true for every value), which is what the pupil is told.
        return error_solution(problem, ALGEBRA,
                              eq.holds ? QStringLiteral("المعادلة صحيحة لكل قيم المجهول: يختفي "
                                                        "المجهول من الطرفين ويبقى تساوٍ صحيح")
                                       : QStringLiteral("المعادلة ليس لها حل: يختفي المجهول من "
                                                        "الطرفين ويبقى تساوٍ غير صحيح"));
    }
    if (eq.decided || symbols.isEmpty()) {
        return error_solution(problem, ALGEBRA, QStringLiteral("لم يتم التعرف على متغيرات"));
    }
    const Sym unknown = symbols.first();
    // The library's own wording ("not a polynomial in x") is English and would reach the
    // pupil as a bare "could not solve": say what stops the route instead.
    QList<Sym> coeffs;
    try {
        coeffs = sym::poly_coeffs(sym::sub(eq.lhs, eq.rhs), unknown);
    } catch (const ValueError&) {
        throw ValueError(QStringLiteral("تعذر حل المعادلة: المجهول ") + sym::str(unknown) +
                         QStringLiteral(" في مقام أو تحت جذر أو داخل دالة أو في أس"));
    }
    const int degree = static_cast<int>(coeffs.size()) - 1;
    Problem equation_problem = problem;
    equation_problem.expression = expression;
    if (degree == 2) return solve_quadratic(equation_problem, eq.lhs, eq.rhs, unknown);
    if (degree >= 3) return solve_general(equation_problem, eq.lhs, eq.rhs, unknown);

    const QList<Sym> roots = sym::solve(eq.lhs, eq.rhs, unknown);
    if (roots.isEmpty()) return error_solution(problem, ALGEBRA, QStringLiteral("لا يوجد حل"));
    const Sym value = sym::simplify(roots.first());
    StepList steps = linear_equation_steps(equation_problem, eq.lhs, eq.rhs, unknown, value);
    Solution solution = solved_solution(problem, ALGEBRA, steps,
                                        sym::str(unknown) + " = " + linear_answer_text(value));
    // The exact value is put back into the equation as typed, as for every other equation:
    // the shown answer may be a rounded decimal, the check is not.
    const sym::Check check =
        sym::verify_equation(expression, sym::str(unknown) + " = " + sym::str(value));
    solution.verification = check.passed ? checks::substituted_back(problem, 1) : check.message;
    solution.verification_ok = check.passed;
    return solution;
}

StepList linear_equation_steps(const Problem& problem, const Sym& lhs, const Sym& rhs,
                               const Sym& unknown, const Sym& value) {
    if (is_lesson(problem)) return basic_linear_equation_steps(problem, lhs, rhs, unknown, value);
    const bool ar = is_arabic(problem);
    const QString x = sym::str(unknown);
    StepList steps;
    steps.add("start", "write_equation", ar ? "لدينا المعادلة" : "We have the equation",
              eq_text(lhs, rhs), eq_text(lhs, rhs));

    Sym L = sym::expand(lhs);
    Sym R = sym::expand(rhs);
    QList<std::pair<Sym, bool>> moves;  // term, whether it is an unknown term of the right
    for (const Sym& t : sym::terms(lhs)) {
        if (!sym::has(t, unknown) && !sym::is_zero(t)) moves.append({t, false});
    }
    for (const Sym& t : sym::terms(rhs)) {
        if (sym::has(t, unknown)) moves.append({t, true});
    }
    int n = 0;
    for (const auto& [term, right_unknown] : moves) {
        ++n;
        const Sym v = sym::simplify(term);
        const QString vs = sym::str(v);
        const Sym L2 = sym::sub(L, v);
        const Sym R2 = sym::sub(R, v);
        // A negative term is removed by adding its opposite, and said so: "نضيف 9", never
        // "نطرح -9".
        if (reads_negative(v)) {
            const QString os = sym::str(sym::simplify(sym::neg(v)));
            const QString explanation =
                ar ? (right_unknown ? "الخطوة " + ordinal(n) + ": التخلص من الحد " + vs +
                                          " — نضيف " + os + " إلى الطرفين"
                                    : "الخطوة " + ordinal(n) + ": التخلص من العدد " + vs +
                                          " — نضيف " + os + " إلى طرفي المعادلة")
                   : "Step " + QString::number(n) + ": remove " + vs + " — add " + os +
                         " to both sides";
            steps.add("add", "add_both_sides", explanation, eq_text(L, R), eq_text(L2, R2), os,
                      sym::str(L) + " + " + os + " = " + sym::str(R) + " + " + os, {vs});
            L = L2;
            R = R2;
            continue;
        }
        const QString explanation =
            ar ? (right_unknown ? "الخطوة " + ordinal(n) + ": التخلص من الحد " + vs + " — نطرح " +
                                      vs + " من الطرفين"
                                : "الخطوة " + ordinal(n) + ": التخلص من العدد " + vs + " — نطرح " +
                                      vs + " من طرفي المعادلة")
               : "Step " + QString::number(n) + ": remove " + vs + " — subtract " + vs +
                     " from both sides";
        steps.add("subtract", "subtract_both_sides", explanation, eq_text(L, R), eq_text(L2, R2),
                  vs, sym::str(L) + " - " + vs + " = " + sym::str(R) + " - " + vs, {vs});
        L = L2;
        R = R2;
    }

    const Sym c = sym::coeff(L, unknown);
    if (!sym::is_one(c)) {
        ++n;
        const auto q = sym::as_rational(c);
        if (q && q->get_den() != 1) {
            const Sym i = sym::simplify(sym::div(sym::integer(1), c));
            const QString is = sym::str(i);
            const Sym L2 = sym::simplify(sym::mul(L, i));
            const Sym R2 = sym::simplify(sym::mul(R, i));
            steps.add("multiply", "multiply_both_sides",
                      ar ? "الخطوة " + ordinal(n) + ": إلغاء القسمة — نضرب طرفي المعادلة في " + is +
                               "، وهو مقلوب معامل " + x
                         : "Step " + QString::number(n) + ": multiply both sides by " + is,
                      eq_text(L, R), eq_text(L2, R2), is,
                      sym::str(L) + " × " + is + " = " + sym::str(R) + " × " + is, {is});
            L = L2;
            R = R2;
        } else {
            const QString cs = sym::str(c);
            const Sym L2 = sym::simplify(sym::div(L, c));
            const Sym R2 = sym::simplify(sym::div(R, c));
            steps.add("divide", "divide_both_sides",
                      ar ? "الخطوة " + ordinal(n) + ": التخلص من العدد " + cs +
                               " — نقسم طرفي المعادلة على " + cs
                         : "Step " + QString::number(n) + ": remove " + cs +
                               " — divide both sides by " + cs,
                      eq_text(L, R), eq_text(L2, R2), cs,
                      sym::str(L) + " ÷ " + cs + " = " + sym::str(R) + " ÷ " + cs, {cs});
            L = L2;
            R = R2;
        }
    }

    const QString exact = sym::str(value);
    QString display = x + " = " + exact;
    if (auto number = sym::to_double(value)) {
        if (std::floor(*number) != *number) {
            if (auto d = rounded6(*number)) {
                display = x + " = " + *d;
                // Six decimals of 4/3 are near the value, not the value: the step says so, and
                // the solution stays the exact fraction. A rational value is judged exactly
                // (3/1000000 is 0.000003, whatever its double reads).
                const auto q = sym::as_rational(value);
                const bool exactly = q ? terminates(*q) && mpz_class(1000000) % q->get_den() == 0
                                       : d->toDouble() == *number;
                steps.add("result", "final_answer",
                          (ar ? "أي: " : "So: ") + (exactly ? display : x + " ≈ " + *d),
                          x + " = " + exact, exactly ? display : x + " ≈ " + *d, *d);
                if (!exactly) display = x + " = " + exact;
            }
        } else if (std::fabs(*number) < 9e18) {  // a whole number a 64-bit integer holds
            display = x + " = " + QString::number(static_cast<qint64>(*number));
        }
    }
    steps.add("final", "final_answer",
              (ar ? QStringLiteral("إذن حل المعادلة هو: ") : QStringLiteral("The solution is: ")) +
                  display,
              x + " = " + exact, display, exact);
    return steps;
}

Solution solve_quadratic(const Problem& problem, const Sym& lhs, const Sym& rhs,
                         const Sym& unknown) {
    const bool ar = is_arabic(problem);
    const QList<Sym> coeffs = sym::poly_coeffs(sym::sub(lhs, rhs), unknown);
    const Sym a = coeffs.value(0);
    const Sym b = coeffs.size() > 1 ? coeffs[1] : sym::integer(0);
    const Sym c = coeffs.size() > 2 ? coeffs[2] : sym::integer(0);
    const Sym disc =
        sym::expand(sym::sub(sym::mul(b, b), sym::mul(sym::integer(4), sym::mul(a, c))));
    const QList<Sym> roots = sym::csolve(lhs, rhs, unknown);
    QStringList printed;
    for (const Sym& r : roots) printed << sym::str(sym::simplify(r));
    const QString root_text = printed.join(QStringLiteral(", "));
    const QString x = sym::str(unknown);
    const QString as = sym::str(a), bs = sym::str(b), cs = sym::str(c), ds = sym::str(disc);
    const QString equation = eq_text(lhs, rhs);

    StepList steps;
    steps.add("write_equation", "write_equation",
              ar ? "المعادلة من الدرجة الثانية" : "Quadratic equation", equation, equation);
    steps.add("identify", "highlight",
              ar ? "أ = " + as + "، ب = " + bs + "، جـ = " + cs
                 : "a = " + as + ", b = " + bs + ", c = " + cs,
              equation, {}, "a=" + as + " b=" + bs + " c=" + cs, {}, {as, bs, cs});
    // A negative b is bracketed so the line reads as the square of -5, not minus 5 squared.
    const QString b_squared = reads_negative(b) ? "(" + bs + ")" : bs;
    steps.add("discriminant", "show_formula",
              (ar ? QStringLiteral("المميز Δ = ب² - ٤أجـ = ")
                  : QStringLiteral("المميز Δ = b² - 4ac = ")) +
                  ds,
              equation, {}, ds, {}, {}, {},
              "Δ = " + b_squared + "² - 4·" + as + "·" + cs + " = " + ds);
    steps.add(
        "result", "final_answer",
        (ar ? QStringLiteral("الجذران: ") : QStringLiteral("الحلان: ")) + "[" + root_text + "]",
        equation, x + " = " + root_text);

    bool all_ok = true;
    for (const Sym& r : roots) {
        all_ok = sym::verify_equation(problem.expression, x + " = " + sym::str(r)).passed && all_ok;
    }
    Solution solution = solved_solution(problem, ALGEBRA, steps, x + " = " + root_text);
    solution.verification = all_ok ? checks::substituted_back(problem, roots.size())
                                   : QStringLiteral("✗ خطأ في الحل");
    solution.verification_ok = all_ok;
    solution.method = ar ? QStringLiteral("القانون العام") : QStringLiteral("Quadratic formula");
    return solution;
}

Solution solve_general(const Problem& problem, const Sym& lhs, const Sym& rhs, const Sym& unknown) {
    // The library writes no root of x³ + x - 1 in radicals and says so in English; the pupil
    // is told in Arabic why no exact answer comes.
    static const QString no_closed_form =
        QStringLiteral("ليس لهذه المعادلة جذر نسبي، وجذورها لا تُكتب بصورة مضبوطة بالجذور");
    try {
        if (auto in_steps = higher_degree_with_steps(problem, lhs, rhs, unknown)) return *in_steps;
    } catch (const ValueError& e) {
        if (e.message().contains(u"no closed form"))
            return error_solution(problem, ALGEBRA, no_closed_form);
        throw;
    }
    QList<Sym> roots;
    try {
        roots = sym::solve(lhs, rhs, unknown);
    } catch (const ValueError& e) {
        if (e.message().contains(u"no closed form"))
            return error_solution(problem, ALGEBRA, no_closed_form);
        throw;
    }
    if (roots.isEmpty()) return error_solution(problem, ALGEBRA, QStringLiteral("لا يوجد حل"));
    // Every real solution is the answer; each one is checked on its own.
    const QString x = sym::str(unknown);
    QStringList printed;
    sym::Check verdict{true, QString()};
    for (const Sym& r : roots) {
        printed << sym::str(r);
        const sym::Check check = sym::verify_equation(problem.expression, x + " = " + sym::str(r));
        if (verdict.passed) verdict = check;
    }
    Solution solution = solved_solution(problem, ALGEBRA, StepList(),
                                        x + " = " + printed.join(QStringLiteral(", ")));
    solution.verification =
        verdict.passed ? checks::substituted_back(problem, roots.size()) : verdict.message;
    solution.verification_ok = verdict.passed;
    return solution;
}

QList<SolutionStep> SolutionEngine::_linear_equation_steps(const Problem& problem,
                                                           const Sym& equation, const Sym& unknown,
                                                           const Sym& value) const {
    return linear_equation_steps(problem, equation.lhs(), equation.rhs(), unknown, value).steps();
}

QList<SolutionStep> SolutionEngine::_basic_linear_equation_steps(const Problem& problem,
                                                                 const Sym& equation,
                                                                 const Sym& unknown,
                                                                 const Sym& value) const {
    return basic_linear_equation_steps(problem, equation.lhs(), equation.rhs(), unknown, value)
        .steps();
}

Solution SolutionEngine::_solve_quadratic(const Problem& problem, const Sym& equation,
                                          const Sym& unknown) const {
    return solve_quadratic(problem, equation.lhs(), equation.rhs(), unknown);
}

Solution SolutionEngine::_solve_general(const Problem& problem, const Sym& equation,
                                        const Sym& unknown) const {
    return solve_general(problem, equation.lhs(), equation.rhs(), unknown);
}

}  // namespace qirvano::solver
