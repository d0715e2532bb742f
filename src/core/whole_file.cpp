#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qirvano {

namespace {

QString system_words(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Data still in the operating system's cache can fail to reach a full disk on some file
// systems; the sync's answer is the last word on it.
bool sync_to_disk(QFileDevice& file) {
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    return fd < 0 || ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a file that cannot sync
#else
    Q_UNUSED(file);
    return true;
#endif
}

[[noreturn]] void fail(const QString& path, const QString& detail, qint64 needed) {
    throw FileWriteError(path, judge_write_failure(path, needed), detail);
}

// Writes the content through a save file; the reason for a failure, or nothing.
template <typename Produce>
std::optional<QString> save_through(const QString& path, qint64 expected_size, Produce produce) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // Qt's commit can report success while its buffer never reached a full disk: the writes
    // are checked here, before anything replaces the old file.
    if (std::optional<QString> why = produce(file)) return why;
    if (file.size() != expected_size)
        return QStringLiteral("%1 of %2 bytes reached the disk")
            .arg(file.size())
            .arg(expected_size);
    if (!sync_to_disk(file)) return system_words(errno);
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace

QString failure_words(WriteFailure kind) {
    switch (kind) {
        case WriteFailure::DiskFull:
            return QStringLiteral("the disk is full");
        case WriteFailure::ReadOnly:
            return QStringLiteral("the folder refuses writing");
        case WriteFailure::Other:
            break;
    }
    return QStringLiteral("write failed");
}

FileWriteError::FileWriteError(const QString& path, WriteFailure kind, const QString& detail)
    : std::runtime_error(QStringLiteral("cannot write %1: %2 (%3)")
                             .arg(path, failure_words(kind), detail)
                             .toStdString()),
      path_(path),
      kind_(kind),
      detail_(detail) {}

bool write_through(QFileDevice& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return file.flush();
}

WriteFailure judge_write_failure(const QString& path, qint64 needed) {
    const QFileInfo target(path);
    QString folder = target.absolutePath();
    // The nearest folder that exists tells about the disk.
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly()) return WriteFailure::ReadOnly;
    if (!QFileInfo(folder).isWritable() || (target.exists() && !target.isWritable()))
        return WriteFailure::ReadOnly;
    // A few blocks of slack: file systems keep some room back and count in blocks.
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < needed + 64 * 1024)
        return WriteFailure::DiskFull;
    return WriteFailure::Other;
}

void write_file_whole(const QString& path, const QByteArray& bytes) {
    const std::optional<QString> why =
        save_through(path, bytes.size(), [&](QFileDevice& file) -> std::optional<QString> {
            if (!write_through(file, bytes)) return file.errorString();
            return std::nullopt;
        });
    if (why) fail(path, *why, bytes.size());
}

void copy_file_whole(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileWriteError(destination, WriteFailure::Other,
                             QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    const qint64 size = in.size();
    std::optional<QString> read_error;
    const std::optional<QString> why =
        save_through(destination, size, [&](QFileDevice& file) -> std::optional<QString> {
            constexpr qint64 CHUNK = 1 << 20;
            while (!in.atEnd()) {
                const QByteArray chunk = in.read(CHUNK);
                if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
                    read_error = in.errorString();
                    return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
                }
                if (!write_through(file, chunk)) return file.errorString();
            }
            return std::nullopt;
        });
    if (!why) return;
    if (read_error) throw FileWriteError(destination, WriteFailure::Other, *why);
    fail(destination, *why, size);
}

}  // namespace qirvano
