// The four number-line boards and the sign canvas: what each operation does to their state,
// their frame timers, and their pictures at rest, mid-move and flashing.
#include <QTest>
#include <QTimer>

#include "lessons/number_line/jump_lines.h"
#include "lessons/number_line/operation_number_line.h"
#include "lessons/number_line/question_number_line.h"
#include "lessons/number_line/sign_multiplication_canvas.h"
#include "support/screenshots.h"

using namespace qirvano::number_line;
using qirvano::test_support::save_screenshot;

namespace {

// Frames until the board's timer stops on its own.
template <class Board>
int run_out(Board& board) {
    // The count covers the move and the flash after it, since the timer stays active through both.
    // The cap of 100000 ends the loop if a board never stops, so the frame counts compared in the
    // tests fail instead of the program hanging.
    int frames = 0;
    while (board.driver()->timer_active() && frames < 100000) {
        board.driver()->advance_frame();
        ++frames;
    }
    return frames;
}

// Stops at the frame where the move arrives and leaves the timer running, so a test can then step
// into the flash frame by frame. There is no cap, so call it only with a move under way that is
// sure to arrive.
template <class Board>
void frames_until_arrival(Board& board) {
    while (board.motion().running) board.driver()->advance_frame();
}

// Drops the colour of each jump, so the bars can be compared with plain pairs of ends.
QList<std::pair<double, double>> spans(const QList<Jump>& jumps) {
    QList<std::pair<double, double>> out;
    for (const Jump& j : jumps) out.append({j.from, j.to});
    return out;
}

}  // namespace

// Frames are stepped by hand through advance_frame, so the expected counts do not depend on how
// fast the timer really ticks. Every test makes its own board, so no state passes from one to the
// next.
class TestBoards : public QObject {
    Q_OBJECT
private slots:
    void whole_line_keeps_a_bar_per_jump() {
        WholeNumberLine line;
        line.resize(900, 560);
        // The first target is 0, where the marker already stands, so it adds no bar: six targets
        // leave the five bars from {0, 1} to {4, 5}, and the move to 10 adds the sixth.
        for (int target : {0, 1, 2, 3, 4, 5}) {
            line.move_to(target);
            run_out(line);
        }
        line.move_to(10);
        QCOMPARE(run_out(line), 200 + 19);  // 5 -> 10: about 200 frames, then the flash
        QCOMPARE(
            spans(line.completed_segments()),
            (QList<std::pair<double, double>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 10}}));
        QVERIFY(!line.driver()->timer_active());
        save_screenshot(&line, "whole_line_at_rest_after_the_walk");
    }

    void moving_to_where_it_stands_takes_the_time_but_keeps_no_bar() {
        WholeNumberLine line;
        line.move_to(0);
        QVERIFY(line.driver()->timer_active());
        // A move of no length still runs 40 frames before its 19 frames of flash, so a step that
        // stays in place is visible for a moment.
        QCOMPARE(run_out(line), 40 + 19);
        QVERIFY(line.completed_segments().isEmpty());
    }

    void pausing_mid_move_stores_nothing_and_the_next_move_starts_there() {
        WholeNumberLine line;
        line.resize(900, 560);
        line.move_to(4);
        // Even a move of no length takes 40 frames, so after 30 the marker is still on its way.
        for (int i = 0; i < 30; ++i) line.driver()->advance_frame();
        line.stop_animation();
        // Read after the stop, so this also shows that stopping leaves the marker where it was
        // rather than at either end.
        const double between = line.motion().value;
        QVERIFY(between > 0 && between < 4);
        QVERIFY(!line.driver()->timer_active());
        QVERIFY(line.completed_segments().isEmpty());
        QVERIFY(!line.motion().running);
        save_screenshot(&line, "whole_line_paused_mid_move");
        line.move_to(6);
        QCOMPARE(line.motion().from, between);
        frames_until_arrival(line);
        // The new bar starts at the paused value, not at 0: the stretch walked before the pause
        // belongs to a move that never arrived and is not kept.
        QCOMPARE(spans(line.completed_segments()),
                 (QList<std::pair<double, double>>{{between, 6}}));
    }

    void a_new_move_during_a_move_stores_no_bar() {
        WholeNumberLine line;
        line.move_to(5);
        // 20 frames are too few to reach 5, so the next call replaces a move that is still
        // running.
        for (int i = 0; i < 20; ++i) line.driver()->advance_frame();
        line.move_to(2);
        run_out(line);
        QCOMPARE(line.completed_segments().size(), 1);  // only the move that arrived
        QCOMPARE(line.completed_segments()[0].to, 2.0);
    }

    void pausing_the_flash_freezes_it() {
        WholeNumberLine line;
        line.resize(900, 560);
        line.move_to(3);
        frames_until_arrival(line);
        // Five of the 19 flash frames, so the flash is strictly between its two ends and a stop
        // that cleared it would show.
        for (int i = 0; i < 5; ++i) line.driver()->advance_frame();
        const double flash = line.motion().flash;
        QVERIFY(flash > 0 && flash < 1);
        line.stop_animation();
        QCOMPARE(line.motion().flash, flash);
        save_screenshot(&line, "whole_line_flashing");
    }

    void moving_without_animation_places_the_marker() {
        WholeNumberLine line;
        // With false as second argument the value is set within the call: no timer starts, no
        // flash follows and no bar is kept, although the marker went from 0 to 7.
        line.move_to(7, false);
        QCOMPARE(line.motion().value, 7.0);
        QCOMPARE(line.motion().flash, 0.0);
        QVERIFY(line.completed_segments().isEmpty());
        QVERIFY(!line.driver()->timer_active());
    }

    void reset_returns_to_zero() {
        WholeNumberLine line;
        line.move_to(3);
        // The move is run to its end first, so there is a bar for reset to remove; without one the
        // check for an empty list would prove nothing.
        run_out(line);
        line.reset();
        QCOMPARE(line.target(), 0);
        QCOMPARE(line.motion().value, 0.0);
        QVERIFY(line.completed_segments().isEmpty());
        QVERIFY(!line.driver()->timer_active());
    }

    void integer_line_colours_bars_by_their_destination() {
        IntegerNumberLine line;
        line.resize(1000, 560);
        save_screenshot(&line, "integer_line_at_rest");
        // Eight targets give seven bars, because the repeated -3 goes nowhere. The bar from 3 to 0
        // has index 3, the one from 0 to -1 has index 4, and the move back to 3 below adds index
        // 7.
        for (int target : {1, 2, 3, 0, -1, -2, -3, -3}) {
            line.move_to(target);
            run_out(line);
        }
        line.move_to(3);
        for (int i = 0; i < 120; ++i) line.driver()->advance_frame();
        save_screenshot(&line, "integer_line_mid_move");
        frames_until_arrival(line);
        for (int i = 0; i < 4; ++i) line.driver()->advance_frame();
        save_screenshot(&line, "integer_line_flashing");
        const QList<Jump>& jumps = line.completed_segments();
        QCOMPARE(jumps.size(), 8);
        QCOMPARE(jumps[3].colour, QColor("#FFD54F"));  // 3 -> 0 in the colour of zero
        // The bar from 0 to -1 takes the colour of a negative destination, though it starts at
        // zero.
        QCOMPARE(jumps[4].colour, QColor("#FF7185"));
        QCOMPARE(jumps[7].colour, QColor("#38DB9A"));  // -3 -> 3 green across zero
        QCOMPARE(jumps[7].from, -3.0);
    }

    void question_line_lights_answers_in_turn() {
        QuestionNumberLine line;
        line.resize(1000, 520);
        line.configure(2, 7, false, {3, 4, 5, 6});
        // The marker waits at the lower bound 2, which is not itself an answer here.
        QCOMPARE(line.motion().value, 2.0);
        save_screenshot(&line, "question_line_at_rest");
        // Answers are counted from 0, so reveal(0) lights one answer and sends the marker to 3,
        // the first in the list.
        line.reveal(0);
        QCOMPARE(line.visible(), 1);
        QCOMPARE(line.target(), 3);
        frames_until_arrival(line);
        line.reveal(1);
        for (int i = 0; i < 15; ++i) line.driver()->advance_frame();
        save_screenshot(&line, "question_line_mid_move");
        frames_until_arrival(line);
        line.driver()->advance_frame();
        save_screenshot(&line, "question_line_flashing");
        // The four answers have indexes 0 to 3. Index 4 is ignored, and the two already lit stay
        // lit.
        line.reveal(4);  // no such answer
        QCOMPARE(line.visible(), 2);
        // Resting hides the answers and puts the marker back on 2 but keeps the list, so the same
        // question can be played again without another configure.
        line.rest();
        QCOMPARE(line.visible(), 0);
        QCOMPARE(line.answers(), (QList<int>{3, 4, 5, 6}));
        QCOMPARE(line.motion().value, 2.0);
    }

    void question_line_with_all_integers() {
        QuestionNumberLine line;
        line.resize(1000, 520);
        QList<int> all;
        // From -20 to 20 there are 41 values, so the last has index 40.
        for (int v = -20; v <= 20; ++v) all << v;
        line.configure(-20, 20, true, all);
        // Jumps straight to the last answer. The number of visible answers becomes the index plus
        // one, 41, so those before it are lit without being revealed one by one.
        line.reveal(40);
        run_out(line);
        QCOMPARE(line.visible(), 41);
        save_screenshot(&line, "question_line_41_answers");
    }

    void operation_line_walks_from_start_to_result() {
        OperationNumberLine line;
        line.resize(1000, 520);
        line.configure(-2, 2, QStringLiteral("+ 4"), QStringLiteral("#39E69C"));
        // The range reaches three units past both ends of the move: -2 - 3 = -5 and 2 + 3 = 5.
        QCOMPARE(line.shown_range(), (ShownRange{-5, 5}));
        QCOMPARE(line.motion().progress, 0.0);  // no arc yet
        save_screenshot(&line, "operation_line_at_rest");
        // The key "start" only shows the starting point and leaves the timer idle; it takes "move"
        // to set the marker walking.
        line.apply_key(QStringLiteral("start"));
        QVERIFY(!line.driver()->timer_active());
        line.apply_key(QStringLiteral("move"));
        for (int i = 0; i < 60; ++i) line.driver()->advance_frame();
        save_screenshot(&line, "operation_line_mid_move");
        frames_until_arrival(line);
        QCOMPARE(line.motion().value, 2.0);
        for (int i = 0; i < 3; ++i) line.driver()->advance_frame();
        save_screenshot(&line, "operation_line_flashing");
        // Three flash frames were stepped above, and 3 + 17 = 20, one frame more than the flash of
        // the whole-number line.
        QCOMPARE(run_out(line), 17);  // 20 frames of flash in all
        // Reset goes back to the start of the operation, -2 here, and not to zero; a progress of 0
        // also takes the arc away.
        line.reset();
        QCOMPARE(line.motion().value, -2.0);
        QCOMPARE(line.motion().progress, 0.0);
    }

    void operation_line_beyond_twenty_stays_on_the_axis() {
        OperationNumberLine line;
        line.resize(1000, 520);
        line.configure(20, 40, QStringLiteral("+ 20"), QStringLiteral("#39E69C"));
        line.begin_move();
        run_out(line);
        save_screenshot(&line, "operation_line_20_plus_20");
        // The range follows the numbers beyond twenty: 20 - 3 = 17 and 40 + 3 = 43.
        QCOMPARE(line.shown_range(), (ShownRange{17, 43}));
    }

    void operation_line_without_a_move() {
        OperationNumberLine line;
        line.resize(1000, 520);
        line.configure(3, 3, QStringLiteral("+ 0"), QStringLiteral("#39E69C"));
        line.begin_move();
        // Start and result are both 3, yet the move lasts 40 frames and is followed by the full 20
        // of flash.
        QCOMPARE(run_out(line), 40 + 20);
        QCOMPARE(line.motion().value, 3.0);
        save_screenshot(&line, "operation_line_no_move");
    }

    void sign_canvas_stages_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // The rows cover two negative factors, factors of unlike sign, and a zero beside a
        // negative factor.
        QTest::newRow("-8 x -9") << -8 << -9;
        QTest::newRow("5 x -4") << 5 << -4;
        QTest::newRow("0 x -7") << 0 << -7;
    }
    void sign_canvas_stages() {
        QFETCH(int, first);
        QFETCH(int, second);
        SignMultiplicationCanvas canvas;
        canvas.resize(1000, 560);
        const QString tag = QStringLiteral("sign_canvas_%1_%2_").arg(first).arg(second);
        // Taken before configure, so the canvas must also be able to paint with no factors given.
        save_screenshot(&canvas, tag + "empty");
        canvas.configure({first, second});
        QCOMPARE(canvas.stage(), QStringLiteral("start"));
        // Configuring shows the first card in full and hides the second, with nothing moving until
        // show_stage is called.
        QCOMPARE(canvas.card_visibility(0), 1.0);
        QCOMPARE(canvas.card_visibility(1), 0.0);
        QVERIFY(!canvas.timer()->isActive());
        for (const QString stage : {"start", "sign", "multiply", "finish"}) {
            canvas.show_stage(stage);
            QVERIFY(canvas.timer()->isActive());
            if (stage == QStringLiteral("start")) {
                canvas.advance_frame();
                QVERIFY(canvas.card_visibility(1) > 0);  // from the first tick on
                // With the tick above this makes 15 of the stage's 29, just past half, which is
                // where the second card must be fully visible.
                for (int i = 0; i < 14; ++i) canvas.advance_frame();
                QCOMPARE(canvas.card_visibility(1), 1.0);  // full by progress 0.5
            }
            // The start stage has already used 15 ticks in the checks above; counting them in lets
            // one total of 29 hold for all four stages. The limit of 1000 keeps a timer that never
            // stops from hanging the test.
            int ticks = stage == QStringLiteral("start") ? 15 : 0;
            while (canvas.timer()->isActive() && ticks < 1000) {
                canvas.advance_frame();
                ++ticks;
            }
            QCOMPARE(ticks, 29);
            save_screenshot(&canvas, tag + stage);
        }
    }

    void boards_paint_their_frame_colour() {
        WholeNumberLine line;
        line.resize(400, 560);
        const QImage image = save_screenshot(&line, "whole_line_small").toImage();
        // The column comes from the picture's own width, not from the 400 given to resize, so it
        // stays in the middle if the picture has a different pixel size.
        QCOMPARE(image.pixelColor(image.width() / 2, 10), QColor("#0A1225"));
    }
};

// Supplies a main that creates the application object before any board is built, as widgets
// require.
QTEST_MAIN(TestBoards)
#include "test_boards.moc"
