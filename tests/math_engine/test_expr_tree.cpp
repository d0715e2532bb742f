// Tree services the solvers rely on: substitution, numeric values, polynomial coefficients,
// structural identity, relations decided at once, and use from several threads.
#include <QtTest>
#include <thread>

#include "../support/text_cases.h"
#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/printer.h"
#include "math_engine/reader.h"
#include "math_engine/solver.h"

using namespace qirvano;
using namespace qirvano::math;

namespace {

// The empty body discards what the logger hands over, so expected errors in these tests add no
// lines to the test report.
void quiet_console(const QByteArray&) {}

Expr S(const char* name) { return Expr::symbol(QString::fromUtf8(name)); }

// Strictly read text, printed as read, numerically evaluated, or multiplied out.
QString printed_strict(const QString& text) { return to_str(parse_strict(text)); }
// Reading happens before evaluation, so 1/3 reaches evalf as an exact fraction and is rounded
// once, to 0.333333333333333.
QString printed_numeric(const QString& text) { return to_str(evalf(parse_strict(text))); }
QString printed_expanded(const QString& text) { return to_str(expand(parse_strict(text))); }

// Turning the list into text lets QCOMPARE name the first index that differs and show both
// entries, and keeps the rows of the coefficient table readable.
QStringList printed(const ExprList& list) {
    QStringList out;
    for (const Expr& e : list) out << to_str(e);
    return out;
}

}  // namespace

class TestExprTree : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the first test function, so the sink is in place before
    // anything is parsed.
    void initTestCase() { LOGGER.set_console_sink(quiet_console); }

    // clang-format off
    void substitution_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        // 2*4 + 3 gives 11 on the left, so both sides are the same number and the relation
        // collapses to True. With 5 the left side is 13 and it collapses to False.
        QTest::newRow("solution checks") << "Eq(2*x + 3, 11)" << "x" << "4" << "True";
        QTest::newRow("wrong solution") << "Eq(2*x + 3, 11)" << "x" << "5" << "False";
        QTest::newRow("other letter leaves it") << "Eq(2*x + 3, 11)" << "y" << "5" << "Eq(2*x + 3, 11)";
        QTest::newRow("root substituted") << "x**2 - 2" << "x" << "sqrt(2)" << "0";
        QTest::newRow("complex root") << "x**2 + 1" << "x" << "I" << "0";
        // 1/4 + 1/2 must come out as the exact fraction 3/4, not as a decimal.
        QTest::newRow("half") << "x**2 + x" << "x" << "1/2" << "3/4";
        QTest::newRow("symbolic value") << "x**2" << "x" << "y + 1" << "(y + 1)**2";
        QTest::newRow("into a function") << "sin(x) + cos(x)" << "x" << "pi/2" << "1";
    }
    // clang-format on
    void substitution() {
        QFETCH(QString, expr);
        QFETCH(QString, symbol);
        QFETCH(QString, value);
        QFETCH(QString, printed);
        Expr e;
        // The relation is taken apart by hand and each side is read strictly. For "Eq(2*x + 3,
        // 11)", 15 characters long, mid(3, 11) drops "Eq(" and the closing bracket, and the split
        // leaves "2*x + 3" and "11". A side that itself contained a comma and a space would be cut
        // in the wrong place, so rows must avoid that.
        if (expr.startsWith("Eq(")) {
            QStringList sides = expr.mid(3, expr.size() - 4).split(", ");
            e = Expr::eq(parse_strict(sides[0]), parse_strict(sides[1]));
        } else {
            e = parse_strict(expr);
        }
        QCOMPARE(to_str(subs(e, Expr::symbol(symbol), parse_strict(value))), printed);
    }

    // clang-format off
    void numeric_values_data() {
        qirvano::test_support::add_text_columns();
        QTest::newRow("pi") << "pi" << "3.14159265358979";
        // Numbers carry 15 significant digits, and the final zero is part of them:
        // 1.41421356237310 must not be shortened.
        QTest::newRow("root two") << "sqrt(2)" << "1.41421356237310";
        QTest::newRow("third") << "1/3" << "0.333333333333333";
        QTest::newRow("symbol kept") << "x + pi" << "x + 3.14159265358979";
        // The coefficient becomes a float while the exponent stays the integer 2, so the term
        // still reads as a polynomial term.
        QTest::newRow("integer power kept") << "2*x**2" << "2.0*x**2";
        QTest::newRow("imaginary") << "1 + 2*I" << "1.0 + 2.0*I";
        // The factor -1 and the exponent -1 are part of the structure here. Turning them into
        // floats would print -1.0*x and a power of -1.0.
        QTest::newRow("minus sign stays exact") << "-x + 1/(a*b)" << "-x + 1/(a*b)";
        QTest::newRow("exact zero stays") << "0" << "0";
    }
    // clang-format on
    void numeric_values() { QIRVANO_COMPARE_TEXT_ROW(printed_numeric); }

    // clang-format off
    void coefficients_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QStringList>("coeffs");
        // Coefficients run from the highest power down to the constant. A missing power keeps its
        // place as 0, so a position in the list identifies the power.
        QTest::newRow("trinomial") << "x**2 - 5*x + 6" << QStringList{"1", "-5", "6"};
        QTest::newRow("product expanded") << "(x - 2)*(x - 3)" << QStringList{"1", "-5", "6"};
        QTest::newRow("missing middle") << "2*x**2 - 8" << QStringList{"2", "0", "-8"};
        QTest::newRow("letter coefficients") << "a*x**2 + b*x" << QStringList{"a", "b", "0"};
        QTest::newRow("constant") << "7" << QStringList{"7"};
        // The squares cancel before the degree is decided, leaving x + 0: two coefficients and
        // degree 1, with no leading zero.
        QTest::newRow("cancelled top") << "x**2 + x - x**2" << QStringList{"1", "0"};
        QTest::newRow("rational coefficient") << "x/2 + 1/3" << QStringList{"1/2", "1/3"};
    }
    // clang-format on
    void coefficients() {
        QFETCH(QString, expr);
        QFETCH(QStringList, coeffs);
        QCOMPARE(printed(poly_coeffs(parse_strict(expr), S("x"))), coeffs);
        // A list of n coefficients belongs to degree n - 1, so the constant 7 has one coefficient
        // and degree 0. This ties degree to poly_coeffs for each row.
        QCOMPARE(degree(parse_strict(expr), S("x")), static_cast<int>(coeffs.size()) - 1);
    }

    // clang-format off
    void not_polynomials_data() {
        QTest::addColumn<QString>("expr");
        // Each row puts x where a polynomial cannot have it: under a negative power, inside a
        // function, under a fractional power, or under an exponent that is a letter.
        QTest::newRow("reciprocal") << "1/x - 2";
        QTest::newRow("sine") << "sin(x)";
        QTest::newRow("root") << "sqrt(x) + 1";
        QTest::newRow("symbolic power") << "x**y";
    }
    // clang-format on
    void not_polynomials() {
        QFETCH(QString, expr);
        QVERIFY_THROWS_EXCEPTION(ValueError, poly_coeffs(parse_strict(expr), S("x")));
    }

    // clang-format off
    void expansion_data() {
        qirvano::test_support::add_text_columns();
        QTest::newRow("square") << "(x + 2)**2" << "x**2 + 4*x + 4";
        QTest::newRow("difference of squares") << "(a + 1)*(a - 1)" << "a**2 - 1";
        QTest::newRow("cube") << "(a + b)**3" << "a**3 + 3*a**2*b + 3*a*b**2 + b**3";
        QTest::newRow("monomial times sum") << "-2*y*(y + 4)" << "-2*y**2 - 8*y";
        // The denominator is shared out over the terms, so the sum becomes two separate fractions
        // instead of one fraction with an expanded top.
        QTest::newRow("over a denominator") << "(x + 1)/(2*y)" << "x/(2*y) + 1/(2*y)";
        QTest::newRow("denominator expanded") << "1/(x + 1)**2" << "1/(x**2 + 2*x + 1)";
    }
    // clang-format on
    void expansion() { QIRVANO_COMPARE_TEXT_ROW(printed_expanded); }

    void identity_and_hash() {
        // The two texts differ in term order, factor order and implied products. They must still
        // build the same tree, since the comparison is structural.
        Expr a = parse_expr_robust("2x + 3y");
        Expr b = parse_expr_robust("3*y + x*2");
        QVERIFY(a == b);
        // Equal trees need equal hashes, or a hashed container would miss an entry that compares
        // equal.
        QCOMPARE(a.hash(), b.hash());
        QVERIFY(a != parse_expr_robust("2x + 3z"));
        // Exact and floating numbers are distinct nodes even when their values agree, so an exact
        // result cannot be confused with a rounded one.
        QVERIFY(Expr(2) != Expr::floating(2.0));
        // Gathering the names in a set makes the check independent of the order in which
        // free_symbols returns them.
        QSet<QString> names;
        for (const Expr& s : free_symbols(parse_expr_robust("z*y + x + y"))) names << s.name();
        QCOMPARE(names, QSet<QString>({"x", "y", "z"}));
    }

    // clang-format off
    void numerator_and_denominator_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("numer");
        QTest::addColumn<QString>("denom");
        QTest::newRow("fraction") << "3/4" << "3" << "4";
        QTest::newRow("over product") << "x/(2*y)" << "x" << "2*y";
        QTest::newRow("over sum") << "(x + 1)/(x - 1)" << "x + 1" << "x - 1";
        // The fractions are brought over the common denominator x*y first, which turns the
        // numerators into y and x, printed as x + y.
        QTest::newRow("sum of fractions") << "1/x + 1/y" << "x + y" << "x*y";
    }
    // clang-format on
    void numerator_and_denominator() {
        QFETCH(QString, expr);
        QFETCH(QString, numer);
        QFETCH(QString, denom);
        auto [n, d] = as_numer_denom(parse_strict(expr));
        QCOMPARE(to_str(n), numer);
        QCOMPARE(to_str(d), denom);
    }

    void arithmetic_limits() {
        // Exponents beyond any useful size stay unevaluated instead of exhausting memory.
        Expr huge = parse_strict("9**9**9");
        // 9**9 is 387420489, and 9 raised to that has about 370 million digits, so the node must
        // remain a power.
        QVERIFY(huge.is_pow());
        // Division by zero and an undetermined product yield special values rather than
        // exceptions, so callers have to look for them in the result.
        QCOMPARE(to_str(parse_strict("1/0")), QStringLiteral("zoo"));
        QCOMPARE(to_str(parse_strict("0*oo")), QStringLiteral("nan"));
        // A truth value or a relation cannot be a term of a sum. The first check builds the sum
        // directly, the second reaches the same refusal through the reader.
        QVERIFY_THROWS_EXCEPTION(ValueError, Expr::add({Expr::boolean(true), Expr(1)}));
        QVERIFY_THROWS_EXCEPTION(ValueError, parse_strict("(x < 1) + 2"));
    }

    // clang-format off
    void strict_reading_data() {
        qirvano::test_support::add_text_columns();
        // Decimals become exact fractions on reading, so no rounding enters before evalf is asked
        // for.
        QTest::newRow("decimal exact") << "2.5" << "5/2";
        QTest::newRow("root kept") << "sqrt(2)" << "sqrt(2)";
        QTest::newRow("name stays whole") << "ab" << "ab";
        QTest::newRow("pi constant") << "pi/4" << "pi/4";
        QTest::newRow("explicit product") << "2*y" << "2*y";
        QTest::newRow("library functions") << "asin(x) + Abs(x)" << "Abs(x) + asin(x)";
        QTest::newRow("undefined function") << "f(x)" << "f(x)";
    }
    // clang-format on
    void strict_reading() { QIRVANO_COMPARE_TEXT_ROW(printed_strict); }

    // clang-format off
    void strict_rejects_implied_products_data() {
        QTest::addColumn<QString>("text");
        // The strict reader wants each product written with a star. The same "2y" style is
        // accepted by parse_expr_robust, which the identity test relies on.
        QTest::newRow("number letter") << "2y";
        QTest::newRow("empty") << "";
        QTest::newRow("brackets") << "(x+1)(x-1)";
    }
    // clang-format on
    void strict_rejects_implied_products() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ValueError, parse_strict(text));
    }

    // The tree is immutable and shares nodes between threads; reading and printing from four
    // threads at once must give the same texts as on one thread.
    void four_threads() {
        const QStringList texts = {"2x^2 − 3x", "3(x+1)+5(x+1)", "sqrt(8)",  "(a+1)(a-1)",
                                   "x^2-5x+6",  "2(x+3)-4(x-1)", "sin(pi/6)"};
        // The reference texts are computed on this thread before the others start. Afterwards the
        // workers just read them, so no lock is needed.
        QStringList expected;
        for (const QString& t : texts) expected << to_str(parse_expr_robust(t));
        // The four workers count failures in one atomic instead of using QCOMPARE, which reports
        // and returns from the function it stands in, here the lambda.
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        const Expr shared = parse_expr_robust("x^2 + 2x + 1");
        for (int k = 0; k < 4; ++k) {
            threads.emplace_back([&] {
                for (int round = 0; round < 200; ++round) {
                    for (int i = 0; i < texts.size(); ++i)
                        if (to_str(parse_expr_robust(texts[i])) != expected[i]) ++mismatches;
                    // The shared tree equals (x + 1)^2, so each round must give an integer: round
                    // 3 gives 9 + 6 + 1 = 16.
                    Expr v = subs(shared, Expr::symbol("x"), Expr(round));
                    if (!v.is_integer()) ++mismatches;
                    // A failing read is mixed in so that error handling also runs concurrently.
                    // Reaching the increment means nothing was thrown; an exception of another
                    // type would leave the thread and end the process.
                    try {
                        parse_expr_robust("x+*");
                        ++mismatches;
                    } catch (const ValueError&) {
                    }
                }
            });
        }
        // The lambdas hold references to locals of this function, so the threads must finish
        // before those go away and before the count is read.
        for (auto& t : threads) t.join();
        QCOMPARE(mismatches.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestExprTree)
#include "test_expr_tree.moc"
