// The clip decoder reads WAV without the libav libraries and loads them for the first clip of
// another kind: a session that never meets an MP3 never maps them.
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "voice/clip_decoder.h"

using namespace qirvano::voice;

namespace {

// A 16-bit PCM WAV of the given length, as eSpeak NG writes one.
QByteArray pcm_wav(int rate, int channels, int frames) {
    const quint32 data_bytes = quint32(frames * channels * 2);
    QByteArray b;
    auto u32 = [&](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 4);
    };
    auto u16 = [&](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 2);
    };
    b.append("RIFF");
    u32(36 + data_bytes);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    b.append("data");
    u32(data_bytes);
    b.append(QByteArray(int(data_bytes), '\x01'));
    return b;
}

// Whether a library whose file name starts with the stem is mapped into this process, or
// nullopt where the process has no such account.
std::optional<bool> mapped(const QByteArray& stem) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = maps.readAll();
    return text.contains("/" + stem);
}

}  // namespace

class TestClipDecoder : public QObject {
    Q_OBJECT
private slots:
    // One process, in this order: the WAVs first, then the first MP3.
    void wav_clips_decode_without_libav_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("ms");
        QTest::newRow("espeak voice, mono 22050 Hz, one second") << 22050 << 1 << 22050 << 1000.0;
        QTest::newRow("offline voice, mono 16000 Hz, half a second") << 16000 << 1 << 8000 << 500.0;
        QTest::newRow("stereo 44100 Hz, a quarter second") << 44100 << 2 << 11025 << 250.0;
    }
    void wav_clips_decode_without_libav() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, frames);
        QFETCH(double, ms);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clip.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pcm_wav(rate, channels, frames));
        f.close();
        const DecodedClipPtr clip = decode_clip(path);
        QVERIFY(clip);
        QVERIFY(clip->whole);
        QCOMPARE(clip->channels, channels);
        QCOMPARE(clip->duration_ms(), ms);
        const std::optional<bool> libav = mapped("libavcodec");
        if (!libav) QSKIP("no /proc/self/maps here");
        QVERIFY2(!*libav, "a WAV clip loaded libavcodec");
        QVERIFY(!*mapped("libavformat"));
    }

    void first_mp3_loads_libav_and_decodes() {
        const DecodedClipPtr clip =
            decode_clip(QStringLiteral(QIRVANO_TEST_DATA "/data/tone_24k_mono.mp3"));
        QVERIFY(clip);
        QVERIFY(clip->whole);
        QCOMPARE(clip->sample_rate, 24000);
        QCOMPARE(clip->channels, 1);
        QVERIFY(clip->duration_ms() > 0);
        if (const std::optional<bool> libav = mapped("libavformat")) QVERIFY(*libav);
    }
};

QTEST_GUILESS_MAIN(TestClipDecoder)
#include "test_clip_decoder.moc"
