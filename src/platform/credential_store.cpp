#include "platform/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>

namespace qirvano::platform {

namespace {

enum class JobKind { Read, Write, Remove };

const char* const NO_ANSWER = "no answer from the credential store";

CredentialResult run_job(const QString& service, int timeout_ms, JobKind kind, const QString& entry,
                         const QString& secret) {
    // The store answers through the event loop; settings are loaded before the program's own
    // application object exists, so a temporary one stands in for those calls.
    std::unique_ptr<QCoreApplication> temporary_app;
    static int argc = 1;
    static char arg0[] = "qirvano";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        temporary_app = std::make_unique<QCoreApplication>(argc, argv);

    QKeychain::Job* job = nullptr;
    if (kind == JobKind::Read) {
        job = new QKeychain::ReadPasswordJob(service);
    } else if (kind == JobKind::Write) {
        auto* w = new QKeychain::WritePasswordJob(service);
        w->setTextData(secret);
        job = w;
    } else {
        job = new QKeychain::DeletePasswordJob(service);
    }
    job->setKey(entry);
    // Never fall back to a plain settings file: a key the store cannot keep stays in memory.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);

    QEventLoop loop;
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    job->start();
    if (!done) loop.exec();

    CredentialResult result;
    if (!done) {
        // A store waiting on a prompt may answer much later; the job then deletes itself.
        job->setAutoDelete(true);
        result.status = CredentialStatus::Unavailable;
        result.error = QLatin1String(NO_ANSWER);
        return result;
    }
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError) {
        result.status = CredentialStatus::Ok;
        if (kind == JobKind::Read)
            result.value = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
    } else if (error == QKeychain::EntryNotFound) {
        result.status = CredentialStatus::NotFound;
    } else {
        result.status = CredentialStatus::Unavailable;
        result.error = job->errorString();
    }
    delete job;
    return result;
}

std::atomic<CredentialBackend*> replacement{nullptr};

}  // namespace

KeychainCredentialBackend::KeychainCredentialBackend(QString service, int timeout_ms)
    : service_(std::move(service)), timeout_ms_(timeout_ms) {}

CredentialResult KeychainCredentialBackend::run(int kind, const QString& entry,
                                                const QString& secret) {
    // One store that let a call time out (a prompt nobody answers) is not asked again in this
    // run, so the start-up waits for it once at most.
    if (unresponsive_.load())
        return {CredentialStatus::Unavailable,
                {},
                QStringLiteral("the credential store did not answer earlier")};
    CredentialResult r = run_job(service_, timeout_ms_, static_cast<JobKind>(kind), entry, secret);
    if (r.status == CredentialStatus::Unavailable && r.error == QLatin1String(NO_ANSWER))
        unresponsive_.store(true);
    return r;
}

CredentialResult KeychainCredentialBackend::read(const QString& entry) {
    return run(static_cast<int>(JobKind::Read), entry, {});
}

CredentialResult KeychainCredentialBackend::write(const QString& entry, const QString& secret) {
    return run(static_cast<int>(JobKind::Write), entry, secret);
}

CredentialResult KeychainCredentialBackend::remove(const QString& entry) {
    return run(static_cast<int>(JobKind::Remove), entry, {});
}

CredentialBackend& credential_store() {
    if (CredentialBackend* b = replacement.load()) return *b;
    static KeychainCredentialBackend system_store;
    return system_store;
}

void set_credential_store(CredentialBackend* backend) { replacement.store(backend); }

}  // namespace qirvano::platform
