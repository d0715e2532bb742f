// A typed problem solved whole in an algebra worker gives the package this process gives
// with the library at hand, without falling back; what the solver logs in the worker reaches
// this program's log at its own level; a worker that has solved a problem still ends when its
// input ends.
#include <QDataStream>
#include <QProcess>
#include <QTest>

#include "core/logging_config.h"
#include "math_engine/engine.h"
#include "math_engine/engine_pool.h"
#include "math_engine/giac/execute.h"
#include "math_engine/protocol/messages.h"
#include "models/record_stream.h"
#include "services/pipeline.h"

using namespace qirvano;

namespace {

QStringList g_console;

void keep_console_line(const QByteArray& line) { g_console << QString::fromUtf8(line); }

SolvePackage solve(const QString& text, const QString& hint = {}) {
    services::SolvePipeline pipeline;
    return pipeline.solve(text, hint);
}

SolvePackage solve_in_this_process(const QString& text, const QString& hint = {}) {
    math::engine::set_in_process_executor(&giac_bridge::execute);
    SolvePackage package = solve(text, hint);
    math::engine::set_in_process_executor(nullptr);
    return package;
}

}  // namespace

class TestWorkerSolve : public QObject {
    Q_OBJECT

private slots:
    void init() {
        g_console.clear();
        LOGGER.set_console_sink(&keep_console_line);
    }
    void cleanup() { LOGGER.set_console_sink(nullptr); }

    void the_worker_gives_this_process_s_package_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::newRow("linear, Arabic digits") << "حل المعادلة ٣س - ٤ = ١١" << "";
        QTest::newRow("linear lesson") << "3(x+2) = 12" << "multi_step_equations";
        QTest::newRow("quadratic, complex roots") << "x^2 + 1 = 0" << "";
        QTest::newRow("cubic") << "x^3 - 6x^2 + 11x - 6 = 0" << "";
        QTest::newRow("system") << "س + ص = 5 و س - ص = 1" << "";
        QTest::newRow("factorising lesson") << "x^2 - 5x + 6" << "trinomial";
        QTest::newRow("expansion") << "انشر (س + 2)^3" << "";
        QTest::newRow("derivative") << "مشتقة جا(س) + س^2" << "";
        QTest::newRow("definite integral") << "تكامل 2س من 0 إلى 3" << "";
        QTest::newRow("limit") << "نهاية جا(س)/س عندما س تؤول إلى 0" << "";
        QTest::newRow("no solution") << "س + 1 = س + 2" << "";
        QTest::newRow("refused, too large") << "انشر (س + ص + ع + 1)^60" << "";
    }
    void the_worker_gives_this_process_s_package() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        const SolvePackage here = solve_in_this_process(text, hint);
        const SolvePackage there = solve(text, hint);
        QCOMPARE(there.status, here.status);
        QCOMPARE(there.message, here.message);
        QVERIFY(there.solution.has_value() == here.solution.has_value());
        if (here.solution) {
            QCOMPARE(there.solution->final_answer, here.solution->final_answer);
            QCOMPARE(there.solution->verification, here.solution->verification);
            QCOMPARE(there.solution->steps.size(), here.solution->steps.size());
        }
        QVERIFY(there == here);
        for (const QString& line : g_console)
            QVERIFY2(!line.contains(QStringLiteral("done here")) &&
                         !line.contains(QStringLiteral("done again here")),
                     qPrintable(line));
    }

    void what_the_solver_logs_in_the_worker_reaches_this_log() {
        const SolvePackage package = solve(QStringLiteral("انشر (س + ص + ع + 1)^60"));
        Q_UNUSED(package);
        bool seen = false;
        for (const QString& line : g_console)
            if (line.startsWith(QStringLiteral("ERROR")) &&
                line.contains(QStringLiteral("SolutionEngine.solve failed")))
                seen = true;
        QVERIFY2(seen, qPrintable(g_console.join(QString())));
    }

    // The program's workers end with it, their input closing. One that has solved a problem
    // keeps a watchdog, which sleeps once the worker has been idle for a second.
    void a_worker_idle_after_a_solve_ends_when_its_input_ends() {
        QProcess worker;
        worker.start(math::EnginePool::instance().program(), {});
        QVERIFY(worker.waitForStarted());
        Problem problem;
        problem.raw_text = QStringLiteral("x^2 - 5x + 6");
        problem.expression = QStringLiteral("x^2 - 5*x + 6");
        problem.sub_type = problem.lesson_hint = QStringLiteral("trinomial");
        problem.parsed_successfully = true;
        QByteArray bytes;
        QDataStream(&bytes, QIODevice::WriteOnly) << quint32(1) << problem;
        math_protocol::Request request;
        request.op = math_protocol::Operation::SolveProblem;
        request.args = {math_protocol::Node::symbol(bytes.toStdString())};
        request.number = 5000;
        request.time_limit_ms = 60000;
        const std::string sent = math_protocol::frame(math_protocol::encode(request));
        worker.write(sent.data(), static_cast<qint64>(sent.size()));
        std::string received, message;
        while (!math_protocol::take_frame(received, message)) {
            QVERIFY(worker.waitForReadyRead(60000));
            received += worker.readAllStandardOutput().toStdString();
        }
        const math_protocol::Answer answer = math_protocol::decode_answer(message);
        QVERIFY2(answer.ok, answer.error.c_str());  // solved there, its calls watched

        QTest::qWait(1500);  // idle, as between a pupil's problems
        worker.closeWriteChannel();
        QVERIFY(worker.waitForFinished(60000));
        QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(worker.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWorkerSolve)
#include "test_worker_solve.moc"
