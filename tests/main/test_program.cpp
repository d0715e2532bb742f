// Starts the built program as a child process with a private per-user root and checks what
// a user would see on disk and in the exit code.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestProgram : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QString root() const { return home.path() + QStringLiteral("/QIRVANO"); }
    QString log_path() const { return root() + QStringLiteral("/logs/app.log"); }

    std::unique_ptr<QProcess> start() {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCALAPPDATA"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(QIRVANO_EXE));
        p->start();
        return p;
    }

    // Waits until the program has logged its start (the event loop is next).
    static bool wait_started(QProcess& p) {
        QByteArray out;
        while (!out.contains("QIRVANO started")) {
            if (!p.waitForReadyRead(30000)) return false;
            out += p.readAllStandardOutput();
        }
        return true;
    }

    static void stop(QProcess& p) {
        p.kill();
        p.waitForFinished(30000);
    }

private slots:
    void cleanup() { QDir(root()).removeRecursively(); }

    void start_creates_folders_settings_and_one_log_line() {
        auto p = start();
        QVERIFY(wait_started(*p));
        for (const char* dir : {"data", "config", "logs", "cache", "media", "exports",
                                "cache/renders", "cache/animation_media"})
            QVERIFY2(QFileInfo(root() + "/" + dir).isDir(), dir);
        const QByteArray settings = read_all(root() + "/config/settings.json");
        QVERIFY(settings.startsWith("{\n  \"language\": \"ar\",\n  \"theme\": \"dark\",\n"));
        QVERIFY(settings.endsWith("\"export_format\": \"mp4\"\n}"));
        QVERIFY(QFileInfo::exists(root() + "/data/dunevale_ai.db"));
        QCOMPARE(read_all(log_path()).count("| INFO     | dunevale | QIRVANO started\n"), 1);
        stop(*p);
    }

    void second_copy_exits_at_once_and_writes_nothing() {
        auto first = start();
        QVERIFY(wait_started(*first));
        const QByteArray log_before = read_all(log_path());

        auto second = start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(second->readAllStandardOutput(), QByteArray());
        QCOMPARE(read_all(log_path()), log_before);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void lock_of_a_crashed_copy_does_not_block() {
        auto first = start();
        QVERIFY(wait_started(*first));
        stop(*first);  // killed: no chance to clean up
        auto next = start();
        QVERIFY(wait_started(*next));
        QCOMPARE(read_all(log_path()).count("QIRVANO started"), 2);
        stop(*next);
    }

    void damaged_history_file_is_kept_aside_and_the_program_starts() {
        QDir().mkpath(root() + "/data");
        QFile db(root() + "/data/dunevale_ai.db");
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray("this is not a database").repeated(200));
        db.close();
        auto p = start();
        QVERIFY(wait_started(*p));
        const QStringList kept = QDir(root() + "/data").entryList({"dunevale_ai.db.damaged-*"});
        QCOMPARE(kept.size(), 1);
        QVERIFY(read_all(root() + "/data/" + kept.first()).startsWith("this is not a database"));
        QVERIFY(read_all(log_path()).contains("Damaged history database kept as"));
        stop(*p);
    }

    void locked_history_database_only_warns() {
        QDir().mkpath(root() + "/data");
        const QByteArray path = (root() + "/data/dunevale_ai.db").toUtf8();
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder,
                              "CREATE TABLE t(x); PRAGMA locking_mode=EXCLUSIVE; "
                              "BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        auto p = start();
        QVERIFY(wait_started(*p));
        const QByteArray log = read_all(log_path());
        QVERIFY(log.contains("| WARNING  | dunevale | History database unavailable"));
        QVERIFY(!log.contains("Damaged history database"));  // locked is not damaged
        stop(*p);
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    void unwritable_settings_file_only_warns() {
        QDir().mkpath(root() + "/config/settings.json");  // a folder where the file should be
        auto p = start();
        QVERIFY(wait_started(*p));
        QVERIFY(read_all(log_path()).contains("| WARNING  | dunevale | Cannot save the settings"));
        stop(*p);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
