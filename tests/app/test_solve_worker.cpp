// The worker threads on real threads: SolveWorker's signal order for solved, unsolved and
// empty problems, solves running side by side, and RenderWorker's report of a render.
#include <QElapsedTimer>
#include <QTest>

#include "../support/stuck_algebra.h"
#include "app/render_worker.h"
#include "app/solve_worker.h"

using namespace qirvano;

// The tests share one shape: connect lambdas with receiver as the context object, start the
// thread, then turn this thread's event loop until the expected signals are in. Since receiver
// lives on the test thread, signals emitted from the worker's thread are queued and the lambdas
// run here, so the lists they fill need no lock. Connections have to be made before start(), or an
// early signal would be lost.
class TestSolveWorker : public QObject {
    Q_OBJECT

private slots:
    void signal_order_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("last_message");
        QTest::addColumn<QString>("status");
        QTest::newRow("solved") << "2x + 3 = 11"
                                << "" << QStringList{"parsing", "ready"} << "تم الحل بنجاح"
                                << "ready";
        // A lone number holds no unknown to solve for, so the run goes from parsing to error and
        // the package carries the same message.
        QTest::newRow("unsolved") << "5"
                                  << "" << QStringList{"parsing", "error"}
                                  << "لم يتم التعرف على متغيرات"
                                  << "error";
        QTest::newRow("empty") << ""
                               << "" << QStringList{"parsing", "error"} << "لم يتم إدخال أي مسألة"
                               << "error";
    }
    void signal_order() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QStringList, states);
        QFETCH(QString, last_message);
        QFETCH(QString, status);

        QObject receiver;  // lives on this (the GUI) thread
        auto* worker = new SolveWorker(text, AppSettings(), &receiver, hint);
        QStringList seen;
        QStringList messages;
        QList<SolvePackage> packages;
        QList<Qt::HANDLE> threads;
        // States and the result go into one list because their relative order is under test;
        // messages are kept apart since only the first and the last are checked.
        connect(worker, &SolveWorker::state_changed, &receiver,
                [&](const QString& state, const QString& message) {
                    seen << state;
                    messages << message;
                    threads << QThread::currentThreadId();
                });
        connect(worker, &SolveWorker::result_ready, &receiver, [&](const SolvePackage& package) {
            seen << QStringLiteral("result");
            packages << package;
            threads << QThread::currentThreadId();
        });
        // Received through this thread's event loop, like every signal here: the test reads
        // nothing the worker's thread writes.
        bool thread_ended = false;
        connect(worker, &QThread::finished, &receiver, [&] { thread_ended = true; });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(thread_ended, 30000);
        // One entry more than the states, for the result: {"parsing", "ready"} must grow to 3. The
        // macro keeps handling events, so a signal still queued when finished arrived is not
        // missed.
        QTRY_COMPARE(seen.size(), states.size() + 1);

        QCOMPARE(seen, states + QStringList{"result"});
        QCOMPARE(messages.first(), QStringLiteral("جاري تحليل المسألة…"));
        QCOMPARE(messages.last(), last_message);
        QCOMPARE(packages.size(), 1);
        QCOMPARE(packages.first().status, status);
        // Fails if a lambda ran on the worker's thread, which would make the unlocked lists above
        // a data race.
        for (auto id : threads) QCOMPARE(id, QThread::currentThreadId());
        // A solved problem must bring both the solution and its animation plan; an unsolved one
        // must repeat in the package the message sent with its error state.
        if (status == u"ready") {
            QVERIFY(packages.first().solution && packages.first().animation_plan);
        } else {
            QCOMPARE(packages.first().message, last_message);
        }
    }

    // Solves started together each get their own answer: each computation runs in an algebra
    // worker of its own, so one run never sees another's state.
    void side_by_side() {
        const QList<QPair<QString, QString>> cases = {
            {"2x + 3 = 11", "x = 4"},
            {"x^2 - 5x + 6 = 0", "x = 2, 3"},
            {"مشتقة x^3 + 2x", "3*x**2 + 2"},
            {"تكامل 3x^2", "x**3 + C"},
        };
        QObject receiver;
        // Keyed by the index of the case, so the solves may finish in whatever order they like.
        // The lambda below copies i, because the loop variable is gone by the time a result
        // arrives.
        QMap<int, QString> answers;
        QList<SolveWorker*> workers;
        for (int i = 0; i < cases.size(); ++i) {
            auto* worker = new SolveWorker(cases[i].first, AppSettings(), &receiver);
            connect(worker, &SolveWorker::result_ready, &receiver,
                    [&answers, i](const SolvePackage& p) {
                        // A failed solve stores its message instead, so it shows up as a wrong
                        // answer in the comparison and not as a 60 second timeout.
                        answers[i] = p.solution ? p.solution->final_answer : p.message;
                    });
            workers << worker;
        }
        // Started in a loop of their own, after all are built and connected, so that the runs
        // overlap as much as possible.
        for (auto* w : workers) w->start();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), cases.size(), 60000);
        for (int i = 0; i < cases.size(); ++i) QCOMPARE(answers[i], cases[i].second);
        // A result can arrive while its thread is still on the way out of run(), and destroying a
        // running QThread aborts the program, so the threads are joined before the test returns.
        for (auto* w : workers) QVERIFY(w->wait(30000));
    }

    // Cancel on a solve stuck in the algebra library: the computation's worker process is
    // ended, the thread ends at once and reports nothing more.
    void cancel_ends_a_stuck_solve() {
        const test::CallLimit limit(120000);  // the factoring alone would run for ~45 s
        QObject receiver;
        auto* worker = new SolveWorker(QStringLiteral("حلل ") + test::stuck_factor_expression(),
                                       AppSettings(), &receiver);
        QStringList seen;
        connect(worker, &SolveWorker::state_changed, &receiver,
                [&](const QString& state, const QString&) { seen << state; });
        connect(worker, &SolveWorker::result_ready, &receiver,
                [&](const SolvePackage&) { seen << QStringLiteral("result"); });
        worker->start();
        // Identifies the process that is busy with the long call; zero means none was seen, and
        // the cancel below would then test nothing.
        const long long busy = test::wait_for_long_call();
        QVERIFY(busy != 0);
        // Rules out a solve that has already ended by itself, which would make the short wait
        // below meaningless.
        QVERIFY(worker->isRunning());

        QElapsedTimer timer;
        timer.start();
        // This only sets a flag on the thread; a quick end therefore shows that the worker looks
        // at the flag while its computation is still stuck.
        worker->requestInterruption();
        // Generous for a loaded machine; it ends within a few hundredths of a second here.
        QVERIFY(worker->wait(5000));
        const qint64 took = timer.elapsed();
        qInfo("the cancelled solve ended after %lld ms", static_cast<long long>(took));
        // Stricter than the wait above: a thread that ends after 3000 ms passes the wait but fails
        // here, with the measured time as the message.
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        QVERIFY(!test::process_exists(busy));
        QTest::qWait(50);  // any signal still queued would arrive now
        // Neither an error state nor a result may follow the first state once the solve is
        // cancelled.
        QCOMPARE(seen, QStringList{"parsing"});
    }

    void render_worker_data() {
        QTest::addColumn<int>("renderer");  // 0 built-in, 1 a file, 2 throws
        QTest::addColumn<QString>("path");
        QTest::newRow("built-in renderer without a GUI application: no file") << 0 << "";
        QTest::newRow("renderer returns a file") << 1 << "/tmp/sol_0123456789.mp4";
        QTest::newRow("renderer throws: no file") << 2 << "";
    }
    void render_worker() {
        QFETCH(int, renderer);
        QFETCH(QString, path);
        QObject receiver;
        AnimationPlan plan;
        plan.total_duration = 1.0;
        auto* worker =
            new RenderWorker(plan, "ar", "low", QStringLiteral("current_solution"), &receiver);
        QString seen_quality;
        std::optional<QString> seen_name;
        // Renderer 0 sets nothing, so that row runs whatever the worker uses by default.
        if (renderer == 1) {
            worker->set_renderer([&](const AnimationPlan&, const QString&, const QString& quality,
                                     std::optional<int>, const std::optional<QString>& name) {
                seen_quality = quality;
                seen_name = name;
                return std::optional<QString>(QStringLiteral("/tmp/sol_0123456789.mp4"));
            });
        } else if (renderer == 2) {
            // The return type is spelled out because a body that only throws would otherwise be
            // deduced as void.
            worker->set_renderer([](const AnimationPlan&, const QString&, const QString&,
                                    std::optional<int>,
                                    const std::optional<QString>&) -> std::optional<QString> {
                throw std::runtime_error("encoder missing");
            });
        }
        QStringList order;
        connect(worker, &RenderWorker::progress, &receiver,
                [&](const QString& message) { order << message; });
        connect(worker, &RenderWorker::result_ready, &receiver,
                [&](const QString& video) { order << QStringLiteral("result:") + video; });
        worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 30000);
        // An absent file is reported as an empty path, so rows 0 and 2 expect a bare "result:" and
        // a throwing renderer still ends with a result. The extra parentheses keep the commas of
        // the list from splitting the macro's arguments.
        QCOMPARE(order, (QStringList{"جاري إنشاء الأنيميشن…", "result:" + path}));
        if (renderer == 1) {
            QCOMPARE(seen_quality, QStringLiteral("low"));
            QCOMPARE(seen_name, std::optional<QString>(QStringLiteral("current_solution")));
        }
        QVERIFY(worker->wait(30000));
    }
};

// Creates a QCoreApplication, which gives the queued signals an event loop but no GUI; the row for
// the built-in renderer depends on that.
QTEST_GUILESS_MAIN(TestSolveWorker)
#include "test_solve_worker.moc"
