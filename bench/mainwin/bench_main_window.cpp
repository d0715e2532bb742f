// Start-up of the main window until it is shown, and the MP4 export of a five-step solution
// with eSpeak NG narration (clips come from the narration cache after the first run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>

#include "core/config.h"
#include "models/records.h"
#include "ui/main_window.h"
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
