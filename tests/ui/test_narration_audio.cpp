// The clip player every narration plays through: real clips (WAV and MP3) played to their
// end, unplayable ones reported, stop and pause, a sink thread that stops answering, and a few
// hundred loads beside busy threads with a watchdog that fails the run on a stall.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "support/wav_files.h"
#include "ui/media_duration.h"
#include "ui/narration_audio.h"
#include "voice/clip_decoder.h"

using namespace qirvano;

namespace {

// A 22050 Hz mono tone of `ms` milliseconds (seed sets the pitch: no two files alike).
QString write_tone_wav(const QString& path, int ms, int seed = 0) {
    test_support::write_silent_wav(path, ms);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return path;
    QByteArray bytes = f.readAll();
    for (int i = 44; i + 1 < bytes.size(); i += 2) {
        const auto v = qint16(6000 * std::sin((i / 2) * (0.03 + seed * 1e-4)));
        bytes[i] = char(v & 0xff);
        bytes[i + 1] = char((v >> 8) & 0xff);
    }
    f.seek(0);
    f.write(bytes);
    return path;
}

QString mp3_fixture() { return QStringLiteral(QIRVANO_VOICE_TEST_DATA "/tone_24k_mono.mp3"); }

// Spins on n threads until destroyed: every core busy, as on a laptop doing other work.
struct BusyThreads {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit BusyThreads(int n) {
        for (int i = 0; i < n; ++i)
            threads.emplace_back([this] {
                volatile double x = 1.0;
                while (!stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 5000; ++k) x = x * 1.0000001 + 1e-9;
            });
    }
    ~BusyThreads() {
        stop = true;
        for (auto& t : threads) t.join();
    }
};

// Ends the test program with a failure when the load under way has not moved for 20 s: a
// window frozen in a load never comes back to report it itself.
struct StallWatchdog {
    std::atomic<int> load{0};
    std::atomic<long long> since{0};
    std::atomic<bool> stop{false};
    std::thread thread;
    static long long now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void progress(int i) {
        load = i;
        since = now();
    }
    StallWatchdog() {
        since = now();
        thread = std::thread([this] {
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!stop && now() - since > 20000)
                    qFatal("clip load %d made no progress for 20 s", load.load());
            }
        });
    }
    ~StallWatchdog() {
        stop = true;
        thread.join();
    }
};

}  // namespace

class TestNarrationAudio : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _dir;
    QString path(const QString& name) const { return _dir.filePath(name); }

private slots:
    void clips_play_to_their_end_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<double>("length_ms");
        QTest::newRow("eSpeak-like WAV")
            << write_tone_wav(path(QStringLiteral("tone.wav")), 300) << 300.0;
        QTest::newRow("online voice MP3") << mp3_fixture() << 0.0;  // length checked apart
        QTest::newRow("WAV under an MP3 name, as the system voice writes")
            << write_tone_wav(path(QStringLiteral("sapi.mp3")), 200) << 200.0;
    }
    void clips_play_to_their_end() {
        QFETCH(QString, clip);
        QFETCH(double, length_ms);
        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        QSignalSpy invalid(&audio, &NarrationAudio::clip_invalid);
        audio.set_source(clip);
        if (length_ms > 0) QCOMPARE(audio.length_ms(), length_ms);
        else QVERIFY(audio.length_ms() > 500 && audio.length_ms() < 700);  // a 0.6 s tone
        QCOMPARE(audio.length_ms(), narration_clip_ms(clip));
        audio.play();
        QVERIFY(audio.playing());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QVERIFY(!audio.playing());
        QCOMPARE(invalid.size(), 0);
        QCOMPARE(audio.position_ms(), qint64(audio.length_ms()));
        // Played again it starts from the top and ends once more.
        audio.play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
    }

    void unplayable_clips_are_reported_data() {
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("noise") << QByteArray(4000, 'x');
        QTest::newRow("RIFF header and nothing else") << QByteArray("RIFF\x24\0\0\0WAVE", 12);
    }
    void unplayable_clips_are_reported() {
        QFETCH(QByteArray, content);
        const QString clip = path(QStringLiteral("bad_%1.wav").arg(QTest::currentDataTag()));
        if (!content.isNull()) {
            QFile f(clip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        QSignalSpy invalid(&audio, &NarrationAudio::clip_invalid);
        audio.set_source(clip);
        audio.play();
        QVERIFY(!audio.playing());
        QTRY_COMPARE_WITH_TIMEOUT(invalid.size(), 1, 20000);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(narration_clip_ms(clip), 3000.0);
        QCOMPARE(clip_duration_seconds(clip), 0.0);
    }

    // A clip stopped (or replaced) never reports an end: the end that comes is the later clip's.
    void stopped_clip_never_ends() {
        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        audio.set_source(write_tone_wav(path(QStringLiteral("short.wav")), 40));
        audio.play();
        audio.stop();
        QVERIFY(!audio.playing());
        audio.set_source(write_tone_wav(path(QStringLiteral("replaced.wav")), 40, 1));
        audio.play();
        const QString last = write_tone_wav(path(QStringLiteral("last.wav")), 300, 2);
        audio.set_source(last);
        audio.play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QCOMPARE(audio.position_ms(), qint64(300));
        QVERIFY(!audio.playing());
    }

    // Paused, the clip stays where it was while another clip plays through; resumed, it ends.
    void paused_clip_waits_and_resumes() {
        SinkNarrationAudio audio;
        SinkNarrationAudio other;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        QSignalSpy other_ended(&other, &NarrationAudio::clip_ended);
        audio.set_source(write_tone_wav(path(QStringLiteral("paused.wav")), 400));
        audio.play();
        audio.pause();
        QVERIFY(!audio.playing());
        const qint64 at = audio.position_ms();
        other.set_source(write_tone_wav(path(QStringLiteral("meanwhile.wav")), 450, 3));
        other.play();
        QTRY_COMPARE_WITH_TIMEOUT(other_ended.size(), 1, 20000);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(audio.position_ms(), at);
        audio.play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
    }

    // A position asked for before play is where the clip starts; one past the end is its end.
    void position_before_play() {
        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        audio.set_source(write_tone_wav(path(QStringLiteral("seek.wav")), 500));
        audio.set_position(450);
        QCOMPARE(audio.position_ms(), qint64(450));
        audio.set_position(9000);
        QCOMPARE(audio.position_ms(), qint64(500));
        audio.set_position(450);
        audio.play();
        QVERIFY(audio.position_ms() >= 450);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
    }

    // The sink's thread busy for ever (as a sound server that stops answering leaves it): the
    // clip still ends, on the clock, and the next clip plays on a fresh thread.
    void stuck_sink_thread_never_holds_a_clip() {
        auto release = std::make_shared<std::atomic<bool>>(false);
        SinkNarrationAudio::occupy_sink_thread_for_tests(release);
        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        audio.set_source(write_tone_wav(path(QStringLiteral("stuck.wav")), 100));
        audio.play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        QVERIFY(audio.silent());
        audio.set_source(write_tone_wav(path(QStringLiteral("after.wav")), 100, 4));
        audio.play();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        *release = true;
    }

    // A few hundred short clips loaded one after another with twelve busy threads beside the
    // player, every other one stopped early and every one a different file; the watchdog ends
    // the program should any load stall.
    void hundreds_of_loads_under_load() {
        QStringList clips;
        for (int i = 0; i < 300; ++i)
            clips << write_tone_wav(path(QStringLiteral("load_%1.wav").arg(i)), 10, i);
        SinkNarrationAudio audio;
        int ends = 0;
        int invalid = 0;
        connect(&audio, &NarrationAudio::clip_ended, this, [&] { ++ends; });
        connect(&audio, &NarrationAudio::clip_invalid, this, [&] { ++invalid; });
        StallWatchdog watchdog;
        BusyThreads busy(12);
        int expected_ends = 0;
        for (int i = 0; i < clips.size(); ++i) {
            watchdog.progress(i);
            audio.stop();
            audio.set_source(clips[i]);
            audio.set_position(0);
            audio.play();
            if (i % 2) continue;  // replaced by the next load at once
            ++expected_ends;
            while (ends < expected_ends && invalid == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QCOMPARE(invalid, 0);
        QCOMPARE(ends, expected_ends);
    }
};

QTEST_MAIN(TestNarrationAudio)
#include "test_narration_audio.moc"
