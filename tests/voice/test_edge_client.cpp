// The online voice client against a local WebSocket server that speaks the service's framing,
// and the voice configuration it reads its address and token from.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>

#include "core/paths.h"
#include "voice/cache.h"
#include "voice/edge_client.h"
#include "voice/tts.h"
#include "voice/voice_config.h"

using namespace qirvano;
using namespace qirvano::voice;

namespace {

// Runs the online voice client, alone and inside the voice engine, against a WebSocket server in
// the same process. The server records what it is sent, waits for the request that carries the
// sentence, then answers well or badly according to its Mode; the tests compare its records with
// the file, error and log that the client leaves. The server lives on the test's thread, so its
// handlers need that thread's event loop to run during the client call. Cache, log and
// configuration files are shared between slots, so the slots clear or restore what would disturb
// others.
const QString TOKEN = QStringLiteral("LOCALTESTTOKEN0123456789");

// Garbage and CloseEarly both deliver some valid audio before they go wrong, so a client that
// keeps partial audio is caught. Stall and NoAudio deliver none.
enum class Mode { Good, Stall, Garbage, CloseEarly, NoAudio };

// Builds a binary message: two bytes with the header length, the headers, then the payload. With
// the path audio the headers take 66 bytes, so the message starts with 0x00 0x42.
QByteArray audio_frame(const QByteArray& payload, const QByteArray& path = "audio") {
    const QByteArray head =
        "X-RequestId:1\r\nContent-Type:audio/mpeg\r\nX-StreamId:1\r\nPath:" + path + "\r\n";
    QByteArray frame;
    // The high byte goes first, and the length counts the headers alone, not the two length bytes
    // or the payload.
    frame.append(char(head.size() >> 8)).append(char(head.size() & 0xff)).append(head);
    return frame + payload;
}

// Answers each request the way the service does, or misbehaves as told.
class FakeService : public QObject {
public:
    explicit FakeService(Mode mode) : mode_(mode) {
        server_ =
            new QWebSocketServer(QStringLiteral("fake"), QWebSocketServer::NonSecureMode, this);
        // No port is given, so the system picks a free one and url() reads it back. Parallel runs
        // do not collide.
        QVERIFY(server_->listen(QHostAddress::LocalHost));
        connect(server_, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* ws = server_->nextPendingConnection();
            // The socket now belongs to this object and is deleted with it.
            ws->setParent(this);
            // Address and origin are copied on connecting, because the tests read them after the
            // client call, when the connection may be over.
            request_url = ws->requestUrl();
            origin = ws->origin();
            connect(ws, &QWebSocket::textMessageReceived, this,
                    [this, ws](const QString& m) { on_text(ws, m); });
        });
    }
    QString url() const {
        return QStringLiteral("ws://127.0.0.1:%1/consumer/speech/synthesize/readaloud/edge/v1")
            .arg(server_->serverPort());
    }

    QUrl request_url;
    QString origin;
    // Text messages in order of arrival; the request test expects the speech configuration at
    // index 0 and the sentence at index 1.
    QStringList received;
    // The payload bytes alone, without frame headers, which is what the client's output file must
    // equal. Only Mode::Good fills it.
    QByteArray sent_audio;

private:
    void on_text(QWebSocket* ws, const QString& message) {
        received << message;
        // Every text message is recorded first, but only the one with the sentence gets an answer;
        // the configuration message is left without a reply.
        if (!message.contains(QLatin1String("Path:ssml"))) return;
        switch (mode_) {
            case Mode::Stall:
                // The connection stays open and silent, so only the client's own time limit can
                // end the wait.
                return;
            case Mode::Garbage:
                ws->sendBinaryMessage(audio_frame(QByteArray(700, 'g')));
                // The first two bytes claim 0xfffe = 65534 header bytes in a message of 26 bytes,
                // so the frame cannot be split.
                ws->sendBinaryMessage(QByteArray("\xff\xfe garbage without framing", 26));
                return;
            case Mode::CloseEarly:
                ws->sendBinaryMessage(audio_frame(QByteArray(900, 'c')));
                // Closes after 900 bytes of audio without the turn.end message, so the client must
                // not take the end of the connection for the end of the clip.
                ws->close();
                return;
            case Mode::NoAudio:
                // The turn starts and ends properly but no binary message comes between, so the
                // client has to notice the missing audio itself.
                ws->sendTextMessage("X-RequestId:1\r\nPath:turn.start\r\n\r\n{}");
                ws->sendTextMessage("X-RequestId:1\r\nPath:turn.end\r\n\r\n{}");
                return;
            case Mode::Good:
                ws->sendTextMessage(
                    "X-RequestId:1\r\nContent-Type:application/json\r\nPath:turn.start\r\n\r\n{}");
                {
                    // A real MP3 of the service's kind (24 kHz mono), in three messages.
                    QFile f(QStringLiteral(QIRVANO_TEST_DATA "/data/tone_24k_mono.mp3"));
                    QVERIFY(f.open(QIODevice::ReadOnly));
                    const QByteArray mp3 = f.readAll();
                    QVERIFY(mp3.size() > 1200);
                    const qsizetype third = mp3.size() / 3;
                    for (int i = 0; i < 3; ++i) {
                        // The last piece has length -1, which takes everything that is left, so
                        // the remainder of the division is not lost. A file of 1202 bytes would go
                        // out as 400, 400 and 402.
                        const QByteArray chunk = mp3.mid(i * third, i < 2 ? third : -1);
                        sent_audio += chunk;
                        ws->sendBinaryMessage(audio_frame(chunk));
                    }
                }
                // A frame of another path and an empty audio frame carry no audio.
                ws->sendBinaryMessage(audio_frame("meta", "audio.metadata"));
                // Neither this frame nor the one before is added to sent_audio, so a client that
                // wrote the metadata bytes into its file would fail the comparison.
                ws->sendBinaryMessage(audio_frame({}));
                ws->sendTextMessage("X-RequestId:1\r\nPath:turn.end\r\n\r\n");
                return;
        }
    }

    Mode mode_;
    QWebSocketServer* server_;
};

// The client's time limit: a stalling service is waited out quickly; one that answers is
// given a limit that a loaded machine never reaches, so its own error is what the test reads.
int time_limit_for(Mode mode) { return mode == Mode::Stall ? 400 : 60000; }

VoiceConfig config_for(const FakeService& service) {
    VoiceConfig c;
    c.service_url = service.url();
    c.client_token = TOKEN;
    return c;
}

// A file that cannot be opened gives an empty array, so a missing clip fails the comparison with
// the audio sent.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Lets Mode be a test data column. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Mode)

class TestEdgeClient : public QObject {
    Q_OBJECT

private slots:
    // Each run starts from an empty cache: the private per-user root outlives a run.
    void initTestCase() {
        // The engine tests check whether a cached clip exists, so a clip left by an earlier run
        // would spoil the rows that expect none.
        QDir(QDir(qirvano::paths::cache_dir()).filePath("voice")).removeRecursively();
        QDir(QDir(qirvano::paths::cache_dir()).filePath("piper_voices")).removeRecursively();
        QDir().mkpath(QDir(qirvano::paths::cache_dir()).filePath("piper_voices"));
    }

    void good_audio_and_request_shape() {
        FakeService service(Mode::Good);
        EdgeVoiceClient client(config_for(service), time_limit_for(Mode::Good));
        const QTemporaryDir dir;
        const QString out = dir.filePath("edge_good.mp3");
        // The sentence holds a less-than sign, an ampersand and quotes, so that the escaping
        // checked at the end has something to work on.
        client.synthesize(QStringLiteral("س < ٣ & 'ب'"), "ar-SA-HamedNeural", out);
        // Equality proves that the three pieces were joined in order with no header or metadata
        // bytes among them.
        QCOMPARE(read_all(out), service.sent_audio);

        const QUrlQuery q(service.request_url);
        QCOMPARE(q.queryItemValue("TrustedClientToken"), TOKEN);
        // The token changes with the time of the call, so its length is checked and not its value.
        QCOMPARE(q.queryItemValue("Sec-MS-GEC").size(), 64);
        QVERIFY(q.queryItemValue("Sec-MS-GEC-Version").startsWith("1-"));
        QCOMPARE(q.queryItemValue("ConnectionId").size(), 32);
        QCOMPARE(service.origin, "chrome-extension://jdiccldimpdaibmpdkjnbmckianbfold");
        QCOMPARE(service.received.size(), 2);
        QVERIFY(service.received[0].contains("Path:speech.config\r\n\r\n"));
        QVERIFY(service.received[0].contains("audio-24khz-48kbitrate-mono-mp3"));
        const QString ssml = service.received[1];
        QVERIFY(ssml.contains("Content-Type:application/ssml+xml"));
        QVERIFY(ssml.contains("<voice name='ar-SA-HamedNeural'>"));
        // The sentence is text inside the request, never markup.
        QVERIFY(ssml.contains(QStringLiteral("س &lt; ٣ &amp; &#x27;ب&#x27;")));
    }

    void failures_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("error_part");
        QTest::newRow("stall past the limit") << Mode::Stall << "within";
        QTest::newRow("garbage frame") << Mode::Garbage << "malformed";
        QTest::newRow("closed before the end") << Mode::CloseEarly << "closed";
        QTest::newRow("end without audio") << Mode::NoAudio << "no audio";
    }
    void failures() {
        QFETCH(Mode, mode);
        QFETCH(QString, error_part);
        FakeService service(mode);
        EdgeVoiceClient client(config_for(service), time_limit_for(mode));
        const QTemporaryDir dir;
        // Stays empty if nothing is thrown, and then the search for error_part fails. A missing
        // exception is therefore caught without a separate check.
        QString error;
        try {
            client.synthesize(QStringLiteral("جملة"), "ar-SA-HamedNeural",
                              dir.filePath("edge_fail.mp3"));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(error.contains(error_part), qPrintable(error));
        // The token travels in the request address, so an error text that quoted the whole address
        // would reveal it.
        QVERIFY(!error.contains(TOKEN));
    }

    void nobody_listening() {
        VoiceConfig c;
        c.service_url = "ws://127.0.0.1:1/edge";
        c.client_token = TOKEN;
        // Relies on nothing listening at port 1 of this machine; the limit of 2000 ms bounds the
        // wait if the refusal is slow.
        EdgeVoiceClient client(c, 2000);
        const QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(
            std::exception, client.synthesize("x", "ar-SA-HamedNeural", dir.filePath("edge_none.mp3")));
    }

    void not_a_websocket_address() {
        VoiceConfig c;
        c.service_url = "https://example.invalid/";
        // The constructor itself must refuse an address that is not a WebSocket one, before there
        // is any attempt to connect.
        QVERIFY_THROWS_EXCEPTION(std::exception, EdgeVoiceClient client(c));
    }

    // Through the voice engine: a failed attempt leaves no file, under the real name or a
    // temporary one, and the token never reaches the log.
    void engine_keeps_only_whole_audio_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("file");
        QTest::newRow("good") << Mode::Good << true;
        QTest::newRow("stall") << Mode::Stall << false;
        QTest::newRow("garbage after audio") << Mode::Garbage << false;
        QTest::newRow("closed after audio") << Mode::CloseEarly << false;
    }
    void engine_keeps_only_whole_audio() {
        QFETCH(Mode, mode);
        QFETCH(bool, file);
        FakeService service(mode);
        VoiceBackends b;
        // Replaces the question of whether the network is up, so the engine turns to the online
        // voice whatever the machine's connection.
        b.online_available = [] { return true; };
        // The configuration and limit are captured by value, so the factory keeps its own copies
        // whenever the engine calls it.
        b.make_online = [c = config_for(service),
                         limit = time_limit_for(mode)]() -> std::unique_ptr<SpeechSynthesizer> {
            return std::make_unique<EdgeVoiceClient>(c, limit);
        };
        VoiceEngine engine(true, std::move(b));
        // The row's name makes each sentence different, so the clip stored by the good row cannot
        // be found by a failing one.
        const QString sentence = QStringLiteral("جملة الاختبار ") + QTest::currentDataTag();
        const auto path = engine.speak(sentence, DEFAULT_VOICE_DISPLAY);
        // Works out the expected file independently of what speak returned, so a leftover can be
        // found even when no path came back. The voice key here has to match the default voice
        // that speak is given.
        const QString target = engine.cache_path(sentence, "edgear-SA-HamedNeural", ".mp3");
        QCOMPARE(path.has_value(), file);
        QCOMPARE(QFileInfo::exists(target), file);
        if (file) QCOMPARE(read_all(target), service.sent_audio);
        const QStringList left =
            QDir(engine.cache_dir()).entryList({QStringLiteral("*.part-*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(',')));
        const QByteArray log = read_all(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY(!log.contains(TOKEN.toUtf8()));
        // The engine reports a failed voice to its caller as a missing path, not as an exception,
        // so the reason has to be in the log.
        if (!file) QVERIFY(log.contains("netvoice voice ar-SA-HamedNeural failed: "));
    }

    void frames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("audio") << audio_frame("abc") << true << QByteArray("abc");
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
        // The length 0x0040 announces 64 header bytes, but only 12 follow. The explicit size of 14
        // is needed because the data begins with a zero byte, at which a plain C string would end.
        QTest::newRow("length past the end")
            << QByteArray("\x00\x40Path:audio\r\n", 14) << false << QByteArray();
        // The length 4 covers abcd, which has no Path line. The literal is split because the
        // letters abcd after \x04 would otherwise be read as more hex digits.
        QTest::newRow("no path header") << QByteArray(
                                               "\x00\x04"
                                               "abcdxyz",
                                               9)
                                        << false << QByteArray();
    }
    void frames() {
        QFETCH(QByteArray, frame);
        QFETCH(bool, ok);
        QFETCH(QByteArray, payload);
        QByteArray headers, body;
        QCOMPARE(EdgeVoiceClient::split_binary_frame(frame, &headers, &body), ok);
        // The payload is compared only for a frame that was accepted; a refused one promises
        // nothing about the output arrays.
        if (ok) QCOMPARE(body, payload);
    }

    void security_token_rounds_to_five_minutes() {
        // 1700000000 % 300 is 200, so the window starts at 1699999800. Adding 299 stays inside it
        // and must give the same token, while adding 300 opens the next window and must change it.
        const QString a = EdgeVoiceClient::security_token(TOKEN, 1700000000 - 1700000000 % 300);
        QCOMPARE(EdgeVoiceClient::security_token(TOKEN, 1700000000 - 1700000000 % 300 + 299), a);
        QVERIFY(EdgeVoiceClient::security_token(TOKEN, 1700000000 - 1700000000 % 300 + 300) != a);
        QCOMPARE(a, a.toUpper());
    }

    void voice_config_file_and_environment() {
        // Taken before a file is written, so these are the values that the later steps must fall
        // back to.
        const VoiceConfig defaults = load_voice_config();
        QCOMPARE(defaults.client_token, VoiceConfig{}.client_token);
        // The test runner keeps every default address on this machine.
        QCOMPARE(QUrl(defaults.service_url).host(), "127.0.0.1");
        QCOMPARE(defaults.probe_host, "127.0.0.1");
        QCOMPARE(QUrl(defaults.piper_base_url).host(), "127.0.0.1");
        QDir().mkpath(paths::config_dir());
        QFile f(voice_config_file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The host is a number where a text belongs. It must be ignored by itself, without
        // discarding the valid entries around it.
        f.write(
            "{\"service_url\": \"ws://127.0.0.1:9/x\", \"probe_port\": 8443, "
            "\"probe_host\": 7, \"client_token\": \"FROMFILE\"}");
        f.close();
        auto c = load_voice_config();
        QCOMPARE(c.service_url, "ws://127.0.0.1:9/x");
        QCOMPARE(c.probe_port, 8443);
        QCOMPARE(c.probe_host, defaults.probe_host);  // mistyped: ignored
        QCOMPARE(c.client_token, "FROMFILE");
        // Set while the file still says FROMFILE, so the next load shows that the environment wins
        // over the file.
        qputenv("QIRVANO_VOICE_CLIENT_TOKEN", "FROMENV");
        qputenv("QIRVANO_PIPER_BASE_URL", "http://127.0.0.1:1/v");
        c = load_voice_config();
        QCOMPARE(c.client_token, "FROMENV");
        QCOMPARE(c.piper_base_url, "http://127.0.0.1:1/v");
        // Variables belong to the whole process, so they are removed before the last check, which
        // must see the file's effect alone.
        qunsetenv("QIRVANO_VOICE_CLIENT_TOKEN");
        qunsetenv("QIRVANO_PIPER_BASE_URL");
        // Truncating replaces the valid settings, and an unreadable file must then bring back the
        // defaults instead of raising an error.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not json");
        f.close();
        QCOMPARE(load_voice_config().service_url, defaults.service_url);
        // The configuration directory can outlive the test, and a broken file left there would be
        // read by the next load.
        QFile::remove(voice_config_file());
    }
};

QTEST_GUILESS_MAIN(TestEdgeClient)
#include "test_edge_client.moc"
