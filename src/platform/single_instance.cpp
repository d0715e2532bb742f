#include "platform/single_instance.h"

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#endif

namespace qirvano::platform {

#ifdef Q_OS_WIN

InstanceToken::InstanceToken(InstanceToken&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}
InstanceToken& InstanceToken::operator=(InstanceToken&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}
InstanceToken::~InstanceToken() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}
bool InstanceToken::is_placeholder() const { return handle_ == nullptr; }

std::optional<InstanceToken> acquire_single_instance(const QString& mutex_name, const QString&) {
    SetLastError(0);
    HANDLE h = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(mutex_name.utf16()));
    const DWORD last_error = GetLastError();
    if (!h) return InstanceToken{};
    if (last_error == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return std::nullopt;
    }
    InstanceToken token;
    token.handle_ = h;
    return token;
}

QStringList fallback_lock_paths(const QString&) { return {}; }

#else

InstanceToken::InstanceToken(InstanceToken&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
InstanceToken& InstanceToken::operator=(InstanceToken&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}
InstanceToken::~InstanceToken() {
    if (fd_ >= 0) ::close(fd_);
}
bool InstanceToken::is_placeholder() const { return fd_ < 0; }

namespace {

// A folder of this user only: a real folder (not a link), owned by the user, closed to others.
bool is_private_folder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Opens the lock file, creating it when missing. A lock file that exists but cannot be
// written (its folder turned read-only) is still locked through a read-only descriptor, so
// copies keep meeting at the same file. Close-on-exec: a child process (ffmpeg, espeak-ng)
// that outlives the program must not keep holding the lock.
int open_lock_file(const QString& lock_path) {
    const QByteArray path = QFile::encodeName(lock_path);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

QStringList fallback_lock_paths(const QString& lock_path) {
    const QString name = QStringLiteral("QIRVANO_SingleInstance-") +
                         QString::fromLatin1(QCryptographicHash::hash(
                                                 QFileInfo(lock_path).absoluteFilePath().toUtf8(),
                                                 QCryptographicHash::Sha256)
                                                 .toHex()
                                                 .left(16)) +
                         QStringLiteral(".lock");
    QStringList out;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && is_private_folder(runtime))
        out << QFile::decodeName(runtime) + QLatin1Char('/') + name;
    // Qt gives an empty path when the temporary folder does not exist.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir()) return out;
    const QString own_temp = temp + QStringLiteral("/QIRVANO-") + QString::number(::getuid());
    const QByteArray own_temp_path = QFile::encodeName(own_temp);
    if (::mkdir(own_temp_path.constData(), 0700) == 0 || errno == EEXIST) {
        if (is_private_folder(own_temp_path)) out << own_temp + QLatin1Char('/') + name;
    }
    return out;
}

std::optional<InstanceToken> acquire_single_instance(const QString&, const QString& lock_path) {
    QStringList candidates{lock_path};
    bool fallbacks_added = false;
    for (int i = 0; i < candidates.size(); ++i) {
        const int fd = open_lock_file(candidates[i]);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                InstanceToken token;
                token.fd_ = fd;
                return token;
            }
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) return std::nullopt;
            // A file system without locks: try the next place.
        }
        if (!fallbacks_added) {
            candidates += fallback_lock_paths(lock_path);
            fallbacks_added = true;
        }
    }
    return InstanceToken{};  // no place for a lock at all: run unguarded
}

#endif

}  // namespace qirvano::platform
