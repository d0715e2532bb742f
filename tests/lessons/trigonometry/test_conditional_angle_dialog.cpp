// The angle-from-conditions practice window as a pupil uses it: samples, typed fields,
// messages, the timer phases, narration driving the phases, the 1200 ms skip of a missing
// clip, pause and continue, and silence after the close.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trigonometry/conditional_angle_dialog.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/lesson_narration.h"
#include "support/typing.h"
#include "trig_test_helpers.h"
#include "ui/themes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::trig;
using test::save_shot;
using test::shot_dir;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

using Dialog = ConditionalAngleDialog;

// The caller owns the window. Tests declare the rig before it, so at the end of the scope the
// window is destroyed first, while the rig still exists.
std::unique_ptr<Dialog> make_dialog() { return test::make_lesson<Dialog>(); }

// Clears first because the fields open with text already in them, and keys typed into a filled
// field would mix with it. For an empty text the clear alone does the work.
void retype(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    type_keys(field, text);
}

// Puts the phases on the timer alone. The guard matters because the button is a toggle, so
// clicking it with narration already off would not leave it off. Tests call this before solving,
// since a solve with narration on requests clips.
void voice_off(Dialog& d) {
    if (d.voice().enabled) d.voice_button()->click();
}

}  // namespace

// Each slot builds its own rig and window, so no state passes between tests and their order does
// not matter. Timers are fired by hand instead of waited for, which keeps the runs fast and makes
// every phase change an explicit step. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestConditionalAngleDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so every window is built with the theme in place.
    void initTestCase() { apply_theme(*qApp); }

    void window() {
        LessonNarration rig;
        auto d = make_dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("إيجاد الزاوية حسب الشروط"));
        QCOMPARE(d->size(), QSize(1240, 820));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // The window opens with a complete, solvable problem: sine 0.5 gives 30° and 150°, and the
        // positive cosine leaves 30°. Several tests rely on this by solving without typing
        // anything.
        QCOMPARE(d->equation_field()->text(), QStringLiteral("جا = 0.5"));
        QCOMPARE(d->interval_field()->text(), QStringLiteral("0 < θ < 360"));
        QCOMPARE(d->condition_field()->text(), QStringLiteral("جتا موجب"));
        QVERIFY(!d->continue_button()->isEnabled());
        QVERIFY(d->voice().enabled);
        QVERIFY(d->voice_button()->isEnabled());
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الشرح الصوتي"));
        // Isolates are removed from the output so that the expected Arabic text can be written
        // here without invisible characters.
        QVERIFY(math_text::without_isolates(d->output()->toPlainText())
                    .contains(QStringLiteral("اكتب المعطيات أو اختر مثالًا")));
        QCOMPARE(d->sample_buttons()[3]->text(), QStringLiteral("مثال د"));
        QCOMPARE(d->root_button()->text(), QStringLiteral("√  إدراج جذر تربيعي"));
    }

    void root_button_inserts() {
        LessonNarration rig;
        auto d = make_dialog();
        retype(d->equation_field(), QStringLiteral("ظا = 3"));
        // Position 5 lies between the space and the 3. Typing left the cursor at the end, where
        // the root sign would have landed after the digit.
        d->equation_field()->setCursorPosition(5);
        d->root_button()->click();
        QCOMPARE(d->equation_field()->text(), QStringLiteral("ظا = √3"));
        // Focus has to be back in the field after the click, so that the pupil can go on typing.
        QCOMPARE(d->focusWidget(), d->equation_field());
    }

    // Typed key by key, blanks included; Return in a field solves.
    void typed_fields_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("answer");
        // With no condition both angles stay: 30° and 180° − 30° = 150°.
        QTest::newRow("with the variable") << "جا س = 0.5"
                                           << "0 < θ < 360"
                                           << ""
                                           << "الحل: 30.00° أو 150.00°";
        // The interval is given as "between 0 and 360" in Arabic; the positive cosine then drops
        // 150°.
        QTest::newRow("interval in words") << "جا = 0.5"
                                           << "بين 0 و 360"
                                           << "جتا موجب"
                                           << "الحل: 30.00°";
        // The tangent √3 gives 60° and 240°, and the negative cosine keeps 240°. The condition
        // also carries a leading "and" and a feminine adjective, both of which must be understood.
        QTest::newRow("root") << "ظا = √3"
                              << "0 < θ < 360"
                              << "وجتا سالبة"
                              << "الحل: 240.00°";
        // The angle is about 89.99994°. Two decimals would show it as 90.00°, where the tangent
        // does not exist, so the answer is shown with four.
        QTest::newRow("tangent of a million, never 90") << "ظا = 1000000"
                                                        << "0 < θ < 360"
                                                        << ""
                                                        << "الحل: 89.9999° أو 269.9999°";
        // Here the two sine candidates coincide, as 180° − 90° is again 90°.
        QTest::newRow("sine of one") << "جا = 1"
                                     << "0 < θ < 360"
                                     << ""
                                     << "الحل: 90.00°";
        // The only solution is 180°, which lies on an axis, so the explanation must speak of axes
        // and name no quadrant.
        QTest::newRow("an axis angle is no quadrant's")
            << "جتا = -1" << "0 < θ < 360" << "" << "تقع الزوايا على محاور الدائرة";
    }
    void typed_fields() {
        QFETCH(QString, equation);
        QFETCH(QString, interval);
        QFETCH(QString, condition);
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        retype(d->equation_field(), equation);
        retype(d->interval_field(), interval);
        retype(d->condition_field(), condition);
        // Return in the last field stands in for a click on the solve button.
        QTest::keyClick(d->condition_field(), Qt::Key_Return);
        QFETCH(QString, answer);
        // The actual output is passed as the failure text, since a bare contains check would
        // report only that it was false.
        QVERIFY2(math_text::without_isolates(d->output()->toPlainText()).contains(answer),
                 qPrintable(math_text::without_isolates(d->output()->toPlainText())));
        QCOMPARE(d->phase(), 1);
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 1 من 5: المعطى"));
    }

    // Choosing a sample fills the three fields and leaves the board without data until the solve
    // button is clicked.
    void samples_fill_without_solving() {
        LessonNarration rig;
        auto d = make_dialog();
        d->sample_buttons()[3]->click();
        QCOMPARE(d->equation_field()->text(), QStringLiteral("جتا = 0.3567"));
        QCOMPARE(d->interval_field()->text(), QStringLiteral("180 < θ < 540"));
        QCOMPARE(d->condition_field()->text(), QStringLiteral("جا موجب"));
        QVERIFY(!d->board()->data());
        d->solve_button()->click();
        // The reference angle is about 69.10°. Between 180° and 540° the candidates are 290.90°
        // and 69.10° + 360° = 429.10°, and the positive sine keeps only the second.
        QVERIFY(math_text::without_isolates(d->output()->toPlainText())
                    .contains(QStringLiteral("429.10°")));
        QCOMPARE(d->board()->solutions().size(), 1);
    }

    void messages_leave_everything_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed") << "جا = 0.5"
                                  << "360 < θ < 0"
                                  << "يجب أن يكون الحد الأدنى للفترة أصغر من الحد الأعلى.";
        QTest::newRow("range") << "جتا = 1.2"
                               << "0 < θ < 360"
                               << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        // The smallest positive solution is 30°, already beyond the upper bound of 20°.
        QTest::newRow("empty") << "جا = 0.5"
                               << "0 < θ < 20"
                               << "لا توجد زاوية تحقق جميع الشروط في هذه الفترة.";
        // A factor in front of the function is outside the accepted form, even though the equation
        // itself has solutions.
        QTest::newRow("format")
            << "2 جا = 1"
            << "0 < θ < 360"
            << "اكتب: جا = 0.5  |  0 < 360  |  جتا موجب (والشرط الإضافي اختياري)";
        // The excess is only 0.0000001, so this row fails if the range check gains a tolerance or
        // rounds the value to −1 first.
        QTest::newRow("cosine a hair past minus one")
            << "جتا = -1.0000001"
            << "0 < θ < 360"
            << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        // The angle is short of 90° by about 0.00000006°, which six decimals cannot show. At the
        // stated limit of 100000000 the gap is about 0.0000006°, and the angle still reads
        // 89.999999°.
        QTest::newRow("tangent whose angle reads as 90")
            << "ظا = 1000000000"
            << "0 < θ < 360"
            << "قيمة الظل كبيرة جدًا: زاويتها أقرب إلى 90° مما تُظهره ست منازل عشرية. اكتب قيمة "
               "لا يزيد مقدارها على 100000000.";
        // The expected text comes from the function that supplies the message, so the wording is
        // not repeated here.
        QTest::newRow("too long") << "جا = 0.5"
                                  << "0 < θ < 2000" << interval_width_message();
    }
    // Rejected input may replace only the output text. The problem solved before it keeps its
    // board, its phase and its running timer.
    void messages_leave_everything() {
        QFETCH(QString, equation);
        QFETCH(QString, interval);
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        // Solves the opening problem and moves it to phase 2, so that there is a running
        // explanation for the bad input to disturb.
        d->solve_button()->click();
        d->anim_timer()->fire();
        QCOMPARE(d->phase(), 2);
        retype(d->equation_field(), equation);
        retype(d->interval_field(), interval);
        // Without a condition, a rejection can come only from the equation or the interval of the
        // row.
        d->condition_field()->clear();
        d->solve_button()->click();
        QFETCH(QString, message);
        // Equality, not contains: the message must stand alone, with nothing left of the earlier
        // solution.
        QCOMPARE(math_text::without_isolates(d->output()->toPlainText()).trimmed(), message);
        QVERIFY(d->output()->toHtml().contains(QStringLiteral("#ff8a65"), Qt::CaseInsensitive));
        QCOMPARE(d->phase(), 2);
        QVERIFY(d->anim_timer()->isActive());
        // This line belongs to the 30° of the opening problem, which proves that the board was not
        // rebuilt.
        QCOMPARE(d->board()->steps()[2], QStringLiteral("الربع الأول: 30.00°"));
    }

    // At 90° the cosine is 0 and at 180° the sine is 0: neither sign holds on an axis.
    void axis_angles_meet_no_sign_condition_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("condition");
        QTest::newRow("sine one, cosine negative") << "جا = 1" << "جتا سالب";
        QTest::newRow("sine one, cosine positive") << "جا = 1" << "جتا موجب";
        QTest::newRow("cosine minus one, sine positive") << "جتا = -1" << "جا موجب";
        // The bounds are strict, so 0° and 360° fall out and only 180° is left, where the sine is
        // 0.
        QTest::newRow("tangent zero, sine negative") << "ظا = 0" << "جا سالب";
    }
    void axis_angles_meet_no_sign_condition() {
        QFETCH(QString, equation);
        QFETCH(QString, condition);
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        retype(d->equation_field(), equation);
        retype(d->interval_field(), QStringLiteral("0 < θ < 360"));
        retype(d->condition_field(), condition);
        d->solve_button()->click();
        QCOMPARE(math_text::without_isolates(d->output()->toPlainText()).trimmed(),
                 conditional_empty_message());
    }

    void timer_phases() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        d->solve_button()->click();
        QCOMPARE(d->anim_timer()->interval(), 2400);
        // The timer repeats, so one start carries the explanation through all its phases.
        QVERIFY(!d->anim_timer()->isSingleShot());
        // Board lines visible in phases 1 to 5. Phase 3 adds none to the two shown in phase 2, so
        // the count alone cannot tell those phases apart.
        const QList<int> lines{0, 2, 2, 3, 4};
        const QStringList names{"المعطى", "الزاوية المرجعية", "تحديد الربع", "تطبيق الفترة",
                                "الحل النهائي"};
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(d->phase(), p);
            QCOMPARE(d->board()->steps_visible(), lines[p - 1]);
            QCOMPARE(d->phase_label()->text(),
                     QStringLiteral("المرحلة %1 من 5: ").arg(p) + names[p - 1]);
            // No tick after phase 5, so the picture below catches the final phase before the next
            // tick ends the explanation.
            if (p < 5) d->anim_timer()->fire();
        }
        save_shot(d.get(), QStringLiteral("practice_conditions_sample_a"));
        d->anim_timer()->fire();
        QCOMPARE(d->phase_label()->text(), QStringLiteral("انتهى الشرح"));
        QVERIFY(!d->anim_timer()->isActive());
        // Over: pause does nothing; play starts again from phase 1.
        d->pause_button()->click();
        QVERIFY(!d->is_paused());
        d->play_button()->click();
        QCOMPARE(d->phase(), 1);
    }

    void pause_and_continue_on_the_timer() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        d->solve_button()->click();
        d->anim_timer()->fire();
        d->pause_button()->click();
        QVERIFY(d->is_paused());
        QVERIFY(d->continue_button()->isEnabled());
        QCOMPARE(d->phase_label()->text(), QStringLiteral("متوقف عند المرحلة 2 من 5"));
        QVERIFY(!d->anim_timer()->isActive());
        d->continue_button()->click();
        QVERIFY(!d->is_paused());
        QVERIFY(!d->continue_button()->isEnabled());
        QVERIFY(d->anim_timer()->isActive());
        // One tick leads from phase 2 to phase 3: continuing resumes where the pause fell and does
        // not start over.
        d->anim_timer()->fire();
        QCOMPARE(d->phase(), 3);
    }

    // Before the first solve the playback buttons must do nothing: no pause, no phase, no board
    // data and no request for narration.
    void nothing_loaded() {
        LessonNarration rig;
        auto d = make_dialog();
        d->pause_button()->click();
        QVERIFY(!d->is_paused());
        QVERIFY(!d->continue_button()->isEnabled());
        d->continue_button()->click();
        d->play_button()->click();
        d->replay_button()->click();
        QVERIFY(!d->board()->data());
        QCOMPARE(d->board()->phase(), 0);
        QVERIFY(d->phase_label()->text().isEmpty());
        QVERIFY(rig.workers.isEmpty());
    }

    void narration_drives_the_phases() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // One solve makes one request, with one line for each of the five phases.
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches[0].size(), 5);
        QCOMPARE(d->voice_button()->text(), QStringLiteral("⏳ تحضير الشرح…"));
        QVERIFY(!d->voice_button()->isEnabled());
        // The timer carries the phases while the clips are prepared.
        QVERIFY(d->anim_timer()->isActive());
        d->anim_timer()->fire();
        QCOMPARE(d->phase(), 2);
        for (int i = 0; i < 5; ++i) rig.worker()->deliver_now(i, QStringLiteral("/s%1.wav").arg(i));
        // The end of the preparation hands control to the clips. The explanation goes back to
        // phase 1 although the timer had reached phase 2, so the first clip is heard with its own
        // phase.
        rig.worker()->finish_now();
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الشرح الصوتي"));
        // The timer must stop here, or it would advance phases in the middle of a clip.
        QVERIFY(!d->anim_timer()->isActive());
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(d->phase(), i + 1);
            QCOMPARE(rig.audio()->source, QStringLiteral("/s%1.wav").arg(i));
            // The end of a clip moves to the next phase and starts its clip; after the fifth the
            // explanation is over.
            rig.audio()->end_clip();
        }
        QCOMPARE(d->phase_label()->text(), QStringLiteral("انتهى الشرح"));
    }

    // A missing clip is skipped after 1200 ms; the wait belongs to its run.
    void missing_clip_skip() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // Clip 1, which belongs to phase 2, is left out.
        for (int i : {0, 2, 3, 4}) rig.worker()->deliver_now(i, QStringLiteral("/s%1.wav").arg(i));
        rig.worker()->finish_now();
        rig.audio()->end_clip();
        QCOMPARE(d->phase(), 2);
        QVERIFY(d->schedule()->holding());
        QCOMPARE(d->schedule()->hold_timer()->interval(), 1200);
        // Pause holds the wait.
        d->pause_button()->click();
        QVERIFY(!d->schedule()->holding());
        // A tick that arrives during the pause must be ignored.
        d->schedule()->hold_timer()->fire();
        QCOMPARE(d->phase(), 2);
        d->continue_button()->click();
        QVERIFY(d->schedule()->holding());
        d->schedule()->hold_timer()->fire();
        QCOMPARE(d->phase(), 3);
        // Clips count from 0 and phases from 1, so phase 3 plays clip 2.
        QCOMPARE(rig.audio()->source, QStringLiteral("/s2.wav"));
        // A new run cancels a pending wait.
        rig.audio()->end_clip();
        d->replay_button()->click();
        QVERIFY(!d->schedule()->holding());
    }

    void timer_while_preparing_and_ready_while_paused() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        d->pause_button()->click();
        QVERIFY(d->is_paused());
        for (int i = 0; i < 5; ++i) rig.worker()->deliver_now(i, QStringLiteral("/s%1.wav").arg(i));
        rig.worker()->finish_now();
        // Ready while paused: nothing plays until "▶ استمرار".
        QVERIFY(!rig.audio());
        // The button is usable again as soon as the preparation ends, even though the explanation
        // is still paused.
        QVERIFY(d->voice_button()->isEnabled());
        d->continue_button()->click();
        QCOMPARE(rig.audio()->played(), QStringList{"/s0.wav"});
        QCOMPARE(d->phase(), 1);
    }

    // Continuing before the clips are ready shows a waiting text, and playback then starts by
    // itself when the preparation ends, with no second click.
    void continue_while_still_preparing() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        d->pause_button()->click();
        d->continue_button()->click();
        QCOMPARE(d->phase_label()->text(), QStringLiteral("جارٍ استكمال تجهيز الصوت…"));
        rig.worker()->deliver_now(0, QStringLiteral("/s0.wav"));
        rig.worker()->finish_now();
        QCOMPARE(rig.audio()->played(), QStringList{"/s0.wav"});
    }

    // Solving again while the narration is prepared starts a new generation; clips of the
    // earlier one never play.
    void solve_again_while_preparing() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // A QPointer becomes null if its object is deleted, so the check below covers a worker
        // that did not survive the second solve.
        QPointer<test_support::FakeNarrationWorker> first = rig.worker();
        d->sample_buttons()[1]->click();
        d->solve_button()->click();
        QCOMPARE(rig.batches.size(), 2);
        if (first) {
            first->deliver_now(0, QStringLiteral("/old.wav"));
            first->finish_now();
        }
        // The end of the earlier generation must not start playback.
        QVERIFY(!rig.audio());
        rig.worker()->deliver_now(0, QStringLiteral("/new.wav"));
        rig.worker()->finish_now();
        QCOMPARE(rig.audio()->played(), QStringList{"/new.wav"});
    }

    // When the preparation ends without a single clip, the timer started by the solve simply goes
    // on driving the phases.
    void no_clip_keeps_the_timer() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        rig.worker()->finish_now();
        QVERIFY(d->anim_timer()->isActive());
        d->anim_timer()->fire();
        QCOMPARE(d->phase(), 2);
    }

    void nothing_after_close_data() { test::add_close_rows(); }
    // Each row closes the window in a different way. The object itself outlives the close, so its
    // state can still be examined.
    void nothing_after_close() {
        QFETCH(int, how);
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        rig.worker()->deliver(0, QStringLiteral("/s0.wav"));
        test::close_by(d.get(), how);
        rig.worker()->finish();
        QVERIFY(rig.worker()->wait_done());
        // Lets anything still queued for the window arrive before the checks.
        QCoreApplication::processEvents();
        // Either no player was created or it never played; both count as silence.
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(test::nothing_running(d.get()));
        // Even a tick forced after the close must leave the phase where it was.
        d->anim_timer()->fire();
        QCOMPARE(d->phase(), 1);
    }

    void screenshots() {
        if (shot_dir().isEmpty()) QSKIP("QIRVANO_SHOT_DIR not set");
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        d->sample_buttons()[3]->click();
        d->solve_button()->click();
        // Four ticks lead from phase 1 to phase 5, the finished picture.
        for (int i = 0; i < 4; ++i) d->anim_timer()->fire();
        save_shot(d.get(), QStringLiteral("practice_conditions_sample_d"));
    }
};

// Supplies main with the application object that initTestCase needs. The moc include follows
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestConditionalAngleDialog)
#include "test_conditional_angle_dialog.moc"
