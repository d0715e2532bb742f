// The boards' motion model and the stretches of axis they show: frames per move and per
// flash, the eased path, and the shown ranges of the question and operation lines.
#include <QTest>

#include "lessons/number_line/jump_lines.h"
#include "lessons/number_line/line_ranges.h"
#include "lessons/number_line/motion.h"

using namespace qirvano::number_line;

// Lets a ShownRange travel through QTest's data table, which holds its values as QVariant. The
// macro has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(ShownRange)

namespace {

// Frames until the move ends, then until the flash is out.
std::pair<int, int> frames_of(double from, double to, double increment, double decay) {
    // The arrival frame belongs to the move count; the flash is counted from the frame after it.
    // Both loops are capped, so a motion that never ends gives a wrong count instead of a hanging
    // test.
    Motion m;
    place(m, from);
    begin_move(m, to, increment);
    int move = 0;
    while (m.running && move < 100000) {
        step_motion(m, decay);
        ++move;
    }
    // Counts the frames that still report active; the one that first reports inactive ends the
    // loop uncounted, hence the + 1 below. A flash of 19 is 18 active frames and that last one.
    int flash = 0;
    while (step_motion(m, decay).active && flash < 1000) ++flash;
    return {move, flash + 1};
}

}  // namespace

// QTest runs each slot once per row of the slot with the same name plus _data, so the two must be
// renamed together. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class TestMotion : public QObject {
    Q_OBJECT
private slots:
    void frames_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("increment");
        QTest::addColumn<double>("decay");
        QTest::addColumn<int>("move_frames");
        QTest::addColumn<int>("flash_frames");
        // Sets the scale for the rows with MOVE_INCREMENT: 40 frames per unit. Five units take 5 ×
        // 40 = 200 frames, six leftwards 240 and four 160, while distances under one unit, zero
        // included, are timed as a full unit.
        QTest::newRow("one unit") << 0.0 << 1.0 << MOVE_INCREMENT << FLASH_DECAY << 40 << 19;
        QTest::newRow("5 to 10 in one eased motion")
            << 5.0 << 10.0 << MOVE_INCREMENT << FLASH_DECAY << 200 << 19;
        QTest::newRow("standing still still takes a unit's time")
            << 3.0 << 3.0 << MOVE_INCREMENT << FLASH_DECAY << 40 << 19;
        QTest::newRow("half a unit, never shorter")
            << 0.0 << 0.5 << MOVE_INCREMENT << FLASH_DECAY << 40 << 19;
        QTest::newRow("leftwards") << 3.0 << -3.0 << MOVE_INCREMENT << FLASH_DECAY << 240 << 19;
        QTest::newRow("question line")
            << 0.0 << 1.0 << QUESTION_MOVE_INCREMENT << FLASH_DECAY << 38 << 19;
        QTest::newRow("operation line flash")
            << -2.0 << 2.0 << MOVE_INCREMENT << OPERATION_FLASH_DECAY << 160 << 20;
    }
    void frames() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, increment);
        QFETCH(double, decay);
        QFETCH(int, move_frames);
        QFETCH(int, flash_frames);
        const auto counted = frames_of(from, to, increment, decay);
        QCOMPARE(counted.first, move_frames);
        QCOMPARE(counted.second, flash_frames);
    }

    void eased_path_starts_fast_and_lands_exactly() {
        Motion m;
        begin_move(m, 10, MOVE_INCREMENT);
        step_motion(m, FLASH_DECAY);
        const double first = m.value;
        // Ten units of distance are spread over ten units of time, so a steady walk would cover
        // just MOVE_INCREMENT in its first frame; easing out has to cover more.
        QVERIFY(first > 10 * MOVE_INCREMENT / 10);  // ahead of a linear walk
        FrameResult r;
        while (!(r = step_motion(m, FLASH_DECAY)).arrived) {
        }
        QCOMPARE(m.value, 10.0);
        QCOMPARE(m.flash, 1.0);
        QVERIFY(!m.running);
        // The frame that arrives also lights the flash at 1.0, so it must still report active or
        // the flash would never be drawn.
        QVERIFY(r.active);
        // 1 − (1 − 0.5)³ = 1 − 0.125 = 0.875.
        QCOMPARE(ease_out_cubic(0.5), 0.875);
    }

    void a_new_move_starts_where_the_marker_stands() {
        Motion m;
        begin_move(m, 4, MOVE_INCREMENT);
        // Four units take 160 frames, so after 30 the marker is surely still on its way.
        for (int i = 0; i < 30; ++i) step_motion(m, FLASH_DECAY);
        const double between = m.value;
        QVERIFY(between > 0 && between < 4);
        // Turning back midway must take the current position as the new start; starting from 4 or
        // from 0 would make the marker jump.
        begin_move(m, 0, MOVE_INCREMENT);
        QCOMPARE(m.from, between);
        QCOMPARE(m.progress, 0.0);
        QCOMPARE(m.flash, 0.0);
    }

    void question_ranges_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<ShownRange>("shown");
        QTest::newRow("0 and 0") << 0 << 0 << ShownRange{-2, 6};
        QTest::newRow("18 and 20") << 18 << 20 << ShownRange{0, 20};
        QTest::newRow("-1 and -1") << -1 << -1 << ShownRange{-10, 1};
        // Bounds given the wrong way round still yield a usable range, here the same -2 to 6 as
        // for 0 and 0.
        QTest::newRow("lower bound above the upper") << 0 << -2 << ShownRange{-2, 6};
        QTest::newRow("2 and 7") << 2 << 7 << ShownRange{0, 10};
        QTest::newRow("-20 and 20") << -20 << 20 << ShownRange{-20, 20};
    }
    void question_ranges() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(ShownRange, shown);
        QCOMPARE(question_range(low, high), shown);
    }

    void operation_ranges_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("result");
        QTest::addColumn<ShownRange>("shown");
        QTest::newRow("-2 + 4") << -2 << 2 << ShownRange{-5, 5};
        QTest::newRow("20 + 20 stays on the axis") << 20 << 40 << ShownRange{17, 43};
        QTest::newRow("-20 - 20") << -20 << -40 << ShownRange{-43, -17};
        // Three units of margin on each side give 16 to 23, only 7 units, so the right end moves
        // on to 24. With no move at 3 the margins give 0 to 6, widened in the same way to 8.
        QTest::newRow("19 to 20 widened to 8 units") << 19 << 20 << ShownRange{16, 24};
        QTest::newRow("no move") << 3 << 3 << ShownRange{0, 8};
    }
    void operation_ranges() {
        QFETCH(int, start);
        QFETCH(int, result);
        QFETCH(ShownRange, shown);
        QCOMPARE(operation_range(start, result), shown);
    }

    void targets_stay_on_the_line_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("target");
        QTest::newRow("whole, above") << 0 << 12.0 << 10;
        QTest::newRow("whole, below") << 0 << -3.0 << 0;
        QTest::newRow("whole, truncated") << 0 << 3.9 << 3;
        QTest::newRow("integer, below") << -10 << -15.0 << -10;
        QTest::newRow("integer, truncated towards zero") << -10 << -2.7 << -2;
        // NaN compares false with both ends and has no defined conversion to int, so it needs a
        // settled result: 0, which is also the low end of this track.
        QTest::newRow("not a number") << 0 << qQNaN() << 0;
    }
    void targets_stay_on_the_line() {
        QFETCH(int, low);
        QFETCH(double, value);
        QFETCH(int, target);
        QCOMPARE(JumpTrack(low, 10).clamp(value), target);
    }
};

QTEST_MAIN(TestMotion)
#include "test_motion.moc"
