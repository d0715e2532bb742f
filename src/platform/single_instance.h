// Keeps one copy of the program per user logon: a named mutex on Windows, a per-user lock
// file held with flock elsewhere (the kernel drops it when the process ends, so a crash never
// leaves a stale lock behind).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qirvano::platform {

// Held for the whole run. A placeholder token holds nothing and only lets the start-up go on.
class InstanceToken {
public:
    InstanceToken() = default;  // placeholder
    InstanceToken(InstanceToken&& other) noexcept;
    InstanceToken& operator=(InstanceToken&& other) noexcept;
    InstanceToken(const InstanceToken&) = delete;
    InstanceToken& operator=(const InstanceToken&) = delete;
    ~InstanceToken();

    bool is_placeholder() const;

private:
    friend std::optional<InstanceToken> acquire_single_instance(const QString&, const QString&);
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// The token when this is the only copy; nullopt when another copy holds the guard; a
// placeholder when no guard can be made anywhere. mutex_name is the Windows mutex name;
// lock_path is the lock file used elsewhere. When lock_path cannot be opened or locked (its
// folder missing or unwritable), the lock of fallback_lock_paths(lock_path) is used instead,
// so a second copy is still refused.
std::optional<InstanceToken> acquire_single_instance(const QString& mutex_name,
                                                     const QString& lock_path);

// Per-user places for the lock when its own folder cannot hold it, in order: the user's
// runtime folder (XDG_RUNTIME_DIR, when it is the user's own), then a private folder of the
// user inside the temporary folder (made with mode 0700; refused when another user owns it).
// The file name carries a digest of lock_path, so copies with different data roots stay
// apart. Empty on Windows.
QStringList fallback_lock_paths(const QString& lock_path);

}  // namespace qirvano::platform
