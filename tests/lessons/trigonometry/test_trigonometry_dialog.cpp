// The trigonometric equations lesson window as a pupil uses it: typed equations, the timer
// playback, the narrated playback with a scripted worker and a recording player, pause and
// resume, the controls, the practice windows, and silence after every way of closing.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVariantAnimation>

#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trigonometry/conditional_angle_dialog.h"
#include "lessons/trigonometry/interval_value_dialog.h"
#include "lessons/trigonometry/trigonometry_dialog.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/typing.h"
#include "trig_test_helpers.h"
#include "ui/lesson_host.h"
#include "ui/themes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::trig;
using test::save_shot;
using test::shot_dir;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

using Dialog = TrigonometryDialog;

// The caller owns the window. The tests declare the narration rig before it, and C++ destroys
// locals in reverse order, so the window is gone before the rig it plays through. Keep that order
// in new tests.
std::unique_ptr<Dialog> make_dialog() { return test::make_lesson<Dialog>(); }

// Types the equation key by key into the input and presses Return.
void enter(Dialog& d, const QString& text) {
    // The old text goes first because the keys are typed into whatever the input holds; a second
    // equation in the same test would otherwise be joined to the first.
    d.edit()->clear();
    d.edit()->setFocus();
    type_keys(d.edit(), text);
    QTest::keyClick(d.edit(), Qt::Key_Return);
}

// The button is a toggle, so it is clicked only while narration is on. A bare click on a window
// already muted would turn the narration back on, as the end of timer_playback relies on.
void voice_off(Dialog& d) {
    if (d.voice().enabled) d.voice_button()->click();
}

// Delivers a clip for every line except the listed ones, then ends the worker.
void deliver_all(LessonNarration& rig, int count, const QList<int>& missing = {}) {
    for (int i = 0; i < count; ++i)
        if (!missing.contains(i))
            rig.worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
    // The end comes after the deliveries: a worker that finishes without having delivered anything
    // means "no narration", which no_clip_at_all covers.
    rig.worker()->finish_now();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data appended
// supplies its rows. No window is shared between tests, so each starts on the intro page with
// narration on. Timers and clips are driven by hand through fire() and end_clip(), which keeps the
// playback tests from waiting out real seconds.
class TestTrigonometryDialog : public QObject {
    Q_OBJECT
private slots:
    // The application's own look, as in the running program.
    void initTestCase() { apply_theme(*qApp); }

    void window() {
        LessonNarration rig;
        auto d = make_dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("الدوال والنسب المثلثية"));
        QCOMPARE(d->minimumSize(), QSize(1240, 820));
        QCOMPARE(d->size(), QSize(1360, 900));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(d->stack()->currentWidget(), d->intro_page());
        QVERIFY(d->voice().enabled);
        QVERIFY(d->voice().name.isEmpty());
        QCOMPARE(d->voice().provider, QStringLiteral("edge"));
        // Shown text is passed through without_isolates before it is compared, so the expected
        // strings can be written as plain Arabic.
        const QString intro = math_text::without_isolates(TrigonometryDialog::_intro_html());
        for (const char* part : {"الدوال والنسب المثلثية", "عند حل أي معادلة مثلثية نتبع:",
                                 "نوجد الزاوية المرجعية <b>θ</b> (بين 0° و 90°) بالآلة الحاسبة.",
                                 "قواعد الأرباع", "<b>س = 180° − θ</b>", "جدول الإشارات",
                                 "الجيب موجب في الربعين الأول والثاني، جيب التمام موجب في الأول "
                                 "والرابع، والظل موجب في الأول والثالث."})
            QVERIFY2(intro.contains(QString::fromUtf8(part)), part);
        // The sign table has three functions over four quadrants, twelve cells. Sine is positive
        // in 1 and 2, cosine in 1 and 4, tangent in 1 and 3, which makes six positive and six
        // negative. The angle brackets in the search text count only elements holding the word
        // alone, not the same word inside the sentence below the table.
        QCOMPARE(intro.count(QStringLiteral(">موجب<")), 6);
        QCOMPARE(intro.count(QStringLiteral(">سالب<")), 6);
        // In a QDialog, Return pressed in a line edit also clicks an auto-default button. The
        // equation is submitted with Return, so one such button would fire along with it.
        for (QPushButton* b : d->findChildren<QPushButton*>()) QVERIFY(!b->autoDefault());
        save_shot(d.get(), QStringLiteral("lesson_intro"));
        d->start_button()->click();
        QCOMPARE(d->stack()->currentWidget(), d->app_page());
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الصوت"));
        QCOMPARE(d->keypad().size(), 8);
        QCOMPARE(d->keypad()[3]->toolTip(), QStringLiteral("إدراج ±"));
    }

    void keypad_inserts_at_the_cursor() {
        LessonNarration rig;
        auto d = make_dialog();
        d->start_button()->click();
        // The text starts with a space on purpose: the key inserts the function word at position
        // 0, and that space then separates it from the variable. A key that appended instead would
        // leave the word after 0.5.
        type_keys(d->edit(), QStringLiteral(" س = 0.5"));
        d->edit()->setCursorPosition(0);
        d->keypad()[1]->click();
        QCOMPARE(d->edit()->text(), QStringLiteral("جتا س = 0.5"));
        // focusWidget() is asked rather than hasFocus(), since it does not depend on the window
        // being the active one.
        QCOMPARE(d->focusWidget(), d->edit());
    }

    // Each row pairs an input with the exact message the pupil must read. The rows fall into a
    // form that cannot be parsed, a ratio outside its range, and a value whose angle cannot be
    // told from a quarter turn.
    void unreadable_input_changes_nothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString format =
            "⚠️ صيغة غير صحيحة — راجع الصيغة المكتوبة أسفل "
            "صندوق "
            "الإدخال.";
        QTest::newRow("arabic decimal separator") << "جا س = ٠٫٥" << format;
        QTest::newRow("bare equals") << "=" << format;
        QTest::newRow("no function word") << "س = 0.5" << format;
        QTest::newRow("triple multiplier") << "جا 3س = 0.5" << format;
        QTest::newRow("cotangent") << "ظل تمام س = 1" << format;
        QTest::newRow("bracket left open") << "جا (س = 0.5" << format;
        QTest::newRow("bracket never opened") << "جا س) = 0.5" << format;
        // The largest double is about 1.8e308, so this number overflows; it is reported as a wrong
        // form and not solved as an infinite tangent or sine.
        QTest::newRow("exponent form past a double") << "جا س = 1e999" << format;
        QTest::newRow("latin letters") << "sin x = 0.5" << format;
        QTest::newRow("sine beyond one") << "جا س = 2"
                                         << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        // Only 1e-7 above the limit: the range check must not round or tolerate the excess, or the
        // inverse sine would be asked for an angle that does not exist.
        QTest::newRow("sine just past one")
            << "جا س = 1.0000001" << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        QTest::newRow("cosine just past minus one")
            << "جتا س = -1.0000001" << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        const QString huge =
            "قيمة الظل كبيرة جدًا: زاويتها أقرب إلى 90° مما تُظهره ست منازل عشرية. اكتب قيمة لا "
            "يزيد مقدارها على 100000000.";
        // The angle is 90° minus about 57.3/10^9, that is 89.99999994°, which six decimals round
        // to 90.000000°. At 10^8 the gap is 0.00000057° and the angle still reads 89.999999°,
        // hence the limit named in the message.
        QTest::newRow("tangent whose angle reads as 90") << "ظا س = 1000000000" << huge;
        QTest::newRow("negative tangent whose angle reads as 90") << "ظا س = -1e12" << huge;
        // The same limit seen from the other side: a cosine of 10^-9 puts the angle about
        // 0.00000006° from 90°, while 10^-8 still reads as 89.999999°. Exactly 0 is offered by the
        // message because its angle really is a quarter turn.
        QTest::newRow("value whose angle reads as a quarter turn")
            << "جتا س = 0.000000001"
            << "القيمة صغيرة جدًا: زاويتها أقرب إلى ربع دورة مما تُظهره ست منازل عشرية. اكتب 0 "
               "أو قيمة لا يقل مقدارها عن 0.00000001.";
    }
    // A good equation is loaded and moved on before the bad one is entered, so the test can see
    // that caption, board, explanation and running timer all survive the refusal.
    void unreadable_input_changes_nothing() {
        QFETCH(QString, text);
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 0.5"));
        // One tick takes the board from phase 1 to 2. Without it, a playback wrongly restarted at
        // phase 1 would look the same as one left alone.
        d->anim_timer()->fire();
        const QString explanation = d->explanation()->toHtml();
        enter(*d, text);
        // The message replaces the phase text in the label while the playback goes on underneath.
        // QTEST compares with the message column of the current row.
        QTEST(math_text::without_isolates(d->phase_label()->text()), "message");
        QCOMPARE(math_text::without_isolates(d->caption()->text()), QStringLiteral("جا س = 0.5"));
        QCOMPARE(d->board()->phase(), 2);
        QCOMPARE(d->explanation()->toHtml(), explanation);
        QVERIFY(d->playing());
        QVERIFY(d->anim_timer()->isActive());
    }

    // Pasted with the marks a copied text carries, an equation is solved as typed.
    // What the pupil reads for values at the ends: never an angle whose ratio does not
    // exist (tan 90°), and the spoken answer is the written one.
    // The quadrants of the answers are listed as an Arabic sentence lists them.
    void quadrants_listed_with_the_arabic_comma_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quadrants");
        QTest::newRow("positive tangent") << "ظا س = 1" << "الأرباع: 1، 3.";
        QTest::newRow("negative sine") << "جا س = -0.5" << "الأرباع: 3، 4.";
        // The plus sign gives quadrants 1 and 3, the minus sign 2 and 4, and the merged list must
        // come out in rising order.
        QTest::newRow("either sign") << "ظا س = ±1.546" << "الأرباع: 1، 2، 3، 4.";
    }
    void quadrants_listed_with_the_arabic_comma() {
        QFETCH(QString, text);
        QFETCH(QString, quadrants);
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, text);
        const QString shown = math_text::without_isolates(d->explanation()->toPlainText());
        QVERIFY2(shown.contains(quadrants), qPrintable(shown));
        // A Latin comma followed by a space is ruled out in the whole explanation, not just in the
        // quadrant line.
        QVERIFY2(!shown.contains(QStringLiteral(", ")), qPrintable(shown));
    }

    // The rows fix how many decimals an angle gets: two as a rule, and more when two would make it
    // read as an axis it does not lie on. An empty spoken column means that the narration text is
    // not checked for that row.
    void angles_near_a_quarter_turn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("spoken");
        // The angle is 89.9999427°. Two or three decimals would round it to 90, so four are shown:
        // 89.9999°. The second answer is that plus 180°, and the spoken line must read the same
        // four nines.
        QTest::newRow("a million")
            << "ظا س = 1000000" << QStringList{"89.9999°", "269.9999°"}
            << "وَثَمَانِينَ فَاصِلَة تِسْعَة تِسْعَة تِسْعَة تِسْعَة";
        // The reference angle 89.9999427° is taken from 180°, giving 90.0000573°, which first
        // differs from 90 at four decimals as 90.0001°.
        QTest::newRow("minus a million")
            << "ظا س = -1000000" << QStringList{"90.0001°", "270.0001°"}
            << "تِسْعِينَ فَاصِلَة صِفْر صِفْر صِفْر وَاحِد";
        // Here the angle is 89.99999943°; five decimals still round to 90, so all six are needed.
        QTest::newRow("a hundred million, the largest") << "ظا س = 100000000"
                                                        << QStringList{"89.999999°", "269.999999°"}
                                                        << "";
        // 90° and 180° − 90° are the same angle, so the answer is listed once. The cosine row
        // below coincides likewise: 180° and 360° − 180°.
        QTest::newRow("sine of one") << "جا س = 1" << QStringList{"90.00°"} << "";
        QTest::newRow("cosine of minus one") << "جتا س = -1" << QStringList{"180.00°"} << "";
        // Both ends of the turn count as answers, so 0° and 360° are listed side by side.
        QTest::newRow("tangent zero") << "ظا س = 0" << QStringList{"0.00°", "180.00°", "360.00°"}
                                      << "";
        // The angle is 0.000573°, which two decimals would show as 0.00°, an axis; three give
        // 0.001°.
        QTest::newRow("tiny tangent") << "ظا س = 0.00001"
                                      << QStringList{"0.001°", "180.001°"} << "";
        // Sine is flat near its top: a shortfall of 10^-8 already moves the angle by about
        // 0.0081°. That gives 89.9919° and 90.0081°, and two decimals are enough to tell both from
        // 90.
        QTest::newRow("sine a hair below one")
            << "جا س = 0.99999999" << QStringList{"89.99°", "90.01°"} << "";
    }
    void angles_near_a_quarter_turn() {
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(QString, spoken);
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, text);
        const QString shown = math_text::without_isolates(d->explanation()->toPlainText());
        // The heading is looked up from the end, so that the closing answer box is read and not an
        // earlier use of the same words.
        const qsizetype box = shown.lastIndexOf(QStringLiteral("إذن الحل"));
        QVERIFY2(box >= 0, qPrintable(shown));
        // section(1, 1) takes the single line after the heading, which must hold exactly the
        // expected answers joined by the Arabic "or".
        QCOMPARE(shown.mid(box).section(u'\n', 1, 1).trimmed(),
                 answers.join(QStringLiteral(" أو ")));
        // A quarter turn may appear in the text only if it is itself an answer. For a sine of 1,
        // 90.00° is allowed and 270.00° is not; for a tangent of a million neither is.
        for (const QString& quarter : {QStringLiteral("90.00°"), QStringLiteral("270.00°")})
            if (!answers.contains(quarter))
                QVERIFY2(!shown.contains(quarter), qPrintable(shown));
        // An answer on an axis is in no quadrant, and a value of 0 is neither sign.
        const bool on_axes = std::all_of(answers.begin(), answers.end(), [](const QString& a) {
            // chopped(4) cuts the point, two zeros and the degree sign: "180.00°" becomes 180, and
            // 180 / 90 = 2 is whole, so it lies on an axis. "180.001°" fails the ending test, so a
            // nearly flat angle is not mistaken for one.
            return a.endsWith(QStringLiteral("0.00°")) && a.chopped(4).toDouble() / 90 ==
                                                              std::round(a.chopped(4).toDouble() / 90);
        });
        if (on_axes) {
            QVERIFY2(shown.contains(QStringLiteral("على محور")) ||
                         shown.contains(QStringLiteral("على محاور")),
                     qPrintable(shown));
            QVERIFY2(!shown.contains(QStringLiteral("موجبة")) && !shown.contains(QStringLiteral("سالبة")),
                     qPrintable(shown));
        }
        QCOMPARE(rig.batches.size(), 1);
        if (!spoken.isEmpty())
            QVERIFY2(rig.batches[0].join(u' ').contains(spoken),
                     qPrintable(rig.batches[0].join(u'\n')));
        deliver_all(rig, static_cast<int>(rig.batches[0].size()));
        // Ending a clip moves the narration to its next line. The cap of eight keeps a playback
        // that does not end from hanging the test.
        for (int i = 0; i < 8 && d->playing(); ++i) rig.audio()->end_clip();
        const QString board = math_text::without_isolates(d->board()->steps().join(u'\n'));
        for (const QString& a : answers) QVERIFY2(board.contains(a), qPrintable(board));
    }

    // The typed equation gives the reference result; the pasted one must produce the same
    // explanation, the same number of solutions and a caption without the marks.
    void pasted_with_direction_marks() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جتا 2س = -0.3239"));
        const QString typed = d->explanation()->toHtml();
        const int solutions = static_cast<int>(d->board()->solutions().size());
        d->edit()->clear();
        // A right-to-left mark stands at each end and a left-to-right mark directly before the
        // minus sign, where it could part the sign from its number.
        test_support::paste_text(d->edit(), QStringLiteral("\u200Fجتا 2س = \u200E-0.3239\u200F"));
        QTest::keyClick(d->edit(), Qt::Key_Return);
        QCOMPARE(d->explanation()->toHtml(), typed);
        QCOMPARE(d->board()->solutions().size(), solutions);
        QCOMPARE(math_text::without_isolates(d->caption()->text()),
                 QStringLiteral("جتا 2س = -0.3239"));
    }

    // Spaces alone are not treated as a faulty equation: no message appears, the intro page stays,
    // and no narration worker is started.
    void blank_input_does_nothing() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("   "));
        QVERIFY(d->phase_label()->text().isEmpty());
        QCOMPARE(d->stack()->currentWidget(), d->intro_page());
        QVERIFY(rig.workers.isEmpty());
    }

    // Without narration: phases at 0, 2.6, 5.2, 7.8 and 10.4 s, over 1.5 s after phase 5.
    void timer_playback() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔇 الصوت"));
        enter(*d, QStringLiteral("جا س = 0.5"));
        QCOMPARE(d->stack()->currentWidget(), d->app_page());
        QCOMPARE(math_text::without_isolates(d->caption()->text()), QStringLiteral("جا س = 0.5"));
        QVERIFY(math_text::without_isolates(d->explanation()->toPlainText())
                    .contains(QStringLiteral("إذن الحلول:")));
        QCOMPARE(d->mode(), TrigonometryDialog::Mode::timer);
        // Phase 1 is shown at once, without waiting for a tick, so four ticks of 2600 ms reach
        // phase 5.
        QCOMPARE(d->board()->phase(), 1);
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 1 من 5"));
        QCOMPARE(d->anim_timer()->interval(), 2600);
        QVERIFY(rig.workers.isEmpty());
        // The narration button stays usable after a start with narration off.
        QVERIFY(d->voice_button()->isEnabled());
        for (int phase = 2; phase <= 5; ++phase) {
            QVERIFY(d->anim_timer()->isActive());
            d->anim_timer()->fire();
            QCOMPARE(d->board()->phase(), phase);
            QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة %1 من 5").arg(phase));
        }
        QCOMPARE(d->board()->steps_visible(), 5);
        // After the last phase the repeating timer hands over to the final hold. The lesson still
        // counts as playing until the hold fires, so the last picture is not cut off.
        QVERIFY(!d->anim_timer()->isActive());
        QVERIFY(d->final_hold_timer()->isActive());
        QCOMPARE(d->final_hold_timer()->interval(), 1500);
        QVERIFY(d->playing());
        d->final_hold_timer()->fire();
        QVERIFY(!d->playing());
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 5 من 5"));
        // Once the last pulse has beaten, nothing of the window runs while the pupil reads.
        auto* pulse = d->board()->pulse_animation();
        // Setting the animation's clock to its full length, one beat times the number of beats,
        // brings it to its end at once; otherwise it would still be running at the next check.
        pulse->setCurrentTime(UnitCircleBoard::PULSE_MS * UnitCircleBoard::PULSE_BEATS);
        QVERIFY(test::nothing_running(d.get()));
        // Pause after the end does nothing.
        d->pause_button()->click();
        QVERIFY(!d->paused() && !d->playing());
        // A new equation afterwards plays.
        enter(*d, QStringLiteral("جتا س = -0.5"));
        QVERIFY(d->playing());
        QCOMPARE(d->board()->phase(), 1);
        QVERIFY(d->voice_button()->isEnabled());
        // A click during a timer playback is accepted and turns narration back on.
        d->voice_button()->click();
        QVERIFY(d->voice().enabled);
    }

    // Pausing must stop the timer as well as set the state, and resuming must carry on from the
    // same phase with the full 2600 ms interval.
    void timer_pause_in_phase_three() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 0.5"));
        d->anim_timer()->fire();
        d->anim_timer()->fire();
        QCOMPARE(d->board()->phase(), 3);
        d->pause_button()->click();
        QVERIFY(d->paused());
        QVERIFY(!d->anim_timer()->isActive());
        d->anim_timer()->fire();  // a stray tick changes nothing
        QCOMPARE(d->board()->phase(), 3);
        d->pause_button()->click();
        QVERIFY(d->playing());
        QVERIFY(d->anim_timer()->isActive());
        QCOMPARE(d->anim_timer()->interval(), 2600);
        d->anim_timer()->fire();
        QCOMPARE(d->board()->phase(), 4);
    }

    void replay_in_phase_three() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 0.5"));
        d->anim_timer()->fire();
        d->anim_timer()->fire();
        // Replay shows the first phase again, with a label that names it instead of counting, but
        // does not rewind the playback: it was at phase 3, so the next tick leads to 4 and not to
        // 2.
        d->replay_button()->click();
        QCOMPARE(d->board()->phase(), 1);
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 1: المعادلة"));
        d->anim_timer()->fire();
        QCOMPARE(d->board()->phase(), 4);
    }

    void pause_with_nothing_loaded() {
        LessonNarration rig;
        auto d = make_dialog();
        d->pause_button()->click();
        // The second click matters: if the first had quietly set a pause, this one would act as a
        // resume and start a playback with no equation.
        d->pause_button()->click();
        QVERIFY(!d->paused() && !d->playing());
        QCOMPARE(d->board()->phase(), 0);
        QVERIFY(d->phase_label()->text().isEmpty());
        d->play_button()->click();
        d->replay_button()->click();
        QVERIFY(!d->playing());
    }

    // Narrated: counts 0, 2, 2, 3, 4, 4, 5 and phases 1, 2, 3, 4, 5, 5, 5.
    void narrated_sine_half() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        QVERIFY(d->preparing());
        QCOMPARE(d->voice_button()->text(), QStringLiteral("⏳ جاري التحضير…"));
        // The button is locked only while clips are being prepared and is released once the worker
        // has finished.
        QVERIFY(!d->voice_button()->isEnabled());
        QCOMPARE(rig.batches.size(), 1);
        QCOMPARE(rig.batches[0].size(), 7);
        QCOMPARE(d->board()->phase(), 1);
        deliver_all(rig, 7);
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الصوت"));
        QVERIFY(d->voice_button()->isEnabled());
        const QList<int> counts{0, 2, 2, 3, 4, 4, 5};
        const QList<int> phases{1, 2, 3, 4, 5, 5, 5};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(d->board()->steps_visible(), counts[i]);
            QCOMPARE(d->board()->phase(), phases[i]);
            QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة %1 من 5").arg(phases[i]));
            QCOMPARE(rig.audio()->source, QStringLiteral("/clip%1.wav").arg(i));
            // Ending a clip starts the next line; ending the seventh ends the playback, so seven
            // clips have been played and none twice.
            rig.audio()->end_clip();
        }
        QVERIFY(!d->playing());
        QCOMPARE(rig.audio()->played().size(), 7);
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 5 من 5"));
    }

    // جتا 2س: no ray moves before its division line is spoken; the reference ray stays until
    // the first move.
    void narrated_doubled_cosine_moves() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جتا 2س = -0.3239"));
        QCOMPARE(rig.batches[0].size(), 16);
        deliver_all(rig, 16);
        for (int i = 0; i < 16; ++i) {
            // The number of visible steps tells which part of the solution is being spoken. The
            // ninth and tenth steps each start one ray move; before them nothing has moved, after
            // them both moves are done.
            const int visible = d->board()->steps_visible();
            if (visible < 9) {
                QCOMPARE(d->board()->scale_index(), -1);
                QCOMPARE(d->board()->scale_completed(), 0);
                // The ray is asked for only from phase 2 on; phase 1 makes no claim about it.
                if (d->board()->phase() >= 2) QVERIFY(d->board()->reference_ray_visible());
            } else if (visible == 9) {
                QCOMPARE(d->board()->scale_index(), 0);
                QVERIFY(!d->board()->reference_ray_visible());
                // The animation's clock is set by hand, so the move counts as completed without
                // waiting for it. The second move is driven the same way, and its completion is
                // seen on the following lines, where the count is 2.
                d->board()->scale_animation()->setCurrentTime(1050);
                QCOMPARE(d->board()->scale_completed(), 1);
            } else if (visible == 10) {
                QCOMPARE(d->board()->scale_index(), 1);
                d->board()->scale_animation()->setCurrentTime(1050);
            } else {
                QCOMPARE(d->board()->scale_index(), -1);
                QCOMPARE(d->board()->scale_completed(), 2);
            }
            // Index 11 is the twelfth line, taken before its clip ends so that the picture shows
            // that line's state.
            if (i == 11) save_shot(d->board(), QStringLiteral("lesson_cos2x_line_12"));
            rig.audio()->end_clip();
        }
        QVERIFY(!d->playing());
    }

    void pause_mid_line() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        deliver_all(rig, 7);
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(d->play_index(), 2);
        d->pause_button()->click();
        QVERIFY(d->paused());
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("pause"));
        d->pause_button()->click();
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("play"));
        QCOMPARE(d->play_index(), 2);
        rig.audio()->end_clip();
        QCOMPARE(d->play_index(), 3);
        QCOMPARE(rig.audio()->source, QStringLiteral("/clip3.wav"));
    }

    void no_clip_at_all() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        // The worker ends without a single clip. The lesson then stops at phase 1 instead of
        // holding all seven silent lines in turn.
        rig.worker()->finish_now();
        QVERIFY(!d->playing());
        QVERIFY(!d->paused());
        QCOMPARE(d->board()->phase(), 1);
        QCOMPARE(d->voice_button()->text(), QStringLiteral("🔊 الصوت"));
        QVERIFY(d->voice_button()->isEnabled());
        // No player has been created at all, so rig.audio() is null here; tests in which no clip
        // may have played check it before using it.
        QVERIFY(!rig.audio());
        // A new start is not refused.
        d->play_button()->click();
        QCOMPARE(rig.batches.size(), 2);
    }

    // A line without a clip is held for the phase time, then the next one follows.
    void clipless_line_is_held() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        deliver_all(rig, 7, {3});
        for (int i = 0; i < 3; ++i) rig.audio()->end_clip();
        QCOMPARE(d->play_index(), 3);
        QCOMPARE(d->board()->steps_visible(), 3);
        QVERIFY(d->schedule()->holding());
        QCOMPARE(d->schedule()->hold_timer()->interval(), 2600);
        d->schedule()->hold_timer()->fire();
        QCOMPARE(d->play_index(), 4);
        QCOMPARE(rig.audio()->source, QStringLiteral("/clip4.wav"));
    }

    // A pause while the narration is prepared holds its start until the resume.
    void pause_while_preparing() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        d->pause_button()->click();
        QVERIFY(d->paused());
        deliver_all(rig, 7);
        QVERIFY(!rig.audio());
        QCOMPARE(d->board()->phase(), 1);
        d->pause_button()->click();
        QCOMPARE(rig.audio()->played(), QStringList{"/clip0.wav"});
        QCOMPARE(d->board()->steps_visible(), 0);
    }

    // A new equation stops the running playback and plays; the old worker is heard no more.
    void new_equation_replaces_the_playback() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        // A QPointer turns null when its object is deleted, so the test copes with the old worker
        // being either gone or merely stopped.
        QPointer<test_support::FakeNarrationWorker> old_worker = rig.worker();
        enter(*d, QStringLiteral("جتا س = -0.5"));
        QCOMPARE(rig.batches.size(), 2);
        // The old worker was asked to stop; whatever it still sends is dropped.
        QVERIFY(old_worker.isNull() || old_worker->wait_done());
        if (old_worker) {
            old_worker->deliver_now(0, QStringLiteral("/old0.wav"));
            old_worker->finish_now();
        }
        QVERIFY(!rig.audio());
        QVERIFY(d->preparing());
        // rig.worker() now means the second equation's worker, so these clips belong to the new
        // playback; /old0.wav must not show up among the played ones.
        deliver_all(rig, rig.batches[1].size());
        QCOMPARE(rig.audio()->played(), QStringList{"/clip0.wav"});
        QCOMPARE(math_text::without_isolates(d->caption()->text()), QStringLiteral("جتا س = -0.5"));
        // Also over a timer playback.
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 1"));
        QCOMPARE(d->mode(), TrigonometryDialog::Mode::timer);
        // The end of the replaced clip comes in late. It must not start the next spoken line, so
        // the count of played clips stays at one.
        rig.audio()->end_clip();
        QCOMPARE(rig.audio()->played().size(), 1);
    }

    void play_is_refused_while_playing() {
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 0.5"));
        // The playback is moved to phase 2 first, so that a start wrongly accepted would show up
        // as a fall back to phase 1.
        d->anim_timer()->fire();
        d->play_button()->click();
        QCOMPARE(d->board()->phase(), 2);
    }

    void nothing_after_close_data() { test::add_close_rows(); }
    // The rows are different ways of closing. The test keeps ownership, so the closed window can
    // still be examined and its timers fired.
    void nothing_after_close() {
        QFETCH(int, how);
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        for (int i = 0; i < 3; ++i) rig.worker()->deliver(i, QStringLiteral("/clip%1.wav").arg(i));
        test::close_by(d.get(), how);
        QVERIFY(!d->isVisible());
        rig.worker()->finish();
        QVERIFY(rig.worker()->wait_done());
        // Events still queued after the worker is done are handled now, so a late clip reaches the
        // closed window before silence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(test::nothing_running(d.get()));
        // Timeouts are forced on the closed window: neither timer may bring the playback back to
        // life.
        d->schedule()->hold_timer()->fire();
        d->anim_timer()->fire();
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
    }

    void nothing_after_close_while_holding() {
        LessonNarration rig;
        auto d = make_dialog();
        enter(*d, QStringLiteral("جا س = 0.5"));
        deliver_all(rig, 7, {1});
        rig.audio()->end_clip();
        QVERIFY(d->schedule()->holding());
        d->close();
        QVERIFY(!d->schedule()->holding());
        d->schedule()->hold_timer()->fire();
        QCOMPARE(rig.audio()->played().size(), 1);
    }

    // Opening a practice window pauses the lesson's own playback; the window is the lesson's
    // child and is gone once closed; the lesson is then as it was.
    void practice_windows() {
        LessonNarration rig;
        auto d = make_dialog();
        d->start_button()->click();
        enter(*d, QStringLiteral("جا س = 0.5"));
        deliver_all(rig, 7);
        QVERIFY(d->playing());
        QPointer<QDialog> seen;
        bool parent_ok = false;
        bool paused_while_open = false;
        // The click further down does not return until the practice window is closed. This zero
        // timer runs inside that window's own event loop, where it inspects the window and closes
        // it; without the reject the test would hang. The captured locals outlive it because the
        // click is still on the stack.
        QTimer::singleShot(0, d.get(), [&] {
            seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            parent_ok = seen && seen->parentWidget() == d.get();
            paused_while_open = d->paused() && rig.audio()->log.last() == QStringLiteral("pause");
            if (seen) seen->reject();
        });
        d->conditions_button()->click();
        QVERIFY(parent_ok);
        QVERIFY(paused_while_open);
        // By now the window may already be deleted, so a null pointer is accepted here; the next
        // line keeps the event loop running until the deletion has happened.
        QVERIFY(qobject_cast<ConditionalAngleDialog*>(seen.data()) || !seen);
        QTRY_VERIFY(seen.isNull());
        // Closing the practice window does not resume the lesson by itself; the pupil does that
        // with the pause button.
        QVERIFY(d->paused());
        d->pause_button()->click();
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("play"));
    }

    void practice_from_the_intro_keeps_the_intro() {
        LessonNarration rig;
        auto d = make_dialog();
        for (QPushButton* b : {d->intro_conditions_button(), d->intro_interval_button()}) {
            QString title;
            QTimer::singleShot(0, d.get(), [&] {
                // If no modal window opened, the title stays empty and the check after the click
                // fails. The closing has to be scheduled before the click, as the click waits for
                // the window.
                if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    title = w->windowTitle();
                    w->close();
                }
            });
            b->click();
            QVERIFY(!title.isEmpty());
            QCOMPARE(d->stack()->currentWidget(), d->intro_page());
        }
        QTRY_VERIFY(d->findChildren<ConditionalAngleDialog*>().isEmpty());
        QTRY_VERIFY(d->findChildren<IntervalValueDialog*>().isEmpty());
    }

    void screenshots() {
        if (shot_dir().isEmpty()) QSKIP("QIRVANO_SHOT_DIR not set");
        LessonNarration rig;
        auto d = make_dialog();
        voice_off(*d);
        enter(*d, QStringLiteral("جا س = 0.5"));
        // Four ticks lead from phase 1 to phase 5, the finished picture.
        for (int i = 0; i < 4; ++i) d->anim_timer()->fire();
        save_shot(d.get(), QStringLiteral("lesson_sin_half_phase_5"));
        enter(*d, QStringLiteral("ظا س = ±1.546"));
        for (int i = 0; i < 4; ++i) d->anim_timer()->fire();
        save_shot(d.get(), QStringLiteral("lesson_tan_plus_minus"));
        // show_at returns an empty text when the window got the size asked for, and otherwise the
        // reason, which becomes the failure message.
        const QString unsized = test_support::show_at(d.get(), QSize(1920, 1040));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        save_shot(d.get(), QStringLiteral("lesson_tan_plus_minus_1920"));
        // A laptop screen: the host scales the window down, and it still fits.
        auto small = test::make_lesson<TrigonometryDialog>();
        // The layout is fitted to the small screen before the window is first shown. The regular
        // minimum of 1240 by 820 is taller than the 728 available, so without the scaling it could
        // not fit.
        make_lesson_layout_responsive(small.get(), QRect(0, 0, 1366, 728));
        small->show();
        const QString small_unsized = test_support::show_at(small.get(), QSize(1366, 728));
        QVERIFY2(small_unsized.isEmpty(), qPrintable(small_unsized));
        voice_off(*small);
        enter(*small, QStringLiteral("جتا 2س = -0.3239"));
        for (int i = 0; i < 4; ++i) small->anim_timer()->fire();
        save_shot(small.get(), QStringLiteral("lesson_cos2x_1366"));
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    // The screen is set up before QApplication, because Qt loads its platform and reads the
    // screens while the application object is being built. Its 1920 by 1080 leaves room for the
    // 1920 by 1040 picture.
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestTrigonometryDialog test;
    // qExec returns the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "test_trigonometry_dialog.moc"
