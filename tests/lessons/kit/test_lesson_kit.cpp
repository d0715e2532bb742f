// The lesson kit: narration runs bound to their run numbers, the closed latch, the clip
// player's tagged ends, run-bound timers, voice settings and the two-phase dialog base.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/config.h"
#include "lessons/kit/lesson_dialog.h"
#include "lessons/kit/text_sizes.h"
#include "support/fake_narration.h"
#include "support/lesson_narration.h"
#include "ui/lesson_host.h"
#include "ui/theme_utils.h"

using namespace qirvano;
using namespace qirvano::kit;
using test_support::FakeNarrationAudio;
using test_support::FakeNarrationWorker;
using test_support::LessonNarration;

namespace {

// A parent that carries the application's settings, as the main window does.
class SettingsParent : public QWidget, public SettingsHolder {
public:
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

// A lesson whose layout records which _build_ui ran.
class BaseLesson : public LessonDialog {
public:
    explicit BaseLesson(QWidget* parent) : LessonDialog(parent, VoiceSettings{}) {}
    QStringList built;
    int closed_calls = 0;
    RunTimer* step_timer = nullptr;
    using LessonDialog::begin_run;
    using LessonDialog::end_run;

protected:
    void _build_ui() override {
        built << "base";
        step_timer = make_run_timer();
    }
    void _on_closed() override { ++closed_calls; }
};

class DerivedLesson : public BaseLesson {
public:
    using BaseLesson::BaseLesson;

protected:
    void _build_ui() override {
        BaseLesson::_build_ui();
        built << "derived";
    }
};

class ThrowingLesson : public BaseLesson {
public:
    using BaseLesson::BaseLesson;

protected:
    void _build_ui() override { throw std::runtime_error("no layout"); }
};

// A runner of one window with its guard, the scripted fakes and spies on both signals.
struct RunnerRig {
    LessonNarration fakes;
    QWidget owner;
    RunGuardPtr guard = std::make_shared<RunGuard>();
    NarrationRunner runner{guard, &owner};
    QSignalSpy clips{&runner, &NarrationRunner::clip_ready};
    QSignalSpy ends{&runner, &NarrationRunner::narration_finished};
};

// A clip player of one window with its guard and the scripted fakes.
struct PlayerRig {
    LessonNarration fakes;
    QObject owner;
    RunGuardPtr guard = std::make_shared<RunGuard>();
    ClipPlayer player{guard, &owner};
    QSignalSpy ended{&player, &ClipPlayer::clip_ended};
    QSignalSpy failed{&player, &ClipPlayer::clip_failed};
};

}  // namespace

class TestLessonKit : public QObject {
    Q_OBJECT
private slots:
    void clips_reach_the_run_they_belong_to() {
        RunnerRig r;
        const int run = r.guard->begin();
        QVERIFY(r.runner.start(run, {"أ", "ب"}, VoiceSettings{true, "صوت", "edge"}));
        QCOMPARE(r.fakes.batches.last(), (QStringList{"أ", "ب"}));
        QCOMPARE(r.fakes.worker()->voice(), QStringLiteral("صوت"));
        QCOMPARE(r.fakes.worker()->parent(), &r.owner);
        r.fakes.worker()->deliver(0, "/a.wav");
        r.fakes.worker()->deliver(1, "/b.wav");
        r.fakes.worker()->finish();
        QTRY_COMPARE(r.ends.size(), 1);
        QCOMPARE(r.clips.size(), 2);
        QCOMPARE(r.clips[1], (QList<QVariant>{run, 1, QStringLiteral("/b.wav")}));
        QCOMPARE(r.ends[0][0].toInt(), run);
        QVERIFY(!r.runner.preparing());
        QTRY_VERIFY(r.fakes.workers.last().isNull());  // deleted once its thread ended
    }

    void a_new_start_drops_the_earlier_worker() {
        RunnerRig r;
        QVERIFY(r.runner.start(r.guard->begin(), {"أ"}, {}));
        FakeNarrationWorker* first = r.fakes.worker();
        first->finish_on_interruption = false;
        const int second_run = r.guard->begin();
        QVERIFY(r.runner.start(second_run, {"أ"}, {}));
        QVERIFY(first->isInterruptionRequested());
        first->deliver(0, "/old.wav");
        first->finish();
        QVERIFY(first->wait_done());
        r.fakes.worker()->deliver(0, "/new.wav");
        r.fakes.worker()->finish();
        QTRY_COMPARE(r.ends.size(), 1);
        QCOMPARE(r.clips.size(), 1);
        QCOMPARE(r.clips[0][2].toString(), QStringLiteral("/new.wav"));
        QCOMPARE(r.ends[0][0].toInt(), second_run);
    }

    // The same run started twice (a lesson restarting its narration) still hears only the
    // second worker.
    void a_restart_within_one_run_hears_the_new_worker_only() {
        RunnerRig r;
        const int run = r.guard->begin();
        QVERIFY(r.runner.start(run, {"أ"}, {}));
        FakeNarrationWorker* first = r.fakes.worker();
        QVERIFY(r.runner.start(run, {"أ"}, {}));
        first->deliver_now(0, "/old.wav");
        r.fakes.worker()->deliver_now(0, "/new.wav");
        QCoreApplication::processEvents();
        QCOMPARE(r.clips.size(), 1);
        QCOMPARE(r.clips[0][2].toString(), QStringLiteral("/new.wav"));
    }

    // A clip made just before the thread ended and delivered after the close: by then the
    // thread reads as not interrupted, so only the latch keeps the window silent.
    void a_clip_queued_before_the_end_is_dropped_after_the_close() {
        RunnerRig r;
        QVERIFY(r.runner.start(r.guard->begin(), {"أ"}, {}));
        FakeNarrationWorker* worker = r.fakes.worker();
        worker->deliver(0, "/late.wav");
        worker->finish();
        QVERIFY(worker->wait_done());
        QVERIFY(!worker->isInterruptionRequested());
        r.guard->close();
        QTest::qWait(20);
        QCoreApplication::processEvents();
        QVERIFY(r.clips.isEmpty());
        QVERIFY(r.ends.isEmpty());
    }

    void no_worker_means_no_narration() {
        RunnerRig r;
        r.fakes.fail_workers = true;
        QVERIFY(!r.runner.start(r.guard->begin(), {"أ"}, {}));
        QVERIFY(!r.runner.preparing());
        r.fakes.fail_workers = false;
        r.guard->close();
        QVERIFY(!r.runner.start(r.guard->current(), {"أ"}, {}));  // nothing starts once closed
        QVERIFY(r.fakes.workers.isEmpty());
    }

    void clip_ends_carry_their_run_and_index() {
        PlayerRig r;
        const int run = r.guard->begin();
        QVERIFY(r.player.play(run, 2, "/c2.wav"));
        FakeNarrationAudio* audio = r.fakes.audio();
        QVERIFY(audio && audio->parent() == &r.player);
        QCOMPARE(audio->log, (QStringList{"stop", "source /c2.wav", "play"}));
        audio->end_clip();
        QCOMPARE(r.ended.size(), 1);
        QCOMPARE(r.ended[0], (QList<QVariant>{run, 2}));
        audio->end_clip();  // a second end of the same clip is not reported again
        QCOMPARE(r.ended.size(), 1);
        QVERIFY(r.player.play(run, 3, "/broken.wav"));
        audio->break_clip();
        QCOMPARE(r.failed.size(), 1);
        QCOMPARE(r.failed[0], (QList<QVariant>{run, 3}));
        QCOMPARE(r.fakes.audios.size(), 1);  // one backend for the window's life
    }

    void nothing_plays_for_a_dead_run_or_after_the_close() {
        PlayerRig r;
        const int old_run = r.guard->begin();
        QVERIFY(r.player.play(old_run, 0, "/c0.wav"));
        r.guard->begin();
        r.fakes.audio()->end_clip();  // the end of a clip of an older run
        QVERIFY(r.ended.isEmpty());
        QVERIFY(!r.player.play(old_run, 1, "/c1.wav"));
        r.guard->close();
        QVERIFY(!r.player.play(r.guard->current(), 1, "/c1.wav"));
        QCOMPARE(r.fakes.audio()->played(), QStringList{"/c0.wav"});
    }

    void an_end_within_the_guard_is_ignored() {
        PlayerRig r;
        r.player.set_end_guard_ms(120);
        QVERIFY(r.player.play(r.guard->begin(), 0, "/c0.wav"));
        r.fakes.audio()->end_clip();  // the end of what played before, reported late
        QVERIFY(r.ended.isEmpty());
        QVERIFY(r.player.active());
        QTRY_VERIFY_WITH_TIMEOUT((r.fakes.audio()->end_clip(), r.ended.size() == 1), 10000);
    }

    void pause_and_resume_keep_the_clip() {
        PlayerRig r;
        QVERIFY(r.player.play(r.guard->begin(), 0, "/c0.wav"));
        r.player.pause();
        QVERIFY(r.player.paused());
        r.player.resume();
        QCOMPARE(r.fakes.audio()->log.mid(3), (QStringList{"pause", "play"}));
        r.player.stop();
        QVERIFY(!r.player.active());
        QCOMPARE(r.fakes.audio()->log.last(), QStringLiteral("stop"));
    }

    void a_failing_backend_plays_nothing() {
        PlayerRig r;
        QVERIFY(r.player.play(r.guard->begin(), 0, "/c0.wav"));
        r.fakes.audio()->fail = true;
        QVERIFY(!r.player.play(r.guard->current(), 1, "/c1.wav"));
        QVERIFY(!r.player.active());
        r.player.stop();  // no throw reaches the caller
    }

    void run_timers_fire_only_for_their_run() {
        QObject owner;
        auto guard = std::make_shared<RunGuard>();
        RunTimer timer(guard, &owner);
        QSignalSpy fired(&timer, &RunTimer::fired);
        const int run = guard->begin();
        timer.start_for(run, 4700);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 4700);
        timer.fire();
        QCOMPARE(fired.size(), 1);
        QCOMPARE(fired[0][0].toInt(), run);
        guard->end();
        timer.fire();
        QCOMPARE(fired.size(), 1);
        QVERIFY(!timer.isActive());
        timer.start_for(run, 100);  // a run that is over does not start
        QVERIFY(!timer.isActive());

        RunTimer once(guard, &owner, true);
        QSignalSpy once_fired(&once, &RunTimer::fired);
        once.start_for(guard->begin(), 200);
        once.fire();
        QVERIFY(!once.isActive());  // fired by hand, it does not fire again
        QCOMPARE(once_fired.size(), 1);
    }

    void voice_settings_come_from_a_parent_with_settings() {
        const VoiceSettings defaults{false, QString(), QStringLiteral("edge")};
        SettingsParent parent;
        parent.settings.voice_enabled = true;
        parent.settings.voice_name = QStringLiteral("صوت");
        parent.settings.voice_provider = QStringLiteral("espeak");
        const VoiceSettings read = read_voice_settings(&parent, defaults);
        QVERIFY(read.enabled);
        QCOMPARE(read.name, QStringLiteral("صوت"));
        QCOMPARE(read.provider, QStringLiteral("espeak"));
        QWidget plain;
        QVERIFY(!read_voice_settings(&plain, defaults).enabled);
        QVERIFY(!read_voice_settings(nullptr, defaults).enabled);
        // Only the direct parent counts.
        QWidget child(&parent);
        QVERIFY(!read_voice_settings(&child, defaults).enabled);
        QCOMPARE(default_voice_name(), AppSettings{}.voice_name);
    }

    void the_most_derived_layout_is_built() {
        std::unique_ptr<DerivedLesson> lesson(LessonDialog::create<DerivedLesson>(nullptr));
        QCOMPARE(lesson->built, (QStringList{"base", "derived"}));
        QCOMPARE(lesson->layoutDirection(), Qt::RightToLeft);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LessonDialog::create<ThrowingLesson>(nullptr));
    }

    // On a laptop screen the host scales a lesson window down; what a pupil reads keeps the
    // body size where its design is larger, and a smaller design size stays as it is.
    void texts_keep_the_body_size_on_a_laptop_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("scaled");
        QTest::newRow("explanation at 16 px") << "font-size:16px;padding:10px;"
                                              << "font-size:14px;padding:8px;";
        QTest::newRow("body size itself") << "font-size: 14px;" << "font-size: 14px;";
        QTest::newRow("a large title still shrinks") << "font-size:24px;" << "font-size:19px;";
        QTest::newRow("a small caption stays") << "font-size:12px;" << "font-size:12px;";
    }
    void texts_keep_the_body_size_on_a_laptop() {
        QFETCH(QString, css);
        std::unique_ptr<BaseLesson> lesson(LessonDialog::create<BaseLesson>(nullptr));
        // Made after the window was built, so only the host's scaling touches it.
        auto* label = new QLabel(QStringLiteral("نص"), lesson.get());
        label->setStyleSheet(css);
        QFont ten = label->font();
        ten.setPointSizeF(12.0);
        auto* painted = new QWidget(lesson.get());
        painted->setFont(ten);
        make_lesson_layout_responsive(lesson.get(), QRect(0, 0, 1366, 728));
        QTEST(label->styleSheet(), "scaled");
        QCOMPARE(painted->font().pointSizeF(), BODY_TEXT_PT);
    }

    // A caption or a hint written smaller than the body size is raised to it once the
    // window is built; larger sizes and everything else stay as written.
    void small_texts_are_raised_to_the_body_size_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("raised");
        QTest::newRow("a 12 px hint") << "color:#8FA3BD;font-size:12px;"
                                      << "color:#8FA3BD;font-size:14px;";
        QTest::newRow("a 13 px caption with padding") << "font-size: 13px; padding:4px;"
                                                      << "font-size: 14px; padding:4px;";
        QTest::newRow("a title stays") << "font-size:24px;font-weight:900;"
                                       << "font-size:24px;font-weight:900;";
        QTest::newRow("no size at all") << "color:#FFFFFF;" << "color:#FFFFFF;";
    }
    void small_texts_are_raised_to_the_body_size() {
        QFETCH(QString, css);
        QTEST(at_least_body_size(css), "raised");
    }

    // A passage of rich text keeps its colours and its larger sizes; what is smaller than the
    // body size, in any unit a passage writes it, is read at the body size, as a document
    // shows it.
    void small_rich_text_is_raised_to_the_body_size_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("passage");
        QTest::addColumn<double>("at_least_px");
        QTest::newRow("a 13 px note")
            << "<span style=\"color:#8FA3BD; font-size:13px;\">(لـ س)</span>"
            << "(لـ س)" << 14.0;
        QTest::newRow("points") << "<p style='font-size:8pt;'>ملاحظة</p>"
                                << "ملاحظة" << 14.0;
        QTest::newRow("a keyword") << "<span style=\"font-size:small;\">صغير</span>"
                                   << "صغير" << 14.0;
        QTest::newRow("the small tag") << "<p>نص <small>هامش</small></p>"
                                       << "هامش" << 14.0;
        QTest::newRow("a title stays") << "<h2 style=\"font-size:22px;\">العنوان</h2>"
                                       << "العنوان" << 22.0;
    }
    void small_rich_text_is_raised_to_the_body_size() {
        QFETCH(QString, html);
        QFETCH(QString, passage);
        QFETCH(double, at_least_px);
        QTextDocument doc;
        doc.setHtml(readable_html(html));
        bool found = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.text().contains(passage)) continue;
                found = true;
                const QTextCharFormat format = f.charFormat();
                const double px = format.hasProperty(QTextFormat::FontPixelSize)
                                      ? format.intProperty(QTextFormat::FontPixelSize)
                                      : format.doubleProperty(QTextFormat::FontPointSize) * 96 / 72;
                QVERIFY2(px + 0.01 >= at_least_px, qPrintable(QString::number(px)));
            }
        QVERIFY(found);
    }

    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("accept") << "accept";
        QTest::newRow("reject") << "reject";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close") << "close";
        QTest::newRow("close while hidden") << "close hidden";
    }
    // Every road out of the window latches it shut and stops its run at once.
    void closing() {
        QFETCH(QString, how);
        LessonNarration fakes;
        SettingsParent parent;
        auto* lesson = LessonDialog::create<BaseLesson>(&parent);
        QVERIFY(lesson->voice().enabled);  // the default settings have narration on
        const int run = lesson->begin_run();
        lesson->step_timer->start_for(run, 4700);
        QVERIFY(lesson->narration()->start(run, {"أ"}, lesson->voice()));
        QVERIFY(lesson->clips()->play(run, 0, "/c0.wav"));
        QPointer<FakeNarrationWorker> worker = fakes.worker();
        QSignalSpy clips(lesson->narration(), &NarrationRunner::clip_ready);
        if (how != "close hidden") lesson->show();
        if (how == "accept") lesson->accept();
        if (how == "reject") lesson->reject();
        if (how == "escape") QTest::keyClick(lesson, Qt::Key_Escape);
        if (how.startsWith("close")) lesson->close();
        QVERIFY(lesson->is_closed());
        QCOMPARE(lesson->closed_calls, 1);
        QVERIFY(!lesson->step_timer->isActive());
        QVERIFY(!lesson->clips()->active());
        QVERIFY(worker->was_interrupted());
        QVERIFY(!lesson->run_live(run));
        lesson->step_timer->fire();  // a timeout already queued changes nothing
        QVERIFY(!lesson->clips()->play(run, 1, "/c1.wav"));
        QTRY_VERIFY(!worker);  // it ended on the interruption and deleted itself
        QCoreApplication::processEvents();
        QVERIFY(clips.isEmpty());
        delete lesson;
    }

    // Destroying a running thread aborts the program: the window lets its worker go on.
    void a_window_destroyed_under_a_running_worker() {
        LessonNarration fakes;
        auto* lesson = LessonDialog::create<BaseLesson>(nullptr);
        QVERIFY(lesson->narration()->start(lesson->begin_run(), {"أ"}, {}));
        QPointer<FakeNarrationWorker> worker = fakes.worker();
        worker->finish_on_interruption = false;
        delete lesson;
        QVERIFY(worker);
        QVERIFY(worker->parent() == nullptr);
        QVERIFY(worker->was_interrupted());
        worker->finish();
        QTRY_VERIFY(!worker);  // deleted once its thread ended
    }
};

QTEST_MAIN(TestLessonKit)
#include "test_lesson_kit.moc"
