// The single-ratio window as a pupil uses it: expressions typed key by key, the four timed
// stages with the board from the third, pause and resume, a failed solve, and the narration
// from idle through preparing and playing back to idle, with silence after every close.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/lesson_dialog.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/unique_trig_ratios/fraction_widget.h"
#include "lessons/unique_trig_ratios/unique_trig_ratios_dialog.h"
#include "support/lesson_driving.h"
#include "support/lesson_narration.h"
#include "support/screenshots.h"
#include "support/settings_parent.h"
#include "support/typing.h"
#include "ui/themes.h"

using namespace qirvano;
using namespace qirvano::unique_ratios;
using test_support::LessonNarration;
using test_support::SettingsParent;
using test_support::type_keys;

namespace {

// The three captions the voice button takes in turn, used here as the visible sign of the
// narration state: idle, playing, preparing. They are compared exactly, symbol and ellipsis
// included.
const QString IDLE = QStringLiteral("🔊 التعليق الصوتي");
const QString STOP = QStringLiteral("⏹ إيقاف الصوت");
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");

// Keeps the settings parent alive for as long as the dialog is in use. The dialog is created with
// that parent, and d is a plain pointer this struct never deletes, so d must not be used once the
// Window is gone.
struct Window {
    std::unique_ptr<SettingsParent> parent;
    UniqueTrigRatiosDialog* d = nullptr;
};

// Returning the struct moves the unique_ptr but not the parent it points to, so the dialog's
// parent pointer and d stay valid in the caller.
Window open_window(bool voice_on, const QString& voice_name = QString()) {
    Window w;
    w.parent = std::make_unique<SettingsParent>(voice_on, voice_name);
    w.d = kit::LessonDialog::create<UniqueTrigRatiosDialog>(w.parent.get());
    w.d->show();
    return w;
}

// Goes the keyboard way: the old text is cleared because typed keys would add to it, the keys are
// sent one by one, and Return starts the solve without the solve button.
void enter(UniqueTrigRatiosDialog* d, const QString& text) {
    d->input()->clear();
    d->input()->setFocus();
    type_keys(d->input(), text);
    QTest::keyClick(d->input(), Qt::Key_Return);
}

// The texts of the visible cards (a fraction as "[n / d]").
QStringList visible(UniqueTrigRatiosDialog* d) {
    QStringList out;
    for (QWidget* w : d->cards()) {
        // isHidden() looks at the card's own hidden flag, while isVisible() would also depend on
        // its ancestors being shown.
        if (w->isHidden()) continue;
        // A card that is neither a label nor holds a fraction adds nothing to the list, so the
        // counts the tests check are counts of readable cards in the order of cards().
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Direction isolates are taken out so that the expected strings can be written as
            // plain Arabic text.
            out << trig::without_isolates(l->text());
        } else if (auto* f = w->findChild<FractionWidget*>()) {
            out << QStringLiteral("[%1 / %2]").arg(f->numerator()->text(), f->denominator()->text());
        }
    }
    return out;
}

// One tick of the stage clock, as its timer gives it.
void tick(UniqueTrigRatiosDialog* d) {
    // A failed check here returns only from this helper: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(d->presentation_timer()->isActive());
    QCOMPARE(d->presentation_timer()->interval(), 1500);
    // The step is called directly, so a test passes through all four stages without waiting 1.5 s
    // for each.
    d->_advance_presentation();
}

// Playback begins from a waiting timer, not from the worker's end itself. Call this after
// finish_now() and before expecting the STOP caption or a played clip.
void start_playlist(UniqueTrigRatiosDialog* d) { test_support::fire_waiting_run_timers(d); }

}  // namespace

// Each test that opens a window declares its LessonNarration first. Locals are destroyed in
// reverse order, so the narration rig outlives the dialog that uses it.
class TestUniqueTrigRatiosDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apply_theme(*qApp); }

    void window() {
        LessonNarration rig;
        // With no parent to delete the dialog, the unique_ptr has to own it here.
        std::unique_ptr<UniqueTrigRatiosDialog> d(
            kit::LessonDialog::create<UniqueTrigRatiosDialog>(nullptr));
        QCOMPARE(d->windowTitle(), QStringLiteral("النسب المثلثية بصورة فريدة"));
        QCOMPARE(d->size(), QSize(1440, 920));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // Without settings: narration off, the catalogue's first voice, "edge".
        QVERIFY(!d->voice().enabled);
        QCOMPARE(d->voice().name, QStringLiteral("أ. حامد (السعودية - فصحى احترافي)"));
        QCOMPARE(d->voice().provider, QStringLiteral("edge"));
        QVERIFY(!d->voice_button()->isEnabled());
        QVERIFY(d->play_button()->isEnabled());
        QVERIFY(!d->pause_button()->isEnabled());
        QCOMPARE(d->pause_button()->text(), QStringLiteral("⏸ إيقاف"));
        QCOMPARE(d->play_button()->text(), QStringLiteral("▶ تشغيل الإلقاء"));
        QCOMPARE(d->solve_button()->text(), QStringLiteral("🧮 حوّل واشرح"));
        QCOMPARE(d->stage_label()->text(), QStringLiteral("جاهز للشرح"));
        QCOMPARE(d->input()->text(), QStringLiteral("جا15 جتا24 + جتا15 جا24"));
        QCOMPARE(visible(d.get()),
                 QStringList{"اكتب تعبيرًا أو اختر مثالًا. يدعم ترتيب العوامل والمسافات والدرجات."});
        // An example button only fills the field. active() stays false below because nothing is
        // presented until a solve is asked for.
        d->example_buttons()[2]->click();
        QCOMPARE(d->input()->text(), QStringLiteral("(1+ظا20)/(1-ظا20)"));
        QVERIFY(!d->active());
    }

    void empty_voice_name_gives_the_default_label() {
        LessonNarration rig;
        // The voice is on but has no name: the label falls back to the same first voice as without
        // settings, while the button follows the enabled flag alone.
        Window w = open_window(true, QString());
        QCOMPARE(w.d->voice().name, QStringLiteral("أ. حامد (السعودية - فصحى احترافي)"));
        QVERIFY(w.d->voice_button()->isEnabled());
        Window named = open_window(true, QStringLiteral("صوت آخر"));
        // A given name is shown as it stands, without being swapped for the default label.
        QCOMPARE(named.d->voice().name, QStringLiteral("صوت آخر"));
    }

    // Stages at 0, 1.5, 3 and 4.5 s; the end at 6 s.
    void stages() {
        LessonNarration rig;
        Window w = open_window(false);
        // Arabic-Indic digits, the × sign and the trailing degree word are all accepted. The board
        // title checked further down shows the same angles as 15 and 24.
        enter(w.d, QStringLiteral("جا ١٥ × جتا ٢٤ + جتا ١٥ × جا ٢٤ درجة"));
        QVERIFY(w.d->active());
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("المرحلة 1 من 4 — نقرأ بنية التعبير"));
        QCOMPARE(visible(w.d), QStringList{"تحويل إلى نسبة مثلثية واحدة"});
        QVERIFY(!w.d->play_button()->isEnabled());
        QVERIFY(w.d->pause_button()->isEnabled());
        QVERIFY(!w.d->board()->data());
        tick(w.d);
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("المرحلة 2 من 4 — نطابق القاعدة"));
        // Cards accumulate from stage to stage, so the counts are totals: 1, then 4, 7 and 16.
        QCOMPARE(visible(w.d).size(), 4);
        // Only the six characters of the heading are compared; the explanation after it is left
        // open.
        QCOMPARE(visible(w.d).last().left(6), QStringLiteral("لماذا؟"));
        QVERIFY(!w.d->board()->data());
        tick(w.d);
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("المرحلة 3 من 4 — نعوّض الزوايا"));
        QCOMPARE(visible(w.d).size(), 7);
        QCOMPARE(visible(w.d).last(), QStringLiteral("كيف تم التعويض؟"));
        QVERIFY(w.d->board()->data());
        QCOMPARE(trig::compound_board_title(*w.d->board()->data()), QStringLiteral("جا(15 + 24)"));
        // Moves the board's reveal on from its start, so that finding stage 0 after the next tick
        // shows a restart and not a reveal that never moved.
        w.d->board()->_advance_reveal();
        w.d->board()->_advance_reveal();
        tick(w.d);  // the board's reveal starts again
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("المرحلة 4 من 4 — نعلن النسبة النهائية"));
        QCOMPARE(visible(w.d).size(), 16);
        QCOMPARE(w.d->board()->reveal_stage(), 0);
        QCoreApplication::processEvents();  // the list lays its new cards out
        test_support::save_screenshot(w.d, QStringLiteral("unique_ratios_sin_15+24_stage4"));
        // The fourth tick has no stage left to show: it ends the presentation at 4 × 1.5 = 6 s,
        // stops the timer and swaps the play and pause buttons back.
        tick(w.d);
        QVERIFY(!w.d->presentation_timer()->isActive());
        QVERIFY(w.d->play_button()->isEnabled());
        QVERIFY(!w.d->pause_button()->isEnabled());
        // Play again restarts from stage 1.
        w.d->play_button()->click();
        QCOMPARE(visible(w.d).size(), 1);
        QVERIFY(w.d->presentation_timer()->isActive());
    }

    // Pasted with direction marks, the worked example gives the cards it gives typed.
    void pasted_with_direction_marks() {
        LessonNarration rig;
        Window w = open_window(false);
        enter(w.d, QStringLiteral("جا ١٥ × جتا ٢٤ + جتا ١٥ × جا ٢٤ درجة"));
        const QStringList typed = visible(w.d);
        // Two empty lists would also compare equal at the end, so the typed run must have shown
        // something.
        QVERIFY(!typed.isEmpty());
        w.d->input()->clear();
        test_support::paste_text(
            w.d->input(),
            QStringLiteral("\u200Fجا \u200E١٥\u200E × جتا ٢٤ + جتا ١٥ × جا ٢٤ درجة\u200F"));
        QTest::keyClick(w.d->input(), Qt::Key_Return);
        QCOMPARE(visible(w.d), typed);
    }

    void tangent_stages() {
        LessonNarration rig;
        Window w = open_window(false);
        // The other spelling of the tangent, the degree signs and the long minus are understood
        // too. The leading 1 is read as the tangent of 45°, so أ = 45° and ب = 20°, and the last
        // stage gives 45 + 20 = 65°.
        enter(w.d, QStringLiteral("(1 + ظل 20°)/(1 − ظل 20°)"));
        tick(w.d);
        QCOMPARE(visible(w.d), (QStringList{"تحويل إلى نسبة مثلثية واحدة", "القاعدة",
                                            "[ظا أ + ظا ب / 1 − ظا أ × ظا ب]", "= ظا(أ + ب)"}));
        tick(w.d);
        // mid(4) skips the four cards already checked at stage 2, leaving the three that stage 3
        // adds.
        QCOMPARE(visible(w.d).mid(4),
                 (QStringList{"البسط يطابق ظا أ ± ظا ب والمقام يطابق 1 ∓ ظا أ × ظا ب؛ لذلك الكسر كله "
                              "يساوي ظا(أ ± ب).",
                              "من السؤال", "أ = 45°\nب = 20°"}));
        tick(w.d);
        QCOMPARE(visible(w.d).size(), 17);
        QCOMPARE(visible(w.d)[15], QStringLiteral("ظا 65°"));
        QCoreApplication::processEvents();
        test_support::save_screenshot(w.d, QStringLiteral("unique_ratios_tan_45+20_stage4"));
    }

    void pause_and_resume() {
        LessonNarration rig;
        Window w = open_window(false);
        // Solves the expression the field holds when the window opens, so nothing needs typing.
        w.d->solve_button()->click();
        tick(w.d);
        w.d->pause_button()->click();
        QVERIFY(!w.d->presentation_timer()->isActive());
        QCOMPARE(w.d->pause_button()->text(), QStringLiteral("▶ متابعة"));
        QCOMPARE(w.d->phase(), 2);
        w.d->pause_button()->click();
        QCOMPARE(w.d->pause_button()->text(), QStringLiteral("⏸ إيقاف"));
        QVERIFY(w.d->presentation_timer()->isActive());
        // The pause fell at stage 2 and the next tick gives stage 3, so resuming neither repeats
        // nor skips a stage.
        tick(w.d);
        QCOMPARE(w.d->phase(), 3);
        // Paused, then a new expression: its presentation starts with the pause button fresh.
        w.d->pause_button()->click();
        enter(w.d, QStringLiteral("جتا75 جتا45 - جا75 جا45"));
        QCOMPARE(w.d->pause_button()->text(), QStringLiteral("⏸ إيقاف"));
        QCOMPARE(w.d->phase(), 1);
        QVERIFY(w.d->presentation_timer()->isActive());
    }

    // A failed solve shows only the red card; play then reads the field again instead of
    // presenting the earlier expression over it.
    void failed_solve() {
        LessonNarration rig;
        Window w = open_window(false);
        // A good solve comes first, so that there are earlier cards and a board picture for the
        // failure to deal with. Two ticks are needed because the board gets its data only at stage
        // 3.
        w.d->solve_button()->click();
        tick(w.d);
        tick(w.d);
        QVERIFY(w.d->board()->data());
        // Both products are the sine of 15 times the cosine of 24, in swapped order, so this is
        // not the expansion of a sine of a sum and must be refused.
        enter(w.d, QStringLiteral("جا15 جتا24 + جتا24 جا15"));
        const QStringList red{"لم أتعرف إلى البنية. اكتب مثلًا: جا15 جتا24 + جتا15 جا24، أو "
                              "(1+ظا20)/(1-ظا20)."};
        QCOMPARE(visible(w.d), red);
        QVERIFY(!w.d->presentation_timer()->isActive());
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("جاهز للشرح"));
        QVERIFY(w.d->board()->data());  // the board keeps its picture
        w.d->play_button()->click();
        QCOMPARE(visible(w.d), red);
        QVERIFY(!w.d->presentation_timer()->isActive());
        QCOMPARE(w.d->stage_label()->text(), QStringLiteral("جاهز للشرح"));
        // Angles beyond the bound: the lesson's own message.
        enter(w.d, QStringLiteral("جا2000000 جتا1 + جتا2000000 جا1"));
        // Expects the shared bound message, not the card for an unknown structure: the form is
        // valid and only the 2000000 is too large.
        QCOMPARE(visible(w.d), QStringList{trig::angle_bound_message()});
    }

    // Idle → preparing → playing → idle; the narration and the stages go on side by side.
    void narration() {
        LessonNarration rig;
        Window w = open_window(true);
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        w.d->voice_button()->click();  // solves the field first
        QVERIFY(w.d->active());
        QVERIFY(w.d->presentation_timer()->isActive());
        QCOMPARE(w.d->voice_button()->text(), PREPARING);
        QVERIFY(!w.d->voice_button()->isEnabled());
        // One click asks for one batch holding a single text, so the whole narration is one clip
        // at index 0.
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches[0].size(), 1);
        QVERIFY(rig.batches[0][0].startsWith(QStringLiteral("لنحلّ التعبير بهدوء، خطوةً خطوة.")));
        rig.worker()->deliver_now(0, QStringLiteral("/one.wav"));
        rig.worker()->finish_now();
        start_playlist(w.d);
        QCOMPARE(w.d->voice_button()->text(), STOP);
        QVERIFY(w.d->voice_button()->isEnabled());
        tick(w.d);  // the stages do not wait for the clip
        QCOMPARE(w.d->phase(), 2);
        rig.audio()->end_clip();
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QCOMPARE(rig.audio()->played(), QStringList{"/one.wav"});

        // A click while the clip plays stops it; another prepares anew.
        w.d->voice_button()->click();
        rig.worker()->deliver_now(0, QStringLiteral("/two.wav"));
        rig.worker()->finish_now();
        start_playlist(w.d);
        w.d->voice_button()->click();
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QVERIFY(!rig.audio()->playing);
        w.d->voice_button()->click();
        // Of the four clicks so far, the first, second and fourth each started a worker; the third
        // only stopped the clip.
        QCOMPARE(rig.workers.size(), 3);
        QCOMPARE(w.d->voice_button()->text(), PREPARING);
        // No clip: the button comes back after the worker ends.
        rig.worker()->finish_now();
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QVERIFY(w.d->voice_button()->isEnabled());
    }

    void new_solve_stops_the_narration() {
        LessonNarration rig;
        Window w = open_window(true);
        w.d->voice_button()->click();
        rig.worker()->deliver_now(0, QStringLiteral("/one.wav"));
        rig.worker()->finish_now();
        start_playlist(w.d);
        QCOMPARE(w.d->voice_button()->text(), STOP);
        enter(w.d, QStringLiteral("جتا50 جتا20 + جا50 جا20"));
        QVERIFY(!rig.audio()->playing);
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        // During preparation too: the earlier worker's clip never plays.
        w.d->voice_button()->click();
        // Kept by pointer so that the late clip comes from this very worker, whatever the rig
        // holds after the new solve.
        auto* earlier = rig.worker();
        enter(w.d, QStringLiteral("(1+ظا20)/(1-ظا20)"));
        earlier->deliver_now(0, QStringLiteral("/late.wav"));
        earlier->finish_now();
        start_playlist(w.d);
        // Still only the first clip: the late one was delivered and the timers were fired, yet it
        // was not played.
        QCOMPARE(rig.audio()->played(), QStringList{"/one.wav"});
        QCOMPARE(w.d->voice_button()->text(), IDLE);
    }

    void nothing_after_close_data() { test_support::add_close_rows(); }
    void nothing_after_close() {
        QFETCH(int, how);
        LessonNarration rig;
        Window w = open_window(true);
        w.d->voice_button()->click();
        // Keeps the worker from ending when the close interrupts it, so that it can still deliver
        // a clip to a dialog already closed.
        rig.worker()->finish_on_interruption = false;
        test_support::close_by(w.d, how);
        QVERIFY(w.d->is_closed());
        QVERIFY(test_support::nothing_runs(w.d));
        rig.worker()->deliver(0, QStringLiteral("/late.wav"));
        rig.worker()->finish();
        QVERIFY(rig.worker()->wait_done());
        // Lets events queued by the late delivery be handled before the checks, so that silence is
        // not just a matter of them still waiting.
        QCoreApplication::processEvents();
        start_playlist(w.d);
        // Called directly because tick() first requires a running timer, and after a close none
        // may run. A late stage step must not start anything again.
        w.d->_advance_presentation();
        // The audio object may not exist at all if playback was never reached; that counts as
        // silence too.
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(test_support::nothing_runs(w.d));
    }
};

// Provides the QApplication that the widgets and the qApp in initTestCase() need.
QTEST_MAIN(TestUniqueTrigRatiosDialog)
#include "test_unique_trig_ratios_dialog.moc"
