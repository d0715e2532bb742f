/*
 * Decodes the clip and reads its length; the two functions differ in unit and in their fallback.
 */
#include "ui/media_duration.h"

#include "voice/clip_decoder.h"

namespace qirvano {

double clip_duration_seconds(const QString& path) {
    const voice::DecodedClipPtr clip = voice::decode_clip(path);
    // A clip of 2500 ms gives 2.5.
    return clip ? clip->duration_ms() / 1000.0 : 0.0;
}

double narration_clip_ms(const QString& path) {
    const voice::DecodedClipPtr clip = voice::decode_clip(path);
    return clip ? clip->duration_ms() : 3000.0;
}

}  // namespace qirvano
