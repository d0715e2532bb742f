// The inequality window as a pupil uses it: its three pages, an inequality typed key by key
// (blanks and the symbol keys included) and submitted, the eight phases on a driven clock
// with the stop 1.5 s after the last, pause and resume, and the narrated playback run by the
// scripted worker: every clip in, a missing clip, none at all, pausing while it prepares,
// the switch turned off while it plays, a new submission while it prepares, and silence
// after closing.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_dialog.h"
#include "support/typing.h"
#include "utils/math_text.h"
#include "window_rig.h"

using namespace qirvano;
using namespace qirvano::intervals;
using test_support::type_keys;
using Rig = test_support::WindowRig<InequalityDialog>;

namespace {

// Right-to-left mark. The interval label is expected to start with it even while no interval is
// shown, so "no result yet" is compared with QString(RLM) below and not with an empty string.
const QChar RLM(0x200F);
// General refusal for text that cannot be read as an inequality. The rows that expect a more
// precise reason spell out their own caption.
const QString BAD = QStringLiteral(
    "⚠️ صيغة غير صحيحة — راجع الصيغة المكتوبة أسفل "
    "صندوق "
    "الإدخال.");
// These three are texts of the voice switch itself: it doubles as the progress display, and while
// it reads PREPARING it is also disabled.
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");
const QString SWITCH_ON = QStringLiteral("🔊 الصوت");
const QString SWITCH_OFF = QStringLiteral("🔇 الصوت");

// Sends key events and Return instead of setting the text, so the box's own key handling takes
// part. The box is cleared first because type_keys() adds to whatever text it still holds, which
// matters for tests that submit twice.
void submit(InequalityDialog* d, const QString& text) {
    d->input_box()->clear();
    d->input_box()->setFocus();
    type_keys(d->input_box(), text);
    QTest::keyClick(d->input_box(), Qt::Key_Return);
}

// Timed playback ticks up to a phase.
void tick_to(InequalityDialog* d, int phase) {
    while (d->board()->phase() < phase && d->anim_timer()->isActive()) d->anim_timer()->fire();
}

// A narrated playback with every clip of the eight phases in; the sentence of typed input
// that closes the narration has none.
void narrate_all(Rig& rig, const QString& text = QStringLiteral("س < 4")) {
    // Order matters: delivering clips does not start playback, the worker's finish does. Clip
    // index i belongs to phase i + 1, so 0 to 7 cover the eight phases and index 8, the closing
    // sentence, is left out. On return the board stands at phase 1 with /clip0.wav playing.
    submit(rig.dialog, text);
    rig.deliver({0, 1, 2, 3, 4, 5, 6, 7});
    rig.worker()->finish_now();
}

}  // namespace

// Each test builds its own Rig, whose flag turns narration on or off. With it off, a test moves
// time by firing anim_timer() and stop_timer() by hand; with it on, it hands clips to the fake
// worker, finishes it and then ends clips one by one. A slot ending in _data supplies the rows for
// the test of the same name, which Qt Test runs once per row, so the two must be renamed together.
class TestInequalityDialog : public QObject {
    Q_OBJECT
private slots:
    void pages_and_layout() {
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("المتباينات"));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(d->minimumSize(), QSize(900, 680));
        QCOMPARE(d->pages()->currentIndex(), 0);
        QVERIFY(d->rules_browser()->toPlainText().contains(QStringLiteral("كيف نقرأ المتباينة؟")));
        QTest::mouseClick(d->start_button(), Qt::LeftButton);
        QCOMPARE(d->pages()->currentIndex(), 1);
        QTest::mouseClick(d->summary_button(), Qt::LeftButton);
        QCOMPARE(d->pages()->currentIndex(), 2);
        QVERIFY(d->summary_browser()->toPlainText().contains(QStringLiteral("ملخص القواعد")));
        // Back leads from the summary to page 1, where inequalities are entered, not to the rules
        // on page 0.
        QTest::mouseClick(d->back_button(), Qt::LeftButton);
        QCOMPARE(d->pages()->currentIndex(), 1);
        QStringList labels;
        for (QPushButton* key : d->symbol_keys()) labels << key->text();
        // The order is part of the contract: the next test picks keys by index, [3] for "≥" and
        // [0] for ">".
        QCOMPARE(labels, (QStringList{">", "<", "≤", "≥", "∞", "-∞"}));
        // Narration off as the window was built: the switch rests off and stays unusable.
        QCOMPARE(d->voice_switch()->text(), SWITCH_OFF);
        QVERIFY(!d->voice_switch()->isEnabled());
        // Labels are compared after without_isolates(), so the direction isolates around the
        // mathematics do not have to be repeated in the expected strings. RLM is not removed by
        // it, which is why expected intervals include that mark.
        QVERIFY(qirvano::math_text::without_isolates(d->inequality_label()->text()).isEmpty());
        Rig narrated(true);
        QCOMPARE(narrated.dialog->voice_switch()->text(), SWITCH_ON);
        QVERIFY(narrated.dialog->voice_switch()->isEnabled());
    }

    // Right-to-left text shows < and ≤ mirrored, so a key has to insert the opposite character of
    // the one in its label for the pupil to see the sign that was pressed. The expected strings
    // here are in typing order, not in the order seen on screen.
    void symbol_keys_type_their_mirror_image() {
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        d->input_box()->setFocus();
        type_keys(d->input_box(), QStringLiteral("-2 "));
        QTest::mouseClick(d->symbol_keys()[3], Qt::LeftButton);  // "≥" types "≤"
        type_keys(d->input_box(), QStringLiteral(" س "));
        QTest::mouseClick(d->symbol_keys()[0], Qt::LeftButton);  // ">" types "<"
        type_keys(d->input_box(), QStringLiteral(" ٣"));
        QCOMPARE(d->input_box()->text(), QStringLiteral("-2 ≤ س < ٣"));
        QTest::mouseClick(d->submit_button(), Qt::LeftButton);
        // Checked before the lines that dereference it: a failed QVERIFY leaves the test, so
        // missing data gives a failure and not a crash.
        QVERIFY(d->current_data());
        QCOMPARE(d->current_data()->direction, Direction::Between);
        // The closed bracket comes from ≤ at -2 and the open one from < at 3. The typed digit ٣
        // becomes 3 in the interval, while the label keeps it as the pupil wrote it.
        QCOMPARE(d->current_data()->interval, QStringLiteral("[-2 ، 3)"));
        QCOMPARE(qirvano::math_text::without_isolates(d->inequality_label()->text()),
                 QStringLiteral("-2 ≤ س < ٣"));
    }

    // What a pupil types for this lesson, beyond a bare bound: the unknown on both sides,
    // brackets, fractions, the relations in words, Arabic-Indic digits, a double inequality,
    // and a negative coefficient that turns the relation round. The window shows what was
    // typed and the form it solves to, draws that form and ends on its interval.
    void inequalities_are_solved_before_they_are_drawn_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("first_caption");
        // The caption of phase 1 depends on the work done: this one when the form had to change,
        // the next when a division by a negative number turned the sign, and the last when the
        // typed form is already final.
        const QString solve = QStringLiteral("نحلّ المتباينة حتى يبقى س وحده");
        const QString flip =
            QStringLiteral("نحلّ المتباينة: القسمة على عدد سالب تقلب علامة التباين");
        const QString read = QStringLiteral("نقرأ المتباينة");
        // An empty "solved" means the typed text is already the final form, so the label must show
        // it alone. Otherwise the label shows the typed text, the joining word and the solved form
        // in one line.
        auto row = [](const char* name, const QString& typed, const QString& solved,
                      const QString& interval, const QString& caption) {
            QTest::newRow(name) << typed
                                << (solved.isEmpty() ? typed
                                                     : typed + QStringLiteral("  ،  أي  ") + solved)
                                << interval << caption;
        };
        // 2س + 3 > 7 gives 2س > 4 and then س > 2; the strict sign makes the bracket at 2 open.
        row("a term added", u"2س + 3 > 7"_qs, u"س > 2"_qs, u"(2 ، ∞)"_qs, solve);
        // -2س > 4 divided by -2 turns > into <, giving س < -2.
        row("negative coefficient", u"-2س + 3 > 7"_qs, u"س < -2"_qs, u"(-∞ ، -2)"_qs, flip);
        // Collecting the unknown on one side gives 2س ≤ 6, so س ≤ 3. The coefficient left is
        // positive and the sign stays.
        row("unknown on both sides", u"3س - 5 ≤ س + 1"_qs, u"س ≤ 3"_qs, u"(-∞ ، 3]"_qs, solve);
        // No negative coefficient is written, yet -س < -3 remains after moving the 5, so the sign
        // turns and the caption must say so.
        row("unknown subtracted", u"5 - س < 2"_qs, u"س > 3"_qs, u"(3 ، ∞)"_qs, flip);
        row("a bracket", u"2(س - 1) ≥ س + 3"_qs, u"س ≥ 5"_qs, u"[5 ، ∞)"_qs, solve);
        // The two fraction rows fix how a bound is written: 3/2 has a finite decimal and appears
        // as 1.5, while 4/3 in the next row has none and stays a fraction.
        row("halves", u"س/2 ≥ 3/4"_qs, u"س ≥ 1.5"_qs, u"[1.5 ، ∞)"_qs, solve);
        row("a bound no decimal holds", u"3س < 4"_qs, u"س < 4/3"_qs, u"(-∞ ، 4/3)"_qs, solve);
        row("Arabic-Indic digits", u"٢س + ٣ > ٧"_qs, u"س > 2"_qs, u"(2 ، ∞)"_qs, solve);
        row("in words", u"2س أكبر من أو يساوي 8"_qs, u"س ≥ 4"_qs, u"[4 ، ∞)"_qs, solve);
        row("a bare bound in words", u"س أصغر من 4"_qs, QString(), u"(-∞ ، 4)"_qs, read);
        // No arithmetic is needed here, but the sides are swapped to bring س to the front. That
        // counts as solving, so both forms and the solving caption are expected.
        row("the number first", u"4 > س"_qs, u"س < 4"_qs, u"(-∞ ، 4)"_qs, solve);
        // The same steps apply to all three parts: subtracting 3 gives -4 < 2س ≤ 4, and halving
        // gives -2 < س ≤ 2.
        row("a double inequality", u"-1 < 2س + 3 ≤ 7"_qs, u"-2 < س ≤ 2"_qs, u"(-2 ، 2]"_qs, solve);
        // Subtracting 3 gives -2 ≤ -2س < 2. Dividing by -2 turns both signs and swaps the ends, so
        // the closed end moves from the left to the right: -1 < س ≤ 1.
        row("a double inequality turned round", u"1 ≤ 3 - 2س < 5"_qs, u"-1 < س ≤ 1"_qs,
            u"(-1 ، 1]"_qs, flip);
    }
    void inequalities_are_solved_before_they_are_drawn() {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, interval);
        QFETCH(QString, first_caption);
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        d->start_button()->click();
        submit(d, typed);
        // A refusal would put its reason in the caption, so the caption is printed when playback
        // did not start.
        QVERIFY2(d->playing(), qPrintable(d->caption_label()->text()));
        QCOMPARE(math_text::without_isolates(d->inequality_label()->text()), line);
        QCOMPARE(math_text::without_isolates(d->caption_label()->text()), first_caption);
        // The interval is filled in at phase 8. tick_to() also stops if the timer does, so a
        // playback that ends early fails at the comparison below instead of looping forever.
        tick_to(d, 8);
        QCOMPARE(math_text::without_isolates(d->interval_label()->text()), RLM + interval);
    }

    // The narration says the solving the screen shows, and a fraction bound as it is written.
    void the_narration_tells_the_solving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("bound");
        // The sign of a negative number is spoken as a word, and the first sentence carries the
        // typed form, the turned sign and the solved form together.
        QTest::newRow("turned round")
            << u"-2س + 3 > 7"_qs
            << u"المتباينة هي سالب اثنان سين زائد ثلاثة أكبر من سبعة. نحلّها حتى يبقى سين وحده، "
               "ونقسم على عدد سالب فتنقلب علامة التباين، فنجد أن سين أصغر من سالب اثنان."_qs
            << u"نحدد العدد سالب اثنان على خط الأعداد."_qs;
        QTest::newRow("a fraction")
            << u"3س < 4"_qs
            << u"المتباينة هي ثلاثة سين أصغر من أربعة. نحلّها حتى يبقى سين وحده فنجد أن سين "
               "أصغر من أربعة على ثلاثة."_qs
            << u"نحدد العدد أربعة على ثلاثة على خط الأعداد."_qs;
        // Zero as a bound must be spoken as its own word, and a form that needs no solving must
        // not get the solving clause.
        QTest::newRow("a bare bound") << u"س ≥ 0"_qs << u"المتباينة هي سين أكبر من أو يساوي صفر."_qs
                                      << u"نحدد العدد صفر على خط الأعداد."_qs;
    }
    void the_narration_tells_the_solving() {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, bound);
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        d->start_button()->click();
        submit(d, typed);
        // Guards the two index accesses below. Index 0 is the sentence of phase 1 and index 2 that
        // of phase 3, where the given numbers are marked.
        QVERIFY(d->voice_texts().size() >= 3);
        QCOMPARE(d->voice_texts()[0], first);
        QCOMPARE(d->voice_texts()[2], bound);
    }

    // What the lesson cannot draw is refused with its reason; the last drawing stays.
    void what_cannot_be_drawn_is_refused_with_its_reason_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("an equation")
            << u"2س + 3 = 7"_qs
            << u"⚠️ هذه معادلة لا متباينة — اكتب إحدى العلامات < أو > أو ≤ أو ≥ بدل =."_qs;
        QTest::newRow("a square")
            << u"س² > 4"_qs
            << u"⚠️ يحلّ هذا الدرس المتباينات من الدرجة الأولى فقط: لا س² ولا س × س."_qs;
        QTest::newRow("the unknown in a denominator")
            << u"1/س > 2"_qs
            << u"⚠️ يحلّ هذا الدرس المتباينات من الدرجة الأولى فقط: لا يكون س في المقام."_qs;
        QTest::newRow("another letter")
            << u"ص > 3"_qs
            << u"⚠️ اكتب المجهول بالحرف س وحده، مثل: 2س + 3 > 7."_qs;
        // The unknown cancels and leaves 1 > 0, which holds for any number. The next row leaves 1
        // < 0, which holds for none; the two cases have different captions.
        QTest::newRow("the unknown vanishes, always true")
            << u"2س + 1 > 2س"_qs
            << u"⚠️ يختفي س عند نقل الحدود، وتبقى عبارة صحيحة: كل الأعداد حلول لهذه المتباينة."_qs;
        QTest::newRow("the unknown vanishes, never true")
            << u"س + 1 < س"_qs
            << u"⚠️ يختفي س عند نقل الحدود، وتبقى عبارة خاطئة: لا يوجد عدد يحقق هذه المتباينة."_qs;
        QTest::newRow("division by zero")
            << u"س/0 > 1"_qs
            << u"⚠️ لا نقسم على صفر — راجع المتباينة."_qs;
        // The inequality has solutions, but it is written from the larger end. The caption gives
        // the same statement turned round, with the pupil's own middle part.
        QTest::newRow("a double inequality from the larger end")
            << u"7 > 2س + 1 > 3"_qs
            << u"⚠️ اكتب المتباينة المزدوجة من الأصغر إلى الأكبر: 3 < 2س+1 < 7."_qs;
        QTest::newRow("no relation") << u"2س + 3"_qs
                                     << u"⚠️ لا توجد علامة تباين — اكتب < أو > أو ≤ أو ≥ "
                                        u"(أو "
                                        "بالكلمات: أكبر من، أصغر من)."_qs;
    }
    void what_cannot_be_drawn_is_refused_with_its_reason() {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        // A valid inequality goes first so there is a drawing to keep. Without it the label check
        // at the end could not tell "kept" from "empty".
        submit(d, QStringLiteral("س ≥ -2.5"));
        submit(d, typed);
        QCOMPARE(math_text::without_isolates(d->caption_label()->text()), caption);
        QCOMPARE(math_text::without_isolates(d->inequality_label()->text()),
                 QStringLiteral("س ≥ -2.5"));
    }

    // Phase k at 2 (k - 1) s, the interval at phase 8, the timer stopped 1.5 s later.
    void timed_playback_schedule() {
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        // The blanks around the text are deliberate: the label must show the inequality without
        // them.
        submit(d, QStringLiteral("  س < 4 "));
        QCOMPARE(qirvano::math_text::without_isolates(d->inequality_label()->text()),
                 QStringLiteral("س < 4"));
        QCOMPARE(d->counter_label()->text(), QStringLiteral("إدخال المستخدم"));
        // The result is held back until the last phase, so at phase 1 the label holds the mark
        // alone.
        QCOMPARE(qirvano::math_text::without_isolates(d->interval_label()->text()), QString(RLM));
        QVERIFY(d->playing());
        QVERIFY(!d->narrated());
        QCOMPARE(d->board()->phase(), 1);
        QCOMPARE(qirvano::math_text::without_isolates(d->caption_label()->text()),
                 QStringLiteral("نقرأ المتباينة"));
        QCOMPARE(d->anim_timer()->interval(), 2000);
        // Starts at phase 2, hence the index phase - 2 in the loop. Phase 1 is shown by the
        // submission itself, so seven ticks of 2000 ms lead to phase 8.
        const QStringList captions = {
            "نرسم خط الأعداد", "نحدّد الأعداد المعطاة", "نرسم الدوائر المناسبة", "نحدّد اتجاه الحل",
            "نظلّل منطقة الحل", "نوضّح امتداد الحل",     "الفترة الناتجة"};
        for (int phase = 2; phase <= 8; ++phase) {
            QVERIFY(d->anim_timer()->isActive());
            d->anim_timer()->fire();
            QCOMPARE(d->board()->phase(), phase);
            QCOMPARE(qirvano::math_text::without_isolates(d->caption_label()->text()),
                     captions[phase - 2]);
            QCOMPARE(qirvano::math_text::without_isolates(d->interval_label()->text()),
                     phase == 8 ? RLM + QStringLiteral("(-∞ ، 4)") : QString(RLM));
        }
        // Reaching phase 8 does not yet end the playback. A second timer does that, and playing()
        // turns false when it fires.
        QVERIFY(d->stop_timer()->isActive());
        QCOMPARE(d->stop_timer()->interval(), 1500);
        d->stop_timer()->fire();
        QVERIFY(!d->anim_timer()->isActive());
        QVERIFY(!d->playing());
    }

    void unreadable_or_empty_input_changes_only_the_caption_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        // No number is above 7 and below 3, so the caption offers the range with its ends
        // exchanged.
        QTest::newRow("reversed range: the smaller number first")
            << "7 < س < 3"
            << QStringLiteral(
                   "⚠️ العدد الأصغر يُكتب أولًا: اكتب 3 < س < 7 لا 7 < س < "
                   "3.");
        QTest::newRow("two upper bounds") << "7 > س > 3"
                                          << QStringLiteral(
                                                 "⚠️ اكتب المتباينة المزدوجة من الأصغر إلى "
                                                 "الأكبر: 3 < س < 7.");
        // The trailing plus has no term after it, so this one falls to the general refusal.
        QTest::newRow("a sign left hanging") << "س < 4 +" << BAD;
        // A number of 400 digits is refused for its length, with a limit of fifteen digits named
        // in the caption, before anything is drawn.
        QTest::newRow("a bound of four hundred digits") << "س < " + QString(400, u'4')
                                                        << QStringLiteral(
                                                               "⚠️ العدد طويل جدًا — اكتب كل عدد "
                                                               "بخمسة عشر رقمًا على الأكثر.");
        // Blanks produce no message at all: the expected text is the phase 2 caption of the
        // playback already running.
        QTest::newRow("blanks only") << "   "
                                     << "نرسم خط الأعداد";
    }
    void unreadable_or_empty_input_changes_only_the_caption() {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س ≥ -2.5"));
        // One tick moves the first playback to phase 2. A refused submission that restarted it
        // would fall back to phase 1 and be noticed below.
        d->anim_timer()->fire();
        submit(d, typed);
        QCOMPARE(qirvano::math_text::without_isolates(d->caption_label()->text()), caption);
        QCOMPARE(qirvano::math_text::without_isolates(d->inequality_label()->text()),
                 QStringLiteral("س ≥ -2.5"));
        QCOMPARE(d->board()->phase(), 2);
        QVERIFY(d->anim_timer()->isActive());
        QVERIFY(d->playing());
    }

    void pause_and_resume_timed() {
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        QTest::mouseClick(d->play_button(), Qt::LeftButton);  // nothing to play yet
        QVERIFY(!d->playing());
        submit(d, QStringLiteral("س > 5"));
        tick_to(d, 3);
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QVERIFY(d->paused());
        QVERIFY(!d->anim_timer()->isActive());
        // The pause button is a toggle, and resuming with it keeps the 2000 ms step.
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QVERIFY(!d->paused());
        QVERIFY(d->anim_timer()->isActive());
        QCOMPARE(d->anim_timer()->interval(), 2000);
        QCOMPARE(d->board()->phase(), 3);
        for (QPushButton* resume : {d->play_button(), d->replay_button()}) {
            QTest::mouseClick(d->pause_button(), Qt::LeftButton);
            d->anim_timer()->fire();  // a tick while paused is ignored
            QCOMPARE(d->board()->phase(), 3);
            QTest::mouseClick(resume, Qt::LeftButton);
            QVERIFY(!d->paused());
            // Resuming through play or replay uses a shorter step than the pause button does: 1800
            // ms instead of 2000.
            QCOMPARE(d->anim_timer()->interval(), 1800);
            QCOMPARE(d->board()->phase(), 3);  // the same playback goes on
        }
        d->anim_timer()->fire();
        QCOMPARE(d->board()->phase(), 4);
        // Replay without a pause starts again from phase 1.
        QTest::mouseClick(d->replay_button(), Qt::LeftButton);
        QCOMPARE(d->board()->phase(), 1);
        // A fresh start also puts the step back to 2000 ms, after the 1800 left by the resume
        // above.
        QCOMPARE(d->anim_timer()->interval(), 2000);
    }

    // The stop 1.5 s after phase 8 belongs to its playback: a replay or a submission in
    // those 1.5 s runs through all eight phases.
    void the_late_stop_belongs_to_its_playback_data() {
        QTest::addColumn<bool>("submission");
        QTest::newRow("replay") << false;
        QTest::newRow("submission") << true;
    }
    void the_late_stop_belongs_to_its_playback() {
        QFETCH(bool, submission);
        Rig rig(false);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س < 4"));
        tick_to(d, 8);
        QVERIFY(d->stop_timer()->isActive());
        if (submission)
            submit(d, QStringLiteral("-2 ≤ س < 3"));
        else
            QTest::mouseClick(d->replay_button(), Qt::LeftButton);
        // Starting anew has to cancel the pending stop. The next line fires it all the same, and
        // the new playback must carry on even then.
        QVERIFY(!d->stop_timer()->isActive());
        d->stop_timer()->fire();  // the earlier playback's stop, had it fired
        QVERIFY(d->playing());
        QVERIFY(d->anim_timer()->isActive());
        // The new playback began again at phase 1, so this runs it through the remaining phases to
        // show that nothing cut it short.
        tick_to(d, 8);
        QCOMPARE(d->board()->phase(), 8);
        QCOMPARE(qirvano::math_text::without_isolates(d->caption_label()->text()),
                 QStringLiteral("الفترة الناتجة"));
    }

    void narrated_playback_with_every_clip() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س < 4"));
        QVERIFY(d->narrated());
        QCOMPARE(d->voice_switch()->text(), PREPARING);
        QVERIFY(!d->voice_switch()->isEnabled());
        QCOMPARE(d->board()->phase(), 0);  // blank until the clips play
        QCOMPARE(rig.fakes.batches.size(), 1);
        // Eight sentences for the phases and one that closes the narration of typed input.
        QCOMPARE(rig.fakes.batches[0].size(), 9);
        QCOMPARE(rig.fakes.batches[0][0], QStringLiteral("المتباينة هي سين أصغر من أربعة."));
        QVERIFY(!d->anim_timer()->isActive());
        rig.deliver({0, 1, 2, 3, 4, 5, 6, 7});
        // All the clips are in but the worker has not finished, so the board must still be blank.
        QCOMPARE(d->board()->phase(), 0);
        rig.worker()->finish_now();
        QCOMPARE(d->voice_switch()->text(), SWITCH_ON);
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(d->board()->phase(), k);
            QCOMPARE(rig.played().size(), k);
            // Clip numbers start at 0 and phases at 1, so phase 1 plays /clip0.wav. Ending a clip
            // is what moves the board on; no timer takes part.
            QCOMPARE(rig.played().last(), QStringLiteral("/clip%1.wav").arg(k - 1));
            rig.audio()->end_clip();
        }
        // The ninth sentence of typed input has no clip: the narration ends on phase 8.
        QCOMPARE(d->board()->phase(), 8);
        QCOMPARE(qirvano::math_text::without_isolates(d->interval_label()->text()),
                 RLM + QStringLiteral("(-∞ ، 4)"));
        QVERIFY(!d->playing());
        QVERIFY(!d->anim_timer()->isActive());
        QCOMPARE(rig.played().size(), 8);
    }

    void narration_stops_at_a_missing_clip() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("-2 ≤ س < 3"));
        // Index 3, the clip of phase 4, is left out. Clips 0 to 2 play through phases 1 to 3, the
        // end of the third shows phase 4, and the playback ends there although clips 4 to 7 are
        // present.
        rig.deliver({0, 1, 2, 4, 5, 6, 7});
        rig.worker()->finish_now();
        for (int i = 0; i < 3; ++i) rig.audio()->end_clip();
        QCOMPARE(d->board()->phase(), 4);
        QCOMPARE(qirvano::math_text::without_isolates(d->caption_label()->text()),
                 QStringLiteral("نرسم الدوائر المناسبة"));
        QCOMPARE(rig.played().size(), 3);
        QVERIFY(!d->playing());
        QVERIFY(!d->anim_timer()->isActive());  // no fall-back to timed playback
    }

    void narration_without_clips_leaves_the_board_blank() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س < 4"));
        rig.worker()->finish_now();
        QCOMPARE(d->voice_switch()->text(), SWITCH_ON);
        QVERIFY(d->voice_switch()->isEnabled());
        QCOMPARE(d->board()->phase(), 0);
        QVERIFY(!d->playing());
        // With no clip to play, no audio player has been created. Tests that may reach this state
        // must check rig.audio() before using it.
        QVERIFY(!rig.audio());
        // Play starts a new narrated playback of the record.
        QTest::mouseClick(d->play_button(), Qt::LeftButton);
        // The second batch shows that the inequality was kept and its sentences were requested
        // again, without a new submission.
        QCOMPARE(rig.fakes.batches.size(), 2);
    }

    void pause_while_preparing_does_not_hold_the_narration() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س < 4"));
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QVERIFY(d->paused());
        rig.deliver({0, 1, 2, 3, 4, 5, 6, 7});
        rig.worker()->finish_now();
        // The end of the preparation clears the pause, so the narration starts at once and needs
        // no second press.
        QVERIFY(!d->paused());
        QVERIFY(rig.audio()->playing);
        QCOMPARE(d->board()->phase(), 1);
    }

    void pause_and_resume_narrated() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        narrate_all(rig);
        rig.audio()->end_clip();
        QCOMPARE(d->board()->phase(), 2);
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("pause"));
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        // The same clip plays on, not from a new source.
        QCOMPARE(rig.audio()->log.mid(rig.audio()->log.size() - 2), (QStringList{"pause", "play"}));
        QCOMPARE(rig.played().last(), QStringLiteral("/clip1.wav"));
        // Resuming a narrated playback must not start the phase timer, or the board would run
        // ahead of the voice.
        QVERIFY(!d->anim_timer()->isActive());
        QTest::mouseClick(d->pause_button(), Qt::LeftButton);
        QTest::mouseClick(d->play_button(), Qt::LeftButton);  // resumes too
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("play"));
        rig.audio()->end_clip();
        QCOMPARE(d->board()->phase(), 3);
    }

    void switch_turned_off_during_a_narrated_playback() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        narrate_all(rig);
        QTest::mouseClick(d->voice_switch(), Qt::LeftButton);
        QCOMPARE(d->voice_switch()->text(), SWITCH_OFF);
        QVERIFY(d->voice_switch()->isEnabled());
        rig.audio()->end_clip();
        // The switch decides how the next playback runs, not the current one: the second clip
        // still follows the first.
        QCOMPARE(d->board()->phase(), 2);  // still narrated
        QCOMPARE(rig.played().size(), 2);
        submit(d, QStringLiteral("س > 1"));
        QCOMPARE(rig.fakes.batches.size(), 1);  // the next one is timed
        QVERIFY(!d->narrated());
        QVERIFY(d->anim_timer()->isActive());
        QCOMPARE(d->board()->phase(), 1);
        QTest::mouseClick(d->voice_switch(), Qt::LeftButton);
        QCOMPARE(d->voice_switch()->text(), SWITCH_ON);
    }

    void submission_while_preparing() {
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        submit(d, QStringLiteral("س < 4"));
        // Kept before the second submission, because rig.worker() then returns the new worker.
        test_support::FakeNarrationWorker* first = rig.worker();
        rig.deliver({0, 1});
        submit(d, QStringLiteral("س ≥ -2.5"));
        QVERIFY(first->was_interrupted());  // its run may have ended already
        QCOMPARE(rig.fakes.batches.size(), 2);
        // A clip and a finish arriving from the replaced worker must be dropped. Accepting them
        // would mix the old sentences into the new playback or start it too early. The two clips
        // delivered before the second submission must be gone as well, hence the empty
        // voice_paths().
        first->deliver_now(2, QStringLiteral("/old.wav"));
        first->finish_now();
        QVERIFY(d->voice_paths().isEmpty());
        QCOMPARE(d->board()->phase(), 0);
        QCOMPARE(d->voice_switch()->text(), PREPARING);  // the new playback still prepares
        rig.deliver({0, 1, 2, 3, 4, 5, 6, 7});
        rig.worker()->finish_now();
        // A single entry: the new playback began with its own first clip, and /old.wav was not
        // played.
        QCOMPARE(rig.played(), QStringList{QStringLiteral("/clip0.wav")});
    }

    // Escape and close() enter QDialog by different routes, reject() and the close event, so both
    // are tried while clips are being prepared.
    void silent_after_closing_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("while_playing");
        QTest::newRow("close() while preparing") << false << false;
        QTest::newRow("Esc while preparing") << true << false;
        QTest::newRow("close() while a clip plays") << false << true;
    }
    void silent_after_closing() {
        QFETCH(bool, escape);
        QFETCH(bool, while_playing);
        Rig rig(true);
        InequalityDialog* d = rig.dialog;
        d->show();
        submit(d, QStringLiteral("س < 4"));
        test_support::FakeNarrationWorker* worker = rig.worker();
        // Keeps the worker running after it is interrupted, so it can still deliver and finish
        // once the window is closed.
        worker->finish_on_interruption = false;
        rig.deliver({0, 1, 2});
        if (while_playing) {
            rig.deliver({3, 4, 5, 6, 7});
            rig.worker()->finish_now();
        }
        // Taken just before closing: 0 while preparing, 1 while the first clip plays. The count
        // must be the same at the end.
        const int played = rig.played().size();
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->close();
        QVERIFY(d->is_closed());
        if (while_playing) QCOMPARE(rig.audio()->log.last(), QStringLiteral("stop"));
        worker->deliver(7, QStringLiteral("/late.wav"));
        worker->finish();
        // Waiting for the worker and then processing events gives signals queued for the window
        // their chance to arrive before the checks.
        QVERIFY(worker->wait_done());
        QCoreApplication::processEvents();
        // The end of a clip normally starts the next one; after closing it must not. The player
        // exists in the playing case and may be missing in the others.
        if (rig.audio()) rig.audio()->end_clip();
        QCOMPARE(rig.played().size(), played);
        QVERIFY(!d->anim_timer()->isActive());
        // Closing leaves the board as it was: at phase 1 if the first clip was playing, blank if
        // the clips were still being prepared.
        QCOMPARE(d->board()->phase(), while_playing ? 1 : 0);
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInequalityDialog)
#include "test_inequality_dialog.moc"
