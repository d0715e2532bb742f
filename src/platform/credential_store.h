// The operating system's store of secrets (Windows Credential Manager, the Secret Service on
// Linux), used for the API keys of the settings so they never sit in a file in clear.
#pragma once

#include <QString>
#include <atomic>

namespace qirvano::platform {

enum class CredentialStatus {
    Ok,           // the operation was done (a read found its entry)
    NotFound,     // a read or a removal found no entry
    Unavailable,  // no store answered, or it refused: nothing was read or changed
};

struct CredentialResult {
    CredentialStatus status = CredentialStatus::Unavailable;
    QString value;  // the secret of a successful read
    QString error;  // the store's own description of a failure; never holds a secret
};

// One store of named secrets. Calls block until the store answers or a time bound passes.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    virtual CredentialResult read(const QString& entry) = 0;
    virtual CredentialResult write(const QString& entry, const QString& secret) = 0;
    virtual CredentialResult remove(const QString& entry) = 0;
};

// The system store through QtKeychain, under one service name. Works before the Qt
// application exists (a short-lived core application then answers the store's callbacks).
class KeychainCredentialBackend : public CredentialBackend {
public:
    explicit KeychainCredentialBackend(QString service = QStringLiteral("QIRVANO"),
                                       int timeout_ms = 30000);
    CredentialResult read(const QString& entry) override;
    CredentialResult write(const QString& entry, const QString& secret) override;
    CredentialResult remove(const QString& entry) override;

private:
    CredentialResult run(int kind, const QString& entry, const QString& secret);

    QString service_;
    int timeout_ms_;
    std::atomic<bool> unresponsive_{false};
};

// The store the settings use: the system store unless a test put another in its place.
CredentialBackend& credential_store();
// Replaces the store (not owned); nullptr restores the system store.
void set_credential_store(CredentialBackend* backend);

}  // namespace qirvano::platform
