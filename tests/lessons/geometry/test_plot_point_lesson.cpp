// The plot-a-point lesson as a pupil uses it: points typed key by key, the hint and points
// lines, the timer-driven phases, the narrated phases with each clip's length, superseded
// batches, Clear, a worker that ends short, and silence after the close.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include "board_test_support.h"
#include "lesson_test_support.h"
#include "lessons/geometry/coordinate_geometry_dialog.h"
#include "lessons/geometry/point_field.h"
#include "lessons/geometry/point_reader.h"
#include "support/lesson_narration.h"
#include "support/typing.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::geometry;
using geometry_test::make_lesson;
using geometry_test::SettingsParent;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

// Drives the plot-a-point dialog through its own widgets and checks the field, hint, point list,
// plane phase and voice button. A point goes from the field to the plane, which then runs through
// eight phases, led by a timer or by the ends of narration clips. Fakes replace the speech worker
// and audio output, and timers are fired by hand, so no test waits for real time. Narrated tests
// must add a point before they use the worker, and deliver clips before they expect playback.
const QString MARK = QString(QChar(RTL_MARK));
// The button shows this text before any batch, when clips are ready and after the last one ends,
// so tests must look at more than the text to tell these states apart.
const QString IDLE = QStringLiteral("🔊 شغّل الصوت");
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");
const QString PLAYING = QStringLiteral("⏹ جاري التشغيل…");

// The lesson with narration on, its fakes and eight clips of known lengths.
struct NarratedLesson {
    // Members are built in this order and destroyed in reverse: the fakes are in place before the
    // dialog is made and outlive both it and its parent.
    LessonNarration fakes;
    SettingsParent parent{true};
    CoordinateGeometryDialog* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
    QTemporaryDir dir;
    QStringList clips;
    // Phases 1, 2 and 5 draw over their clips' lengths (at least 1500 ms).
    const QList<int> lengths{3200, 4200, 2000, 2500, 900, 2100, 1800, 2300};
    // Clip i belongs to sentence i and phase i + 1. The lengths are member initialisers, so they
    // are already set when this body writes the files.
    NarratedLesson() {
        for (int i = 0; i < 8; ++i)
            clips << geometry_test::write_wav(dir.path(), QStringLiteral("c%1.wav").arg(i),
                                              lengths[i]);
    }
    // Clears first because a refused entry stays in the field, and then types key by key so that
    // the live re-spacing runs as it does for a pupil.
    void add(const QString& typed) {
        lesson->field()->clear();
        type_keys(lesson->field(), typed);
        QTest::keyClick(lesson->field(), Qt::Key_Return);
    }
    // Delivers to the worker that is current at the time of the call. A test that needs a
    // superseded worker must keep its pointer before adding the next point.
    void deliver_all() {
        for (int i = 0; i < 8; ++i) fakes.worker()->deliver_now(i, clips[i]);
    }
    QPushButton* button() const { return lesson->voice_button(); }
};

}  // namespace

class PlotPointLessonTest : public QObject {
    Q_OBJECT
private slots:
    void typed_points_join_the_plane() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        lesson->show();
        QCOMPARE(lesson->windowTitle(), QStringLiteral("هندسة الإحداثيات"));
        QCOMPARE(lesson->layoutDirection(), Qt::RightToLeft);
        QLineEdit* field = lesson->field();
        type_keys(field, QStringLiteral("(٣، −٤)"));
        // Re-spaced as typed, behind the right-to-left mark.
        QCOMPARE(field->text(), MARK + QStringLiteral("( ٣ ، − ٤ )"));
        // Re-spacing replaces the text while typing; the caret must end up after the last
        // character or the next key would land in the wrong place.
        QCOMPARE(field->cursorPosition(), field->text().size());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(lesson->points().size(), 1);
        // The label is rebuilt from the numbers that were read, so Arabic-Indic digits and the
        // U+2212 minus come out as 3 and -4.
        QCOMPARE(lesson->points()[0].label, QStringLiteral("أ(3، -4)"));
        QCOMPARE(lesson->plane()->target().label, QStringLiteral("أ(3، -4)"));
        QCOMPARE(lesson->hint()->text(), QStringLiteral("✅ تمت إضافة النقطة بنجاح."));
        QCOMPARE(field->text(), MARK);
        // A widget has keyboard focus only in an active window, so the focus check is waived where
        // the platform does not activate this one.
        QVERIFY(field->hasFocus() || !lesson->isActiveWindow());

        // Blanks typed between the numbers of one coordinate join them.
        type_keys(field, QStringLiteral("1 .5 , 2"));
        lesson->add_button()->click();
        QCOMPARE(lesson->points().size(), 2);
        QCOMPARE(lesson->points()[1].label, QStringLiteral("ب(1.5، 2)"));
        // The line wraps parts in invisible isolates for display; they are stripped so that the
        // visible text can be compared.
        QCOMPARE(qirvano::math_text::without_isolates(lesson->points_line()->text()),
                 QStringLiteral("النقاط المضافة: أ(3، -4)، ب(1.5، 2)"));

        // The blank joins the digits into 34, a single number, so there is no second coordinate.
        // The refused text stays in the field for the pupil to correct.
        type_keys(field, QStringLiteral("3 4"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(lesson->hint()->text(),
                 QStringLiteral("⚠️ صيغة غير صحيحة — اكتب النقطة هكذا: (3، 4)"));
        QCOMPARE(lesson->points().size(), 2);
        QVERIFY(field->text().contains(QStringLiteral("34")));

        field->clear();
        QCOMPARE(field->text(), MARK);
        lesson->reject();
        // The parent lives on the stack; deleting the dialog here ends it while its parent still
        // exists.
        delete lesson;
    }

    void symbol_keys_insert_at_the_caret() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        lesson->show();
        // findChildren returns direct children in the order they were added, so the indexes below
        // depend on the order of the keys: opening bracket, comma, closing bracket.
        const auto keys = lesson->findChildren<CoordinateSymbolButton*>();
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys[0]->toolTip(), QStringLiteral("إدراج الرمز ("));
        keys[0]->click();
        type_keys(lesson->field(), QStringLiteral("2"));
        keys[1]->click();
        type_keys(lesson->field(), QStringLiteral("٥"));
        keys[2]->click();
        // Text inserted by the keys goes through the same re-spacing as typed text, and digits
        // stay as typed in the field; only the label converts them.
        QCOMPARE(lesson->field()->text(), MARK + QStringLiteral("( 2 ، ٥ )"));
        lesson->add_button()->click();
        QCOMPARE(lesson->points().last().label, QStringLiteral("أ(2، 5)"));
        delete lesson;
    }

    void labels_run_through_the_letters_and_clear() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        // One more point than the 28 letters, to reach the wrap. i % 21 - 10 keeps x on the grid:
        // 0 gives -10, 20 gives 10, 21 starts again at -10. Points 21 to 28 therefore repeat
        // earlier coordinates, and duplicates must be accepted.
        for (int i = 0; i < 29; ++i) {
            type_keys(lesson->field(), QStringLiteral("%1،1").arg(i % 21 - 10));
            lesson->add_button()->click();
        }
        QCOMPARE(lesson->points()[14].label.left(1), QStringLiteral("س"));
        QCOMPARE(lesson->points()[17].label.left(1), QStringLiteral("ص"));
        QCOMPARE(lesson->points()[28].label.left(1), QStringLiteral("أ"));
        // Clear must reset the points, the target, both text lines and the letter count; the point
        // added afterwards is named أ again.
        lesson->clear_button()->click();
        QVERIFY(lesson->plane()->points().isEmpty());
        QVERIFY(lesson->plane()->target().label.isEmpty());
        QCOMPARE(qirvano::math_text::without_isolates(lesson->points_line()->text()),
                 QStringLiteral("النقاط المضافة: —"));
        QCOMPARE(lesson->hint()->text(), QStringLiteral("اكتب إحداثيات النقطة (س، ص) ثم اضغط "
                                                        "إضافة لتظهر في الرسم."));
        type_keys(lesson->field(), QStringLiteral("0،0"));
        lesson->add_button()->click();
        QCOMPARE(lesson->points()[0].label, QStringLiteral("أ(0، 0)"));
        delete lesson;
    }

    // A point past the grid is refused with its reason: it would be named and spoken and
    // drawn nowhere.
    void a_point_past_the_grid_is_refused() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        // One value is far out and the other just one step past the edge, each on a different
        // axis, so both coordinates are checked.
        for (const QString& typed : {QStringLiteral("(1000000، 2)"), QStringLiteral("(3، -11)")}) {
            lesson->field()->clear();
            type_keys(lesson->field(), typed);
            lesson->add_button()->click();
            QVERIFY(lesson->points().isEmpty());
            QCOMPARE(qirvano::math_text::without_isolates(lesson->hint()->text()),
                     QStringLiteral("⚠️ النقطة خارج المستوى: اكتب إحداثيين من -10 إلى 10."));
        }
        lesson->field()->clear();
        // The limits belong to the grid: a corner at exactly 10 and -10 is accepted.
        type_keys(lesson->field(), QStringLiteral("(10، -10)"));
        lesson->add_button()->click();
        QCOMPARE(lesson->points().size(), 1);
        delete lesson;
    }

    void the_timer_runs_the_phases_without_narration() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        QVERIFY(!lesson->voice_button()->isEnabled());
        type_keys(lesson->field(), QStringLiteral("4، 3"));
        lesson->add_button()->click();
        // Phases 1 to 8 at 0, 2.6, 5.2 … 18.2 s: phase 1 now, one more at each tick.
        QCOMPARE(lesson->plane()->phase(), 1);
        // 3000 ms is the drawing time used when no clip sets one; it is separate from the 2600 ms
        // between phases.
        QCOMPARE(lesson->plane()->progress_animation()->duration(), 3000);
        QVERIFY(lesson->phase_timer()->isActive());
        QCOMPARE(lesson->phase_timer()->interval(), 2600);
        // Seven ticks lead from phase 1 to phase 8, and the last one must also stop the timer, or
        // it would keep running with no phase left.
        for (int phase = 2; phase <= 8; ++phase) {
            lesson->phase_timer()->fire();
            QCOMPARE(lesson->plane()->phase(), phase);
        }
        QVERIFY(!lesson->phase_timer()->isActive());

        // A second point restarts at phase 1; the first is then drawn finished.
        lesson->phase_timer()->start_for(lesson->current_run(), 2600);
        type_keys(lesson->field(), QStringLiteral("-2، 1"));
        lesson->add_button()->click();
        QCOMPARE(lesson->plane()->phase(), 1);
        QCOMPARE(lesson->plane()->target().label, QStringLiteral("ب(-2، 1)"));
        // Adding points must reuse the one playlist; a second one could play beside the first.
        QVERIFY(lesson->findChildren<kit::ClipPlaylist*>().size() == 1);
        delete lesson;
    }

    void narrated_phases_follow_their_clips() {
        NarratedLesson n;
        QCOMPARE(n.button()->text(), IDLE);
        QVERIFY(n.button()->isEnabled());
        n.button()->click();  // Idle: nothing to play
        QVERIFY(!n.fakes.worker());

        n.add(QStringLiteral("(4، 3)"));
        QCOMPARE(n.button()->text(), PREPARING);
        QVERIFY(!n.button()->isEnabled());
        // One batch carries all eight sentences, in the same order as the phases.
        QCOMPARE(n.fakes.batches.last().size(), 8);
        QCOMPARE(n.fakes.batches.last(), n.lesson->sentences());
        QCOMPARE(n.fakes.worker()->voice(), QStringLiteral("صوت الاختبار"));
        QCOMPARE(n.lesson->plane()->phase(), 0);  // the point waits in its finished form
        QVERIFY(!n.lesson->phase_timer()->isActive());

        n.deliver_all();
        QCOMPARE(n.button()->text(), IDLE);  // Ready
        QVERIFY(n.button()->isEnabled());
        // The audio object may not exist before the first playback, so a null pointer also counts
        // as silence.
        QVERIFY(n.fakes.audio() == nullptr || n.fakes.audio()->played().isEmpty());

        // 200 ms later, playback: phase k with clip k's length.
        const auto start = n.lesson->findChildren<kit::RunTimer*>();
        kit::RunTimer* delayed = nullptr;
        // The dialog has several run timers; the start delay is recognised by being active with a
        // 200 ms interval.
        for (kit::RunTimer* t : start)
            if (t->isActive() && t->interval() == 200) delayed = t;
        QVERIFY(delayed);
        delayed->fire();
        QCOMPARE(n.button()->text(), PLAYING);
        QVERIFY(n.button()->isEnabled());
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(n.lesson->plane()->phase(), k);
            // Drawing time is the clip's length with a floor of 1500 ms: phase 1 takes 3200, phase
            // 2 takes 4200, and phase 5, whose clip lasts 900, takes 1500.
            if (k == 1 || k == 2 || k == 5)
                QCOMPARE(n.lesson->plane()->progress_animation()->duration(),
                         std::max(1500, n.lengths[k - 1]));
            QCOMPARE(n.fakes.audio()->source, n.clips[k - 1]);
            // The end of a clip is what moves the lesson on: it starts the next clip and its phase
            // together.
            n.fakes.audio()->end_clip();
        }
        QCOMPARE(n.button()->text(), IDLE);  // Done
        QCOMPARE(n.lesson->plane()->phase(), 8);

        // The button plays it again from sentence 1 and phase 1.
        n.button()->click();
        QCOMPARE(n.lesson->plane()->phase(), 1);
        QCOMPARE(n.fakes.audio()->source, n.clips[0]);
        n.button()->click();  // and again while it plays
        QCOMPARE(n.lesson->plane()->phase(), 1);
        // The first clip was started three times: by the delayed start, by the replay, and by the
        // restart during playback.
        QCOMPARE(n.fakes.audio()->played().count(n.clips[0]), 3);
    }

    void without_a_worker_the_timer_runs_the_phases() {
        NarratedLesson n;
        // With no worker to make clips, the lesson must fall back to the timer at once and leave
        // the button usable, not stuck on preparing.
        n.fakes.fail_workers = true;
        n.add(QStringLiteral("2، 2"));
        QCOMPARE(n.lesson->plane()->phase(), 1);
        QVERIFY(n.lesson->phase_timer()->isActive());
        QCOMPARE(n.button()->text(), IDLE);
        QVERIFY(n.button()->isEnabled());
    }

    void a_new_point_supersedes_the_batch() {
        NarratedLesson n;
        n.add(QStringLiteral("1،1"));
        auto* first = n.fakes.worker();
        // The fake worker keeps running after the interruption request, so it can still deliver
        // clips from the old batch; release() lets it go at the end.
        first->finish_on_interruption = false;
        for (int i = 0; i < 4; ++i) first->deliver_now(i, n.clips[i]);
        n.add(QStringLiteral("2،2"));
        QVERIFY(first->isInterruptionRequested());
        for (int i = 4; i < 8; ++i) first->deliver_now(i, n.clips[i]);
        // Neither the four clips that came before the new point nor the four that came after may
        // remain, or the new point would be narrated with the old one's sentences.
        QCOMPARE(n.lesson->playlist()->clip_count(), 0);
        QCOMPARE(n.button()->text(), PREPARING);
        n.deliver_all();
        QCOMPARE(n.lesson->playlist()->clip_count(), 8);
        QCOMPARE(n.button()->text(), IDLE);
        first->release();
    }

    void adding_a_point_stops_the_narration_at_once() {
        NarratedLesson n;
        n.add(QStringLiteral("1،1"));
        n.deliver_all();
        // Once all clips are there the button starts playback directly, without waiting for the
        // start delay.
        n.button()->click();
        QCOMPARE(n.button()->text(), PLAYING);
        // Only log entries written after this mark count, so an earlier stop cannot satisfy the
        // check.
        const int before = n.fakes.audio()->log.size();
        n.add(QStringLiteral("2،2"));
        QVERIFY(n.fakes.audio()->log.mid(before).contains(QStringLiteral("stop")));
        QCOMPARE(n.button()->text(), PREPARING);
        n.fakes.audio()->end_clip();  // the stopped clip's late end moves nothing
        QCOMPARE(n.lesson->plane()->phase(), 0);
    }

    void clear_during_preparation() {
        NarratedLesson n;
        n.add(QStringLiteral("1،1"));
        auto* worker = n.fakes.worker();
        worker->finish_on_interruption = false;
        n.lesson->clear_button()->click();
        QCOMPARE(n.button()->text(), IDLE);
        QVERIFY(n.button()->isEnabled());
        // All eight late clips arrive, which would complete a batch if they were accepted; the
        // empty playlist shows that Clear cut the worker off.
        for (int i = 0; i < 8; ++i) worker->deliver_now(i, n.clips[i]);
        QCOMPARE(n.lesson->playlist()->clip_count(), 0);
        // An active timer here could start phases or playback for a point that has already been
        // cleared.
        for (kit::RunTimer* t : n.lesson->findChildren<kit::RunTimer*>()) QVERIFY(!t->isActive());
        worker->release();
    }

    void a_worker_that_ends_short_still_narrates() {
        NarratedLesson n;
        n.add(QStringLiteral("-3، 2"));
        // Only index 3, the clip of phase 4, is held back. Seven clips do not complete the batch,
        // so the button stays on preparing until the worker finishes.
        for (int i = 0; i < 8; ++i)
            if (i != 3) n.fakes.worker()->deliver_now(i, n.clips[i]);
        QCOMPARE(n.button()->text(), PREPARING);
        n.fakes.worker()->finish_now();
        QCOMPARE(n.button()->text(), IDLE);  // the button is given back
        n.button()->click();
        for (int k = 1; k <= 3; ++k) n.fakes.audio()->end_clip();
        // Phase 4 has no clip: it lasts the phase timer's time.
        QCOMPARE(n.lesson->plane()->phase(), 4);
        kit::RunTimer* gap = nullptr;
        for (kit::RunTimer* t : n.lesson->findChildren<kit::RunTimer*>())
            if (t->isActive()) gap = t;
        QVERIFY(gap);
        QCOMPARE(gap->interval(), 2600);
        gap->fire();
        QCOMPARE(n.lesson->plane()->phase(), 5);
        // The gap must not shift the rest: phase 5 still plays the clip at index 4.
        QCOMPARE(n.fakes.audio()->source, n.clips[4]);
    }

    void nothing_is_heard_after_the_close_data() { geometry_test::add_close_roads(); }
    void nothing_is_heard_after_the_close() {
        QFETCH(bool, escape);
        NarratedLesson n;
        n.lesson->show();
        n.add(QStringLiteral("5، 5"));
        auto* worker = n.fakes.worker();
        worker->finish_on_interruption = false;
        // One clip is left out so that the dialog closes in the middle of a batch, with the worker
        // still busy.
        for (int i = 0; i < 7; ++i) worker->deliver_now(i, n.clips[i]);
        if (escape)
            QTest::keyClick(n.lesson, Qt::Key_Escape);
        else
            n.lesson->findChildren<QPushButton*>().last()->click();  // "إغلاق"
        QVERIFY(n.lesson->is_closed());
        QVERIFY(!n.lesson->isVisible());
        QVERIFY(worker->was_interrupted());
        worker->deliver_now(7, n.clips[7]);  // the last clip arrives after the close
        // Timers are fired even if they were stopped, as if a tick had already been on its way
        // when the dialog closed; none may start a sound.
        for (kit::RunTimer* t : n.lesson->findChildren<kit::RunTimer*>()) t->fire();
        QVERIFY(!n.fakes.audio() || n.fakes.audio()->played().isEmpty());
        QVERIFY(geometry_test::nothing_runs(n.lesson));
        worker->release();
    }

    void pictures_at_rest_and_mid_phase() {
        SettingsParent parent(false);
        auto* lesson = make_lesson<CoordinateGeometryDialog>(&parent);
        lesson->show();
        geometry_test::shot(lesson, QStringLiteral("lesson_plot_rest"));
        type_keys(lesson->field(), QStringLiteral("(-6، -3)"));
        lesson->add_button()->click();
        type_keys(lesson->field(), QStringLiteral("(4، 3)"));
        lesson->add_button()->click();
        // Adding the second point puts the plane at phase 1, and four ticks bring it to phase 5.
        // The first point is by then in its finished form, so the picture shows both states.
        for (int i = 0; i < 4; ++i) lesson->phase_timer()->fire();
        // Sets the drawing progress by hand, so the picture shows three quarters of the phase
        // whatever the clock says.
        lesson->plane()->_on_progress_value(0.75);
        QCOMPARE(lesson->plane()->phase(), 5);
        geometry_test::shot(lesson, QStringLiteral("lesson_plot_phase5"));
        delete lesson;
    }
};

// Widgets and key events need an application object, which this macro creates before it runs the
// slots.
QTEST_MAIN(PlotPointLessonTest)
#include "test_plot_point_lesson.moc"
