// Time of one frame of the number-line boards at the size they have in a lesson window:
// the motion step and the full repaint that each 16 ms tick makes.
#include <benchmark/benchmark.h>

#include "lessons/number_line/jump_lines.h"
#include "lessons/number_line/operation_number_line.h"
#include "lessons/number_line/question_number_line.h"
#include "lessons/number_line/sign_multiplication_canvas.h"
#include "support/widget_frames.h"

using namespace qirvano::number_line;

namespace {

const QSize BOARD_SIZE(960, 560);

void paint_frames(benchmark::State& state, QWidget& board) {
    qirvano::bench::paint_frames(state, board, BOARD_SIZE);
}

// The question line with every integer from -20 to 20 lit, the marker flashing on the last.
void BM_QuestionLine41Answers(benchmark::State& state) {
    QuestionNumberLine line;
    QList<int> all;
    for (int v = -20; v <= 20; ++v) all << v;
    line.configure(-20, 20, true, all);
    line.reveal(40);
    while (line.motion().running) line.driver()->advance_frame();
    paint_frames(state, line);
}
BENCHMARK(BM_QuestionLine41Answers)->Unit(benchmark::kMillisecond);

// The integer line at the end of its lesson: eight kept bars, the last move flashing.
void BM_IntegerLineWithBars(benchmark::State& state) {
    IntegerNumberLine line;
    for (int target : {1, 2, 3, 0, -1, -2, -3, -3, 3}) {
        line.move_to(target);
        while (line.motion().running) line.driver()->advance_frame();
    }
    paint_frames(state, line);
}
BENCHMARK(BM_IntegerLineWithBars)->Unit(benchmark::kMillisecond);

// The operation line mid-move over the widest stretch a lesson makes (17 to 43).
void BM_OperationLineMidMove(benchmark::State& state) {
    OperationNumberLine line;
    line.configure(20, 40, QStringLiteral("+ 20"), QStringLiteral("#39E69C"));
    line.begin_move();
    for (int i = 0; i < 200; ++i) line.driver()->advance_frame();
    paint_frames(state, line);
}
BENCHMARK(BM_OperationLineMidMove)->Unit(benchmark::kMillisecond);

// The sign canvas at its final stage: cards, table and equation panel.
void BM_SignCanvasFinish(benchmark::State& state) {
    SignMultiplicationCanvas canvas;
    canvas.configure({-8, -9});
    canvas.show_stage(QStringLiteral("finish"));
    canvas.advance_frame();
    paint_frames(state, canvas);
}
BENCHMARK(BM_SignCanvasFinish)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
