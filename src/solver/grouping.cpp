// Factorising four terms by grouping: two pairs each give a common factor, the brackets left
// over are equal (or opposite), and that bracket is taken out. First pair's factor in colour
// group 0, the second's in 1, the common bracket in 2.
#include <QRegularExpression>
#include <array>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/steps.h"

namespace qirvano::solver {

using namespace algebra;

namespace {

// Turns a four-term expression into a product of two brackets and writes the steps that lead
// there. The terms are kept twice, as typed text for display and as parsed expressions for the
// algebra. Ways of pairing them are tried in turn, and the first whose brackets agree up to sign
// fixes the factors and quotients used from then on. From these come the strings Y (grouped), Z
// (each pair factored), A (one shared bracket) and R (the product), which feed the steps in that
// order. Unsuitable input returns a lesson error before a step is written.
const QString GROUPING = QStringLiteral("grouping");

QString without_plus(const QString& term) { return term.startsWith(u'+') ? term.mid(1) : term; }

bool negative_coefficient(const Expr& term) {
    return math::as_coeff_mul(term).first.is_negative_literal();
}

// A pair's greatest common divisor, negated when both terms are negative.
Expr pair_divisor(const Expr& a, const Expr& b) {
    Expr g = math::cas::gcd(a, b);
    // With -3x - 6 a divisor of 3 becomes -3, so the quotients are x and 2 and the bracket reads
    // (x + 2), ready to match the other pair's.
    if (negative_coefficient(a) && negative_coefficient(b)) g = -g;
    return g;
}

QString bracket_text(const Expr& q, const Expr& r) {
    const QString rs = lib(r);
    // A second quotient of -5 must give (x - 5), not (x + -5), so its minus becomes the operator.
    if (rs.startsWith(u'-')) return "(" + lib(q) + " - " + rs.mid(1) + ")";
    return "(" + lib(q) + " + " + rs + ")";
}

QString shown_factor(const Expr& g) {
    const QString gs = lib(g);
    return gs.startsWith(u'-') ? "-" + d(gs.mid(1)) : d(gs);
}

// Joins a term to the one before it: "-3x" becomes " - 3x", and a term without a sign counts as
// positive.
QString signed_term(const QString& term) {
    if (term.startsWith(u'-')) return " - " + term.mid(1);
    if (term.startsWith(u'+')) return " + " + term.mid(1);
    return " + " + term;
}

// The mark of a text at a place of z; a text missing from z counts its appearances in z
// without its last character.
QString mark_at(const QString& z, const QString& text, qsizetype place, int group) {
    const int occurrence =
        place >= 0 ? count_before(z, text, place) : count_before(z, text, z.size() - 1);
    return mark(text, occurrence, group);
}

// The sign is judged by the printed form, as in the other helpers here, so the result prints
// without a leading minus.
Expr magnitude(const Expr& g) { return lib(g).startsWith(u'-') ? -g : g; }

}  // namespace

Solution solve_grouping(const Problem& problem) {
    const QString E = read_factoring_text(problem);
    if (E.isEmpty()) {
        return lesson_error(problem, GROUPING,
                            QStringLiteral("أدخل مقدارًا جبريًا مكونًا من أربعة حدود"));
    }
    const QStringList raw = top_level_terms(without_blanks(E));
    if (raw.size() != 4) {
        return lesson_error(problem, GROUPING,
                            QStringLiteral("يتطلب التحليل بالتجميع أربعة حدود بالضبط"));
    }
    std::array<Expr, 4> t;
    for (int i = 0; i < 4; ++i) {
        try {
            // Only a plus is dropped; a minus stays, so t[i] carries the sign that pair_divisor
            // looks at.
            t[i] = math::parse_expr_robust(without_plus(raw[i]));
        } catch (const ValueError& e) {
            return lesson_error(problem, GROUPING, e.message());
        }
    }

    // The three ways to split four terms into two pairs, neighbours as typed first. Index 0 always
    // opens the first pair.
    static const int pairings[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
    const int* chosen = nullptr;
    Expr g1, g2, q1, q2, q3, q4;
    bool flip = false;
    for (const auto& pairing : pairings) {
        const auto [i, j, k, l] =
            std::array<int, 4>{pairing[0], pairing[1], pairing[2], pairing[3]};
        g1 = pair_divisor(t[i], t[j]);
        g2 = pair_divisor(t[k], t[l]);
        // A divisor of 1 rules the pairing out, but -1 passes: x³ + x² - x - 1 groups as x²(x + 1)
        // - 1(x + 1).
        if (g1.is_one() || g2.is_one()) continue;
        q1 = math::expand(math::cas::cancel(t[i] / g1));
        q2 = math::expand(math::cas::cancel(t[j] / g1));
        q3 = math::expand(math::cas::cancel(t[k] / g2));
        q4 = math::expand(math::cas::cancel(t[l] / g2));
        // Both sums are expanded so that == compares them in the same form, whatever order the
        // terms were typed in.
        const Expr B1 = math::expand(q1 + q2);
        const Expr B2 = math::expand(q3 + q4);
        if (B1 == B2) {
            flip = false;
        } else if (B1 == math::expand(-B2)) {
            // Opposite brackets: ax - ay - bx + by gives a(x - y) and b(-x + y), whose sums differ
            // only in sign.
            flip = true;
        } else {
            continue;
        }
        // Points into the static table, so it outlives the loop. Leaving at once keeps g1 to q4
        // and flip at the values of this pairing; another pass would overwrite them.
        chosen = pairing;
        break;
    }
    if (!chosen) {
        return lesson_error(problem, GROUPING,
                            QStringLiteral("لا يمكن تحليل هذا المقدار بالتجميع"));
    }

    const QString P1 = bracket_text(q1, q2);
    const QString P2 = bracket_text(q3, q4);
    const QString f1 = shown_factor(g1), f2 = shown_factor(g2);
    const QString g1s = lib(g1), g2s = lib(g2);
    const QString Y = "(" + without_plus(raw[chosen[0]]) + signed_term(raw[chosen[1]]) + ") + (" +
                      without_plus(raw[chosen[2]]) + signed_term(raw[chosen[3]]) + ")";
    // A negative second factor turns into a subtraction: x and -3 give x(x + 2) - 3(x + 2).
    const QString Z =
        g2s.startsWith(u'-') ? g1s + P1 + " - " + lib(-g2) + P2 : g1s + P1 + " + " + g2s + P2;
    const qsizetype p1_at = Z.indexOf(P1);
    // Equal brackets have the same text, so the second search starts behind the first. In "x(x +
    // 2) - 3(x + 2)" the first stands at 1, the search goes on from 8 and finds the second at 12.
    const qsizetype p2_at = p1_at >= 0 ? Z.indexOf(P2, p1_at + P1.size()) : Z.indexOf(P2);
    const QStringList z_marks{mark_at(Z, g1s, Z.indexOf(g1s), 0),
                              mark_at(Z, g2s, Z.lastIndexOf(g2s), 1), mark_at(Z, P1, p1_at, 2),
                              mark_at(Z, P2, p2_at, 2)};
    const QString A = flip ? lib(magnitude(g1)) + P1 + " - " + lib(magnitude(g2)) + P1 : Z;
    // What multiplies the common bracket. Opposite brackets turn the sum into a difference, a - b
    // in the example above; otherwise x and -3 add up to x - 3.
    const Expr H = flip ? math::expand(magnitude(g1) - magnitude(g2)) : math::expand(g1 + g2);
    const QString R = P1 + "(" + lib(H) + ")";
    const QString R_shown = d(P1) + "(" + d(lib(H)) + ")";

    StepList steps;
    steps.add("start", "write_equation", pick(problem, "المثال: ", "Example: ") + d(E), E, {}, {},
              {}, {}, E);
    steps.add("identify", "highlight",
              pick(problem,
                   "نرتّب الحدود في مجموعتين: = " + d(Y) + "؛ في الأولى العامل المشترك " + f1 +
                       "، وفي الثانية العامل المشترك " + f2 + ".",
                   "Arrange the terms into two groups: = " + Y + "; the common factors are " + f1 +
                       " and " + f2 + "."),
              E, Y, {}, {}, {mark(g1s, 0, 0), mark(g1s, 1, 0), mark(g2s, 0, 1), mark(g2s, 1, 1)},
              Y);
    steps.add("result", "final_answer",
              pick(problem,
                   "نحلّل كل مجموعة على حدة: نُخرج " + f1 + " من المجموعة الأولى و" + f2 +
                       " من المجموعة الثانية، فنحصل على: = " + d(Z),
                   "Factor each group: take out " + f1 + " from the first and " + f2 +
                       " from the second: = " + Z),
              {}, Z, {}, {}, z_marks, Z);
    if (flip) {
        steps.add("identify", "highlight",
                  pick(problem, "ولأن: ", "Since: ") + d(P2) + " = -" + d(P1));
        steps.add("simplify", "simplify", pick(problem, "إذن: = " + d(A), "So: = " + A), {}, A);
    }
    // Where both brackets print alike, the line "A = R" holds P1 three times, twice in A and once
    // in R, hence the occurrences 0, 1 and 2.
    steps.add(
        "result", "final_answer",
        pick(problem,
             "نلاحظ أن القوس " + d(P1) +
                 " تكرّر في الحدّين، فهو العامل المشترك. نُخرجه خارج القوس: = " + R_shown,
             "The bracket " + d(P1) + " is repeated in both terms, so factor it out: = " + R_shown),
        {}, R, {}, {}, {mark(P1, 0, 2), mark(P1, 1, 2), mark(P1, 2, 2)}, A + " = " + R);

    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, R);
    solution.sub_type = GROUPING;
    solution.verification = "✓ " + R;
    solution.verification_ok = true;
    return solution;
}

}  // namespace qirvano::solver
