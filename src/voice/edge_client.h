// A client of the online read-aloud service: one WebSocket exchange per sentence, an SSML
// request answered by MP3 audio frames, within a time limit.
#pragma once

#include <QByteArray>
#include <QString>

#include "voice/synthesizer.h"
#include "voice/voice_config.h"

namespace qirvano::voice {

class EdgeVoiceClient : public SpeechSynthesizer {
public:
    explicit EdgeVoiceClient(VoiceConfig config, int time_limit_ms = 10000);

    // One attempt. The MP3 frames are appended to out_path as they arrive; on any failure the
    // caller removes what was written. The whole exchange, connecting included, is bounded by
    // the time limit. Runs its own event loop on the calling thread.
    void synthesize(const QString& sentence, const QString& voice_id,
                    const QString& out_path) override;

    // The request body: the sentence escaped inside one voice element.
    static QString ssml(const QString& sentence, const QString& voice_id);
    // The service's time-bound handshake value: SHA-256 over the Windows file time (rounded
    // down to five minutes) followed by the client token, upper-case hex.
    static QString security_token(const QString& client_token, qint64 unix_seconds);

    // A binary frame is a two-byte big-endian header length, the header lines, then the
    // payload. False when the frame does not have that shape.
    static bool split_binary_frame(const QByteArray& frame, QByteArray* headers,
                                   QByteArray* payload);
    // The value of the Path header of a header block, empty when absent.
    static QByteArray header_path(const QByteArray& headers);

private:
    QString scrub(const QString& text) const;

    VoiceConfig config_;
    int time_limit_ms_;
};

}  // namespace qirvano::voice
