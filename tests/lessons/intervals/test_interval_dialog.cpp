// The interval window as a pupil uses it: typed key by key (blanks, brackets either way, the
// symbol keys), drawn by the button or Return, the five phases on a driven clock, clearing,
// and the narration run by the scripted worker: every clip in, a missing clip, none at all,
// a drawing or clearing while it prepares or plays, and silence after every way of closing.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <cmath>

#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_dialog.h"
#include "support/drawn_order.h"
#include "support/typing.h"
#include "utils/math_text.h"
#include "window_rig.h"

using namespace qirvano;
using namespace qirvano::intervals;
using test_support::type_keys;
using Rig = test_support::WindowRig<IntervalDialog>;

namespace {

// The right-to-left mark the input box keeps at its front. It is part of the box's text, so a
// cleared box holds this one character and is not empty.
const QChar RLM(0x200F);
// The labels put invisible isolates around parts of their text to keep the reading order, so these
// constants are compared after without_isolates has taken them out.
const QString HINT = QStringLiteral("اكتب الفترة في المربع ثم اضغط زر ارسم الفترة.");
const QString DRAWN = QStringLiteral("✅ تم رسم الفترة على خط الأعداد — اضغط 🔊 للشرح الصوتي.");
const QString BAD = QStringLiteral(
    "⚠️ صيغة غير صحيحة — راجع الصيغة المكتوبة أسفل "
    "الصندوق.");
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");
const QString VOICE_REST = QStringLiteral("🔊 شغّل الصوت");

// Goes the keyboard's way: the keys reach the focused box and Return draws. It does not clear what
// the box already holds.
void type_and_draw(IntervalDialog* d, const QString& text) {
    d->input_box()->setFocus();
    type_keys(d->input_box(), text);
    QTest::keyClick(d->input_box(), Qt::Key_Return);
}

// Narration on, the interval drawn, the narration button pressed: the worker prepares.
void start_narration(Rig& rig, const QString& text = QStringLiteral("(2 ، 5]")) {
    // The drawing comes first because it ends any narration under way; pressed the other way
    // round, the button's work would be stopped again. The rig must have narration on, or the
    // button is disabled and the click does nothing.
    type_and_draw(rig.dialog, text);
    QTest::mouseClick(rig.dialog->voice_button(), Qt::LeftButton);
}

}  // namespace

// Each slot builds its own Rig, so no drawing, worker or player passes from one test to the next.
// Timers are fired by hand and clips are delivered and ended by the test, so the phases need no
// real waiting.
class TestIntervalDialog : public QObject {
    Q_OBJECT
private slots:
    void window_layout() {
        // The rig's argument turns narration on or off; the voice button is enabled only in the
        // rig built with true.
        Rig rig(false);
        IntervalDialog* d = rig.dialog;
        QCOMPARE(d->windowTitle(), QStringLiteral("الفترات"));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(d->minimumSize(), QSize(820, 620));
        QStringList labels, tips;
        for (QPushButton* key : d->symbol_keys()) {
            labels << key->text();
            tips << key->toolTip();
            QCOMPARE(key->height(), 38);
            // The two-character label needs a wider key than the single symbols.
            QCOMPARE(key->width(), key->text() == u"-∞" ? 64 : 50);
            // Push buttons in a QDialog are auto-default unless told otherwise, and Return could
            // then press a symbol key instead of being left to drawing.
            QVERIFY(!key->autoDefault());
        }
        // The order matters beyond the look: the test of the symbol keys picks them by their place
        // in this list.
        QCOMPARE(labels, (QStringList{"(", ")", "[", "]", "∞", "-∞", "،"}));
        QCOMPARE(tips.first(), QStringLiteral("إدراج ("));
        QCOMPARE(qirvano::math_text::without_isolates(d->hint_label()->text()), HINT);
        QVERIFY(d->explanation()->toPlainText().contains(
            QStringLiteral("أدخل فترة لعرض شرح رسمها على خط الأعداد.")));
        QVERIFY(!d->voice_button()->isEnabled());  // narration off
        QCOMPARE(d->draw_button()->objectName(), QStringLiteral("PrimaryButton"));
        Rig narrated(true);
        QVERIFY(narrated.dialog->voice_button()->isEnabled());
    }

    // The example typed as a pupil types it: a mark in front from the first key on, the
    // spacing kept readable, Return draws.
    void typed_key_by_key_and_drawn_timed() {
        // With narration off the drawing starts the phase timer at once; with it on, phase 1 would
        // wait for the voice button.
        Rig rig(false);
        IntervalDialog* d = rig.dialog;
        type_and_draw(d, QStringLiteral("(2 ، 5]"));
        // The mark stands before the bracket in the text that is read, so the reader has to get
        // past it.
        QVERIFY(d->input_box()->text().startsWith(RLM));
        QVERIFY(d->last_info());
        QCOMPARE(d->last_info()->left_val.value, 2.0);
        QVERIFY(d->last_info()->left_open);
        QVERIFY(!d->last_info()->right_open);
        QCOMPARE(qirvano::math_text::without_isolates(d->hint_label()->text()), DRAWN);
        QVERIFY(d->explanation()->toPlainText().contains(QStringLiteral("إذن الفترة هي")));
        // Phase 1 shows with the drawing itself; the timer brings only the later ones.
        QCOMPARE(d->board()->phase(), 1);
        // The phases follow every 2.4 s: 0, 2.4, 4.8, 7.2 and 9.6 s.
        QVERIFY(d->anim_timer()->isActive());
        QCOMPARE(d->anim_timer()->interval(), 2400);
        // Four firings take the board from phase 1 to 5, and the timer must then stop by itself,
        // or it would go on ticking behind a finished drawing.
        for (int phase = 2; phase <= 5; ++phase) {
            d->anim_timer()->fire();
            QCOMPARE(d->board()->phase(), phase);
        }
        QVERIFY(!d->anim_timer()->isActive());
    }

    // Ends a pupil writes as fractions or roots are drawn where they stand and written and
    // said as the pupil wrote them, never as a decimal that does not end.
    void fractions_and_roots_as_ends_data() {
        // The columns left and right hold the values to draw at, written and spoken the left end
        // as the explanation and the narration give it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("halves and quarters") << u"[1/2، 3/4]"_qs << 0.5 << 0.75 << u"1/2"_qs
                                             << u"واحد على اثنان"_qs;
        QTest::newRow("a third that never ends")
            << u"(-1/3 ، 2)"_qs << -1.0 / 3 << 2.0 << u"-1/3"_qs << u"سالب واحد على ثلاثة"_qs;
        // The right end is infinite, so the 0.0 only fills the column; the test skips that
        // comparison.
        QTest::newRow("a negative root") << u"(-√3، ∞)"_qs << -std::sqrt(3.0) << 0.0 << u"-√3"_qs
                                         << u"سالب جذر ثلاثة"_qs;
        // The digits come back in Western form in the explanation: ١/٢ is written 1/2.
        QTest::newRow("Arabic-Indic digits") << u"[١/٢ ، ٥]"_qs << 0.5 << 5.0 << u"1/2"_qs
                                             << u"واحد على اثنان"_qs;
    }
    void fractions_and_roots_as_ends() {
        QFETCH(QString, typed);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(QString, written);
        QFETCH(QString, spoken);
        // Narration has to be on, since the last part reads the sentences handed to the worker.
        Rig rig(true);
        IntervalDialog* d = rig.dialog;
        type_and_draw(d, typed);
        QVERIFY2(d->last_info(), qPrintable(d->hint_label()->text()));
        // -1/3 and -√3 have no exact double, so the values are compared within 1e-12.
        QVERIFY(qAbs(d->last_info()->left_val.value - left) < 1e-12);
        if (!d->last_info()->right_val.infinite())
            QVERIFY(qAbs(d->last_info()->right_val.value - right) < 1e-12);
        const QString shown = math_text::without_isolates(d->explanation()->toPlainText());
        QVERIFY2(shown.contains(written), qPrintable(shown));
        // The beginnings of 1/3 and √3 as decimals: if either shows up, the end was written from
        // its value and not from what the pupil typed.
        QVERIFY2(!shown.contains(u"0.333333"_qs) && !shown.contains(u"1.732"_qs),
                 qPrintable(shown));
        // The end reads in its own order on screen ("-√3", never "3√-").
        const QStringList lines = d->explanation()->toPlainText().split(u'\n');
        // The line is found by its text without isolates but kept with them, because they decide
        // the order in which the characters are drawn.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return math_text::without_isolates(l).contains(written);
        });
        QVERIFY(line != lines.end());
        // One piece for each character, so a sign or root that has moved to the other side of its
        // number is noticed, not only a displaced end.
        QStringList pieces;
        for (const QChar c : written) pieces << QString(c);
        QVERIFY2(test_support::drawn_left_to_right(*line, pieces), qPrintable(*line));
        QTest::mouseClick(d->voice_button(), Qt::LeftButton);
        QVERIFY(!rig.fakes.batches.isEmpty());
        // The batch holds several sentences; they are joined because the end may be spoken in any
        // of them.
        QVERIFY2(rig.fakes.batches.last().join(u' ').contains(spoken),
                 qPrintable(rig.fakes.batches.last().join(u'|')));
    }

    // In right-to-left text a bracket is drawn as its mirror image, so the key types the opposite
    // character from its label. The clicks and keys here build "(−3،∞]".
    void symbol_keys_type_their_mirror_image() {
        Rig rig(false);
        IntervalDialog* d = rig.dialog;
        d->show();
        // Keyboard focus is only settled once the window is active, so the check on the box has to
        // wait for that.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QVERIFY(d->input_box()->hasFocus());  // the box has the focus as the window opens
        const QList<QPushButton*> keys = d->symbol_keys();
        QTest::mouseClick(keys[1], Qt::LeftButton);  // ")" types "("
        type_keys(d->input_box(), QStringLiteral("−3"));
        QTest::mouseClick(keys[6], Qt::LeftButton);  // "،"
        QTest::mouseClick(keys[4], Qt::LeftButton);  // "∞"
        // Takes the focus away from the box on purpose; the check after the click then shows that
        // a symbol key gives it back, so typing can go on.
        keys[2]->setFocus();
        QTest::mouseClick(keys[2], Qt::LeftButton);  // "[" types "]"
        QVERIFY(d->input_box()->hasFocus());
        QTest::mouseClick(d->draw_button(), Qt::LeftButton);
        QVERIFY(d->last_info());
        QCOMPARE(d->last_info()->left_val.value, -3.0);
        QVERIFY(d->last_info()->left_open);
        // An infinite end is recognised by its token, not by its number.
        QCOMPARE(d->last_info()->right_val.token, QStringLiteral("∞"));
        // The square bracket at infinity is kept as typed: the end counts as closed.
        QVERIFY(!d->last_info()->right_open);
    }

    void unreadable_input_changes_only_the_hint_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        // Used for ends whose size is the trouble, however short they are typed: 1e999 has few
        // characters but lies beyond the largest double.
        const QString too_long = QStringLiteral(
            "⚠️ العدد طويل جدًا — اكتب طرفي الفترة بخمسة عشر رقمًا على "
            "الأكثر.");
        // The hint offers the two numbers exchanged, then repeats the interval as it was read.
        QTest::newRow("reversed range: the smaller number first")
            << "(7 ، 3)"
            << QStringLiteral(
                   "⚠️ العدد الأصغر يُكتب أولًا: اكتب (3 ، 7) لا (7 ، "
                   "3).");
        // The pupil's U+2212 minus comes back as a plain hyphen in both intervals, so the hint
        // shows the text as read, not as typed.
        QTest::newRow("reversed closed range with a negative end")
            << "[5 ، −2]"
            << QStringLiteral(
                   "⚠️ العدد الأصغر يُكتب أولًا: اكتب [-2 ، 5] لا [5 ، "
                   "-2].");
        QTest::newRow("an end too large") << "(1e999 ، 5)" << too_long;
        // Four hundred digits also overflow a double, this time without an exponent.
        QTest::newRow("an end of four hundred digits")
            << "(" + QString(400, u'7') + " ، 5)" << too_long;
        // With two commas there is no single place to split the ends, so the general hint appears,
        // as it does for the missing bracket below.
        QTest::newRow("two commas") << "(3،4،5)" << BAD;
        QTest::newRow("no bracket at the end") << "(3، 70" << BAD;
    }
    void unreadable_input_changes_only_the_hint() {
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        Rig rig(false);
        IntervalDialog* d = rig.dialog;
        // A good interval is drawn first, so there is something that the unreadable text could
        // spoil.
        type_and_draw(d, QStringLiteral("(2 ، 5]"));
        // Moves on to phase 2, because at phase 1 a restarted drawing would look the same as an
        // untouched one.
        d->anim_timer()->fire();
        const QString explanation = d->explanation()->toHtml();
        // Without this the row's text would be added to the earlier interval and a different input
        // would be tested.
        d->input_box()->clear();
        type_and_draw(d, typed);
        QCOMPARE(qirvano::math_text::without_isolates(d->hint_label()->text()), hint);
        QCOMPARE(d->last_info()->right_val.value, 5.0);
        QCOMPARE(d->board()->phase(), 2);
        QCOMPARE(d->explanation()->toHtml(), explanation);
        // The refused text does not stop the running phases: the earlier drawing goes on to its
        // end.
        QVERIFY(d->anim_timer()->isActive());
    }

    void clearing_brings_back_the_start() {
        Rig rig(false);
        IntervalDialog* d = rig.dialog;
        type_and_draw(d, QStringLiteral("(2 ، 5]"));
        QTest::mouseClick(d->clear_button(), Qt::LeftButton);
        // Clearing leaves the direction mark in place, so the next text starts from the right as
        // the first one did.
        QCOMPARE(d->input_box()->text(), QString(RLM));
        QVERIFY(!d->last_info());
        // The dialog and the board each answer for the interval they hold, and both must let go of
        // it, or one of them could still show or speak the old one.
        QVERIFY(!d->board()->info());
        QCOMPARE(d->board()->phase(), 0);
        QCOMPARE(qirvano::math_text::without_isolates(d->hint_label()->text()), HINT);
        QVERIFY(!d->anim_timer()->isActive());
        QVERIFY(d->explanation()->toPlainText().contains(QStringLiteral("أدخل فترة")));
    }

    void narration_with_every_clip() {
        Rig rig(true);
        IntervalDialog* d = rig.dialog;
        type_and_draw(d, QStringLiteral("(2 ، 5]"));
        QCOMPARE(d->board()->phase(), 1);
        QVERIFY(!d->anim_timer()->isActive());  // narration on: phase 1 waits for the button
        QTest::mouseClick(d->voice_button(), Qt::LeftButton);
        QCOMPARE(d->voice_button()->text(), PREPARING);
        QVERIFY(!d->voice_button()->isEnabled());
        QCOMPARE(rig.fakes.batches.size(), 1);
        // One sentence for each of the five phases; the index in the batch is the index under
        // which its clip is delivered.
        QCOMPARE(rig.fakes.batches[0].size(), 5);
        rig.deliver({0, 1, 2, 3, 4});
        QCOMPARE(d->board()->phase(), 1);  // nothing plays before the end of preparation
        rig.worker()->finish_now();
        QCOMPARE(d->voice_button()->text(), VOICE_REST);
        QVERIFY(d->voice_button()->isEnabled());
        // Playing starts from a short one-shot delay after the preparation, not from the worker's
        // end itself, so the test has to fire this timer before a clip is heard.
        QVERIFY(d->voice_start_timer()->isActive());
        QCOMPARE(d->voice_start_timer()->interval(), 200);
        d->voice_start_timer()->fire();
        // Clip k - 1 belongs to phase k, and the end of a clip is what moves the board on:
        // /clip0.wav plays at phase 1, its end brings phase 2 and /clip1.wav.
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(d->board()->phase(), k);
            QCOMPARE(rig.played().size(), k);
            QCOMPARE(rig.played().last(), QStringLiteral("/clip%1.wav").arg(k - 1));
            rig.audio()->end_clip();
        }
        // The end of the fifth clip starts nothing more: the board stays at the last phase and no
        // sixth clip is asked for.
        QCOMPARE(d->board()->phase(), 5);
        QCOMPARE(rig.played().size(), 5);
    }

    void narration_stops_at_a_missing_clip() {
        Rig rig(true);
        start_narration(rig);
        // Clip 2 is left out. Clips 0 and 1 play, and the end of the second brings phase 3, whose
        // clip is missing, so it stops there with two played; 3 and 4 are not used although they
        // arrived.
        rig.deliver({0, 1, 3, 4});
        rig.worker()->finish_now();
        rig.dialog->voice_start_timer()->fire();
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(rig.dialog->board()->phase(), 3);
        QCOMPARE(rig.played().size(), 2);
        // An unplayable clip counts as missing too.
        start_narration(rig);
        rig.deliver({0, 1, 2, 3, 4});
        rig.worker()->finish_now();
        rig.dialog->voice_start_timer()->fire();
        // The first clip fails while it plays: the board stays at phase 1 and the sequence ends
        // instead of skipping to the next clip.
        rig.audio()->break_clip();
        QCOMPARE(rig.dialog->board()->phase(), 1);
        QVERIFY(!rig.dialog->clips()->active());
    }

    void narration_without_clips_gives_the_button_back() {
        Rig rig(true);
        start_narration(rig);
        // The worker ends without having delivered a clip. The button must come back all the same,
        // or the pupil could not try again.
        rig.worker()->finish_now();
        QCOMPARE(rig.dialog->voice_button()->text(), VOICE_REST);
        QVERIFY(rig.dialog->voice_button()->isEnabled());
        QVERIFY(!rig.dialog->voice_start_timer()->isActive());
        // The player is made when something is first played, so its absence proves that nothing
        // was.
        QVERIFY(!rig.audio());
        QCOMPARE(rig.dialog->board()->phase(), 1);
    }

    void narration_of_an_undrawn_interval() {
        Rig rig(true);
        IntervalDialog* d = rig.dialog;
        d->input_box()->setFocus();
        // Typed without Return, so the voice button has to read the box by itself.
        type_keys(d->input_box(), QStringLiteral("(bad"));
        QTest::mouseClick(d->voice_button(), Qt::LeftButton);
        QVERIFY(rig.fakes.batches.isEmpty());  // unreadable and nothing drawn: nothing happens
        d->input_box()->clear();
        type_keys(d->input_box(), QStringLiteral("[-1 ، 4)"));
        QTest::mouseClick(d->voice_button(), Qt::LeftButton);
        QCOMPARE(rig.fakes.batches.size(), 1);  // spoken, not drawn
        // Speaking reads the box but leaves the board alone; only drawing puts an interval on it.
        QVERIFY(!d->board()->info());
    }

    // A drawing owns the board: the earlier narration's worker and clips end with it, and
    // nothing of them reaches the new clip map or plays over the new drawing.
    void drawing_ends_the_earlier_narration_data() {
        // Both ways of replacing a drawing run through the same steps; they differ only in what
        // the board shows afterwards.
        QTest::addColumn<bool>("clear_instead");
        QTest::newRow("a new drawing") << false;
        QTest::newRow("clearing") << true;
    }
    void drawing_ends_the_earlier_narration() {
        QFETCH(bool, clear_instead);
        Rig rig(true);
        IntervalDialog* d = rig.dialog;
        start_narration(rig);
        // Kept in a variable because the narration started further down makes a new worker, and
        // the late signals must come from this one.
        test_support::FakeNarrationWorker* preparing = rig.worker();
        // Two clips are already in the map when the change comes, so it must drop what it has as
        // well as refuse what follows.
        rig.deliver({0, 1});
        d->input_box()->clear();
        if (clear_instead)
            QTest::mouseClick(d->clear_button(), Qt::LeftButton);
        else
            type_and_draw(d, QStringLiteral("(-∞ ، 1)"));
        QVERIFY(preparing->was_interrupted());  // its run may have ended already
        QCOMPARE(d->voice_button()->text(), VOICE_REST);
        QVERIFY(d->voice_button()->isEnabled());
        // A clip and the end of the run arrive after the change, as from a worker slow to stop. If
        // they were still connected, clip 2 would enter the map of the new drawing and the end
        // would start playing it.
        preparing->deliver_now(2, QStringLiteral("/old2.wav"));
        preparing->finish_now();
        QVERIFY(d->voice_paths().isEmpty());
        QVERIFY(!d->voice_start_timer()->isActive());
        QVERIFY(rig.played().isEmpty());

        // While a clip plays: it stops, and its end advances nothing.
        start_narration(rig, QStringLiteral("(-∞ ، 1)"));
        rig.deliver({0, 1, 2, 3, 4});
        rig.worker()->finish_now();
        d->voice_start_timer()->fire();
        // The end of the first clip brings phase 2, so the second one is playing when the drawing
        // changes.
        rig.audio()->end_clip();
        QCOMPARE(d->board()->phase(), 2);
        d->input_box()->clear();
        if (clear_instead)
            QTest::mouseClick(d->clear_button(), Qt::LeftButton);
        else
            type_and_draw(d, QStringLiteral("[0 ، 3]"));
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("stop"));
        // An end reported after the stop must not count as the end of a clip: the number played
        // stays at 2 and the new board does not move on.
        rig.audio()->end_clip();
        QCOMPARE(rig.played().size(), 2);
        // A cleared board is at phase 0, a newly drawn one at phase 1; phase 3 would mean that the
        // old clip had pushed it on.
        QCOMPARE(d->board()->phase(), clear_instead ? 0 : 1);
    }

    // Neither a clip nor the worker's end that follow the close starts anything.
    void silent_after_closing_data() {
        // Numbers the three ways to close the window; the test picks the action by this number.
        QTest::addColumn<int>("road");
        QTest::newRow("close()") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("the close button") << 2;
    }
    void silent_after_closing() {
        QFETCH(int, road);
        Rig rig(true);
        IntervalDialog* d = rig.dialog;
        d->show();
        start_narration(rig);
        test_support::FakeNarrationWorker* worker = rig.worker();
        // Lets the worker run on after it has been asked to stop, which makes room for the clips
        // and the end that arrive after closing.
        worker->finish_on_interruption = false;
        rig.deliver({0, 1, 2});
        if (road == 0) d->close();
        if (road == 1) QTest::keyClick(d, Qt::Key_Escape);
        if (road == 2) QTest::mouseClick(d->close_button(), Qt::LeftButton);
        QVERIFY(d->is_closed());
        // Closing must ask the worker to stop, whichever way was taken; the request is checked
        // before the late clips are sent.
        QVERIFY(worker->isInterruptionRequested());
        worker->deliver(3, QStringLiteral("/late3.wav"));
        worker->deliver(4, QStringLiteral("/late4.wav"));
        worker->finish();
        // First the worker has to be done, then the events it may have left in the queue are
        // handled. Checking earlier could pass only because a late signal had not yet arrived.
        QVERIFY(worker->wait_done());
        QCoreApplication::processEvents();
        QVERIFY(!d->voice_start_timer()->isActive());
        // Fired although it is not running: even a start that was already due must not play
        // anything in a closed window.
        d->voice_start_timer()->fire();
        QVERIFY(!rig.audio());  // no player was ever made
        QCOMPARE(d->board()->phase(), 1);
    }
};

// These tests need real widgets, focus and events, so this main creates the application object
// before the first window is built.
QTEST_MAIN(TestIntervalDialog)
#include "test_interval_dialog.moc"
