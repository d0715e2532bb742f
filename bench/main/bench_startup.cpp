#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "core/config.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "main/startup.h"
#include "ui/main_window.h"

namespace {

QString bench_home;

// The whole program: process start, logger, guard, folders, settings, application, font,
// window, up to its "QIRVANO started" line (the event loop's first turn follows at once).
void BM_ProgramStartToStartedLine(benchmark::State& state) {
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOCALAPPDATA", bench_home + "/program");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bench_home + "/no-bus");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QIRVANO_EXE), {});
        QByteArray out;
        while (!out.contains("QIRVANO started") && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        state.PauseTiming();
        p.kill();
        p.waitForFinished();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgramStartToStartedLine)->Unit(benchmark::kMillisecond)->Iterations(10);

// In one process: settings, main window, scheduled maximised show, and the event loop up to
// its first turn.
void BM_WindowToFirstTurn(benchmark::State& state) {
    auto* app = static_cast<qirvano::QirvanoApplication*>(qApp);
    for (auto _ : state) {
        qirvano::AppSettings settings = qirvano::AppSettings::load();
        auto window = std::make_unique<qirvano::MainWindow>(settings);
        qirvano::schedule_main_window_show(*app, window.get());
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);  // queued after the show
        loop.exec();
        state.PauseTiming();
        app->removeEventFilter(app->startup_guard()->filter());
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowToFirstTurn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench_home = home.path();
    qputenv("LOCALAPPDATA", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.path() + "/no-bus").toUtf8());
    qirvano::LOGGER.set_console_sink([](const QByteArray&) {});
    qirvano::QirvanoApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
