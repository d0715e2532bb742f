// Start-up of the main window until it is shown, the MP4 export of a five-step solution with
// eSpeak NG narration (clips come from the narration cache after the first run), and a typed
// problem from Solve to its first narrated step playing, offline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>
#include <cstdlib>

#include "core/config.h"
#include "models/records.h"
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
class TimedAudio : public MediaNarrationAudio {
public:
    using MediaNarrationAudio::MediaNarrationAudio;
    void set_source(const QString& path) override {
        source = path;
        MediaNarrationAudio::set_source(path);
    }
    void play() override {
        if (!source.isEmpty() && !played.isValid()) played.start();
        MediaNarrationAudio::play();
    }
    QString source;
    QElapsedTimer played;  // valid once a clip was asked to play
};

// A typed problem from the Solve button to its first narrated step's clip playing, with the
// default (online) voice on a machine without a network and the narration cache warm: the
// probe is refused, the offline voice's download failed once earlier in the run, and the
// clips come from the cache.
void BM_SolveToFirstNarratedStep(benchmark::State& state) {
    qputenv("QIRVANO_VOICE_PROBE_HOST", "127.0.0.1");
    qputenv("QIRVANO_VOICE_PROBE_PORT", "9");
    qputenv("QIRVANO_PIPER_BASE_URL", "http://127.0.0.1:9/piper-voices");
    AppSettings settings;
    settings.voice_enabled = true;
    MainWindow window{settings};
    window.resize(1366, 768);
    window.show();
    window._go_to_solve();
    TimedAudio* audio = nullptr;
    window.player()->set_narration_audio_factory([&audio](QObject* parent) {
        audio = new TimedAudio(parent);
        return audio;
    });
    const auto solve_once = [&]() -> double {
        window.player()->clear();
        if (audio) {
            audio->source.clear();
            audio->played.invalidate();
        }
        window.input()->setPlainText(QStringLiteral("٢س + ٣ = ٧"));
        QElapsedTimer clock;
        clock.start();
        window.solve_button()->click();
        while (!(audio && audio->played.isValid())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() > 60000) return -1;
        }
        return double(clock.nsecsElapsed() - audio->played.nsecsElapsed()) / 1e9;
    };
    // Warms the cache (first clips made by eSpeak NG) and the memory of the failed download.
    for (int i = 0; i < 2; ++i)
        if (solve_once() < 0) {
            state.SkipWithError("no clip was played");
            return;
        }
    for (auto _ : state) {
        const double seconds = solve_once();
        if (seconds < 0) {
            state.SkipWithError("no clip was played");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SolveToFirstNarratedStep)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA")) qputenv("LOCALAPPDATA", home.path().toUtf8());
    QApplication app(argc, argv);
    register_record_metatypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
