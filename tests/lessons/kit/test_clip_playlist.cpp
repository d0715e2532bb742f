// The playlist that waits for all of its clips: the delayed start, each clip's step with its
// length, superseded batches, a worker that ends with clips missing, unplayable clips, the
// close, and the clip lengths read from the files.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/lesson_dialog.h"
#include "support/fake_narration.h"
#include "support/lesson_narration.h"
#include "support/wav_files.h"
#include "ui/media_duration.h"

using namespace qirvano;
using namespace qirvano::kit;
using test_support::LessonNarration;

namespace {

// A lesson with nothing in it but the playlist and its two timers. Narration is switched on in its
// voice settings, and begin_run and end_run are made public so that the tests can drive runs
// themselves.
class PlaylistLesson : public LessonDialog {
public:
    explicit PlaylistLesson(QWidget* parent)
        : LessonDialog(parent, VoiceSettings{true, QStringLiteral("صوت"), QStringLiteral("edge")}) {}
    // All three are null until _build_ui has run. LessonDialog::create sees to that before it
    // returns, and the spies in Rig rely on it.
    ClipPlaylist* playlist = nullptr;
    RunTimer* start_timer = nullptr;
    RunTimer* gap_timer = nullptr;
    using LessonDialog::begin_run;
    using LessonDialog::end_run;

protected:
    void _build_ui() override {
        start_timer = make_run_timer(true);
        gap_timer = make_run_timer(true);
        playlist = new ClipPlaylist(runs(), narration(), clips(), start_timer, gap_timer, this);
        // A step without a playable clip lasts this long on gap_timer, in milliseconds.
        playlist->set_missing_clip_ms(2600);
        // Test clips do not exist: their names carry their lengths.
        playlist->set_length_reader([](const QString& path) {
            // "/c/3100.wav" has the base name "3100" and so a length of 3100.0 ms; a name that is
            // no number would give 0.
            return QFileInfo(path).baseName().toDouble();
        });
    }
};

// The member order matters: the fakes are in place before the lesson is created, and the spies
// need its playlist. The lesson is deleted in the destructor's body, while the fakes still exist.
struct Rig {
    LessonNarration fakes;
    PlaylistLesson* lesson = LessonDialog::create<PlaylistLesson>(nullptr);
    QSignalSpy ready{lesson->playlist, &ClipPlaylist::batch_ready};
    QSignalSpy steps{lesson->playlist, &ClipPlaylist::step_started};
    QSignalSpy finished{lesson->playlist, &ClipPlaylist::finished};
    ~Rig() { delete lesson; }

    // Each call begins a new run, which supersedes the one before. Returns the run's number, or -1
    // when the playlist refuses the batch.
    int prepare(int n) {
        const int run = lesson->begin_run();
        QStringList sentences;
        for (int i = 0; i < n; ++i) sentences << QStringLiteral("جملة %1").arg(i);
        if (!lesson->playlist->prepare(run, sentences, lesson->voice())) return -1;
        return run;
    }
    // The length travels in the file name: deliver(0, 3100) hands over "/c/3100.wav" for sentence
    // 0.
    void deliver(int i, int ms) { fakes.worker()->deliver_now(i, QStringLiteral("/c/%1.wav").arg(ms)); }
};

}  // namespace

class TestClipPlaylist : public QObject {
    Q_OBJECT
private slots:
    void plays_once_every_clip_is_in() {
        Rig r;
        const int run = r.prepare(3);
        QVERIFY(run > 0);
        // The clips come in the order 2, 0, 1, so readiness has to depend on all of them being in
        // and not on the last index.
        r.deliver(2, 1200);
        r.deliver(0, 3100);
        QVERIFY(r.ready.isEmpty());
        // A clip of length 0 still counts as delivered and completes the batch.
        r.deliver(1, 0);
        QCOMPARE(r.ready.size(), 1);
        QVERIFY(r.lesson->start_timer->isActive());
        QCOMPARE(r.lesson->start_timer->interval(), 200);
        QVERIFY(r.steps.isEmpty());

        r.lesson->start_timer->fire();
        QCOMPARE(r.steps.size(), 1);
        // The step carries the run, the clip's index, its length in milliseconds and whether there
        // is a clip to play.
        QCOMPARE(r.steps[0], (QList<QVariant>{run, 0, 3100.0, true}));
        QCOMPARE(r.fakes.audio()->played(), QStringList{"/c/3100.wav"});
        r.fakes.audio()->end_clip();
        // Length 0.0 with true is a real clip of no known duration; a missing clip has the same
        // length but false.
        QCOMPARE(r.steps[1], (QList<QVariant>{run, 1, 0.0, true}));
        r.fakes.audio()->end_clip();
        // The end of the last clip starts no fourth step but reports the batch finished.
        r.fakes.audio()->end_clip();
        QCOMPARE(r.steps.size(), 3);
        QCOMPARE(r.finished.size(), 1);
        QVERIFY(!r.lesson->playlist->playing());

        // Played again from the first clip.
        r.lesson->playlist->play(run);
        // The clips are kept after the end, so play starts step 0 at once, without another prepare
        // or the start timer.
        QCOMPARE(r.steps.size(), 4);
        QCOMPARE(r.steps[3][1].toInt(), 0);
    }

    void a_superseded_batch_is_never_counted() {
        Rig r;
        r.prepare(2);
        auto* old = r.fakes.worker();
        // Keeps the old worker going after it is interrupted, so that it can still deliver late.
        // It has to be fetched before the second prepare, after which worker() gives the new one.
        old->finish_on_interruption = false;
        const int run = r.prepare(2);
        old->deliver_now(0, QStringLiteral("/c/1.wav"));
        old->deliver_now(1, QStringLiteral("/c/1.wav"));
        // Indices 0 and 1 would fit the new batch as well, so only the worker or run they come
        // from can rule them out.
        QCOMPARE(r.lesson->playlist->clip_count(), 0);
        QVERIFY(r.ready.isEmpty());
        r.deliver(0, 10);
        r.deliver(1, 20);
        QCOMPARE(r.ready.size(), 1);
        QCOMPARE(r.ready[0][0].toInt(), run);
    }

    void a_worker_that_ends_short_still_plays() {
        Rig r;
        const int run = r.prepare(3);
        r.deliver(0, 1000);
        r.deliver(2, 900);
        // Clip 1 never came; the worker's end is what makes the batch ready with two clips of
        // three.
        r.fakes.worker()->finish_now();
        QCOMPARE(r.ready.size(), 1);
        r.lesson->start_timer->fire();
        r.fakes.audio()->end_clip();
        // The missing clip's step is timed.
        QCOMPARE(r.steps[1], (QList<QVariant>{run, 1, 0.0, false}));
        QVERIFY(r.lesson->gap_timer->isActive());
        QCOMPARE(r.lesson->gap_timer->interval(), 2600);
        // Stands in for the 2600 ms wait and moves on to clip 2.
        r.lesson->gap_timer->fire();
        QCOMPARE(r.steps[2], (QList<QVariant>{run, 2, 900.0, true}));
        r.fakes.audio()->end_clip();
        QCOMPARE(r.finished.size(), 1);
        QCOMPARE(r.fakes.audio()->played(), (QStringList{"/c/1000.wav", "/c/900.wav"}));
    }

    void an_unplayable_clip_counts_as_missing() {
        Rig r;
        r.prepare(2);
        r.deliver(0, 500);
        r.deliver(1, 600);
        r.lesson->start_timer->fire();
        // Step 0 was already announced when its clip fails, so the gap timer takes over the rest
        // of that step and its firing brings step 1, two steps in all.
        r.fakes.audio()->break_clip();
        QVERIFY(r.lesson->gap_timer->isActive());
        r.lesson->gap_timer->fire();
        QCOMPARE(r.steps.size(), 2);
    }

    void clearing_forgets_the_batch() {
        Rig r;
        r.prepare(2);
        r.deliver(0, 500);
        r.lesson->end_run();
        r.lesson->playlist->clear();
        // The worker is still there and delivers after the clear; the count must stay at 0 and not
        // go back up to 1.
        r.deliver(1, 600);
        QVERIFY(r.ready.isEmpty());
        QCOMPARE(r.lesson->playlist->clip_count(), 0);
    }

    void nothing_is_heard_after_the_close() {
        Rig r;
        const int run = r.prepare(2);
        r.deliver(0, 500);
        r.deliver(1, 600);
        QVERIFY(r.lesson->start_timer->isActive());
        // Closes the lesson without deleting it, as Rig owns it, so the timer and playlist can
        // still be called below.
        r.lesson->reject();
        QVERIFY(!r.lesson->start_timer->isActive());
        r.lesson->start_timer->fire();  // a start that fires late anyway
        // Even a direct play with the once valid run number must start no step.
        r.lesson->playlist->play(run);
        QVERIFY(r.steps.isEmpty());
        // The audio object may not exist at all when nothing was ever played.
        QVERIFY(!r.fakes.audio() || r.fakes.audio()->played().isEmpty());
    }

    void clip_lengths_come_from_the_files() {
        QTemporaryDir dir;
        auto wav = [&](const QString& name, int ms) {
            return test_support::write_silent_wav(dir.filePath(name), ms);
        };
        QCOMPARE(narration_clip_ms(wav(QStringLiteral("half.wav"), 500)), 500.0);
        // A readable file without sound is 0 ms long, while a missing or unreadable one falls back
        // to 3000 ms.
        QCOMPARE(narration_clip_ms(wav(QStringLiteral("empty.wav"), 0)), 0.0);
        QCOMPARE(narration_clip_ms(dir.filePath(QStringLiteral("missing.wav"))), 3000.0);
        QFile junk(dir.filePath(QStringLiteral("junk.wav")));
        junk.open(QIODevice::WriteOnly);
        junk.write("not audio at all");
        // Closing writes the buffered bytes out before the file is read by its name.
        junk.close();
        QCOMPARE(narration_clip_ms(junk.fileName()), 3000.0);
    }
};

QTEST_MAIN(TestClipPlaylist)
#include "test_clip_playlist.moc"
