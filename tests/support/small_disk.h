// A small disk of a test's own: a tmpfs of a given size mounted on a fresh folder, that the
// test fills up or makes read-only, as a pupil's nearly full USB stick or locked-down school
// account would be. The mount lives in a mount namespace of this process only, so it
// vanishes with the process even after a crash and no other test sees it. It needs root
// with the right to mount (scripts/test and CI run as root); elsewhere available() is false
// and why_not() says why.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#endif

namespace test_support {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 1024 * 1024) {
#ifdef Q_OS_LINUX
        if (!own_mount_namespace()) {
            why_not_ = QStringLiteral("no mount namespace of its own: ") + error_text();
            return;
        }
        if (!folder_.isValid()) {
            why_not_ = QStringLiteral("no temporary folder");
            return;
        }
        options_ = QByteArray("size=") + QByteArray::number(bytes) + ",mode=0777";
        if (::mount("qirvano-test", path_bytes().constData(), "tmpfs", 0, options_.constData()) !=
            0) {
            why_not_ = QStringLiteral("cannot mount a tmpfs: ") + error_text();
            return;
        }
        mounted_ = true;
#else
        Q_UNUSED(bytes);
        why_not_ = QStringLiteral("tmpfs mounts are a Linux facility");
#endif
    }
    ~SmallDisk() {
#ifdef Q_OS_LINUX
        if (mounted_) ::umount2(path_bytes().constData(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const QString& why_not() const { return why_not_; }
    QString path() const { return folder_.path(); }
    QString file_path(const QString& name) const { return QDir(path()).filePath(name); }

    // Takes every byte left with a filler file; a write on the disk fails from then on.
    void fill() {
        QFile filler(file_path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {
        }
        // The last partial block.
        while (filler.write(block.constData(), 1) > 0) {
        }
    }
    // Gives back that many bytes of the filler's room (a full disk with a little room left).
    void leave_room(qint64 bytes) {
        QFile filler(file_path(QStringLiteral(".filler")));
        filler.resize(std::max<qint64>(0, filler.size() - bytes));
    }
    // Gives the filler's room back.
    void empty_filler() { QFile::remove(file_path(QStringLiteral(".filler"))); }

    // The whole disk refuses writing (true) or takes writes again (false); even for root.
    bool set_read_only(bool read_only) {
#ifdef Q_OS_LINUX
        if (!mounted_) return false;
        const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
        return ::mount("qirvano-test", path_bytes().constData(), "tmpfs", flags,
                       options_.constData()) == 0;
#else
        Q_UNUSED(read_only);
        return false;
#endif
    }

private:
#ifdef Q_OS_LINUX
    static bool own_mount_namespace() {
        // Once per process, on the thread that runs the tests; threads it starts later share
        // it, and so do the programs it starts.
        static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return ok;
    }
    static QString error_text() { return QString::fromLocal8Bit(std::strerror(errno)); }
    QByteArray path_bytes() const { return QFile::encodeName(path()); }
#endif

    QTemporaryDir folder_;
    QByteArray options_;
    bool mounted_ = false;
    QString why_not_;
};

}  // namespace test_support

// Skips the test where no small disk can be mounted.
#define REQUIRE_SMALL_DISK(disk)                                      \
    do {                                                              \
        if (!(disk).available()) QSKIP(qPrintable((disk).why_not())); \
    } while (false)
