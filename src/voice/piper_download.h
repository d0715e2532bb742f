// Fetches a missing offline voice (its model and its configuration) from the voice
// repository into the download folder.
#pragma once

#include <QString>
#include <QUrl>

#include "voice/voice_config.h"

namespace qirvano::voice {

// <base>/<family>/<locale>/<name>/<quality>/<voice_id><suffix>, e.g. ar_JO-kareem-low gives
// <base>/ar/ar_JO/kareem/low/ar_JO-kareem-low.onnx. Throws ValueError for an id of another
// shape, so an id can never point outside the repository's tree.
QUrl piper_voice_url(const QString& base, const QString& voice_id, const QString& suffix);

// Downloads "<id>.onnx" and "<id>.onnx.json" into folder. HTTPS only (plain HTTP is accepted
// for a loopback host), bounded in time and size per file, written under temporary names and
// renamed only after the pair loads as a voice. Nothing of a failed download stays behind.
// Throws std::exception with the reason.
void download_piper_voice(const QString& voice_id, const QString& folder,
                          const VoiceConfig& config);

}  // namespace qirvano::voice
