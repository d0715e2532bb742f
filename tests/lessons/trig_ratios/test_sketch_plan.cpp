// What the angle sketch does at each card: ray moves, colours, arcs and captions.
#include <QTest>

#include "lessons/trig_ratios/ratio_tables.h"
#include "lessons/trig_ratios/sketch_plan.h"

using namespace qirvano::trig_ratios;

namespace {

// Builds a lesson from the given angle, with the principal and reference angles computed by the
// functions under test in the ratio tables. The reference angle is filled in for a ratio lesson
// and stays 0 for the other kinds. The braces follow the field order of SketchLesson, so
// reordering its fields would change what is passed here.
SketchLesson lesson(SketchKind kind, double given, int stage = -1) {
    return {kind, stage, given, principal_angle(given),
            kind == SketchKind::Ratio ? reference_angle(given) : 0.0};
}

// Turns a move into text such as "sweep 360 3200", the target angle and the milliseconds. For a
// move that keeps the ray, target and duration are left out, so the tests do not depend on their
// values.
QString move_text(const RayMove& m) {
    if (m.kind == RayMove::Keep) return QStringLiteral("keep");
    return QStringLiteral("%1 %2 %3")
        .arg(m.kind == RayMove::Sweep ? QStringLiteral("sweep") : QStringLiteral("place"))
        .arg(m.target)
        .arg(m.ms);
}

QString arcs_text(const QList<SketchArc>& arcs) {
    QStringList out;
    for (const SketchArc& a : arcs)
        out << QStringLiteral("%1R+%2 %3→%4 %5%6")
                   .arg(a.scale)
                   .arg(a.offset)
                   .arg(a.from)
                   .arg(a.to)
                   .arg(a.colour, a.label.isEmpty() ? QString() : QStringLiteral(" ") + a.label);
    return out.join(QStringLiteral(" | "));
}

}  // namespace

// Checks the sketch's decisions as plain data, with no widget and no timer. Each test builds a
// lesson for a kind, a given angle and a stage, asks the plan for its moves, colours, arcs or
// captions, and compares them as text. The ray's position is passed in separately from the stage,
// so a half-finished turn can be tested as well as a finished one.
class TestSketchPlan : public QObject {
    Q_OBJECT
private slots:
    void moves_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("given");
        QTest::addColumn<QStringList>("moves");  // stages 0 .. 4
        const int angle = int(SketchKind::Angle);
        const int ratio = int(SketchKind::Ratio);
        // The full turn to 360 comes first and the remaining 60° follow as a second sweep.
        QTest::newRow("angle 420") << angle << 420.0
                                   << QStringList{"keep", "sweep 360 3200", "sweep 420 1700", "keep", "keep"};
        // 165 is already a principal angle, so there is nothing to split, and stages 1 to 4 repeat
        // the same sweep.
        QTest::newRow("angle 165") << angle << 165.0
                                   << QStringList{"keep", "sweep 165 1800", "sweep 165 1800",
                                                  "sweep 165 1800", "sweep 165 1800"};
        // After the clockwise sweep the ray is placed at -70 + 360 = 290 in 0 ms. Both angles have
        // the same direction, so the ray does not appear to move.
        QTest::newRow("angle -70") << angle << -70.0
                                   << QStringList{"keep", "sweep -70 1700", "place 290 0", "keep", "keep"};
        // The ray stops at the horizontal axis at 180 and then turns the remaining 30°, which is
        // the reference angle.
        QTest::newRow("ratio 210") << ratio << 210.0
                                   << QStringList{"keep", "sweep 180 2600", "sweep 210 1700", "keep", "keep"};
        QTest::newRow("ratio 60 turns straight to its angle")
            << ratio << 60.0 << QStringList{"keep", "sweep 60 2600", "keep", "keep", "keep"};
        // The ray passes its angle, reaches 360 and comes back 10°, so the second sweep again
        // covers the reference angle.
        QTest::newRow("ratio 350") << ratio << 350.0
                                   << QStringList{"keep", "sweep 360 2600", "sweep 350 1700", "keep", "keep"};
        // A negative angle is swept directly, then the ray goes on to the nearest horizontal axis:
        // from -160 to -180 is 20°, the reference angle. The next three rows follow the same rule,
        // in whichever direction that axis is nearer.
        QTest::newRow("ratio -160 on to 180")
            << ratio << -160.0 << QStringList{"keep", "sweep -160 2600", "sweep -180 1700", "keep", "keep"};
        QTest::newRow("ratio -70 back to 0")
            << ratio << -70.0 << QStringList{"keep", "sweep -70 2600", "sweep 0 1700", "keep", "keep"};
        QTest::newRow("ratio -200 back to 180")
            << ratio << -200.0 << QStringList{"keep", "sweep -200 2600", "sweep -180 1700", "keep", "keep"};
        // The principal angle is 60, in the first quadrant, but the second sweep still happens
        // because the given angle is negative. Compare the row for 60, which needs one sweep.
        QTest::newRow("ratio -300 on to 360")
            << ratio << -300.0 << QStringList{"keep", "sweep -300 2600", "sweep -360 1700", "keep", "keep"};
        QTest::newRow("no lesson") << int(SketchKind::None) << 0.0
                                   << QStringList{"keep", "keep", "keep", "keep", "keep"};
    }
    void moves() {
        QFETCH(int, kind);
        QFETCH(double, given);
        QFETCH(QStringList, moves);
        const SketchLesson l = lesson(SketchKind(kind), given);
        QStringList seen;
        for (int s = 0; s < 5; ++s) seen << move_text(reveal_move(l, s));
        QCOMPARE(seen, moves);
    }

    // The eight colours belong to stages -1 to 6, so the colour for stage s is at position s + 1.
    void colours_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("given");
        QTest::addColumn<QString>("colours");  // stages -1 .. 6
        const int angle = int(SketchKind::Angle);
        const int ratio = int(SketchKind::Ratio);
        QTest::newRow("angle 420") << angle << 420.0
                                   << "#69F0AE #69F0AE #4F8CFF #FFD54F #69F0AE #69F0AE #69F0AE #69F0AE";
        // The colours of stages 1 and 2 match those of the two arcs that the -70 rows in
        // arcs_data() expect.
        QTest::newRow("angle -70") << angle << -70.0
                                   << "#69F0AE #69F0AE #FF5D73 #4DD0E1 #69F0AE #69F0AE #69F0AE #69F0AE";
        // The last colour change comes at stage 4 here and at stage 5 for 210. That is also where
        // the θ caption appears in captions_data().
        QTest::newRow("ratio -160") << ratio << -160.0
                                    << "#4F8CFF #4F8CFF #FF5D73 #FFD54F #4F8CFF #4DD0E1 #4DD0E1 #4DD0E1";
        QTest::newRow("ratio 210") << ratio << 210.0
                                   << "#4F8CFF #4F8CFF #4F8CFF #FFD54F #4F8CFF #4F8CFF #4DD0E1 #4DD0E1";
        QTest::newRow("angle 165") << angle << 165.0
                                   << "#4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF";
        QTest::newRow("no lesson") << int(SketchKind::None) << 0.0
                                   << "#4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF #4F8CFF";
    }
    void colours() {
        QFETCH(int, kind);
        QFETCH(double, given);
        const SketchLesson l = lesson(SketchKind(kind), given);
        QStringList seen;
        for (int s = -1; s <= 6; ++s) seen << step_color(l, s);
        QTEST(seen.join(u' '), "colours");
    }

    // The rows give the stage and the ray's current angle, because an arc that is being drawn ends
    // at the ray and not at its target.
    void arcs_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("given");
        QTest::addColumn<int>("stage");
        QTest::addColumn<double>("ray");
        QTest::addColumn<QString>("arcs");
        const int angle = int(SketchKind::Angle);
        const int ratio = int(SketchKind::Ratio);
        // The ray is at 200 on its way to 360: both arcs stop at 200 while the label already names
        // the whole turn.
        QTest::newRow("420 stage 1") << angle << 420.0 << 1 << 200.0
                                     << "1R+8 0→200 #4F8CFF | 0.56R+0 0→200 #4F8CFF 360°";
        // The first arc is now complete at 360 and the second follows the ray; its label is 420 -
        // 360 = 60.
        QTest::newRow("420 stage 2")
            << angle << 420.0 << 2 << 420.0
            << "1R+8 0→360 #4F8CFF | 1R+15 360→420 #FFD54F | 0.56R+0 0→360 #4F8CFF 360° | "
               "0.74R+0 360→420 #FFD54F 60°";
        QTest::newRow("-70 stage 1") << angle << -70.0 << 1 << -70.0
                                     << "1R+8 0→-70 #FF5D73 | 0.6R+0 0→-70 #FF5D73 -70°";
        // Both ways of reaching the same direction are shown from 0: 70° clockwise and 290°
        // counterclockwise.
        QTest::newRow("-70 stage 2")
            << angle << -70.0 << 2 << 290.0
            << "1R+8 0→-70 #FF5D73 | 1R+15 0→290 #4DD0E1 | 0.58R+0 0→-70 #FF5D73 -70° | "
               "0.77R+0 0→290 #4DD0E1 290°";
        // A ratio lesson labels the sizes without a sign, 160° and 20°, whereas an angle lesson
        // keeps the minus, as in -70° above.
        QTest::newRow("ratio -160 stage 2")
            << ratio << -160.0 << 2 << -180.0
            << "1R+8 0→-160 #FF5D73 | 1R+15 -160→-180 #FFD54F | 0.57R+0 0→-160 #FF5D73 160° | "
               "0.76R+0 -160→-180 #FFD54F 20°";
        QTest::newRow("ratio -70 stage 2: the gold badge is the reference angle")
            << ratio << -70.0 << 2 << 0.0
            << "1R+8 0→-70 #FF5D73 | 1R+15 -70→0 #FFD54F | 0.57R+0 0→-70 #FF5D73 70° | "
               "0.76R+0 -70→0 #FFD54F 70°";
        QTest::newRow("ratio 210 stage 1") << ratio << 210.0 << 1 << 180.0
                                           << "1R+8 0→180 #4F8CFF | 0.57R+0 0→180 #4F8CFF 180°";
        // The arcs of stage 2 are still there at a later stage.
        QTest::newRow("ratio 210 stage 5")
            << ratio << 210.0 << 5 << 210.0
            << "1R+8 0→180 #4F8CFF | 1R+15 180→210 #FFD54F | 0.57R+0 0→180 #4F8CFF 180° | "
               "0.76R+0 180→210 #FFD54F 30°";
        QTest::newRow("ratio 60 has no arcs") << ratio << 60.0 << 3 << 60.0 << "";
        QTest::newRow("angle 165 has no arcs") << angle << 165.0 << 3 << 165.0 << "";
        QTest::newRow("stage 0 has no arcs") << angle << 420.0 << 0 << 0.0 << "";
    }
    void arcs() {
        QFETCH(int, kind);
        QFETCH(double, given);
        QFETCH(int, stage);
        QFETCH(double, ray);
        QTEST(arcs_text(sketch_arcs(lesson(SketchKind(kind), given, stage), ray)), "arcs");
    }

    // An arc gets one segment for every two degrees, in either direction: 360 gives 180 and 70
    // gives 35. A span of 1° is raised to the minimum of 2.
    void arc_points() {
        QCOMPARE(arc_segments(0, 360), 180);
        QCOMPARE(arc_segments(0, -70), 35);
        QCOMPARE(arc_segments(10, 11), 2);
        // An arc of a million degrees paints as one turn.
        QCOMPARE(arc_segments(360, 1e6), 180);
        // The painted end is held to one turn from the start, 360 + 360 = 720. The next two lines
        // check that the direction is kept and that a shorter arc is left alone.
        QCOMPARE(painted_arc_end(360, 1e6), 720.0);
        QCOMPARE(painted_arc_end(0, -1e6), -360.0);
        QCOMPARE(painted_arc_end(0, 300), 300.0);
    }

    // An empty text means that the caption is not shown at that stage.
    void captions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("given");
        QTest::addColumn<int>("stage");
        QTest::addColumn<double>("ray");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("ray_caption");
        const int angle = int(SketchKind::Angle);
        const int ratio = int(SketchKind::Ratio);
        // The ray has reached 360, but the banner for the completed turn waits for stage 2.
        QTest::newRow("420 stage 1") << angle << 420.0 << 1 << 360.0 << "" << "" << ""
                                     << "قيمة الشعاع: 360°";
        QTest::newRow("420 stage 2") << angle << 420.0 << 2 << 420.0
                                     << "اكتملت دورة 360° (عكس عقارب الساعة)" << "" << ""
                                     << "قيمة الشعاع: 420°";
        QTest::newRow("420 stage 4") << angle << 420.0 << 4 << 420.0
                                     << "اكتملت دورة 360° (عكس عقارب الساعة)"
                                     << "الزاوية الأساسية = 60°" << "" << "قيمة الشعاع: 420°";
        QTest::newRow("-70 stage 1") << angle << -70.0 << 1 << -70.0 << "" << "" << ""
                                     << "قيمة الشعاع: -70°";
        QTest::newRow("-70 stage 3") << angle << -70.0 << 3 << 290.0 << ""
                                     << "الزاوية الأساسية = 290°" << "" << "قيمة الشعاع: 290°";
        // One whole turn fits into -400, and its negative sign selects the clockwise wording. The
        // ray stands at 320, since -400 + 720 = 320.
        QTest::newRow("-400 turns clockwise") << angle << -400.0 << 2 << 320.0
                                              << "اكتملت دورة 360° (مع عقارب الساعة)" << "" << ""
                                              << "قيمة الشعاع: 320°";
        QTest::newRow("ratio 210 stage 4") << ratio << 210.0 << 4 << 210.0 << "" << "" << ""
                                           << "قيمة الشعاع: 210°";
        QTest::newRow("ratio 210 stage 5") << ratio << 210.0 << 5 << 210.0 << ""
                                           << "الزاوية الأساسية = 210°" << "θ = 30°"
                                           << "قيمة الشعاع: 210°";
        // The ray caption reports where the ray stands, -180, while the principal angle is -160 +
        // 360 = 200 and θ is 200 - 180 = 20.
        QTest::newRow("ratio -160 stage 4") << ratio << -160.0 << 4 << -180.0 << ""
                                            << "الزاوية الأساسية = 200°" << "θ = 20°"
                                            << "قيمة الشعاع: -180°";
    }
    void captions() {
        QFETCH(int, kind);
        QFETCH(double, given);
        QFETCH(int, stage);
        QFETCH(double, ray);
        const SketchCaptions c = sketch_captions(lesson(SketchKind(kind), given, stage), ray);
        QTEST(c.banner, "banner");
        QTEST(c.principal, "principal");
        QTEST(c.theta, "theta");
        QTEST(c.ray, "ray_caption");
    }

    // The dashed line to 180 belongs to angles whose reference is measured from that side: 210,
    // and -160 with its principal angle 200. For 60 and 300 the reference is measured from 0 or
    // 360, so it is absent.
    void dashed_reference_line() {
        QVERIFY(!sketch_captions(lesson(SketchKind::Ratio, 60, 5), 60).dashed_to_180);
        QVERIFY(sketch_captions(lesson(SketchKind::Ratio, 210, 5), 210).dashed_to_180);
        QVERIFY(!sketch_captions(lesson(SketchKind::Ratio, 300, 5), 300).dashed_to_180);
        QVERIFY(sketch_captions(lesson(SketchKind::Ratio, -160, 4), -180).dashed_to_180);
    }
};

QTEST_GUILESS_MAIN(TestSketchPlan)
#include "test_sketch_plan.moc"
