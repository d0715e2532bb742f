/*
 * Names, checks and publishes narration clips on disk. A new clip is written under a temporary
 * name, decoded there, and renamed over its target only if it decoded whole. A lookup decodes the
 * stored file again, so a clip damaged later is noticed. Both routes leave a good clip's samples
 * in the decoder's memory for later use.
 */
#include "voice/cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#include "core/logging_config.h"
#include "core/paths.h"
#include "voice/clip_decoder.h"

namespace qirvano::voice {

QString narration_cache_dir() {
    const QString dir = QDir(paths::cache_dir()).filePath(QStringLiteral("voice"));
    QDir().mkpath(dir);
    return dir;
}

QString cache_file_name(const QString& sentence, const QString& tag, const QString& ext) {
    const QByteArray digest =
        QCryptographicHash::hash((sentence + tag).toUtf8(), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(digest.left(12)) + ext;
}

namespace {

enum class Clip { Absent, Damaged, Whole };

bool small_or_not_a_file(const QFileInfo& info) {
    return !info.isFile() || info.size() <= MIN_AUDIO_BYTES;
}

// The frame test is needed because a WAV announcing 0 data bytes matches its header with 0 frames.
bool decodes_whole(const DecodedClipPtr& clip) {
    return clip && clip->whole && clip->frames() > 0;
}

Clip clip_state(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return Clip::Absent;
    if (small_or_not_a_file(info)) return Clip::Damaged;
    // Passing true skips the remembered decoding, so the bytes now on disk are what is judged.
    return decodes_whole(decode_clip(path, true)) ? Clip::Whole : Clip::Damaged;
}

}  // namespace

bool cache_file_counts(const QString& path) {
    const Clip state = clip_state(path);
    if (state == Clip::Damaged)
        LOGGER.warning(QStringLiteral("narration clip %1 does not decode whole; it is made again")
                           .arg(QFileInfo(path).fileName()));
    return state == Clip::Whole;
}

// Staying in the target's directory keeps the later rename within one file system; r = 255 turns
// a.mp3 into a.mp3.part-ff.
QString temp_path_for(const QString& target) {
    const quint64 r = QRandomGenerator::global()->generate64();
    return target + QStringLiteral(".part-") + QString::number(r, 16);
}

bool commit_temp(const QString& tmp, const QString& target) {
    // Decoded once, under no name: after the rename the same decoding is kept for the cache
    // name, which the clip's length and playback look up.
    const QFileInfo written(tmp);
    const DecodedClipPtr clip =
        written.exists() && !small_or_not_a_file(written) ? decode_clip_once(tmp) : nullptr;
    if (!decodes_whole(clip)) {
        if (written.exists())
            LOGGER.warning(QStringLiteral("narration clip written for %1 is not whole; not kept")
                               .arg(QFileInfo(target).fileName()));
        QFile::remove(tmp);
        // Another thread may have put a good clip there meanwhile, so the target itself decides
        // the result.
        return cache_file_counts(target);
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target in one step on every platform, which
    // QFile::rename does not.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmp);
        return cache_file_counts(target);
    }
    // Must follow the rename: the memory key is built from the target's own path, size and
    // modification time.
    remember_decoded_clip(target, clip);
    return true;
}

}  // namespace qirvano::voice
