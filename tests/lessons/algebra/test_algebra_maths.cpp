// The algebra lessons' bounded road into the maths layer: term bounds, infinities refused,
// oversized work refused before it starts.
#include <QTest>

#include "core/errors.h"
#include "lessons/algebra/algebra_maths.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

using namespace qirvano;
using namespace qirvano::algebra;

// Feeds text to the parser and to the lesson's expand, factor and solve calls, checking in turn
// the term estimate, what is refused and what still gets through. Each function ending in _data
// fills the rows for the test it is named after. No widget is involved, so a guiless main is
// enough.
class TestAlgebraMaths : public QObject {
    Q_OBJECT

private slots:
    void term_bounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bound");
        QTest::newRow("monomial") << "3*x**2*y" << 1.0;
        QTest::newRow("binomial squared") << "(x + 1)**2" << 3.0;
        QTest::newRow("product of sums") << "(x + 1)*(y + 2)*(z + 3)" << 8.0;
        // The distinct terms of degree 60 in four letters number C(63, 3) = 63·62·61 / 6 = 39711.
        QTest::newRow("four letters to the sixtieth") << "(a + b + c + d)**60" << 39711.0;
        QTest::newRow("a denominator counts too") << "1/(x + 1)**3" << 4.0;
        // Put over one denominator, the top is z + (x + y)², 1 + 3 = 4 terms, and the bottom z(x +
        // y)² has 3; the bound expected is the larger count.
        QTest::newRow("over one denominator") << "1/(x + y)**2 + 1/z" << 4.0;
    }
    void term_bounds() {
        QFETCH(QString, text);
        QFETCH(double, bound);
        QCOMPARE(expanded_term_bound(math::parse_expr_robust(text)), bound);
    }

    void refusals_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("division by zero") << "1/0";
        QTest::newRow("zero over zero") << "0/0";
        QTest::newRow("hostile sum power") << "(a + b + c + d)**60";
        QTest::newRow("hostile number") << "9**9**5";
        QTest::newRow("hostile denominator") << "1/(a + b + c + d)**60";
        QTest::newRow("hostile product") << "(x + 1)**900*(x + 2)**900";
    }
    void refusals() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ValueError, read_lesson_expr(text));
    }

    void ordinary_work_passes() {
        const math::Expr e = read_lesson_expr("(x + 1)**10 * (x - 1)");
        QCOMPARE(math::to_str(lesson_factor(lesson_expand(e))),
                 QStringLiteral("(x - 1)*(x + 1)**10"));
        QCOMPARE(lesson_solve(math::parse_equation("x**2 = 4"), math::Expr::symbol("x")).size(),
                 size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestAlgebraMaths)
#include "test_algebra_maths.moc"
