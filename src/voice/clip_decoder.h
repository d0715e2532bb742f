// Narration clips decoded to samples: the one reading of a clip that the cache check, the
// clip's length and playback all share, so a clip is decoded once per process.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace qirvano::voice {

// A clip as 16-bit samples, channels interleaved.
struct DecodedClip {
    int sample_rate = 0;
    int channels = 0;
    // Empty for a clip too long to hold in memory (a WAV of many minutes): it was decoded to
    // count its frames, and plays silently for its length.
    std::vector<qint16> samples;
    qint64 frame_count = 0;
    // The file holds all of the audio its headers announce (a WAV's data chunk, every MPEG
    // frame complete); false for a file cut short, whose decoded part may still play.
    bool whole = false;

    qint64 frames() const { return frame_count; }
    double duration_ms() const {
        return sample_rate > 0 ? double(frames()) * 1000.0 / sample_rate : 0.0;
    }
};

using DecodedClipPtr = std::shared_ptr<const DecodedClip>;

// The clip at path decoded (WAV through libsndfile, MP3 and other containers through
// libavcodec), or nullptr when the file is missing or holds no audio that decodes. Results are
// remembered per file version (path, size, modification time), within a bound on memory, and
// the call is safe from any thread. With reread the file is decoded again even when this
// version was seen before (a file rewritten in place within the file system's clock tick keeps
// its size and time): the cache check, which must see what the disk holds now.
DecodedClipPtr decode_clip(const QString& path, bool reread = false);

// The clip at path decoded now and not remembered: a temporary file about to be renamed,
// whose decoding is then kept under its new name with remember_decoded_clip.
DecodedClipPtr decode_clip_once(const QString& path);
// Keeps a decoding under the file's present version, as decode_clip would have.
void remember_decoded_clip(const QString& path, DecodedClipPtr clip);

// What the decoder has done in this process: files decoded from their bytes (lookups answered
// from memory not counted) and decodings remembered now. Tests count decodings through it.
struct DecoderCounts {
    qint64 decodings = 0;
    qint64 remembered = 0;
};
DecoderCounts decoder_counts();

// Forgets every remembered decoding (tests that rewrite a file within the same second).
void forget_decoded_clips();

}  // namespace qirvano::voice
