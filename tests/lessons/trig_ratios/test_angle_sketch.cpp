// The angle sketch: its sweep tick by tick, the reveal of each card, the reset hook, and
// offscreen pictures of the worked lessons stage by stage.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "lessons/trig_ratios/angle_sketch.h"
#include "lessons/trig_ratios/ratio_tables.h"
#include "support/screenshots.h"
#include "ui/lesson_lifecycle.h"

using namespace qirvano::trig_ratios;

namespace {

// Runs the sweep to its end as the 20 ms timer would; the number of ticks it took.
int finish_sweep(AngleSketch& s) {
    int ticks = 0;
    while (s.sweeping() && ticks < 100000) {
        s.tick();
        ++ticks;
    }
    return ticks;
}

}  // namespace

class TestAngleSketch : public QObject {
    Q_OBJECT
private slots:
    void new_sketch() {
        AngleSketch s;
        QCOMPARE(s.lesson().kind, SketchKind::None);
        QCOMPARE(s.lesson().stage, -1);
        QCOMPARE(s.angle(), 0.0);
        QVERIFY(s.minimumSize() == QSize(300, 270));
        QCOMPARE(s.turn_timer()->interval(), 20);
        QCOMPARE(s.turn_timer()->parent(), &s);
        s.reveal(3);  // without a lesson only a repaint
        QVERIFY(!s.sweeping());
    }

    void sweep() {
        AngleSketch s;
        s.animate_to(360, 3200);
        QCOMPARE(s.sweep_step(), 2.25);
        QVERIFY(s.sweeping());
        s.tick();
        QCOMPARE(s.angle(), 2.25);
        // 160 ticks of 2.25° in all, and one more that finds less than 2° left and stops.
        QCOMPARE(finish_sweep(s), 160);
        QCOMPARE(s.angle(), 360.0);
        // A sweep to where the ray stands ends on its first tick.
        s.animate_to(360, 1700);
        QCOMPARE(finish_sweep(s), 1);
        // Whole turns and the sign are kept: clockwise to -70.
        s.animate_to(-70, 1700);
        s.tick();
        QVERIFY(s.angle() < 360);
        finish_sweep(s);
        QCOMPARE(s.angle(), -70.0);
        // A tiny move still takes the minimum step.
        s.animate_to(-69.5, 100000);
        QCOMPARE(s.sweep_step(), 0.1);
    }

    void reveal_moves_the_ray() {
        AngleSketch s;
        s.set_lesson(SketchKind::Angle, -70, 290);
        s.reveal(1);
        QCOMPARE(s.target(), -70.0);
        finish_sweep(s);
        s.reveal(2);  // put at once on the principal angle
        QVERIFY(!s.sweeping());
        QCOMPARE(s.angle(), 290.0);
        QCOMPARE(s.step_color(1), QStringLiteral("#FF5D73"));

        // A new lesson stops the old sweep and puts the ray back at 0.
        s.set_lesson(SketchKind::Angle, 420, 60);
        s.reveal(1);
        s.tick();
        s.set_lesson(SketchKind::Ratio, 210, 210, 30);
        QVERIFY(!s.sweeping());
        QCOMPARE(s.angle(), 0.0);
        QCOMPARE(s.lesson().stage, -1);
    }

    void reset_hook() {
        QWidget window;
        auto* s = new AngleSketch(&window);
        s->set_lesson(SketchKind::Angle, 420, 60);
        s->reveal(1);
        finish_sweep(*s);
        s->reveal(2);
        finish_sweep(*s);
        QCOMPARE(s->angle(), 420.0);
        s->reveal(1);
        QVERIFY(s->sweeping());
        // The close policy's visual reset calls set_angle(0.0) by name.
        qirvano::stop_lesson_runtime(&window, true);
        QVERIFY(!s->sweeping());
        QCOMPARE(s->angle(), 0.0);
        s->set_angle(420);
        QCOMPARE(s->angle(), 60.0);
        s->set_angle(-70);
        QCOMPARE(s->angle(), 290.0);
    }

    // The worked lessons as the board shows them, each stage with its sweep ended.
    void pictures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("given");
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<double>("final_ray");
        QTest::newRow("angle_420") << int(SketchKind::Angle) << 420.0 << QList<int>{1, 2, 4} << 420.0;
        QTest::newRow("angle_-70") << int(SketchKind::Angle) << -70.0 << QList<int>{1, 2, 3} << 290.0;
        QTest::newRow("ratio_sin_210") << int(SketchKind::Ratio) << 210.0
                                       << QList<int>{1, 2, 3, 4, 5} << 210.0;
        QTest::newRow("ratio_sin_-160") << int(SketchKind::Ratio) << -160.0
                                        << QList<int>{1, 2, 3, 4, 5} << -180.0;
    }
    void pictures() {
        QFETCH(int, kind);
        QFETCH(double, given);
        QFETCH(QList<int>, stages);
        QFETCH(double, final_ray);
        AngleSketch s;
        s.setLayoutDirection(Qt::RightToLeft);
        s.resize(440, 620);
        s.set_lesson(SketchKind(kind), given, principal_angle(given),
                     SketchKind(kind) == SketchKind::Ratio ? reference_angle(given) : 0.0);
        int shown = 0;
        for (int stage = 0; stage <= stages.last(); ++stage) {
            s.reveal(stage);
            finish_sweep(s);
            if (!stages.contains(stage)) continue;
            const QImage img = qirvano::test_support::save_screenshot(
                                   &s, QStringLiteral("sketch_%1_stage%2")
                                           .arg(QString::fromLatin1(QTest::currentDataTag()))
                                           .arg(stage))
                                   .toImage();
            QVERIFY(!img.isNull());
            // The background is the card's dark blue; the gold ray is drawn.
            QCOMPARE(img.pixelColor(3, 3), QColor("#0A1225"));
            ++shown;
        }
        QCOMPARE(shown, stages.size());
        QCOMPARE(s.angle(), final_ray);
    }
};

QTEST_MAIN(TestAngleSketch)
#include "test_angle_sketch.moc"
