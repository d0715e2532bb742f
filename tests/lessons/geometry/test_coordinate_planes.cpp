// The coordinate plane boards: grid geometry, snapping, the animation phases, clicks and hover,
// the two-point line and the revealed graph, with pictures of each.
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include "board_test_support.h"
#include "core/text_helpers.h"
#include "lessons/geometry/clickable_plane.h"
#include "lessons/geometry/coordinate_plane.h"
#include "lessons/geometry/graph_plane.h"
#include "lessons/geometry/line_draw_plane.h"
#include "lessons/geometry/plane_geometry.h"
#include "lessons/geometry/plane_paint.h"
#include "ui/lesson_lifecycle.h"

using namespace qirvano::geometry;
using geometry_test::near_colour;
using geometry_test::shot;

namespace {

// The colour checks below compare rendered pixels with these literals, so a palette change in the
// boards has to be repeated here.
const QColor POINT_GREEN("#69F0AE");
const QColor SWEEP_BLUE("#4FC3F7");
const QColor BACKGROUND("#070D1F");

// Turns plane coordinates into a whole widget pixel, rounded to the nearest. The geometry comes
// from the widget's size at the moment of the call, so resize before asking; a pixel computed
// earlier goes stale.
QPoint pixel_of(const QWidget& w, double x, double y) {
    return plane_geometry(&w).to_pixel(x, y).toPoint();
}

}  // namespace

// Qt Test runs the private slots as test cases. A slot with the suffix _data fills a table first,
// and its partner then runs once per row, reading the columns with QFETCH. Animated boards are
// tested by starting a step and then feeding the value handler by hand, so a picture does not
// depend on timing.
class CoordinatePlanesTest : public QObject {
    Q_OBJECT
private slots:
    // The sizes are chosen so that the unit comes out as 20 exactly. In the wide row the height
    // leaves 400 pixels for 20 units, and the 922 free pixels of width leave 522 over, half on
    // each side: left is 48 + 261 = 309. The tall row does the same vertically: top is 34 + 262 =
    // 296.
    void grid_geometry_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // Wide: unit from the height, free width split equally beside the padded area.
        QTest::newRow("wide") << 1000 << 476 << 20.0 << 48.0 + (922.0 - 400.0) / 2 << 34.0;
        // Tall: unit from the width, free height split above and below.
        QTest::newRow("tall") << 478 << 1000 << 20.0 << 48.0 << 34.0 + (924.0 - 400.0) / 2;
        QTest::newRow("square padded area") << 478 << 476 << 20.0 << 48.0 << 34.0;
    }
    void grid_geometry() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, unit);
        QFETCH(double, left);
        QFETCH(double, top);
        const PlaneGeometry g = plane_geometry(w, h);
        QCOMPARE(g.unit, unit);
        QCOMPARE(g.left, left);
        QCOMPARE(g.top, top);
        QCOMPARE(g.right, left + 20 * unit);
        QCOMPARE(g.bottom, top + 20 * unit);
        QCOMPARE(g.origin(), QPointF(left + 10 * unit, top + 10 * unit));
        // Round trip through both directions of the mapping. A negative y is used because rows
        // grow downwards while y grows upwards, so a lost sign would show here.
        const QPointF back = g.to_plane(g.column(2.5), g.row(-4));
        QCOMPARE(back, QPointF(2.5, -4));
    }

    void coordinates_beyond_the_grid() {
        QWidget w;
        w.resize(1000, 476);
        const PlaneGeometry g = plane_geometry(&w);
        // The right edge is x = 10, so 3.5 units past it must read 13.5: the reverse mapping does
        // not clamp to the grid. The top edge reads y = 10.
        const QPointF beside = screen_to_coords(&w, g.right + 3.5 * g.unit, g.top);
        QCOMPARE(beside, QPointF(13.5, 10));
        // A far point maps to a bounded pixel, never an overflowing whole number.
        QCOMPARE(g.column(1e12), PIXEL_LIMIT);
        // A hugely negative y lies far below the origin, so the limit is reached on the positive
        // side. The value must be bounded before it becomes an int, since converting an
        // out-of-range double is undefined behaviour.
        QCOMPARE(whole_px(g.row(-1e300)), static_cast<int>(PIXEL_LIMIT));
    }

    // Snapping goes to the nearest half, and ties go to the even count of halves. 0.25 is 0.5
    // halves and becomes 0; 0.75 is 1.5 halves and becomes 2 halves, which is 1; 1.25 is 2.5
    // halves and also becomes 2 halves. Plain rounding away from zero would fail the 0.25 and 1.25
    // rows.
    void snapping_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snapped");
        QTest::newRow("1.3 up to half") << 1.3 << 1.5;
        QTest::newRow("1.2 down to whole") << 1.2 << 1.0;
        QTest::newRow("0.25 to even 0") << 0.25 << 0.0;
        QTest::newRow("0.75 to even 1") << 0.75 << 1.0;
        QTest::newRow("1.25 to even 1") << 1.25 << 1.0;
        QTest::newRow("1.75 to even 2") << 1.75 << 2.0;
        QTest::newRow("-0.2 to plain 0") << -0.2 << 0.0;
        QTest::newRow("-3.4 to -3.5") << -3.4 << -3.5;
    }
    void snapping() {
        QFETCH(double, value);
        QFETCH(double, snapped);
        const double s = ClickablePlane::snap(value);
        QCOMPARE(s, snapped);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign needs its own check. A negative zero
        // could otherwise reach a label as "-0". Real negatives such as -3.5 pass through the
        // second half of the condition.
        QVERIFY(!std::signbit(s) || s != 0);
    }

    // The rows fix three rules: a step outside 0 to 8 is clamped to the nearest end, a missing
    // length in phase 1 falls back to 3000 ms, and phase 5 stretches 900 ms to its minimum of
    // 1500. Phase 3 ignores the length it is given and does not animate.
    void begin_step_durations_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("animates");
        QTest::addColumn<int>("ms");
        QTest::newRow("phase 1 without a length") << 1 << 0.0 << 1 << true << 3000;
        QTest::newRow("phase 5 at least 1500") << 5 << 900.0 << 5 << true << 1500;
        QTest::newRow("phase 2 with its length") << 2 << 4200.0 << 2 << true << 4200;
        QTest::newRow("phase 3 at once") << 3 << 4200.0 << 3 << false << 0;
        QTest::newRow("12 is phase 8") << 12 << 0.0 << 8 << false << 0;
        QTest::newRow("-1 is phase 0") << -1 << 0.0 << 0 << false << 0;
    }
    void begin_step_durations() {
        QFETCH(int, step);
        QFETCH(double, duration);
        QFETCH(int, phase);
        QFETCH(bool, animates);
        QFETCH(int, ms);
        CoordinatePlane plane;
        plane.prepare_animation(3, 4, QStringLiteral("أ(3، 4)"));
        plane.begin_step(step, duration);
        QCOMPARE(plane.phase(), phase);
        QCOMPARE(plane.progress_animation()->state() == QAbstractAnimation::Running, animates);
        // An animated phase starts from progress 0, while a still one counts as finished at once,
        // so its painting sees progress 1.
        if (animates) {
            QCOMPARE(plane.progress_animation()->duration(), ms);
            QCOMPARE(plane.progress(), 0.0);
        } else {
            QCOMPARE(plane.progress(), 1.0);
        }
    }

    // The reach depends on the distance from zero, not on the sign: the rows fit the whole part
    // plus one, capped at 10. So -4 gives 5, 7.5 gives 8, and both 12 and 1e12 give 10. Zero is
    // the exception and gives 2, not 1.
    void phase_four_tick_ranges_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("origin") << 0.0 << 0.0 << 2 << 2;
        QTest::newRow("(0, -4)") << 0.0 << -4.0 << 2 << 5;
        QTest::newRow("(7.5, 12)") << 7.5 << 12.0 << 8 << 10;
        QTest::newRow("(0.3, -9.99)") << 0.3 << -9.99 << 1 << 10;
        QTest::newRow("far point") << 1e12 << 5.0 << 10 << 6;
    }
    void phase_four_tick_ranges() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, a);
        QFETCH(int, b);
        QCOMPARE(phase_four_reach(x), a);
        QCOMPARE(phase_four_reach(y), b);
    }

    // Separates two kinds of reset. Changing the points or stopping the animation returns to phase
    // 0 but keeps the target, whereas clear_points drops the points and the target together.
    void points_target_and_card_lifecycle() {
        CoordinatePlane plane;
        const LabelledPoint p{3, 4, QStringLiteral("أ(3، 4)")};
        plane.set_points({p});
        plane.prepare_animation(p.x, p.y, p.label);
        plane.begin_step(5, 2000);
        plane.set_points({p, {1, 1, QStringLiteral("ب(1، 1)")}});
        QCOMPARE(plane.phase(), 0);  // set_points stops the animation
        QCOMPARE(plane.target().label, p.label);  // the card stays
        plane.begin_step(2);
        // Invoking by name succeeds only if the method is known to the meta-object system.
        // Renaming it, or making it an ordinary method, would therefore fail here at run time
        // rather than at compile time.
        QVERIFY(QMetaObject::invokeMethod(&plane, "stop_animation"));
        QCOMPARE(plane.phase(), 0);
        QCOMPARE(plane.target().label, p.label);
        QVERIFY(QMetaObject::invokeMethod(&plane, "clear_points"));
        QVERIFY(plane.points().isEmpty());
        QVERIFY(plane.target().label.isEmpty());
        // A value that is no number leaves the progress alone.
        plane._on_progress_value(QVariant(qQNaN()));
        QCOMPARE(plane.progress(), 0.0);
    }

    // The plane is a child of the lesson, which owns and deletes it. The helper gets the lesson
    // alone and has to reach the plane from there.
    void the_close_policy_stops_the_progress_animation() {
        QWidget lesson;
        auto* plane = new CoordinatePlane(&lesson);
        plane->prepare_animation(1, 1, QStringLiteral("أ(1، 1)"));
        plane->begin_step(1, 5000);
        QVERIFY(plane->progress_animation()->state() == QAbstractAnimation::Running);
        // The 5000 ms step is still running at this point, so the stopped state below is the work
        // of this call and not a natural end.
        qirvano::stop_lesson_runtime(&lesson, true);
        QVERIFY(plane->progress_animation()->state() == QAbstractAnimation::Stopped);
        QVERIFY(plane->target().label.isEmpty());  // clear_points ran as a reset hook
    }

    void pictures_of_the_plot_phases() {
        CoordinatePlane plane;
        plane.resize(900, 640);
        plane.show();
        const LabelledPoint old{-6, -3, QStringLiteral("أ(-6، -3)")};
        const LabelledPoint p{4, 3, QStringLiteral("ب(4، 3)")};
        plane.set_points({old, p});
        plane.prepare_animation(p.x, p.y, p.label);
        QImage rest = shot(&plane, QStringLiteral("plane_rest"));
        // Pixel (5, 5) lies in the margin outside the grid, where neither lines nor labels should
        // cover the background.
        QVERIFY(near_colour(rest, QPointF(5, 5), BACKGROUND, 8));
        QVERIFY(near_colour(rest, pixel_of(plane, 4, 3), POINT_GREEN));

        plane.begin_step(1, 3000);
        // At 0.25 the sweep has reached x = 5. The two samples lie on either side of that: 2.5
        // must already be coloured and 8 must not.
        plane._on_progress_value(0.25);  // half way to the right end of the x axis
        QImage one = shot(&plane, QStringLiteral("plane_phase1"));
        QVERIFY(near_colour(one, pixel_of(plane, 2.5, 0), SWEEP_BLUE, 40));
        QVERIFY(!near_colour(one, pixel_of(plane, 8, 0), SWEEP_BLUE, 40));
        // The target is drawn by the phases alone while they run.
        QVERIFY(!near_colour(one, pixel_of(plane, 4, 3), POINT_GREEN));

        plane.begin_step(5, 3000);
        // The first half of the progress covers the way along x, the second half the way up. At
        // 0.75 the height is half of 3, so the white mark is looked for at (4, 1.5).
        plane._on_progress_value(0.75);  // along x done, half way up
        QImage five = shot(&plane, QStringLiteral("plane_phase5"));
        QVERIFY(near_colour(five, pixel_of(plane, 4, 1.5), Qt::white, 30));

        // By phase 7 the green point must be back at the target, after being absent in phase 1.
        plane.begin_step(7);
        QImage seven = shot(&plane, QStringLiteral("plane_phase7"));
        QVERIFY(near_colour(seven, pixel_of(plane, 4, 3), POINT_GREEN));

        plane.begin_step(8);
        shot(&plane, QStringLiteral("plane_phase8"));
    }

    // One point is far out in x alone and the other in both directions, so every phase from 0 to 8
    // has to cope with coordinates off the grid. The grabs are not compared with anything; the
    // test passes if painting completes.
    void far_points_paint_safely() {
        CoordinatePlane plane;
        plane.resize(600, 500);
        const LabelledPoint far{1e12, 5, QStringLiteral("أ(1e+12، 5)")};
        plane.set_points({far, {50, 70, QStringLiteral("ب(50، 70)")}});
        plane.prepare_animation(far.x, far.y, far.label);
        for (int phase = 0; phase <= 8; ++phase) {
            plane.begin_step(phase);
            plane._on_progress_value(0.6);
            (void)plane.grab();
        }
        shot(&plane, QStringLiteral("plane_far_point"));
    }

    void clicks_and_hover() {
        ClickablePlane plane;
        plane.resize(700, 600);
        plane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plane));
        QSignalSpy picked(&plane, &ClickablePlane::point_picked);
        // 3.2 snaps to 3 and 4.9 to 5. At this size a unit is about 26 pixels, so 3.2 is more than
        // a pixel away from the tie at 3.25, and rounding the click to a whole pixel cannot change
        // the result.
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 3.2, 4.9));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0][0].toDouble(), 3.0);
        QCOMPARE(picked[0][1].toDouble(), 5.0);
        // The count stays at 1: the right button must not pick a point.
        QTest::mouseClick(&plane, Qt::RightButton, {}, pixel_of(plane, 1, 1));
        QCOMPARE(picked.size(), 1);
        const PlaneGeometry g = plane_geometry(&plane);
        // A click beside the grid still picks: 2.5 units past the right edge at x = 10 gives 12.5,
        // with no clamping to the edge.
        QTest::mouseClick(&plane, Qt::LeftButton, {},
                          QPointF(g.right + 2.5 * g.unit, g.origin().y()).toPoint());
        QCOMPARE(picked.last()[0].toDouble(), 12.5);

        geometry_test::move_to(&plane, pixel_of(plane, -2.1, 1.6));
        // Checked before the dereference below, because there is no hover value until the mouse
        // has moved over the plane.
        QVERIFY(plane.hover());
        QCOMPARE(*plane.hover(), QPointF(-2, 1.5));
        const QImage hovered = shot(&plane, QStringLiteral("clickable_hover"));
        QVERIFY(near_colour(hovered, pixel_of(plane, -2, 1.5), POINT_GREEN));
        QEvent leave(QEvent::Leave);
        // sendEvent delivers synchronously, so the hover can be checked on the next line without
        // running the event loop.
        QApplication::sendEvent(&plane, &leave);
        QVERIFY(!plane.hover());
    }

    // Follows one board through its states: empty, first point, full line, new first point,
    // vertical line, cleared. The state_changed count is carried through the whole test, so an
    // extra click added anywhere shifts the final number.
    void the_line_through_two_clicks() {
        LineDrawPlane plane;
        plane.resize(760, 620);
        plane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plane));
        QSignalSpy drawn(&plane, &LineDrawPlane::line_drawn);
        QSignalSpy changed(&plane, &LineDrawPlane::state_changed);
        shot(&plane, QStringLiteral("line_no_point"));

        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 1, 1));
        QCOMPARE(*plane.first_point(), QPointF(1, 1));
        QVERIFY(!plane.second_point());
        QCOMPARE(changed.size(), 1);
        shot(&plane, QStringLiteral("line_first_point"));

        // The first point again changes nothing.
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 1.1, 0.9));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!plane.second_point());

        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 4, 2));
        QCOMPARE(drawn.size(), 1);
        // From (1, 1) to (4, 2) the slope is 1/3 and the intercept 1 - 1/3 = 2/3. Both are
        // compared as text with six significant digits, which avoids depending on the last bits of
        // the doubles.
        const auto line = drawn[0][0].value<DrawnLine>();
        QVERIFY(!line.vertical);
        QCOMPARE(qirvano::text::format_g(line.m), QStringLiteral("0.333333"));
        QCOMPARE(qirvano::text::format_g(line.c), QStringLiteral("0.666667"));
        const QImage full = shot(&plane, QStringLiteral("line_drawn"));
        // At x = -7 the line has y = -7/3 + 2/3 = -1.666667. The sample is far from both clicked
        // points, so it shows that the line runs on across the grid and is not just a segment.
        QVERIFY(near_colour(full, pixel_of(plane, -7, -1.666667), SWEEP_BLUE, 50));

        // A third click starts a new line from the clicked point.
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 2, -1));
        QCOMPARE(*plane.first_point(), QPointF(2, -1));
        QVERIFY(!plane.second_point());
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 2, 4));
        const auto vertical = drawn.last()[0].value<DrawnLine>();
        // Two points with the same x have no slope, so the flag has to be tested first and x read
        // in place of m and c.
        QVERIFY(vertical.vertical);
        QCOMPARE(vertical.x, 2.0);
        const QImage upright = shot(&plane, QStringLiteral("line_vertical"));
        QVERIFY(near_colour(upright, pixel_of(plane, 2, 9), SWEEP_BLUE, 50));

        QVERIFY(QMetaObject::invokeMethod(&plane, "clear_line"));
        QVERIFY(!plane.first_point());
        // One signal for each of the four clicks that changed something, plus one for the
        // clearing. The repeated first point adds none.
        QCOMPARE(changed.size(), 5);
    }

    void steep_lines_and_far_points() {
        LineDrawPlane plane;
        plane.resize(760, 620);
        plane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plane));
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 0, 0));
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, 1, 10));
        // y = 10x stays within the grid only while x is between -1 and 1. The 201 samples over
        // that width of 2 mean a step of 0.01, and the single run means that the line is not
        // broken up.
        const auto runs = line_runs(10, 0);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].size(), 201);  // x from -1 to 1 only
        shot(&plane, QStringLiteral("line_steep"));
        // A point above the grid gets no dot, the line through it is drawn over the grid.
        const PlaneGeometry g = plane_geometry(&plane);
        // The previous line is complete, so this click begins a new one and the next click becomes
        // its second point.
        QTest::mouseClick(&plane, Qt::LeftButton, {}, pixel_of(plane, -1, 0));
        QTest::mouseClick(&plane, Qt::LeftButton, {},
                          QPointF(g.column(0), g.top - g.unit).toPoint());
        // One unit above the top edge at y = 10 is 11. At this size the spot is about 7 pixels
        // from the widget's top, so the click still lands on the plane.
        QCOMPARE(plane.second_point()->y(), 11.0);
        shot(&plane, QStringLiteral("line_point_above_grid"));
    }

    void the_graph_reveal() {
        GraphPlane plane;
        plane.resize(900, 640);
        plane.show();
        plane.set_line(3, 0, -3, 3, QStringLiteral("ص = 3س"));
        QCOMPARE(plane.reveal(), 0.0);
        QVERIFY(plane.reveal_animation()->state() == QAbstractAnimation::Running);
        QCOMPARE(plane.reveal_animation()->duration(), 2200);
        // Stopped so that the running animation cannot overwrite the values set by hand below.
        plane.reveal_animation()->stop();
        plane._on_reveal_value(0.5);
        const QImage half = shot(&plane, QStringLiteral("graph_reveal_half"));
        // The line grows from the left: its left part shows, its right part not yet.
        QVERIFY(near_colour(half, pixel_of(plane, -2, -6), SWEEP_BLUE, 50));
        QVERIFY(!near_colour(half, pixel_of(plane, 2, 6), SWEEP_BLUE, 50));
        // No end point before 0.72.
        QVERIFY(!near_colour(half, pixel_of(plane, 3, 9), POINT_GREEN, 60));
        plane._on_reveal_value(1.0);
        const QImage full = shot(&plane, QStringLiteral("graph_reveal_full"));
        QVERIFY(near_colour(full, pixel_of(plane, 2, 6), SWEEP_BLUE, 50));
        QVERIFY(near_colour(full, pixel_of(plane, 3, 9), POINT_GREEN, 60));
        QVERIFY(near_colour(full, pixel_of(plane, -3, -9), POINT_GREEN, 60));
        plane._on_reveal_value(7.0);  // clamped
        QCOMPARE(plane.reveal(), 1.0);

        // With y = 12 the line lies wholly above the grid, so what is left to see is the band
        // marking the domain from -2 to 4 along the x axis.
        plane.set_line(0, 12, -2, 4, QStringLiteral("ص = 12"));
        plane.reveal_animation()->stop();
        plane._on_reveal_value(1.0);
        const QImage above = shot(&plane, QStringLiteral("graph_above_grid"));
        // The band still shows: the domain colour at alpha 62 over the background.
        QVERIFY(near_colour(above, pixel_of(plane, 1, 0) + QPoint(0, 5), QColor(67, 62, 43), 20));
        // The two offsets bracket the edge of the band below the axis: 5 pixels down is inside, 15
        // is outside. The expected colour follows from blending #FFD54F over the background; for
        // red, 7 + (255 - 7) * 62 / 255 is about 67.
        QVERIFY(!near_colour(above, pixel_of(plane, 1, 0) + QPoint(0, 15), QColor(67, 62, 43), 20));

        QVERIFY(QMetaObject::invokeMethod(&plane, "clear_line"));
        QVERIFY(!plane.line());
        // Without a line the reveal rests at its end value, not at 0.
        QCOMPARE(plane.reveal(), 1.0);
    }
};

// QTEST_MAIN supplies the QApplication that widgets need. The class with Q_OBJECT is defined in
// this .cpp, so the moc output has to be included after it.
QTEST_MAIN(CoordinatePlanesTest)
#include "test_coordinate_planes.moc"
