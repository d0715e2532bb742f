// The worker's watchdog names the call that ran over, and only while that same call runs: a
// call that answered, or one started after it, is never blamed for it.
#include <QTest>

#include "math_engine/giac/running_call.h"

using qirvano::giac_worker::RunningCall;

class TestRunningCall : public QObject {
    Q_OBJECT

private slots:
    void the_stuck_call_is_named_data() {
        QTest::addColumn<QStringList>("steps");  // "begin <key> <due>" or "end", in order
        QTest::addColumn<qlonglong>("overdue");  // the due the watchdog found passed
        QTest::addColumn<QString>("named");      // empty: nobody is blamed
        QTest::newRow("the call still runs") << QStringList{"begin factor 100"} << 100LL
                                             << "factor";
        QTest::newRow("the call answered meanwhile")
            << QStringList{"begin factor 100", "end"} << 100LL << "";
        QTest::newRow("the next call started meanwhile")
            << QStringList{"begin factor 100", "end", "begin solve 900"} << 100LL << "";
        QTest::newRow("the next call is the one over its time")
            << QStringList{"begin factor 100", "end", "begin solve 900"} << 900LL << "solve";
        QTest::newRow("no call ever ran") << QStringList{} << 100LL << "";
    }
    void the_stuck_call_is_named() {
        QFETCH(QStringList, steps);
        QFETCH(qlonglong, overdue);
        QFETCH(QString, named);
        RunningCall call;
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            if (words.front() == u"end")
                call.end();
            else
                call.begin(words[1].toStdString(), words[2].toLongLong());
        }
        const std::optional<std::string> blamed = call.still_running(overdue);
        QCOMPARE(blamed ? QString::fromStdString(*blamed) : QString(), named);
    }
};

QTEST_GUILESS_MAIN(TestRunningCall)
#include "test_running_call.moc"
