// The step lessons' runs, driven tick by tick and clip by clip: timer mode, voice mode, the
// fall-backs, pause, replay, building, and silence after every road out of the window.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "lesson_rig.h"
#include "lessons/number_line/fixed_lesson_dialogs.h"
#include "lessons/number_line/fixed_lessons.h"
#include "lessons/number_line/integer_list_edit.h"
#include "lessons/number_line/integer_ordering_dialog.h"
#include "lessons/number_line/jump_lines.h"
#include "lessons/number_line/line_operations_dialog.h"
#include "lessons/number_line/number_questions_dialog.h"
#include "lessons/number_line/operation_number_line.h"
#include "lessons/number_line/question_number_line.h"
#include "lessons/number_line/sign_multiplication_canvas.h"
#include "lessons/number_line/signed_multiplication_dialog.h"
#include "support/typing.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::number_line;
using test_support::LessonRig;

namespace {

const QString PROMPT = QStringLiteral("اضغط «تشغيل الشرح» لبدء الحركة على خط الأعداد.");
const QString PREPARING_VOICE = QStringLiteral("جاري تحضير الشرح الصوتي…");
// The two fixed lessons announce a voice run with the longer PREPARING_VOICE. The line-operations
// lesson, which is built from inputs, shows this shorter text, so a test must pick the one that
// fits its dialog.
const QString PREPARING = QStringLiteral("جاري تحضير الشرح…");

// The counter is one-based while step_index() is zero-based: index 0 reads as step 1, and index
// -1, before the first step or while clips are prepared, reads as step 0.
QString counter(int step, int of) { return QStringLiteral("المرحلة %1 من %2").arg(step).arg(of); }

}  // namespace

// Qt Test runs each private slot as a test of its own, and each one builds its own dialog and
// fakes, so the tests share no state and may be reordered. Time is never waited out for a step:
// fire() on the step timer stands for an elapsed interval, and the worker's clips and the player's
// clip ends are triggered by hand.
class TestStepLessons : public QObject {
    Q_OBJECT
private slots:
    void timer_mode_shows_one_step_per_interval() {
        LessonRig<WholeNumbersDialog> r(false);
        StepLessonDialog* d = r.dialog;
        QCOMPARE(d->counter_label()->text(), counter(0, 7));
        // Isolate marks are stripped before label texts are compared, since the expected strings
        // are written without them.
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PROMPT);
        QTest::mouseClick(d->play_button(), Qt::LeftButton);
        // The first step shows on the click itself, before any interval has passed.
        QCOMPARE(d->step_index(), 0);
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()),
                 whole_number_steps()[0].shown);
        QCOMPARE(d->counter_label()->text(), counter(1, 7));
        QVERIFY(d->step_timer()->isActive());
        QCOMPARE(d->step_timer()->interval(), 4700);
        // The click already showed step 1, so six timeouts lead to step 7, and the timer is still
        // running after the sixth.
        for (int i = 2; i <= 7; ++i) {
            d->step_timer()->fire();
            QCOMPARE(d->counter_label()->text(), counter(i, 7));
        }
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()),
                 whole_number_steps()[6].shown);
        QVERIFY(d->step_timer()->isActive());  // one more interval passes
        d->step_timer()->fire();
        QVERIFY(!d->step_timer()->isActive());
        QCOMPARE(d->counter_label()->text(), counter(7, 7));
        // The cast is unchecked: it holds only because this dialog's board is a WholeNumberLine.
        // The other casts of board_widget() depend on the dialog type in the same way.
        QCOMPARE(static_cast<WholeNumberLine*>(d->board_widget())->target(), 10);
        // Timer mode must not even ask for narration, so no worker may have been made.
        QVERIFY(r.fakes.workers.isEmpty());
    }

    void a_parent_without_settings_means_no_narration() {
        test_support::LessonNarration fakes;
        QWidget plain;
        // Declared after its parent, so it is destroyed first. A child widget deleted on its own
        // leaves the parent's child list, and so is not deleted a second time with it.
        std::unique_ptr<IntegersDialog> d(kit::LessonDialog::create<IntegersDialog>(&plain));
        QVERIFY(!d->voice().enabled);
        QCOMPARE(d->voice().name, kit::default_voice_name());
        d->start_lesson();
        QCOMPARE(d->counter_label()->text(), counter(1, 11));
        QVERIFY(fakes.workers.isEmpty());
    }

    void voice_mode_waits_for_every_clip_then_each_end_advances() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->play_button()->click();
        QVERIFY(d->voice_driven());
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PREPARING_VOICE);
        QCOMPARE(d->counter_label()->text(), counter(0, 7));
        QCOMPARE(r.fakes.batches.size(), 1);
        // The worker is given the step's spoken text, while the label shows the separate shown
        // text; mixing up the two would fail here.
        QCOMPARE(r.fakes.batches[0][1], whole_number_steps()[1].spoken);
        // An empty voice name: the fixed lessons speak with the catalogue's first voice.
        QCOMPARE(r.worker()->voice(), kit::default_voice_name());
        // Six of seven clips are not enough. The run may start only when the whole set is in, so
        // the step index stays -1 and no player exists yet.
        for (int i = 0; i < 6; ++i) r.worker()->deliver_now(i, QStringLiteral("/c%1.wav").arg(i));
        QCOMPARE(d->step_index(), -1);
        QVERIFY(!r.audio());
        r.worker()->deliver_now(6, QStringLiteral("/c6.wav"));
        QCOMPARE(d->counter_label()->text(), counter(1, 7));
        QCOMPARE(r.audio()->played(), QStringList{"/c0.wav"});
        // In a voice run the end of a clip is what advances the lesson. A running step timer would
        // advance it a second time.
        QVERIFY(!d->step_timer()->isActive());
        for (int i = 1; i < 7; ++i) {
            // The end of clip i-1 must both show step i+1 and start clip i; for i = 1, the end of
            // /c0.wav brings up step 2 and plays /c1.wav.
            r.audio()->end_clip();
            QCOMPARE(d->counter_label()->text(), counter(i + 1, 7));
            QCOMPARE(r.audio()->played().last(), QStringLiteral("/c%1.wav").arg(i));
        }
        r.audio()->end_clip();  // after the last clip nothing more happens
        QCOMPARE(d->counter_label()->text(), counter(7, 7));
        QCOMPARE(r.audio()->played().size(), 7);
        QVERIFY(!d->step_timer()->isActive());
    }

    // Clips arrive queued from the worker's thread, as they do in the program.
    void voice_mode_with_clips_from_the_thread() {
        LessonRig<NumberLineOperationsDialog> r(true, QString());
        StepLessonDialog* d = r.dialog;
        d->play_button()->click();  // no lesson yet: built from the inputs, then played
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PREPARING);
        QCOMPARE(r.worker()->voice(), QString());  // the builder lessons pass the empty name on
        QCOMPARE(r.fakes.batches[0],
                 (QStringList{d->steps()[0].text, d->steps()[1].text, d->steps()[2].text}));
        for (int i = 0; i < 3; ++i) r.worker()->deliver(i, QStringLiteral("/c%1.wav").arg(i));
        r.worker()->finish();
        // Queued clips are handled only once the event loop runs, so this check has to spin it and
        // retry; a plain comparison here would still see the preparing state.
        QTRY_COMPARE(d->counter_label()->text(), counter(1, 3));
        QCOMPARE(r.audio()->played(), QStringList{"/c0.wav"});
        r.audio()->end_clip();
        QCOMPARE(d->counter_label()->text(), counter(2, 3));
        // The second step is the one that moves along the line, so the end of the first clip must
        // also have set the board in motion.
        QVERIFY(static_cast<OperationNumberLine*>(d->board_widget())->motion().running);
    }

    void a_missing_clip_plays_by_timer_from_the_first_step() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        // Clip 3 is held back. A gap cannot be told from a slow clip until the worker ends, which
        // is why nothing starts before finish_now().
        for (int i = 0; i < 7; ++i)
            if (i != 3) r.worker()->deliver_now(i, QStringLiteral("/c%1.wav").arg(i));
        QCOMPARE(d->step_index(), -1);
        r.worker()->finish_now();
        // One gap turns the whole run over to the timer, from step 1, and the six clips that did
        // arrive go unused.
        QVERIFY(!d->voice_driven());
        QCOMPARE(d->counter_label()->text(), counter(1, 7));
        QVERIFY(d->step_timer()->isActive());
        d->step_timer()->fire();
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        QVERIFY(!r.audio());  // no clip plays
    }

    void a_clip_the_player_cannot_play_counts_as_missing() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        r.deliver_all(7);
        r.audio()->end_clip();
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        // Unlike a clip missing before the start, a failure in mid-run keeps the place: step 2
        // stays on show and the next timeout goes on to step 3.
        r.audio()->break_clip();
        QVERIFY(!d->voice_driven());
        QVERIFY(d->step_timer()->isActive());
        d->step_timer()->fire();
        QCOMPARE(d->counter_label()->text(), counter(3, 7));
    }

    void no_worker_plays_by_timer() {
        LessonRig<WholeNumbersDialog> r(true);
        // Set before start_run(), because the worker is asked for when the run starts and not when
        // the dialog is made.
        r.fakes.fail_workers = true;
        r.dialog->start_run();
        QVERIFY(!r.dialog->voice_driven());
        QCOMPARE(r.dialog->counter_label()->text(), counter(1, 7));
        QVERIFY(r.dialog->step_timer()->isActive());
    }

    void pause_while_preparing_stays_silent() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        test_support::FakeNarrationWorker* worker = r.worker();
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QVERIFY(worker->was_interrupted());
        // A full set and the worker's end both arrive after the pause. Either would normally start
        // a run, by voice or by timer, so both must be ignored.
        for (int i = 0; i < 7; ++i) worker->deliver_now(i, QStringLiteral("/c%1.wav").arg(i));
        worker->finish_now();
        QCOMPARE(d->step_index(), -1);
        // Pausing leaves the label as it was; it does not go back to the prompt.
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PREPARING_VOICE);
        QVERIFY(!r.audio());
        QVERIFY(!d->step_timer()->isActive());
    }

    void pause_during_a_voice_run_stops_the_sound_and_play_starts_over() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        r.deliver_all(7);
        r.audio()->end_clip();
        d->pause_button()->click();
        // Pausing silences the player but keeps the step on show, here step 2.
        QCOMPARE(r.audio()->log.last(), QStringLiteral("stop"));
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        r.audio()->end_clip();  // a late end changes nothing
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        d->play_button()->click();
        // Play after a pause does not resume: it asks a new worker for the clips and counts from
        // step 0 again.
        QCOMPARE(r.fakes.workers.size(), 2);
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PREPARING_VOICE);
        QCOMPARE(d->counter_label()->text(), counter(0, 7));
    }

    void play_twice_counts_only_the_second_runs_clips() {
        LessonRig<WholeNumbersDialog> r(true);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        // Kept by hand, since r.worker() gives the newest worker once the second run begins.
        test_support::FakeNarrationWorker* first = r.worker();
        first->deliver_now(0, "/old0.wav");
        d->start_run();
        test_support::FakeNarrationWorker* second = r.worker();
        QVERIFY(first != second);
        // With /old0.wav these six complete the first run's set of seven. If clips were counted
        // without regard to their run, the lesson would start here with the old sound.
        for (int i = 1; i < 7; ++i) first->deliver_now(i, QStringLiteral("/old%1.wav").arg(i));
        first->finish_now();
        QCOMPARE(d->step_index(), -1);
        // The end of the old worker must not be read as a gap in the new run's clips, which would
        // switch it to timer mode.
        QVERIFY(d->voice_driven());
        r.deliver_all(7);
        QCOMPARE(r.audio()->played(), QStringList{"/c0.wav"});
        r.audio()->end_clip();
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        // The first worker's end, arriving late, does not send the board back to step 1.
        first->finish_now();
        first->deliver_now(6, "/old6.wav");
        QCOMPARE(d->counter_label()->text(), counter(2, 7));
        QCOMPARE(r.audio()->played(), (QStringList{"/c0.wav", "/c1.wav"}));
    }

    // For a fixed lesson, replay clears the board and waits for play. In the number questions
    // lesson the same button starts the built lesson again.
    void a_fixed_lessons_replay_during_a_run_returns_to_idle() {
        LessonRig<IntegersDialog> r(false);
        StepLessonDialog* d = r.dialog;
        d->start_run();
        // Step 1 shows at the start, so two timeouts reach step 3 and leave something on the line
        // for replay to clear.
        d->step_timer()->fire();
        d->step_timer()->fire();
        QCOMPARE(d->counter_label()->text(), counter(3, 11));
        d->replay_button()->click();
        QCOMPARE(d->step_index(), -1);
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), PROMPT);
        QCOMPARE(d->counter_label()->text(), counter(0, 11));
        QVERIFY(!d->step_timer()->isActive());
        auto* line = static_cast<IntegerNumberLine*>(d->board_widget());
        QCOMPARE(line->target(), 0);
        QVERIFY(line->completed_segments().isEmpty());
        // The line's animation has its own timer beside the step timer, and both must be at rest.
        QVERIFY(!line->driver()->timer_active());
    }

    void pause_freezes_the_line_but_not_the_sign_canvas() {
        LessonRig<NumberLineOperationsDialog> ops(false);
        ops.dialog->build();
        // build() also starts the run at step 1, so one timeout brings the second step.
        ops.dialog->step_timer()->fire();  // the move begins
        auto* line = static_cast<OperationNumberLine*>(ops.dialog->board_widget());
        QVERIFY(line->driver()->timer_active());
        ops.dialog->stop();
        QVERIFY(!line->driver()->timer_active());

        LessonRig<SignedMultiplicationDialog> mult(false);
        mult.dialog->build();
        auto* canvas = static_cast<SignMultiplicationCanvas*>(mult.dialog->board_widget());
        QVERIFY(canvas->timer()->isActive());
        mult.dialog->stop();
        QVERIFY(canvas->timer()->isActive());  // the stage's entrance runs to its end
        QVERIFY(!mult.dialog->step_timer()->isActive());
    }

    void a_zero_factor_gives_one_step() {
        LessonRig<SignedMultiplicationDialog> r(false);
        auto* d = r.dialog;
        d->first_box()->setValue(0);
        d->second_box()->setValue(-7);
        d->build_button()->click();
        QCOMPARE(d->steps().size(), 1);
        // Building plays at once: the only step is already on show without a click on play.
        QCOMPARE(d->counter_label()->text(), counter(1, 1));
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()),
                 QStringLiteral("عند ضرب أي عدد في صفر يساوي صفر."));
        // With 0 × -7 the canvas goes straight to its last stage.
        QCOMPARE(d->canvas()->stage(), QStringLiteral("finish"));
    }

    void replay_plays_the_built_lesson_not_the_changed_inputs() {
        LessonRig<NumberQuestionsDialog> r(false);
        auto* d = r.dialog;
        d->build_button()->click();
        const QString question = qirvano::math_text::without_isolates(d->question_label()->text());
        QCOMPARE(question, QStringLiteral("السؤال: أوجد كل الأعداد من الأعداد الكلية بين 2 و 7."));
        QCOMPARE(d->steps().size(), 8);
        // If replay read the inputs again, the line would start at -5; it must still start at 2.
        d->first_box()->setValue(-5);
        d->replay_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(d->question_label()->text()), question);
        QCOMPARE(d->line()->low(), 2);
        QCOMPARE(d->line()->visible(), 0);
        for (int i = 0; i < 3; ++i) d->step_timer()->fire();
        // The bounds themselves are not answers: between 2 and 7 the first one lit is 3.
        QCOMPARE(d->line()->visible(), 1);  // "لدينا العدد ثلاثة." lights the first answer
        QCOMPARE(d->line()->target(), 3);
    }

    void a_failed_build_keeps_the_last_lesson() {
        LessonRig<IntegerOrderingDialog> r(false);
        auto* d = r.dialog;
        d->play_button()->click();  // nothing built: builds from the empty field, and fails
        // An empty field gets the longer message, which also explains the separators; a single
        // number gets the shorter one further down.
        QCOMPARE(qirvano::math_text::without_isolates(d->question_label()->text()),
                 QStringLiteral("اكتب عددين صحيحين على الأقل، وافصل بينهما بفاصلة."));
        QCOMPARE(d->question_label()->styleSheet(), StepLessonDialog::question_error_style());
        QVERIFY(d->steps().isEmpty());
        // Comma, Latin semicolon and Arabic semicolon may be mixed. Index 1 orders from large to
        // small, and the repeated 3 is kept, giving 5, 3, 3, -1.
        d->list_field()->setText(QStringLiteral("5, 3; 3؛ -1"));
        d->order_box()->setCurrentIndex(1);
        d->build_button()->click();
        QCOMPARE(d->ordered(), (QList<int>{5, 3, 3, -1}));
        QCOMPARE(d->question_label()->styleSheet(), StepLessonDialog::question_style(11));
        d->list_field()->setText(QStringLiteral("7"));
        d->build_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(d->question_label()->text()),
                 QStringLiteral("اكتب عددين صحيحين على الأقل."));
        QCOMPARE(d->steps().size(), 7);  // the earlier lesson stays built
        QCOMPARE(d->line()->answers(), (QList<int>{5, 3, 3, -1}));
        // Play runs the earlier seven steps even though the field holds "7" and the label keeps
        // its error style.
        d->play_button()->click();
        QCOMPARE(d->counter_label()->text(), counter(1, 7));
        QCOMPARE(d->question_label()->styleSheet(), StepLessonDialog::question_error_style());
    }

    // Qt Test pairs this table with closing() by the _data suffix and runs that test once per row:
    // three ways to close, each at two moments.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("playing");
        QTest::newRow("close() while preparing") << "close" << false;
        QTest::newRow("Esc while preparing") << "escape" << false;
        QTest::newRow("the close button while preparing") << "button" << false;
        QTest::newRow("close() while a clip plays") << "close" << true;
        QTest::newRow("Esc while a clip plays") << "escape" << true;
        QTest::newRow("the close button while a clip plays") << "button" << true;
    }
    // Nothing is seen or heard after the window closes, also when the worker's last clip was
    // queued just before its thread ended and arrives after the close.
    void closing() {
        QFETCH(QString, how);
        QFETCH(bool, playing);
        LessonRig<NumberLineOperationsDialog> r(true);
        auto* d = r.dialog;
        d->show();
        d->build();
        // This lesson has three steps, so three clips make a full set and the first starts to
        // play. Without them the run stays in preparation, with the step index at -1 instead of 0.
        if (playing) r.deliver_all(3);
        const QString text = qirvano::math_text::without_isolates(d->step_label()->text());
        const int step = d->step_index();
        // A QPointer turns null if the worker is deleted, where a plain pointer would dangle.
        QPointer<test_support::FakeNarrationWorker> worker = r.worker();
        // Keeps the interruption from ending the worker by itself, so that the test can still send
        // a clip after the close.
        worker->finish_on_interruption = false;
        if (!playing) {
            worker->deliver(0, "/c0.wav");
            worker->deliver(1, "/c1.wav");
        }
        if (how == "close") d->close();
        if (how == "escape") QTest::keyClick(d, Qt::Key_Escape);
        if (how == "button") QTest::mouseClick(d->close_button(), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(worker->was_interrupted());
        if (!playing) {
            worker->deliver(2, "/c2.wav");  // the clip in hand when the window closed
            worker->finish();
            QVERIFY(worker->wait_done());
            QVERIFY(!worker->isInterruptionRequested());  // reads false once ended
        } else {
            r.audio()->end_clip();
            worker->release();
        }
        // Lets the clips and the worker's end that were queued across the close reach the dialog
        // before its state is compared.
        QTest::qWait(20);
        QCoreApplication::processEvents();
        QCOMPARE(qirvano::math_text::without_isolates(d->step_label()->text()), text);
        QCOMPARE(d->step_index(), step);
        // The player is made with the first clip to play, so it may be null here. While preparing
        // none may have played; otherwise just the one already begun.
        QCOMPARE(r.audio() ? r.audio()->played().size() : 0, playing ? 1 : 0);
        QVERIFY(!d->step_timer()->isActive());
        // findChildren() searches the whole tree below the dialog, so timers owned by nested
        // widgets count too.
        for (QTimer* t : d->findChildren<QTimer*>()) QVERIFY(!t->isActive());
        d->step_timer()->fire();  // a timeout already on its way changes nothing
        QCOMPARE(d->step_index(), step);
        d->start_run();  // nor does a click that was on its way
        QCOMPARE(d->step_index(), step);
        // Still one worker: the late start must not ask for narration again.
        QCOMPARE(r.fakes.workers.size(), 1);
    }

    void the_list_field_adds_the_comma_as_the_pupil_types() {
        IntegerListEdit field;
        field.show();
        QTest::keyClick(&field, Qt::Key_3, Qt::NoModifier);
        QTest::keyClick(&field, Qt::Key_Space);
        QTest::keyClicks(&field, QStringLiteral("-4"));
        QTest::keyClick(&field, Qt::Key_Return);
        // Space after "3" and Return after "-4" each put in the Arabic comma and a blank. The text
        // opens with U+200F, the right-to-left mark, so it has eight characters and the cursor
        // must stand at 8.
        QCOMPARE(field.text(), QString(QChar(0x200F)) + QStringLiteral("3، -4، "));
        QCOMPARE(field.cursorPosition(), field.text().size());
        QTest::keyClick(&field, Qt::Key_Space);  // after "، " a blank is a blank
        QCOMPARE(field.text(), QString(QChar(0x200F)) + QStringLiteral("3، -4،  "));
        field.clear();
        test_support::type_keys(&field, QStringLiteral("٧"));  // an Arabic-Indic digit
        QTest::keyClick(&field, Qt::Key_Comma);
        QCOMPARE(field.text(), QString(QChar(0x200F)) + QStringLiteral("٧، "));
        field.clear();
        QTest::keyClick(&field, Qt::Key_Space);  // an empty field takes no mark for a blank
        // The text is the blank alone, without the right-to-left mark that the earlier texts begin
        // with.
        QCOMPARE(field.text(), QStringLiteral(" "));
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included after the class or
// the test's meta-object code would be missing at link time.
QTEST_MAIN(TestStepLessons)
#include "test_step_lessons.moc"
