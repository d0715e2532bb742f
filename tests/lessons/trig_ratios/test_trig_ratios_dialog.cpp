// The ratios and reference angle window as a pupil uses it: questions typed key by key, the
// silent presentation that waits for each sweep, the narrated one with a scripted worker and
// a recording player, replays, rejected input, and silence after every way of closing.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_ratios/angle_sketch.h"
#include "lessons/trig_ratios/trig_ratios_dialog.h"
#include "support/lesson_driving.h"
#include "support/lesson_narration.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "ui/themes.h"

using namespace qirvano;
using namespace qirvano::trig_ratios;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

// Returns a shown dialog, owned by the caller, with narration in the wanted state. The voice
// button is a toggle, so it is clicked just when the state differs. Showing the window matters
// because the tests give its fields the keyboard focus.
std::unique_ptr<TrigRatiosDialog> make_dialog(bool voice_on) {
    std::unique_ptr<TrigRatiosDialog> d(kit::LessonDialog::create<TrigRatiosDialog>(nullptr));
    if (d->voice().enabled != voice_on) d->voice_button()->click();
    d->show();
    return d;
}

// Asks a question the way a pupil does: empty the field, type, press Return. An empty text still
// sends Return, which the test of rejected input uses.
void enter(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    type_keys(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Drives the sweep by calling its tick directly, so no test waits for real seconds. The limit
// stops a sweep that does not end from hanging the run.
void finish_sweep(AngleSketch* s) {
    for (int i = 0; s->sweeping() && i < 100000; ++i) s->tick();
}

// What waits next: "hold <ms>", "gate" (the sweep) or "none".
QString waiting(TrigRatiosDialog& d) {
    // The hold is looked at before the gate, and step() below uses the same order, so step() fires
    // exactly what this function names.
    if (d.schedule()->hold_timer()->isActive())
        return QStringLiteral("hold %1").arg(d.schedule()->hold_timer()->interval());
    if (d.schedule()->gate_timer()->isActive()) return QStringLiteral("gate");
    return QStringLiteral("none");
}

// Fires whatever waits, as its timer would.
void step(TrigRatiosDialog& d) {
    if (d.schedule()->hold_timer()->isActive())
        d.schedule()->hold_timer()->fire();
    else if (d.schedule()->gate_timer()->isActive())
        d.schedule()->gate_timer()->fire();
}

// Fires holds until the board shows the step (a sweep that blocks the way is run to its end).
void run_to_step(TrigRatiosDialog& d, int k) {
    // Stops as soon as the board shows step k, before that step's own waits are fired. The limit
    // of 200 ends the loop if the step is not reached, for example because it has already passed;
    // the caller's next check then fails.
    for (int i = 0; i < 200 && d.board_step() != k; ++i) {
        // Firing the gate while the ray is still turning only waits again, so the sweep is
        // finished first.
        if (waiting(d) == QLatin1String("gate")) finish_sweep(d.sketch());
        step(d);
    }
}

// What a panel shows, without the marks that keep numbers left to right.
QString shown_text(QTextBrowser* panel) {
    return trig::without_isolates(panel->toPlainText());
}


// Plays the worker's part: clip i arrives as /clip<i>.wav unless its index is listed as missing,
// then the worker finishes. A missing index leaves a gap and does not shift the later ones.
void deliver(LessonNarration& rig, int count, const QList<int>& missing = {}) {
    for (int i = 0; i < count; ++i)
        if (!missing.contains(i)) rig.worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
    rig.worker()->finish_now();
}

}  // namespace

// Drives the dialog through its fields and buttons and moves time by hand. A question leads either
// to a silent run, paced by the schedule's timers, or to a narrated one, paced by the ends of
// clips; in both, the next card waits for the sketch's sweep. Step -1 is the opening, the steps
// from 0 are the cards, and the step after the last card is the final answer. Each test has its
// own LessonNarration, declared before the dialog so that it outlives it.
class TestTrigRatiosDialog : public QObject {
    Q_OBJECT
private slots:
    // The theme is applied to the application once, before the first window is built.
    void initTestCase() { apply_theme(*qApp); }

    // Builds the dialog directly, because make_dialog() may click the voice button and would hide
    // the defaults checked here.
    void window() {
        LessonNarration rig;
        std::unique_ptr<TrigRatiosDialog> d(kit::LessonDialog::create<TrigRatiosDialog>(nullptr));
        QCOMPARE(d->windowTitle(), QStringLiteral("النسب المثلثية والزاوية الأساسية"));
        QCOMPARE(d->minimumSize(), QSize(1160, 760));
        QCOMPARE(d->size(), QSize(1280, 840));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // Narration on without settings, an empty voice, the "edge" engine.
        QVERIFY(d->voice().enabled);
        QVERIFY(d->voice().name.isEmpty());
        QCOMPARE(d->voice().provider, QStringLiteral("edge"));
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الشرح الصوتي: مفعّل"));
        QCOMPARE(d->tabs()->tabText(0), QStringLiteral("1  الزاوية الأساسية"));
        QCOMPARE(d->tabs()->tabText(1), QStringLiteral("2  قيمة النسبة"));
        QCOMPARE(d->angle_tab().run->text(), QStringLiteral("احسب"));
        QCOMPARE(d->ratio_tab().run->text(), QStringLiteral("أوجد القيمة"));
        QCOMPARE(d->angle_tab().field->placeholderText(), QStringLiteral("مثال: 420 أو -70 أو 560°"));
        QCOMPARE(d->ratio_tab().field->placeholderText(),
                 QStringLiteral("مثال: جا 210 أو ظتا 230 أو قا 350"));
        QStringList examples;
        // The angle tab's three examples come first and the ratio tab's three after them, the
        // order of the expected list. An auto-default button in a QDialog would react to Return
        // pressed in a field, which here has to solve the question.
        for (QPushButton* b : d->angle_tab().examples + d->ratio_tab().examples) {
            examples << b->text();
            QVERIFY(!b->autoDefault());
        }
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(examples, (QStringList{"420", "-70", "560", "جا 210", "ظتا 230", "قا 350"}));
        QCOMPARE(d->angle_tab().replay->text(), QStringLiteral("↺ إعادة شرح الخطوات على الصبورة"));
        // An example fills the field and gives it the focus, without solving.
        d->show();
        d->ratio_tab().examples[1]->click();
        QCOMPARE(d->ratio_tab().field->text(), QStringLiteral("ظتا 230"));
        // Neither a lesson nor a narration worker exists yet, so the example has been filled in
        // but not asked.
        QVERIFY(!d->last_lesson());
        QVERIFY(rig.workers.isEmpty());
        d->voice_button()->click();
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔇 الشرح الصوتي: متوقف"));
        QVERIFY(!d->voice().enabled);
    }

    // Silent presentation of 420: card 2 stays until the 3.2 s sweep to 360 has ended and 900 ms
    // more; card 3 then carries the ray on to 420.
    void visual_chain() {
        LessonNarration rig;
        auto d = make_dialog(false);
        enter(d->angle_tab().field, QStringLiteral("420°"));
        QVERIFY(d->visual_chain());
        QVERIFY(rig.workers.isEmpty());
        QCOMPARE(d->board_step(), -1);
        // Six cards are steps 0 to 5, so step 6, reached further down, is the final answer.
        QCOMPARE(d->last_lesson()->cards.size(), 6);
        run_to_step(*d, 1);  // card 2: the sweep to 360 starts
        QCOMPARE(d->sketch()->target(), 360.0);
        QVERIFY(d->sketch()->sweeping());
        step(*d);  // the show line's 0 ms: now the gate waits for the sweep
        QCOMPARE(waiting(*d), QStringLiteral("gate"));
        // The gate is fired after each tick and has to keep waiting. 100 ticks turn the ray 225°
        // of the 360, so it must still be closed at the end.
        for (int i = 0; i < 100; ++i) {
            d->sketch()->tick();
            step(*d);
        }
        // 100 ticks of 2.25°: the sweep goes on, card 2 stays.
        QCOMPARE(d->board_step(), 1);
        QCOMPARE(waiting(*d), QStringLiteral("gate"));
        // With the sweep over, the gate opens into a hold of 900 ms, and the board moves on after
        // that hold, not at the gate.
        finish_sweep(d->sketch());
        step(*d);
        QCOMPARE(waiting(*d), QStringLiteral("hold 900"));
        QCOMPARE(d->board_step(), 1);
        step(*d);
        QCOMPARE(d->board_step(), 2);
        QCOMPARE(d->sketch()->target(), 420.0);
        run_to_step(*d, 6);
        QVERIFY(shown_text(d->angle_tab().panel).contains(QStringLiteral("الإجابة النهائية: 60°")));
        // The answer has one last wait. After it no timer is active and the run reports itself
        // finished.
        step(*d);
        QCOMPARE(waiting(*d), QStringLiteral("none"));
        QVERIFY(!d->visual_chain());
        // The ray rests on the given 420 and is not turned back to the principal angle 60.
        QCOMPARE(d->sketch()->angle(), 420.0);
    }

    // Pasted with direction marks, a worked example gives the lesson it gives typed.
    void pasted_with_direction_marks() {
        LessonNarration rig;
        auto d = make_dialog(false);
        // Both tabs take the same path, and comparing addresses tells which question belongs to
        // the tab.
        for (const auto* tab : {&d->ratio_tab(), &d->angle_tab()}) {
            const bool ratio = tab == &d->ratio_tab();
            enter(tab->field, ratio ? QStringLiteral("جا ٢١٠") : QStringLiteral("-70°"));
            QVERIFY(d->last_lesson());
            // The typed lesson's cards are copied here because the second question replaces the
            // last lesson.
            const QStringList typed = d->last_lesson()->cards;
            tab->field->clear();
            // The marks stand before, between and after the characters: right-to-left and
            // left-to-right marks for the ratio, an isolate pair for the angle. They are invisible
            // in the field, so a pupil could not see why such input was refused.
            test_support::paste_text(tab->field,
                                     ratio ? QStringLiteral("\u200Fجا \u200E٢١٠\u200E\u200F")
                                           : QStringLiteral("\u200F\u2066-70°\u2069\u200F"));
            QTest::keyClick(tab->field, Qt::Key_Return);
            QVERIFY(d->last_lesson());
            QCOMPARE(d->last_lesson()->cards, typed);
        }
    }

    // At step 2 the first two cards are ticked, the third is current and the ninth still waits,
    // while the answer is withheld. Nine cards are steps 0 to 8, so step 9 shows the answer.
    void board_cards() {
        LessonNarration rig;
        auto d = make_dialog(false);
        enter(d->ratio_tab().field, QStringLiteral("جا ٢١٠"));
        run_to_step(*d, 2);
        const QString html = d->ratio_tab().panel->toHtml();
        const QString text = shown_text(d->ratio_tab().panel);
        QVERIFY(text.contains(QStringLiteral("🧑🏫 صبورة الشرح: إيجاد قيمة النسبة المثلثية")));
        QVERIFY(text.contains(QStringLiteral("✓ الخطوة 1")));
        QVERIFY(text.contains(QStringLiteral("✓ الخطوة 2")));
        QVERIFY(text.contains(QStringLiteral("▶ الخطوة 3")));
        QVERIFY(text.contains(QStringLiteral("• الخطوة 9")));
        QVERIFY(!text.contains(QStringLiteral("الإجابة النهائية")));
        run_to_step(*d, 9);
        QVERIFY(shown_text(d->ratio_tab().panel).contains(
            QStringLiteral("✓ الإجابة النهائية: جا(210°) = −0.5")));
        test_support::save_screenshot(d.get(), QStringLiteral("trig_ratios_sin_210_done"));
        Q_UNUSED(html);
    }

    // Narration on: the board follows the clips; a card waits for its sweep after its clip.
    void audio_chain() {
        // Sentence 0 is the opening, sentences 1 to 6 belong to the six cards and sentence 7 to
        // the answer. The board step is therefore the sentence's number minus one.
        LessonNarration rig;
        auto d = make_dialog(true);
        enter(d->angle_tab().field, QStringLiteral("420"));
        QVERIFY(d->preparing());
        QCOMPARE(d->voice_button()->text(), QStringLiteral("⏳ جارٍ تحضير شرح المعلّم…"));
        // The button is disabled while the clips are prepared and comes back once the worker has
        // finished.
        QVERIFY(!d->voice_button()->isEnabled());
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches[0].size(), 8);
        QVERIFY(rig.batches[0][0].startsWith(QStringLiteral("نبدأ الآن شرح إيجاد الزاوية الأساسية.")));
        deliver(rig, 8);
        QVERIFY(d->audio_chain());
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الشرح الصوتي: مفعّل"));
        QVERIFY(d->voice_button()->isEnabled());
        QCOMPARE(rig.audio()->played(), QStringList{"/clip0.wav"});
        // The opening clip plays before the first card is shown.
        QCOMPARE(d->board_step(), -1);
        rig.audio()->end_clip();
        QCOMPARE(d->board_step(), 0);
        rig.audio()->end_clip();
        QCOMPARE(d->board_step(), 1);  // sentence 2 with card 2: the sweep to 360 starts
        QVERIFY(d->sketch()->sweeping());
        rig.audio()->end_clip();  // the clip ended before the sweep: the next one waits
        QCOMPARE(waiting(*d), QStringLiteral("gate"));
        // Clips 0, 1 and 2 have been started; clip 3 is held back by the sweep.
        QCOMPARE(rig.audio()->played().size(), 3);
        finish_sweep(d->sketch());
        step(*d);
        QCOMPARE(d->board_step(), 2);
        QCOMPARE(rig.audio()->played().last(), QStringLiteral("/clip3.wav"));
        // Finishes the remaining five sentences. The sweep is completed before the clip ends, and
        // a gate that is still waiting is fired once to let the next sentence start.
        for (int i = 3; i < 8; ++i) {
            finish_sweep(d->sketch());
            rig.audio()->end_clip();
            if (waiting(*d) == QLatin1String("gate")) step(*d);
        }
        QCOMPARE(d->board_step(), 6);
        QCOMPARE(rig.audio()->played().size(), 8);
        QVERIFY(!d->audio_chain());
    }

    // Clip 1 of seven is missing. The sentence keeps its place in the order, so its card is still
    // shown and clip 2 is not moved forward to it.
    void missing_clip_is_held() {
        LessonNarration rig;
        auto d = make_dialog(true);
        enter(d->angle_tab().field, QStringLiteral("165"));
        deliver(rig, 7, {1});
        QCOMPARE(d->board_step(), -1);
        rig.audio()->end_clip();
        // Sentence 1 has no clip: card 1 stays 900 ms, then sentence 2 plays.
        QCOMPARE(d->board_step(), 0);
        QCOMPARE(waiting(*d), QStringLiteral("hold 900"));
        step(*d);
        QCOMPARE(d->board_step(), 1);
        QCOMPARE(rig.audio()->played(), (QStringList{"/clip0.wav", "/clip2.wav"}));
    }

    // Clip 2 belongs to the card with the long sweep. The hold that stands in for the clip and the
    // wait for the ray come one after the other, so the shorter hold cannot cut the sweep off.
    void missing_clip_waits_for_the_sweep() {
        LessonNarration rig;
        auto d = make_dialog(true);
        enter(d->angle_tab().field, QStringLiteral("420"));
        deliver(rig, 8, {2});
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(d->board_step(), 1);
        QCOMPARE(waiting(*d), QStringLiteral("hold 900"));
        step(*d);  // 900 ms are over, the 3.2 s sweep is not
        QCOMPARE(waiting(*d), QStringLiteral("gate"));
        QCOMPARE(d->board_step(), 1);
        finish_sweep(d->sketch());
        step(*d);
        QCOMPARE(d->board_step(), 2);
    }

    void every_clip_failing() {
        {
            // The worker makes no file: the board runs on its own.
            LessonNarration rig;
            auto d = make_dialog(true);
            enter(d->ratio_tab().field, QStringLiteral("جا -160"));
            // The worker ends without a single clip, and the run changes over to the silent
            // presentation while the narration setting stays on.
            rig.worker()->finish_now();
            QVERIFY(d->visual_chain());
            QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الشرح الصوتي: مفعّل"));
            run_to_step(*d, 6);
            // With no clip to play, the player may not have been created at all, so the pointer is
            // tested first.
            QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        }
        {
            // Files come but none can be played: each line is held and the board goes on.
            LessonNarration rig;
            auto d = make_dialog(true);
            enter(d->ratio_tab().field, QStringLiteral("جا -160"));
            deliver(rig, 8);
            // While sentence i is tried, the board shows step i - 1. Each broken clip is replaced
            // by the 900 ms hold; if the ray is still turning afterwards, the sweep is finished
            // and the gate fired.
            for (int i = 0; i < 8; ++i) {
                QCOMPARE(d->board_step(), i - 1);
                rig.audio()->break_clip();
                QCOMPARE(waiting(*d), QStringLiteral("hold 900"));
                step(*d);
                finish_sweep(d->sketch());
                if (waiting(*d) == QLatin1String("gate")) step(*d);
            }
            QCOMPARE(d->board_step(), 6);
            QVERIFY(!d->audio_chain());
        }
    }

    void replay() {
        LessonNarration rig;
        auto d = make_dialog(true);
        enter(d->angle_tab().field, QStringLiteral("-70"));
        deliver(rig, 8);
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(d->board_step(), 1);
        // The other tab's replay button does nothing.
        d->ratio_tab().replay->click();
        QCOMPARE(rig.workers.size(), 1);
        QCOMPARE(d->board_step(), 1);
        // Its own restarts the presentation and the narration from the opening; the sketch
        // keeps its lesson and sweeps from where the ray stands.
        const double ray = d->sketch()->angle();
        // A replay asks for the narration again, so a second worker is created and the first is
        // told to stop or has already ended.
        d->angle_tab().replay->click();
        QCOMPARE(rig.workers.size(), 2);
        QVERIFY(rig.workers[0]->isInterruptionRequested() || rig.workers[0]->isFinished());
        QCOMPARE(d->board_step(), -1);
        QCOMPARE(d->sketch()->angle(), ray);
        QCOMPARE(d->sketch()->lesson().given, -70.0);
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("stop"));
        // The old worker's late clips are dropped.
        rig.workers[0]->deliver_now(5, QStringLiteral("/old.wav"));
        rig.workers[0]->finish_now();
        QVERIFY(d->preparing());
        deliver(rig, 8);
        QCOMPARE(rig.audio()->played().last(), QStringLiteral("/clip0.wav"));
        QVERIFY(!rig.audio()->played().contains(QStringLiteral("/old.wav")));
    }

    // A second question arrives while the first is being narrated. The eleven clips are the
    // opening, nine cards and the answer of the sin 210 lesson.
    void new_solve_replaces_the_run() {
        LessonNarration rig;
        auto d = make_dialog(true);
        enter(d->ratio_tab().field, QStringLiteral("جا 210"));
        deliver(rig, 11);
        rig.audio()->end_clip();
        enter(d->ratio_tab().field, QStringLiteral("ظا 90"));
        QCOMPARE(rig.workers.size(), 2);
        QVERIFY(d->preparing());
        // The old clip is silenced and no old timer is left that could move the new board.
        QVERIFY(!rig.audio()->playing);
        // An undefined ratio is a normal result with a lesson of its own, not a rejected question.
        QCOMPARE(d->last_lesson()->result, QStringLiteral("ظا(90°) = غير معرّفة"));
        QCOMPARE(waiting(*d), QStringLiteral("none"));
    }

    // A rejected question ends the lesson in progress; its message stays on the panel.
    void rejected_input_ends_the_run() {
        LessonNarration rig;
        auto d = make_dialog(false);
        enter(d->angle_tab().field, QStringLiteral("420"));
        // Stops on card 2, where the ray is turning, so the rejection has both a timer and a sweep
        // to end.
        run_to_step(*d, 1);
        enter(d->angle_tab().field, QStringLiteral("420 درجة"));
        QVERIFY(shown_text(d->angle_tab().panel).contains(
            QStringLiteral("اكتب قياس زاوية صحيحًا، مثل: 420 أو -70.")));
        QCOMPARE(waiting(*d), QStringLiteral("none"));
        QVERIFY(!d->sketch()->sweeping());
        QVERIFY(test_support::nothing_runs(d.get()));
        // This text is a readable number but too large, so it gets the message about the bound and
        // not the one about the format.
        enter(d->angle_tab().field, QStringLiteral("1e20"));
        QVERIFY(shown_text(d->angle_tab().panel).contains(trig::angle_bound_message()));
        enter(d->ratio_tab().field, QStringLiteral("cos 60"));
        QVERIFY(shown_text(d->ratio_tab().panel).contains(
            QStringLiteral("اكتب النسبة هكذا: جا 210 أو جتا 142 أو ظتا 230.")));
        // While the narration is being prepared, too.
        d->voice_button()->click();
        enter(d->angle_tab().field, QStringLiteral("-70"));
        QVERIFY(d->preparing());
        // An empty question ends the preparation as well and gives the voice button back.
        enter(d->angle_tab().field, QStringLiteral(""));
        QVERIFY(!d->preparing());
        QVERIFY(d->voice_button()->isEnabled());
        // Clips that arrive after the rejection neither play nor replace the message on the panel.
        rig.worker()->deliver_now(0, QStringLiteral("/late.wav"));
        rig.worker()->finish_now();
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(shown_text(d->angle_tab().panel).contains(
            QStringLiteral("اكتب قياس زاوية صحيحًا، مثل: 420 أو -70.")));
    }

    // Three ways of closing in three phases give nine rows; the numbers for how are 0 for close(),
    // 1 for Esc and 2 for accept.
    void nothing_after_close_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("phase");  // 0 preparing, 1 audio chain, 2 visual chain
        for (int phase = 0; phase < 3; ++phase) {
            const char* names[] = {"preparing", "audio", "visual"};
            QTest::newRow(qPrintable(QStringLiteral("close() %1").arg(names[phase]))) << 0 << phase;
            QTest::newRow(qPrintable(QStringLiteral("Esc %1").arg(names[phase]))) << 1 << phase;
            QTest::newRow(qPrintable(QStringLiteral("accept %1").arg(names[phase]))) << 2 << phase;
        }
    }
    void nothing_after_close() {
        QFETCH(int, how);
        QFETCH(int, phase);
        LessonNarration rig;
        // The silent phase needs narration off, the other two need it on.
        auto d = make_dialog(phase != 2);
        enter(d->angle_tab().field, QStringLiteral("420"));
        // Two finished clips bring the board to card 2, with its clip playing and its sweep under
        // way. The silent phase is stopped at the same card.
        if (phase == 1) {
            deliver(rig, 8);
            rig.audio()->end_clip();
            rig.audio()->end_clip();
        }
        if (phase == 2) run_to_step(*d, 1);
        // Counted before the close, so that the last check can tell whether a clip was started
        // afterwards. While preparing there may be no player yet, which counts as 0.
        const int played = rig.audio() ? rig.audio()->played().size() : 0;
        test_support::close_by(d.get(), how);
        QVERIFY(d->is_closed());
        QVERIFY(test_support::nothing_runs(d.get()));
        // A worker that ends after the close (queued from its thread) starts nothing.
        if (phase == 0) {
            rig.worker()->finish_on_interruption = false;
            for (int i = 0; i < 8; ++i) rig.worker()->deliver(i, QStringLiteral("/after.wav"));
            rig.worker()->finish();
            QVERIFY(rig.worker()->wait_done());
            // The worker's results wait in the event queue. Without this call they would not reach
            // the dialog, and the check below would prove nothing.
            QCoreApplication::processEvents();
        }
        // A late tick of the sketch must not set the schedule going again after the close.
        d->sketch()->tick();
        QVERIFY(test_support::nothing_runs(d.get()));
        QCOMPARE(rig.audio() ? rig.audio()->played().size() : 0, played);
    }

    // Brings the board to a fixed step before each picture so that it does not depend on timing.
    // Step 3 is the fourth card, as the file name says, and step 6 is the answer after the six
    // cards of sin -160. Both questions use the U+2212 minus.
    void screenshots() {
        LessonNarration rig;
        auto d = make_dialog(false);
        enter(d->angle_tab().field, QStringLiteral("−70"));
        run_to_step(*d, 3);
        finish_sweep(d->sketch());
        test_support::save_screenshot(d.get(), QStringLiteral("trig_ratios_angle_-70_card4"));
        d->tabs()->setCurrentIndex(1);
        enter(d->ratio_tab().field, QStringLiteral("جا −160"));
        run_to_step(*d, 6);
        test_support::save_screenshot(d.get(), QStringLiteral("trig_ratios_sin_-160_done"));
    }
};

// The tests build real widgets, so this main creates a QApplication, which the guiless variant
// would not.
QTEST_MAIN(TestTrigRatiosDialog)
#include "test_trig_ratios_dialog.moc"
