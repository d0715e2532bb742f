// The algebra layer used from four threads at once (solve worker, narration, lessons):
// every thread must get the results one thread alone gets, with no crash. Built with
// AddressSanitizer (the algebra workers too) this also catches heap damage in the workers:
// a worker that finds some dies, and what the sanitizers report there reaches the log.
#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

#include "core/logging_config.h"
#include "core/paths.h"
#include "math_engine/cas.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

using namespace qirvano::math;

namespace {

// Runs a fixed list of algebra calls on one thread, keeps each result as text, then repeats the
// list from four threads at once and counts the texts that differ. A call that throws gives text
// too, so errors are compared like answers. Once the threads are joined, the log file is searched
// for sanitizer reports.
struct Job {
    const char* input;
    std::function<Expr(const Expr&)> op;
};

std::vector<Job> jobs() {
    const Expr x = Expr::symbol(QStringLiteral("x"));
    return {
        {"x^2 - 5x + 6", [](const Expr& e) { return cas::factor(e); }},
        {"a*x - a*y - b*x + b*y", [](const Expr& e) { return cas::factor(e); }},
        {"x^2 + 1", [x](const Expr& e) { return Expr::add(cas::solve_complex(e, x)); }},
        {"x^3 - 8", [x](const Expr& e) { return Expr::add(cas::solve_complex(e, x)); }},
        {"x*sin(x)", [x](const Expr& e) { return cas::integrate(e, x); }},
        {"2x",
         [x](const Expr& e) {
             // Floating bounds ask for the definite integral, 9 here; the test compares only its
             // printed text between runs.
             return cas::integrate(e, x, Expr::floating(0.0), Expr::floating(3.0));
         }},
        {"sin(x)/x", [x](const Expr& e) { return cas::limit(e, x, Expr(0)); }},
        {"x^3 + 2x", [x](const Expr& e) { return cas::diff(e, x); }},
        {"(x**2 - 1)/(x + 1)", [](const Expr& e) { return cas::cancel(e); }},
        {"4x^2", [](const Expr& e) { return cas::gcd(e, Expr(6) * Expr::symbol("x")); }},
        {"sin(sin(x))", [x](const Expr& e) { return cas::integrate(e, x); }},  // throws
    };
}

// Turns an exception into text as well: one that left a thread's function would end the whole
// program.
QString outcome(const Job& job) {
    try {
        return to_str(job.op(parse_expr_robust(QString::fromUtf8(job.input))));
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}

}  // namespace

class TestCasThreads : public QObject {
    Q_OBJECT

private slots:
    void four_threads_agree_with_one() {
        const std::vector<Job> all = jobs();
        QStringList expected;
        // Filled before any thread starts and only read afterwards, so the threads share it
        // without a lock.
        for (const Job& j : all) expected << outcome(j);

        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 25; ++round) {
                    for (size_t k = 0; k < all.size(); ++k) {
                        // Thread t starts 3 * t jobs further on (0, 3, 6, 9 of eleven) and wraps
                        // round, so different operations meet at the same moment.
                        const size_t i = (k + static_cast<size_t>(t) * 3) % all.size();
                        if (outcome(all[i]) != expected[static_cast<qsizetype>(i)]) ++mismatches;
                    }
                }
            });
        }
        for (std::thread& th : threads) th.join();
        QCOMPARE(mismatches.load(), 0);

        // Shut down after the last algebra call and before the log is read.
        qirvano::LOGGER.shutdown();
        QFile log(QDir(qirvano::paths::log_dir()).filePath(QStringLiteral("app.log")));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll();
            // The second text is how UndefinedBehaviorSanitizer words its findings.
            for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
                QVERIFY2(!text.contains(report), report);
        }
    }
};

QTEST_GUILESS_MAIN(TestCasThreads)
#include "test_cas_threads.moc"
