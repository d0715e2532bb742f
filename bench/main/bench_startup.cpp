// Start-up time: the program up to its start line, up to its window's first paint beside the
// one-label yardstick, and the main window built in-process up to the first turn of the loop.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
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

// The child's environment: a private per-user root, no session bus, the offscreen platform
// unless QIRVANO_BENCH_PLATFORM names another (xcb under a virtual X server, for instance).
QProcessEnvironment child_environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LOCALAPPDATA", bench_home + "/program");
    env.insert("QT_QPA_PLATFORM", qEnvironmentVariable("QIRVANO_BENCH_PLATFORM", "offscreen"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bench_home + "/no-bus");
    return env;
}

struct UntilLine {
    double wall_ms = -1;  // negative when the line never came
    double cpu_ms = -1;   // the child's own processor time up to the line (Linux), or -1
};

// The child's processor time so far, in ms, from the scheduler's account of its main thread
// and of the threads that have ended; -1 where there is no such account.
double child_cpu_ms(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis: 14 and 15 are utime and stime in ticks,
    // 16 and 17 those of waited-for children.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13) return -1;
    const double ticks = f[11].toDouble() + f[12].toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Starts the program and waits for the line on its standard output.
UntilLine until_line(const QString& program, const QByteArray& line) {
    QProcess p;
    p.setProcessEnvironment(child_environment());
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains(line) && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
    UntilLine result;
    if (out.contains(line)) {
        result.wall_ms = clock.nsecsElapsed() / 1e6;
        result.cpu_ms = child_cpu_ms(p.processId());
    }
    p.kill();
    p.waitForFinished();
    return result;
}

// The program under test: the one built beside this benchmark, or QIRVANO_BENCH_PROGRAM (an
// earlier build, to compare two in one run).
QString program_under_test() {
    return qEnvironmentVariable("QIRVANO_BENCH_PROGRAM", QStringLiteral(QIRVANO_EXE));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The whole program: process start, logger, guard, folders, settings, application, font,
// window, up to its "QIRVANO started" line (the event loop's first turn follows at once).
void BM_ProgramStartToStartedLine(benchmark::State& state) {
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(child_environment());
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

// What the pupil waits for, beside its yardstick in the same run: each iteration starts the
// one-label program and then QIRVANO, each up to its window's first paint. The counters are
// the medians of the two, wall-clock and the child's processor time (steadier on a busy
// machine), and their ratios (QIRVANO ÷ one label).
void BM_WindowShownAgainstOneLabel(benchmark::State& state) {
    std::vector<double> ref_wall, ref_cpu, wall, cpu;
    for (auto _ : state) {
        const UntilLine r = until_line(QStringLiteral(ONE_LABEL_EXE), "window shown");
        const UntilLine q = until_line(program_under_test(), "Main window shown");
        if (r.wall_ms < 0 || q.wall_ms < 0) {
            state.SkipWithError("a program never showed its window");
            return;
        }
        ref_wall.push_back(r.wall_ms);
        ref_cpu.push_back(r.cpu_ms);
        wall.push_back(q.wall_ms);
        cpu.push_back(q.cpu_ms);
    }
    state.counters["one_label_ms"] = median(ref_wall);
    state.counters["qirvano_ms"] = median(wall);
    state.counters["ratio"] = median(wall) / median(ref_wall);
    state.counters["one_label_cpu_ms"] = median(ref_cpu);
    state.counters["qirvano_cpu_ms"] = median(cpu);
    state.counters["cpu_ratio"] = median(cpu) / median(ref_cpu);
}
BENCHMARK(BM_WindowShownAgainstOneLabel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21)
    ->UseRealTime();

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
