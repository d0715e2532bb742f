// Expansions are refused before they start when their result would hold more terms than a
// pupil could read, and only then: the bound is an estimate that never falls below the
// real count.
#include <QTest>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/expr.h"
#include "math_engine/protocol/limits.h"
#include "math_engine/solver.h"
#include "math_engine/term_estimate.h"

using namespace qirvano;
using namespace qirvano::math;

class TestExpansionBound : public QObject {
    Q_OBJECT

private slots:
    void expansions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("terms");  // -1: refused
        QTest::newRow("a binomial power of sixty") << "(x+1)**60" << 61;
        QTest::newRow("four-term power, one letter") << "(1+x+x**2+x**3)**60" << 181;
        QTest::newRow("twenty brackets in one letter")
            << "(x+1)*(x+2)*(x+3)*(x+4)*(x+5)*(x+6)*(x+7)*(x+8)*(x+9)*(x+10)*(x+11)*(x+12)*"
               "(x+13)*(x+14)*(x+15)*(x+16)*(x+17)*(x+18)*(x+19)*(x+20)"
            << 21;
        QTest::newRow("two letters to the thirtieth") << "(x+y)**30" << 31;
        QTest::newRow("three letters and one, sixtieth power") << "(x+y+z+1)**60" << -1;
        QTest::newRow("four letters and one, forty-fifth power") << "(x+y+z+w+1)**45" << -1;
        QTest::newRow("a power inside a power") << "((x+y+1)**10+z)**10" << -1;
        QTest::newRow("a product of two large powers") << "(x+y+z+1)**20*(x-y+z+2)**20" << -1;
    }
    void expansions() {
        QFETCH(QString, text);
        QFETCH(int, terms);
        const Expr e = parse_expr_robust(text);
        if (terms < 0) {
            try {
                expand(e);
                QFAIL("expanded");
            } catch (const ValueError& error) {
                QCOMPARE(error.message(), QString::fromUtf8(math_protocol::kTooLargeMessage));
            }
            // The library's expansions are refused the same way.
            QVERIFY_THROWS_EXCEPTION(ValueError, cas::expand(e));
            QVERIFY_THROWS_EXCEPTION(ValueError, cas::simplify(e));
            return;
        }
        const Expr expanded = expand(e);
        QCOMPARE(static_cast<int>(add_terms(expanded).size()), terms);
        QVERIFY(expanded_terms_bound(e) >= terms);
    }
};

QTEST_GUILESS_MAIN(TestExpansionBound)
#include "test_expansion_bound.moc"
