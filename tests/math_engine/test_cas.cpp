// Algebra results as the solvers print them: factor, expand, gcd, solve, diff, integrate
// and limit on the worked examples, and the wrappers' failures.
#include <QTest>
#include <functional>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

using namespace qirvano::math;

namespace {

// For operations that take a parsed expression; those that take the pupil's text receive the raw
// string instead.
Expr P(const QString& text) { return parse_expr_robust(text); }
Expr X() { return Expr::symbol(QStringLiteral("x")); }

// Runs one operation named in a table row; "|" separates the operation's arguments.
QString run(const QString& op, const QString& input) {
    // split returns at least one element, so a[0] is present even for empty input. a[1] and a[2]
    // are read unchecked, so a row for gcd, divide, limit or a definite integral must supply them.
    const QStringList a = input.split(QLatin1Char('|'));
    if (op == "factor") return to_str(cas::factor(P(a[0])));
    // Hands over the unparsed text, so the wrapper's own reading of it is tested too, as in
    // "x²-5x+6".
    if (op == "factor_expr") return to_str(factor_expr(a[0]));
    if (op == "expand") return to_str(cas::expand(P(a[0])));
    if (op == "expand_expr") return to_str(expand_expr(a[0]));
    if (op == "gcd") return to_str(cas::gcd(P(a[0]), P(a[1])));
    if (op == "lcm") return to_str(cas::lcm(P(a[0]), P(a[1])));
    // Takes as many terms as the row lists, using the overload for a whole list.
    if (op == "gcd_terms") {
        ExprList terms;
        for (const QString& t : a) terms.push_back(P(t));
        return to_str(cas::gcd(terms));
    }
    if (op == "cancel") return to_str(cas::cancel(P(a[0])));
    if (op == "divide") {
        // Division is in powers of x. For "x**2 + 1|x - 1" the result is "x + 1 rem 2", since (x -
        // 1)*(x + 1) + 2 gives x**2 + 1.
        const auto d = cas::divide(P(a[0]), P(a[1]), X());
        return to_str(d.quotient) + " rem " + to_str(d.remainder);
    }
    if (op == "simplify") return to_str(simplify_expr(a[0]));
    // Keeps real solutions only: x**2 + 1 = 0 gives "[]" here but "[-I, I]" through csolve below.
    if (op == "solve") return to_str(cas::solve(parse_equation(a[0]), X()));
    if (op == "csolve") return to_str(cas::solve_complex(parse_equation(a[0]), X()));
    if (op == "solve_equation") {
        QStringList maps;
        // One map per solution, so two roots print as "[{x: 2}, {x: 3}]" and no solution as "[]".
        for (const SolutionMap& m : solve_equation(a[0])) {
            QStringList pairs;
            for (const auto& [k, v] : m) pairs << to_str(k) + ": " + to_str(v);
            maps << "{" + pairs.join(", ") + "}";
        }
        return "[" + maps.join(", ") + "]";
    }
    if (op == "linear") return to_str(solve_linear(parse_equation(a[0]), X()));
    if (op == "quadratic") {
        const QuadraticSolution q = solve_quadratic(parse_equation(a[0]), X());
        // The solution holds the discriminant in two fields. Printing both makes a row fail if
        // either one is wrong.
        return to_str(ExprList(q.roots.begin(), q.roots.end())) + " D=" + to_str(q.discriminant) +
               " D=" + to_str(q.discriminant_again);
    }
    if (op == "system") {
        QList<Expr> eqs;
        for (const QString& t : a) eqs << parse_equation(t);
        QStringList pairs;
        // The unknowns are fixed as x and y, so a system row has to use these letters. An empty
        // result prints as "{}".
        for (const auto& [k, v] : solve_system(eqs, {X(), Expr::symbol("y")}))
            pairs << to_str(k) + ": " + to_str(v);
        return "{" + pairs.join(", ") + "}";
    }
    // The variable defaults to x and the order to 1. The arguments are positional, so a second
    // derivative has to name its variable as well: "x^3|x|2".
    if (op == "diff")
        return to_str(differentiate(a[0], Expr::symbol(a.value(1, "x")), a.value(2, "1").toInt()));
    if (op == "integrate") return to_str(integrate(a[0], X()));
    if (op == "definite") return to_str(integrate(a[0], X(), std::make_pair(P(a[1]), P(a[2]))));
    // Same integral as "definite", but with floating limits, which make the result a decimal of 15
    // significant digits: "9.00000000000000" rather than an exact number.
    if (op == "definite_float")
        return to_str(integrate(
            a[0], X(),
            std::make_pair(Expr::floating(a[1].toDouble()), Expr::floating(a[2].toDouble()))));
    // Passes the point as text and names no direction; the two operations below parse the point
    // themselves and choose the side.
    if (op == "limit") return to_str(compute_limit(a[0], X(), a[1]));
    if (op == "limit_two_sided")
        return to_str(cas::limit(P(a[0]), X(), P(a[1]), cas::Direction::TwoSided));
    if (op == "limit_below")
        return to_str(cas::limit(P(a[0]), X(), P(a[1]), cas::Direction::FromBelow));
    // A misspelt operation turns into a result that no row expects, so it shows up as a failed
    // comparison naming the operation.
    return "unknown operation " + op;
}

}  // namespace

// Two tables drive run(): results compares printed text, and failures_throw expects a ValueError.
// The last two slots call the engine directly with fragments and with a very deep tree.
class TestCas : public QObject {
    Q_OBJECT

private slots:
    void results_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // fromUtf8 is needed for input such as "x²". Expected text is compared character by
        // character, so the order of terms and factors, the signs and the spacing are all part of
        // each row.
        auto row = [](const char* name, const char* op, const char* input, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(op) << QString::fromUtf8(input)
                                << QString::fromUtf8(expected);
        };
        // Factorisation: SymPy-style signs, numbers kept outside one bracket.
        row("factor trinomial 2,3", "factor", "x**2 + 5*x + 6", "(x + 2)*(x + 3)");
        // The numbers -3 and 2 multiply to -6 and add to -1.
        row("factor trinomial -3,2", "factor", "x**2 - x - 6", "(x - 3)*(x + 2)");
        row("factor quadratic roots 2,3", "factor", "x^2 - 5x + 6", "(x - 3)*(x - 2)");
        row("factor perfect square", "factor", "x**2 + 6*x + 9", "(x + 3)**2");
        row("factor perfect square minus", "factor", "x**2 - 6*x + 9", "(x - 3)**2");
        row("factor difference of squares", "factor", "x**2 - 4", "(x - 2)*(x + 2)");
        // The roots are ±sqrt(2), which are not rational, so the polynomial comes back unchanged.
        // Solving the same polynomial does give them.
        row("factor stays over the rationals", "factor", "x**2 - 2", "x**2 - 2");
        row("factor irreducible", "factor", "x**2 + 1", "x**2 + 1");
        row("factor number over a bracket", "factor", "4*x + 8", "4*(x + 2)");
        row("factor negative number over a bracket", "factor", "-4*x - 8", "-4*(x + 2)");
        row("factor common x", "factor", "x**2 - x", "x*(x - 1)");
        // The leading term in the bracket is made positive and the sign moves outside.
        row("factor 2 - a", "factor", "2 - a", "-(a - 2)");
        // Pairs to a*(x - y) - b*(x - y), which leaves (x - y) as the common bracket.
        row("factor grouping", "factor", "a*x - a*y - b*x + b*y", "(a - b)*(x - y)");
        row("factor grouping j d", "factor", "a*j + a*d + 2*j + 2*d", "(a + 2)*(d + j)");
        row("factor grouping negative pair", "factor", "-a*x - a*y + 2*x + 2*y",
            "-(a - 2)*(x + y)");
        // 2*3 = 6 splits into 6 and 1, which add to 7: 2*x**2 + 6*x + x + 3.
        row("factor ac method", "factor", "2*x**2 + 7*x + 3", "(x + 3)*(2*x + 1)");
        row("factor ac method minus", "factor", "2*x**2 - 7*x + 3", "(x - 3)*(2*x - 1)");
        row("factor two variables square", "factor", "x**2 - 6*x*y + 9*y**2", "(x - 3*y)**2");
        row("factor common bracket", "factor", "k*(2*k-3) + (2*k-3)", "(k + 1)*(2*k - 3)");
        row("factor equal brackets", "factor", "x*(x+1)+1*(x+1)", "(x + 1)**2");
        row("factor bracket a+b", "factor", "2*(a+b)+x*(a+b)", "(a + b)*(x + 2)");
        row("factor cubic", "factor", "x**3 + x", "x*(x**2 + 1)");
        row("factor content and x", "factor", "2*x**2 + 4*x", "2*x*(x + 2)");
        // The fraction is taken out as a single divisor, so the bracket keeps whole coefficients.
        row("factor rational content", "factor", "x**2/2 + x", "x*(x + 2)/2");
        row("factor leaves numbers", "factor", "12", "12");
        row("factor sign out of a difference", "factor", "y^2 - x^2", "-(x - y)*(x + y)");
        // i is ordered before m, so -12*i**2 leads and its minus sign goes outside the product.
        row("factor variable order i before m", "factor", "6*m**2 - m*i - 12*i**2",
            "-(3*i - 2*m)*(4*i + 3*m)");
        // The denominator is (x - 1)*(x + 1), so the shared x + 1 cancels.
        row("factor cancels a fraction", "factor", "(x+1)/(x^2-1)", "1/(x - 1)");
        // Over the common denominator 4 the numerator is 4*x**2 - 1, which splits with whole
        // coefficients.
        row("factor rational difference of squares", "factor", "x^2 - 1/4",
            "(2*x - 1)*(2*x + 1)/4");
        row("factor_expr reads pupil text", "factor_expr", "x²-5x+6", "(x - 3)*(x - 2)");
        // Expansion.
        row("expand two brackets", "expand", "(x+1)*(x+2)", "x**2 + 3*x + 2");
        row("expand with minus", "expand", "(x-1)*(x+2)", "x**2 + x - 2");
        row("expand square", "expand", "(x+1)**2", "x**2 + 2*x + 1");
        row("expand cube", "expand", "(x+1)**3", "x**3 + 3*x**2 + 3*x + 1");
        // 8*a - 12 + 3*a + 6 collects to 11*a - 6.
        row("expand sum of products", "expand", "4*(2*a-3)+3*(a+2)", "11*a - 6");
        row("expand_expr", "expand_expr", "(x+1)(x-1)", "x**2 - 1");
        // Greatest common divisors, cancelling, division, simplify.
        row("gcd of monomials", "gcd", "4*x**2|6*x", "2*x");
        // Both inputs are negative, yet the divisor is reported with a positive sign.
        row("gcd is positive", "gcd", "-4*x|-8", "4");
        row("gcd of polynomials", "gcd", "x**2 - 1|x**2 + 2*x + 1", "x + 1");
        // a is in all three terms but b is missing from the last; the numbers 6, 3 and 6 share 3.
        row("gcd of three terms", "gcd_terms", "6*a**2*b**2|3*a*b|6*a", "3*a");
        // x*y + x is x*(y + 1), so the whole second argument divides the first.
        row("gcd with no common factor", "gcd", "x*y + x|y + 1", "y + 1");
        row("lcm of monomials", "lcm", "4*x|6*x**2", "12*x**2");
        row("cancel", "cancel", "(x**2 - 1)/(x + 1)", "x - 1");
        row("divide exactly", "divide", "x**2 - 1|x - 1", "x + 1 rem 0");
        row("divide with remainder", "divide", "x**2 + 1|x - 1", "x + 1 rem 2");
        row("simplify pythagorean identity", "simplify", "sin(x)**2 + cos(x)**2", "1");
        row("simplify quotient", "simplify", "(x**2 - 1)/(x - 1)", "x + 1");
        row("simplify double angle", "simplify", "cos(x)^2 - sin(x)^2", "cos(2*x)");
        row("simplify sine product", "simplify", "2*sin(x)*cos(x)", "sin(2*x)");
        // Must not be turned into (x + 1)**2; simplify leaves the expanded form alone.
        row("simplify keeps a polynomial", "simplify", "x^2 + 2x + 1", "x**2 + 2*x + 1");
        // Solving.
        row("solve quadratic", "csolve", "x**2 - 5*x + 6 = 0", "[2, 3]");
        row("solve complex roots", "csolve", "x**2 + 1 = 0", "[-I, I]");
        row("solve real has none", "solve", "x**2 + 1 = 0", "[]");
        // The list holds distinct roots, so (x - 3)**2 gives 3 once.
        row("solve double root once", "csolve", "x**2 - 6*x + 9 = 0", "[3]");
        row("solve irrational roots", "csolve", "x**2 - 2 = 0", "[-sqrt(2), sqrt(2)]");
        // x**3 - 8 is (x - 2)*(x**2 + 2*x + 4). The real root comes first, then the conjugate pair
        // with the minus sign leading.
        row("solve cubic real first", "csolve", "x**3 - 8 = 0",
            "[2, -1 - sqrt(3)*I, -1 + sqrt(3)*I]");
        row("solve linear", "csolve", "2x + 3 = 11", "[4]");
        row("solve linear fraction", "csolve", "2x = 7", "[7/2]");
        // Only x is solved for; a and b are treated as constants, and no case is made for a = 0.
        row("solve with a parameter", "csolve", "a*x + b = 0", "[-b/a]");
        row("solve symbolic pair minus first", "csolve", "x^2 - a = 0", "[-sqrt(a), sqrt(a)]");
        // sin repeats without end; the list holds the two solutions between 0 and 2*pi.
        row("solve trigonometric", "csolve", "sin(x) = 1/2", "[pi/6, 5*pi/6]");
        row("solve absolute value falls back to real", "csolve", "abs(x) = 1", "[-1, 1]");
        // Every x satisfies 0 = 0, which a finite list cannot express, so the result is empty,
        // just as for an equation without solutions.
        row("solve identity has no list", "csolve", "0 = 0", "[]");
        row("solve_equation maps", "solve_equation", "x^2 - 5x + 6 = 0", "[{x: 2}, {x: 3}]");
        // No variable is named, and x is the one solved for, with y left in the answer.
        row("solve_equation two symbols", "solve_equation", "x + y = 7", "[{x: 7 - y}]");
        row("solve_equation decided", "solve_equation", "x + 1 = x + 2", "[]");
        row("solve_linear", "linear", "5 = 2x + 1", "2");
        row("solve_quadratic", "quadratic", "x^2 - 5x + 6 = 0", "[2, 3] D=1 D=1");
        row("solve_quadratic complex", "quadratic", "x^2 + 1 = 0", "[-I, I] D=-4 D=-4");
        // Rearranged to x^2 - 4 = 0, the middle coefficient is 0 and the discriminant is 0 -
        // 4*1*(-4) = 16.
        row("solve_quadratic missing terms", "quadratic", "x^2 = 4", "[-2, 2] D=16 D=16");
        row("solve_system", "system", "x + y = 7|x - y = 1", "{x: 4, y: 3}");
        row("solve_system without solution", "system", "x + y = 1|x + y = 2", "{}");
        // Derivatives.
        row("diff sum", "diff", "x^3 + 2x", "3*x**2 + 2");
        row("diff square", "diff", "x^2", "2*x");
        row("diff term", "diff", "2*x", "2");
        row("diff sine", "diff", "sin(x)", "cos(x)");
        row("diff product", "diff", "x*sin(x)", "x*cos(x) + sin(x)");
        row("diff second order", "diff", "x^3|x|2", "6*x");
        row("diff in t", "diff", "t^2 + x|t", "2*t");
        // Integrals.
        row("integrate 3x^2", "integrate", "3x^2", "x**3");
        row("integrate 2x tidied", "integrate", "2x", "x**2");
        row("integrate cos", "integrate", "cos(x)", "sin(x)");
        row("integrate 1/x", "integrate", "1/x", "log(x)");
        // Integration is over x, so t^2 is a constant factor. No constant of integration is added
        // in these rows.
        row("integrate other letter", "integrate", "t^2", "t**2*x");
        row("integrate by parts", "integrate", "x*sin(x)", "-x*cos(x) + sin(x)");
        row("integrate reciprocal root to arcsine", "integrate", "1/sqrt(1-x^2)", "asin(x)");
        row("integrate reciprocal root as a power", "integrate", "(1-x^2)^(-1/2)", "asin(x)");
        // sqrt(4 - x^2) is 2*sqrt(1 - (x/2)^2), which is why the argument becomes x/2.
        row("integrate reciprocal root of four", "integrate", "1/sqrt(4-x^2)", "asin(x/2)");
        // Here the root is in the numerator, so the answer must not collapse to the bare arcsine
        // of the rows above.
        row("integrate root keeps its own form", "integrate", "sqrt(1-x^2)",
            "x*sqrt(1 - x**2)/2 + asin(x)/2");
        row("integrate reciprocal square to arctangent", "integrate", "1/(1+x^2)", "atan(x)");
        row("integrate reciprocal root of x", "integrate", "1/sqrt(x)", "2*sqrt(x)");
        // From (1 - x^2)^(-1/2): the factors -1/2 and -2*x multiply to x, and the power drops to
        // -3/2.
        row("diff reciprocal root", "diff", "1/sqrt(1-x^2)", "x/(1 - x**2)**(3/2)");
        row("definite float limits", "definite_float", "2x|0|3", "9.00000000000000");
        row("definite float thirds", "definite_float", "x^2|0|2", "2.66666666666667");
        row("definite float four", "definite_float", "2x|0|2", "4.00000000000000");
        row("definite exact", "definite", "x|0|2", "2");
        // Limits, from above by default.
        row("limit sin(x)/x", "limit", "sin(x)/x|0", "1");
        row("limit at infinity", "limit", "1/x|oo", "0");
        row("limit at infinity spelled", "limit", "1/x|infinity", "0");
        row("limit at minus infinity", "limit", "1/x|-oo", "0");
        row("limit 1/x from above", "limit", "1/x|0", "oo");
        row("limit -1/x from above", "limit", "-1/x|0", "-oo");
        // Substituting 1 gives 0/0; cancelling x - 1 leaves x + 1, which is 2 there.
        row("limit removable", "limit", "(x^2-1)/(x-1)|1", "2");
        // From above, abs(x) equals x and the ratio is 1. The two-sided limit of the same ratio is
        // listed among the failures.
        row("limit one-sided abs", "limit", "abs(x)/x|0", "1");
        row("limit e", "limit", "(1+1/x)**x|oo", "E");
        row("limit from below", "limit_below", "1/x|0", "-oo");
        // The sides run to -oo and oo. zoo, the infinity without a sign in SymPy's notation,
        // covers both, so this does not throw.
        row("limit two-sided", "limit_two_sided", "1/x|0", "zoo");
    }
    void results() {
        QFETCH(QString, op);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(run(op, input), expected);
    }

    void failures_throw_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("input");
        // An empty message means that the wording is not fixed; the slot then checks only that
        // some text is present.
        QTest::addColumn<QString>("message");
        // With the coefficient 0 the equation reads 0 = 5, so there is nothing to divide by.
        QTest::newRow("linear without solution")
            << "linear"
            << "0x = 5" << QString::fromUtf8("لا يوجد حل للمعادلة الخطية");
        QTest::newRow("quadratic of a non-polynomial") << "quadratic"
                                                       << "1/x = 2"
                                                       << "";
        QTest::newRow("integral without closed form") << "integrate"
                                                      << "sin(sin(x))"
                                                      << "";
        // sin(x) keeps moving between -1 and 1, so it approaches no value.
        QTest::newRow("bounded limit") << "limit"
                                       << "sin(x)|oo"
                                       << "";
        // The ratio is 1 from above and -1 from below. Unlike 1/x at 0, two different finite
        // values have no common answer.
        QTest::newRow("two-sided limit that differs") << "limit_two_sided"
                                                      << "abs(x)/x|0"
                                                      << "";
        // The message has to repeat the pupil's text exactly as typed.
        QTest::newRow("unreadable text")
            << "integrate"
            << "2x +* 3" << QString::fromUtf8("تعذر تحليل التعبير: 2x +* 3");
    }
    void failures_throw() {
        QFETCH(QString, op);
        QFETCH(QString, input);
        QFETCH(QString, message);
        try {
            const QString got = run(op, input);
            // Reached only if run returned normally. The text it returned is reported, which also
            // exposes a misspelt operation name.
            QFAIL(qPrintable("no error, got " + got));
        } catch (const qirvano::ValueError& e) {
            QVERIFY(!e.message().isEmpty());
            if (!message.isEmpty()) QCOMPARE(e.message(), message);
        }
    }

    // Every prefix and suffix of the worked examples through each operation: each call
    // returns or throws ValueError, nothing else.
    void fragments_never_crash() {
        // The limit is set through a free function and outlasts this slot, so the old value is
        // kept and put back at the end.
        const int before = cas::time_limit_ms();
        cas::set_time_limit_ms(1000);
        const QStringList texts = {
            "x^2 - 5x + 6 = 0", "a*x - a*y - b*x + b*y", "sin(x)/x", "(x+1)**3",
            "x*sin(x) + 1/x",   "2*(a+b)+x*(a+b)",       "abs(x)/x", "(1+1/x)**x",
            "sqrt(x^2 - 2) = 3"};
        const Expr x = X();
        int calls = 0;
        for (const QString& t : texts) {
            // Starting at 1 skips the empty piece. For "sin(x)/x", n = 3 gives "sin" and ")/x"; at
            // full length both pieces are the whole text.
            for (qsizetype n = 1; n <= t.size(); ++n) {
                for (const QString& piece : {t.left(n), t.right(n)}) {
                    // Declared outside the try block because the operations below capture it by
                    // reference.
                    Expr e;
                    try {
                        e = parse_equation(piece);
                    } catch (const qirvano::ValueError&) {
                        // Refusing to parse is a valid outcome; the piece is skipped and adds
                        // nothing to calls.
                        continue;
                    }
                    // Results are discarded, since only the way each call ends matters. A piece
                    // containing "=" may parse to an equality, so integrate and limit are given
                    // its left side, while the others take it whole.
                    const std::function<void()> ops[] = {
                        [&] { cas::factor(e); },
                        [&] { cas::solve_complex(e, x); },
                        [&] { cas::integrate(e.kind() == Kind::Equality ? e.lhs() : e, x); },
                        [&] { cas::limit(e.kind() == Kind::Equality ? e.lhs() : e, x, Expr(0)); },
                        [&] { cas::simplify(e); },
                    };
                    for (const auto& op : ops) {
                        // The try block covers a single operation, so a refusal by one does not
                        // stop the others from running on the same piece.
                        try {
                            op();
                        } catch (const qirvano::ValueError&) {
                        }
                        ++calls;
                    }
                }
            }
        }
        cas::set_time_limit_ms(before);
        // Guards against an empty pass: if no fragment parsed, the loops would finish without
        // testing anything.
        QVERIFY(calls > 0);
    }

    void deep_trees_are_refused_not_overflowed() {
        Expr e = X();
        // Nests sin 5000 levels deep in a loop. A walk that recursed once per level without a
        // bound could exhaust the stack, so diff has to refuse the tree with an ordinary
        // ValueError.
        for (int i = 0; i < 5000; ++i) e = sin(e);
        QVERIFY_THROWS_EXCEPTION(qirvano::ValueError, cas::diff(e, X()));
    }
};

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCas)
#include "test_cas.moc"
