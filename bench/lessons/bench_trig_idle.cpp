// Processor time the unit circle board takes while the pupil reads it: the last phase of a
// doubled-angle lesson, once its pulse has ended, left two seconds in a running event loop.
// The figure reported is the share of one core (counter "core_percent"); a resting board
// should stay under 5 %.
#include <benchmark/benchmark.h>

#include <QAbstractAnimation>
#include <QVariantAnimation>
#include <chrono>

#include "lessons/trigonometry/trig_equation.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/idle_time.h"
#include "support/widget_frames.h"

using namespace qirvano;
using namespace qirvano::trig;

namespace {

using bench::process_cpu_seconds;
using bench::run_events_for;

void BM_BoardAtRestAfterTheLastPhase(benchmark::State& state) {
    UnitCircleBoard board;
    board.resize(1100, 760);
    board.show();
    board.set_data(*parse_trig_equation(QStringLiteral("جتا 2س = -0.3239")));
    for (int phase = 1; phase <= 5; ++phase) board.begin_step(phase);
    // Let every effect of the last phase run out as it would on screen.
    for (int i = 0; i < 200 && board.pulse_animation()->state() == QAbstractAnimation::Running; ++i)
        run_events_for(100);
    double share = 0;
    for (auto _ : state) {
        const double cpu_before = process_cpu_seconds();
        const auto wall_before = std::chrono::steady_clock::now();
        run_events_for(2000);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
        share = 100.0 * (process_cpu_seconds() - cpu_before) / wall;
    }
    state.counters["core_percent"] = share;
}
BENCHMARK(BM_BoardAtRestAfterTheLastPhase)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
