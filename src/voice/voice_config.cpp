/*
 * Builds a VoiceConfig in layers: the struct's defaults, the loopback values under QIRVANO_TEST,
 * the JSON file, then the environment. Each layer overwrites just the fields for which it holds a
 * usable value, so one bad entry costs nothing but itself. The file and the environment still
 * apply under the test runner, which lets a test name its own local server. Nothing is kept
 * between calls: each load reads both again.
 */
#include "voice/voice_config.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include "core/paths.h"

namespace qirvano::voice {

namespace {

// Leaves out untouched when the key is missing, not a string or empty, so the caller's present
// value serves as the default.
void read_text(const QJsonObject& obj, const char* key, QString& out) {
    const auto v = obj.value(QLatin1String(key));
    if (v.isString() && !v.toString().isEmpty()) out = v.toString();
}

// JSON numbers arrive as doubles, so a fraction is cut off: 2.7 is stored as 2. Zero, negative and
// non-numeric values leave out as it was.
void read_int(const QJsonObject& obj, const char* key, qint64& out) {
    const auto v = obj.value(QLatin1String(key));
    if (v.isDouble() && v.toDouble() > 0) out = static_cast<qint64>(v.toDouble());
}

}  // namespace

QString voice_config_file() {
    return QDir(paths::config_dir()).filePath(QStringLiteral("voice.json"));
}

VoiceConfig load_voice_config() {
    VoiceConfig c;
    const auto env = QProcessEnvironment::systemEnvironment();
    // Under the test runner nothing may leave the machine: the defaults point at a loopback
    // port where nobody listens, so a test that reaches the real engines sees "offline".
    if (!env.value(QStringLiteral("QIRVANO_TEST")).isEmpty()) {
        c.service_url = QStringLiteral("ws://127.0.0.1:9/readaloud");
        c.probe_host = QStringLiteral("127.0.0.1");
        c.probe_port = 9;
        c.piper_base_url = QStringLiteral("http://127.0.0.1:9/piper-voices");
    }
    QFile f(voice_config_file());
    if (f.open(QIODevice::ReadOnly)) {
        const auto doc = QJsonDocument::fromJson(f.readAll());
        if (doc.isObject()) {
            const auto obj = doc.object();
            read_text(obj, "service_url", c.service_url);
            read_text(obj, "client_token", c.client_token);
            read_text(obj, "client_version", c.client_version);
            read_text(obj, "probe_host", c.probe_host);
            read_text(obj, "piper_base_url", c.piper_base_url);
            // Wide copies, so the range is checked before anything is narrowed to int.
            qint64 port = c.probe_port, timeout = c.download_timeout_s,
                   stall = c.download_stall_timeout_s;
            read_int(obj, "probe_port", port);
            read_int(obj, "download_timeout_s", timeout);
            read_int(obj, "download_stall_timeout_s", stall);
            read_int(obj, "download_max_bytes", c.download_max_bytes);
            // A port of 70000 is dropped and the earlier one stays, while a timeout of 100000 s is
            // cut to one day, 86400 s.
            if (port < 65536) c.probe_port = static_cast<int>(port);
            c.download_timeout_s = static_cast<int>(qMin<qint64>(timeout, 24 * 3600));
            c.download_stall_timeout_s = static_cast<int>(qMin<qint64>(stall, 24 * 3600));
        }
    }
    auto env_text = [&](const char* name, QString& out) {
        const auto v = env.value(QLatin1String(name));
        if (!v.isEmpty()) out = v;
    };
    env_text("QIRVANO_VOICE_SERVICE_URL", c.service_url);
    env_text("QIRVANO_VOICE_CLIENT_TOKEN", c.client_token);
    env_text("QIRVANO_VOICE_PROBE_HOST", c.probe_host);
    env_text("QIRVANO_PIPER_BASE_URL", c.piper_base_url);
    bool ok = false;
    // Missing or non-numeric text gives ok = false, which keeps the port from the file or the
    // defaults.
    const int port = env.value(QStringLiteral("QIRVANO_VOICE_PROBE_PORT")).toInt(&ok);
    if (ok && port > 0 && port < 65536) c.probe_port = port;
    return c;
}

}  // namespace qirvano::voice
