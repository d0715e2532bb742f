// A board whose animation has ended costs no processor: each animated board of the
// number-line, intervals and algebra lessons is shown at its lesson size, runs its animation
// on its own timers to the end, and then the process's CPU time is read over three seconds
// of the event loop with nothing moving. The rule: under 5 % of one core (the counter
// "idle_cpu_percent"; the "animation_ended" counter is 1 when the board stopped on its own).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QVariantAnimation>
#include <functional>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_reader.h"
#include "lessons/number_line/operation_number_line.h"
#include "lessons/number_line/question_number_line.h"
#include "lessons/number_line/sign_multiplication_canvas.h"
#include "support/idle_time.h"
#include "support/widget_frames.h"

using namespace qirvano;

namespace {

using bench::process_cpu_seconds;
using bench::run_events_for;

// Runs the event loop until the board's animation is over (at most 20 s), then measures.
void measure_idle(benchmark::State& state, QWidget& board, const std::function<bool()>& moving) {
    board.resize(960, 560);
    board.show();
    QElapsedTimer waited;
    waited.start();
    while (moving() && waited.elapsed() < 20000) run_events_for(50);
    const bool ended = !moving();
    run_events_for(300);  // the last repaint
    double percent = 0;
    for (auto _ : state) {
        const double cpu = process_cpu_seconds();
        QElapsedTimer wall;
        wall.start();
        run_events_for(3000);
        const double seconds = wall.nsecsElapsed() / 1e9;
        percent = 100.0 * (process_cpu_seconds() - cpu) / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["idle_cpu_percent"] = percent;
    state.counters["animation_ended"] = ended ? 1 : 0;
    if (!ended || percent >= 5.0) state.SkipWithError("the board still burns processor time");
}

void BM_QuestionLineIdle(benchmark::State& state) {
    number_line::QuestionNumberLine line;
    line.configure(-20, 20, true, {-20, 0, 20});
    line.reveal(2);
    measure_idle(state, line, [&] { return line.driver()->timer_active(); });
}
BENCHMARK(BM_QuestionLineIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OperationLineIdle(benchmark::State& state) {
    number_line::OperationNumberLine line;
    line.configure(-15, -22, QStringLiteral("− 7"), QStringLiteral("#FF7185"));
    line.begin_move();
    measure_idle(state, line, [&] { return line.driver()->timer_active(); });
}
BENCHMARK(BM_OperationLineIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SignCanvasIdle(benchmark::State& state) {
    number_line::SignMultiplicationCanvas canvas;
    canvas.configure({-8, -9});
    canvas.show_stage(QStringLiteral("finish"));
    measure_idle(state, canvas, [&] { return canvas.timer()->isActive(); });
}
BENCHMARK(BM_SignCanvasIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IntervalBoardIdle(benchmark::State& state) {
    intervals::NumberLine board;
    board.set_interval(*intervals::_normalise_interval(QStringLiteral("(2 ، 5]")));
    board.begin_step(5);
    measure_idle(state, board,
                 [&] { return board.animation()->state() == QAbstractAnimation::Running; });
}
BENCHMARK(BM_IntervalBoardIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InequalityBoardIdle(benchmark::State& state) {
    intervals::InequalityBoard board;
    board.set_data(intervals::parse_inequality(QStringLiteral("-2 ≤ س < 3")));
    board.begin_step(8);
    measure_idle(state, board,
                 [&] { return board.animation()->state() == QAbstractAnimation::Running; });
}
BENCHMARK(BM_InequalityBoardIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
