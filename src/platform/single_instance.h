// Keeps one copy of the program per user logon: a named mutex on Windows, a per-user lock
// file held with flock elsewhere (the kernel drops it when the process ends, so a crash never
// leaves a stale lock behind).
#pragma once

#include <QString>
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
// placeholder when the guard cannot be made. mutex_name is the Windows mutex name; lock_path
// is the lock file used elsewhere (its folder must exist).
std::optional<InstanceToken> acquire_single_instance(const QString& mutex_name,
                                                     const QString& lock_path);

}  // namespace qirvano::platform
