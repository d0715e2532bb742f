// The value-in-an-interval practice window as a pupil uses it: examples, a typed equation,
// the rich and native pages, timer phases, narration with its ray moves, the held line of a
// missing clip, pause and continue, solving again, and silence after the close.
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
#include "lessons/trigonometry/interval_value_dialog.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/lesson_narration.h"
#include "support/typing.h"
#include "trig_test_helpers.h"
#include "ui/themes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::trig;
using test::save_shot;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

using Dialog = IntervalValueDialog;

// Hands the caller sole ownership of a fresh window, so no phase, timer or narration state passes
// from one test to the next. The tests declare their LessonNarration before calling this: locals
// are destroyed in reverse order, so the window goes first while the rig it may still use is
// alive.
std::unique_ptr<Dialog> make_dialog() { return test::make_lesson<Dialog>(); }

// Enters an equation through key events and submits it with Return, so the test covers the field's
// own path and not the solve button. The field must be cleared first because the window opens with
// an equation already in it and the typed keys would be added to that text.
void type_equation(Dialog& d, const QString& text) {
    d.edit()->clear();
    d.edit()->setFocus();
    type_keys(d.edit(), text);
    QTest::keyClick(d.edit(), Qt::Key_Return);
}

// Collects the page's labels at any depth, whether shown or not, so a row left over from an
// earlier solve would turn up here as well. Isolates are taken out of the text so that the results
// can be compared with plain literals.
QStringList native_texts(Dialog& d) {
    QStringList out;
    for (QLabel* l : d.native_page()->findChildren<QLabel*>())
        out << math_text::without_isolates(l->text());
    return out;
}

}  // namespace

class TestIntervalValueDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and styles the whole application, so the windows made later and
    // the saved shots share one look.
    void initTestCase() { apply_theme(*qApp); }

    void window() {
        LessonNarration rig;
        auto d = make_dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("إيجاد قيمة س من فترة محددة"));
        QCOMPARE(d->minimumSize(), QSize(1240, 820));
        QCOMPARE(d->size(), QSize(1360, 900));
        QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
        // The field is filled from the start. Tests that click solve without typing rely on this
        // equation: halved it is sine 0.5, which gives 30° and 150°.
        QCOMPARE(d->edit()->text(), QStringLiteral("2 جا س = 1"));
        QVERIFY(d->voice().enabled);
        QVERIFY(!d->continue_button()->isEnabled());
        QVERIFY(math_text::without_isolates(d->text_page()->toPlainText())
                    .contains(QStringLiteral("اختر مثالًا ثم اضغط «اعرض الشرح».")));
        // The index counts from zero, so this is the third example. Choosing an example fills the
        // field and nothing more: the board has no data until a solve.
        d->example_buttons()[2]->click();
        QCOMPARE(d->edit()->text(), QStringLiteral("جتا(س÷2) = 1/√2"));
        QVERIFY(!d->board()->data());
    }

    void native_and_rich_pages() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        QCOMPARE(d->output()->currentWidget(), d->native_page());
        QStringList texts = native_texts(*d);
        QVERIFY(texts.contains(QStringLiteral("1. نقسم طرفي المعادلة على 2:")));
        QVERIFY(texts.contains(QStringLiteral("2 جا س")));
        QVERIFY(texts.contains(QStringLiteral("فتصبح:  جا س = 0.5")));
        save_shot(d.get(), QStringLiteral("practice_interval_example_a"));
        // Solving again empties the page first: each row appears once.
        d->solve_button()->click();
        // Lets events posted by the rebuild run before the labels are counted.
        QCoreApplication::processEvents();
        texts = native_texts(*d);
        // Counting, not just looking the row up, is what shows a page that was appended to instead
        // of emptied.
        QCOMPARE(texts.count(QStringLiteral("فتصبح:  جا س = 0.5")), 1);
        QCOMPARE(d->board()->solutions().size(), 2);

        d->example_buttons()[1]->click();
        d->solve_button()->click();
        QCoreApplication::processEvents();
        texts = native_texts(*d);
        QVERIFY(texts.contains(QStringLiteral("إذن:  2 ظا س = 1")));
        // 2 tan = 1 gives tan = 0.5, whose angle 26.57° is shown as 27°, and the second answer is
        // 180° further at 207°. filter() matches part of a label, so the answer may stand inside a
        // longer row, but in one row only.
        QVERIFY(texts.filter(QStringLiteral("س = 27° أو 207°")).size() == 1);
        QVERIFY(!texts.contains(QStringLiteral("فتصبح:  جا س = 0.5")));

        // This equation is not one of the worked examples, so it leaves the native page for the
        // rich text one. 1.5 ÷ 3 = 0.5 leads to the same two angles as the opening equation.
        type_equation(*d, QStringLiteral("3 جا س = 1.5"));
        QCOMPARE(d->output()->currentWidget(), d->text_page());
        QVERIFY(math_text::without_isolates(d->text_page()->toPlainText())
                    .contains(QStringLiteral("نقسم طرفي المعادلة على 3، فتُصبح: جا س = 0.5.")));
        QVERIFY(math_text::without_isolates(d->text_page()->toPlainText())
                    .contains(QStringLiteral("س = 30° أو 150°")));
    }

    // Copied from a page, the worked example carries direction marks; the lesson reads it as
    // typed and shows the same page.
    void pasted_with_direction_marks() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // The page built from the clean text is the yardstick: the pasted forms must give the same
        // labels in the same order.
        const QStringList typed = native_texts(*d);
        for (const QString& pasted : {QStringLiteral("\u200F2 جا س = 1\u200F"),
                                      QStringLiteral("\u202B2\u200E جا س = 1\u202C"),
                                      QStringLiteral("\u2066\u200D2 جا س = 1\u2069")}) {
            d->edit()->clear();
            test_support::paste_text(d->edit(), pasted);
            // The field keeps the marks as pasted, so they have to be dropped when the equation is
            // read. If the field filtered them itself, this test would no longer reach that
            // reading step.
            QCOMPARE(d->edit()->text(), pasted);
            d->solve_button()->click();
            QCOMPARE(d->output()->currentWidget(), d->native_page());
            QCOMPARE(native_texts(*d), typed);
        }
    }

    // A bracket left open is refused with the lesson's message, never solved and echoed.
    void unbalanced_brackets_are_refused() {
        LessonNarration rig;
        auto d = make_dialog();
        // One text lacks its closing bracket and the other has a closing bracket too many. No
        // lesson is loaded beforehand, so empty board data after the click proves that neither was
        // solved.
        for (const QString& text :
             {QStringLiteral("جتا(س÷2 = 1/√2"), QStringLiteral("2 جا س) = 1")}) {
            d->edit()->setText(text);
            d->solve_button()->click();
            QVERIFY(!d->board()->data());
            QVERIFY(math_text::without_isolates(d->text_page()->toPlainText())
                        .contains(interval_unreadable_message()));
        }
    }

    void unreadable_changes_nothing() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // Moves the lesson to phase 2 before the bad input comes. A restart would put it back to
        // 1, so the phase checks below can tell a kept lesson from one solved again.
        d->timer()->fire();
        QCOMPARE(d->phase(), 2);
        // A sine beyond 1, a sign before the function word, a negative root and an unbracketed
        // double: four different reasons, one and the same message.
        for (const QString& bad : {QStringLiteral("جا س = 2"), QStringLiteral("-جا س = 0.5"),
                                   QStringLiteral("ظا س = -√3"), QStringLiteral("جا 2س = 0.5")}) {
            type_equation(*d, bad);
            QCOMPARE(d->output()->currentWidget(), d->text_page());
            QCOMPARE(math_text::without_isolates(d->text_page()->toPlainText()).trimmed(),
                     QStringLiteral("اختر أحد أمثلة الدرس."));
            // The refusal replaces the text page but leaves the running lesson alone: phase, timer
            // and both solutions stay. The loop never solves again, so each later input also
            // depends on the earlier ones having changed nothing.
            QCOMPARE(d->phase(), 2);
            QVERIFY(d->timer()->isActive());
            QCOMPARE(d->board()->solutions().size(), 2);
        }
    }

    // A value just past ±1 after the division, or a tangent whose angle no six decimals tell
    // from 90°, is refused with its reason: never the nearest end drawn as the answer.
    void values_without_a_drawable_angle_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString range = "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        QTest::newRow("sine a hair past one") << "جا س = 1.0000000005" << range;
        // −2.000000001 ÷ 2 = −1.0000000005, so the range has to be tested on the divided value. A
        // tolerance of 1e-9 there would let this row and the one above through.
        QTest::newRow("halved cosine a hair past minus one") << "2 جتا(س÷2) = -2.000000001"
                                                             << range;
        // The tangent 1000000000 belongs to an angle about 0.00000006° short of 90°, which six
        // decimals show as 90.000000. At the stated limit of 100000000 the gap is about
        // 0.0000006°, still visible as 89.999999.
        QTest::newRow("tangent past the limit")
            << "ظا س = 1000000000"
            << "قيمة الظل كبيرة جدًا: زاويتها أقرب إلى 90° مما تُظهره ست منازل عشرية. اكتب قيمة "
               "لا يزيد مقدارها على 100000000.";
    }
    void values_without_a_drawable_angle() {
        QFETCH(QString, field);
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // Phase 2 is the mark of the earlier lesson, which must survive the refusal as its two
        // solutions do.
        d->timer()->fire();
        type_equation(*d, field);
        QCOMPARE(d->output()->currentWidget(), d->text_page());
        QTEST(math_text::without_isolates(d->text_page()->toPlainText()).trimmed(), "message");
        QCOMPARE(d->phase(), 2);
        QCOMPARE(d->board()->solutions().size(), 2);
    }

    void timer_phases_and_controls() {
        LessonNarration rig;
        auto d = make_dialog();
        rig.fail_workers = true;  // no narration can start: the timer alone
        d->solve_button()->click();
        QCOMPARE(d->timer()->interval(), 2400);
        const QStringList names{"تبسيط المعادلة", "الزاوية المرجعية", "تحديد الأرباع", "رسم الحلول",
                                "الحل النهائي"};
        // Firing the timer by hand replaces the wait of 2400 ms. The fifth fire comes after the
        // last phase and, having no phase 6 to go to, ends the show and stops the timer.
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(d->phase(), p);
            QCOMPARE(d->board()->phase(), p);
            QCOMPARE(d->phase_label()->text(),
                     QStringLiteral("المرحلة %1 من 5: ").arg(p) + names[p - 1]);
            d->timer()->fire();
        }
        QCOMPARE(d->phase_label()->text(), QStringLiteral("انتهى الشرح"));
        QVERIFY(!d->timer()->isActive());
        // After the end there is nothing to pause. Were the pause accepted, the window would count
        // as paused with no timer to resume.
        d->pause_button()->click();
        QVERIFY(!d->paused());
        // Play after the end plays again from the first phase.
        d->play_button()->click();
        QCOMPARE(d->phase(), 1);
        d->pause_button()->click();
        QVERIFY(d->paused());
        QVERIFY(d->continue_button()->isEnabled());
        d->continue_button()->click();
        QVERIFY(d->timer()->isActive());
        d->timer()->fire();
        QCOMPARE(d->phase(), 2);
    }

    void nothing_loaded() {
        LessonNarration rig;
        auto d = make_dialog();
        d->pause_button()->click();
        QVERIFY(!d->paused());
        // The window opens with this button disabled, and click() on a disabled button does
        // nothing. Together with the refused pause above, the controls cannot start a lesson that
        // was never solved.
        d->continue_button()->click();
        QVERIFY(!d->board()->data());
        QVERIFY(d->phase_label()->text().isEmpty());
    }

    // Halved cosine: the note, "نضرب في اثنين" with target 0, and one move per answer.
    void narrated_scale_targets() {
        LessonNarration rig;
        auto d = make_dialog();
        // sin(س÷2) = 0.5 gives 30° and 150° for the half, and doubling them gives 60° and 300°:
        // hence two ray moves.
        d->example_buttons()[3]->click();  // 2 جا(س÷2) = 1: 60° and 300°
        d->solve_button()->click();
        QCOMPARE(rig.batches.size(), 1);
        const int n = static_cast<int>(rig.batches[0].size());
        QCOMPARE(n, 7);
        // All the clips arrive before the worker finishes, so no sentence is held and the phases
        // below follow the ends of the clips alone.
        for (int i = 0; i < n; ++i) rig.worker()->deliver_now(i, QStringLiteral("/v%1.wav").arg(i));
        rig.worker()->finish_now();
        QVERIFY(!d->timer()->isActive());
        // The board's phase follows the sentence, not a count of clips: phase 4 spans the note and
        // one sentence for each of the two answers.
        const QList<int> phases{1, 2, 3, 4, 4, 4, 5};
        for (int i = 0; i < n; ++i) {
            QCOMPARE(d->phase(), phases[i]);
            QCOMPARE(d->board()->phase(), phases[i]);
            if (i == 3) {
                // The note announces the multiplication without moving a ray: target 0 with index
                // −1. Sentence 4 then has target 1 and index 0, the first answer.
                QCOMPARE(d->board()->scale_target(), 0);
                QCOMPARE(d->board()->scale_index(), -1);
            }
            if (i == 4) {
                QCOMPARE(d->board()->scale_target(), 1);
                QCOMPARE(d->board()->scale_index(), 0);
                // Jumps the animation's clock forward instead of waiting; by 1050 ms the first ray
                // has arrived and counts as completed.
                d->board()->scale_animation()->setCurrentTime(1050);
                QCOMPARE(d->board()->scale_completed(), 1);
            }
            if (i == 5) {
                QCOMPARE(d->board()->scale_index(), 1);
                d->board()->scale_animation()->setCurrentTime(1050);
                save_shot(d.get(), QStringLiteral("practice_interval_example_d_moved"));
            }
            rig.audio()->end_clip();
        }
        QCOMPARE(d->board()->scale_completed(), 2);
        // When the last clip ends, the label stays on phase 5. The timer's run ends differently,
        // with its own closing text.
        QCOMPARE(d->phase_label()->text(), QStringLiteral("المرحلة 5 من 5: الحل النهائي"));
    }

    // A sentence without a clip is held for 2400 ms; then the next one follows.
    void missing_clip_is_held() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // Clip 2 is left out. Sentences 0, 1 and 2 belong to phases 1, 2 and 3, so two ended clips
        // bring the lesson to the silent one.
        for (int i : {0, 1, 3, 4}) rig.worker()->deliver_now(i, QStringLiteral("/v%1.wav").arg(i));
        rig.worker()->finish_now();
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(d->phase(), 3);
        QVERIFY(d->schedule()->holding());
        QCOMPARE(d->schedule()->hold_timer()->interval(), 2400);
        d->schedule()->hold_timer()->fire();
        QCOMPARE(d->phase(), 4);
        QCOMPARE(rig.audio()->source, QStringLiteral("/v3.wav"));
    }

    // A pause during preparation holds the narrated start; continue starts it.
    void pause_while_preparing() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        d->pause_button()->click();
        for (int i = 0; i < 5; ++i) rig.worker()->deliver_now(i, QStringLiteral("/v%1.wav").arg(i));
        rig.worker()->finish_now();
        // No player exists yet although all clips are ready: the pause must outlast the worker's
        // finish, or sound would start in a paused window.
        QVERIFY(!rig.audio());
        d->continue_button()->click();
        QCOMPARE(rig.audio()->played(), QStringList{"/v0.wav"});
        QVERIFY(!d->timer()->isActive());
    }

    // Solving again while preparing or playing stops the earlier narration for good.
    void solve_again_stops_the_narration() {
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        QPointer<test_support::FakeNarrationWorker> first = rig.worker();
        for (int i = 0; i < 5; ++i) rig.worker()->deliver_now(i, QStringLiteral("/v%1.wav").arg(i));
        rig.worker()->finish_now();
        QCOMPARE(rig.audio()->played().size(), 1);
        d->replay_button()->click();
        QCOMPARE(rig.batches.size(), 2);
        // The second run has not delivered anything, so this is still the first run's player. Its
        // ending must not lead on to /v1.wav, and the count stays at 1.
        rig.audio()->end_clip();  // the end of the earlier run's clip
        QCOMPARE(rig.audio()->played().size(), 1);
        d->example_buttons()[1]->click();
        d->solve_button()->click();
        QCOMPARE(rig.batches.size(), 3);
        rig.worker()->deliver_now(0, QStringLiteral("/w0.wav"));
        rig.worker()->finish_now();
        QCOMPARE(rig.audio()->played().last(), QStringLiteral("/w0.wav"));
        // Two clips in all, /v0.wav from the first run and /w0.wav from the third. The second run
        // was replaced while still preparing and never played.
        QCOMPARE(rig.audio()->played().size(), 2);
    }

    void nothing_after_close_data() { test::add_close_rows(); }
    void nothing_after_close() {
        QFETCH(int, how);
        LessonNarration rig;
        auto d = make_dialog();
        d->solve_button()->click();
        // The clip is handed over before the close and the finish comes after it. Waiting for the
        // worker and then running the events gives late results their chance to arrive, so the
        // silence checked below is not just a matter of timing.
        rig.worker()->deliver(0, QStringLiteral("/v0.wav"));
        test::close_by(d.get(), how);
        rig.worker()->finish();
        QVERIFY(rig.worker()->wait_done());
        QCoreApplication::processEvents();
        QVERIFY(!rig.audio() || rig.audio()->played().isEmpty());
        QVERIFY(test::nothing_running(d.get()));
        // Even a timer fired by hand must not move a closed lesson on from phase 1.
        d->timer()->fire();
        QCOMPARE(d->phase(), 1);
    }
};

// Widgets need a full application object, which this macro creates before the tests run.
QTEST_MAIN(TestIntervalValueDialog)
#include "test_interval_value_dialog.moc"
