// The narration cache: one audio file per sentence and engine voice, named by a content digest,
// so every engine on every thread agrees on a name without talking to the others.
#pragma once

#include <QString>

namespace qirvano::voice {

// A cache file counts only above this size; anything smaller is a failed or cut-off write.
inline constexpr qint64 MIN_AUDIO_BYTES = 500;

// CACHE_DIR/voice, created with its missing parents.
QString narration_cache_dir();

// The first 12 lowercase hex digits of the MD5 of the UTF-8 bytes of sentence + tag, then ext.
QString cache_file_name(const QString& sentence, const QString& tag, const QString& ext);

// Exists, is larger than MIN_AUDIO_BYTES and decodes to the length its headers announce (a
// clip cut short by a full disk or a killed copy does not count and is made again). Reads the
// file each time; the decoding is kept for the clip's length and playback.
bool cache_file_counts(const QString& path);

// A fresh name beside target that no lookup ever takes for a cache file. Engines write there
// and commit_temp() moves the result into place, so a killed or concurrent synthesis never
// leaves a half-written file under the real name.
QString temp_path_for(const QString& target);

// Moves tmp over target (replacing a damaged one) when tmp counts, else deletes tmp. Returns
// whether target counts afterwards.
bool commit_temp(const QString& tmp, const QString& target);

}  // namespace qirvano::voice
