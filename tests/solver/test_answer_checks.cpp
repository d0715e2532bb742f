// The checks behind the solvers' "✓": each one catches a wrong answer, and a solution whose
// check fails or cannot be made says so and loses its flag.
#include <QFile>
#include <QTest>

#include "core/paths.h"
#include "math_engine/solver.h"
#include "solver/answer_checks.h"

using namespace qirvano;
using namespace qirvano::solver;

namespace {

// Parses UTF-8 text with the lenient reader, so the rows can write formulas as plain literals.
math::Expr read(const char* text) { return math::parse_expr_robust(QString::fromUtf8(text)); }

}  // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one named with "_data" after
// it. The checks are called directly here, without a solver in between; marking() is the slot that
// goes on to the Solution and the log.
class TestAnswerChecks : public QObject {
    Q_OBJECT
private slots:
    void same_expression_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("holds");  // 1 holds, 0 fails, -1 no check
        QTest::newRow("expansion") << "4*(x + 2)"
                                   << "4*x + 8" << 1;
        QTest::newRow("wrong expansion") << "4*(x + 2)"
                                         << "4*x + 2" << 0;
        QTest::newRow("factorisation") << "x**2 + 5*x + 6"
                                       << "(x + 2)*(x + 3)" << 1;
        // The answer has no star between its brackets, as printed answers do, so the check must
        // read the implied product: (y + z)(x + 2) gives x*y + 2*y + x*z + 2*z.
        QTest::newRow("grouping, brackets side by side") << "x*y + x*z + 2*y + 2*z"
                                                         << "(y + z)(x + 2)" << 1;
        // (x - 3)**2 is x**2 - 6*x + 9, which equals x**2 - 9 at x = 3 alone. Agreement at that
        // single point must not count as equality.
        QTest::newRow("wrong factorisation") << "x**2 - 9"
                                             << "(x - 3)**2" << 0;
        QTest::newRow("unreadable") << "(x +"
                                    << "x" << -1;
    }
    void same_expression() {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(int, holds);
        const std::optional<bool> r = checks::same_expression(typed, answer);
        // Folds the optional into the column's code: an empty result becomes -1, so "no check
        // possible" cannot pass for "wrong".
        QCOMPARE(r.has_value() ? int(*r) : -1, holds);
    }

    void limits() {
        const math::Expr x = read("x");
        QCOMPARE(checks::limit_holds(read("sin(x)/x"), x, read("0"), read("1")), true);
        QCOMPARE(checks::limit_holds(read("sin(x)/x"), x, read("0"), read("2")), false);
        // Substituting x = 1 gives 0/0; the limit comes from the cancelled form x + 1, which is 2.
        QCOMPARE(checks::limit_holds(read("(x**2 - 1)/(x - 1)"), x, read("1"), read("2")), true);
        QCOMPARE(checks::limit_holds(read("1/x"), x, math::Expr::infinity(), read("0")), true);
        // 1/x grows to +oo from the right of 0 but falls to -oo from the left, so the check
        // accepts the value reached from above. The solver's own answer for this limit in
        // test_calculus.cpp is oo as well.
        QCOMPARE(checks::limit_holds(read("1/x"), x, read("0"), math::Expr::infinity()), true);
        QCOMPARE(checks::limit_holds(read("1/x"), x, read("0"), read("5")), false);
    }

    void definite_integrals() {
        const math::Expr x = read("x");
        QCOMPARE(checks::integral_value_holds(read("2*x"), x, 0, 3, read("9")), true);
        QCOMPARE(checks::integral_value_holds(read("2*x"), x, 0, 3, read("8")), false);
        QCOMPARE(checks::integral_value_holds(read("x**2"), x, 1, 2, read("7/3")), true);
    }

    // Roots at an end of the interval and poles of reciprocal roots there: the value summed
    // numerically still meets the right answer and misses a wrong one.
    void definite_integrals_with_ends_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("holds");
        QTest::newRow("root from zero") << "sqrt(x)" << 0.0 << 4.0 << "16/3" << true;
        // The exact value is 16/3 = 5.33333..., about 0.00007 below 5.3334, so this row limits how
        // loose the numeric tolerance may be.
        QTest::newRow("root from zero, wrong") << "sqrt(x)" << 0.0 << 4.0 << "5.3334" << false;
        // The integrand is infinite at 0, yet the area is finite: 2*sqrt(4) = 4.
        QTest::newRow("reciprocal root from zero") << "1/sqrt(x)" << 0.0 << 4.0 << "4" << true;
        QTest::newRow("pole of the reciprocal root at one")
            << "1/sqrt(1 - x**2)" << 0.0 << 1.0 << "pi/2" << true;
        QTest::newRow("pole at one, the value of a wrong antiderivative")
            << "1/sqrt(1 - x**2)" << 0.0 << 1.0 << "pi/4" << false;
        QTest::newRow("logarithm from zero") << "log(x)" << 0.0 << 1.0 << "-1" << true;
        // With a greater than b the integral changes sign: 9 from 0 to 3 becomes -9.
        QTest::newRow("limits reversed") << "x**2" << 3.0 << 0.0 << "-9" << true;
        QTest::newRow("a sine over a few periods")
            << "sin(x)" << 0.0 << 10.0 << "1 - cos(10)" << true;
        // Equal limits give 0 whatever the function is.
        QTest::newRow("empty interval") << "1/x" << 2.0 << 2.0 << "0" << true;
    }
    void definite_integrals_with_ends() {
        QFETCH(QString, function);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, value);
        QFETCH(bool, holds);
        // The integrand goes through the lenient reader, the claimed value through the strict one.
        QCOMPARE(checks::integral_value_holds(math::parse_expr_robust(function), read("x"), a, b,
                                              math::parse_strict(value)),
                 holds);
    }

    void values_of_printed_answers() {
        // value_or(0) turns a missing value into 0, so it fails the comparison instead of
        // throwing. QCOMPARE on doubles allows a tiny relative difference.
        QCOMPARE(checks::value_of(u"25*pi"_qs).value_or(0), 25 * 3.141592653589793);
        QCOMPARE(checks::value_of(u"12.0"_qs).value_or(0), 12.0);
        QVERIFY(!checks::value_of(u"x + 1"_qs));
    }

    void marking_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("holds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ok");
        QTest::newRow("holds: the solver's words stay")
            << "✓ تم فك الأقواس" << 1 << "✓ تم فك الأقواس" << true;
        QTest::newRow("fails: a cross and the solver's words")
            << "✓ تم فك الأقواس" << 0 << "✗ تم فك الأقواس" << false;
        // A bare tick leaves no words to put behind the cross, so a full sentence takes their
        // place.
        QTest::newRow("fails: a bare tick") << "✓" << 0 << "✗ الحل غير صحيح" << false;
        QTest::newRow("no check could be made") << "✓" << -1 << "تعذر التحقق من الحل" << false;
    }
    void marking() {
        QFETCH(QString, given);
        QFETCH(int, holds);
        QFETCH(QString, shown);
        QFETCH(bool, ok);
        Solution s;
        // The row's name makes the problem text unique, so the log search below cannot be met by
        // another row's entry.
        s.problem = QStringLiteral("problem ") + QString::fromUtf8(QTest::currentDataTag());
        s.verification = given;
        // Starts as true, so a false afterwards proves that apply() cleared it.
        s.verification_ok = true;
        checks::apply(s, holds < 0 ? std::nullopt : std::optional<bool>(holds == 1),
                      QStringLiteral("test"));
        QCOMPARE(s.verification, shown);
        QCOMPARE(s.verification_ok, ok);
        // A failed check and one that could not be made must both leave the problem in the log,
        // already readable on disk when apply() returns.
        if (!ok) {
            QFile log(paths::log_dir() + QStringLiteral("/app.log"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(log.readAll()).contains(s.problem));
        }
    }
};

QTEST_GUILESS_MAIN(TestAnswerChecks)
#include "test_answer_checks.moc"
