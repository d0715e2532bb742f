// Narration on a machine without a network: the default (online) voice falls back to the
// offline neural voice, whose model cannot be downloaded. The download is tried once per
// process, so a batch of sentences costs one failed attempt and one warning, and a network
// that accepts the connection but never answers holds the narration only for the stall limit.
#include <QDir>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "core/logging_config.h"
#include "core/paths.h"
#include "voice/piper.h"
#include "voice/tts.h"
#include "voice/voice_config.h"

using namespace qirvano;
using namespace qirvano::voice;

namespace {

QByteArrayList console_lines;
void capture_console(const QByteArray& line) { console_lines << line; }

int lines_containing(const QByteArray& text) {
    int n = 0;
    for (const QByteArray& line : console_lines) n += line.contains(text) ? 1 : 0;
    return n;
}

// Accepts connections and never answers.
class SilentServer : public QTcpServer {
public:
    SilentServer() {
        QVERIFY(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->setParent(this);
                ++connections;
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/voices").arg(serverPort()); }
    int connections = 0;
};

// The machine's real engines, offline, with the offline voice downloaded from base_url.
std::unique_ptr<VoiceEngine> offline_engine(const QString& base_url, int stall_s = 10) {
    VoiceBackends b = VoiceBackends::standard();
    b.online_available = [] { return false; };
    VoiceConfig c = load_voice_config();
    c.piper_base_url = base_url;
    c.download_stall_timeout_s = stall_s;
    b.piper = std::make_unique<PiperSynthesizer>(c);
    return std::make_unique<VoiceEngine>(true, std::move(b));
}

const QStringList SENTENCES = {
    QStringLiteral("نطرح ثلاثة من الطرفين"), QStringLiteral("نقسم الطرفين على اثنين"),
    QStringLiteral("إذن س تساوي اثنين"),     QStringLiteral("نعوض في المعادلة"),
    QStringLiteral("الطرفان متساويان"),      QStringLiteral("الحل صحيح"),
};

}  // namespace

class TestOfflineNarration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!piper_available()) QSKIP("built without ONNX Runtime: no download is ever tried");
        LOGGER.set_console_sink(&capture_console);
        QDir(QDir(paths::cache_dir()).filePath("voice")).removeRecursively();
        QDir(QDir(paths::cache_dir()).filePath("piper_voices")).removeRecursively();
    }
    void cleanupTestCase() { LOGGER.set_console_sink(nullptr); }
    void init() { console_lines.clear(); }

    // Two batches of three sentences, as two narration runs make them: one refused download,
    // one warning, and every sentence still narrated by the next engine of the chain.
    void six_offline_sentences_log_one_failed_download() {
        const QString refusing = QStringLiteral("http://127.0.0.1:9/offline-voices");
        const bool espeak = !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty();
        for (int batch = 0; batch < 2; ++batch) {
            auto engine = offline_engine(refusing);
            for (int i = 0; i < 3; ++i) {
                const auto path = engine->speak(SENTENCES[batch * 3 + i], DEFAULT_VOICE_DISPLAY);
                QCOMPARE(path.has_value(), espeak);
            }
        }
        QCOMPARE(lines_containing("piper download ar_JO-kareem-low failed"), 1);
        if (espeak) QCOMPARE(console_lines.size(), 1);
    }

    // A network that takes the connection and sends nothing: the first sentence waits for
    // the stall limit (1 s here, the whole-download limit stays 300 s), the others not at all.
    void a_silent_network_is_given_up_once() {
        SilentServer server;
        for (int batch = 0; batch < 2; ++batch) {
            auto engine = offline_engine(server.base(), 1);
            for (int i = 0; i < 3; ++i)
                engine->speak(SENTENCES[batch * 3 + i], DEFAULT_VOICE_DISPLAY);
        }
        // The server counts a connection when this thread's events get to it: one that came
        // late in the download's wait is still queued when the narration ends.
        QTRY_COMPARE(server.connections, 1);
        QCOMPARE(lines_containing("piper download ar_JO-kareem-low failed"), 1);
        QCOMPARE(lines_containing("nothing received for 1 s"), 1);
    }
};

QTEST_GUILESS_MAIN(TestOfflineNarration)
#include "test_offline_narration.moc"
