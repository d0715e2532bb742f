// The narrated line schedule: clips in order, holds for lines without a clip, the advance
// gate, pause and resume (also before the start), and runs that no longer count.
#include <QSignalSpy>
#include <QTest>

#include "lessons/trig_common/narrated_line_schedule.h"
#include "support/fake_narration.h"

using namespace qirvano;
using namespace qirvano::trig;
using test_support::FakeNarration;
using test_support::FakeNarrationAudio;

namespace {

// Plays narrated lines against a fake audio device, with the timers fired by hand, so that each
// change of line happens at a known call. The player and the schedule share one run guard, and the
// run number that load() returns has to accompany later add_clip() and start() calls. A line runs
// its action, which notes its index in shown, and then lasts as long as its clip or, without one,
// its hold. Each test builds a fresh rig, loads, adds clips, starts, and then ends clips or fires
// timers.
struct Rig {
    FakeNarration fakes;
    // Parent of the player and the schedule, which are therefore not deleted by hand. Members die
    // in reverse order, so owner goes before fakes, and the player never outlives the fake audio
    // it uses.
    QObject owner;
    kit::RunGuardPtr runs = std::make_shared<kit::RunGuard>();
    kit::ClipPlayer* clips;
    NarratedLineSchedule* schedule;
    QStringList shown;  // what the lines' board actions did, in order

    Rig() {
        clips = new kit::ClipPlayer(runs, &owner);
        // Set before any line is played, so that the player gets its audio from the fakes and no
        // sound device is needed.
        clips->set_audio_factory(fakes.audio_factory());
        schedule = new NarratedLineSchedule(runs, clips, &owner);
    }

    // Begins a new run, which makes the one before it outdated, and loads count lines under it.
    // The hold argument concerns the line of index 2 only, so it has no effect with fewer than
    // three lines.
    int load(int count, int with_hold_of_line_2 = -1) {
        const int run = runs->begin();
        QList<ScheduleLine> lines;
        for (int i = 0; i < count; ++i) {
            ScheduleLine l;
            l.text = QStringLiteral("line %1").arg(i);
            // The index is captured by value, so each action keeps its own number after the loop
            // has moved on.
            l.action = [this, i] { shown << QString::number(i); };
            if (i == 2) l.hold_ms = with_hold_of_line_2;
            lines << l;
        }
        schedule->load(run, lines);
        return run;
    }
    // Null until a first clip has been played; tests may use the result only after that.
    FakeNarrationAudio* audio() const { return fakes.audio(); }
};

}  // namespace

// Covers both ways a line can end, by its clip or by its hold, and then what may delay or cancel
// the step to the next line: a pause, a busy gate, a newer run, a closed guard or stop().
class TestNarratedLineSchedule : public QObject {
    Q_OBJECT
private slots:
    void clips_play_in_order() {
        Rig rig;
        const int run = rig.load(3);
        for (int i = 0; i < 3; ++i)
            rig.schedule->add_clip(run, i, QStringLiteral("/c%1.wav").arg(i));
        // The spy has to listen before start(), or an early finished() would go uncounted.
        QSignalSpy done(rig.schedule, &NarratedLineSchedule::finished);
        rig.schedule->start(run);
        QCOMPARE(rig.shown, QStringList{"0"});
        QCOMPARE(rig.audio()->played(), QStringList{"/c0.wav"});
        rig.audio()->end_clip();
        rig.audio()->end_clip();
        QCOMPARE(rig.shown, (QStringList{"0", "1", "2"}));
        QCOMPARE(rig.audio()->played(), (QStringList{"/c0.wav", "/c1.wav", "/c2.wav"}));
        QCOMPARE(done.count(), 0);
        rig.audio()->end_clip();
        QCOMPARE(done.count(), 1);
        QVERIFY(!rig.schedule->playing());
    }

    // A line without a clip is held for its hold time and the next one follows.
    void missing_clip_is_held() {
        Rig rig;
        rig.schedule->set_hold_ms(2600);
        const int run = rig.load(3);
        rig.schedule->add_clip(run, 0, QStringLiteral("/c0.wav"));
        rig.schedule->add_clip(run, 2, QStringLiteral("/c2.wav"));
        rig.schedule->start(run);
        rig.audio()->end_clip();
        QCOMPARE(rig.schedule->current(), 1);
        QVERIFY(rig.schedule->holding());
        QCOMPARE(rig.schedule->hold_timer()->interval(), 2600);
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.schedule->current(), 2);
        QCOMPARE(rig.audio()->played(), (QStringList{"/c0.wav", "/c2.wav"}));
    }

    void line_hold_and_broken_clip() {
        Rig rig;
        rig.schedule->set_hold_ms(1200);
        const int run = rig.load(4, 900);
        rig.schedule->add_clip(run, 0, QStringLiteral("/bad.wav"));
        rig.schedule->start(run);
        // A clip that cannot be played counts as missing.
        rig.audio()->break_clip();
        QVERIFY(rig.schedule->holding());
        QCOMPARE(rig.schedule->hold_timer()->interval(), 1200);
        rig.schedule->hold_timer()->fire();
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.schedule->current(), 2);
        QCOMPARE(rig.schedule->hold_timer()->interval(), 900);
    }

    // With no clips the whole lesson runs on holds: two lines take two ticks, and finished() comes
    // once, after the second.
    void no_clip_at_all_still_ends() {
        Rig rig;
        const int run = rig.load(2);
        QSignalSpy done(rig.schedule, &NarratedLineSchedule::finished);
        rig.schedule->start(run);
        rig.schedule->hold_timer()->fire();
        rig.schedule->hold_timer()->fire();
        QCOMPARE(done.count(), 1);
        QCOMPARE(rig.shown, (QStringList{"0", "1"}));
    }

    void pause_holds_clip_and_hold() {
        Rig rig;
        const int run = rig.load(3);
        rig.schedule->add_clip(run, 0, QStringLiteral("/c0.wav"));
        rig.schedule->start(run);
        // Paused in the middle of a clip, the schedule must pause the audio and keep its place;
        // resuming plays on in the same line.
        rig.schedule->pause();
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("pause"));
        rig.schedule->resume();
        QCOMPARE(rig.audio()->log.last(), QStringLiteral("play"));
        // The rest of the line, then the next one: nothing is skipped.
        QCOMPARE(rig.schedule->current(), 0);
        rig.audio()->end_clip();
        QCOMPARE(rig.schedule->current(), 1);
        QVERIFY(rig.schedule->holding());
        rig.schedule->pause();
        QVERIFY(!rig.schedule->holding());
        rig.schedule->hold_timer()->fire();  // a stray tick does nothing while paused
        QCOMPARE(rig.schedule->current(), 1);
        rig.schedule->resume();
        QVERIFY(rig.schedule->holding());
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.schedule->current(), 2);
    }

    void start_while_paused_waits() {
        Rig rig;
        const int run = rig.load(2);
        rig.schedule->add_clip(run, 0, QStringLiteral("/c0.wav"));
        rig.schedule->pause();
        rig.schedule->start(run);
        QVERIFY(rig.schedule->start_pending());
        QVERIFY(rig.shown.isEmpty());
        QVERIFY(!rig.audio());
        rig.schedule->resume();
        QCOMPARE(rig.shown, QStringList{"0"});
        QCOMPARE(rig.audio()->played(), QStringList{"/c0.wav"});
    }

    void gate_waits_for_the_board() {
        Rig rig;
        bool busy = true;
        // The gate answers true while the board is busy and is asked again every 80 ms. It reads
        // busy by reference, so the test can free the board later.
        rig.schedule->set_advance_gate([&busy] { return busy; }, 80);
        rig.schedule->set_hold_ms(900);
        const int run = rig.load(2);
        rig.schedule->start(run);
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.schedule->current(), 0);
        QVERIFY(rig.schedule->gate_timer()->isActive());
        QCOMPARE(rig.schedule->gate_timer()->interval(), 80);
        rig.schedule->gate_timer()->fire();
        QCOMPARE(rig.schedule->current(), 0);
        busy = false;
        rig.schedule->gate_timer()->fire();
        QCOMPARE(rig.schedule->current(), 1);
    }

    // Clips and ends of an older run, or after the window closed, do nothing.
    void old_runs_and_close() {
        Rig rig;
        const int first = rig.load(3);
        rig.schedule->add_clip(first, 0, QStringLiteral("/a.wav"));
        rig.schedule->start(first);
        // Loading again drops the clip of the first run and outdates its number. A late clip or
        // start carrying that number is ignored, hence the count of 0.
        const int second = rig.load(3);
        rig.schedule->add_clip(first, 1, QStringLiteral("/old.wav"));
        QCOMPARE(rig.schedule->clip_count(), 0);
        rig.schedule->start(first);
        QVERIFY(!rig.schedule->playing());
        rig.schedule->add_clip(second, 0, QStringLiteral("/b.wav"));
        rig.schedule->start(second);
        QCOMPARE(rig.audio()->played().last(), QStringLiteral("/b.wav"));
        rig.runs->close();
        rig.audio()->end_clip();
        QCOMPARE(rig.schedule->current(), 0);
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.schedule->current(), 0);
        rig.schedule->resume();
        rig.schedule->start(second);
        // The two are "/a.wav" and "/b.wav"; nothing was played after the close.
        QCOMPARE(rig.audio()->played().size(), 2);
    }

    void stop_forgets_everything() {
        Rig rig;
        const int run = rig.load(2);
        rig.schedule->start(run);
        QVERIFY(rig.schedule->holding());
        rig.schedule->stop();
        QVERIFY(!rig.schedule->holding());
        QVERIFY(!rig.schedule->playing());
        // stop() drops the loaded lines too, so a late tick finds no line to go to and shown keeps
        // the single entry made by start().
        QCOMPARE(rig.schedule->size(), 0);
        rig.schedule->hold_timer()->fire();
        QCOMPARE(rig.shown, QStringList{"0"});
    }
};

QTEST_MAIN(TestNarratedLineSchedule)
#include "test_narrated_line_schedule.moc"
