// Starts the built program as a child process with a private per-user root and checks what
// a user would see on disk and in the exit code.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../support/unprivileged.h"

#ifndef Q_OS_WIN
#include <signal.h>
#endif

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

    QString runtime_dir() const { return home.path() + QStringLiteral("/runtime"); }

    // The program with a private per-user root, no session bus (so no credential store
    // answers) and a private runtime folder. unprivileged: as an ordinary user also when the
    // test runs as root, for cases where permissions matter (nullptr when that is impossible).
    std::unique_ptr<QProcess> start(bool unprivileged = false) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCALAPPDATA"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
        QDir().mkpath(runtime_dir());
        QFile::setPermissions(runtime_dir(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir());
        p->setProcessEnvironment(env);
        if (unprivileged) {
            if (!test_support::give_to_unprivileged(home.path()) ||
                !test_support::set_unprivileged_command(*p, QStringLiteral(QIRVANO_EXE)))
                return nullptr;
        } else {
            p->setProgram(QStringLiteral(QIRVANO_EXE));
        }
        p->start();
        return p;
    }

    // Waits until the program has logged its start (the event loop is next), or another line.
    static bool wait_started(QProcess& p, const QByteArray& line = "QIRVANO started") {
        QByteArray out;
        while (!out.contains(line)) {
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
        // Its window up: the first copy writes nothing more of itself.
        QVERIFY(wait_started(*first, "Main window shown"));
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

    // A settings file the program cannot use is kept beside before the defaults the main
    // window saves replace it, and the log says where.
    void damaged_settings_are_kept_beside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\n  \"language\": \"en\",\n  \"theme\": \"li");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json at all \xff");
        QTest::newRow("unknown key") << QByteArray(R"({"language": "en", "colour": "red"})");
    }
    void damaged_settings_are_kept_beside() {
        QFETCH(QByteArray, content);
        QDir().mkpath(root() + "/config");
        QFile f(root() + "/config/settings.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        auto p = start();
        QVERIFY(wait_started(*p));
        const QStringList kept =
            QDir(root() + "/config").entryList({"settings.json.damaged-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(read_all(root() + "/config/" + kept.first()), content);
        QVERIFY(read_all(root() + "/config/settings.json").contains("\"language\": \"ar\""));
        const QByteArray log = read_all(log_path());
        QVERIFY(log.contains("| WARNING  | dunevale | "));
        QVERIFY(log.contains(("kept as " + root() + "/config/" + kept.first()).toUtf8()));
        stop(*p);
    }

    // No credential store answers here: a key an older file held in clear is still in the
    // file after a start (which saves the settings at once), and so after the next start too.
    void old_plain_key_survives_a_start_without_a_store() {
        QDir().mkpath(root() + "/config");
        QFile f(root() + "/config/settings.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"openai_api_key": "sk-older-file-key", "voice_enabled": false})");
        f.close();
        for (int run = 0; run < 2; ++run) {
            auto p = start();
            QVERIFY(wait_started(*p));
            const QByteArray settings = read_all(root() + "/config/settings.json");
            QVERIFY2(settings.contains("\"openai_api_key\": \"sk-older-file-key\""),
                     settings.constData());
            QVERIFY(settings.contains("\"voice_enabled\": false"));
            QVERIFY(!read_all(log_path()).contains("sk-older-file-key"));
            stop(*p);
        }
    }

    // The lock cannot live in logs/: the program takes a per-user lock elsewhere and a
    // second copy still exits at once. A file in place of the folder stops root too; a
    // read-only folder is tried as an ordinary user.
    void unwritable_logs_folder_still_refuses_a_second_copy_data() {
        QTest::addColumn<bool>("read_only_folder");
        QTest::newRow("a file where the folder should be") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void unwritable_logs_folder_still_refuses_a_second_copy() {
        QFETCH(bool, read_only_folder);
        if (read_only_folder) {
            QVERIFY(QDir().mkpath(root() + "/logs"));
            QVERIFY(QFile::setPermissions(root() + "/logs", QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QDir().mkpath(root());
            QFile blocker(root() + "/logs");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        auto first = start(read_only_folder);
        if (!first) QSKIP("no way to drop root's rights here");
        QVERIFY(wait_started(*first));
        QVERIFY(!QDir(runtime_dir()).entryList({"QIRVANO_SingleInstance-*.lock"}).isEmpty());

        auto second = start(read_only_folder);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!second->readAllStandardOutput().contains("QIRVANO started"));
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
        QFile::setPermissions(root() + "/logs",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A history the program may only read still shows its rows; the log says that the
    // history cannot be written. Permissions only bind an ordinary user.
    void read_only_history_shows_its_rows() {
        QDir().mkpath(root() + "/data");
        const QString db_file = root() + "/data/dunevale_ai.db";
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(db_file.toUtf8().constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer,
                              "CREATE TABLE history (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "raw_text TEXT NOT NULL, language TEXT DEFAULT 'ar', "
                              "problem_type TEXT DEFAULT '', expression TEXT DEFAULT '', "
                              "solution_json TEXT, steps_json TEXT, final_answer TEXT, "
                              "animation_plan_json TEXT, video_path TEXT, "
                              "created_at TEXT DEFAULT CURRENT_TIMESTAMP, "
                              "favorite INTEGER DEFAULT 0);"
                              "INSERT INTO history (raw_text) VALUES ('2x + 3 = 7'), ('x^2 = 9');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(writer);
        QVERIFY(test_support::give_to_unprivileged(home.path()));
        QVERIFY(QFile::setPermissions(db_file, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(root() + "/data", QFile::ReadOwner | QFile::ExeOwner));

        auto p = start(true);
        if (!p) QSKIP("no way to drop root's rights here");
        QVERIFY(wait_started(*p));
        const QByteArray log = read_all(log_path());
        QVERIFY(log.contains("History list shows 2 earlier problems"));
        QVERIFY(log.contains("| WARNING  | dunevale | History database " + db_file.toUtf8() +
                             " cannot be written"));
        QVERIFY(!log.contains("History database unavailable"));
        stop(*p);
        QFile::setPermissions(root() + "/data",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Asked to end from outside, the program closes its window and leaves as a closed window
    // leaves it: a normal exit with code 0 (not killed by the signal), the request logged,
    // and the next start finds no lock left behind.
    void termination_signal_ends_like_closing_the_window_data() {
        QTest::addColumn<int>("signal_number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void termination_signal_ends_like_closing_the_window() {
#ifdef Q_OS_WIN
        QSKIP("no POSIX signals");
#else
        QFETCH(int, signal_number);
        auto p = start();
        QVERIFY(wait_started(*p));
        QCOMPARE(::kill(static_cast<pid_t>(p->processId()), signal_number), 0);
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        QVERIFY(read_all(log_path())
                    .contains(QByteArray(signal_number == SIGTERM ? "SIGTERM" : "SIGINT") +
                              " received: closing the window"));
        auto next = start();
        QVERIFY(wait_started(*next));
        stop(*next);
#endif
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
