// Equations of degree three and more, solved the way a textbook does it: every term brought to
// one side, a common power of the unknown taken out, a biquadratic turned quadratic by a
// substitution, a rational root found by trial and divided out until a quadratic is left.
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

#include "solver/answer_checks.h"
#include "solver/equations.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

using math::Expr;
using sym::Sym;

namespace {

// Solves polynomial equations of degree 3 to 8 with rational coefficients, step by step. The
// equation is first scaled to whole coefficients, and then one polynomial, rest, shrinks as
// factors are taken from it: a power of the unknown, then either a substitution for a biquadratic
// or repeated division by rational roots. What remains is closed according to its degree. Each
// stage adds its roots to one Roots collection, which counts repeats and later gives them in
// number-line order. The answers are finally tested in the equation as typed.
const QString ALGEBRA = QStringLiteral("algebra");

// Coefficients lowest power first, so that index k is the coefficient of x^k.
using Poly = std::vector<mpq_class>;

// Right only without zeros at the top end, so trim comes first when coefficients may have
// cancelled.
int degree_of(const Poly& p) { return static_cast<int>(p.size()) - 1; }

// Keeps at least one entry, so the zero polynomial stays {0} with degree 0 and back() remains
// valid.
void trim(Poly& p) {
    while (p.size() > 1 && p.back() == 0) p.pop_back();
}

// Adds terms from the highest power down and leaves out zero coefficients; a polynomial with none
// left becomes the expression 0.
Sym poly_sym(const Poly& p, const Sym& x) {
    math::ExprList terms;
    for (int k = degree_of(p); k >= 0; --k) {
        if (p[k] == 0) continue;
        terms.push_back(k == 0 ? Expr::rational(p[k])
                               : Expr::rational(p[k]) * Expr::pow(x, Expr::integer(k)));
    }
    return terms.empty() ? Expr(0) : Expr::add(terms);
}

QString poly_text(const Poly& p, const Sym& x) { return sym::str(poly_sym(p, x)); }

// Horner's scheme in exact fractions, so comparing the result with 0 needs no tolerance. For 2x² +
// 3x + 1 at 2 the value runs 2, then 2·2 + 3 = 7, then 7·2 + 1 = 15.
mpq_class value_at(const Poly& p, const mpq_class& r) {
    mpq_class v = 0;
    for (int k = degree_of(p); k >= 0; --k) v = v * r + p[k];
    return v;
}

// The quotient of p by (x - r), r a root: synthetic division.
Poly divided_by_root(const Poly& p, const mpq_class& r) {
    // For x³ - 6x² + 11x - 6 and r = 1 the carry runs 1, -5, 6, which is x² - 5x + 6. The loop
    // stops before the constant, so the remainder is not computed; it is 0 only because r is a
    // root. The degree must be at least 1.
    const int n = degree_of(p);
    Poly q(n);
    mpq_class carry = 0;
    for (int k = n; k >= 1; --k) {
        carry = carry * r + p[k];
        q[k - 1] = carry;
    }
    return q;
}

// The rational root that a trial by the divisors of the constant over those of the leading
// coefficient finds first, the smallest in size first and the positive before the negative.
// Coefficients too large to try every divisor give none, as does a polynomial without one.
std::optional<mpq_class> rational_root(const Poly& p) {
    // Reads numerators only, which is right because the coefficients are whole. The constant is
    // not 0 either, since the caller has already taken out the powers of the unknown.
    const mpz_class constant = p.front().get_num();
    const mpz_class leading = p.back().get_num();
    static const mpz_class too_large(1000000);
    if (abs(constant) > too_large || abs(leading) > too_large) return std::nullopt;
    std::vector<mpq_class> candidates;
    for (const mpz_class& a : sym::divisors(constant))
        for (const mpz_class& b : sym::divisors(leading)) {
            mpq_class c(a, b);
            // GMP compares fractions correctly only in lowest terms; without this, 2/4 and 1/2
            // would count as different candidates.
            c.canonicalize();
            candidates.push_back(c);
        }
    // Sorting puts the small candidates first and brings equal ones together, which std::unique
    // needs. A constant of 6 and a leading 2 give 1/2, 1, 3/2, 2, 3, 6.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const mpq_class& c : candidates) {
        if (value_at(p, c) == 0) return c;
        // In GMP's C++ interface -c is an unevaluated expression, so it is made a number before it
        // goes into the optional.
        if (value_at(p, -c) == 0) return mpq_class(-c);
    }
    return std::nullopt;
}

// Words exist for degrees 3 to 6; 7 and 8, which the solver also accepts, are shown as digits.
QString ordinal_degree(int n) {
    switch (n) {
        case 3:
            return QStringLiteral("الثالثة");
        case 4:
            return QStringLiteral("الرابعة");
        case 5:
            return QStringLiteral("الخامسة");
        case 6:
            return QStringLiteral("السادسة");
        default:
            return QString::number(n);
    }
}

QString rational_text(const mpq_class& q) { return sym::str(Expr::rational(q)); }

// The real roots the library finds for a factor that has no rational root.
QList<Sym> real_roots_of(const Poly& p, const Sym& x) {
    return sym::solve(poly_sym(p, x), Expr(0), x);
}

// One distinct root, together with how often the stages of the solution have produced it.
struct Found {
    Sym value;
    double order = 0;  // where the root stands on the number line
    int multiplicity = 1;
};

// Gathers roots from all stages of the solution. Two roots are the same if they print the same, so
// a root found by trial and again by the quadratic formula becomes one entry with a higher
// multiplicity.
class Roots {
public:
    void add(const Sym& value) {
        const QString key = sym::str(value);
        for (Found& f : found_)
            if (sym::str(f.value) == key) {
                ++f.multiplicity;
                return;
            }
        // A value that cannot be turned into a number is sorted as if it were 0.
        found_.push_back({value, sym::to_double(value).value_or(0.0), 1});
    }
    std::vector<Found> in_order() const {
        std::vector<Found> out = found_;
        // Sorts a copy, so more roots can be added afterwards. Being stable, it leaves roots of
        // equal position in the order they were found.
        std::stable_sort(out.begin(), out.end(),
                         [](const Found& a, const Found& b) { return a.order < b.order; });
        return out;
    }

private:
    std::vector<Found> found_;
};

}  // namespace

// Returns no value when the equation is not of this kind: a coefficient that is not rational, or a
// degree outside 3 to 8 once both sides are combined. An equation of this kind without real roots
// does get a solution, an error one.
std::optional<Solution> higher_degree_with_steps(const Problem& problem, const Sym& lhs,
                                                 const Sym& rhs, const Sym& unknown) {
    const bool ar = is_arabic(problem);
    const QList<Sym> coeffs = sym::poly_coeffs(sym::sub(lhs, rhs), unknown);
    Poly p;
    // poly_coeffs lists the highest power first, so it is walked backwards to fill Poly from the
    // constant up.
    for (auto it = coeffs.rbegin(); it != coeffs.rend(); ++it) {
        const auto q = sym::as_rational(*it);
        if (!q) return std::nullopt;  // other letters in a coefficient: no trial by divisors
        p.push_back(*q);
    }
    // The degree is taken only after this, because equal top terms on both sides cancel: x³ + x =
    // x³ + 2 is linear.
    trim(p);
    const int n = degree_of(p);
    if (n < 3 || n > 8) return std::nullopt;

    const QString x = sym::str(unknown);
    const QString written = sym::str(lhs) + " = " + sym::str(rhs);
    StepList steps;
    steps.add("write_equation", "write_equation",
              ar ? "لدينا معادلة من الدرجة " + ordinal_degree(n)
                 : "An equation of degree " + QString::number(n),
              written, written);

    // Whole coefficients with a positive leading one: the trial by divisors reads them.
    mpz_class common_den = 1;
    // The scale is the least common multiple of the denominators over the greatest common divisor
    // of the cleared numerators. For 2/3x³ - 4/3x + 2 these are 3 and 2 (from 2, -4, 6), so
    // multiplying by 3/2 gives x³ - 2x + 3.
    for (const mpq_class& c : p)
        mpz_lcm(common_den.get_mpz_t(), common_den.get_mpz_t(), c.get_den().get_mpz_t());
    // Starting from 0 works because gcd(0, n) is n, and zero coefficients change nothing. The
    // result cannot stay 0, as the leading coefficient is not 0 after trim.
    mpz_class common_num = 0;
    for (const mpq_class& c : p) {
        const mpq_class scaled = c * common_den;
        const mpz_class num = scaled.get_num();
        mpz_gcd(common_num.get_mpz_t(), common_num.get_mpz_t(), num.get_mpz_t());
    }
    mpq_class scale(common_den, common_num);
    scale.canonicalize();
    if (p.back() < 0) scale = -scale;
    // True also when the right side is already 0 but the left still has brackets or another order
    // of terms, so the pupil sees the tidied form.
    const bool moved = !sym::is_zero(rhs) || poly_text(p, unknown) != sym::str(lhs);
    Poly whole = p;
    for (mpq_class& c : whole) c *= scale;
    const QString zero_form = poly_text(whole, unknown) + " = 0";
    if (moved || scale != 1) {
        QString explanation;
        const QString gather =
            sym::is_zero(rhs)
                ? QStringLiteral("نفك الأقواس ونرتب الحدود حسب قوى ") + x
                : QStringLiteral("ننقل الحدود كلها إلى طرف واحد فيصبح الطرف الآخر صفرًا");
        // The Arabic text says "multiply" for a whole scale and "divide" by its inverse otherwise:
        // a scale of 1/2 is shown as dividing by 2.
        if (scale == 1)
            explanation = ar ? gather : QStringLiteral("Bring every term to one side");
        else if (ar)
            explanation =
                (moved ? gather + "، ثم " : QString()) +
                (scale.get_den() == 1 ? "نضرب الطرفين في " + rational_text(scale)
                                      : "نقسم الطرفين على " + rational_text(mpq_class(1 / scale))) +
                " لتصبح المعاملات أعدادًا صحيحة أصغر ما يمكن والمعامل الأول موجبًا";
        else
            explanation =
                QStringLiteral("Bring every term to one side and scale by ") + rational_text(scale);
        steps.add("simplify", "simplify", explanation, written, zero_form);
    }

    Roots roots;
    QStringList factors;  // the factors already taken out, as written
    Poly rest = whole;
    // Writes the factors taken out so far times what is left, as in "x*(x**2 - 1) = 0". A
    // polynomial from which nothing was taken stands without brackets, and a constant is not
    // written. It reads factors by reference, so whether it is called before or after a factor is
    // appended decides what the step shows.
    auto product_text = [&](const Poly& left) {
        QStringList all = factors;
        if (degree_of(left) > 0)
            all << (all.isEmpty() ? poly_text(left, unknown)
                                  : "(" + poly_text(left, unknown) + ")");
        return all.join(u'*') + " = 0";
    };

    // A common power of the unknown.
    int low = 0;
    while (low < degree_of(rest) && rest[low] == 0) ++low;
    if (low > 0) {
        // Dropping the lowest coefficients divides by that power: {0, 0, -2, 1}, which is x³ -
        // 2x², becomes {-2, 1}, x - 2. The new constant is not 0, as rational_root needs.
        rest.erase(rest.begin(), rest.begin() + low);
        const QString power = low == 1 ? x : x + "**" + QString::number(low);
        factors << power;
        // The root 0 is added once per power taken out, so x² gives it multiplicity 2.
        for (int i = 0; i < low; ++i) roots.add(Expr(0));
        steps.add("factor", "highlight",
                  ar ? "نُخرج " + power + " عاملًا مشتركًا، فيكون " + x + " = 0 أحد الحلول"
                     : "Take out the common factor " + power + "; " + x + " = 0 is a solution",
                  zero_form, product_text(rest), power);
    }

    // A biquadratic: a quadratic in the square of the unknown.
    const bool biquadratic = degree_of(rest) == 4 && rest[1] == 0 && rest[3] == 0;
    // The middle coefficient may be 0 too, so x⁴ - 16 counts. The test is on rest, so a quartic
    // left after taking out x is caught as well.
    if (biquadratic) {
        // The new letter must differ from the unknown, so t steps in when the equation is already
        // in y.
        const Sym u = sym::symbol(x == u"y" ? QStringLiteral("t") : QStringLiteral("y"));
        const QString us = sym::str(u);
        const Poly in_u = {rest[0], rest[2], rest[4]};
        const QString u_equation = poly_text(in_u, u) + " = 0";
        steps.add("substitute", "substitute",
                  ar ? "المعادلة فيها " + x + "**4 و" + x + "**2 فقط: نضع " + us + " = " + x +
                           "**2 فتصبح معادلة من الدرجة الثانية في " + us
                     : "Only " + x + "**4 and " + x + "**2 appear: put " + us + " = " + x +
                           "**2 to get a quadratic in " + us,
                  product_text(rest), u_equation, us + " = " + x + "**2");
        const mpq_class a = in_u[2], b = in_u[1], c = in_u[0];
        // Only for display; which branch follows depends on the roots the solver returns. For x⁴ -
        // 5x² + 4 it is 25 - 16 = 9, with y = 1 and y = 4, so x = ±1 and ±2.
        const mpq_class disc = b * b - 4 * a * c;
        steps.add("discriminant", "show_formula",
                  (ar ? QStringLiteral("المميز Δ = ب² - ٤أجـ = ")
                      : QStringLiteral("Discriminant Δ = b² - 4ac = ")) +
                      rational_text(disc),
                  u_equation, {}, rational_text(disc));
        const QList<Sym> u_roots = sym::solve(poly_sym(in_u, u), Expr(0), u);
        if (u_roots.isEmpty()) {
            steps.add("result", "final_answer",
                      ar ? "المميز سالب، فلا قيمة حقيقية لـ " + us + " ولا حل حقيقي للمعادلة"
                         : "The discriminant is negative: no real solution",
                      u_equation, {});
        }
        QStringList u_values;
        for (const Sym& r : u_roots) u_values << sym::str(r);
        if (!u_roots.isEmpty())
            steps.add("result", "final_answer",
                      (ar ? "حلول المعادلة في " + us + ": " : "The solutions in " + us + ": ") +
                          us + " = " + u_values.join(QStringLiteral(", ")),
                      u_equation, us + " = " + u_values.join(QStringLiteral(", ")));
        for (const Sym& r : u_roots) {
            const QString rs = sym::str(r);
            const QString back = x + "**2 = " + rs;
            const double value = sym::to_double(r).value_or(-1.0);
            // A square cannot be negative, so such a value is explained and passed over: x⁴ - 3x²
            // - 4 gives y = -1 and y = 4, and only 4 leads back to x = ±2. A value with no numeric
            // form is treated as -1 and ends here too.
            if (value < 0) {
                steps.add("explain", "explain",
                          ar ? back + " لا حل حقيقي لها: مربع العدد لا يكون سالبًا"
                             : back + " has no real solution",
                          back, {});
                continue;
            }
            const QList<Sym> xs = sym::solve(Expr::pow(unknown, Expr::integer(2)), r, unknown);
            QStringList printed;
            for (const Sym& v : xs) {
                printed << sym::str(v);
                roots.add(v);
            }
            steps.add("calculate", "calculate",
                      (ar ? "نعود إلى " + x + ": " : "Back to " + x + ": ") + back + "، " + x +
                          " = " + printed.join(QStringLiteral(", ")),
                      back, x + " = " + printed.join(QStringLiteral(", ")));
        }
        // All roots of the quartic are now dealt with. A constant of degree 0 keeps the trial loop
        // and the closing branches from handling it again.
        rest = Poly{1};
    }

    // A rational root found by trial and divided out, while more than a quadratic is left.
    while (degree_of(rest) >= 3) {
        // Starts afresh on the smaller polynomial each time, so a repeated root can be found
        // again. Each pass lowers the degree by one, and if no root is found the loop ends with
        // degree 3 or more left for the last branch.
        const auto r = rational_root(rest);
        if (!r) break;
        const QString rs = rational_text(*r);
        // Coefficients stay whole even for a fractional root: 2x³ - x² + 2x - 1 divided by x - 1/2
        // leaves 2x² + 2. The next trial relies on this.
        const Poly quotient = divided_by_root(rest, *r);
        const Sym factor = sym::sub(unknown, Expr::rational(*r));
        // Taken before the factor is appended and rest replaced, since both steps below start from
        // the equation as it stood.
        const QString before = product_text(rest);
        steps.add("substitute", "substitute",
                  ar ? "نجرّب قواسم الحد الثابت: بالتعويض بـ " + x + " = " + rs +
                           " يصبح الطرف الأول صفرًا، إذن " + x + " = " + rs + " حل و(" +
                           sym::str(factor) + ") عامل"
                     : "Trying the divisors of the constant: " + x + " = " + rs +
                           " makes the polynomial zero, so (" + sym::str(factor) + ") is a factor",
                  before, {}, x + " = " + rs);
        roots.add(Expr::rational(*r));
        factors << "(" + sym::str(factor) + ")";
        rest = quotient;
        steps.add("divide", "divide_both_sides",
                  ar ? "نقسم على (" + sym::str(factor) + ") فيبقى " + poly_text(rest, unknown)
                     : "Divide by (" + sym::str(factor) + ") to leave " + poly_text(rest, unknown),
                  before, product_text(rest), "(" + sym::str(factor) + ")");
    }

    const QString factored = product_text(rest);
    // Reached only when a power of the unknown was taken out and left a linear factor, as in x³ -
    // 2x², where x = 2 remains. The trial loop itself stops at a quadratic.
    if (degree_of(rest) == 1) {
        const mpq_class r = -rest[0] / rest[1];
        roots.add(Expr::rational(r));
        steps.add("calculate", "calculate",
                  (ar ? "العامل الأخير من الدرجة الأولى: " : "The last factor is linear: ") + x +
                      " = " + rational_text(r),
                  factored, x + " = " + rational_text(r));
    } else if (degree_of(rest) == 2) {
        const mpq_class a = rest[2], b = rest[1], c = rest[0];
        const mpq_class disc = b * b - 4 * a * c;
        const QString quadratic = poly_text(rest, unknown) + " = 0";
        steps.add("discriminant", "show_formula",
                  (ar ? "يبقى العامل " + poly_text(rest, unknown) + " من الدرجة الثانية: أ = " +
                            rational_text(a) + "، ب = " + rational_text(b) +
                            "، جـ = " + rational_text(c) + "، والمميز Δ = ب² - ٤أجـ = "
                      : "The factor left is quadratic; its discriminant b² - 4ac = ") +
                      rational_text(disc),
                  factored, quadratic, rational_text(disc));
        if (disc < 0) {
            steps.add("explain", "explain",
                      ar ? QStringLiteral("المميز سالب، فلا حلول حقيقية لهذا العامل")
                         : QStringLiteral("The discriminant is negative: no real roots here"),
                      quadratic, {});
        } else {
            QStringList printed;
            const QList<Sym> found = real_roots_of(rest, unknown);
            for (const Sym& v : found) {
                printed << sym::str(v);
                roots.add(v);
            }
            // A discriminant of 0 means a double root. If the solver lists it once, a second add
            // raises its multiplicity, so x² - 4x + 4 counts 2 twice.
            if (disc == 0 && found.size() == 1) roots.add(found.first());
            steps.add("calculate", "calculate",
                      (ar ? "بالقانون العام: " : "By the quadratic formula: ") + x + " = " +
                          printed.join(QStringLiteral(", ")),
                      quadratic, x + " = " + printed.join(QStringLiteral(", ")));
        }
    } else if (degree_of(rest) >= 3) {
        // No rational root turned up, or the constant or leading coefficient was too large for the
        // trial, so the roots come straight from the solver.
        QStringList printed;
        for (const Sym& v : real_roots_of(rest, unknown)) {
            printed << sym::str(v);
            roots.add(v);
        }
        steps.add(
            "calculate", "calculate",
            ar ? (printed.isEmpty()
                      ? "ليس للعامل " + poly_text(rest, unknown) + " جذر نسبي ولا جذر حقيقي"
                      : "ليس للعامل " + poly_text(rest, unknown) + " جذر نسبي؛ جذوره الحقيقية: " +
                            x + " = " + printed.join(QStringLiteral(", ")))
               : "No rational root is left; the real roots: " + printed.join(QStringLiteral(", ")),
            factored, printed.isEmpty() ? QString() : x + " = " + printed.join(", "));
    }

    const std::vector<Found> all = roots.in_order();
    // Replaces the whole solution, so the steps gathered so far are not shown, as for x⁴ + 1 = 0.
    if (all.empty()) return error_solution(problem, ALGEBRA, QStringLiteral("لا يوجد حل حقيقي"));
    QStringList printed;
    QStringList repeated;
    for (const Found& f : all) {
        printed << sym::str(f.value);
        // Each root is printed once in the answer; those found more than once are also listed for
        // the closing sentence. x³ - 3x + 2 yields 1 by trial and then -2 and 1 from x² + x - 2,
        // so 1 is named as repeated.
        if (f.multiplicity > 1) repeated << sym::str(f.value);
    }
    const QString answer = x + " = " + printed.join(QStringLiteral(", "));
    QString closing =
        (ar ? QStringLiteral("إذن حلول المعادلة: ") : QStringLiteral("The solutions are: ")) +
        answer;
    // A single value that is repeated, as in (x - 1)³ = 0, gets a sentence of its own; otherwise
    // the repeated roots are added after the list.
    if (all.size() == 1 && !repeated.isEmpty())
        closing = (ar ? QStringLiteral("إذن للمعادلة حل واحد مكرر: ")
                      : QStringLiteral("One repeated solution: ")) +
                  answer;
    else if (!repeated.isEmpty())
        closing += ar ? "، و" + x + " = " + repeated.join(QStringLiteral(", ")) + " حل مكرر"
                      : " (repeated: " + repeated.join(QStringLiteral(", ")) + ")";
    steps.add("final", "final_answer", closing, factored, answer);

    sym::Check verdict{true, QString()};
    for (const Found& f : all) {
        // Tested in the equation as typed, not in the scaled form, so a slip in moving or scaling
        // terms would show up here.
        const sym::Check check =
            sym::verify_equation(problem.expression, x + " = " + sym::str(f.value));
        // Overwritten only while everything has passed, so the first failure stays and its message
        // reaches the solution.
        if (verdict.passed) verdict = check;
    }
    Solution solution = solved_solution(problem, ALGEBRA, steps, answer);
    solution.verification =
        verdict.passed ? checks::substituted_back(problem, all.size()) : verdict.message;
    solution.verification_ok = verdict.passed;
    return solution;
}

}  // namespace qirvano::solver
