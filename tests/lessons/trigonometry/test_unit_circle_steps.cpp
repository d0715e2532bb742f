// The unit circle board's step lines, reveal schedule and reveal counts, without painting.
#include <QTest>

#include "lessons/trigonometry/trig_narration.h"
#include "lessons/trigonometry/unit_circle_steps.h"
#include "trig_test_helpers.h"

using namespace qirvano::trig;
using test::read_equation;

class TestUnitCircleSteps : public QObject {
    Q_OBJECT
private slots:
    void sine_half_lines() {
        const TrigEquation eq = read_equation(QStringLiteral("جا س = 0.5"));
        const BoardSteps steps = build_board_steps(eq, solutions_for(eq));
        const QStringList expected{
            "جا⁻¹(0.5)=30.00  (بالآلة الحاسبة)",
            "30.00°",
            "الربع الأول س = 30.00°",
            "الربع الثاني س = 180-30.00° = 150.00°",
            "الحل: 30.00° أو 150.00°",
        };
        QCOMPARE(steps.lines, expected);
        QCOMPARE(steps.ext_reveal, NO_HEADING);
        QCOMPARE(steps.div_reveal, NO_HEADING);
        QCOMPARE(build_reveal_schedule(eq, solutions_for(eq), 5),
                 (QList<int>{0, 2, 2, 3, 4, 4, 5}));
    }

    void doubled_cosine_lines() {
        const TrigEquation eq = read_equation(QStringLiteral("جتا 2س = -0.3239"));
        const QList<TrigSolution> sols = solutions_for(eq);
        const BoardSteps steps = build_board_steps(eq, sols);
        const QStringList expected{
            "جتا⁻¹(0.3239)=71.10  (بالآلة الحاسبة)",
            "71.10°",
            "الربع الثاني 2س = 180-71.10° = 108.90°",
            "الربع الثالث 2س = 180+71.10° = 251.10°",
            "2س يمتد 0°→720° → حلول إضافية (+360°)",
            "الحلول الاضافية  108.90°+360° = 468.90°",
            "الحلول الاضافية  251.10°+360° = 611.10°",
            "بما أن س → نقسم على 2",
            "س = 108.90° ÷ 2 = 54.45°",
            "س = 251.10° ÷ 2 = 125.55°",
            "س = 468.90° ÷ 2 = 234.45°",
            "س = 611.10° ÷ 2 = 305.55°",
            "الحل: 54.45° أو 125.55° أو 234.45° أو 305.55°",
        };
        QCOMPARE(steps.lines, expected);
        QCOMPARE(steps.ext_reveal, 4);
        QCOMPARE(steps.div_reveal, 7);
        const QList<int> schedule = build_reveal_schedule(eq, sols, 13);
        QCOMPARE(schedule, (QList<int>{0, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        QCOMPARE(schedule.size(), build_voice_solution(eq).size());
    }

    void halved_and_signed_lines() {
        const TrigEquation half = read_equation(QStringLiteral("ظا (س÷2) = 0.4348"));
        const BoardSteps h = build_board_steps(half, solutions_for(half));
        QCOMPARE(h.ext_reveal, NO_HEADING);
        QCOMPARE(h.div_reveal, 4);
        QCOMPARE(h.lines[2], QStringLiteral("الربع الأول (س÷2) = 23.50°"));
        QCOMPARE(h.lines[3], QStringLiteral("الربع الثالث (س÷2) = 180+23.50° = 203.50°"));
        QCOMPARE(h.lines[4], QStringLiteral("بما أن س → نضرب في 2"));
        QCOMPARE(h.lines[5], QStringLiteral("س = 23.50° × 2 = 47.00°"));
        QCOMPARE(h.lines.last(), QStringLiteral("الحل: 47.00° أو 407.00°"));

        const TrigEquation pm = read_equation(QStringLiteral("ظا س = ±1.546"));
        const BoardSteps p = build_board_steps(pm, solutions_for(pm));
        QCOMPARE(p.lines.size(), 7);
        QCOMPARE(p.lines[5], QStringLiteral("الربع الرابع س = 360-57.10° = 302.90°"));
        QCOMPARE(build_reveal_schedule(pm, solutions_for(pm), 7).size(),
                 build_voice_solution(pm).size());
    }

    // The schedule and the narration stay line for line alike on every shape of equation.
    void schedule_matches_narration_data() {
        QTest::addColumn<QString>("text");
        for (const char* t :
             {"جا س = 0.5", "جا س = -0.5", "جتا س = 1", "جا س = 1", "جتا 2س = -0.3239", "جا 2س = 1",
              "ظا (س÷2) = 0.4348", "جتا س/2 = -1", "ظا س = ±1.546", "جا 2س = ±0.5", "ظا = 0"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void schedule_matches_narration() {
        QFETCH(QString, text);
        const TrigEquation eq = read_equation(text);
        const QList<TrigSolution> sols = solutions_for(eq);
        const BoardSteps steps = build_board_steps(eq, sols);
        const QList<int> schedule =
            build_reveal_schedule(eq, sols, static_cast<int>(steps.lines.size()));
        QCOMPARE(schedule.size(), build_voice_solution(eq).size());
        QCOMPARE(schedule.last(), static_cast<int>(steps.lines.size()));
    }

    void no_equation_no_lines() {
        QVERIFY(build_board_steps(std::nullopt, {}).lines.isEmpty());
        QVERIFY(build_reveal_schedule(std::nullopt, {}, 0).isEmpty());
    }

    void lines_per_phase_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("expected");
        const int counts[] = {2, 5, 7, 10, 13};
        for (int p = 1; p <= 5; ++p)
            QTest::addRow("13 lines, phase %d", p) << 13 << p << counts[p - 1];
        QTest::newRow("phase 0 still shows one") << 13 << 0 << 1;
        QTest::newRow("phase 9 shows all") << 13 << 9 << 13;
        QTest::newRow("five lines, phase 1") << 5 << 1 << 1;
        QTest::newRow("five lines, phase 4") << 5 << 4 << 4;
    }
    void lines_per_phase() {
        QFETCH(int, total);
        QFETCH(int, phase);
        QTEST(lines_for_phase(total, phase), "expected");
    }

    void ray_reveal_data() {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("extended");
        QTest::addColumn<int>("target");
        // جتا 2س = -0.3239: base rays with lines 3 and 4, extended ones with lines 6 and 7,
        // the moves with lines 9 and 10.
        QTest::newRow("two lines") << 2 << 0 << 0 << 0;
        QTest::newRow("first quadrant line") << 3 << 1 << 0 << 0;
        QTest::newRow("second quadrant line") << 4 << 2 << 0 << 0;
        QTest::newRow("further-turns heading") << 5 << 2 << 0 << 0;
        QTest::newRow("first extended line") << 6 << 2 << 1 << 0;
        QTest::newRow("both extended") << 7 << 2 << 2 << 0;
        QTest::newRow("scaling heading") << 8 << 2 << 2 << 0;
        QTest::newRow("ninth line moves the first ray") << 9 << 2 << 2 << 1;
        QTest::newRow("tenth line moves the second") << 10 << 2 << 2 << 2;
        QTest::newRow("more lines move no more") << 13 << 2 << 2 << 2;
    }
    void ray_reveal() {
        QFETCH(int, visible);
        QTEST(base_rays_shown(visible, 2), "base");
        QTEST(extended_rays_shown(visible, 2.0, 4, 4, 2), "extended");
        QTEST(scale_target_for(true, visible, 2.0, 7, 2), "target");
    }

    void scale_target_without_heading() {
        QCOMPARE(scale_target_for(false, 13, 2.0, 7, 2), 0);
        QCOMPARE(scale_target_for(true, 13, 1.0, 7, 2), 0);
        QCOMPARE(scale_target_for(true, 13, 2.0, NO_HEADING, 2), 0);
        QCOMPARE(extended_rays_shown(13, 0.5, NO_HEADING, 2, 2), 0);
    }

    // The conditional board writes answers by quadrant, and an answer some turns away from
    // its rule's angle names the turns.
    void conditional_lines_data() {
        QTest::addColumn<double>("ref");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first quadrant") << 30.0 << 30.0 << 1 << "الربع الأول: 30.00°";
        QTest::newRow("first quadrant beyond a turn")
            << 69.1 << 429.1 << 1 << "الربع الأول: 429.10°";
        QTest::newRow("third quadrant")
            << 60.0 << 240.0 << 3 << "الربع الثالث: 180+60.00° = 240.00°";
        QTest::newRow("second quadrant")
            << 30.0 << 150.0 << 2 << "الربع الثاني: 180-30.00° = 150.00°";
        QTest::newRow("fourth quadrant")
            << 45.0 << 315.0 << 4 << "الربع الرابع: 360-45.00° = 315.00°";
        QTest::newRow("a turn further")
            << 30.0 << 510.0 << 2 << "الربع الثاني: 180-30.00° + 360° = 510.00°";
        QTest::newRow("a turn back")
            << 60.0 << -60.0 << 4 << "الربع الرابع: 360-60.00° − 360° = -60.00°";
        QTest::newRow("zero counts as second: written alone")
            << 0.0 << 0.0 << 2 << "الربع الثاني: 0.00°";
    }
    void conditional_lines() {
        QFETCH(double, ref);
        QFETCH(double, angle);
        QFETCH(int, quadrant);
        TrigEquation eq;
        eq.func = TrigFunc::cos;
        eq.values = {0.5};
        eq.ref = ref;
        eq.conditional = true;
        const QList<TrigSolution> sols{{angle, {quadrant}, true, quadrant, QString()}};
        const BoardSteps steps = build_board_steps(eq, sols);
        QCOMPARE(steps.lines.size(), 4);
        QTEST(steps.lines[2], "expected");
    }
};

QTEST_GUILESS_MAIN(TestUnitCircleSteps)
#include "test_unit_circle_steps.moc"
