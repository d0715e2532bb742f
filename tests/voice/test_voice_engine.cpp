// The voice engine's choices: catalogue, cache names, fallback chains and the probe memo,
// run with stand-in engines so every branch is reachable on any machine.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "core/paths.h"
#include "voice/cache.h"
#include "voice/clip_decoder.h"
#include "voice/tts.h"

using namespace qirvano::voice;

namespace {

// A 22050 Hz mono 16-bit WAV of `bytes` bytes in all (its header announcing what follows it),
// or that many bytes of nothing when that is too few for a header.
QByteArray wav_of_size(int bytes) {
    if (bytes < 44) return QByteArray(bytes, '\0');
    // A sample takes two bytes, so an odd data size is rounded down and the file comes out one
    // byte shorter than asked. For 2000 bytes: 1956 of data, 978 samples.
    const quint32 data = quint32(bytes - 44) & ~1u;
    QByteArray out("RIFF");
    // Both helpers append the integer's bytes as they lie in memory, which gives WAV's
    // little-endian fields on a little-endian machine.
    auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's header make 36. A 2000-byte clip announces 1992.
    u32(36 + data);
    out.append("WAVEfmt ");
    // In order: fmt chunk size, PCM, one channel, sample rate, bytes per second (22050 * 2), bytes
    // per frame, bits per sample. A change to the rate or the sample width has to be carried into
    // the derived fields too.
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    out.append("data");
    u32(data);
    // The samples form a rising ramp instead of silence. The mask keeps them within 0..16383, so
    // they stay positive as signed 16-bit values; at i = 443 the product 16391 wraps to 7.
    for (quint32 i = 0; i < data / 2; ++i) u16(quint16((i * 37) & 0x3fff));
    return out;
}

// An unreadable file and an empty one both give an empty array, so a caller that depends on the
// content has to check its size.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a clip of `bytes` bytes (or the given content, or throws) and counts its calls per
// voice id.
struct FakeLog {
    QStringList calls;  // "<engine>:<voice id>:<sentence>"
};

// The log is held through a shared pointer because the engine owns its synthesizers and may
// destroy them before the test reads the calls.
class FakeSynth : public SpeechSynthesizer {
public:
    FakeSynth(QString name, std::shared_ptr<FakeLog> log, int bytes = 2000, bool throws = false)
        : name_(std::move(name)), log_(std::move(log)), bytes_(bytes), throws_(throws) {}
    void synthesize(const QString& sentence, const QString& voice_id,
                    const QString& out_path) override {
        // Logged before anything is written, so an attempt that goes on to fail still counts.
        log_->calls << name_ + QLatin1Char(':') + voice_id + QLatin1Char(':') + sentence;
        QFile f(out_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The test is for null, not for empty: a content that is set but has no bytes would be
        // written as a zero-length file.
        f.write(content.isNull() ? wav_of_size(bytes_) : content);
        f.close();
        // The throw comes after a complete clip has been written and closed, so the engine has to
        // go by the exception and can't rely on the file looking bad.
        if (throws_) throw std::runtime_error("stand-in failure");
    }

    // Set on the object before it is handed to the backends; the sizes given to the constructor
    // then no longer matter.
    QByteArray content;  // written instead of a clip of `bytes` when set

private:
    QString name_;
    std::shared_ptr<FakeLog> log_;
    int bytes_;
    bool throws_;
};

struct Setup {
    bool online = true;
    int edge_bytes = 2000, piper_bytes = 2000, espeak_bytes = 2000, sys_bytes = 2000;
    bool espeak_present = true;
};

// Every engine built here uses the same cache directory on disk, so a second one made within a
// case sees the files of the first. What differs between them is the setup and, if the caller
// passes another, the log.
std::unique_ptr<VoiceEngine> make_engine(const Setup& s, std::shared_ptr<FakeLog> log,
                                         bool enabled = true) {
    VoiceBackends b;
    // The value is copied into the lambda, since the engine calls it after this function has
    // returned and `s` is often a temporary.
    b.online_available = [online = s.online] { return online; };
    b.make_online = [log, bytes = s.edge_bytes]() -> std::unique_ptr<SpeechSynthesizer> {
        return std::make_unique<FakeSynth>("edge", log, bytes);
    };
    b.piper = std::make_unique<FakeSynth>("piper", log, s.piper_bytes);
    b.espeak = std::make_unique<FakeSynth>("espeak", log, s.espeak_bytes);
    b.espeak_available = s.espeak_present;
    b.sysvoice = std::make_unique<FakeSynth>("sysvoice", log, s.sys_bytes);
    return std::make_unique<VoiceEngine>(enabled, std::move(b));
}

// An id missing from the catalogue gives an empty name, which the engine takes as the default
// voice. A misspelt id in a test therefore speaks with ar-SA-HamedNeural instead of failing here.
QString display_of(const QString& engine_voice) {
    for (const auto& e : VOICE_CATALOG)
        if (e.engine_voice == engine_voice) return e.display;
    return {};
}

// Backends whose online voice and eSpeak NG both make the given clip.
VoiceBackends backends_making(const QByteArray& made, const std::shared_ptr<FakeLog>& log) {
    VoiceBackends b;
    b.online_available = [] { return true; };
    // The online synthesizer comes from a factory, not as an object, because the engine builds it
    // when first needed. `made` is captured by value to last as long as the factory does.
    b.make_online = [log, made]() -> std::unique_ptr<SpeechSynthesizer> {
        auto synth = std::make_unique<FakeSynth>("edge", log);
        synth->content = made;
        return synth;
    };
    auto espeak = std::make_unique<FakeSynth>("espeak", log);
    espeak->content = made;
    b.espeak = std::move(espeak);
    b.espeak_available = true;
    return b;
}

}  // namespace

// Qt Test runs the private slots in order of declaration on one object, calling a slot once per
// row of its `_data` partner. The cache directory and the remembered probe answer outlive a single
// case, so cases use new sentences and reset the probe where it matters.
class TestVoiceEngine : public QObject {
    Q_OBJECT

private:
    // Grows through the whole run and isn't reset between cases or rows. A repeated sentence could
    // hit a file cached earlier, and the call counts would then come out too low.
    int sentence_counter_ = 0;
    // A sentence no earlier case has cached.
    QString fresh() { return QStringLiteral("جملة رقم %1").arg(++sentence_counter_); }

private slots:
    // Each run starts from an empty cache: the private per-user root outlives a run.
    void initTestCase() {
        // Runs once before the first case, not before each one, so clips made by one case are
        // still there for the next. The piper_voices folder is made again empty, while the voice
        // folder is just removed.
        QDir(QDir(qirvano::paths::cache_dir()).filePath("voice")).removeRecursively();
        QDir(QDir(qirvano::paths::cache_dir()).filePath("piper_voices")).removeRecursively();
        QDir().mkpath(QDir(qirvano::paths::cache_dir()).filePath("piper_voices"));
    }

    void catalogue() {
        QCOMPARE(VOICE_CATALOG.size(), 20);
        QCOMPARE(VOICE_NAMES.size(), 20);
        QCOMPARE(DEFAULT_VOICE_DISPLAY, QStringLiteral("أ. حامد (السعودية - فصحى احترافي)"));
        // The name holds an invisible left-to-right mark (U+200E) after the parenthesis. Lookup
        // goes by the display name, so an edit that drops the mark makes a different name.
        QCOMPARE(VOICE_CATALOG[16].display,
                 QStringLiteral("كريم (الأردن - Piper)\u200E - ar_JO-kareem-low"));
        QCOMPARE(VOICE_CATALOG[19].engine, QStringLiteral("sysvoice"));
        QCOMPARE(resolve_voice(VOICE_NAMES[18])->engine_voice, QStringLiteral("ar"));
        // The beginning of a display name is not enough: resolving needs the full text, and
        // anything else gives no value.
        QVERIFY(!resolve_voice(QStringLiteral("أ. حامد")).has_value());
        for (int i = 0; i < VOICE_CATALOG.size(); ++i)
            QCOMPARE(VOICE_NAMES[i], VOICE_CATALOG[i].display);
    }

    void cache_names_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("expected");
        // md5("helloespeak") and md5("مرحباedgear-SA-HamedNeural"), first 12 hex digits.
        QTest::newRow("espeak tag")
            << "hello"
            << "espeak"
            << ".wav"
            << QString::fromLatin1(QCryptographicHash::hash("helloespeak", QCryptographicHash::Md5)
                                       .toHex()
                                       .left(12)) +
                   ".wav";
        // The expected name is written out instead of being hashed here as in the row above:
        // 900150983cd2 starts the well-known MD5 of "abc". It would catch a mistake that both
        // sides of a computed comparison share.
        QTest::newRow("known digest") << ""
                                      << "abc"
                                      << ".mp3"
                                      << "900150983cd2.mp3";
    }
    void cache_names() {
        QFETCH(QString, sentence);
        QFETCH(QString, tag);
        QFETCH(QString, ext);
        QFETCH(QString, expected);
        QCOMPARE(cache_file_name(sentence, tag, ext), expected);
    }

    void file_names_per_engine_data() {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("ext");
        QTest::newRow("online") << display_of("ar-EG-ShakirNeural") << "edgear-EG-ShakirNeural"
                                << ".mp3";
        QTest::newRow("piper") << display_of("ar_JO-kareem-medium") << "piperar_JO-kareem-medium"
                               << ".wav";
        QTest::newRow("espeak") << display_of("ar") << "espeak"
                                << ".wav";
        QTest::newRow("sysvoice") << display_of("default") << "sysvoice"
                                  << ".mp3";
    }
    void file_names_per_engine() {
        QFETCH(QString, voice);
        QFETCH(QString, tag);
        QFETCH(QString, ext);
        auto log = std::make_shared<FakeLog>();
        auto engine = make_engine({}, log);
        const QString s = fresh();
        const auto path = engine->speak(s, voice);
        QVERIFY(path.has_value());
        QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(s, tag, ext));
        QCOMPARE(QFileInfo(*path).absolutePath(),
                 QFileInfo(engine->cache_dir()).absoluteFilePath());
        QVERIFY(QFileInfo(*path).size() > 500);
        // Nothing of the temporary write is left beside it.
        const QStringList parts =
            QDir(engine->cache_dir()).entryList({QStringLiteral("*.part-*")}, QDir::Files);
        QVERIFY2(parts.isEmpty(), qPrintable(parts.join(',')));
    }

    void default_voice_fallback_data() {
        QTest::addColumn<QString>("voice");
        QTest::newRow("empty name") << QString();
        QTest::newRow("unknown name") << QStringLiteral("صوت غير موجود");
    }
    void default_voice_fallback() {
        QFETCH(QString, voice);
        auto log = std::make_shared<FakeLog>();
        auto engine = make_engine({}, log);
        const QString s = fresh();
        QVERIFY(engine->speak(s, voice).has_value());
        // Comparing the whole list also proves that a single attempt was made, with no other voice
        // tried first.
        QCOMPARE(log->calls, QStringList{QStringLiteral("edge:ar-SA-HamedNeural:") + s});
    }

    void disabled_or_empty_gives_none() {
        auto log = std::make_shared<FakeLog>();
        // The count is taken before any speaking, and the comparison at the end shows that neither
        // refusal left a file behind.
        const int before = QDir(make_engine({}, log)->cache_dir()).count();
        QVERIFY(!make_engine({}, log, false)->speak(fresh(), DEFAULT_VOICE_DISPLAY));
        QVERIFY(!make_engine({}, log)->speak(QString(), DEFAULT_VOICE_DISPLAY));
        QVERIFY(log->calls.isEmpty());
        QCOMPARE(QDir(make_engine({}, log)->cache_dir()).count(), before);
    }

    void cache_hit_and_small_file() {
        auto log = std::make_shared<FakeLog>();
        auto engine = make_engine({}, log);
        const QString s = fresh();
        const QString voice = display_of("ar-SY-LaithNeural");
        const auto first = engine->speak(s, voice);
        QVERIFY(first);
        QCOMPARE(log->calls.size(), 1);
        // A second engine (another batch) finds the file without synthesis.
        QCOMPARE(make_engine({}, log)->speak(s, voice), first);
        QCOMPARE(log->calls.size(), 1);
        // A file of 500 bytes or less does not count and is made anew.
        QFile f(*first);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Exactly the limit: 500 bytes must still be refused, and 501 would be the first size to
        // get past this check.
        f.write(QByteArray(500, 'x'));
        f.close();
        QCOMPARE(engine->speak(s, voice), first);
        QCOMPARE(log->calls.size(), 2);
        // Back at the full 2000 bytes, so the new clip has replaced the stub under the same path.
        QCOMPARE(QFileInfo(*first).size(), 2000);
    }

    // What a cached clip may have become (a copy cut short, a disk's garbage) and whether the
    // next lookup takes it as it is or makes the clip again.
    void damaged_cached_clip_is_made_again_data() {
        QTest::addColumn<QString>("voice_id");
        QTest::addColumn<QByteArray>("made");     // what the engine writes
        QTest::addColumn<QByteArray>("damaged");  // what the cache holds at the next lookup
        QTest::addColumn<bool>("made_again");
        const QByteArray wav = wav_of_size(6000);
        const QByteArray mp3 = read_file(QStringLiteral(QIRVANO_TEST_DATA "/data/tone_24k_mono.mp3"));
        // Makes sure the sample was found and is long enough for the 1000-byte cut below to remove
        // something.
        QVERIFY(mp3.size() > 2000);
        QTest::newRow("whole WAV is reused") << "ar" << wav << wav << false;
        // 1000 bytes is well over the 500-byte limit, so size alone would let this through. What
        // gives it away is a header announcing 5956 bytes of data with 956 present.
        QTest::newRow("WAV cut to 1000 bytes") << "ar" << wav << wav.left(1000) << true;
        // 5955 of the 5956 announced data bytes remain, so a single missing byte is enough to have
        // the clip made again.
        QTest::newRow("WAV cut inside its last sample") << "ar" << wav << wav.left(5999) << true;
        QTest::newRow("WAV of noise") << "ar" << wav << QByteArray(6000, 'x') << true;
        QTest::newRow("whole MP3 is reused") << "ar-SA-HamedNeural" << mp3 << mp3 << false;
        QTest::newRow("MP3 cut to 1000 bytes")
            << "ar-SA-HamedNeural" << mp3 << mp3.left(1000) << true;
        QTest::newRow("MP3 cut near its end")
            << "ar-SA-HamedNeural" << mp3 << mp3.left(mp3.size() - 7) << true;
        QTest::newRow("MP3 of noise") << "ar-SA-HamedNeural" << mp3 << QByteArray(3000, 'x') << true;
    }
    void damaged_cached_clip_is_made_again() {
        QFETCH(QString, voice_id);
        QFETCH(QByteArray, made);
        QFETCH(QByteArray, damaged);
        QFETCH(bool, made_again);
        auto log = std::make_shared<FakeLog>();
        VoiceEngine engine(true, backends_making(made, log));
        const QString s = fresh();
        const auto first = engine.speak(s, display_of(voice_id));
        QVERIFY(first);
        QCOMPARE(read_file(*first), made);
        QCOMPARE(log->calls.size(), 1);
        {
            // The inner scope closes the file, which flushes the damaged bytes to disk before the
            // next lookup reads them.
            QFile f(*first);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        const auto again = engine.speak(s, display_of(voice_id));
        QCOMPARE(again, first);
        // The path and the final content are the same whether the clip was reused or made anew;
        // the number of calls is what tells the two apart.
        QCOMPARE(log->calls.size(), made_again ? 2 : 1);
        QCOMPARE(read_file(*again), made);
    }

    // A new clip is decoded once on its way into the cache, and that one decoding serves its
    // length and its playback; memory holds one copy of it, under the cache's name.
    void new_clip_is_decoded_once_data() {
        QTest::addColumn<QString>("voice_id");
        QTest::addColumn<QByteArray>("made");
        QTest::newRow("offline WAV") << "ar" << wav_of_size(6000);
        QTest::newRow("online MP3")
            << "ar-SA-HamedNeural"
            << read_file(QStringLiteral(QIRVANO_TEST_DATA "/data/tone_24k_mono.mp3"));
    }
    void new_clip_is_decoded_once() {
        QFETCH(QString, voice_id);
        QFETCH(QByteArray, made);
        auto log = std::make_shared<FakeLog>();
        VoiceEngine engine(true, backends_making(made, log));
        // The counters run on for the whole process, so the case compares differences and not
        // absolute values.
        const DecoderCounts before = decoder_counts();
        const auto path = engine.speak(fresh(), display_of(voice_id));
        QVERIFY(path);
        QCOMPARE(log->calls.size(), 1);
        // The player reads the clip's length, then loads it to play.
        const DecodedClipPtr for_length = decode_clip(*path);
        const DecodedClipPtr for_playing = decode_clip(*path);
        QVERIFY(for_length && for_length->whole && for_length->frames() > 0);
        // Equal pointers mean that both requests got the same decoded object, not two decodings
        // with equal samples.
        QCOMPARE(for_playing, for_length);
        const DecoderCounts after = decoder_counts();
        // Covers the speak call and both decode_clip calls together: the check made before the
        // clip enters the cache is the decoding that the later two reuse.
        QCOMPARE(after.decodings - before.decodings, 1);
        QCOMPARE(after.remembered - before.remembered, 1);
    }

    // A clip the engine leaves cut short (its header announcing more than it wrote) never
    // takes the cache's name: the lookup falls to the next engine, and nothing is left behind.
    void clip_written_short_is_not_kept() {
        auto log = std::make_shared<FakeLog>();
        VoiceBackends b;
        auto piper = std::make_unique<FakeSynth>("piper", log);
        // The header announces 5956 bytes of data and 2956 follow. At 3000 bytes the file passes
        // the size limit, so it has to be refused for being incomplete.
        piper->content = wav_of_size(6000).left(3000);
        b.piper = std::move(piper);
        b.espeak = std::make_unique<FakeSynth>("espeak", log, 4000);
        b.espeak_available = true;
        // No online parts are set, since a medium Piper voice goes from Piper straight to eSpeak
        // NG.
        VoiceEngine engine(true, std::move(b));
        const QString s = fresh();
        const auto path = engine.speak(s, display_of("ar_JO-kareem-medium"));
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(s, "espeak", ".wav"));
        QVERIFY(!QFileInfo::exists(engine.cache_path(s, "piperar_JO-kareem-medium", ".wav")));
        QCOMPARE(log->calls.size(), 2);
        const QStringList parts =
            QDir(engine.cache_dir()).entryList({QStringLiteral("*.part-*")}, QDir::Files);
        QVERIFY2(parts.isEmpty(), qPrintable(parts.join(',')));
    }

    void voice_id_in_names() {
        auto log = std::make_shared<FakeLog>();
        auto engine = make_engine({}, log);
        const QString s = fresh();
        const auto a = engine->speak(s, display_of("ar-SA-HamedNeural"));
        const auto b = engine->speak(s, display_of("ar-AE-FatimaNeural"));
        // The sentence is the same, so the names differ through the voice id in the tag. Without
        // it the second voice would be served the first one's clip.
        QVERIFY(a && b && *a != *b);
        // eSpeak NG and the system voice name their files by the sentence alone.
        const auto e = engine->speak(s, display_of("ar"));
        QCOMPARE(QFileInfo(*e).fileName(), cache_file_name(s, "espeak", ".wav"));
    }

    void chains_data() {
        QTest::addColumn<QString>("voice_id");
        QTest::addColumn<bool>("online");
        // 0 writes an empty file and 100 a well-formed but too small WAV; both count as that
        // engine failing.
        QTest::addColumn<QList<int>>("bytes");  // edge, piper, espeak, sysvoice
        QTest::addColumn<QStringList>("engines_tried");
        QTest::addColumn<QString>("winner");  // empty: none
        const QList<int> all_good{2000, 2000, 2000, 2000};
        QTest::newRow("online ok") << "ar-SA-HamedNeural" << true << all_good
                                   << QStringList{"edge:ar-SA-HamedNeural"} << "edge";
        // With a negative probe the online engine isn't attempted at all, so "edge" is missing
        // from the calls. In the next row the probe says yes and the attempt itself fails.
        QTest::newRow("probe says no: low piper voice")
            << "ar-SA-HamedNeural" << false << all_good << QStringList{"piper:ar_JO-kareem-low"}
            << "piper";
        QTest::newRow("online fails: piper")
            << "ar-SA-HamedNeural" << true << QList<int>{100, 2000, 2000, 2000}
            << QStringList{"edge:ar-SA-HamedNeural", "piper:ar_JO-kareem-low"} << "piper";
        QTest::newRow("online chain to sysvoice")
            << "ar-SA-HamedNeural" << true << QList<int>{0, 0, 0, 2000}
            << QStringList{"edge:ar-SA-HamedNeural", "piper:ar_JO-kareem-low", "espeak:ar",
                           "sysvoice:default"}
            << "sysvoice";
        QTest::newRow("online chain ends with none")
            << "ar-SA-HamedNeural" << false << QList<int>{0, 0, 0, 0}
            << QStringList{"piper:ar_JO-kareem-low", "espeak:ar", "sysvoice:default"} << "";
        // The low Piper voice stands in for online voices; a chosen Piper voice that fails isn't
        // replaced by another Piper voice.
        QTest::newRow("medium piper falls to espeak, not low piper")
            << "ar_JO-kareem-medium" << true << QList<int>{2000, 0, 2000, 2000}
            << QStringList{"piper:ar_JO-kareem-medium", "espeak:ar"} << "espeak";
        QTest::newRow("espeak has no fallback")
            << "ar" << true << QList<int>{2000, 2000, 0, 2000} << QStringList{"espeak:ar"} << "";
        QTest::newRow("sysvoice has no fallback")
            << "default" << true << QList<int>{2000, 2000, 2000, 0}
            << QStringList{"sysvoice:default"} << "";
    }
    void chains() {
        QFETCH(QString, voice_id);
        QFETCH(bool, online);
        QFETCH(QList<int>, bytes);
        QFETCH(QStringList, engines_tried);
        QFETCH(QString, winner);
        auto log = std::make_shared<FakeLog>();
        Setup s;
        s.online = online;
        s.edge_bytes = bytes[0];
        s.piper_bytes = bytes[1];
        s.espeak_bytes = bytes[2];
        s.sys_bytes = bytes[3];
        auto engine = make_engine(s, log);
        const QString sentence = fresh();
        const auto path = engine->speak(sentence, display_of(voice_id));
        QStringList tried;
        // Keeps the first two fields and drops the sentence: "piper:ar_JO-kareem-low:<sentence>"
        // becomes "piper:ar_JO-kareem-low".
        for (const auto& c : log->calls) tried << c.section(':', 0, 1);
        QCOMPARE(tried, engines_tried);
        if (winner.isEmpty()) {
            QVERIFY(!path);
        } else {
            QVERIFY(path);
            // The winner is the last engine called, so Piper's voice id is read from the last
            // call. It can differ from the one asked for: ar-SA-HamedNeural ends up as
            // ar_JO-kareem-low.
            const QString tag = winner == "edge"    ? "edge" + voice_id
                                : winner == "piper" ? "piper" + log->calls.last().section(':', 1, 1)
                                                    : winner;
            const QString ext = (winner == "edge" || winner == "sysvoice") ? ".mp3" : ".wav";
            QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(sentence, tag, ext));
        }
        // Whatever failed left nothing under a real or a temporary name.
        for (const QString& f : QDir(engine->cache_dir()).entryList(QDir::Files))
            QVERIFY2(!f.contains(".part-"), qPrintable(f));
    }

    void probe_no_skips_cached_online_file() {
        auto log = std::make_shared<FakeLog>();
        const QString s = fresh();
        const QString voice = display_of("ar-SA-HamedNeural");
        QVERIFY(make_engine({}, log)->speak(s, voice));  // cached online file now exists
        Setup offline;
        offline.online = false;
        // The probe's answer comes before the cache: the online clip for this sentence is on disk,
        // yet the lookup goes to Piper.
        const auto path = make_engine(offline, log)->speak(s, voice);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(s, "piperar_JO-kareem-low", ".wav"));
    }

    void failing_engine_leaves_nothing() {
        auto log = std::make_shared<FakeLog>();
        VoiceBackends b;
        b.online_available = [] { return true; };
        b.make_online = [log]() -> std::unique_ptr<SpeechSynthesizer> {
            // 5000 bytes is a whole, acceptable clip, so the exception is the sole sign of
            // failure. With no other backend set, the result must be none, and the exception must
            // not leave speak().
            return std::make_unique<FakeSynth>("edge", log, 5000, true);
        };
        VoiceEngine engine(true, std::move(b));
        const QString s = fresh();
        QVERIFY(!engine.speak(s, DEFAULT_VOICE_DISPLAY));
        QCOMPARE(log->calls.size(), 1);
        QVERIFY(!QFileInfo::exists(engine.cache_path(s, "edgear-SA-HamedNeural", ".mp3")));
    }

    void missing_espeak_program_gives_none_even_with_cache() {
        auto log = std::make_shared<FakeLog>();
        const QString s = fresh();
        QVERIFY(make_engine({}, log)->speak(s, display_of("ar")));
        Setup missing;
        missing.espeak_present = false;
        // The clip made just above is still cached, so this shows that the program's presence is
        // checked before the cache is consulted.
        QVERIFY(!make_engine(missing, log)->speak(s, display_of("ar")));
    }

    void online_client_loaded_once() {
        // Declared before the engine, whose factory refers to it, so it is destroyed after the
        // engine.
        int builds = 0;
        VoiceBackends b;
        b.online_available = [] { return true; };
        b.make_online = [&builds]() -> std::unique_ptr<SpeechSynthesizer> {
            ++builds;
            // A factory that yields nothing counts as the one attempt: the second sentence finds
            // no client either and doesn't call the factory again.
            return nullptr;
        };
        VoiceEngine engine(true, std::move(b));
        QVERIFY(!engine.speak(fresh(), DEFAULT_VOICE_DISPLAY));
        QVERIFY(!engine.speak(fresh(), DEFAULT_VOICE_DISPLAY));
        QCOMPARE(builds, 1);
    }

    void probe_memo() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The remembered answer belongs to the process, not to an engine, so one left by an
        // earlier case would otherwise be returned here without a connection.
        reset_network_state_for_tests();
        QVERIFY(edge_service_available("127.0.0.1", server.serverPort()));
        QVERIFY(edge_service_available("127.0.0.1", server.serverPort()));
        QVERIFY(edge_service_available("127.0.0.1", server.serverPort()));
        int connections = 0;
        // The system queues the connections while the probes run, and they are counted afterwards.
        // The loop ends once 200 ms pass with no new one.
        while (server.waitForNewConnection(200)) {
            while (auto* c = server.nextPendingConnection()) {
                ++connections;
                delete c;
            }
        }
        QCOMPARE(connections, 1);
    }

    void probe_unreachable() {
        // A port with nobody listening refuses at once; the answer is remembered too.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Listening without a port lets the system pick a free one. It is noted before closing so
        // that the same port can be opened again below.
        const quint16 port = server.serverPort();
        server.close();
        reset_network_state_for_tests();
        QVERIFY(!edge_service_available("127.0.0.1", port));
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
        // The port now accepts connections, yet the answer is still no because it was remembered.
        // After the reset below, the same call gives yes.
        QVERIFY(!edge_service_available("127.0.0.1", port));
        reset_network_state_for_tests();
        QVERIFY(edge_service_available("127.0.0.1", port));
    }

    void probe_from_voice_config() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Called without arguments, the probe takes its host and port from these two variables, so
        // they must be set before the call.
        qputenv("QIRVANO_VOICE_PROBE_HOST", "127.0.0.1");
        qputenv("QIRVANO_VOICE_PROBE_PORT", QByteArray::number(server.serverPort()));
        reset_network_state_for_tests();
        QVERIFY(edge_service_available());
        qunsetenv("QIRVANO_VOICE_PROBE_HOST");
        qunsetenv("QIRVANO_VOICE_PROBE_PORT");
        // Drops the remembered yes along with the variables, since the server it speaks of is gone
        // once this case ends.
        reset_network_state_for_tests();
    }
};

// Provides a main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVoiceEngine)
#include "test_voice_engine.moc"
