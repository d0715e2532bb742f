// The algebra worker processes as every caller meets them through cas::: a call the library
// never interrupts still ends at its bound with the usual ValueError and its worker is
// replaced; a worker killed from outside is replaced and the next call answers; what the
// library prints never reaches this program's console; the worker program is found.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <set>
#include <thread>


#include "core/errors.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "math_engine/cas.h"
#include "math_engine/engine_pool.h"
#include "math_engine/printer.h"
#include "math_engine/solve_budget.h"
#include "math_engine/solver.h"
#include "../support/processors.h"
#include "../support/stuck_algebra.h"

using namespace qirvano;
using namespace qirvano::math;

namespace {

Expr X() { return Expr::symbol(QStringLiteral("x")); }
QString quadratic_factors() { return to_str(cas::factor(parse_expr_robust("x^2 - 5x + 6"))); }

#ifdef __linux__
using test::allowed_processors;
#endif

}  // namespace

class TestEnginePool : public QObject {
    Q_OBJECT

private slots:
    // The library looks at its interrupt flag while it reads the polynomial in and prepares
    // the factoring, and only then enters code that never looks at it. On a loaded machine
    // that preparation can outlast the bound: the library stops by itself, the call ends
    // with the same error and its worker stays. That run shows the other road, so the call is
    // made again with a longer bound until the bound falls inside the factoring itself.
    void a_call_the_library_never_interrupts_ends_at_its_bound() {
        const Expr p = test::stuck_polynomial();
        for (const int bound : {1500, 4000, 10000, 20000}) {
            const test::CallLimit limit(bound);
            QString error;
            QElapsedTimer timer;
            timer.start();
            std::thread stuck([&] {
                try {
                    cas::factor(p);
                } catch (const ValueError& e) {
                    error = e.message();
                }
            });
            std::vector<long long> busy;
            const auto seen_busy = [&] {
                busy = EnginePool::instance().busy_worker_ids();
                return !busy.empty();
            };
            QTRY_VERIFY_WITH_TIMEOUT(seen_busy(), 20000);
            const long long worker = busy.front();
            stuck.join();
            const qint64 took = timer.elapsed();
            qInfo("bound %d ms: the call ended after %lld ms", bound, static_cast<long long>(took));
            QCOMPARE(error, QStringLiteral("factor: computation interrupted after %1 ms").arg(bound));
            if (test::process_exists(worker)) {
                // Stopped by the library itself: its worker is kept and serves the next call.
                const std::vector<long long> ids = EnginePool::instance().worker_ids();
                QVERIFY(std::find(ids.begin(), ids.end(), worker) != ids.end());
                QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
                continue;
            }
            // Ended at its bound, not after the tens of seconds the factoring takes (generous
            // for a loaded machine).
            QVERIFY2(took < bound + 10000, qPrintable(QString::number(took)));
            // Its worker was ended and another one stands ready.
            const std::vector<long long> ids = EnginePool::instance().worker_ids();
            QVERIFY(ids.size() >= 2);
            QVERIFY(std::find(ids.begin(), ids.end(), worker) == ids.end());
            QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
            return;
        }
        QFAIL("the library stopped by itself at every bound: its worker was never ended");
    }

    void a_killed_worker_is_replaced() {
        QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
        const std::vector<long long> before = EnginePool::instance().worker_ids();
        QVERIFY(before.size() >= 2);
        for (long long pid : before) ::kill(static_cast<pid_t>(pid), SIGKILL);
        for (long long pid : before) QTRY_VERIFY(test::process_ended(pid));
        QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
        const std::vector<long long> after = EnginePool::instance().worker_ids();
        QVERIFY(after.size() >= 2);
        for (long long pid : before)
            QVERIFY(std::find(after.begin(), after.end(), pid) == after.end());
    }

    // A solve keeps its worker from one call to the next; killed between two calls, it is
    // replaced and the solve's next call still answers.
    void a_worker_killed_between_the_calls_of_a_solve_is_replaced() {
        const SolveScope solve(std::chrono::milliseconds(10000));
        QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
        const std::vector<long long> before = EnginePool::instance().worker_ids();
        for (long long pid : before) ::kill(static_cast<pid_t>(pid), SIGKILL);
        for (long long pid : before) QTRY_VERIFY(test::process_ended(pid));
        QCOMPARE(to_str(cas::factor(parse_expr_robust("x^2 - 9"))), QStringLiteral("(x - 3)*(x + 3)"));
        QVERIFY(!solve.stopped());
    }

    // Solves on several threads at once each give their worker back when they end: none is
    // left marked at work, and the pool holds no more workers than it keeps.
    void workers_kept_by_solves_come_back() {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int round = 0; round < 20; ++round) {
                    const SolveScope solve(std::chrono::milliseconds(10000));
                    cas::factor(parse_expr_robust("x^2 - 5x + 6"));
                    cas::solve(parse_equation("2x + 1 = 7"), X());
                }
            });
        for (std::thread& th : threads) th.join();
        QVERIFY(EnginePool::instance().busy_worker_ids().empty());
        const size_t live = EnginePool::instance().worker_ids().size();
        QVERIFY2(live >= 2 && live <= std::max(2u, std::thread::hardware_concurrency()),
                 qPrintable(QString::number(live)));
    }

    // With more solves at once than half the processors, each solve's thread waits for its
    // answers on one processor with its worker beside it, and when the solve ends it may run
    // where it could before. A call that runs long lets the two go, so it runs wherever there
    // is room.
    void solves_at_once_wait_beside_their_workers() {
#ifndef __linux__
        QSKIP("reads the processors through Linux");
#else
        const Expr long_one = test::stuck_polynomial();
        const int count =
            std::max(3, static_cast<int>(std::thread::hardware_concurrency()) / 2 + 2);
        // Enough workers started first, so no call below waits for a worker's start.
        {
            std::vector<std::jthread> warm;
            for (int t = 0; t < count; ++t)
                warm.emplace_back([] {
                    try {
                        quadratic_factors();
                    } catch (const std::exception&) {
                    }
                });
        }
        struct Seen {
            std::set<int> before, during, after;
            bool worker_beside = false;
            QString wrong_answer;
        };
        std::vector<Seen> seen(static_cast<size_t>(count));
        std::barrier all_in(count), long_call_done(count);
        std::atomic<bool> long_call_started{false}, long_call_over{false};
        // Joined however the checks below end.
        std::vector<std::jthread> threads;
        for (int t = 0; t < count; ++t)
            threads.emplace_back([&, t] {
                Seen& mine = seen[static_cast<size_t>(t)];
                mine.before = allowed_processors();
                int barriers_passed = 0;
                // Reported below; the others are not left waiting for this thread.
                const auto failed = [&](const QString& why) {
                    mine.wrong_answer = why;
                    if (barriers_passed < 2) all_in.arrive_and_drop();
                    if (barriers_passed < 3) long_call_done.arrive_and_drop();
                    if (t == 0) long_call_over = true;
                };
                try {
                    const SolveScope solve(std::chrono::milliseconds(30000));
                    quadratic_factors();
                    // Every thread keeps its worker now.
                    all_in.arrive_and_wait();
                    ++barriers_passed;
                    // New questions (the solve keeps the answers it has had). A call that
                    // waits long lets go of its processor: on a loaded machine one may, so
                    // a few are asked.
                    for (int n = 3; n < 8 && mine.during.size() != 1; ++n) {
                        const QString answer = to_str(
                            cas::factor(parse_expr_robust(QStringLiteral("x^2 - %1").arg(n * n))));
                        mine.during = allowed_processors();
                        if (answer != QStringLiteral("(x - %1)*(x + %1)").arg(n))
                            mine.wrong_answer = answer;
                    }
                    for (long long id : EnginePool::instance().worker_ids())
                        if (allowed_processors(static_cast<pid_t>(id)) == mine.during)
                            mine.worker_beside = true;
                    all_in.arrive_and_wait();
                    ++barriers_passed;
                    if (t == 0) {
                        const test::CallLimit limit(3000);
                        long_call_started = true;
                        try {
                            cas::factor(long_one);
                        } catch (const ValueError&) {
                        }
                        long_call_over = true;
                    }
                    long_call_done.arrive_and_wait();
                    ++barriers_passed;
                } catch (const std::exception& e) {
                    failed(QString::fromUtf8(e.what()));
                } catch (...) {
                    failed(QStringLiteral("a solve ended early"));
                }
                mine.after = allowed_processors();
            });
        // The long call's worker, once the call has run a while, may run anywhere again.
        const std::set<int> everywhere = allowed_processors();
        bool long_call_free = false;
        while (!long_call_free && !long_call_over) {
            if (long_call_started)
                for (long long id : EnginePool::instance().busy_worker_ids())
                    if (allowed_processors(static_cast<pid_t>(id)) == everywhere)
                        long_call_free = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (std::jthread& th : threads) th.join();
        for (const Seen& s : seen) {
            QCOMPARE(s.wrong_answer, QString());
            QCOMPARE(s.during.size(), size_t{1});
            QVERIFY(s.worker_beside);
            QCOMPARE(s.after, s.before);
        }
        QVERIFY(long_call_free);
        QCOMPARE(quadratic_factors(), QStringLiteral("(x - 3)*(x - 2)"));
#endif
    }

    // Giac's warnings and errors reach the log file at debug level, never the console.
    void the_library_prints_nothing_on_the_console() {
        QTemporaryFile sink;
        QVERIFY(sink.open());
        std::fflush(stdout);
        std::fflush(stderr);
        const int saved_out = dup(1), saved_err = dup(2);
        dup2(sink.handle(), 1);
        dup2(sink.handle(), 2);
        const Expr x = X();
        auto attempt = [](auto&& f) {
            try {
                f();
            } catch (const ValueError&) {
            }
        };
        attempt([&] { cas::limit(parse_expr_robust("abs(x)/x"), x, Expr(0), cas::Direction::TwoSided); });
        attempt([&] { cas::solve(parse_equation("sin(x) = 1/2"), x); });
        attempt([&] { cas::solve_complex(parse_equation("sin(x) = x"), x); });
        attempt([&] { cas::integrate(parse_expr_robust("sin(sin(x))"), x); });
        attempt([&] { cas::divide(parse_expr_robust("sin(x)"), x, x); });
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved_out, 1);
        dup2(saved_err, 2);
        close(saved_out);
        close(saved_err);
        QFile written(sink.fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), QString());
        LOGGER.shutdown();
        QFile log(QDir(paths::log_dir()).filePath(QStringLiteral("app.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("giac: "));
    }

    // An installed program keeps the worker beside its executable; the build tree's copy
    // serves programs, tests and benchmarks run where they were built.
    void the_worker_program_is_found() {
        const QStringList candidates = EnginePool::program_candidates(QStringLiteral("/opt/q/bin"));
        QVERIFY(candidates.size() >= 2);
        QVERIFY(candidates.first() == QStringLiteral("/opt/q/bin/qirvano-math") ||
                candidates.first() == QStringLiteral("/opt/q/bin/qirvano-math.exe"));
        const QFileInfo program(EnginePool::instance().program());
        QVERIFY(program.isAbsolute());
        QVERIFY(program.isExecutable());
        QCOMPARE(EnginePool::program_candidates(QString()).size(), candidates.size() - 1);
    }
};

QTEST_GUILESS_MAIN(TestEnginePool)
#include "test_engine_pool.moc"
