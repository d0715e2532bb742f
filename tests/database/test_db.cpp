/*
 * Drives the history database through normal use and through damaged, locked, read-only and full
 * storage, on real files. Most failure tests first fill a history in an inner block, so that the
 * connection is closed before the file is harmed or protected, and then open it again. The plain
 * Database constructor reports damage by throwing, while open_database recovers: it moves a
 * damaged file aside, or opens an unwritable one for reading. Raw SQLite calls inspect the schema
 * and hold a lock independently of the class under test. The tests share one temporary folder,
 * which is emptied after each run of a test.
 */
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "../support/small_disk.h"
#include "../support/unprivileged.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "database/db.h"

using namespace qirvano;

namespace {

// Only the text varies between rows, so tests tell rows apart by raw_text. The returned id is the
// new row's.
qint64 add_row(Database& db, const QString& text) {
    return db.save_solution(text, "ar", "algebra", "x+1", "{}", "[]", "2");
}

// Reads the schema over a separate SQLite connection, so the names come from what is in the file
// and not from anything Database reports. sqlite_master lists indexes as well as tables.
QStringList schema_names(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master ORDER BY name", -1, &st, nullptr);
    QStringList names;
    // The pointer from sqlite3_column_text is valid only until the next step, so the name is
    // copied into a QString within the same pass.
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
    // while a statement is still alive.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return names;
}

// ReadWrite opens without truncating, so the bytes outside the overwritten range stay as they
// were. WriteOnly alone would empty the file first.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(offset);
    f.write(bytes);
}

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // No test creates the data folder, so opening a Database here also has to create the missing
    // directory.
    QString file() const { return tmp.path() + "/data/history.db"; }

private slots:
    // Runs after every test function and every data row. The folder is made again under the same
    // path, because tmp keeps its name for the whole run.
    void cleanup() {
        QDir(tmp.path()).removeRecursively();
        QDir().mkpath(tmp.path());
    }

    void opening_creates_the_schema_and_keeps_rows() {
        {
            // The block ends the connection before the schema is read and the file is opened a
            // second time.
            Database db(file());
            add_row(db, "س + ١ = ٢");
        }
        QVERIFY(schema_names(file()).contains("history"));
        QVERIFY(schema_names(file()).contains("settings"));
        QVERIFY(schema_names(file()).contains("idx_history_created"));
        Database again(file());
        QCOMPARE(again.get_recent().size(), 1);
    }

    void saved_row_has_defaults_and_utc_time() {
        Database db(file());
        // created_at holds whole seconds, so a row saved at 12:00:00.9 reads back as 12:00:00,
        // before the moment noted here. Two seconds of slack on both sides absorb that.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const qint64 a = add_row(db, "first");
        const qint64 b = db.save_solution("second", "en", "calculus", "x**2", "{\"s\":1}", "[1]",
                                          "2*x", "{\"p\":1}", "/tmp/v.mp4");
        QVERIFY(b > a);
        const Row row = *db.get_by_id(b);
        QCOMPARE(row.value("raw_text").toString(), QStringLiteral("second"));
        QCOMPARE(row.value("language").toString(), QStringLiteral("en"));
        QCOMPARE(row.value("video_path").toString(), QStringLiteral("/tmp/v.mp4"));
        QCOMPARE(row.value("favorite").toLongLong(), 0);
        // Pins the number of columns a row carries, so adding one to the query or the table means
        // changing this number.
        QCOMPARE(row.keys().size(), 12);
        // The stored text has no time zone, and fromString takes it as local time. The date and
        // time are therefore put together again as UTC before comparing; otherwise the check would
        // be off by the machine's UTC offset.
        const QDateTime created =
            QDateTime::fromString(row.value("created_at").toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY(created.isValid());
        const QDateTime utc(created.date(), created.time(), QTimeZone::utc());
        QVERIFY(utc >= before && utc <= QDateTime::currentDateTimeUtc().addSecs(2));
        // The first row was saved without a plan. QString comparison treats null and empty alike,
        // so either would pass.
        QCOMPARE(db.get_by_id(a)->value("animation_plan_json").toString(), QString());
    }

    void recent_rows_newest_first() {
        Database db(file());
        QVERIFY(db.get_recent(30).isEmpty());
        // Rows 0 to 39 are saved, and a limit of 30 leaves 39 down to 10. Rows saved this quickly
        // mostly share one created_at second, so the order cannot rest on the time alone.
        for (int i = 0; i < 40; ++i) add_row(db, QString::number(i));
        const QList<Row> rows = db.get_recent(30);
        QCOMPARE(rows.size(), 30);
        QCOMPARE(rows.first().value("raw_text").toString(), QStringLiteral("39"));
        QCOMPARE(rows.last().value("raw_text").toString(), QStringLiteral("10"));
        QCOMPARE(db.get_recent().size(), 40);
    }

    void by_id_favourite_and_delete() {
        Database db(file());
        const qint64 id = add_row(db, "row");
        QVERIFY(!db.get_by_id(id + 100).has_value());
        // The result tells whether the row exists, not the new state: both calls return true while
        // favorite goes from 0 to 1 and back to 0.
        QVERIFY(db.toggle_favorite(id));
        QCOMPARE(db.get_by_id(id)->value("favorite").toLongLong(), 1);
        QVERIFY(db.toggle_favorite(id));
        QCOMPARE(db.get_by_id(id)->value("favorite").toLongLong(), 0);
        QVERIFY(!db.toggle_favorite(id + 100));
        // Deleting an id that does not exist is no error and leaves the other rows alone.
        db.delete_(id + 100);
        QVERIFY(db.get_by_id(id).has_value());
        // This empties the table. A plain SQLite integer key would then start again from the
        // lowest id, which is what the next check rules out.
        db.delete_(id);
        QVERIFY(!db.get_by_id(id).has_value());
        // Ids are never reused, even after the newest row was deleted.
        QVERIFY(add_row(db, "next") > id);
    }

    void settings_table() {
        Database db(file());
        QCOMPARE(db.get_setting("absent"), QString());
        QCOMPARE(db.get_setting("absent", "fallback"), QStringLiteral("fallback"));
        db.set_setting("theme", "dark");
        // A second write under the same key replaces the value instead of failing on the
        // duplicate.
        db.set_setting("theme", "فاتح");
        QCOMPARE(db.get_setting("theme"), QStringLiteral("فاتح"));
    }

    void text_never_changes_the_statement() {
        Database db(file());
        // If this text were pasted into an INSERT, its quote would end the literal and the rest
        // would drop the table. Used as row text, setting key and setting value, it has to come
        // back unchanged.
        const QString hostile = "x'); DROP TABLE history; --";
        const qint64 id = add_row(db, hostile);
        db.set_setting(hostile, hostile);
        QCOMPARE(db.get_by_id(id)->value("raw_text").toString(), hostile);
        QCOMPARE(db.get_setting(hostile), hostile);
        QCOMPARE(db.get_recent().size(), 1);
    }

    void close_twice_then_use_is_an_error() {
        Database db(file());
        db.close();
        // A second close has to be harmless; only later use of the closed database is an error.
        db.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.get_recent());
    }

    void damaged_file_is_moved_aside_and_a_fresh_one_started_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("header overwritten") << "header";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("not a database at all") << "text";
    }
    void damaged_file_is_moved_aside_and_a_fresh_one_started() {
        QFETCH(QString, damage);
        {
            Database db(file());
            // Each text is 200 letters of two UTF-8 bytes, so 300 rows carry about 120,000 bytes.
            // The file then spans many pages, and cutting it in half removes pages that are in
            // use.
            for (int i = 0; i < 300; ++i) add_row(db, QString(200, QChar(u'س')));
        }
        // A leftover write-ahead log could let SQLite restore pages from it and so hide the damage
        // made below.
        QFile::remove(file() + "-wal");
        QFile::remove(file() + "-shm");
        if (damage == "header") {
            // An SQLite file begins with a 100-byte header, so this wipes exactly the part that
            // identifies the file as a database.
            overwrite(file(), 0, QByteArray(100, 'Z'));
        } else if (damage == "truncate") {
            QFile f(file());
            QVERIFY(f.size() > 8192);
            // The extra 10 bytes make the cut fall inside a page: a file of 40,960 bytes becomes
            // 20,490, which is no multiple of a page size.
            QVERIFY(f.resize(f.size() / 2 + 10));
        } else {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("hello, not sqlite\n").repeated(100));
        }
        // Taken before any attempt to open the file, so the final comparison also shows that
        // neither the failed constructor nor the move changed a byte.
        const QByteArray damaged_bytes = [&] {
            QFile f(file());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        // The constructor only reports the damage and leaves the file in place, so open_database
        // still finds it and can move it aside.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database{file()});
        std::unique_ptr<Database> db = open_database(file());
        QVERIFY(db->get_recent().isEmpty());
        add_row(*db, "fresh");

        const QStringList kept = QDir(tmp.path() + "/data").entryList({"history.db.damaged-*"});
        QCOMPARE(kept.size(), 1);
        // The window tells the pupil where the earlier history went.
        QCOMPARE(db->damaged_copy(), tmp.path() + "/data/" + kept.first());
        // The fresh database is closed before it is opened again. Only the opening that moved a
        // file reports a damaged copy; the next one finds a sound file and reports none.
        db.reset();
        QVERIFY(open_database(file())->damaged_copy().isEmpty());
        QFile f(tmp.path() + "/data/" + kept.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged_bytes);

        QFile log(paths::log_dir() + "/app.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("is damaged"));
        QVERIFY(text.contains("Damaged history database kept as"));
    }

    void locked_file_is_not_treated_as_damaged() {
        {
            Database db(file());
            add_row(db, "keep me");
        }
        sqlite3* holder = nullptr;
        sqlite3_open(file().toUtf8().constData(), &holder);
        // In WAL mode a write transaction alone would still let other connections read. The
        // exclusive locking mode shuts them out as well.
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(holder, "INSERT INTO settings VALUES ('a','b')", nullptr, nullptr, nullptr);
        try {
            open_database(file());
            QFAIL("a locked file opened");
        } catch (const DatabaseError& e) {
            // A lock is a passing state. Were it taken for damage, a healthy history would be
            // moved aside and the user would start with an empty one.
            QVERIFY(!e.damaged());
        }
        // The holder has to let go before the rows are counted, or that opening would meet the
        // same lock.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        QVERIFY(QDir(tmp.path() + "/data").entryList({"history.db.damaged-*"}).isEmpty());
        QCOMPARE(Database(file()).get_recent().size(), 1);
    }

    // The history the pupil had stays visible when the file or its folder cannot be written:
    // the rows are read, every change is refused with an error, and the reason is kept.
    void read_only_history_shows_its_rows_data() {
        QTest::addColumn<bool>("file_read_only");
        QTest::addColumn<bool>("folder_read_only");
        QTest::newRow("read-only file") << true << false;
        QTest::newRow("read-only folder") << false << true;
        QTest::newRow("read-only file and folder") << true << true;
    }
    void read_only_history_shows_its_rows() {
        // Permission bits do not stop root, so as root the test runs itself again without those
        // rights, for the current data row only, for example
        // "read_only_history_shows_its_rows:read-only file". The result of that run decides this
        // one.
        if (test_support::running_as_root()) {
            QByteArray output;
            const int rc = test_support::rerun_unprivileged(
                QStringLiteral("read_only_history_shows_its_rows:") + QTest::currentDataTag(),
                &output);
            if (rc == -1) QSKIP("no way to drop root's rights here");
            QVERIFY2(rc == 0, output.constData());
            return;
        }
        QFETCH(bool, file_read_only);
        QFETCH(bool, folder_read_only);
        {
            Database db(file());
            add_row(db, "older");
            add_row(db, "newer");
        }
        const QString folder = tmp.path() + "/data";
        const auto read_only = QFile::ReadOwner | QFile::ReadUser;
        // A folder needs its execute bit for the files inside to be reached. Without it, the test
        // would meet an unreachable file instead of an unwritable folder.
        const auto read_only_folder = read_only | QFile::ExeOwner | QFile::ExeUser;
        if (file_read_only) QVERIFY(QFile::setPermissions(file(), read_only));
        if (folder_read_only) QVERIFY(QFile::setPermissions(folder, read_only_folder));

        std::unique_ptr<Database> db = open_database(file());
        QVERIFY(db->read_only());
        QVERIFY(!db->why_read_only().isEmpty());
        const QList<Row> rows = db->get_recent();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("raw_text").toString(), QStringLiteral("newer"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, add_row(*db, "refused"));
        db.reset();

        // Write access comes back before the last opening, and because cleanup can delete the file
        // only from a writable folder.
        QFile::setPermissions(folder, read_only_folder | QFile::WriteOwner | QFile::WriteUser);
        QFile::setPermissions(file(), read_only | QFile::WriteOwner | QFile::WriteUser);
        QVERIFY(QDir(folder).entryList({"history.db.damaged-*"}).isEmpty());
        QCOMPARE(Database(file()).get_recent().size(), 2);
        QFile log(paths::log_dir() + "/app.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("the history cannot be written in this run"));
    }

    // A disk that is full, or that refuses writing, takes nothing away from the history the
    // pupil had: its rows are shown, every change is refused, the file stays as it was and
    // nothing is taken for damage.
    void history_on_a_disk_that_takes_no_writes_data() {
        QTest::addColumn<bool>("read_only_disk");
        QTest::newRow("full disk") << false;
        QTest::newRow("read-only disk") << true;
    }
    void history_on_a_disk_that_takes_no_writes() {
        QFETCH(bool, read_only_disk);
        test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString path = disk.file_path("data/history.db");
        {
            Database db(path);
            add_row(db, "older");
            add_row(db, "newer");
        }
        const auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Read after the first connection has closed and before the disk is put in trouble, so it
        // is the settled file that must not change.
        const QByteArray before = bytes();
        if (read_only_disk)
            QVERIFY(disk.set_read_only(true));
        else
            disk.fill();

        std::unique_ptr<Database> db = open_database(path);
        QVERIFY(db->read_only());
        QVERIFY(!db->why_read_only().isEmpty());
        const QList<Row> rows = db->get_recent();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("raw_text").toString(), QStringLiteral("newer"));
        QCOMPARE(db->get_by_id(rows[1].value("id").toLongLong())->value("raw_text").toString(),
                 QStringLiteral("older"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, add_row(*db, "refused"));
        // Closing comes before the comparison, so a write made during the close would be noticed
        // too.
        db.reset();
        QCOMPARE(bytes(), before);
        QVERIFY(QDir(disk.file_path("data")).entryList({"history.db.damaged-*"}).isEmpty());
        QFile log(paths::log_dir() + "/app.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("the history cannot be written in this run"));

        // The disk has to accept writes again before the filler can be removed from it.
        if (read_only_disk) QVERIFY(disk.set_read_only(false));
        disk.empty_filler();
        QCOMPARE(Database(path).get_recent().size(), 2);
    }

    // A disk that fills up while the history is open refuses the new row and keeps the rows
    // written before it.
    void disk_filling_up_refuses_the_new_row_only() {
        test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString path = disk.file_path("data/history.db");
        Database db(path);
        add_row(db, "kept");
        disk.fill();
        // 300,000 two-byte letters make 600,000 bytes. A short row might still fit into space the
        // database already holds, but this one needs room the filled disk does not have.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.save_solution(QString(300000, QChar(u'س')), "ar",
                                                                 "algebra", "x", "{}", "[]", "2"));
        // The refused insert leaves the same connection usable, with the earlier row still
        // readable.
        QCOMPARE(db.get_recent().size(), 1);
        db.close();
        disk.empty_filler();
        std::unique_ptr<Database> again = open_database(path);
        // With room on the disk again, the history opens for writing: the read-only state does not
        // outlast its cause.
        QVERIFY(!again->read_only());
        QCOMPARE(again->get_recent().size(), 1);
        QCOMPARE(again->get_recent()[0].value("raw_text").toString(), QStringLiteral("kept"));
    }

    void module_wide_instance_is_one_object() {
        // This instance lives at the application's own database path and not in tmp, so the other
        // tests' files play no part in it.
        Database& a = get_db();
        QCOMPARE(&get_db(), &a);
        QCOMPARE(a.path(), paths::db_path());
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_db.moc"
