// Writing a file whole or not at all: the new content goes beside the old file, every write
// is flushed and checked, the size on disk is compared and the data synced before one rename
// puts it in place, so a full disk or a folder that refuses writing leaves the old file as
// it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QFileDevice;

namespace qirvano {

// What stopped a write, as far as the one who asked for it needs to know.
enum class WriteFailure {
    DiskFull,  // no room left on the disk that holds the folder
    ReadOnly,  // the folder or the file refuses writing (read-only disk, permissions)
    Other,
};

// The failure in the log's words ("the disk is full").
QString failure_words(WriteFailure kind);

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const QString& path, WriteFailure kind, const QString& detail);
    const QString& path() const { return path_; }
    WriteFailure kind() const { return kind_; }
    // The system's own words for the failure ("No space left on device").
    const QString& detail() const { return detail_; }

private:
    QString path_;
    WriteFailure kind_;
    QString detail_;
};

// Replaces the file at path with bytes. On any failure the file that was there (or its
// absence) stays as it was, nothing is left beside it, and FileWriteError is thrown.
void write_file_whole(const QString& path, const QByteArray& bytes);

// Copies source to destination the same way (a destination that exists is replaced only by
// a whole copy). FileWriteError names the destination; an unreadable source is Other.
void copy_file_whole(const QString& source, const QString& destination);

// Writes bytes to an open file and pushes them out of Qt's buffer; false when any byte did
// not reach the file (the device's errorString() tells why).
bool write_through(QFileDevice& file, const QByteArray& bytes);

// Why a write into the folder of path failed, judged from the disk itself after the fact:
// read-only or unwritable folder, too little room for `needed` more bytes, or neither.
WriteFailure judge_write_failure(const QString& path, qint64 needed);

}  // namespace qirvano
