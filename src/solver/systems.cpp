// Systems of equations: the equations one by one, then elimination (for two linear
// equations in two unknowns, written out step by step), each value, and a check that puts the
// values back into every equation. A linear system without a single solution says whether it
// has none or infinitely many; any other system goes to the algebra engine.
#include <algorithm>
#include <gmpxx.h>
#include <optional>

#include "core/logging_config.h"
#include "math_engine/cas.h"
#include "solver/algebra_solvers.h"
#include "solver/equations.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

using math::Expr;

namespace {

// ALGEBRA goes into every error and solved result built here, while SYSTEM is set as the sub_type
// of the solved ones.
const QString ALGEBRA = QStringLiteral("algebra");
const QString SYSTEM = QStringLiteral("system");

using sym::str;

QString by_substitution(bool ar) {
    return ar ? QStringLiteral("نحل النظام بالتعويض: نعزل مجهولا من إحدى المعادلتين ونعوضه في الأخرى")
              : QStringLiteral("Solve by substitution");
}
// Rationals pass through the same text routine as the answer values, so a number inside a step
// reads the same as it does in the final line.
QString number(const mpq_class& q) { return linear_answer_text(Expr::rational(q)); }

// The equations of the text, split at commas and semicolons outside brackets.
QStringList equation_texts(const QString& expression) {
    // Empty pieces are dropped, so "x+y=3,, x-y=1;" gives two texts. A separator counts only at
    // bracket depth 0, which keeps a comma inside brackets with its equation.
    QStringList out;
    QString current;
    int depth = 0;
    for (const QChar c : expression) {
        if (c == u'(' || c == u'[') ++depth;
        if (c == u')' || c == u']') --depth;
        if ((c == u',' || c == u';' || c == u'،' || c == u'؛') && depth == 0) {
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last equation has no separator after it, so it is still waiting in current when the loop
    // ends.
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

// The sides stay apart as they were parsed, because the final check evaluates each one by itself
// and the steps print them as "lhs = rhs". linear_row works on their difference instead.
struct Equation {
    Expr lhs;
    Expr rhs;
    QString text() const { return str(lhs) + " = " + str(rhs); }
};

// One linear equation as its rational coefficients (in the order of the unknowns) and the
// constant of its right side.
struct LinearRow {
    // One entry for each unknown, with 0 where the equation lacks it. eliminate and the step
    // writers index it by the position of the unknown, so the length must equal the number of
    // unknowns.
    std::vector<mpq_class> coefficients;
    mpq_class constant;
};

std::optional<LinearRow> linear_row(const Equation& eq, const math::ExprList& unknowns) {
    // Everything moves to the left: 2x + y = 5 becomes 2x + y - 5. The expansion must come first,
    // since sym::coeff reads its coefficient from an expanded expression.
    const Expr difference = math::expand(eq.lhs - eq.rhs);
    LinearRow row;
    Expr rest = difference;
    for (const Expr& u : unknowns) {
        const Expr c = sym::coeff(difference, u);
        const auto q = sym::as_rational(c);
        // In x*y = 2 the coefficient of x is y, which is no rational, so the equation does not
        // count as linear. An irrational coefficient such as sqrt(2) ends here too, because the
        // elimination works on rationals alone.
        if (!q) return std::nullopt;
        row.coefficients.push_back(*q);
        rest = math::expand(rest - c * u);
    }
    // Once each c·u is taken off, nothing may still hold an unknown. An x**2 has coefficient 0 at
    // the first power, so it stays in rest and is caught here instead of being dropped silently.
    for (const Expr& u : unknowns)
        if (math::has_symbol(rest, u)) return std::nullopt;
    const auto k = sym::as_rational(rest);
    if (!k) return std::nullopt;
    // The sign turns because rest stands on the left side: 2x + y - 5 leaves rest = -5, so the
    // constant on the right is 5.
    row.constant = -*k;
    return row;
}

// a1·x + b1·y = k written as the pupil reads it.
Expr row_lhs(const LinearRow& row, const math::ExprList& unknowns) {
    // Unknowns with coefficient 0 are left out, so a combined row reads "2*x = 6" once the other
    // unknown is gone. A row without any terms shows 0 on its left.
    math::ExprList terms;
    for (std::size_t i = 0; i < unknowns.size(); ++i)
        if (row.coefficients[i] != 0) terms.push_back(Expr::rational(row.coefficients[i]) * unknowns[i]);
    return terms.empty() ? Expr(0) : Expr::add(terms);
}

QString row_text(const LinearRow& row, const math::ExprList& unknowns) {
    return str(row_lhs(row, unknowns)) + " = " + number(row.constant);
}

// None means that some equations contradict each other. Infinite means that they agree but pin
// down fewer unknowns than there are.
enum class Outcome { One, None, Infinite };

// Gaussian elimination over the rationals: the one solution, or why there is none.
Outcome eliminate(std::vector<LinearRow> rows, std::size_t n, std::vector<mpq_class>& values) {
    // rows is a copy, so the caller keeps the original equations for the written steps. rank
    // counts the rows that already own a pivot, and values is filled only when the outcome is One.
    std::size_t rank = 0;
    std::vector<std::size_t> pivots;
    for (std::size_t col = 0; col < n && rank < rows.size(); ++col) {
        std::size_t pivot = rank;
        while (pivot < rows.size() && rows[pivot].coefficients[col] == 0) ++pivot;
        // No row from rank downwards holds this unknown, so the column gets no pivot and rank
        // stays put. The gap shows up after the loop as rank < n.
        if (pivot == rows.size()) continue;
        std::swap(rows[rank], rows[pivot]);
        // The column is cleared above the pivot as well as below it. At full rank each pivot row
        // is then left with a single unknown, and no back substitution is needed.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r == rank || rows[r].coefficients[col] == 0) continue;
            // The factor is stored before the row changes, because the loop below turns this very
            // coefficient into 0. The arithmetic is exact, so the comparisons with 0 need no
            // tolerance.
            const mpq_class f = rows[r].coefficients[col] / rows[rank].coefficients[col];
            for (std::size_t c = 0; c < n; ++c)
                rows[r].coefficients[c] -= f * rows[rank].coefficients[c];
            rows[r].constant -= f * rows[rank].constant;
        }
        pivots.push_back(col);
        ++rank;
    }
    // Rows past the rank have only zero coefficients left, so a nonzero constant is a
    // contradiction: x + y = 5 with 2x + 2y = 11 leaves 0 = 1. This must come before the rank
    // test, which would report the same system as Infinite.
    for (std::size_t r = rank; r < rows.size(); ++r)
        if (rows[r].constant != 0) return Outcome::None;
    // x + y = 5 with 2x + 2y = 10 leaves 0 = 0 and rank 1 for two unknowns, so one of them stays
    // free.
    if (rank < n) return Outcome::Infinite;
    // With rank equal to n the pivots cover every column, so each value gets set below. The
    // division is needed because pivot rows are never scaled to a leading 1.
    values.assign(n, 0);
    for (std::size_t r = 0; r < rank; ++r)
        values[pivots[r]] = rows[r].constant / rows[r].coefficients[pivots[r]];
    return Outcome::One;
}

// Labels count from 1 while the indexes count from 0, so index 0 is shown as "(1)".
QString equation_label(std::size_t i) { return "(" + QString::number(i + 1) + ")"; }

QString values_text(const math::ExprList& unknowns, const std::vector<Expr>& values,
                    const QString& separator) {
    // values must be in the order of unknowns. The same text serves as the whole answer for a
    // single solution and as one alternative when there are several.
    QStringList parts;
    for (std::size_t i = 0; i < unknowns.size(); ++i)
        parts << str(unknowns[i]) + " = " + linear_answer_text(values[i]);
    return parts.join(separator);
}

// The values put back into every equation: both sides agree in each one.
bool substitution_holds(const QList<Equation>& equations, const math::ExprList& unknowns,
                        const std::vector<Expr>& values, StepList* steps, bool arabic) {
    // Both lists run in the order of unknowns, and all the pairs are put in with one call for each
    // side.
    math::Substitution pairs;
    for (std::size_t i = 0; i < unknowns.size(); ++i) pairs.push_back({unknowns[i], values[i]});
    // The loop does not stop at a failing equation, so the pupil sees every one with its own mark.
    // With steps null nothing is written and the verdict alone is returned.
    bool all = true;
    for (qsizetype i = 0; i < equations.size(); ++i) {
        const Expr left = math::cas::simplify(math::subs(equations[i].lhs, pairs));
        const Expr right = math::cas::simplify(math::subs(equations[i].rhs, pairs));
        // The difference is simplified and compared with 0, so two sides that are equal but
        // written in different forms still count as agreeing.
        const bool holds = math::cas::simplify(left - right).is_zero();
        all = all && holds;
        if (steps) {
            const QString sides = str(left) + " = " + str(right);
            steps->add("verify", "verify",
                       (arabic ? "نعوض في المعادلة " : "Substitute into equation ") +
                           equation_label(std::size_t(i)) + ": " + equations[i].text() +
                           (arabic ? "، فيصبح الطرفان " : ", both sides give ") + sides +
                           (holds ? " ✓" : " ✗"),
                       equations[i].text(), sides);
        }
    }
    return all;
}

// Two linear equations in two unknowns: the coefficients of one unknown made equal or
// opposite, the equations added or subtracted, the value found and put back.
void two_by_two_steps(const Problem& problem, const std::vector<LinearRow>& rows,
                      const math::ExprList& unknowns, const std::vector<mpq_class>& values,
                      StepList& steps) {
    // Called only after eliminate has returned One for two rows and two unknowns. The values come
    // from there, and the steps below explain them without computing them again.
    const bool ar = is_arabic(problem);
    // The unknown to remove: one that an equation lacks (the other equation's value then
    // comes straight from it), else one with equal or opposite coefficients, else the second.
    std::size_t removed = 1;
    // The first loop looks for a zero coefficient and the second for equal or opposite ones. Both
    // try index 1 before index 0, so the second unknown is removed when either would do. A find in
    // the first loop keeps the second from changing the choice.
    bool chosen = false;
    for (std::size_t v : {std::size_t(1), std::size_t(0)}) {
        if (rows[0].coefficients[v] == 0 || rows[1].coefficients[v] == 0) {
            removed = v;
            chosen = true;
            break;
        }
    }
    for (std::size_t v : {std::size_t(1), std::size_t(0)}) {
        const mpq_class& a = rows[0].coefficients[v];
        const mpq_class& b = rows[1].coefficients[v];
        if (!chosen && (a == b || a == -b)) {
            removed = v;
            break;
        }
    }
    // With two unknowns the indexes are 0 and 1, so 1 - removed is the other one.
    const std::size_t kept = 1 - removed;
    const QString removed_name = str(unknowns[removed]);
    const QString kept_name = str(unknowns[kept]);
    LinearRow first = rows[0], second = rows[1];
    const mpq_class a = first.coefficients[removed], b = second.coefficients[removed];
    // a and b cannot both be 0, since the system would then not have a single solution. For x = 2
    // with x + y = 5, y is the removed unknown, a is 0, and equation (1) gives x directly.
    if (a == 0 || b == 0) {
        // One equation holds one unknown only: its value comes straight from it.
        const std::size_t alone = a == 0 ? 0 : 1;
        steps.add("explain", "highlight",
                  ar ? "المعادلة " + equation_label(alone) + " فيها المجهول " + kept_name +
                           " وحده، فنجد قيمته منها مباشرة"
                     : "Equation " + equation_label(alone) + " holds " + kept_name + " only",
                  row_text(rows[alone], unknowns));
    } else if (a == b || a == -b) {
        // Neither coefficient is 0 here, so equal and opposite exclude each other. For x + y = 5
        // and x - y = 1 the coefficients of y are 1 and -1, so the rows are added and leave 2x =
        // 6.
        const bool add = a == -b;
        LinearRow combined;
        // The casts give both arms of the conditional the same type, because GMP's C++ sums and
        // differences are expression objects of different types until they are converted.
        for (std::size_t c = 0; c < 2; ++c)
            combined.coefficients.push_back(
                add ? mpq_class(first.coefficients[c] + second.coefficients[c])
                    : mpq_class(first.coefficients[c] - second.coefficients[c]));
        combined.constant = add ? mpq_class(first.constant + second.constant)
                                : mpq_class(first.constant - second.constant);
        steps.add("explain", "highlight",
                  ar ? (add ? "معاملا " + removed_name +
                                  " متعاكسان، فنجمع المعادلتين (1) و(2) ليُحذف " + removed_name
                            : "معاملا " + removed_name +
                                  " متساويان، فنطرح المعادلة (2) من المعادلة (1) ليُحذف " +
                                  removed_name)
                     : (add ? "Add equations (1) and (2) to remove " + removed_name
                            : "Subtract equation (2) from equation (1) to remove " + removed_name),
                  row_text(first, unknowns) + " ، " + row_text(second, unknowns),
                  row_text(combined, unknowns));
    } else {
        // Multiply each equation by the size of the other's coefficient of the removed
        // unknown; the two coefficients are then equal (subtract) or opposite (add).
        const mpq_class by_first = abs(b), by_second = abs(a);
        // For 2x + 3y = 12 and 3x - 2y = 5 the removed unknown is y, with a = 3 and b = -2. The
        // rows are multiplied by 2 and 3 and become 4x + 6y = 24 and 9x - 6y = 15.
        LinearRow m1 = first, m2 = second;
        for (auto& c : m1.coefficients) c *= by_first;
        m1.constant *= by_first;
        for (auto& c : m2.coefficients) c *= by_second;
        m2.constant *= by_second;
        // The multipliers are sizes and so positive, which leaves the signs of a and b unchanged.
        // Different signs mean that the scaled coefficients are opposite: in the example the rows
        // are added, giving 13x = 39.
        const bool add = sgn(a) != sgn(b);
        steps.add("explain", "highlight",
                  ar ? "نضرب طرفي المعادلة (1) في " + number(by_first) + " وطرفي المعادلة (2) في " +
                           number(by_second) + (add ? " ليتعاكس معاملا " : " ليتساوى معاملا ") +
                           removed_name
                     : "Multiply equation (1) by " + number(by_first) + " and equation (2) by " +
                           number(by_second),
                  row_text(first, unknowns) + " ، " + row_text(second, unknowns),
                  row_text(m1, unknowns) + " ، " + row_text(m2, unknowns));
        LinearRow combined;
        for (std::size_t c = 0; c < 2; ++c)
            combined.coefficients.push_back(add ? mpq_class(m1.coefficients[c] + m2.coefficients[c])
                                                : mpq_class(m1.coefficients[c] - m2.coefficients[c]));
        combined.constant = add ? mpq_class(m1.constant + m2.constant)
                                : mpq_class(m1.constant - m2.constant);
        steps.add("explain", "highlight",
                  ar ? (add ? "نجمع المعادلتين الناتجتين ليُحذف " : "نطرح المعادلة الثانية من الأولى ليُحذف ") +
                           removed_name
                     : (add ? "Add the two to remove " : "Subtract the second from the first to remove ") +
                           removed_name,
                  row_text(m1, unknowns) + " ، " + row_text(m2, unknowns),
                  row_text(combined, unknowns));
    }
    const QString kept_value = kept_name + " = " + number(values[kept]);
    steps.add("result", "final_answer", (ar ? "إذن " : "So ") + kept_value, {}, kept_value);
    // Back into an equation that holds the removed unknown.
    const std::size_t back = rows[0].coefficients[removed] != 0 ? 0 : 1;
    // The known product is folded into one number, so x = 3 in 2x + 3y = 12 is shown as 3y + 6 =
    // 12, from which y = 2 follows.
    const Expr put_in = Expr::rational(rows[back].coefficients[removed]) * unknowns[removed] +
                        Expr::rational(rows[back].coefficients[kept] * values[kept]);
    const QString substituted = str(put_in) + " = " + number(rows[back].constant);
    const QString removed_value = removed_name + " = " + number(values[removed]);
    steps.add("substitute", "substitute",
              ar ? "نعوض " + kept_value + " في المعادلة " + equation_label(back) + ": " + substituted
                 : "Substitute " + kept_value + " into equation " + equation_label(back) + ": " +
                       substituted,
              row_text(rows[back], unknowns), substituted);
    steps.add("result", "final_answer", (ar ? "إذن " : "So ") + removed_value, {}, removed_value);
}

}  // namespace

// Parses the equations, fixes the order of the unknowns, then takes either the exact elimination
// or the algebra engine. A single solution from either route meets again at the check near the
// end, while several solutions return earlier from their own branch.
Solution solve_system_of_equations(const Problem& problem) {
    const bool ar = is_arabic(problem);
    const QStringList texts = equation_texts(problem.expression);
    QList<Equation> equations;
    for (const QString& text : texts) {
        // Exactly one sign is required because the text is then cut at the first "=". An equation
        // that cannot be read makes sym::parse throw ValueError, which is not caught here and
        // passes to the caller.
        if (text.count(u'=') != 1)
            return error_solution(problem, ALGEBRA,
                                  QStringLiteral("تعذر فهم النظام: كل معادلة فيه تحتاج إلى علامة = واحدة"));
        equations.append({sym::parse(text.section(u'=', 0, 0)), sym::parse(text.section(u'=', 1))});
    }
    if (equations.size() < 2)
        return error_solution(problem, ALGEBRA, QStringLiteral("تعذر فهم النظام: يلزم معادلتان على الأقل"));
    math::ExprList unknowns;
    for (const Equation& eq : equations)
        for (const Expr& s : math::free_symbols(eq.lhs - eq.rhs))
            if (std::none_of(unknowns.begin(), unknowns.end(),
                             [&](const Expr& u) { return u.equals(s); }))
                unknowns.push_back(s);
    // This order is used for the coefficients, the solved values and the printed answer, so it
    // must not change after this point. Sorting by name makes the answer independent of which
    // equation mentions an unknown first.
    std::sort(unknowns.begin(), unknowns.end(),
              [](const Expr& a, const Expr& b) { return sym::str(a) < sym::str(b); });
    if (unknowns.empty())
        return error_solution(problem, ALGEBRA, QStringLiteral("تعذر فهم النظام: لا يوجد فيه مجهول"));

    StepList steps;
    steps.add("start", "write_equation",
              ar ? (equations.size() == 2
                        ? QStringLiteral("لدينا نظام من معادلتين")
                        : "لدينا نظام من " + QString::number(equations.size()) + " معادلات")
                 : "We have a system of " + QString::number(equations.size()) + " equations");
    for (qsizetype i = 0; i < equations.size(); ++i)
        steps.add("write", "write_equation",
                  (ar ? "المعادلة " : "Equation ") + equation_label(std::size_t(i)) + ": " +
                      equations[i].text(),
                  equations[i].text());

    // A single equation that is not linear sends the whole system to the algebra engine; the rows
    // gathered so far are then not used.
    std::vector<LinearRow> rows;
    bool linear = true;
    for (const Equation& eq : equations) {
        const auto row = linear_row(eq, unknowns);
        if (!row) {
            linear = false;
            break;
        }
        rows.push_back(*row);
    }

    std::vector<Expr> values;
    QString method;
    if (linear) {
        std::vector<mpq_class> exact;
        const Outcome outcome = eliminate(rows, unknowns.size(), exact);
        if (outcome == Outcome::None)
            return error_solution(problem, ALGEBRA,
                                  QStringLiteral("لا يوجد حل للنظام: معادلاته متناقضة"));
        if (outcome == Outcome::Infinite)
            return error_solution(
                problem, ALGEBRA,
                QStringLiteral("للنظام عدد لا نهائي من الحلول: معادلاته لا تكفي لتعيين قيمة "
                               "واحدة لكل مجهول"));
        for (const mpq_class& q : exact) values.push_back(Expr::rational(q));
        // The written elimination needs exactly two rows and two unknowns. Three equations in two
        // unknowns also take the general branch, which names the method and lists the values.
        if (rows.size() == 2 && unknowns.size() == 2) {
            two_by_two_steps(problem, rows, unknowns, exact, steps);
        } else {
            steps.add("explain", "highlight",
                      ar ? QStringLiteral("نحذف المجاهيل واحدا بعد الآخر بجمع مضاعفات المعادلات")
                         : QStringLiteral("Remove the unknowns one by one by adding multiples of "
                                          "the equations"));
            for (std::size_t i = 0; i < unknowns.size(); ++i) {
                const QString value = str(unknowns[i]) + " = " + number(exact[i]);
                steps.add("result", "final_answer", (ar ? "إذن " : "So ") + value, {}, value);
            }
        }
        method = ar ? QStringLiteral("الحذف") : QStringLiteral("Elimination");
    } else {
        math::ExprList eqs;
        for (const Equation& eq : equations) eqs.push_back(Expr::eq(eq.lhs, eq.rhs));
        // Each entry found is one solution, with its values read in the order of unknowns.
        std::vector<math::ExprList> found = math::cas::solve_system(eqs, unknowns);
        // Real solutions only: the pupil's systems live on the number line.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const math::ExprList& s) {
                                       // A solution is dropped as soon as one value is not real or
                                       // has no numeric value. x + y = 2 with x*y = 2 gives 1 ± i,
                                       // so nothing is left. The small tolerance lets through an
                                       // imaginary part that is mere rounding.
                                       return std::any_of(s.begin(), s.end(), [](const Expr& v) {
                                           const auto c = math::eval_complex(v);
                                           return !c || std::abs(c->imag()) > 1e-12;
                                       });
                                   }),
                    found.end());
        if (found.empty())
            return error_solution(problem, ALGEBRA, QStringLiteral("لا يوجد حل حقيقي للنظام"));
        // x + y = 3 with x*y = 2 has two solutions, (1, 2) and (2, 1). Each is checked without
        // writing steps, and one failure turns the whole result into an error before any answer is
        // shown.
        if (found.size() > 1) {
            QStringList all;
            for (const auto& s : found) {
                std::vector<Expr> v(s.begin(), s.end());
                if (!substitution_holds(equations, unknowns, v, nullptr, ar))
                    return error_solution(problem, ALGEBRA, QStringLiteral("تعذر التحقق من الحل"));
                all << values_text(unknowns, v, QStringLiteral(", "));
            }
            steps.add("explain", "highlight", by_substitution(ar));
            for (const QString& s : all)
                steps.add("result", "final_answer", (ar ? "حل: " : "Solution: ") + s, {}, s);
            const QString answer = all.join(ar ? QStringLiteral(" أو ") : QStringLiteral(" or "));
            Solution solution = solved_solution(problem, ALGEBRA, steps, answer);
            solution.sub_type = SYSTEM;
            solution.method = ar ? QStringLiteral("التعويض") : QStringLiteral("Substitution");
            solution.verification = ar ? QStringLiteral("✓ كل حل يحقق جميع معادلات النظام")
                                       : QStringLiteral("✓ Every solution satisfies every equation");
            // This can be set outright because every solution in the list has passed
            // substitution_holds above.
            solution.verification_ok = true;
            return solution;
        }
        // Exactly one real solution is left here, so it joins the path of the linear case and gets
        // its check written out step by step.
        values.assign(found.front().begin(), found.front().end());
        steps.add("explain", "highlight", by_substitution(ar));
        for (std::size_t i = 0; i < unknowns.size(); ++i) {
            const QString value = str(unknowns[i]) + " = " + linear_answer_text(values[i]);
            steps.add("result", "final_answer", (ar ? "إذن " : "So ") + value, {}, value);
        }
        method = ar ? QStringLiteral("التعويض") : QStringLiteral("Substitution");
    }

    const bool holds = substitution_holds(equations, unknowns, values, &steps, ar);
    const QString answer = values_text(unknowns, values, QStringLiteral(", "));
    steps.add("final", "final_answer", (ar ? "إذن حل النظام هو: " : "The solution is: ") + answer,
              {}, answer);
    Solution solution = solved_solution(problem, ALGEBRA, steps, answer);
    solution.sub_type = SYSTEM;
    solution.method = method;
    // A failed check does not withhold the answer: it is logged, and the solution carries the ✗
    // text with verification_ok false.
    if (!holds) LOGGER.warning(QStringLiteral("System check failed: ") + problem.expression);
    solution.verification =
        holds ? (ar ? QStringLiteral("✓ القيم تحقق جميع معادلات النظام")
                    : QStringLiteral("✓ The values satisfy every equation"))
              : QStringLiteral("✗ تعذر التحقق من الحل");
    solution.verification_ok = holds;
    return solution;
}

}  // namespace qirvano::solver
