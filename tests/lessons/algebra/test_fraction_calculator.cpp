// The fraction calculator window as a pupil uses it: keys typed into the entry one by one,
// the operator, symbol and term buttons, Solve and Enter, the hint line and the explanation,
// and the narration playlist with the scripted worker (missing clips, stale batches, the
// delayed start, and silence after every way out).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/algebra/fraction_entry.h"
#include "step_card_rig.h"
#include "support/typing.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::algebra;
using namespace qirvano::test_support;

namespace {

// A calculator shown in an active window, so focus and keys behave as on screen.
struct Calculator {
    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the window can still reach its workers and audio while it is being torn down.
    LessonNarration fakes;
    // Holds the settings the window is created with; it too has to outlive the window.
    SettingsParent parent;
    // Declared last, so it is destroyed first, before the parent it was created with.
    std::unique_ptr<FractionCalculatorDialog> w;

    // The voice setting is written before the window is created, so the window opens with the
    // right button state. Waiting for activation matters because focused() asks the application
    // for its focus widget, which needs an active window.
    explicit Calculator(bool narration = false) {
        parent.settings.voice_enabled = narration;
        w.reset(kit::LessonDialog::create<FractionCalculatorDialog>(&parent));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    CasioFractionEntry* entry() const { return w->entry(); }
    // Null when the focus is on something other than a line edit, so a test must have a field
    // focused before it types.
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Types into the focused field, key by key.
    void type(const QString& text) const { type_keys(focused(), text); }
    void key(Qt::Key k) const { QTest::keyClick(focused(), k); }
    // Finds the button by its symbol's position in FRACTION_OP_SYMS, which relies on the buttons
    // being in that same order. The symbol must be in the list, as indexOf gives -1 otherwise.
    QPushButton* op(const QString& symbol) const {
        return w->operator_buttons()[FRACTION_OP_SYMS.indexOf(symbol)];
    }
    // Matches the visible label and gives null when there is none; callers click the result
    // directly, so they must pass an existing label.
    QPushButton* symbol(const QString& label) const {
        for (QPushButton* b : w->symbol_buttons())
            if (b->text() == label) return b;
        return nullptr;
    }
    // Returns every checked operator, so comparing it with a list of one also proves that no
    // second button is checked and that one is.
    QStringList checked() const {
        QStringList out;
        for (QPushButton* b : w->operator_buttons())
            if (b->isChecked()) out << b->text();
        return out;
    }
    // Counts opening tags that carry attributes; a bare p tag would not be counted.
    int paragraphs() const {
        return static_cast<int>(w->explanation_html().count(QStringLiteral("<p ")));
    }
};

}  // namespace

// Drives the real window through its buttons and fields, then reads back the hint, the explanation
// and the button states. Each slot builds its own Calculator, so no term, clip or worker is
// carried over between tests. In the narration tests a scripted worker delivers clips and a fake
// audio records what was played, so no sound is needed and the timing is in the test's hands.
class TestFractionCalculator : public QObject {
    Q_OBJECT

private slots:
    void opens_ready_to_type() {
        Calculator c;
        QCOMPARE(c.w->windowTitle(), QStringLiteral("الكسور والصيغ الجبرية — آلة حاسبة ذكية"));
        QCOMPARE(c.w->minimumSize(), QSize(880, 780));
        QCOMPARE(c.w->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(c.focused(), c.entry()->numerator_field(0));
        QVERIFY(c.w->cell_line()->text().contains(QStringLiteral("بسط الكسر")));
        QCOMPARE(c.w->term_counter()->text(), QStringLiteral("عدد الحدود: 1 / 5"));
        // Plus is preselected although a single term has no operator yet.
        QCOMPARE(c.checked(), QStringList{"+"});
        QCOMPARE(c.w->symbol_buttons().size(), 16);
        QCOMPARE(c.symbol("π")->toolTip(), QStringLiteral("إدراج π"));
        // One term is the minimum, so there is nothing to remove.
        QVERIFY(!c.w->remove_term_button()->isEnabled());
        QVERIFY(!c.w->voice_button()->isEnabled());  // narration off in the settings
        QVERIFY(c.w->explanation_html().contains(QStringLiteral("اكتب كسرًا لعرض شرح التبسيط")));
    }

    // 1/2 + 1/3 typed key by key, solved with Enter.
    void a_sum_typed_key_by_key() {
        Calculator c;
        c.type(QStringLiteral("1"));
        c.key(Qt::Key_Down);
        QVERIFY(c.w->cell_line()->text().contains(QStringLiteral("مقام الكسر")));
        c.type(QStringLiteral("2"));
        // This button works as a toggle: it adds the second fraction here and removes it at the
        // end of the test, changing its label each time.
        c.w->second_button()->click();
        QCOMPARE(c.w->second_button()->text(), QStringLiteral("✖ إزالة الحد الثاني"));
        QCOMPARE(c.w->term_counter()->text(), QStringLiteral("عدد الحدود: 2 / 5"));
        // The focus is set by hand, so the test does not depend on where the toggle leaves it.
        c.entry()->numerator_field(1)->setFocus();
        c.type(QStringLiteral("1"));
        c.key(Qt::Key_Down);
        c.type(QStringLiteral("3"));
        c.key(Qt::Key_Return);
        // 1/2 + 1/3 = 3/6 + 2/6 = 5/6. The isolate characters are stripped before comparing so
        // that the expected text can be written plainly.
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("✅ الناتج في أبسط صورة: 5  ÷ 6"));
        // The paragraph count and the number of the last step must agree: seven of each.
        QCOMPARE(c.paragraphs(), 7);
        QVERIFY(
            c.w->explanation_html().contains(QStringLiteral("<b style='color:#FFD54F'>7.</b>")));
        c.w->second_button()->click();
        QCOMPARE(c.entry()->term_count(), 1);
        QCOMPARE(c.w->term_counter()->text(), QStringLiteral("عدد الحدود: 1 / 5"));
    }

    void errors_keep_the_explanation() {
        Calculator c;
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        // Kept as the reference: both failed solves below must change the hint and leave this text
        // alone.
        const QString explained = c.w->explanation_html();
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("✅ الناتج في أبسط صورة: 3 "));
        c.entry()->numerator_field(0)->clear();
        c.w->solve_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("⚠️ الرجاء كتابة الحد 1"));
        QCOMPARE(c.w->explanation_html(), explained);
        c.entry()->numerator_field(0)->setFocus();
        c.type(QStringLiteral("1"));
        c.key(Qt::Key_Down);
        // 2-2 is not visibly zero, so the denominator has to be evaluated before it can be
        // rejected.
        c.type(QStringLiteral("2-2"));
        // The keypad's Enter solves just like the main Return key used in other tests.
        c.key(Qt::Key_Enter);
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("⚠️ لا يجوز أن يكون المقام صفرًا"));
        QCOMPARE(c.w->explanation_html(), explained);
    }

    void equations_and_their_verdicts() {
        Calculator c;
        c.type(QStringLiteral("س"));
        c.key(Qt::Key_Down);
        c.type(QStringLiteral("2"));
        // Adds a term without a denominator and moves the focus into it, so typing can go on at
        // once.
        c.w->add_single_button()->click();
        QCOMPARE(c.focused(), c.entry()->numerator_field(1));
        c.type(QStringLiteral("3"));
        // Turns the entry into س/2 = 3. Multiplying both sides by 2 gives س = 6. The focus stays
        // in a field, so Return still reaches the entry.
        c.op(QStringLiteral("="))->click();
        QCOMPARE(c.checked(), QStringList{"="});
        c.key(Qt::Key_Return);
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("🧮 المعادلة: س = 6 ✓"));

        // With no unknown the equation is just true or false; 1/2 and 1/3 differ, hence the cross.
        c.entry()->set_values({{"1", "2"}, {"1", "3"}}, {"="});
        c.w->solve_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("🧮 المعادلة: 1/2 = 1/3 ✗"));
    }

    // The π key types "pi", which is the number π, never the letters p and i.
    void the_pi_key_is_the_number_pi() {
        Calculator c;
        c.symbol("π")->click();
        QCOMPARE(c.entry()->numerator_field(0)->text(), QStringLiteral("pi"));
        QCOMPARE(c.focused(), c.entry()->numerator_field(0));
        c.key(Qt::Key_Down);
        c.type(QStringLiteral("2"));
        c.key(Qt::Key_Return);
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("✅ الناتج في أبسط صورة: π  ÷ 2"));
        QVERIFY(!c.w->explanation_html().contains(QStringLiteral("ي ض")));

        // Clearing puts the focus back on the first numerator, which is where the next symbols are
        // inserted.
        c.w->clear_button()->click();
        c.symbol("π")->click();
        // Makes the product π × س; with 1 on the other side the solution is 1/π, kept exact and
        // not rounded to a decimal.
        c.symbol("×")->click();
        c.type(QStringLiteral("س"));
        c.w->add_single_button()->click();
        c.type(QStringLiteral("1"));
        c.op(QStringLiteral("="))->click();
        c.w->solve_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral("🧮 المعادلة: س = 1/π ✓"));
    }

    void operator_buttons_follow_the_last_cell() {
        Calculator c;
        c.op(QStringLiteral("×"))->click();  // one block: nothing changes
        QCOMPARE(c.checked(), QStringList{"+"});
        QCOMPARE(c.entry()->operator_symbol(), QStringLiteral("+"));
        // With a second term there is an operator cell for the buttons to act on.
        c.w->second_button()->click();
        c.op(QStringLiteral("÷"))->click();
        QCOMPARE(c.entry()->get_values().ops, QStringList{"÷"});
        // Choosing an operator also makes the cell line describe the sign between the fractions.
        QVERIFY(c.w->cell_line()->text().contains(QStringLiteral("الإشارة بين الكسرين")));
        QCOMPARE(c.checked(), QStringList{"÷"});
        // The other direction: clicking the cell itself steps the operator on, and the checked
        // button must follow.
        QTest::mouseClick(c.entry()->operator_cell(0), Qt::LeftButton);  // ÷ -> =
        QCOMPARE(c.checked(), QStringList{"="});
    }

    void term_buttons_and_their_limits() {
        Calculator c;
        // The entry starts with one term, so four additions reach the limit of five.
        for (int i = 0; i < 4; ++i) c.w->add_term_button()->click();
        QCOMPARE(c.entry()->term_count(), 5);
        QCOMPARE(c.w->term_counter()->text(), QStringLiteral("عدد الحدود: 5 / 5"));
        QVERIFY(!c.w->add_term_button()->isEnabled());
        // The limit covers both kinds of term, so the button for a single value is disabled as
        // well.
        QVERIFY(!c.w->add_single_button()->isEnabled());
        QVERIFY(c.w->remove_term_button()->isEnabled());
        // Four removals lead back to one term, where removing is blocked and adding is possible
        // again.
        for (int i = 0; i < 4; ++i) c.w->remove_term_button()->click();
        QVERIFY(!c.w->remove_term_button()->isEnabled());
        QVERIFY(c.w->add_term_button()->isEnabled());
    }

    void swap_turns_the_first_term_over() {
        Calculator c;
        c.type(QStringLiteral("3"));
        c.key(Qt::Key_Down);
        c.type(QStringLiteral("4"));
        c.w->swap_button()->click();
        QCOMPARE(c.entry()->get_values().blocks[0].numerator, QStringLiteral("4"));
        QCOMPARE(c.entry()->get_values().blocks[0].denominator, QStringLiteral("3"));
        // A whole 5, given with a blank denominator, becomes a fraction with 5 below and a blank
        // numerator. The blank is not filled in with 1, so the pupil still has to type it.
        c.entry()->set_values({{"5", ""}});
        c.w->swap_button()->click();
        QVERIFY(!c.entry()->block_single(0));
        QCOMPARE(c.entry()->get_values().blocks[0].numerator, QString());
        QCOMPARE(c.entry()->get_values().blocks[0].denominator, QStringLiteral("5"));
    }

    void clear_starts_over() {
        Calculator c;
        c.type(QStringLiteral("3"));
        // A second term, a changed operator and a solve move the window away from its opening
        // state, so each check below has something to undo.
        c.w->second_button()->click();
        c.op(QStringLiteral("×"))->click();
        c.w->solve_button()->click();
        c.w->clear_button()->click();
        QCOMPARE(c.entry()->term_count(), 1);
        QCOMPARE(c.w->second_button()->text(), QStringLiteral("➕ بسط ومقام آخر"));
        QCOMPARE(c.checked(), QStringList{"+"});
        QCOMPARE(qirvano::math_text::without_isolates(c.w->hint()->text()),
                 QStringLiteral(
                     "اكتب البسط، ثم ▼ للمقام، ثم ▶ لكتابة بقية المسألة، ثم اضغط «حلّ واشرح»."));
        QVERIFY(c.w->explanation_html().contains(QStringLiteral("اكتب كسرًا")));
        QVERIFY(!c.w->explanation_html().contains(QStringLiteral("font-size:18px")));
        QCOMPARE(c.focused(), c.entry()->numerator_field(0));
        QCOMPARE(c.w->term_counter()->text(), QStringLiteral("عدد الحدود: 1 / 5"));
    }

    void narration_off_makes_no_worker() {
        Calculator c(false);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        // The setting is honoured before any narration work begins: solving makes no worker at
        // all.
        QVERIFY(c.fakes.workers.isEmpty());
        QVERIFY(!c.w->voice_button()->isEnabled());
    }

    // Three steps: the playlist starts 200 ms after the third clip and plays them in order.
    void narration_plays_when_every_clip_is_in() {
        Calculator c(true);
        QVERIFY(c.w->voice_button()->isEnabled());
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        QCOMPARE(c.fakes.batches.size(), 1);
        // The explanation of a lone 3 has three steps, and each one gets a sentence.
        QCOMPARE(c.fakes.batches[0].size(), 3);
        QVERIFY(!c.w->voice_button()->isEnabled());
        QCOMPARE(c.w->voice_button()->text(), QStringLiteral("⏳ جاري التحضير…"));
        deliver_and_finish(c.fakes, {0, 1, 2});
        // Polled, not checked at once, because the worker's clips and its end reach the window
        // through the event loop.
        QTRY_VERIFY(c.w->start_timer()->isActive());
        QCOMPARE(c.w->start_timer()->interval(), 200);
        QCOMPARE(c.w->voice_button()->text(), QStringLiteral("🔊 شغّل الصوت"));
        QVERIFY(c.w->voice_button()->isEnabled());
        // Fired by hand so that the test does not have to wait for the interval.
        c.w->start_timer()->fire();
        QCOMPARE(c.w->voice_button()->text(), QStringLiteral("⏹ جاري التشغيل…"));
        QVERIFY(c.w->voice_button()->isEnabled());
        QCOMPARE(c.fakes.audio()->played(), QStringList{clip_path(0)});
        // The next clip starts after the current one has ended, so the playlist is moved on one
        // clip at a time.
        QIRVANO_END_CLIP_UNTIL(c.fakes, c.fakes.audio()->played().size() == 2);
        QIRVANO_END_CLIP_UNTIL(c.fakes, c.fakes.audio()->played().size() == 3);
        QIRVANO_END_CLIP_UNTIL(c.fakes,
                               c.w->voice_button()->text() == QStringLiteral("🔊 شغّل الصوت"));
        QCOMPARE(c.fakes.audio()->played(),
                 (QStringList{clip_path(0), clip_path(1), clip_path(2)}));
        c.w->voice_button()->click();  // again from the first clip
        QCOMPARE(c.fakes.audio()->played().last(), clip_path(0));
    }

    // A sentence without a clip: at the worker's end the button comes back and the clips
    // that exist play in order; clip 0 never plays twice in a row.
    void a_missing_clip_never_blocks_the_button() {
        Calculator c(true);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        // Clip 1 is never delivered, so waiting for a full set would leave the button disabled
        // forever; the worker's end is what releases it.
        deliver_and_finish(c.fakes, {0, 2});
        QTRY_VERIFY(c.w->voice_button()->isEnabled());
        QCOMPARE(c.w->voice_button()->text(), QStringLiteral("🔊 شغّل الصوت"));
        QVERIFY(c.w->start_timer()->isActive());
        c.w->start_timer()->fire();
        QIRVANO_END_CLIP_UNTIL(c.fakes, c.fakes.audio()->played().size() == 2);
        QIRVANO_END_CLIP_UNTIL(c.fakes,
                               c.w->voice_button()->text() == QStringLiteral("🔊 شغّل الصوت"));
        QCOMPARE(c.fakes.audio()->played(), (QStringList{clip_path(0), clip_path(2)}));
        // A further end report after the playlist has run out must not start anything.
        c.fakes.audio()->end_clip();
        QCOMPARE(c.fakes.audio()->played().size(), 2);
    }

    void no_clip_at_all_returns_the_button() {
        Calculator c(true);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        c.fakes.worker()->finish();
        QTRY_VERIFY(c.w->voice_button()->isEnabled());
        QVERIFY(!c.w->start_timer()->isActive());
        // With nothing to play, a click must not even create an audio player.
        c.w->voice_button()->click();
        QVERIFY(c.fakes.audios.isEmpty());
    }

    // Clips of an earlier solve never land in a newer one.
    void a_new_solve_ends_the_earlier_batch() {
        Calculator c(true);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        // Taken before the second solve, because worker() returns the newer one afterwards.
        FakeNarrationWorker* first = c.fakes.worker();
        // Keeps the first worker running after it is asked to stop, so it can still deliver clips
        // late.
        first->finish_on_interruption = false;
        c.entry()->numerator_field(0)->setFocus();
        c.type(QStringLiteral("4"));  // 34
        c.w->solve_button()->click();
        QVERIFY(first->isInterruptionRequested());
        FakeNarrationWorker* second = c.fakes.worker();
        QVERIFY(second != first);
        // These paths differ from clip_path, so a stale clip in the new playlist would show up in
        // the source checked below.
        first->deliver(0, QStringLiteral("/old/0.wav"));
        first->deliver(1, QStringLiteral("/old/1.wav"));
        first->finish();
        // The first worker must be over before the second delivers, so its late clips come first,
        // where they could do the most harm.
        QVERIFY(first->wait_done());
        second->deliver(0, clip_path(0));
        second->deliver(1, clip_path(1));
        second->deliver(2, clip_path(2));
        second->finish();
        QTRY_VERIFY(c.w->start_timer()->isActive());
        c.w->start_timer()->fire();
        QCOMPARE(c.fakes.audio()->source, clip_path(0));

        // While playing: the clip stops, the button prepares the new batch.
        c.w->solve_button()->click();
        QCOMPARE(c.fakes.audio()->log.last(), QStringLiteral("stop"));
        QCOMPARE(c.w->voice_button()->text(), QStringLiteral("⏳ جاري التحضير…"));
        // End reports arriving after the stop belong to the old clip and must not advance to the
        // next one.
        report_late_ends(c.fakes);
        QCOMPARE(c.fakes.audio()->played().size(), 1);
    }

    void clear_ends_the_batch() {
        Calculator c(true);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        FakeNarrationWorker* worker = c.fakes.worker();
        worker->finish_on_interruption = false;
        c.w->clear_button()->click();
        QVERIFY(worker->isInterruptionRequested());
        // The button comes back at once, although the worker has not finished yet.
        QVERIFY(c.w->voice_button()->isEnabled());
        deliver_and_finish(c.fakes, {0, 1, 2});
        QVERIFY(worker->wait_done());
        // Gives late events time to arrive. Something that must not happen cannot be polled for,
        // so a fixed wait is used.
        QTest::qWait(50);
        QVERIFY(!c.w->start_timer()->isActive());
        // The late clips were dropped, so this click has nothing to play.
        c.w->voice_button()->click();
        QVERIFY(c.fakes.audios.isEmpty());
    }

    // No clip after the window closed, whichever way: close(), Esc or "إغلاق", while
    // preparing, while the delayed start waits, or while playing.
    void silence_after_close_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("state");
        // Three ways out times three states give nine rows, named after both, such as "escape
        // while playing".
        for (const char* how : {"close", "escape", "close button"})
            for (const char* state : {"preparing", "start pending", "playing"})
                QTest::addRow("%s while %s", how, state) << how << state;
    }
    void silence_after_close() {
        QFETCH(QString, how);
        QFETCH(QString, state);
        Calculator c(true);
        c.type(QStringLiteral("3"));
        c.w->solve_button()->click();
        FakeNarrationWorker* worker = c.fakes.worker();
        if (state == u"preparing") {
            // The worker must outlast the closing so that its clips arrive at a window already
            // closed.
            worker->finish_on_interruption = false;
        } else {
            deliver_and_finish(c.fakes, {0, 1, 2});
            // Both remaining states need the pending start; for "playing" it is then fired, which
            // starts clip 0.
            QTRY_VERIFY(c.w->start_timer()->isActive());
            if (state == u"playing") c.w->start_timer()->fire();
        }
        if (how == u"close")
            c.w->close();
        else if (how == u"escape")
            QTest::keyClick(c.w.get(), Qt::Key_Escape);
        else
            c.w->close_button()->click();
        QVERIFY(c.w->is_closed());
        QVERIFY(!c.w->isVisible());
        QVERIFY(!c.w->start_timer()->isActive());
        // Closing asks the worker to stop, and the clips it still delivers must have no effect.
        if (state == u"preparing") {
            QVERIFY(worker->isInterruptionRequested());
            deliver_and_finish(c.fakes, {0, 1, 2});
            QVERIFY(worker->wait_done());
            QTest::qWait(50);
        }
        // Forces the two ways playback can begin, the delayed start and the button; a closed
        // window must ignore both.
        c.w->start_timer()->fire();
        c.w->voice_button()->click();
        // The audio list is checked first because no player exists unless something was played.
        // The expected count is 1 for "playing", from before the closing, and 0 for the other
        // states.
        const int played =
            c.fakes.audios.isEmpty() ? 0 : static_cast<int>(c.fakes.audio()->played().size());
        QCOMPARE(played, state == u"playing" ? 1 : 0);
        if (played) {
            QCOMPARE(c.fakes.audio()->log.last(), QStringLiteral("stop"));
            // An end report after the stop must not move the playlist on to clip 1.
            report_late_ends(c.fakes);
            QCOMPARE(c.fakes.audio()->played().size(), 1);
        }
    }
};

// Widgets need a full GUI application, unlike the solver tests, which run without one.
QTEST_MAIN(TestFractionCalculator)
#include "test_fraction_calculator.moc"
