// The interval and inequality boards: how each phase starts (at once or animated, for how
// long), where values lie and what is painted at each phase for a finite, a half-infinite
// and a two-bound example, including ends far off the axis and bounds near the largest
// double; every phase is saved as a picture to look at.
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/inequality_texts.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_reader.h"
#include "support/screenshots.h"
#include "ui/lesson_lifecycle.h"

using namespace qirvano;
using namespace qirvano::intervals;
using test_support::save_screenshot;

namespace {

// Stops the whole run on a refused example, since a board without its interval would make the
// later checks meaningless.
IntervalInfo interval(const QString& typed) {
    const auto info = _normalise_interval(typed);
    if (!info) qFatal("the example does not read");
    return *info;
}

// Parsing alone does not complete the record: its interval is worked out from the parsed data and
// stored in it before the board gets it.
InequalityRecord inequality(const QString& typed) {
    auto r = parse_inequality(typed);
    if (!r) qFatal("the example does not read");
    r->interval = _interval_from_data(*r);
    return *r;
}

// The phase shown with its animation run to the end.
void show_whole(PhaseBoard& board, int phase) {
    // Jumping to the end of the duration finishes the animation at once, with no event loop and no
    // waiting. Phases that start complete have no running animation and are left as they are.
    board.begin_step(phase);
    if (board.animation()->state() == QAbstractAnimation::Running)
        board.animation()->setCurrentTime(board.animation()->duration());
}

// The phase shown with its animation part of the way.
void show_at(PhaseBoard& board, int phase, double fraction) {
    // The fraction is one of time, not of progress: 0.3 of 2200 ms is about 660 ms, and easing has
    // by then carried t further than 0.3. There is no check for a running animation, so pass
    // phases that animate.
    board.begin_step(phase);
    board.animation()->setCurrentTime(static_cast<int>(board.animation()->duration() * fraction));
}

// grab paints the widget straight away even though it is never shown. Pixel positions match widget
// positions as long as the device pixel ratio is 1.
QImage picture(QWidget& board) { return board.grab().toImage(); }

// How close a pixel is to a colour (0: the same).
int distance(QRgb pixel, const QColor& colour) {
    // The sum of the three channel differences, from 0 to 765; alpha is ignored.
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
           std::abs(qBlue(pixel) - colour.blue());
}

// The tolerance covers the three channels together and leaves room for smoothed edges: differences
// of 20, 8 and 11 add up to 39 and pass at 60. Positions are cut to whole pixels and must lie
// inside the image.
bool near(const QImage& image, double x, double y, const char* colour, int tolerance = 60) {
    return distance(image.pixel(static_cast<int>(x), static_cast<int>(y)), QColor(colour)) <=
           tolerance;
}

}  // namespace

// Both boards are driven the same way: set the data, begin a phase, then read phase and t or
// paint. The tests move the animation by hand, so no result depends on timing. The state tests
// come before the picture tests, which rely on phases starting as checked there.
class TestIntervalsBoards : public QObject {
    Q_OBJECT
private slots:
    void interval_phases_start_as_the_lesson_expects() {
        NumberLine line;
        QVERIFY(line.minimumSize() == QSize(640, 280));
        QCOMPARE(line.phase(), 0);
        line.set_interval(interval(QStringLiteral("(2 ، 5]")));
        QCOMPARE(line.phase(), 0);
        // Setting an interval leaves t at 1, a finished picture for phase 0. The inequality board
        // differs: its t is 0 after set_data.
        QCOMPARE(line.t(), 1.0);
        // Each phase begins while the animation of the one before is still running, so this also
        // checks that a new phase restarts t from 0.
        for (int phase = 1; phase <= 4; ++phase) {
            line.begin_step(phase);
            QCOMPARE(line.t(), 0.0);
            QCOMPARE(line.animation()->state(), QAbstractAnimation::Running);
            QCOMPARE(line.animation()->duration(), 2200);
            QCOMPARE(line.animation()->easingCurve().type(), QEasingCurve::OutCubic);
        }
        // A requested duration has a floor: 500 ms becomes 900, while 3000 below is taken as
        // given.
        line.begin_step(2, 500);
        QCOMPARE(line.animation()->duration(), 900);
        line.begin_step(2, 3000);
        QCOMPARE(line.animation()->duration(), 3000);
        // The animation of phase 2 is still running at this point. The last phase must stop it, or
        // t would go on changing under a finished picture.
        line.begin_step(5);
        QCOMPARE(line.t(), 1.0);
        QCOMPARE(line.animation()->state(), QAbstractAnimation::Stopped);
        // Phases out of range are held to 0..5, so 9 shows the last phase and -1 the first.
        line.begin_step(9);
        QCOMPARE(line.phase(), 5);
        line.begin_step(-1);
        QCOMPARE(line.phase(), 0);
        line.clear();
        QVERIFY(!line.info());
        QCOMPARE(line.t(), 0.0);
    }

    void inequality_phases_start_as_the_lesson_expects() {
        InequalityBoard board;
        QVERIFY(board.minimumSize() == QSize(640, 300));
        QCOMPARE(board.xmin(), -10.0);
        QCOMPARE(board.xmax(), 10.0);
        board.set_data(inequality(QStringLiteral("س < 4")));
        // The range follows the bound: 4 turns the initial -10..10 into -7..9, sixteen units wide.
        QCOMPARE(board.xmin(), -7.0);
        QCOMPARE(board.xmax(), 9.0);
        QCOMPARE(board.t(), 0.0);
        for (int phase = 1; phase <= 8; ++phase) {
            board.begin_step(phase);
            // Two of the eight phases move; the others are complete as soon as they begin.
            const bool animated = phase == 4 || phase == 6;
            QCOMPARE(board.animation()->state() == QAbstractAnimation::Running, animated);
            QCOMPARE(board.t(), animated ? 0.0 : 1.0);
            if (animated) QCOMPARE(board.animation()->duration(), 2000);
        }
        show_at(board, 6, 0.5);
        const double midway = board.t();
        QVERIFY(midway > 0.5 && midway < 1.0);  // eased: past half way at half the time
        board.stop_animation();
        QCOMPARE(board.animation()->state(), QAbstractAnimation::Stopped);
        // Stopping freezes the picture where it is. It neither finishes the phase nor takes it
        // back to the start.
        QCOMPARE(board.t(), midway);
        // None keeps the range; the close policy's reset hook takes the record away.
        board.set_data(std::nullopt);
        QCOMPARE(board.xmin(), -7.0);
        // Data is set again so that the reset has a record to take away; after the line above, the
        // check would prove nothing.
        board.set_data(inequality(QStringLiteral("س < 4")));
        stop_lesson_runtime(&board, true);
        QVERIFY(!board.data());
        QCOMPARE(board.phase(), 0);
    }

    void inequality_positions() {
        InequalityBoard board;
        // With 60 pixels of margin on each side, 1080 pixels carry 16 units, 67.5 each: the value
        // 1 lies at 60 + 8 × 67.5 = 600.
        board.resize(1200, 500);
        board.set_data(inequality(QStringLiteral("س < 4")));  // -7 .. 9
        QCOMPARE(board.px(-7), 60.0);
        QCOMPARE(board.px(9), 1140.0);
        QCOMPARE(board.px(1), 600.0);
        // Far off the axis: held a little outside the board.
        QCOMPARE(board.px(1e9), 1240.0);
        // The hold is 40 pixels past either edge, hence -40 here and 1200 + 40 above. Without it,
        // drawing would get coordinates of any size.
        QCOMPARE(board.px(-1e300), -40.0);
        // The longest bound a pupil may type: fifteen digits.
        board.set_data(inequality(QStringLiteral("س > ") + QString(15, u'9')));
        QVERIFY(std::isfinite(board.px(board.data()->nums[0])));
        // For a bound this long no exact ticks are fixed, just a limit on how many there may be.
        QVERIFY(board.ticks().size() <= 21);
    }

    // Seven-digit labels on the narrowest board: fewer ticks, each label clear of the next.
    void tick_labels_leave_room() {
        InequalityBoard board;
        board.set_data(inequality(QStringLiteral("0 < س < 1000000")));
        board.resize(1200, 500);
        // The ticks depend on the width at the moment of the call: the same data gives 11 here and
        // fewer after the next resize.
        QCOMPARE(board.ticks().size(), 11);
        board.resize(640, 300);
        const QList<double> ticks = board.ticks();
        // At least two ticks are needed for the spacing measured below.
        QVERIFY(ticks.size() >= 2 && ticks.size() < 11);
        const QFontMetricsF metrics(board.font());
        // The advance is measured in the board's own font and scaled to 9 points: 60 pixels at 12
        // points count as 45. This needs a font sized in points, since Qt reports -1 for one sized
        // in pixels.
        const double label =
            metrics.horizontalAdvance(QStringLiteral("1000000")) * 9.0 / board.font().pointSizeF();
        QVERIFY(board.px(ticks[1]) - board.px(ticks[0]) > label);
        board.set_data(inequality(QStringLiteral("س < 4")));
        // Short labels keep one tick per whole number from -7 to 9 even at 640 pixels, where a
        // unit is 32.5 pixels wide.
        QCOMPARE(board.ticks().size(), 17);
    }

    void interval_pictures_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("finite") << "(2 ، 5]"
                                << "finite";
        QTest::newRow("half-infinite") << "(-∞ ، 1)"
                                       << "half_infinite";
        QTest::newRow("up to closed infinity") << "[3 ، ∞]"
                                               << "closed_infinity";
        QTest::newRow("infinity in letters") << "(-inf ، 1)"
                                             << "letters";
        // The axis runs from -10 to 10, so 50 has no place of its own on it.
        QTest::newRow("ends beyond the axis") << "(3 ، 50)"
                                              << "beyond";
        // The distance between these ends, 2.7e308, is more than a double can hold, although each
        // end fits. Arithmetic on their difference would give infinity.
        QTest::newRow("ends near the largest double") << "[-1e308 ، 1.7e308]"
                                                      << "huge";
    }
    // No pixel is checked here; the run shows that each phase paints without trouble and leaves
    // pictures for the eye. Phases 2 and 4 are also caught in mid-animation, then begun again and
    // shown whole. The row's name is part of the file name, so rows do not overwrite each other.
    void interval_pictures() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        NumberLine line;
        line.resize(1000, 320);
        line.set_interval(interval(typed));
        for (int phase = 0; phase <= 5; ++phase) {
            if (phase == 2 || phase == 4) {
                show_at(line, phase, 0.3);
                save_screenshot(
                    &line, QStringLiteral("interval_%1_phase%2_animating").arg(name).arg(phase));
            }
            show_whole(line, phase);
            save_screenshot(&line, QStringLiteral("interval_%1_phase%2").arg(name).arg(phase));
        }
    }

    void interval_picture_details() {
        NumberLine line;
        // 800 pixels less two margins of 60 leave 680 for 20 units, 34 each. The end at 1 is
        // therefore at 60 + 34 × 11 = 434, the number used below.
        line.resize(800, 300);  // x = 60 + 34 (v + 10), y0 = 150
        line.set_interval(interval(QStringLiteral("(-∞ ، 1)")));
        show_whole(line, 3);
        QImage image = picture(line);
        QVERIFY(near(image, 434 + 9, 150 - 1, "#FF8A65"));   // the open circle at 1
        QVERIFY(near(image, 434, 150 + 4, "#070D1F", 20));   // hollow
        // Negated, a larger tolerance is the stricter check: the pixel must be more than 200 away
        // from the ring's yellow.
        QVERIFY(!near(image, 60, 150 - 9, "#FFD54F", 200));  // no ring at "-∞"
        show_whole(line, 4);
        image = picture(line);
        // x = 200 is about -5.9, inside the interval, and x = 600 about 5.9, outside it. Both are
        // taken 12 pixels above the line so that the line itself is not hit.
        QVERIFY(near(image, 200, 150 - 12, "#1D4460", 30));  // the band from the axis start
        QVERIFY(near(image, 600, 150 - 12, "#0A1225", 40));  // nothing past the end
        show_whole(line, 5);
        image = picture(line);
        // Where the strokes of the text fall depends on the font, so a strip around the middle is
        // searched and one green pixel is enough.
        bool written = false;  // the written interval in green above the line
        for (int x = 300; x < 500 && !written; ++x)
            for (int y = 22; y < 48 && !written; ++y) written = near(image, x, y, "#69F0AE", 30);
        QVERIFY(written);

        // An infinity in letters is drawn differently from the sign: it gets a ring at the start
        // of the axis, x = 60, where "-∞" has none.
        line.set_interval(interval(QStringLiteral("(-inf ، 1)")));
        show_whole(line, 2);
        image = picture(line);
        QVERIFY(near(image, 60, 150 - 9, "#FFD54F", 60));  // the ring at -10 for "-inf"
    }

    void inequality_pictures_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("half-infinite, open") << "س < 4"
                                             << "below";
        QTest::newRow("half-infinite, closed decimal") << "س ≥ -2.5"
                                                       << "above";
        QTest::newRow("two bounds") << "-2 ≤ س < 3"
                                    << "between";
        // Seven-digit labels, the case in which the ticks have to thin out.
        QTest::newRow("two bounds far apart") << "0 < س < 1000000"
                                              << "wide";
        QTest::newRow("a bound of fifteen digits, the longest read")
            << "س ≤ " + QString(15, u'9') << "huge";
    }
    void inequality_pictures() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        InequalityBoard board;
        board.resize(1000, 340);
        board.set_data(inequality(typed));
        // Phases 4 and 6 are the animated ones on this board, so show_at is used for these two
        // alone.
        for (int phase = 0; phase <= 8; ++phase) {
            if (phase == 4 || phase == 6) {
                show_at(board, phase, 0.3);
                save_screenshot(
                    &board, QStringLiteral("inequality_%1_phase%2_animating").arg(name).arg(phase));
            }
            show_whole(board, phase);
            save_screenshot(&board, QStringLiteral("inequality_%1_phase%2").arg(name).arg(phase));
        }
    }

    void inequality_picture_details() {
        InequalityBoard board;
        board.resize(1200, 500);  // -7 .. 9: px(v) = 60 + (v + 7) 67.5, y0 = 250
        board.set_data(inequality(QStringLiteral("س < 4")));
        show_whole(board, 1);
        QImage image = picture(board);
        // The point lies at the height of the axis, so a line drawn too early would be hit.
        QVERIFY(near(image, 600, 250, "#0A1225", 40));  // phase 1: background alone
        show_whole(board, 4);
        image = picture(board);
        // 4 is 11 units from the left end at -7, which gives 802.5. The rim of the circle is
        // sampled 9 pixels to the right of that.
        const double four = 60 + 11 * 67.5;
        QVERIFY(near(image, four + 9, 250 - 1, "#FF8A65"));  // open circle at 4
        show_whole(board, 7);
        image = picture(board);
        // x = 300 is about -3.4 and x = 1000 about 6.9, one on each side of the bound at 4.
        QVERIFY(near(image, 300, 250 - 11, "#1D4460", 30));             // shaded below 4
        QVERIFY(near(image, 1000, 250 - 11, "#0A1225", 40));            // not above it
        QVERIFY(near(image, board.px(-6.5) - 10, 250, "#B39DDB", 40));  // the arrow to the left

        // The same board takes a new record without being cleared first. With a bound on both
        // sides the solution runs off neither end, so no arrow belongs to it.
        board.set_data(inequality(QStringLiteral("-2 ≤ س < 3")));
        show_whole(board, 7);
        image = picture(board);
        QVERIFY(!near(image, board.px(-7) - 10, 250, "#B39DDB", 60));  // no arrow between
    }
};

// Unlike the test of the texts, this one creates widgets, which need an application object before
// the first is built.
QTEST_MAIN(TestIntervalsBoards)
#include "test_intervals_boards.moc"
