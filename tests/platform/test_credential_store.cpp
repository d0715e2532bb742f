// Runs in two forms: with QIRVANO_KEYRING=1 inside a private unlocked Secret Service (see
// with_private_keyring.sh), and without any session bus, where no store answers.
#include <QFile>
#include <QTest>

#include "core/config.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "platform/credential_store.h"

using namespace qirvano;
using platform::CredentialStatus;

// Each test first looks at with_keyring and skips itself in the form it does not belong to, so one
// run covers either the two store tests or the one without a store.
class TestCredentialStore : public QObject {
    Q_OBJECT
    bool with_keyring = qEnvironmentVariable("QIRVANO_KEYRING") == QStringLiteral("1");

    // A file that cannot be opened gives empty bytes, in which no text is found.
    static QByteArray file_bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void round_trip_in_the_system_store() {
        if (!with_keyring) QSKIP("needs the private keyring");
        platform::KeychainCredentialBackend store(QStringLiteral("QIRVANO"));
        // Arabic letters, an Arabic-Indic digit and double quotes would show a store that mangles
        // encoding or quoting.
        const QString secret = QStringLiteral("sk-مفتاح-٣-\"quoted\"");
        QCOMPARE(store.write(QStringLiteral("test_entry"), secret).status, CredentialStatus::Ok);
        const auto read = store.read(QStringLiteral("test_entry"));
        QCOMPARE(read.status, CredentialStatus::Ok);
        QCOMPARE(read.value, secret);
        QCOMPARE(store.remove(QStringLiteral("test_entry")).status, CredentialStatus::Ok);
        // A removed entry must report NotFound, which is a different answer from the Unavailable
        // of a machine with no store.
        QCOMPARE(store.read(QStringLiteral("test_entry")).status, CredentialStatus::NotFound);
    }

    void settings_keys_live_in_the_system_store() {
        if (!with_keyring) QSKIP("needs the private keyring");
        AppSettings s;
        s.deepseek_api_key = QStringLiteral("sk-deepseek-secret");
        s.save();
        // The settings file is searched before loading, so the key that load() returns next cannot
        // have come from there in plain form.
        QVERIFY(!file_bytes(paths::settings_file()).contains("sk-deepseek-secret"));
        QCOMPARE(AppSettings::load().deepseek_api_key, QStringLiteral("sk-deepseek-secret"));
        // Saving an empty key has to delete the stored entry. The store is asked directly, because
        // an empty field after load() would not prove the entry is gone.
        s.deepseek_api_key.clear();
        s.save();
        QCOMPARE(platform::credential_store().read(QStringLiteral("deepseek_api_key")).status,
                 CredentialStatus::NotFound);
    }

    void without_a_store_nothing_is_kept_and_a_warning_is_logged() {
        if (with_keyring) QSKIP("needs a machine without a session bus");
        platform::KeychainCredentialBackend store(QStringLiteral("QIRVANO"));
        const auto w = store.write(QStringLiteral("test_entry"), QStringLiteral("x"));
        QCOMPARE(w.status, CredentialStatus::Unavailable);
        QVERIFY(!w.error.isEmpty());
        QCOMPARE(store.read(QStringLiteral("test_entry")).status, CredentialStatus::Unavailable);

        AppSettings s;
        s.openai_api_key = QStringLiteral("sk-openai-secret");
        s.save();
        // A failed store leaves the key usable in memory for this session, yet it must not fall
        // back to the settings file.
        QCOMPARE(s.openai_api_key, QStringLiteral("sk-openai-secret"));
        QVERIFY(!file_bytes(paths::settings_file()).contains("sk-openai-secret"));
        // The log is read right after save() returns, so the warning must have reached the file by
        // then. The key itself must stay out of it.
        const QByteArray log = file_bytes(paths::log_dir() + QStringLiteral("/app.log"));
        QVERIFY(log.contains("WARNING  | dunevale | Credential store unavailable"));
        QVERIFY(!log.contains("sk-openai-secret"));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
