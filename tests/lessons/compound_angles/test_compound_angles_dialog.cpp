// The compound angles window as a pupil uses it: questions typed key by key, the explanation
// and the board, unreadable and unbounded questions, and the read-aloud from idle through
// preparing and playing back to idle, with a scripted worker and a recording player.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

#include "lessons/compound_angles/compound_angles_dialog.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/lesson_dialog.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/painted_text.h"
#include "support/lesson_driving.h"
#include "support/lesson_narration.h"
#include "support/screenshots.h"
#include "support/settings_parent.h"
#include "support/typing.h"
#include "ui/themes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::compound_angles;
using test_support::LessonNarration;
using test_support::SettingsParent;
using test_support::type_keys;

namespace {

// The tests read the narration's state from the voice button: this text at rest, PREPARING with
// the button disabled while the worker runs, and STOP with the button enabled while the playlist
// plays.
const QString IDLE = QStringLiteral("🔊 الشرح الصوتي");
const QString STOP = QStringLiteral("⏹ إيقاف الصوت");
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");

// The parent owns the dialog and deletes it, so d is a plain pointer that is valid only as long as
// this struct lives. Returning the struct by value keeps d valid, since only ownership of the
// parent moves.
struct Window {
    std::unique_ptr<SettingsParent> parent;
    CompoundAnglesDialog* d = nullptr;
};

// Opens the dialog under a parent that supplies the voice settings. The tests create their
// LessonNarration first, so the fakes are in place before the window and are destroyed after it.
Window open_window(bool voice_on) {
    Window w;
    w.parent = std::make_unique<SettingsParent>(voice_on, QStringLiteral("صوت الاختبار"));
    w.d = kit::LessonDialog::create<CompoundAnglesDialog>(w.parent.get());
    w.d->show();
    return w;
}

// Enters the question as key presses and solves with Return, so the field's own key handling takes
// part, which setText would bypass. The field opens with an example in it and is cleared first.
void ask(CompoundAnglesDialog* d, const QString& text) {
    d->input()->clear();
    d->input()->setFocus();
    type_keys(d->input(), text);
    QTest::keyClick(d->input(), Qt::Key_Return);
}

// Starts the playlist the worker has made ready (its 0 ms start timer), or passes a
// missing clip (its 0 ms step).
void start_playlist(CompoundAnglesDialog* d) { test_support::fire_waiting_run_timers(d); }

// Hands over clips for the given sentence numbers, then ends the worker. Each path carries its
// number, so played() tells which sentences were heard. The _now calls take effect before they
// return, but the playlist still waits for its start timer, so start_playlist has to follow.
void deliver(LessonNarration& rig, const QList<int>& indexes) {
    for (int i : indexes) rig.worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
    rig.worker()->finish_now();
}

// What the explanation shows, without the marks that hold numbers whole.
QString shown(CompoundAnglesDialog* d) { return trig::without_isolates(d->steps()->toPlainText()); }

// No narration step waits (the board's own reveal may go on).
bool narration_idle(CompoundAnglesDialog* d) {
    // A timer still active means that a start or a step over a missing clip is pending.
    for (kit::RunTimer* t : d->findChildren<kit::RunTimer*>())
        if (t->isActive()) return false;
    // Timers alone are not enough: while a clip plays, the next step waits for its end and not for
    // a timer, so the playlist and the clips are asked as well.
    return !d->playlist()->playing() && !d->clips()->active();
}

}  // namespace

// A question goes from the field through a solve into the solution, the explanation text and the
// board; the voice button sends the solution's sentences to the worker, whose clips then feed the
// playlist. The tests fire the 0 ms timers by hand, so each state between idle, preparing and
// playing can be checked without waiting.
class TestCompoundAnglesDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests, so the windows and the screenshots are made with the theme
    // in place.
    void initTestCase() { apply_theme(*qApp); }

    void window() {
        LessonNarration rig;
        // Without a parent there is nothing to take settings from, and the unique_ptr is the
        // owner.
        std::unique_ptr<CompoundAnglesDialog> d(
            kit::LessonDialog::create<CompoundAnglesDialog>(nullptr));
        QCOMPARE(d->windowTitle(), QStringLiteral("الزوايا المركبة"));
        QCOMPARE(d->size(), QSize(1440, 920));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // Without settings: narration off, an empty voice, "edge"; the button disabled.
        QVERIFY(!d->voice().enabled);
        QVERIFY(d->voice().name.isEmpty());
        QCOMPARE(d->voice().provider, QStringLiteral("edge"));
        QVERIFY(!d->voice_button()->isEnabled());
        QCOMPARE(d->voice_button()->text(), IDLE);
        QCOMPARE(d->input()->text(), QStringLiteral("جا(30+45)"));
        QCOMPARE(d->input()->placeholderText(), QStringLiteral("مثال: جا(30+45) أو جتا(45-30)"));
        QCOMPARE(d->solve_button()->text(), QStringLiteral("🧮 حل وشرح منظم"));
        // A Qt style sheet can select a widget by its object name, so the name counts as part of
        // the button's look.
        QCOMPARE(d->solve_button()->objectName(), QStringLiteral("PrimaryButton"));
        QStringList labels;
        for (QPushButton* b : d->example_buttons()) labels << b->text();
        QCOMPARE(labels, (QStringList{"مثال 1", "مثال 2", "مثال 3", "مثال 4"}));
        QVERIFY(math_text::without_isolates(d->steps()->toPlainText())
                    .contains(QStringLiteral("يدعم الدرجات والزوايا الخاصة مثل 30 و45 و60 و90.")));
        // The field is filled in at opening, but nothing has been solved yet.
        QVERIFY(!d->board()->data());
        // An example fills the field without solving.
        d->example_buttons()[2]->click();
        QCOMPARE(d->input()->text(), QStringLiteral("ظا(45-30)"));
        QVERIFY(!d->solution());
    }

    // Pasted with direction marks, a question is solved as typed.
    void pasted_with_direction_marks() {
        LessonNarration rig;
        Window w = open_window(false);
        ask(w.d, QStringLiteral("جا (30 + 45)"));
        QVERIFY(w.d->solution());
        // The whole explanation is kept, so the pasted question must match it in every line, not
        // only in its result.
        const QString typed = shown(w.d);
        w.d->input()->clear();
        // The pasted text has right-to-left and left-to-right marks around the ratio, the brackets
        // and the numbers. They are invisible to the pupil but are characters in the field, and
        // would spoil the reading if they were not passed over.
        test_support::paste_text(w.d->input(),
                                 QStringLiteral("\u200Fجا (\u200E30 + 45\u200E)\u200F"));
        QTest::keyClick(w.d->input(), Qt::Key_Return);
        QCOMPARE(shown(w.d), typed);
    }

    void solve_typed_question() {
        LessonNarration rig;
        Window w = open_window(false);
        // Written without brackets and with the word for degrees after both angles; the heading
        // checked below shows it brought into the form with brackets.
        ask(w.d, QStringLiteral("جا 30 درجة + 45 درجة"));
        QVERIFY(w.d->solution());
        const QString text = shown(w.d);
        QVERIFY(text.contains(QStringLiteral("حل جا(30 + 45)")));
        QVERIFY(text.contains(QStringLiteral("الخطوة 1 — نحدد القاعدة:")));
        QVERIFY(text.contains(QStringLiteral("جا(أ + ب) = جا أ × جتا ب + جتا أ × جا ب")));
        QVERIFY(text.contains(QStringLiteral("الخطوة 2 — نعوض بالقيم المعروفة:")));
        QVERIFY(text.contains(QStringLiteral("نجمع الحدود المتشابهة ونختصر إن أمكن.")));
        QVERIFY(text.contains(QStringLiteral("النتيجة الدقيقة: جا(30 + 45°) = ")));
        QVERIFY(text.contains(QStringLiteral("ملاحظة: اخترنا قاعدة المجموع أو الفرق أولًا")));
        // Roots must not appear under their function name in text meant for pupils.
        QVERIFY(!text.contains(QStringLiteral("sqrt")));
        QCOMPARE(trig::compound_board_title(*w.d->board()->data()), QStringLiteral("جا(30 + 45)"));
        // The board begins its reveal at stage 0, even though the explanation is already complete.
        QCOMPARE(w.d->board()->reveal_stage(), 0);
        test_support::save_screenshot(w.d, QStringLiteral("compound_angles_sin_30+45"));

        ask(w.d, QStringLiteral("جا(10+7)"));
        // The sum is 17°, and sin 17° = 0.29237…, shown to four places as 0.2924.
        QVERIFY(shown(w.d).contains(QStringLiteral("القيمة التقريبية: جا(10 + 7°) = 0.2924")));
        ask(w.d, QStringLiteral("ظا(45+45)"));
        // 45 + 45 = 90, where the cosine is 0 and the tangent has no value, so the result is given
        // in words.
        QVERIFY(shown(w.d).contains(QStringLiteral("ظا(45 + 45°) = غير معرّفة")));
        QVERIFY(!shown(w.d).contains(QStringLiteral("zoo")));
        ask(w.d, QStringLiteral("جا(30+-45)"));
        // A sign directly after the plus is read as part of the second angle: 30 + (−45) = −15.
        QCOMPARE(w.d->board()->data()->angle, -15.0);
        test_support::save_screenshot(w.d, QStringLiteral("compound_angles_sin_30+-45"));
    }

    void unreadable_questions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The message for a question whose form is not understood. Angles that are well formed but
        // too large get the bound message instead, so the rows also fix which of the two checks
        // answers.
        const QString example = QStringLiteral("اكتب مثلًا: جا(30+45)، جتا(45-30)، أو ظا(45+30).");
        QTest::newRow("no ratio") << "30+45" << example;
        QTest::newRow("three angles") << "جا(30+45+15)" << example;
        QTest::newRow("empty") << "" << example;
        QTest::newRow("bracket left open") << "جا(30+45" << example;
        QTest::newRow("bracket never opened") << "جا 30+45)" << example;
        // Exponent notation is refused for its form, so its size never comes into question.
        QTest::newRow("exponent form") << "جا(1e999+5)" << example;
        QTest::newRow("beyond a million") << "جا(2000000+5)" << trig::angle_bound_message();
        // 400 nines are beyond the largest double, about 1.8 × 10^308. The row expects the same
        // plain message as for 2000000, not an overflow to infinity.
        QTest::newRow("400 digits") << QStringLiteral("جا(%1+5)").arg(QString(400, u'9'))
                                    << trig::angle_bound_message();
    }
    void unreadable_questions() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        LessonNarration rig;
        Window w = open_window(false);
        // A readable cosine question first, so there is something to keep. None of the rows is a
        // cosine, so the name checked at the end would change if a row had replaced the solution
        // or the board.
        ask(w.d, QStringLiteral("جتا(45+30)"));
        ask(w.d, text);
        QVERIFY(shown(w.d).contains(message));
        // The previous solution and board stay.
        QCOMPARE(w.d->solution()->name, QStringLiteral("جتا"));
        QCOMPARE(w.d->board()->data()->name, QStringLiteral("جتا"));
    }

    void long_decimals_stay_bounded() {
        LessonNarration rig;
        Window w = open_window(false);
        // 3000 decimals on an angle of about 30 are within the size limit, so the question must be
        // solved, with an approximate value in the explanation.
        ask(w.d, QStringLiteral("جا(30.%1+45)").arg(QString(3000, u'1')));
        QVERIFY(w.d->solution());
        QVERIFY(shown(w.d).contains(QStringLiteral("القيمة التقريبية:")));
    }

    // Idle → preparing → playing → idle.
    void read_aloud() {
        LessonNarration rig;
        Window w = open_window(true);
        QVERIFY(w.d->voice_button()->isEnabled());
        // Before any solve the button solves the field first.
        w.d->voice_button()->click();
        // The solve used the text the field opened with, which is why the first sentence below
        // speaks of 30 + 45.
        QVERIFY(w.d->solution());
        QCOMPARE(w.d->voice_button()->text(), PREPARING);
        QVERIFY(!w.d->voice_button()->isEnabled());
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches[0][0], QStringLiteral("نحل الآن جا للقوس 30 + 45 درجة."));
        deliver(rig, {0, 1, 2, 3});
        start_playlist(w.d);
        QCOMPARE(w.d->voice_button()->text(), STOP);
        QVERIFY(w.d->voice_button()->isEnabled());
        // Clip 0 is already playing, so the end of clip i − 1 starts clip i and brings the count
        // to i + 1; after the loop all four have been started.
        for (int i = 1; i <= 3; ++i) {
            rig.audio()->end_clip();
            QCOMPARE(rig.audio()->played().size(), i + 1);
        }
        // The fourth clip is the last, and its end alone returns the button to rest.
        rig.audio()->end_clip();
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QCOMPARE(rig.audio()->played(),
                 (QStringList{"/clip0.wav", "/clip1.wav", "/clip2.wav", "/clip3.wav"}));
    }

    void stop_by_click() {
        LessonNarration rig;
        Window w = open_window(true);
        // Solving first means that the press only has to narrate, the other route from the one in
        // read_aloud.
        w.d->_solve();
        w.d->voice_button()->click();
        deliver(rig, {0, 1, 2, 3});
        start_playlist(w.d);
        // Moves on to the second clip, so the stop comes in the middle of the playlist.
        rig.audio()->end_clip();
        w.d->voice_button()->click();
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QVERIFY(!rig.audio()->playing);
        QVERIFY(narration_idle(w.d));
        // Clicking again prepares anew.
        w.d->voice_button()->click();
        // The clips of the stopped run are not used again; a second worker is started.
        QCOMPARE(rig.workers.size(), 2);
        QCOMPARE(w.d->voice_button()->text(), PREPARING);
    }

    // A missing clip is passed over; with no clip at all the button never reads "stop".
    void missing_clips() {
        {
            LessonNarration rig;
            Window w = open_window(true);
            w.d->voice_button()->click();
            // No clip for sentence 1: after clip 0 the playlist has to go on to clip 2, where the
            // algebra windows would end their run.
            deliver(rig, {0, 2, 3});
            start_playlist(w.d);
            rig.audio()->end_clip();
            start_playlist(w.d);  // the missing clip's 0 ms step
            QCOMPARE(rig.audio()->played(), (QStringList{"/clip0.wav", "/clip2.wav"}));
            QCOMPARE(w.d->voice_button()->text(), STOP);
            // Two ends, for clips 2 and 3, bring the playlist to its close.
            rig.audio()->end_clip();
            rig.audio()->end_clip();
            QCOMPARE(w.d->voice_button()->text(), IDLE);
        }
        {
            LessonNarration rig;
            Window w = open_window(true);
            w.d->voice_button()->click();
            deliver(rig, {1, 2});
            start_playlist(w.d);
            start_playlist(w.d);  // the first sentence has no clip: on to the second
            QCOMPARE(rig.audio()->played(), (QStringList{"/clip1.wav"}));
            // The button reads "stop" because a clip is really playing, although the first
            // sentence had none.
            QCOMPARE(w.d->voice_button()->text(), STOP);
        }
        {
            LessonNarration rig;
            Window w = open_window(true);
            w.d->voice_button()->click();
            rig.worker()->finish_now();
            QCOMPARE(w.d->voice_button()->text(), IDLE);
            QVERIFY(w.d->voice_button()->isEnabled());
            start_playlist(w.d);
            // With the call before it, that makes five rounds, more than the four sentences, so a
            // step left waiting for any of them would have come out.
            for (int i = 0; i < 4; ++i) start_playlist(w.d);
            QCOMPARE(w.d->voice_button()->text(), IDLE);
            // The player may never have been made, so the pointer is checked before its list.
            QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        }
        {
            // Unplayable clips count as missing.
            LessonNarration rig;
            Window w = open_window(true);
            w.d->voice_button()->click();
            deliver(rig, {0, 1, 2, 3});
            start_playlist(w.d);
            rig.audio()->break_clip();
            start_playlist(w.d);
            // The broken clip counts as one play and the clip after it as the second, so the
            // playlist went on.
            QCOMPARE(rig.audio()->played().size(), 2);
        }
    }

    // A new solve stops the narration in progress; the earlier worker never starts its playlist.
    void new_solve_stops_the_narration() {
        LessonNarration rig;
        Window w = open_window(true);
        w.d->voice_button()->click();
        deliver(rig, {0, 1, 2, 3});
        start_playlist(w.d);
        ask(w.d, QStringLiteral("جتا(45-30)"));
        QVERIFY(!rig.audio()->playing);
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        // The stopped clip's end comes late and must not start the next one.
        rig.audio()->end_clip();
        QCOMPARE(rig.audio()->played().size(), 1);

        // Preparing, then a new solve: the old worker's clips and end are dropped.
        w.d->voice_button()->click();
        ask(w.d, QStringLiteral("ظا(45+30)"));
        QCOMPARE(w.d->voice_button()->text(), IDLE);
        QVERIFY(w.d->voice_button()->isEnabled());
        // No press came after the second solve, so these clips come from the worker that the solve
        // had already cancelled.
        deliver(rig, {0, 1, 2, 3});
        start_playlist(w.d);
        // The one clip is still that of the first half of this test.
        QCOMPARE(rig.audio()->played().size(), 1);
        QVERIFY(narration_idle(w.d));
    }

    void nothing_after_close_data() { test_support::add_close_rows(); }
    void nothing_after_close() {
        QFETCH(int, how);
        LessonNarration rig;
        Window w = open_window(true);
        w.d->voice_button()->click();
        // Keeps the worker alive through the close, so that it can still hand over clips
        // afterwards.
        rig.worker()->finish_on_interruption = false;
        test_support::close_by(w.d, how);
        // The dialog is used after it has closed, so closing must leave the object alive; its
        // parent deletes it at the end of the test.
        QVERIFY(w.d->is_closed());
        // The worker ends after the close, its clips queued from its thread.
        for (int i = 0; i < 4; ++i) rig.worker()->deliver(i, QStringLiteral("/late.wav"));
        rig.worker()->finish();
        // Once the worker is done, its signals are all in the queue, and the next line handles
        // them. The other way round, some could arrive after the checks.
        QVERIFY(rig.worker()->wait_done());
        QCoreApplication::processEvents();
        // Fires whatever timer the late clips might have set, so a playlist about to start would
        // be caught here.
        start_playlist(w.d);
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(test_support::nothing_runs(w.d));
    }
};

// Supplies main() with the QApplication that initTestCase reaches through qApp; the moc output
// below must follow the class, which is declared in this .cpp file.
QTEST_MAIN(TestCompoundAnglesDialog)
#include "test_compound_angles_dialog.moc"
