// SolveWorker on a real thread: the order of its queued signals for solved, unsolved and
// empty problems.
#include <QSignalSpy>
#include <QTest>

#include "app/workers.h"

using namespace qirvano;

class TestSolveWorker : public QObject {
    Q_OBJECT

private slots:
    void signal_order_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("last_message");
        QTest::addColumn<QString>("status");
        QTest::newRow("solved") << "2x + 3 = 11" << ""
                                << QStringList{"parsing", "ready"} << "تم الحل بنجاح"
                                << "ready";
        QTest::newRow("unsolved") << "5" << "" << QStringList{"parsing", "error"}
                                  << "لم يتم التعرف على متغيرات" << "error";
        QTest::newRow("empty") << "" << "" << QStringList{"parsing", "error"}
                               << "لم يتم إدخال أي مسألة" << "error";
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
        connect(worker, &SolveWorker::state_changed, &receiver,
                [&](const QString& state, const QString& message) {
                    seen << state;
                    messages << message;
                    threads << QThread::currentThreadId();
                });
        connect(worker, &SolveWorker::result_ready, &receiver,
                [&](const SolvePackage& package) {
                    seen << QStringLiteral("result");
                    packages << package;
                    threads << QThread::currentThreadId();
                });
        QSignalSpy finished(worker, &QThread::finished);
        worker->start();
        QVERIFY(finished.wait(30000));
        QTRY_COMPARE(seen.size(), states.size() + 1);

        QCOMPARE(seen, states + QStringList{"result"});
        QCOMPARE(messages.first(), QStringLiteral("جاري تحليل المسألة…"));
        QCOMPARE(messages.last(), last_message);
        QCOMPARE(packages.size(), 1);
        QCOMPARE(packages.first().status, status);
        for (auto id : threads) QCOMPARE(id, QThread::currentThreadId());
        if (status == u"ready") {
            QVERIFY(packages.first().solution && packages.first().animation_plan);
        } else {
            QCOMPARE(packages.first().message, last_message);
        }
    }
};

QTEST_GUILESS_MAIN(TestSolveWorker)
#include "test_solve_worker.moc"
