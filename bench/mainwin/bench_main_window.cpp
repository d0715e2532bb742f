// Start-up of the main window until it is shown, the MP4 export of a five-step solution with
// eSpeak NG narration (clips come from the narration cache after the first run), and a typed
// problem from Solve to its first narrated step playing, offline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "core/config.h"
#include "models/records.h"
#include "app/voice_gen_worker.h"
#include "ui/main_window.h"
#include "ui/narration_audio.h"
#include "ui/step_player.h"

using namespace qirvano;

namespace {

void BM_StartupToShownWindow(benchmark::State& state) {
    for (auto _ : state) {
        MainWindow window{AppSettings{}};
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

Solution five_steps() {
    Solution s(QStringLiteral("3*x + 4 = 19"), QStringLiteral("algebra"),
               QStringLiteral("multi_step_equations"));
    const char* explanations[] = {"نطرح 4 من الطرفين", "نبسط الطرف الأيمن", "نقسم على 3",
                                  "نبسط القسمة", "إذن س تساوي 5"};
    const char* ops[] = {"subtract", "simplify", "divide", "simplify", "result"};
    const char* after[] = {"3*x = 19 - 4", "3*x = 15", "x = 15/3", "x = 5", "x = 5"};
    for (int i = 0; i < 5; ++i) {
        SolutionStep step(i + 1, i ? after[i - 1] : "3*x + 4 = 19", ops[i], {}, {}, after[i]);
        step.explanation = QString::fromUtf8(explanations[i]);
        s.steps.append(step);
    }
    s.final_answer = QStringLiteral("x = 5");
    s.solved = true;
    return s;
}

void BM_ExportFiveSteps(benchmark::State& state) {
    StepPlayer player(false, QStringLiteral("espeak"),
                      QStringLiteral("eSpeak NG - العربية (تركيب صوتي)"));
    player.resize(480, 640);
    player.load_solution(five_steps());
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        player.render_mp4(dir.filePath(QStringLiteral("bench_%1.mp4").arg(n++)));
    }
    state.counters["frames"] = double(player.frames().size());
}
BENCHMARK(BM_ExportFiveSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real clip player, noting when the player asks it to play a clip.
class TimedAudio : public SinkNarrationAudio {
public:
    using SinkNarrationAudio::SinkNarrationAudio;
    void set_source(const QString& path) override {
        source = path;
        SinkNarrationAudio::set_source(path);
    }
    void play() override {
        if (!source.isEmpty() && !played.isValid()) played.start();
        SinkNarrationAudio::play();
    }
    QString source;
    QElapsedTimer played;  // valid once a clip was asked to play
};

// A typed problem solved and its first narrated step's clip playing, with the default
// (online) voice on a machine without a network and the narration cache warm: the probe is
// refused, the offline voice's download fails, and the clips come from the cache. Timed from
// the solution ready (the player starting its narration) to the clip asked to play; the time
// from the Solve button is kept beside it.
class SolveToFirstClip {
public:
    SolveToFirstClip() : _window(settings()) {
        _window.resize(1366, 768);
        _window.show();
        _window._go_to_solve();
        _window.player()->set_narration_audio_factory([this](QObject* parent) {
            _audio = new TimedAudio(parent);
            return _audio;
        });
        _window.player()->set_narration_worker_factory(
            [this](const QStringList& texts, const QString& provider, const QString& voice,
                   QObject* parent) -> QThread* {
                if (!_ready.isValid()) _ready.start();
                return new VoiceGenWorker(texts, provider, voice, parent);
            });
    }
    // Seconds from the solution ready to the first clip asked to play, or -1 when none came.
    double solve_once() {
        _window.player()->clear();
        _ready.invalidate();
        if (_audio) {
            _audio->source.clear();
            _audio->played.invalidate();
        }
        _window.input()->setPlainText(QStringLiteral("٢س + ٣ = ٧"));
        QElapsedTimer clock;
        clock.start();
        _window.solve_button()->click();
        while (!(_audio && _audio->played.isValid())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() > 60000) return -1;
        }
        from_click = double(clock.nsecsElapsed() - _audio->played.nsecsElapsed()) / 1e9;
        if (!_ready.isValid()) return -1;
        return double(_ready.nsecsElapsed() - _audio->played.nsecsElapsed()) / 1e9;
    }
    double from_click = 0;  // of the last solve, in seconds

private:
    static AppSettings settings() {
        qputenv("QIRVANO_VOICE_PROBE_HOST", "127.0.0.1");
        qputenv("QIRVANO_VOICE_PROBE_PORT", "9");
        qputenv("QIRVANO_PIPER_BASE_URL", "http://127.0.0.1:9/piper-voices");
        AppSettings s;
        s.voice_enabled = true;
        return s;
    }
    MainWindow _window;
    TimedAudio* _audio = nullptr;
    QElapsedTimer _ready;  // since the solution was ready
};

// Later solves of the same process.
void BM_SolveToFirstNarratedStep(benchmark::State& state) {
    SolveToFirstClip run;
    // Warms the cache (first clips made by eSpeak NG) and the memory of the failed download.
    for (int i = 0; i < 2; ++i)
        if (run.solve_once() < 0) {
            state.SkipWithError("no clip was played");
            return;
        }
    double from_click = 0;
    for (auto _ : state) {
        const double seconds = run.solve_once();
        if (seconds < 0) {
            state.SkipWithError("no clip was played");
            return;
        }
        from_click += run.from_click;
        state.SetIterationTime(seconds);
    }
    state.counters["from_click_ms"] = from_click * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_SolveToFirstNarratedStep)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

constexpr const char* FIRST_SOLVE_CHILD = "--first-solve-child";

// The first solve of a fresh process (this program started again with FIRST_SOLVE_CHILD),
// the narration cache already warm from an earlier process.
void BM_FirstSolveToFirstNarratedStep(benchmark::State& state) {
    const auto child = [] {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(FIRST_SOLVE_CHILD)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) return std::make_pair(-1.0, 0.0);
        bool ok = false;
        // The figure is the last line: the program's log may come before it.
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList figures =
            lines.isEmpty() ? QStringList() : lines.last().trimmed().split(QLatin1Char(' '));
        const double seconds = figures.value(0).toDouble(&ok);
        const double click = figures.value(1).toDouble();
        return ok ? std::make_pair(seconds, click) : std::make_pair(-1.0, 0.0);
    };
    if (child().first < 0) {  // fills the cache
        state.SkipWithError("no clip was played");
        return;
    }
    double from_click = 0;
    for (auto _ : state) {
        const auto [seconds, click] = child();
        if (seconds < 0) {
            state.SkipWithError("no clip was played");
            return;
        }
        from_click += click;
        state.SetIterationTime(seconds);
    }
    state.counters["from_click_ms"] = from_click * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_FirstSolveToFirstNarratedStep)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA")) qputenv("LOCALAPPDATA", home.path().toUtf8());
    QApplication app(argc, argv);
    register_record_metatypes();
    if (argc == 2 && qstrcmp(argv[1], FIRST_SOLVE_CHILD) == 0) {
        SolveToFirstClip run;
        const double seconds = run.solve_once();
        std::printf("%.6f %.6f\n", seconds, run.from_click);
        return seconds < 0 ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
