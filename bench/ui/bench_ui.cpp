// Build time of a solution's frame timeline and paint time of one board frame.
#include <benchmark/benchmark.h>

#include "support/widget_frames.h"
#include "ui/frame_timeline.h"
#include "ui/step_player.h"

using namespace qirvano;

namespace {

// A general equation solved in eight steps, each with before, intermediate and after.
Solution sample_solution() {
    Solution sol("2*x**2 + 3*x - 5 = 0", "algebra", "quadratic");
    for (int i = 1; i <= 8; ++i) {
        // Odd steps subtract and even ones divide. Step 3, for example, goes from 2*x**2 + 3*x - 5
        // = 0 through 2*x**2 + 3*x = 5 to x**2 + 3*x = 5/2.
        SolutionStep s(i, QString("2*x**2 + %1*x - 5 = 0").arg(i), i % 2 ? "subtract" : "divide",
                       QString::number(i), QString("2*x**2 + %1*x = 5").arg(i),
                       QString("x**2 + %1*x = 5/2").arg(i));
        s.explanation = QString("نطرح %1 من الطرفين").arg(i);
        sol.steps.append(s);
    }
    sol.final_answer = "x = 1";
    sol.verification = "بالتعويض: 2 + 3 - 5 = 0";
    return sol;
}

void BM_FrameTimelineBuild(benchmark::State& state) {
    // Built outside the timed loop, so the figure covers only the conversion to frames.
    const Solution sol = sample_solution();
    for (auto _ : state) {
        auto frames = solution_to_frames(&sol);
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_FrameTimelineBuild)->Unit(benchmark::kMicrosecond);

void BM_BoardFramePaint(benchmark::State& state) {
    StepPlayer player;
    player.resize(900, 620);
    player.load_solution(sample_solution());
    // Loading, the jump and the end of the transition all come before the timed loop, so none of
    // them counts towards the paint time.
    player.jump_to_step(8);
    player._finish_transition();
    bench::paint_frames(state, player, player.size());
}
BENCHMARK(BM_BoardFramePaint)->Unit(benchmark::kMillisecond);

}  // namespace

// StepPlayer is a widget, so the application must exist before a benchmark body runs;
// run_offscreen sees to that order.
int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
