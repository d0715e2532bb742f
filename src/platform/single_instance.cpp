#include "platform/single_instance.h"

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

std::optional<InstanceToken> acquire_single_instance(const QString&, const QString& lock_path) {
    // Close-on-exec: a child process (ffmpeg, espeak-ng) that outlives the program must not
    // keep holding the lock.
    const QByteArray path = lock_path.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceToken{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return std::nullopt;
        return InstanceToken{};  // a file system without locks: run unguarded
    }
    InstanceToken token;
    token.fd_ = fd;
    return token;
}

#endif

}  // namespace qirvano::platform
