// The step player's timing, readout, playback, narration waits and seeks, driven tick by tick
// with a fake narration worker and a fake audio output.
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTextBrowser>
#include <QThread>
#include <QtTest>

#include "support/fake_narration.h"
#include "ui/board_fx.h"
#include "ui/media_duration.h"
#include "ui/step_player.h"

using namespace qirvano;

using test_support::FakeNarration;
using FakeWorker = test_support::FakeNarrationWorker;
using FakeAudio = test_support::FakeNarrationAudio;

namespace {

// Problem frame, two steps of before/result/commit, and the closing frame.
Solution two_step_solution() {
    // The first step turns x + 1 = 3 into x = 2 and the second checks it. With the problem frame
    // ahead and the closing frame behind, the player makes eight frames: 0 the problem, 1 to 3 the
    // first step, 4 to 6 the second, 7 the answer. The tests below rely on these indices.
    Solution sol("x + 1 = 3", "algebra", "quadratic");
    sol.steps = {SolutionStep(1, "x + 1 = 3", "subtract", "1", "", "x = 2"),
                 SolutionStep(2, "x = 2", "verify", "", "", "2 + 1 = 3")};
    sol.final_answer = "x = 2";
    return sol;
}

// A narrated player wired to fakes, so that a test decides when a clip arrives and how long it is.
// Two of its callbacks capture this object's address, so a Rig must stay where it was built and
// not be copied or moved.
struct Rig {
    StepPlayer player{true, "edge", "voice"};
    FakeNarration fakes;
    // Null until the player asks for an audio output, then the one made last.
    FakeAudio* audio = nullptr;
    // Seconds of speech by clip path. A path with no entry reads as 0.0, which the player takes as
    // no usable clip, so a test enters the length before it emits ready.
    QHash<QString, double> lengths;

    // The fakes go in before any solution is loaded, because load_solution already starts a
    // narration worker.
    Rig() {
        player.set_narration_worker_factory(fakes.worker_factory());
        player.set_narration_audio_factory([this](QObject* parent) {
            audio = fakes.make_audio(parent);
            return audio;
        });
        player.set_clip_duration_reader([this](const QString& p) { return lengths.value(p, 0.0); });
    }
    // Refers to the list inside fakes, so it must stay declared after it.
    QList<QPointer<FakeWorker>>& workers = fakes.workers;
    // The worker started last. The list must not be empty, so load a solution first.
    FakeWorker* worker() { return workers.last(); }
    // Ticks until the frame changes or the player stops; returns the ticks taken.
    int run_frame() {
        const int start = player.current_frame();
        int ticks = 0;
        // The loop also ends when the player stops its timer at a boundary to wait for a clip, so
        // the frame may be unchanged on return. The cap of 10000 ticks keeps a player that never
        // advances from hanging the test.
        while (player.current_frame() == start && player.timer_running() && ticks < 10000) {
            player._tick();
            ++ticks;
        }
        return ticks;
    }
};

}  // namespace

// Each slot builds its own player, so no state passes from one test to the next. Time moves by
// direct calls of _tick(), 40 ms apiece, which makes tick counts and positions exact.
class TestStepPlayer : public QObject {
    Q_OBJECT
private slots:
    void intervals_data() {
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<double>("clip");
        QTest::addColumn<QList<int>>("expected");
        // The step lasts the clip plus 0.9 s, here 4000 ms. By weight the last frame would get 800
        // ms, under the floor of 900, so it is held at 900 and the other two share the remaining
        // 3100 equally.
        QTest::newRow("clip pins the light frame")
            << QList<double>{1.2, 1.2, 0.6} << 3.1 << QList<int>{1550, 1550, 900};
        // Without a clip each frame lasts 2200 ms times its weight, so 1.2 gives 2640 and 0.6
        // gives 1320.
        QTest::newRow("no clip") << QList<double>{1.2, 1.2, 0.6} << 0.0
                                 << QList<int>{2640, 2640, 1320};
        // Of 5270 ms the last frame takes its floor of 900, leaving 4370 to share by weight. The
        // exact parts are about 1568.7, 1456.7 and 1344.6; rounding each alone would add up to
        // 4371. Carrying the rounding error forward makes the second 1456 and keeps the sum at
        // 4370.
        QTest::newRow("carry rounding")
            << QList<double>{1.4, 1.3, 1.2, 0.6} << 4.37 << QList<int>{1569, 1456, 1345, 900};
        // The clip allows 1400 ms, or 700 a frame, but the floor wins, so the step runs 1800 ms,
        // longer than its speech needs.
        QTest::newRow("short clip floors every frame")
            << QList<double>{1.0, 1.0} << 0.5 << QList<int>{900, 900};
        // With 0.1 in place of each zero there is no division by zero, and 3900 ms splits evenly.
        QTest::newRow("zero weights count as 0.1")
            << QList<double>{0.0, 0.0} << 3.0 << QList<int>{1950, 1950};
        QTest::newRow("one frame") << QList<double>{1.0} << 0.0 << QList<int>{2200};
        QTest::newRow("no frames") << QList<double>{} << 1.0 << QList<int>{};
    }
    void intervals() {
        QFETCH(QList<double>, weights);
        QFETCH(double, clip);
        QFETCH(QList<int>, expected);
        QCOMPARE(step_frame_intervals(weights, clip), expected);
    }

    void fmt_time_data() {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        // Halves go to the even second, so 0.5 gives 0 while 1.5 and 2.5 both give 2.
        QTest::newRow("half second rounds to even 0") << 500.0 << "0:00";
        QTest::newRow("1.5 s rounds to 2") << 1500.0 << "0:02";
        QTest::newRow("2.5 s rounds to 2") << 2500.0 << "0:02";
        QTest::newRow("over a minute") << 65400.0 << "1:05";
        QTest::newRow("never negative") << -3000.0 << "0:00";
    }
    void fmt_time() {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QCOMPARE(_fmt_time(ms), text);
    }

    void load_builds_strip_counter_and_readout() {
        StepPlayer p;
        QSignalSpy changed(&p, &StepPlayer::step_changed);
        p.load_solution(two_step_solution());
        QCOMPARE(p.frames().size(), 8);
        // The order also counts the problem as 0 and the closing frame as 3, while total_steps()
        // counts just the solution's own two steps.
        QCOMPARE(p.step_order(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(p.total_steps(), 2);
        QCOMPARE(p.strip()->steps().first().first, QString("◎"));
        QCOMPARE(p.strip()->steps().last().first, QString("✓"));
        QCOMPARE(p.strip()->steps()[1], (QPair<QString, QString>{"1", "#FF5D73"}));
        QCOMPARE(p.counter_label()->text(), QString("المسألة"));
        // A silent step takes 2640 + 2640 + 1320 = 6600 ms. The total of 17600 ms rounds to the 18
        // seconds shown in the readout.
        QCOMPARE(p.total_duration_ms(), 2200 + 6600 + 6600 + 2200);
        QCOMPARE(p.time_label()->text(), QString("0:00 / 0:18"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!p.is_playing());
        QVERIFY(p.play_button()->isEnabled());
        p.next_step();
        // The left-to-right marks around the numbers keep "1 / 2" in that order inside
        // right-to-left Arabic text.
        QCOMPARE(p.counter_label()->text(), QString("الخطوة \u200E1 / 2\u200E"));
        QCOMPARE(p.badge_label()->text(), QString("−  ·  طرح  ·  المعادلة الحالية"));
        QCOMPARE(p.board()->accent(), QColor("#FF5D73"));
        QCOMPARE(p.visible_view()->toolTip(), QString("العملية: 1"));
        // An index past the end lands on the closing frame, whose explanation line is hidden.
        p.jump_to_step(99);
        QCOMPARE(p.counter_label()->text(), QString("✓  الإجابة النهائية"));
        QVERIFY(p.explanation_label()->isHidden());
    }

    void cross_fade_and_repeated_step_signal() {
        StepPlayer p;
        QSignalSpy changed(&p, &StepPlayer::step_changed);
        p.load_solution(two_step_solution());
        QTextBrowser* first = p.visible_view();
        p.next_step();
        // The player has two views and draws the new frame in the one not on show, so
        // visible_view() changes at once, before the fade has ended.
        QTextBrowser* second = p.visible_view();
        QVERIFY(first != second);
        // Ends the fade now, so that the opacities can be checked without waiting for the
        // animation.
        p._finish_transition();
        auto opacity = [](QWidget* w) {
            // The cast is unchecked: it relies on each view carrying an opacity effect.
            return static_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())->opacity();
        };
        QCOMPARE(opacity(second), 1.0);
        QCOMPARE(opacity(first), 0.0);
        p.jump_to_step(1);  // the frame on show again: announced again
        // One signal from the load, one from next_step() and one from the jump to the step already
        // on show.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().first().toInt(), 1);
    }

    void playback_without_narration() {
        StepPlayer p;
        QSignalSpy finished(&p, &StepPlayer::finished);
        p.load_solution(two_step_solution(), true);
        QVERIFY(p.is_playing());  // autoplay starts at once with narration off
        QCOMPARE(p.play_button()->text(), QString("⏸ إيقاف مؤقت"));
        QVERIFY(p.board()->pulsing());
        // A 2200 ms frame stays for 55 ticks; a 1320 ms one for 33.
        int ticks = 0;
        while (p.current_frame() == 0) p._tick(), ++ticks;
        QCOMPARE(ticks, 55);
        p.toggle_play();
        QVERIFY(!p.is_playing());
        QVERIFY(!p.board()->pulsing());
        QCOMPARE(p.play_button()->text(), QString("▶ تشغيل"));
        p.play();
        while (p.timer_running()) p._tick();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(p.current_frame(), 7);
        QVERIFY(!p.is_playing());
        // Without this rewind, play() on the closing frame would have nothing left to run.
        p.play();  // at the last frame: from the start again
        QCOMPARE(p.current_frame(), 0);
        QCOMPARE(p.elapsed(), 0);
    }

    // The closing frame's badge names the final answer once, not once for the operation and
    // again for the phase.
    void final_badge_names_the_answer_once() {
        StepPlayer p;
        Solution sol = two_step_solution();
        sol.final_answer = QStringLiteral("x = 2");
        p.load_solution(sol);
        p.jump_to_step(99);
        QVERIFY(p.frames()[p.current_frame()].is_final);
        QCOMPARE(p.badge_label()->text().count(QStringLiteral("الإجابة النهائية")), 1);
    }

    void stop_mid_frame_restarts_from_problem() {
        StepPlayer p;
        p.load_solution(two_step_solution(), true);
        p.next_step();
        for (int i = 0; i < 10; ++i) p._tick();
        // Unlike a pause, stop() gives up the position: frame, elapsed time and slider all return
        // to zero, so the next play() opens with the problem.
        p.stop();
        QCOMPARE(p.current_frame(), 0);
        QCOMPARE(p.elapsed(), 0);
        QCOMPARE(p.slider()->value(), 0);
        p.play();
        QCOMPARE(p.current_frame(), 0);
        QCOMPARE(p.elapsed(), 0);
    }

    void navigation_edges() {
        StepPlayer p;
        p.next_step();  // nothing loaded: nothing happens
        p.play();
        QVERIFY(!p.is_playing());
        Solution sol = two_step_solution();
        // The empty step still holds a place in the solution, so the verifying step becomes number
        // 3 although no frame has step_index 2.
        sol.steps.insert(1, SolutionStep(2, "", "explain", ""));  // yields no frames
        p.load_solution(sol);
        p.prev_step();
        QCOMPARE(p.current_frame(), 0);
        p.jump_to_step(2);  // a step without frames: the next step's first frame
        QCOMPARE(p.frames()[p.current_frame()].step_index, 3);
        // The counter and the board's caption count alike, by places in the solution.
        QCOMPARE(p.counter_label()->text(), QString("الخطوة \u200E3 / 3\u200E"));
        QVERIFY(p.visible_view()->toHtml().contains("3/3"));
        p.jump_to_step(99);
        QCOMPARE(p.current_frame(), p.frames().size() - 1);
        p.next_step();
        QCOMPARE(p.current_frame(), p.frames().size() - 1);
    }

    void clear_returns_to_empty() {
        StepPlayer p;
        p.load_solution(two_step_solution(), true);
        p.next_step();
        p.clear();
        QVERIFY(p.frames().isEmpty());
        QVERIFY(!p.is_playing());
        QCOMPARE(p.time_label()->text(), QString("0 / 0"));
        QCOMPARE(p.slider()->maximum(), 1);
        QVERIFY(p.counter_label()->text().isEmpty());
        QVERIFY(p.badge_label()->text().isEmpty());
        // next_step() had moved the display to the other view; clearing goes back to the first and
        // empties both, so no old text can fade in later.
        QVERIFY(p.visible_view() == p.view(0));
        QVERIFY(p.view(0)->toPlainText().isEmpty() && p.view(1)->toPlainText().isEmpty());
        QVERIFY(p.strip()->steps().isEmpty());
        QCOMPARE(p.board()->accent(), QColor("#4F8CFF"));
    }

    void autoplay_waits_for_first_clip() {
        Rig r;
        r.player.load_solution(two_step_solution(), true);
        QVERIFY(!r.player.is_playing());
        // One text for each entry of the step order: the problem, the two steps and the closing
        // frame. The index passed to ready is a place in that order.
        QCOMPARE(r.worker()->texts().size(), 4);
        r.lengths["/c0.wav"] = 1.3;
        emit r.worker()->ready(0, "/c0.wav");
        QVERIFY(r.player.is_playing());
        QCOMPARE(r.player.interval(), 2200);  // (1.3 + 0.9) s
        QVERIFY(r.audio->log.contains("source /c0.wav"));
        QCOMPARE(r.audio->log.last(), QString("play"));
    }

    void autoplay_never_starts_when_batch_ends_without_first_clip() {
        Rig r;
        QSignalSpy done(&r.player, &StepPlayer::all_voice_ready);
        r.player.load_solution(two_step_solution(), true);
        // A clip for a later step does not start playback, which opens with the problem and waits
        // for clip 0.
        emit r.worker()->ready(1, "/c1.wav");
        r.worker()->finish_now();
        QCOMPARE(done.size(), 1);
        QVERIFY(!r.player.is_playing());
        // The wish is dropped when the batch ends, so a clip arriving afterwards has no autoplay
        // left to trigger.
        QVERIFY(!r.player.autoplay_wished());
    }

    void waits_at_boundary_for_next_clip() {
        Rig r;
        // 1.3 s plus 0.9 s makes the problem frame 2200 ms, which is 55 ticks.
        r.lengths["/c0.wav"] = 1.3;
        r.lengths["/c1.wav"] = 3.1;
        r.player.load_solution(two_step_solution(), true);
        emit r.worker()->ready(0, "/c0.wav");
        QCOMPARE(r.run_frame(), 55);
        QCOMPARE(r.player.current_frame(), 0);  // held at the boundary
        QCOMPARE(r.player.awaiting_voice_step(), std::optional<int>(1));
        QCOMPARE(r.player.play_button()->text(), QString("⏳ تجهيز الصوت…"));
        // Waiting counts as playing although the timer is stopped, so is_playing() alone does not
        // tell whether frames advance.
        QVERIFY(r.player.is_playing());
        QVERIFY(!r.player.timer_running());
        emit r.worker()->ready(1, "/c1.wav");
        QVERIFY(r.player.timer_running());
        QCOMPARE(r.player.play_button()->text(), QString("⏸ إيقاف مؤقت"));
        // The previous frame runs its whole interval once more, then step 1 starts speaking.
        QCOMPARE(r.run_frame(), 55);
        QCOMPARE(r.player.current_frame(), 1);
        // The old clip is stopped before the source changes, and the position is set before play,
        // so step 1 is heard from its beginning.
        QCOMPARE(r.audio->log.mid(r.audio->log.size() - 4),
                 (QStringList{"stop", "source /c1.wav", "position 0", "play"}));
        QCOMPARE(r.player.interval(), 1550);  // 3.1 s clip: 1550, 1550, 900
    }

    void worker_end_releases_the_wait() {
        Rig r;
        r.lengths["/c0.wav"] = 1.3;
        r.player.load_solution(two_step_solution(), true);
        emit r.worker()->ready(0, "/c0.wav");
        r.run_frame();
        QVERIFY(r.player.awaiting_voice_step());
        // No further clip can come once the worker has ended, so a wait kept up here would never
        // finish.
        r.worker()->finish_now();
        QVERIFY(!r.player.awaiting_voice_step());
        r.run_frame();
        QCOMPARE(r.player.current_frame(), 1);
        // Once the worker has ended, clipless steps play on their timed defaults.
        r.run_frame();
        r.run_frame();
        QCOMPARE(r.player.current_frame(), 3);
        QVERIFY(!r.player.awaiting_voice_step());
    }

    void replaced_worker_is_ignored() {
        Rig r;
        r.player.load_solution(two_step_solution());
        FakeWorker* old = r.worker();
        r.player.set_voice_settings(true, "another voice");
        QCOMPARE(r.workers.size(), 2);
        QSignalSpy done(&r.player, &StepPlayer::all_voice_ready);
        // Signals from a replaced worker can still arrive. Its clip must not be stored, as it
        // would put the former voice under step 0 of the new batch.
        emit old->ready(0, "/old.wav");
        old->finish_now();
        QVERIFY(r.player.voice_paths().isEmpty());
        QCOMPARE(done.size(), 1);  // still announced
        emit r.worker()->ready(0, "/new.wav");
        QCOMPARE(r.player.voice_paths().value(0), QString("/new.wav"));
    }

    void slider_drag_records_pending_seek_until_clip_arrives() {
        Rig r;
        r.player.load_solution(two_step_solution());
        r.player.play();
        r.player._on_slider_move(2200 + 1000);  // 1 s into step 1, no clip yet
        QCOMPARE(r.player.current_frame(), 1);
        QCOMPARE(r.player.elapsed(), 1000);
        // The pending seek holds the step and the position on the whole timeline: 2200 ms of
        // problem plus 1000 ms. When the clip arrives, the step's start is taken off again, giving
        // position 1000.
        QCOMPARE(r.player.pending_voice_seek(), (std::optional<std::pair<int, qint64>>({1, 3200})));
        r.lengths["/c1.wav"] = 3.1;
        emit r.worker()->ready(1, "/c1.wav");
        QVERIFY(!r.player.pending_voice_seek());
        QCOMPARE(r.audio->log.mid(r.audio->log.size() - 3),
                 (QStringList{"source /c1.wav", "position 1000", "play"}));
    }

    void drag_beyond_spoken_part_stays_paused_at_clip_end() {
        Rig r;
        r.lengths["/c1.wav"] = 1.0;  // step 1 lasts 1900 ms: 900, 900, 900 (floor wins)
        r.player.load_solution(two_step_solution());
        emit r.worker()->ready(1, "/c1.wav");
        r.player.play();
        // This is 2300 ms into step 1, whose frames start at 0, 900 and 1800 ms, hence frame 3.
        // The speech ended at 1000 ms, so the audio is placed there and paused.
        r.player._on_slider_move(2200 + 1800 + 500);
        QCOMPARE(r.player.current_frame(), 3);
        QCOMPARE(r.audio->log.mid(r.audio->log.size() - 3),
                 (QStringList{"source /c1.wav", "position 1000", "pause"}));
    }

    void narration_toggle_pauses_and_resumes_at_position() {
        Rig r;
        r.lengths["/c0.wav"] = 2.0;
        r.player.load_solution(two_step_solution(), true);
        emit r.worker()->ready(0, "/c0.wav");
        for (int i = 0; i < 10; ++i) r.player._tick();
        r.player.toggle_voice();
        QCOMPARE(r.audio->log.last(), QString("pause"));
        QCOMPARE(r.player.voice_button()->text(), QString("🔇"));
        r.player.toggle_voice();
        QCOMPARE(r.player.voice_button()->text(), QString("🔊"));
        // Ten ticks of 40 ms put the frame at 400 ms, and the clip resumes there to stay in time
        // with the board.
        QCOMPARE(r.audio->log.mid(r.audio->log.size() - 3),
                 (QStringList{"source /c0.wav", "position 400", "play"}));
        QCOMPARE(r.workers.size(), 1);  // known clips: no new batch
    }

    void audio_failures_are_logged_not_raised() {
        Rig r;
        r.lengths["/c0.wav"] = 2.0;
        r.player.load_solution(two_step_solution(), true);
        // Cleared so that the check after the clip arrives proves that the player creates its
        // output at that point.
        r.audio = nullptr;
        emit r.worker()->ready(0, "/c0.wav");
        QVERIFY(r.audio);
        r.audio->fail = true;
        r.player.toggle_play();
        r.player.stop();
        r.player.play();
        // The playing state does not depend on the audio output, so the board goes on when sound
        // fails.
        QVERIFY(r.player.is_playing());
    }

    // Destroying a running thread aborts the process; the player lets its worker run on.
    void player_destroyed_while_narration_runs() {
        QPointer<FakeWorker> worker;
        auto* player = new StepPlayer(true);
        player->set_narration_worker_factory(
            [&worker](const QStringList&, const QString&, const QString&, QObject* parent) {
                // The worker starts out as the player's child, so the player has to detach it
                // before its own destruction, or Qt would delete the running thread along with it.
                worker = new FakeWorker({}, {}, {}, parent);
                return worker.data();
            });
        player->load_solution(two_step_solution());
        QVERIFY(worker && worker->isRunning());
        delete player;
        QVERIFY(worker);  // not destroyed with the player
        QVERIFY(worker->parent() == nullptr);
        // The QPointer turns null on deletion. The macro keeps the event loop running meanwhile,
        // which a deferred deletion needs.
        QTRY_VERIFY(!worker);  // it stops on the interruption request and deletes itself
    }

    void clip_durations_from_the_container() {
        QTemporaryDir dir;
        // One second of 8 kHz mono 16-bit silence.
        const int rate = 8000, bytes = rate * 2;
        QByteArray wav("RIFF");
        // Both helpers append the number's bytes as they lie in memory. RIFF fields are
        // little-endian, so this presumes a little-endian host.
        auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size leaves out the first 8 bytes of the file: 44 bytes of header less 8 is 36,
        // plus the samples.
        u32(36 + bytes);
        wav.append("WAVEfmt ");
        // The commas run the calls from left to right, which fixes the order of the fields. The
        // byte rate is rate * 2, so 16000 bytes of samples last exactly one second.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        wav.append("data");
        u32(bytes);
        wav.append(QByteArray(bytes, '\0'));
        QFile f(dir.filePath("one.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
        f.close();
        QCOMPARE(clip_duration_seconds(f.fileName()), 1.0);
        // A missing or unreadable file gives 0.0, the same value that stands for no clip in the
        // frame timing.
        QCOMPARE(clip_duration_seconds(dir.filePath("missing.wav")), 0.0);
        QFile junk(dir.filePath("junk.wav"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not audio at all");
        junk.close();
        QCOMPARE(clip_duration_seconds(junk.fileName()), 0.0);
    }

    void unreadable_clip_times_as_silent_step() {
        Rig r;
        r.player.load_solution(two_step_solution());
        // The path has no entry in lengths and reads as 0.0, so the step keeps its silent timing
        // instead of shrinking to the 900 ms floors.
        emit r.worker()->ready(1, "/broken.wav");
        QCOMPARE(r.player._step_frame_intervals(1), (QList<int>{2640, 2640, 1320}));
    }
};

// Supplies the application object that must exist before a test builds its first widget.
QTEST_MAIN(TestStepPlayer)
#include "test_step_player.moc"
