// Time of one frame of the interval and inequality boards at 1200 x 500 with everything
// drawn: the inequality board for a bound near zero and for bounds a million apart (whose
// ticks are thinned to a few labels), and the interval board.
#include <benchmark/benchmark.h>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/inequality_texts.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_reader.h"
#include "support/widget_frames.h"

using namespace qirvano::intervals;

namespace {

const QSize BOARD_SIZE(1200, 500);

void paint_frames(benchmark::State& state, QWidget& board) {
    qirvano::bench::paint_frames(state, board, BOARD_SIZE);
}

// The last drawn phase with its animation at its end.
void show_whole(PhaseBoard& board, int phase) {
    board.begin_step(phase);
    board.animation()->setCurrentTime(board.animation()->duration());
}

void inequality_frame(benchmark::State& state, const QString& typed) {
    InequalityBoard board;
    auto record = parse_inequality(typed);
    record->interval = _interval_from_data(*record);
    board.set_data(record);
    show_whole(board, 7);
    paint_frames(state, board);
}

void BM_InequalityBoardBelowFour(benchmark::State& state) {
    inequality_frame(state, QStringLiteral("س < 4"));
}
BENCHMARK(BM_InequalityBoardBelowFour)->Unit(benchmark::kMillisecond);

void BM_InequalityBoardMillionApart(benchmark::State& state) {
    inequality_frame(state, QStringLiteral("0 < س < 1000000"));
}
BENCHMARK(BM_InequalityBoardMillionApart)->Unit(benchmark::kMillisecond);

void BM_IntervalBoardFinite(benchmark::State& state) {
    NumberLine line;
    line.set_interval(*_normalise_interval(QStringLiteral("(2 ، 5]")));
    show_whole(line, 5);
    paint_frames(state, line);
}
BENCHMARK(BM_IntervalBoardFinite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
