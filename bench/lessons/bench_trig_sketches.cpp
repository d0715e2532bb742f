// Time of one frame of the angle sketch (it repaints every 20 ms while its ray sweeps) and of
// the compound-angle board, with every arc, badge and caption drawn: a lesson of 420°, and one
// of a million degrees whose arcs would run to thousands of points without their bound.
#include <benchmark/benchmark.h>

#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_ratios/angle_sketch.h"
#include "lessons/trig_ratios/ratio_tables.h"
#include "support/widget_frames.h"

using namespace qirvano;
using namespace qirvano::trig_ratios;
using qirvano::bench::paint_frames;

namespace {

void sketch_frame(benchmark::State& state, SketchKind kind, double given, int stage) {
    AngleSketch sketch;
    sketch.set_lesson(kind, given, principal_angle(given),
                      kind == SketchKind::Ratio ? reference_angle(given) : 0.0);
    for (int s = 0; s <= stage; ++s) {
        sketch.reveal(s);
        while (sketch.sweeping()) sketch.tick();
    }
    paint_frames(state, sketch, QSize(420, 620));
}

void BM_SketchAngle420(benchmark::State& state) { sketch_frame(state, SketchKind::Angle, 420, 6); }
BENCHMARK(BM_SketchAngle420)->Unit(benchmark::kMillisecond);

void BM_SketchAngleMillion(benchmark::State& state) {
    sketch_frame(state, SketchKind::Angle, 1e6, 6);
}
BENCHMARK(BM_SketchAngleMillion)->Unit(benchmark::kMillisecond);

void BM_SketchRatioMinusMillion(benchmark::State& state) {
    sketch_frame(state, SketchKind::Ratio, -1e6, 6);
}
BENCHMARK(BM_SketchRatioMinusMillion)->Unit(benchmark::kMillisecond);

void BM_CompoundBoardAllRays(benchmark::State& state) {
    trig::CompoundAngleBoard board;
    board.set_data({30, 45, QStringLiteral("+"), 75, QStringLiteral("جا")});
    for (int i = 0; i < 3; ++i) board._advance_reveal();
    paint_frames(state, board, QSize(600, 700));
}
BENCHMARK(BM_CompoundBoardAllRays)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
