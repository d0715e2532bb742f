// A solve never runs away: expansions too large to show end at once with an Arabic message;
// a computation the library never interrupts ends at its bound while a quadratic solved
// beside it answers at once; a solve of many slow computations ends at the solve's own
// deadline with the Arabic message of an overlong solve, and so does one held up by this
// program's own long work.
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <thread>

#include "../support/stuck_algebra.h"
#include "core/errors.h"
#include "math_engine/protocol/limits.h"
#include "math_engine/solve_budget.h"
#include "services/pipeline.h"

using namespace qirvano;

namespace {

// The bound of one solve for the life of a test, then the one before.
class SolveLimit {
public:
    explicit SolveLimit(int ms) : before_(services::solve_time_limit_ms()) {
        services::set_solve_time_limit_ms(ms);
    }
    ~SolveLimit() { services::set_solve_time_limit_ms(before_); }

private:
    int before_;
};

SolvePackage solve(const QString& text) {
    services::SolvePipeline pipeline;
    return pipeline.solve(text);
}

}  // namespace

class TestSolveBounds : public QObject {
    Q_OBJECT

private slots:
    void expansions_too_large_are_refused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("three letters and one to the sixtieth") << "انشر (س + ص + ع + 1)^60";
        QTest::newRow("four letters and one to the forty-fifth") << "انشر (س + ص + ع + ل + 1)^45";
        QTest::newRow("simplified, not expanded") << "بسط (س + ص + ع + 1)^60";
    }
    void expansions_too_large_are_refused() {
        QFETCH(QString, text);
        const SolvePackage package = solve(text);
        QCOMPARE(package.status, QStringLiteral("error"));
        QCOMPARE(package.message, QString::fromUtf8(math_protocol::kTooLargeMessage));
    }

    void large_expansions_that_fit_still_answer() {
        const SolvePackage package = solve(QStringLiteral("انشر (س+1)^60"));
        QCOMPARE(package.status, QStringLiteral("ready"));
        QVERIFY(package.solution->final_answer.startsWith(
            QStringLiteral("x**60 + 60*x**59 + 1770*x**58")));
    }

    void a_stuck_factoring_does_not_hold_up_a_quadratic() {
        const test::CallLimit limit(4000);
        std::atomic<bool> stuck_done{false};
        SolvePackage stuck_package;
        QElapsedTimer stuck_timer;
        stuck_timer.start();
        std::thread stuck([&] {
            stuck_package = solve(QStringLiteral("حلل ") + test::stuck_factor_expression());
            stuck_done = true;
        });
        QVERIFY(test::wait_for_long_call(30000) != 0);

        const SolvePackage quadratic = solve(QStringLiteral("حل س^2 - 5س + 6 = 0"));
        const bool answered_while_stuck = !stuck_done;
        stuck.join();
        const qint64 took = stuck_timer.elapsed();
        qInfo("the stuck solve ended after %lld ms", static_cast<long long>(took));

        QCOMPARE(quadratic.status, QStringLiteral("ready"));
        QCOMPARE(quadratic.solution->final_answer, QStringLiteral("x = 2, 3"));
        QVERIFY(answered_while_stuck);
        QCOMPARE(stuck_package.status, QStringLiteral("error"));
        QCOMPARE(stuck_package.message, QStringLiteral("تعذر حل المسألة"));
        QVERIFY2(took < services::solve_time_limit_ms() + 10000, qPrintable(QString::number(took)));
    }

    // Each computation stays inside its own bound, but a solve that keeps starting new ones
    // ends at its own deadline.
    void many_slow_calls_end_at_the_solve_deadline() {
        const math::Expr stuck = test::stuck_polynomial();
        const test::CallLimit limit(1000);
        const SolveLimit solve_limit(2500);
        int calls = 0;
        services::SolveStages stages;
        stages.parse = [](const QString& text, const QString&) {
            Problem p;
            p.raw_text = text;
            p.expression = text;
            p.parsed_successfully = true;
            return p;
        };
        stages.solve = [&](const Problem&) -> Solution {
            // A solver that tries route after route, each a slow computation.
            for (;;) {
                ++calls;
                try {
                    math::cas::factor(stuck);
                } catch (const ValueError&) {
                }
            }
        };
        services::SolvePipeline pipeline(stages);
        QElapsedTimer timer;
        timer.start();
        const SolvePackage package = pipeline.solve(QStringLiteral("x"));
        const qint64 took = timer.elapsed();
        qInfo("the solve ended after %lld ms and %d calls", static_cast<long long>(took), calls);
        QCOMPARE(package.status, QStringLiteral("error"));
        QCOMPARE(package.message, math::SolveTimedOut::message());
        QVERIFY(calls >= 2);
        QVERIFY2(took < 2500 + 8000, qPrintable(QString::number(took)));
    }

    // This program's own long work looks at the deadline too.
    void our_own_long_work_ends_at_the_solve_deadline() {
        const SolveLimit solve_limit(300);
        const SolvePackage package = solve(test::stuck_factor_expression() + QStringLiteral(" = 0"));
        QCOMPARE(package.status, QStringLiteral("error"));
        QCOMPARE(package.message, math::SolveTimedOut::message());
        QVERIFY(!package.animation_plan);
    }
};

QTEST_GUILESS_MAIN(TestSolveBounds)
#include "test_solve_bounds.moc"
