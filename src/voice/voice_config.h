// Where the voices reach the network: the online read-aloud service, its reachability probe
// and the base address of the offline voice downloads. Kept in config/voice.json, apart from
// settings.json, with environment overrides; every default is the public value.
#pragma once

#include <QString>

namespace qirvano::voice {

struct VoiceConfig {
    // WebSocket endpoint of the read-aloud service (wss:// in use; ws:// is accepted for a
    // local test server).
    QString service_url = QStringLiteral(
        "wss://speech.platform.bing.com/consumer/speech/synthesize/readaloud/edge/v1");
    // The service's public client token. It is sent to the service and nowhere else: never
    // logged, never written back.
    QString client_token = QStringLiteral("6A5AA1D4EAFF4E9FB37E23D68491D6F4");
    // Browser version the service expects in its handshake.
    QString client_version = QStringLiteral("130.0.2849.68");
    QString probe_host = QStringLiteral("speech.platform.bing.com");
    int probe_port = 443;
    // Offline voice models are fetched from <base>/<family>/<locale>/<name>/<quality>/<id>.onnx.
    QString piper_base_url =
        QStringLiteral("https://huggingface.co/rhasspy/piper-voices/resolve/v1.0.0");
    // A download may take this long as a whole (a slow good network)...
    int download_timeout_s = 300;
    // ...but gives up once nothing at all has arrived for this long (a network that accepts
    // the connection and never answers).
    int download_stall_timeout_s = 10;
    qint64 download_max_bytes = 250LL * 1024 * 1024;
};

// The file config/voice.json (missing or unreadable: defaults; unknown or mistyped keys are
// ignored one by one), then the environment: QIRVANO_VOICE_SERVICE_URL,
// QIRVANO_VOICE_CLIENT_TOKEN, QIRVANO_VOICE_PROBE_HOST, QIRVANO_VOICE_PROBE_PORT,
// QIRVANO_PIPER_BASE_URL. Never throws. With QIRVANO_TEST set (the test runner) the network
// defaults are a refusing loopback port instead of the public hosts.
VoiceConfig load_voice_config();

QString voice_config_file();

}  // namespace qirvano::voice
