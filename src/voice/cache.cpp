#include "voice/cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#include "core/paths.h"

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

bool cache_file_counts(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > MIN_AUDIO_BYTES;
}

QString temp_path_for(const QString& target) {
    const quint64 r = QRandomGenerator::global()->generate64();
    return target + QStringLiteral(".part-") + QString::number(r, 16);
}

bool commit_temp(const QString& tmp, const QString& target) {
    if (!cache_file_counts(tmp)) {
        QFile::remove(tmp);
        return cache_file_counts(target);
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target in one step on every platform, which
    // QFile::rename does not.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) QFile::remove(tmp);
    return cache_file_counts(target);
}

}  // namespace qirvano::voice
