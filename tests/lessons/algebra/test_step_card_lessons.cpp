// The step-card windows' card sequence and narration, driven tick by tick and clip by clip
// with the scripted worker and audio: timed cards, one run per voice press, missing clips,
// the end guard, pause and resume, stopping, new solves, and silence after every way out.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>

#include "lessons/algebra/derivative_product_dialog.h"
#include "lessons/algebra/determinant_board.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponents_dialog.h"
#include "lessons/algebra/product_rule_board.h"
#include "step_card_rig.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::algebra;
using namespace qirvano::test_support;

namespace {

// Builds a window through the kit's factory and hands back a raw pointer; the tests wrap it in a
// unique_ptr at once. A window given a parent must be destroyed before that parent, or the parent
// and the unique_ptr would both delete it, so declare the parent first.
template <class T>
T* make(QWidget* parent = nullptr) {
    return kit::LessonDialog::create<T>(parent);
}

// Counts the card headings in the panel's HTML by the word for "step" followed by a space. An
// empty panel or an error message without that word gives 0. A card whose body repeated the word
// and space would count twice, so new card texts can upset these checks.
int card_count(const StepCardLesson* w) {
    return static_cast<int>(w->panel_html().count(QStringLiteral("الخطوة ")));
}

}  // namespace

// Each test sets up its own LessonNarration before any window. Locals are destroyed in reverse
// order, so the scripted worker and audio outlive the window that uses them. Ticks come from
// card_timer()->fire() instead of waiting out the 1450 to 1600 ms intervals, while the narration
// steps run through the real event loop and need the QTRY and END_CLIP macros.
class TestStepCardLessons : public QObject {
    Q_OBJECT

private slots:
    // The determinants window opens on its first example with card 1 and board stage 1;
    // each tick adds a card, and the tick after the last one completes the sequence.
    void determinants_timed_cards() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        QCOMPARE(w->windowTitle(), QStringLiteral("المحددات"));
        QCOMPARE(w->size(), QSize(1450, 880));
        QCOMPARE(card_count(w.get()), 1);
        // Label texts carry invisible direction isolates around numbers and formulas; they are
        // taken out before comparing, since one extra character would make the equality fail.
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("نضرب القطر الرئيسي"));
        QCOMPARE(w->board()->stage(), 1);
        QVERIFY(w->card_timer()->isActive());
        QCOMPARE(w->card_timer()->interval(), 1550);
        // The main diagonal of the opening example gives −12. The last card then subtracts the
        // other product, −14, so −12 − (−14) = −12 + 14 = 2.
        QVERIFY(w->panel_html().contains(QStringLiteral("(−4) × (3) = −12")));
        w->card_timer()->fire();
        QCOMPARE(card_count(w.get()), 2);
        QCOMPARE(w->board()->stage(), 2);
        w->card_timer()->fire();
        QCOMPARE(card_count(w.get()), 3);
        QCOMPARE(w->board()->stage(), 3);
        QVERIFY(w->panel_html().contains(QStringLiteral("قيمة المحدد = −12 − (−14) = 2")));
        // Three cards take three ticks: card 1 is there from the start, ticks one and two bring
        // cards 2 and 3, and this third tick adds nothing but stops the timer and writes the
        // closing status.
        w->card_timer()->fire();
        QVERIFY(!w->card_timer()->isActive());
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("✓ اكتمل الحل — قيمة المحدد باللون الأخضر."));
        QCOMPARE(card_count(w.get()), 3);

        w->replay_button()->click();  // card 1 again at once
        QCOMPARE(card_count(w.get()), 1);
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("نضرب القطر الرئيسي"));
        QVERIFY(w->card_timer()->isActive());
        QVERIFY(fakes.workers.isEmpty());  // cards on the timer never start narration
    }

    void determinants_reading_failure_and_replay() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        // A zero denominator counts as an unreadable entry. The window opened with a solved
        // example, so the checks below also show that a failed reading drops the earlier solution
        // and empties the board, unlike the product-rule window, which keeps its own.
        w->cell(0)->setText(QStringLiteral("1/0"));
        w->solve_button()->click();
        QVERIFY(!w->solution());
        QVERIFY(!w->board()->has_solution());
        QVERIFY(w->panel_html().contains(QStringLiteral("تعذر قراءة أحد العناصر")));
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("تحقق من العناصر الأربعة ثم حاول مرة أخرى."));
        QVERIFY(!w->card_timer()->isActive());
        // An Arabic-Indic five, to show that cells take these digits as well as 0 to 9. The other
        // three cells still hold the first example's entries.
        w->cell(0)->setText(QStringLiteral("٥"));
        w->replay_button()->click();  // replay solves the current cells again
        QVERIFY(w->solution());
        QCOMPARE(w->board()->stage(), 1);
        // This example has letters in its cells, so the panel must show the multiplied-out form,
        // a² − b² in Arabic letters, where a numeric example shows a number.
        w->example_buttons()[1]->click();
        QCOMPARE(w->cell(0)->text(), QStringLiteral("أ + ب"));
        QVERIFY(w->panel_html().contains(QStringLiteral("أ² − ب²")));
    }

    void exponents_and_product_rule_timed_cards() {
        LessonNarration fakes;
        std::unique_ptr<ExponentsDialog> e(make<ExponentsDialog>());
        QCOMPARE(e->windowTitle(), QStringLiteral("الأسس"));
        QCOMPARE(e->card_timer()->interval(), 1600);
        QCOMPARE(card_count(e.get()), 1);
        // The header is checked for the Unicode superscripts ² and ³, while the panel further down
        // is checked for sup tags; the two places write powers differently.
        QVERIFY(qirvano::math_text::without_isolates(e->header()->text())
                    .contains(QStringLiteral("س² × س³")));
        // Rich text ignores a span's dir: the panel keeps order with isolates instead.
        QVERIFY(!e->panel_html().contains(QStringLiteral("dir='ltr'")));
        QVERIFY(e->panel_html().contains(QStringLiteral("س<sup>م</sup>")));
        e->example_buttons()[2]->click();  // the zero law: two cards
        // With two cards, the first tick brings card 2 and the second only ends the sequence, so
        // the count stays at 2.
        e->card_timer()->fire();
        e->card_timer()->fire();
        QCOMPARE(card_count(e.get()), 2);
        QVERIFY(!e->card_timer()->isActive());
        // A power sign with nothing after it is an incomplete expression and leaves the window
        // without a solution.
        e->input()->setText(QStringLiteral("س^"));
        e->solve_button()->click();
        QVERIFY(qirvano::math_text::without_isolates(e->header()->text())
                    .contains(QStringLiteral("تعبير غير مكتمل")));
        // Kept so that the replay below can be shown to change nothing, not even the status. In
        // the determinants window, replay reads the cells again instead.
        const QString status = qirvano::math_text::without_isolates(e->status_label()->text());
        e->replay_button()->click();  // nothing without a solution
        QCOMPARE(qirvano::math_text::without_isolates(e->status_label()->text()), status);
        QVERIFY(!e->card_timer()->isActive());

        std::unique_ptr<DerivativeProductDialog> p(make<DerivativeProductDialog>());
        QCOMPARE(p->windowTitle(), QStringLiteral("تفاضل حاصل ضرب دالتين"));
        QCOMPARE(p->input()->text(), QStringLiteral("ص = س³(س + 2)²"));
        QVERIFY(!p->board()->has_solution());  // opens without solving
        QCOMPARE(p->panel_html(), QString());
        p->replay_button()->click();  // replay solves first
        QCOMPARE(p->card_timer()->interval(), 1450);
        // Board stages for the five cards in order. A stage is not the card's number: the first
        // card already shows stage 2, stage 3 is passed over, and the third and fourth cards share
        // stage 5, so one tick rightly leaves the board unchanged.
        const QList<int> stages = {2, 4, 5, 5, 6};
        QCOMPARE(p->board()->stage(), stages[0]);
        for (int i = 1; i < 5; ++i) {
            p->card_timer()->fire();
            QCOMPARE(p->board()->stage(), stages[i]);
        }
        // The fifth tick comes after the fifth card: the loop fired four, for cards 2 to 5, and
        // this one closes the sequence.
        p->card_timer()->fire();
        QCOMPARE(qirvano::math_text::without_isolates(p->status_label()->text()),
                 QStringLiteral("✓ اكتمل الحل — النتيجة باللون الأخضر."));
    }

    // One press, one run: the panel empties, the worker gets the three sentences, and each
    // clip brings its card; the end of the last clip returns the controls to rest.
    void determinants_narration_run() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        w->voice_button()->click();
        QCOMPARE(fakes.batches.size(), 1);
        // The expected sentences are built from the window's own solution, so this checks that the
        // right batch reaches the worker, not how the sentences are worded.
        QCOMPARE(fakes.batches[0], determinant_voice_lines(*w->solution()));
        QVERIFY(!w->card_timer()->isActive());
        // Zero cards and board stage 0 are the state between the press and the first clip. The
        // cards have to come in step with the voice, so those already shown by the timer are
        // cleared.
        QCOMPARE(card_count(w.get()), 0);
        QCOMPARE(w->board()->stage(), 0);
        QVERIFY(!w->voice_button()->isEnabled());
        QCOMPARE(w->voice_button()->text(), QStringLiteral("⏳ تجهيز التعليق الصوتي…"));
        QVERIFY(!w->pause_button()->isEnabled());
        // Stop works while the clips are still being prepared, but pause does not, as no clip is
        // playing that could be held.
        QVERIFY(w->stop_button()->isEnabled());
        w->card_timer()->fire();  // a tick while preparing does nothing
        QCOMPARE(card_count(w.get()), 0);

        // Hands over a clip for each of the three sentences and ends the worker. Playing does not
        // begin within this call, so the next line lets the event loop run until it does.
        deliver_and_finish(fakes, {0, 1, 2});
        QTRY_VERIFY(w->voice_playing());
        QCOMPARE(w->voice_button()->text(), QStringLiteral("🔊 التعليق الصوتي يعمل"));
        QVERIFY(!w->voice_button()->isEnabled());
        QVERIFY(w->pause_button()->isEnabled());
        QCOMPARE(card_count(w.get()), 1);
        QCOMPARE(w->board()->stage(), 1);
        QCOMPARE(fakes.audio()->played(), QStringList{clip_path(0)});

        // An end within the guard after the start belongs to what played before.
        fakes.audio()->end_clip();
        // Still one clip and one card: the early end was ignored. Had it counted, card 2 would
        // have appeared while sentence one was still being spoken.
        QCOMPARE(fakes.audio()->played().size(), 1);
        QCOMPARE(card_count(w.get()), 1);

        // A single end_clip could fall inside the guard again and be dropped, so from here the
        // test waits on the result it needs, a second clip played, and not on one call.
        QIRVANO_END_CLIP_UNTIL(fakes, fakes.audio()->played().size() == 2);
        QCOMPARE(card_count(w.get()), 2);
        QIRVANO_END_CLIP_UNTIL(fakes, fakes.audio()->played().size() == 3);
        // No clip follows the third, so its end finishes the run; all three cards stay on the
        // panel.
        QIRVANO_END_CLIP_UNTIL(fakes, !w->voice_playing());
        QCOMPARE(card_count(w.get()), 3);
        QCOMPARE(w->voice_button()->text(), QStringLiteral("🔊 تشغيل التعليق الصوتي"));
        QVERIFY(w->voice_button()->isEnabled());
        QVERIFY(!w->pause_button()->isEnabled());
        QVERIFY(!w->stop_button()->isEnabled());
        QVERIFY(!w->card_timer()->isActive());  // the timer is not restarted

        w->voice_button()->click();  // a second press is a second run
        QCOMPARE(fakes.batches.size(), 2);
    }

    void a_missing_second_clip_ends_the_run_after_card_one() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        w->voice_button()->click();
        // Sentence 1 gets no clip although sentence 2 does. The run ends at the gap instead of
        // skipping it, so clip 2 is never played and the panel stops at card 1; otherwise a card
        // would go by without its sentence.
        deliver_and_finish(fakes, {0, 2});
        QTRY_VERIFY(w->voice_playing());
        QIRVANO_END_CLIP_UNTIL(fakes, !w->voice_playing());
        QCOMPARE(card_count(w.get()), 1);
        QCOMPARE(fakes.audio()->played(), QStringList{clip_path(0)});
        QVERIFY(w->voice_button()->isEnabled());
    }

    void no_clip_at_all_leaves_the_panel_empty() {
        LessonNarration fakes;
        std::unique_ptr<ExponentsDialog> w(make<ExponentsDialog>());
        w->voice_button()->click();
        // The worker ends without handing over a single clip.
        fakes.worker()->finish();
        QTRY_VERIFY(w->voice_button()->isEnabled());
        QCOMPARE(w->voice_button()->text(), QStringLiteral("🔊 تشغيل الشرح الصوتي"));
        QVERIFY(!w->stop_button()->isEnabled());
        // The press had emptied the panel, and cards come back only with clips, so it stays empty.
        QCOMPARE(card_count(w.get()), 0);
        // Not even a player is made when there is nothing to play.
        QVERIFY(fakes.audios.isEmpty());
    }

    void pause_and_resume_keep_the_clip() {
        LessonNarration fakes;
        std::unique_ptr<DerivativeProductDialog> w(make<DerivativeProductDialog>());
        w->voice_button()->click();  // solves first: no solution yet
        QCOMPARE(fakes.batches.size(), 1);
        // Five sentences, one for each of the five cards.
        QCOMPARE(fakes.batches[0].size(), 5);
        deliver_and_finish(fakes, {0, 1, 2, 3, 4});
        QTRY_VERIFY(w->voice_playing());
        w->pause_button()->click();
        QVERIFY(w->voice_paused());
        QCOMPARE(w->pause_button()->text(), QStringLiteral("▶ متابعة الشرح"));
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral(
                     "⏸ الشرح متوقف مؤقتًا عند الخطوة الحالية."));
        QCOMPARE(fakes.audio()->log.last(), QStringLiteral("pause"));
        w->pause_button()->click();
        QVERIFY(!w->voice_paused());
        QCOMPARE(w->pause_button()->text(), QStringLiteral("⏸ إيقاف مؤقت"));
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("استؤنف الشرح من الخطوة الحالية."));
        QCOMPARE(fakes.audio()->log.last(), QStringLiteral("play"));
        // Resuming sends play again for the same clip, so clip 0 is listed twice. A second entry
        // of clip 1 would mean that resuming had moved on, and the card count below confirms that
        // it did not.
        QCOMPARE(fakes.audio()->played(), (QStringList{clip_path(0), clip_path(0)}));
        QCOMPARE(card_count(w.get()), 1);
    }

    // The product-rule window keeps its cards until the clips are in, then refills.
    void product_rule_resets_when_the_playlist_starts() {
        LessonNarration fakes;
        std::unique_ptr<DerivativeProductDialog> w(make<DerivativeProductDialog>());
        w->solve_button()->click();
        // Brings card 2 with stage 4, a state that can be told apart from both an empty panel and
        // a fresh start.
        w->card_timer()->fire();
        QCOMPARE(card_count(w.get()), 2);
        w->voice_button()->click();
        QVERIFY(!w->card_timer()->isActive());
        QCOMPARE(card_count(w.get()), 2);
        QCOMPARE(w->board()->stage(), 4);
        QCOMPARE(w->voice_button()->text(), QStringLiteral("⏳ جاري تجهيز الشرح الصوتي…"));
        deliver_and_finish(fakes, {0, 1, 2, 3, 4});
        QTRY_VERIFY(w->voice_playing());
        // The two timed cards give way to card 1 alone, and the board goes back from stage 4 to
        // stage 2, so the narration starts from the first step.
        QCOMPARE(card_count(w.get()), 1);
        QCOMPARE(w->board()->stage(), 2);
        // Clip 1 is already playing, so i runs from 1 to 4 and waits for clips 2 to 5; the end of
        // the fifth follows after the loop.
        for (int i = 1; i < 5; ++i)
            QIRVANO_END_CLIP_UNTIL(fakes, fakes.audio()->played().size() == i + 1);
        QIRVANO_END_CLIP_UNTIL(fakes, !w->voice_playing());
        QCOMPARE(card_count(w.get()), 5);
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("✓ انتهى الشرح الصوتي — راجع البطاقات بالترتيب نفسه."));
    }

    // An unreadable function leaves the earlier solution and the run in progress alone.
    void product_rule_unreadable_input_keeps_the_run() {
        LessonNarration fakes;
        std::unique_ptr<DerivativeProductDialog> w(make<DerivativeProductDialog>());
        w->voice_button()->click();
        deliver_and_finish(fakes, {0, 1, 2, 3, 4});
        QTRY_VERIFY(w->voice_playing());
        // Division by zero makes the function unreadable.
        w->input()->setText(QStringLiteral("ص = س/0"));
        w->solve_button()->click();
        // The message takes the place of the cards, so it must stand at the very start of the
        // panel.
        QVERIFY(w->panel_html().startsWith(QStringLiteral("<p dir='rtl'")));
        QVERIFY(w->panel_html().contains(QStringLiteral("تعذر قراءة الدالة")));
        QVERIFY(w->voice_playing());
        // The next clip writes the cards again from the kept solution, so card 2 shows up where
        // the message was.
        QIRVANO_END_CLIP_UNTIL(fakes, fakes.audio()->played().size() == 2);
        QVERIFY(w->panel_html().contains(QStringLiteral("الخطوة 2")));
        QVERIFY(w->solution());
    }

    void stop_while_preparing_plays_nothing() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        w->voice_button()->click();
        // Held in a variable so that the interruption and the end of this very worker can be
        // checked after the stop.
        FakeNarrationWorker* worker = fakes.worker();
        // Lets the worker outlive the request to stop, which makes it possible to hand over clips
        // late, as a worker busy with a sentence might.
        worker->finish_on_interruption = false;
        w->stop_button()->click();
        QVERIFY(worker->isInterruptionRequested());
        QCOMPARE(qirvano::math_text::without_isolates(w->status_label()->text()),
                 QStringLiteral("تم إيقاف التعليق الصوتي."));
        QVERIFY(w->voice_button()->isEnabled());
        QVERIFY(!w->stop_button()->isEnabled());
        deliver_and_finish(fakes, {0, 1, 2});
        // The order matters: first the worker's end, then 50 ms of event loop so that signals
        // still queued reach the window. Without the wait, the checks below could pass just
        // because nothing had arrived yet.
        QVERIFY(worker->wait_done());
        QTest::qWait(50);
        QVERIFY(!w->voice_playing());
        QVERIFY(fakes.audios.isEmpty());
    }

    void a_new_solve_ends_the_run_in_hand() {
        LessonNarration fakes;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>());
        // While preparing: the old batch's clips start nothing.
        w->voice_button()->click();
        FakeNarrationWorker* first = fakes.worker();
        first->finish_on_interruption = false;
        // An example button fills the cells and solves at once, which has to cancel the batch
        // being prepared.
        w->example_buttons()[2]->click();
        QVERIFY(first->isInterruptionRequested());
        QVERIFY(w->card_timer()->isActive());
        deliver_and_finish(fakes, {0, 1, 2});
        QVERIFY(first->wait_done());
        QTest::qWait(50);
        QVERIFY(!w->voice_playing());
        QVERIFY(fakes.audios.isEmpty());
        // The new solve's first card only. The 50 ms wait is far shorter than the 1550 ms tick, so
        // a second card could only have come from the old batch.
        QCOMPARE(card_count(w.get()), 1);

        // While playing: the clip stops and the cards start over on the timer.
        w->voice_button()->click();
        deliver_and_finish(fakes, {0, 1, 2});
        QTRY_VERIFY(w->voice_playing());
        w->example_buttons()[0]->click();
        QVERIFY(!w->voice_playing());
        QCOMPARE(fakes.audio()->log.last(), QStringLiteral("stop"));
        QCOMPARE(w->voice_button()->text(), QStringLiteral("🔊 تشغيل التعليق الصوتي"));
        // Ends reported after the stop must not move the playlist on, so the count of played clips
        // stays at 1.
        report_late_ends(fakes);
        QCOMPARE(fakes.audio()->played().size(), 1);
        QVERIFY(w->card_timer()->isActive());
    }

    void narration_off_in_the_settings() {
        LessonNarration fakes;
        // The window takes its narration settings from its parent. It is declared before both
        // windows so that it outlives them.
        SettingsParent parent;
        parent.settings.voice_enabled = false;
        std::unique_ptr<DeterminantsDialog> w(make<DeterminantsDialog>(&parent));
        QVERIFY(!w->voice_button()->isEnabled());
        // Qt ignores click() on a disabled button, so no worker may appear.
        w->voice_button()->click();
        QVERIFY(fakes.workers.isEmpty());
        // The first window goes before the settings change, so the second one is built with the
        // new values from the start.
        w.reset();
        parent.settings.voice_enabled = true;
        parent.settings.voice_name = QStringLiteral("صوت تجريبي");
        std::unique_ptr<ExponentsDialog> e(make<ExponentsDialog>(&parent));
        e->voice_button()->click();
        QCOMPARE(fakes.worker()->voice(), QStringLiteral("صوت تجريبي"));
    }

    // Whichever way a window closes while narration prepares or plays, nothing speaks after.
    void silence_after_close_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("playing");
        // Three windows, two ways to close and two narration states give 12 rows, each named after
        // its combination.
        for (const char* window : {"determinants", "exponents", "product"})
            for (const char* how : {"close", "escape"})
                for (bool playing : {false, true})
                    QTest::addRow("%s %s while %s", window, how, playing ? "playing" : "preparing")
                        << window << how << playing;
    }
    void silence_after_close() {
        QFETCH(QString, window);
        QFETCH(QString, how);
        QFETCH(bool, playing);
        LessonNarration fakes;
        // The base class is enough here: what the test presses and reads is common to the three
        // windows.
        std::unique_ptr<StepCardLesson> w;
        if (window == u"determinants") w.reset(make<DeterminantsDialog>());
        if (window == u"exponents") w.reset(make<ExponentsDialog>());
        if (window == u"product") w.reset(make<DerivativeProductDialog>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->voice_button()->click();
        FakeNarrationWorker* worker = fakes.worker();
        // The number of sentences differs between windows, three for determinants and five for the
        // product rule, so it is read from the batch.
        const int count = static_cast<int>(fakes.batches.last().size());
        QList<int> all;
        for (int i = 0; i < count; ++i) all << i;
        if (playing) {
            deliver_and_finish(fakes, all);
            QTRY_VERIFY(w->voice_playing());
        } else {
            // The worker must still be running after the close so that its late clips can be tried
            // against a closed window.
            worker->finish_on_interruption = false;
        }
        if (how == u"close")
            w->close();
        else
            QTest::keyClick(w.get(), Qt::Key_Escape);
        // A QDialog handles Escape through reject() and close() through a close event, so both
        // routes have to lead to the same closed state.
        QVERIFY(w->is_closed());
        QVERIFY(!w->isVisible());
        QVERIFY(!w->card_timer()->isActive());
        if (!playing) {
            QVERIFY(worker->isInterruptionRequested());
            deliver_and_finish(fakes, all);
            QVERIFY(worker->wait_done());
            QTest::qWait(50);
            QVERIFY(fakes.audios.isEmpty());
        } else {
            // Taken after the close, so that any clip started by the late ends would show as a
            // difference.
            const int played = static_cast<int>(fakes.audio()->played().size());
            QCOMPARE(fakes.audio()->log.last(), QStringLiteral("stop"));
            report_late_ends(fakes);
            QCOMPARE(fakes.audio()->played().size(), played);
        }
        // A tick that arrives after the close must not start narration either.
        w->card_timer()->fire();
        QVERIFY(!w->voice_playing());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it, as the last line does.
QTEST_MAIN(TestStepCardLessons)
#include "test_step_card_lessons.moc"
