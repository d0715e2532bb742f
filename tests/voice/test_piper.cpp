// The offline neural voice with a tiny model generated at test time: phonemes to ids, the
// real ONNX Runtime inference, the WAV file, broken models, and the downloader against a local
// HTTP server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <optional>

#include "../support/small_disk.h"
#include "core/errors.h"
#include "core/paths.h"
#include "voice/cache.h"
#include "voice/piper.h"
#include "voice/piper_download.h"
#include "voice/tts.h"

using namespace qirvano;
using namespace qirvano::voice;

namespace {

// With three scales a clause of n ids gives 3 * K * n samples: five ids make 1500. The length
// checks below depend on this agreeing with the model script.
constexpr int K = 100;  // samples per id and scale, fixed by the model script

// The zero defaults are what read_wav hands back for a file it can't open or doesn't recognise, so
// a caller's check of the rate or the sample count fails plainly.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Whether a library whose file name starts with the stem is mapped into this process, or
// nullopt where the process has no such account.
std::optional<bool> mapped(const QByteArray& stem) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return std::nullopt;
    // Mapped files are listed by absolute path, so the slash ties the stem to the start of a name:
    // "libonnxruntime" doesn't match inside "/usr/lib/mylibonnxruntime.so".
    return maps.readAll().contains("/" + stem);
}

// Reads the file independently of the code that wrote it, walking the RIFF chunks from byte 12
// instead of assuming that the samples start at a fixed offset. The samples are taken as 16-bit
// whatever the header says, so callers check bits themselves.
Wav read_wav(const QString& path) {
    QFile f(path);
    Wav w;
    if (!f.open(QIODevice::ReadOnly)) return w;
    const QByteArray d = f.readAll();
    if (!d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return w;
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(d.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(d.constData() + at); };
    for (int at = 12; at + 8 <= d.size();) {
        const QByteArray id = d.mid(at, 4);
        const int size = static_cast<int>(u32(at + 4));
        if (id == "fmt ") {
            // Offsets count from the chunk's start, whose first 8 bytes are its id and size. The
            // format tag sits at 8, so the channels are at 10, the rate at 12 and the bits per
            // sample at 22.
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data") {
            // Bounded both by the declared size and by the bytes really present, so a truncated
            // file gives fewer samples, which a size check then catches, and no read past the end.
            for (int i = 0; i + 1 < size && at + 8 + i + 1 < d.size(); i += 2)
                w.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
        }
        // RIFF pads a chunk of odd size with one byte that its size doesn't count: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

// Serves fixed files over HTTP/1.1, or misbehaves as told.
class FileServer : public QTcpServer {
public:
    // Dribble sends a file in small pieces a quarter second apart; DribbleForever never ends.
    enum class Mode { Serve, Stall, LyingLength, Dribble, DribbleForever };
    explicit FileServer(Mode mode = Mode::Serve) : mode_(mode) {
        // No port is given, so the system picks a free one and base() reports it. The server has
        // no thread of its own: it answers while the thread that made it is processing events.
        QVERIFY(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { on_read(s); });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/voices").arg(serverPort()); }
    // Keys are whole request paths, including the "/voices" that base() adds, such as
    // "/voices/ar/ar_JO/kareem/low/ar_JO-kareem-low.onnx".
    QMap<QString, QByteArray> files;  // path -> body
    // Filled before the mode is looked at, so requests that are stalled or answered with 404 count
    // too.
    QStringList requests;

private:
    void on_read(QTcpSocket* s) {
        // A request may arrive in several pieces. They are gathered per socket, and nothing is
        // answered until the blank line that ends the headers has come.
        buffer_[s] += s->readAll();
        if (!buffer_[s].contains("\r\n\r\n")) return;
        // The request line reads "GET /path HTTP/1.1", so the second word is the path.
        const QString path = QString::fromLatin1(buffer_[s].split(' ').value(1));
        requests << path;
        // The connection stays open without a single byte sent, which leaves the client's own time
        // limits as what must end the wait.
        if (mode_ == Mode::Stall) return;
        // A path that isn't in files falls through to the 404 below, even in the dribbling modes.
        if ((mode_ == Mode::Dribble || mode_ == Mode::DribbleForever) && files.contains(path)) {
            dribble(s, files[path]);
            return;
        }
        if (!files.contains(path)) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (mode_ == Mode::LyingLength) {
            // Without a Content-Length the body ends when the connection closes. The client can't
            // refuse it by its headers and has to count the bytes as they come.
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            s->write(files[path]);
        } else {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " +
                     QByteArray::number(files[path].size()) + "\r\nConnection: close\r\n\r\n");
            s->write(files[path]);
        }
        // Closes after the pending bytes are written, so the body queued above still goes out
        // whole.
        s->disconnectFromHost();
    }
    // Sends the headers at once and leaves the body to a timer, so on_read returns without
    // waiting. The body must not be empty, as its size is used as a divisor.
    void dribble(QTcpSocket* s, const QByteArray& body) {
        const bool endless = mode_ == Mode::DribbleForever;
        // The endless mode promises a hundred times the body, so the client keeps waiting for more
        // after the whole file has gone by.
        s->write("HTTP/1.1 200 OK\r\nContent-Length: " +
                 QByteArray::number(endless ? 100 * body.size() : body.size()) +
                 "\r\nConnection: close\r\n\r\n");
        // The socket owns the timer: when the socket is deleted the timer goes too, and no tick
        // can write to a dead socket.
        auto* timer = new QTimer(s);
        // The lambda captures by value and can't change its copies, so the running count lives
        // behind a shared pointer and survives from tick to tick.
        auto sent = std::make_shared<qsizetype>(0);
        // At least one byte, or a body shorter than 12 bytes would never advance. The division
        // rounds down: 2000 bytes give pieces of 166, and a thirteenth tick sends the last 8.
        const qsizetype piece = qMax<qsizetype>(1, body.size() / 12);
        connect(timer, &QTimer::timeout, s, [s, timer, body, sent, piece, endless] {
            // The remainder takes the endless mode back to the start of the body. In the finite
            // mode the count is still below the size here, so it changes nothing, and mid() cuts
            // the last piece short.
            s->write(body.mid(*sent % body.size(), piece));
            *sent += piece;
            if (!endless && *sent >= body.size()) {
                timer->stop();
                s->disconnectFromHost();
            }
        });
        timer->start(250);
    }

    Mode mode_;
    // Keyed by socket, so that requests arriving on two connections at once don't mix.
    QMap<QTcpSocket*, QByteArray> buffer_;
};

// A missing file reads as empty, so the caller's comparison or search is what fails.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here records the failure but returns from this helper only; the calling test
// goes on.
void write_file(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Names of partly written files. Tests expect an empty list after success and failure alike.
QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.part-*")}, QDir::Files);
}

}  // namespace

// Test data columns go through QMetaType, which has to know the enum for addColumn and QFETCH to
// carry it.
Q_DECLARE_METATYPE(FileServer::Mode)

class TestPiper : public QObject {
    Q_OBJECT

    QTemporaryDir models_;
    // Folders of the two generated voices, set in initTestCase. They lie inside models_ and are
    // deleted with it.
    QString plain_, with_sid_;

    QString model(const QString& dir, const QString& id) const { return dir + "/" + id + ".onnx"; }
    QString config(const QString& dir, const QString& id) const {
        return dir + "/" + id + ".onnx.json";
    }

private slots:
    // A skip or failure here keeps Qt Test from running the test functions, so they may rely on
    // both generated voices being there.
    void initTestCase() {
        if (!piper_available()) QSKIP("built without ONNX Runtime");
        // Each run starts from an empty cache: the private per-user root outlives a run.
        QDir(QDir(paths::cache_dir()).filePath("voice")).removeRecursively();
        // QFile::copy doesn't overwrite: a voice left by an earlier run would stay in place of the
        // one engine_writes_wav copies in.
        QDir(QDir(paths::cache_dir()).filePath("piper_voices")).removeRecursively();
        plain_ = models_.filePath("plain");
        with_sid_ = models_.filePath("sid");
        const QString script = QStringLiteral(QIRVANO_TEST_DATA "/make_tiny_voice.py");
        // Both voices carry the same id and differ by folder, so tests can switch between them by
        // changing the folder alone.
        QCOMPARE(QProcess::execute("/usr/bin/python3", {script, plain_, "ar_JO-kareem-low"}), 0);
        QCOMPARE(
            QProcess::execute("/usr/bin/python3", {script, with_sid_, "ar_JO-kareem-low", "--sid"}),
            0);
    }

    void ids_data() {
        QTest::addColumn<QString>("phonemes");
        QTest::addColumn<QList<qint64>>("ids");
        // The start id 1 comes first and the end id 2 last, with the pad 0 after the start and
        // after each phoneme. "b" maps to two ids, which stay together with no pad between them:
        // 6, 7, 0.
        QTest::newRow("start, pads, end") << "ab" << QList<qint64>{1, 0, 5, 0, 6, 7, 0, 2};
        // An unknown phoneme adds neither an id nor a pad, so the result equals that of "ab".
        QTest::newRow("unknown skipped") << "a?b" << QList<qint64>{1, 0, 5, 0, 6, 7, 0, 2};
        QTest::newRow("empty") << "" << QList<qint64>{1, 0, 2};
        // U+1D400 takes two UTF-16 units in a QString. Looked up unit by unit it would be missed;
        // it has to count as one phoneme and give 9.
        QTest::newRow("beyond the BMP")
            << QString::fromUcs4(U"\U0001D400a") << QList<qint64>{1, 0, 9, 0, 5, 0, 2};
    }
    void ids() {
        QFETCH(QString, phonemes);
        QFETCH(QList<qint64>, ids);
        // The "ab" entry is a trap: the lookup goes one character at a time, so 99 must not turn
        // up in the first row.
        const auto c = parse_piper_config(
            QStringLiteral(
                R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], "a": [5], "b": [6, 7],
                "𝐀": [9], "ab": [99]}})")
                .toUtf8());
        const auto got = phoneme_ids(phonemes, c);
        QCOMPARE(QList<qint64>(got.begin(), got.end()), ids);
    }

    void bad_configs_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{");
        QTest::newRow("no phoneme map") << QByteArray(R"({"audio": {"sample_rate": 22050}})");
        QTest::newRow("bad sample rate")
            << QByteArray(R"({"audio": {"sample_rate": -1}, "phoneme_id_map": {"a": [1]}})");
        QTest::newRow("negative id") << QByteArray(R"({"phoneme_id_map": {"a": [-1]}})");
    }
    void bad_configs() {
        QFETCH(QByteArray, json);
        // Text that isn't JSON and JSON with unusable values must raise the same exception type.
        QVERIFY_THROWS_EXCEPTION(qirvano::ValueError, parse_piper_config(json));
    }

    // The first sentence phonemized in the process: the eSpeak NG library comes with it.
    void phonemes_from_espeak() {
        // Qt Test runs the functions in the order they are declared, and a library once mapped
        // would spoil the check below. An earlier test that calls phonemize would make this one
        // fail.
        const std::optional<bool> before = mapped("libespeak-ng");
        const auto clauses = phonemize(QStringLiteral("مرحبا بكم، كيف حالكم"), "ar");
        if (before) {
            QVERIFY(!*before);
            QVERIFY(*mapped("libespeak-ng"));
        }
        QVERIFY(!clauses.isEmpty());
        // U+0645 is the letter meem, which occurs in both clauses of the sentence, so text passed
        // through unconverted would be noticed.
        QVERIFY(!clauses.join("").contains(QChar(0x0645)));  // IPA, no Arabic letters left
        // Closing punctuation is kept for the voice's intonation, Arabic marks as their plain
        // twins.
        QCOMPARE(clauses.size(), 2);
        QVERIFY2(clauses[0].endsWith(','), qPrintable(clauses[0]));
        QVERIFY(phonemize(QStringLiteral("كيف حالكم؟"), "ar").last().endsWith('?'));
    }

    // Before this, nothing in the process has loaded a voice model: ONNX Runtime is loaded
    // with the first one, not with the program.
    void runtime_loads_with_the_first_model() {
        // Depends on the declaration order in the same way: a test that loads a model must come
        // after this one.
        const std::optional<bool> before = mapped("libonnxruntime");
        QVERIFY(PiperVoice::load(model(plain_, "ar_JO-kareem-low"),
                                 config(plain_, "ar_JO-kareem-low")));
        // Skips after the load, so that loading a voice is still tested where the mapping can't be
        // read.
        if (!before) QSKIP("no /proc/self/maps here");
        QVERIFY(!*before);
        QVERIFY(*mapped("libonnxruntime"));
    }

    void output_length_and_scales_data() {
        QTest::addColumn<bool>("sid");
        QTest::newRow("three inputs") << false;
        QTest::newRow("with speaker id") << true;
    }
    void output_length_and_scales() {
        QFETCH(bool, sid);
        const QString dir = sid ? with_sid_ : plain_;
        auto voice =
            PiperVoice::load(model(dir, "ar_JO-kareem-low"), config(dir, "ar_JO-kareem-low"));
        const QString text = QStringLiteral("مرحبا بكم. كيف حالكم؟");
        const auto clauses = phonemize(text, "ar");
        const auto chunks = voice->synthesize(text);
        // One chunk for each clause and in the same order, which lets the loop pair them by index.
        QCOMPARE(chunks.size(), size_t(clauses.size()));
        for (size_t i = 0; i < chunks.size(); ++i) {
            // The expected length is worked out from the clause's own ids, so it holds whatever
            // phonemes the installed eSpeak NG gives.
            const auto n = phoneme_ids(clauses[int(i)], voice->config()).size();
            QCOMPARE(chunks[i].samples.size(), 3 * K * n);
            QCOMPARE(chunks[i].sample_rate, 16000);
            // The test model puts the scales it was given into its first samples, so two scales
            // passed in the wrong order would show up here as exchanged values.
            QCOMPARE(chunks[i].samples[0], 0.25f);  // noise_scale
            QCOMPARE(chunks[i].samples[1], 0.5f);   // length_scale
            QCOMPARE(chunks[i].samples[2], 0.75f);  // noise_w
        }
    }

    void engine_writes_wav() {
        const QString dir = QDir(paths::cache_dir()).filePath("piper_voices");
        QDir().mkpath(dir);
        // With both files already in the voice folder the engine has a voice to load and needs no
        // download.
        QFile::copy(model(plain_, "ar_JO-kareem-low"), model(dir, "ar_JO-kareem-low"));
        QFile::copy(config(plain_, "ar_JO-kareem-low"), config(dir, "ar_JO-kareem-low"));
        VoiceBackends b;
        b.piper = std::make_unique<PiperSynthesizer>(VoiceConfig{});
        VoiceEngine engine(true, std::move(b));
        const QString text = QStringLiteral("الجواب خمسة");
        const auto path = engine.speak(text, VOICE_NAMES[16]);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(),
                 cache_file_name(text, "piperar_JO-kareem-low", ".wav"));
        const Wav w = read_wav(*path);
        QCOMPARE(w.rate, 16000);
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.bits, 16);
        // The sum runs over the clauses with nothing added between them, so silence inserted at a
        // clause boundary would fail the size check.
        size_t expected = 0;
        auto voice =
            PiperVoice::load(model(dir, "ar_JO-kareem-low"), config(dir, "ar_JO-kareem-low"));
        for (const auto& clause : phonemize(text, "ar"))
            expected += 3 * K * phoneme_ids(clause, voice->config()).size();
        QCOMPARE(w.samples.size(), expected);
        // The same three scales as 16-bit samples: 0.25 * 32767 is 8191.75 and 0.25 * 32768 is
        // 8192. The tolerance of 1 admits either factor and either rounding.
        QVERIFY(std::abs(w.samples[0] - 8192) <= 1);
        QVERIFY(std::abs(w.samples[1] - 16384) <= 1);
        QVERIFY(std::abs(w.samples[2] - 24575) <= 1);
        QVERIFY(leftovers(engine.cache_dir()).isEmpty());
    }

    void clipping_not_wrapping() {
        const QString path = models_.filePath("clip.wav");
        // 1.5 is beyond full scale: 1.5 * 32767 is about 49150, which wrapped into 16 bits would
        // come out as -16386. A clipped sample stays near 32767.
        write_wav(path, std::vector<float>(400, 1.5f), 8000);
        const Wav w = read_wav(path);
        QCOMPARE(w.samples.size(), size_t(400));
        QVERIFY(w.samples[0] > 32000);
    }

    void broken_models_give_none_data() {
        QTest::addColumn<QByteArray>("model_bytes");
        QTest::addColumn<QString>("log_line");
        QTest::newRow("damaged model") << QByteArray(4096, '\x07') << "piper synthesis failed: ";
        // Empty bytes mean that no files are written at all, so the engine has to try the
        // download, which fails.
        QTest::newRow("missing model, no download")
            << QByteArray() << "piper download ar_JO-kareem-medium failed: ";
    }
    void broken_models_give_none() {
        QFETCH(QByteArray, model_bytes);
        QFETCH(QString, log_line);
        const QString dir = QDir(paths::cache_dir()).filePath("piper_voices");
        QDir().mkpath(dir);
        const QString id = "ar_JO-kareem-medium";
        // Both files go first, because the copy below doesn't replace an existing file and the
        // second row needs the voice to be absent.
        QFile::remove(model(dir, id));
        QFile::remove(config(dir, id));
        if (!model_bytes.isEmpty()) {
            write_file(model(dir, id), model_bytes);
            // The configuration is a good one, so the failure comes from the model.
            QFile::copy(config(plain_, "ar_JO-kareem-low"), config(dir, id));
        }
        VoiceConfig c;
        c.piper_base_url = "http://127.0.0.1:1/voices";  // nobody listens there
        c.download_timeout_s = 5;
        VoiceBackends b;
        b.piper = std::make_unique<PiperSynthesizer>(c);
        VoiceEngine engine(true, std::move(b));
        // The row's name makes each sentence different, so the two rows don't share a cache file
        // name.
        const QString text = QStringLiteral("جملة ") + QTest::currentDataTag();
        QVERIFY(!engine.speak_piper(text, id));
        QVERIFY(!QFileInfo::exists(engine.cache_path(text, "piper" + id, ".wav")));
        QVERIFY(leftovers(engine.cache_dir()).isEmpty());
        const QByteArray log = read_all(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY2(log.contains(log_line.toUtf8()), log.right(400).constData());
        QFile::remove(model(dir, id));
        QFile::remove(config(dir, id));
    }

    void voice_urls_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        // Dashes separate language, name and quality, and the part of the language before its
        // underscore becomes the first folder.
        QTest::newRow("low") << "ar_JO-kareem-low"
                             << "https://h/v/ar/ar_JO/kareem/low/ar_JO-kareem-low.onnx";
        // Underscores inside the name and the quality must stay: "x_low" is one part.
        QTest::newRow("x_low") << "en_US-amy_b-x_low"
                               << "https://h/v/en/en_US/amy_b/x_low/en_US-amy_b-x_low.onnx";
        // This id has three parts between dashes like a good one, so counting the parts isn't
        // enough to refuse it. The empty URL marks a row that must throw.
        QTest::newRow("traversal") << "../../etc-passwd-low"
                                   << "";
        QTest::newRow("no quality") << "ar_JO-kareem"
                                    << "";
    }
    void voice_urls() {
        QFETCH(QString, id);
        QFETCH(QString, url);
        if (url.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(qirvano::ValueError,
                                     piper_voice_url("https://h/v/", id, ".onnx"));
        } else {
            // The base already ends in a slash, and the result must not have a second one.
            QCOMPARE(piper_voice_url("https://h/v/", id, ".onnx").toString(), url);
        }
    }

    void download_data() {
        QTest::addColumn<FileServer::Mode>("mode");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("has_files");
        QTest::addColumn<int>("whole_limit_s");
        QTest::addColumn<int>("stall_limit_s");
        QTest::addColumn<QString>("failure");  // part of the reason; empty: the download works
        using M = FileServer::Mode;
        QTest::newRow("good pair")
            << M::Serve << false << qint64(1 << 20) << true << 60 << 10 << "";
        QTest::newRow("not found")
            << M::Serve << false << qint64(1 << 20) << false << 60 << 10 << "Not Found";
        // The files arrive whole here. The refusal comes from trying to load the model, and the
        // checks below want nothing left in the folder.
        QTest::newRow("model does not load")
            << M::Serve << true << qint64(1 << 20) << true << 60 << 10 << "model";
        QTest::newRow("over the size cap")
            << M::Serve << false << qint64(300) << true << 60 << 10 << "larger than 300 bytes";
        QTest::newRow("over the cap, no length") << M::LyingLength << false << qint64(300) << true
                                                 << 60 << 10 << "larger than 300 bytes";
        // In this row and the next, one limit is far shorter than the other, so the reason shows
        // which of the two ended the wait.
        QTest::newRow("server never answers: the stall limit ends it")
            << M::Stall << false << qint64(1 << 20) << true << 300 << 1
            << "nothing received for 1 s";
        QTest::newRow("server never answers within the whole limit")
            << M::Stall << false << qint64(1 << 20) << true << 1 << 10
            << "no complete answer within 1 s";
        // Twelve pieces a quarter second apart: three seconds in all, never silent for two.
        QTest::newRow("slow but steady: each piece restarts the stall limit")
            << M::Dribble << false << qint64(1 << 20) << true << 60 << 2 << "";
        // The cap is raised to 1 GiB so that the hundredfold Content-Length isn't refused for its
        // size before the time limit is reached.
        QTest::newRow("steady but endless: the whole limit still ends it")
            << M::DribbleForever << false << qint64(1 << 30) << true << 2 << 10
            << "no complete answer within 2 s";
    }
    void download() {
        QFETCH(FileServer::Mode, mode);
        QFETCH(bool, damaged);
        QFETCH(qint64, cap);
        QFETCH(bool, has_files);
        QFETCH(int, whole_limit_s);
        QFETCH(int, stall_limit_s);
        QFETCH(QString, failure);
        FileServer server(mode);
        const QString id = "ar_JO-kareem-low";
        if (has_files) {
            const QString prefix = "/voices/ar/ar_JO/kareem/low/" + id;
            // Damage touches the model alone; its configuration is served intact.
            server.files[prefix + ".onnx"] =
                damaged ? QByteArray(2000, 'x') : read_all(model(plain_, id));
            server.files[prefix + ".onnx.json"] = read_all(config(plain_, id));
        }
        QTemporaryDir target;
        VoiceConfig c;
        c.piper_base_url = server.base();
        c.download_max_bytes = cap;
        c.download_timeout_s = whole_limit_s;
        c.download_stall_timeout_s = stall_limit_s;
        QString reason;
        try {
            download_piper_voice(id, target.path(), c);
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
            // An empty reason stands for success below, so an exception without a message needs
            // some text to count as a failure.
            if (reason.isEmpty()) reason = QStringLiteral("(no reason)");
        }
        const bool ok = failure.isEmpty();
        QVERIFY2(ok ? reason.isEmpty() : reason.contains(failure, Qt::CaseInsensitive),
                 qPrintable(reason));
        // The pair arrives together or not at all: a failed download may not leave a model without
        // its configuration, or the reverse.
        QCOMPARE(QFileInfo::exists(model(target.path(), id)), ok);
        QCOMPARE(QFileInfo::exists(config(target.path(), id)), ok);
        QVERIFY(leftovers(target.path()).isEmpty());
        if (ok) QVERIFY(PiperVoice::load(model(target.path(), id), config(target.path(), id)));
    }

    // A new copy of a voice that meets a full or read-only disk leaves the copy the pupil
    // had, byte for byte, and says why.
    void download_onto_a_disk_that_takes_no_writes_data() {
        QTest::addColumn<bool>("read_only_disk");
        QTest::newRow("full disk") << false;
        QTest::newRow("read-only disk") << true;
    }
    void download_onto_a_disk_that_takes_no_writes() {
        QFETCH(bool, read_only_disk);
        ::test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        FileServer server;
        const QString id = "ar_JO-kareem-low";
        const QString prefix = "/voices/ar/ar_JO/kareem/low/" + id;
        server.files[prefix + ".onnx"] = read_all(model(plain_, id));
        server.files[prefix + ".onnx.json"] = read_all(config(plain_, id));
        const QString folder = disk.path();
        // The old copies must be written, and closed by the end of each round, before the disk is
        // filled or made read-only; afterwards it would refuse them too.
        for (const QString& path : {model(folder, id), config(folder, id)}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the voice the pupil had");
        }
        if (read_only_disk)
            QVERIFY(disk.set_read_only(true));
        else
            disk.fill();
        VoiceConfig c;
        c.piper_base_url = server.base();
        QString reason;
        try {
            download_piper_voice(id, folder, c);
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
        // If nothing was thrown the reason is still empty, and the check fails.
        QVERIFY2(
            reason.contains(read_only_disk ? "the folder refuses writing" : "the disk is full"),
            qPrintable(reason));
        QCOMPARE(read_all(model(folder, id)), QByteArray("the voice the pupil had"));
        QCOMPARE(read_all(config(folder, id)), QByteArray("the voice the pupil had"));
        QVERIFY(leftovers(folder).isEmpty());
    }

    void download_needs_https() {
        VoiceConfig c;
        c.piper_base_url = "http://example.invalid/voices";
        QTemporaryDir target;
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 download_piper_voice("ar_JO-kareem-low", target.path(), c));
        QVERIFY(QDir(target.path()).isEmpty());
    }

    void engine_downloads_missing_voice() {
        FileServer server;
        const QString id = "ar_JO-kareem-medium";
        const QString prefix = "/voices/ar/ar_JO/kareem/medium/" + id;
        // The tiny low voice is served under the medium name, which works because the generated
        // files load under either name.
        server.files[prefix + ".onnx"] = read_all(model(plain_, "ar_JO-kareem-low"));
        server.files[prefix + ".onnx.json"] = read_all(config(plain_, "ar_JO-kareem-low"));
        const QString dir = QDir(paths::cache_dir()).filePath("piper_voices");
        QFile::remove(model(dir, id));
        QFile::remove(config(dir, id));
        VoiceConfig c;
        c.piper_base_url = server.base();
        VoiceBackends b;
        b.piper = std::make_unique<PiperSynthesizer>(c);
        VoiceEngine engine(true, std::move(b));
        QVERIFY(engine.speak(QStringLiteral("جملة أولى"), VOICE_NAMES[17]));
        // A different sentence, so that it can't be answered from the first one's cached audio and
        // has to go through the voice again.
        QVERIFY(engine.speak(QStringLiteral("جملة ثانية"), VOICE_NAMES[17]));
        // The two requests are for the model and its configuration; a second download would make
        // four.
        QCOMPARE(server.requests.size(), 2);  // one download, one load for both sentences
        QVERIFY(QFileInfo::exists(model(dir, id)));
    }
};

// Makes a QCoreApplication without a GUI: the sockets and timers get an event loop, and no display
// is needed.
QTEST_GUILESS_MAIN(TestPiper)
#include "test_piper.moc"
