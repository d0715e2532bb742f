// The unit circle board: phases, reveal counts, the ray moves and their animation, the reset
// hooks, and what it paints (offscreen pictures, saved when QIRVANO_SHOT_DIR is set).
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QVariantAnimation>
#include <numbers>

#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/conditional_practice.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "trig_test_helpers.h"
#include "ui/lesson_lifecycle.h"

using namespace qirvano;
using namespace qirvano::trig;
using test::read_equation;

namespace {

// Runs the moving ray's animation to its end at once, as the clock would.
void finish_move(UnitCircleBoard& b) {
    QVariantAnimation* a = b.scale_animation();
    QVERIFY(a->state() == QAbstractAnimation::Running);
    a->setCurrentTime(a->duration());
}

QImage shot(UnitCircleBoard& b, const QString& name) {
    b.resize(1300, 480);
    test::save_shot(&b, name);
    return b.grab().toImage();
}

// What a pupil could not read on the board as painted now: an angle label over a ray's
// handle, over another label, over a name written on the circle, or past the board's edge.
QStringList covered_labels(UnitCircleBoard& b, const QString& when) {
    (void)b.grab();
    QStringList faults;
    const QList<QRectF> labels = b.ray_label_rects();
    const QList<QRectF> handles = b.handle_rects();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!QRectF(b.rect()).contains(labels[i]))
            faults << QStringLiteral("%1: label %2 leaves the board").arg(when).arg(i);
        for (const QRectF& h : handles)
            if (labels[i].intersects(h))
                faults << QStringLiteral("%1: label %2 over a handle").arg(when).arg(i);
        for (const QRectF& p : b.conditional_panel_rects())
            if (labels[i].intersects(p))
                faults << QStringLiteral("%1: label %2 under a step panel").arg(when).arg(i);
        for (const QRectF& t : b.circle_text_rects())
            if (labels[i].intersects(t))
                faults << QStringLiteral("%1: label %2 over the circle's names").arg(when).arg(i);
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (labels[i].intersects(labels[j]))
                faults << QStringLiteral("%1: labels %2 and %3 meet").arg(when).arg(i).arg(j);
    }
    return faults;
}

}  // namespace

class TestUnitCircleBoard : public QObject {
    Q_OBJECT
private slots:
    void phases_reveal_their_share() {
        UnitCircleBoard b;
        b.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        QCOMPARE(b.solutions().size(), 4);
        QCOMPARE(b.base_n(), 2);
        const int expected[] = {2, 5, 7, 10, 13};
        for (int phase = 1; phase <= 5; ++phase) {
            b.begin_step(phase);
            QCOMPARE(b.phase(), phase);
            QCOMPARE(b.steps().size(), 13);
            QCOMPARE(b.steps_visible(), expected[phase - 1]);
        }
        QCOMPARE(b.ext_reveal(), 4);
        QCOMPARE(b.div_reveal(), 7);
        QCOMPARE(b._build_reveal_schedule(),
                 (QList<int>{0, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        b.begin_step(9);
        QCOMPARE(b.phase(), 5);
        QCOMPARE(b.steps_visible(), 13);
    }

    // The last phase, at board sizes of a laptop and of a full-HD screen: the step panel
    // covers no ray's tip or label, no two labels overlap (rays pointing the same way, such as
    // 108.90° and 468.90°, or 0° and 360°), none leaves the board.
    void labels_stay_apart_and_clear_of_the_panel_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(760, 420), QSize(900, 560), QSize(1180, 780)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("doubled angle") + at))
                << QStringLiteral("جتا 2س = -0.3239") << size;
            QTest::newRow(qPrintable(QStringLiteral("sixty degrees") + at))
                << QStringLiteral("ظا س = 1.732") << size;
            QTest::newRow(qPrintable(QStringLiteral("both ends") + at))
                << QStringLiteral("جا س = 0") << size;
            QTest::newRow(qPrintable(QStringLiteral("doubled sine") + at))
                << QStringLiteral("جا 2س = 0.5") << size;
        }
    }
    void labels_stay_apart_and_clear_of_the_panel() {
        QFETCH(QString, equation);
        QFETCH(QSize, size);
        UnitCircleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);  // as in the lesson windows
        b.resize(size);
        b.set_data(read_equation(equation));
        b.begin_step(5);
        b.set_steps_visible(static_cast<int>(b.steps().size()));
        (void)b.grab();
        const QList<QRectF> labels = b.ray_label_rects();
        QVERIFY(!labels.isEmpty());
        const QRectF panel = b.side_panel_rect(static_cast<int>(b.steps().size()));
        const UnitCircleBoard::CircleFrame frame = b.circle_frame();
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY2(QRectF(b.rect()).contains(labels[i]), qPrintable(QString::number(i)));
            QVERIFY2(!labels[i].intersects(panel), qPrintable(QString::number(i)));
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].intersects(labels[j]),
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
        test::save_shot(&b, QStringLiteral("board_labels_%1_%2x%3")
                                .arg(QString::number(qHash(equation) % 1000))
                                .arg(size.width())
                                .arg(size.height()));
        // A doubled angle keeps the circle in the middle (its divisions stand at the top
        // left); only its labels keep clear of the panel.
        if (b.data()->scale != 1) return;
        for (const TrigSolution& s : b.solutions()) {
            const double a = s.angle * std::numbers::pi / 180;
            const QPointF tip = frame.centre + frame.radius * QPointF(std::cos(a), -std::sin(a));
            QVERIFY2(!panel.contains(tip), qPrintable(QString::number(s.angle)));
        }
    }

    // Every line of the last phase, each ray's move half way and at its end, at the board's
    // size in the lesson window of a laptop and of a full-HD screen: no angle label covers a
    // ray's handle (its end, or the ring round a doubled angle's end) or another label.
    void labels_clear_of_the_handles_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QSize>("size");
        const struct {
            const char* name;
            QSize size;
        } screens[] = {{"laptop", QSize(1330, 488)}, {"full HD", QSize(1876, 751)}};
        const struct {
            const char* name;
            const char16_t* equation;
        } equations[] = {{"doubled sine near the top", u"جا 2س = 0.9461"},
                         {"doubled cosine", u"جتا 2س = -0.3239"},
                         {"halved sine", u"جا(س÷2) = 0.5"},
                         {"doubled sine of a half", u"جا 2س = 0.5"},
                         {"tangent both signs", u"ظا س = ±1.546"},
                         {"sine at both ends", u"جا س = 0"},
                         {"cosine near the top", u"جتا س = 0.05"}};
        for (const auto& screen : screens)
            for (const auto& e : equations)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2")
                                             .arg(QLatin1String(e.name), QLatin1String(screen.name))))
                    << QString::fromUtf16(e.equation) << screen.size;
    }
    void labels_clear_of_the_handles() {
        QFETCH(QString, equation);
        QFETCH(QSize, size);
        UnitCircleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.resize(size);
        b.set_data(read_equation(equation));
        b.begin_step(5, 0);
        QStringList faults;
        const int lines = static_cast<int>(b.steps().size());
        for (int count = 1; count <= lines; ++count) {
            b.set_steps_visible(count);
            const QString at = QStringLiteral("line %1").arg(count);
            while (b.scale_index() >= 0) {
                QVariantAnimation* a = b.scale_animation();
                a->setCurrentTime(a->duration() / 2);
                faults << covered_labels(b, at + QStringLiteral(", half way"));
                a->setCurrentTime(a->duration());
            }
            faults << covered_labels(b, at);
        }
        test::save_shot(&b, QStringLiteral("board_handles_%1_%2x%3")
                                .arg(QString::number(qHash(equation) % 1000))
                                .arg(size.width())
                                .arg(size.height()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The conditional practice's board, at its size in that window and a smaller one: each
    // answer's label stays clear of the two step panels at every line.
    void conditional_labels_clear_of_the_panels_data() {
        QTest::addColumn<int>("sample");
        QTest::addColumn<QSize>("size");
        for (int i = 0; i < static_cast<int>(CONDITIONAL_SAMPLES().size()); ++i)
            for (const QSize size : {QSize(900, 560), QSize(1300, 480)})
                QTest::newRow(qPrintable(QStringLiteral("sample %1 at %2x%3")
                                             .arg(i)
                                             .arg(size.width())
                                             .arg(size.height())))
                    << i << size;
    }
    void conditional_labels_clear_of_the_panels() {
        QFETCH(int, sample);
        QFETCH(QSize, size);
        const ConditionalSample& d = CONDITIONAL_SAMPLES()[static_cast<size_t>(sample)];
        const ConditionalSolved s = solve_conditional_fields(d.equation, d.interval, d.condition);
        UnitCircleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.resize(size);
        b.set_data(conditional_board_record(s));
        b.set_solutions(conditional_answer_records(s), static_cast<int>(s.answers.size()));
        b.begin_step(5, 0);
        QStringList faults;
        for (int count = 1; count <= b.steps().size(); ++count) {
            b.set_steps_visible(count);
            faults << covered_labels(b, QStringLiteral("line %1").arg(count));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void phase_zero_and_no_data() {
        UnitCircleBoard b;
        b.begin_step(3);
        QCOMPARE(b.steps_visible(), 0);
        QVERIFY(b._build_reveal_schedule().isEmpty());
        QVERIFY(b.steps().isEmpty());

        b.set_data(read_equation(QStringLiteral("جا س = 0.5")));
        b.begin_step(0);
        QCOMPARE(b.steps_visible(), 1);
        QCOMPARE(b.pulse_animation()->state(), QAbstractAnimation::Stopped);
        b.begin_step(1);
        QCOMPARE(b.pulse_animation()->state(), QAbstractAnimation::Running);
        // The pulse rises and falls once per loop.
        b.pulse_animation()->setCurrentTime(UnitCircleBoard::PULSE_MS / 2);
        QVERIFY(b.pulse() > 0.95);
        b.stop_animation();
        QCOMPARE(b.pulse(), 0.0);
        QCOMPARE(b.pulse_animation()->state(), QAbstractAnimation::Stopped);
        // A phase pulses a few beats, then the board rests: nothing runs while nothing moves.
        b.begin_step(2);
        QCOMPARE(b.pulse_animation()->state(), QAbstractAnimation::Running);
        b.pulse_animation()->setCurrentTime(UnitCircleBoard::PULSE_MS *
                                            UnitCircleBoard::PULSE_BEATS);
        QCOMPARE(b.pulse_animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(b.pulse(), 0.0);
    }

    void rays_follow_the_visible_lines() {
        UnitCircleBoard b;
        b.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        b.begin_step(5, 2);
        QCOMPARE(b.shown(), 0);
        QVERIFY(b.reference_ray_visible());
        b.set_steps_visible(4);
        QCOMPARE(b.shown(), 2);
        QCOMPARE(b.ext_visible(), 0);
        b.set_steps_visible(7);
        QCOMPARE(b.ext_visible(), 2);
        b.set_steps_visible(99);
        QCOMPARE(b.steps_visible(), 13);
        b.set_steps_visible(-3);
        QCOMPARE(b.steps_visible(), 0);
    }

    // No ray moves before its division line: the first with line 9, the second with 10;
    // the reference ray stays until the first move begins; extended rays never move.
    void rays_move_with_their_division_lines() {
        UnitCircleBoard b;
        b.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        b.begin_step(5, 8);
        QCOMPARE(b.scale_index(), -1);
        QCOMPARE(b.scale_animation()->state(), QAbstractAnimation::Stopped);
        QVERIFY(b.reference_ray_visible());

        b.set_steps_visible(9);
        QCOMPARE(b.scale_index(), 0);
        QCOMPARE(b.scale_animation()->duration(), 1050);
        QCOMPARE(b.scale_animation()->easingCurve().type(), QEasingCurve::InOutCubic);
        QCOMPARE(two_decimals(b.drawn_angle(0)), QStringLiteral("108.90"));
        QVERIFY(!b.reference_ray_visible());
        b.scale_animation()->setCurrentTime(525);
        QCOMPARE(two_decimals(b.drawn_angle(0)), QStringLiteral("81.67"));
        finish_move(b);
        QCOMPARE(b.scale_completed(), 1);
        QCOMPARE(b.scale_index(), -1);
        QCOMPARE(two_decimals(b.drawn_angle(0)), QStringLiteral("54.45"));
        QCOMPARE(two_decimals(b.drawn_angle(1)), QStringLiteral("251.10"));

        b.set_steps_visible(10);
        QCOMPARE(b.scale_index(), 1);
        finish_move(b);
        QCOMPARE(two_decimals(b.drawn_angle(1)), QStringLiteral("125.55"));
        QCOMPARE(b.scale_completed(), 2);
        // Lines 11 and 12 are the extended rays' divisions: nothing further moves.
        b.set_steps_visible(13);
        QCOMPARE(b.scale_index(), -1);
        QCOMPARE(two_decimals(b.solutions()[2].angle), QStringLiteral("468.90"));
    }

    // Changing the phase of a narrated line and then its count in one call starts no move
    // that the phase's own share of lines would have asked for.
    void narrated_phase_change_starts_no_move() {
        UnitCircleBoard b;
        b.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        b.begin_step(5, 6);
        QCOMPARE(b.scale_index(), -1);
        QCOMPARE(b.scale_target(), 0);
        // Without a count the phase's share (13 lines) asks for both moves at once.
        UnitCircleBoard plain;
        plain.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        plain.begin_step(5);
        QCOMPARE(plain.scale_target(), 2);
        QCOMPARE(plain.scale_index(), 0);
        finish_move(plain);
        QCOMPARE(plain.scale_index(), 1);
    }

    void manual_targets_and_reset() {
        UnitCircleBoard b;
        b.set_data(read_equation(QStringLiteral("جا(س÷2) = 0.5")));
        // Held at 0 while "نضرب في اثنين" is said, although phase 4 shows a division line.
        b.set_scale_target(0);
        b.begin_step(4);
        QCOMPARE(b.steps_visible(), 6);
        QCOMPARE(b.scale_index(), -1);
        b.set_scale_target(2);
        QCOMPARE(b.scale_index(), 0);
        finish_move(b);
        QCOMPARE(b.scale_index(), 1);
        finish_move(b);
        QCOMPARE(b.scale_completed(), 2);
        QCOMPARE(two_decimals(b.drawn_angle(1)), QStringLiteral("300.00"));
        // A target lowered afterwards moves nothing back.
        b.set_scale_target(0);
        QCOMPARE(b.scale_completed(), 2);
        QCOMPARE(two_decimals(b.drawn_angle(0)), QStringLiteral("60.00"));
        // A target beyond the base rays moves no ray that is not one.
        b.set_scale_target(9);
        QCOMPARE(b.scale_index(), -1);

        // set_data stops a move without completing it and returns every ray.
        b.set_data(read_equation(QStringLiteral("جا(س÷2) = 0.5")));
        b.begin_step(5);
        b.set_scale_target(1);
        QCOMPARE(b.scale_index(), 0);
        b.set_data(read_equation(QStringLiteral("جا(س÷2) = 0.5")));
        QCOMPARE(b.scale_animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(b.scale_completed(), 0);
        QCOMPARE(b.scale_index(), -1);
        QCOMPARE(b.scale_progress(), 1.0);
        QCOMPARE(two_decimals(b.drawn_angle(0)), QStringLiteral("30.00"));
    }

    void replaced_solutions() {
        const ConditionalSample& d = CONDITIONAL_SAMPLES()[3];
        const ConditionalSolved s = solve_conditional_fields(d.equation, d.interval, d.condition);
        UnitCircleBoard b;
        b.set_data(conditional_board_record(s));
        b.set_solutions(conditional_answer_records(s), 1);
        b.begin_step(5, 4);
        QCOMPARE(b.steps().size(), 4);
        QCOMPARE(b.shown(), 1);
        QCOMPARE(b.steps()[2], QStringLiteral("الربع الأول: 429.10°"));
    }

    // The close policy's reset hooks reach the board by name.
    void reset_hooks() {
        QDialog dialog;
        auto* b = new UnitCircleBoard(&dialog);
        b->set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        b->begin_step(5);
        QCOMPARE(b->scale_animation()->state(), QAbstractAnimation::Running);
        stop_lesson_runtime(&dialog, true);
        QVERIFY(!b->data().has_value());
        QVERIFY(b->solutions().isEmpty());
        QCOMPARE(b->phase(), 0);
        QCOMPARE(b->pulse_animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(b->scale_animation()->state(), QAbstractAnimation::Stopped);
    }

    void paints_phases() {
        UnitCircleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.set_data(read_equation(QStringLiteral("جا س = 0.5")));
        QList<QImage> images;
        for (int phase = 0; phase <= 5; ++phase) {
            b.begin_step(phase);
            images << shot(b, QStringLiteral("board_sin_half_phase_%1").arg(phase));
        }
        // A solid background without a grid, in every corner.
        for (const QImage& img : images) {
            QCOMPARE(img.pixelColor(2, img.height() - 3).name(), QStringLiteral("#070d1f"));
            QCOMPARE(img.pixelColor(img.width() / 4, img.height() - 3).name(),
                     QStringLiteral("#070d1f"));
        }
        // Phases 0 and 1 paint the same static circle; later phases add to it.
        QCOMPARE(images[0], images[1]);
        QVERIFY(images[2] != images[1]);
        QVERIFY(images[4] != images[3]);
    }

    void paints_moves_and_signs() {
        UnitCircleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.set_data(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        b.begin_step(5, 8);
        const QImage before = shot(b, QStringLiteral("board_cos2x_before_moves"));
        b.set_steps_visible(9);
        b.scale_animation()->setCurrentTime(525);
        const QImage during = shot(b, QStringLiteral("board_cos2x_during_move"));
        finish_move(b);
        b.set_steps_visible(13);
        finish_move(b);
        const QImage after = shot(b, QStringLiteral("board_cos2x_after_moves"));
        QVERIFY(before != during && during != after);

        UnitCircleBoard pm;
        pm.setLayoutDirection(Qt::RightToLeft);
        pm.set_data(read_equation(QStringLiteral("ظا س = ±1.546")));
        pm.begin_step(5);
        shot(pm, QStringLiteral("board_tan_plus_minus"));

        for (int i : {0, 3}) {
            const ConditionalSample& sample = CONDITIONAL_SAMPLES()[static_cast<size_t>(i)];
            const ConditionalSolved s =
                solve_conditional_fields(sample.equation, sample.interval, sample.condition);
            UnitCircleBoard cb;
            cb.setLayoutDirection(Qt::RightToLeft);
            cb.set_data(conditional_board_record(s));
            cb.set_solutions(conditional_answer_records(s), static_cast<int>(s.answers.size()));
            cb.begin_step(5, 4);
            shot(cb, QStringLiteral("board_conditional_sample_%1").arg(i));
        }
    }
};

QTEST_MAIN(TestUnitCircleBoard)
#include "test_unit_circle_board.moc"
