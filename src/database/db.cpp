/*
 * Keeps solved problems and key-value settings in one SQLite file. Opening runs in stages: the
 * constructor tries a writable connection, falls back to a read-only one when writing is refused,
 * and reports damage to open_database, which moves the file aside and starts a fresh one. The code
 * and damaged flag of DatabaseError steer these choices, so both must be right wherever it is
 * thrown. Once open, the history and settings methods take the connection from handle(), which
 * throws after close(), and run their SQL through a short-lived Statement.
 */
#include "database/db.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <utility>

#include "core/logging_config.h"
#include "core/paths.h"

namespace qirvano {

namespace {

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT.
bool is_damage_code(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The connection's message describes its latest failed call, so this must run before the handle is
// closed or used again. Without a handle the general text for the code is used.
[[noreturn]] void fail(sqlite3* db, int code, const QString& what) {
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(what + QStringLiteral(": ") + detail, code, is_damage_code(code));
}

// A prepared statement with bound parameters; the only way text reaches SQL here.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        // A throw here skips the destructor, which loses nothing: stmt_ stays null when preparing
        // fails.
        if (rc != SQLITE_OK) fail(db, rc, QStringLiteral("cannot prepare statement"));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since utf8 is gone when bind returns
        // and the statement runs later. Parameter indices start at 1.
        check(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, qint64 value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }

    // True while a row is ready.
    bool step() {
        // A statement without result rows, such as an INSERT, does all its work in one call and
        // gives false.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, rc, QStringLiteral("statement failed"));
    }

    // Copies the current row into a map by column name; call it only after step() returned true.
    // Text and blobs are copied because SQLite's pointers end with the next step or with the
    // statement. A NULL column keeps its key, with an invalid QVariant as value.
    Row row() const {
        Row r;
        const int n = sqlite3_column_count(stmt_);
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
            // The type is that of the stored value, not of the declared column, as SQLite may hold
            // different types in one column.
            switch (sqlite3_column_type(stmt_, i)) {
                case SQLITE_INTEGER:
                    r.insert(name, QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, i)));
                    break;
                case SQLITE_FLOAT:
                    r.insert(name, sqlite3_column_double(stmt_, i));
                    break;
                case SQLITE_TEXT:
                    r.insert(name, QString::fromUtf8(
                                       reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                       sqlite3_column_bytes(stmt_, i)));
                    break;
                case SQLITE_BLOB:
                    r.insert(name,
                             QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                        sqlite3_column_bytes(stmt_, i)));
                    break;
                default:
                    r.insert(name, QVariant());
                    break;
            }
        }
        return r;
    }

    // A NULL column reads as an empty string.
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail(db_, rc, QStringLiteral("cannot bind parameter"));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// For fixed SQL without parameters whose rows are not needed. The text may hold several
// statements, as SCHEMA does; the first failure stops the rest.
void exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, QStringLiteral("cannot prepare the database"));
}

// Runs on each writable open, so every statement carries IF NOT EXISTS. A table already in the
// file is left alone: a column added here does not reach existing databases. AUTOINCREMENT keeps
// the id of a deleted row from being given out again.
const char* const SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    raw_text TEXT NOT NULL,
    language TEXT DEFAULT 'ar',
    problem_type TEXT DEFAULT '',
    expression TEXT DEFAULT '',
    solution_json TEXT,
    steps_json TEXT,
    final_answer TEXT,
    animation_plan_json TEXT,
    video_path TEXT,
    created_at TEXT DEFAULT CURRENT_TIMESTAMP,
    favorite INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT
);
CREATE INDEX IF NOT EXISTS idx_history_created ON history(created_at DESC);
)sql";

}  // namespace

// The message is held as UTF-8, so readers of what() convert it with fromUtf8. The thrower passes
// damaged itself because a failed integrity check arrives as an ordinary result row, not as an
// SQLite error.
DatabaseError::DatabaseError(const QString& message, int sqlite_code, bool damaged)
    : std::runtime_error(message.toStdString()), code_(sqlite_code), damaged_(damaged) {}

namespace {

// Opens one connection; throws DatabaseError (the handle closed) when SQLite refuses.
sqlite3* open_connection(const QByteArray& name, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must be closed. The
        // message is read from it first, hence the close in the catch block.
        try {
            fail(db, rc, QStringLiteral("cannot open ") + QString::fromUtf8(name));
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 5 seconds for another connection's lock before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// A file cut short or overwritten in the middle still opens; the check finds it now rather
// than at the first read of a broken page.
void check_integrity(sqlite3* db, const QString& path) {
    // The argument 1 stops the check at the first problem. A good file answers with the single row
    // "ok". Heavy damage can make step() throw by itself, with a code that is_damage_code
    // recognizes.
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.step() || check.text(0) != QStringLiteral("ok"))
        throw DatabaseError(QStringLiteral("integrity check failed for ") + path, SQLITE_CORRUPT,
                            true);
}

// The file, or its folder, refuses writing, or the disk has no room for the journal files
// (a full disk answers "disk I/O error" when the shared-memory index cannot grow): the
// history can still be read.
bool is_write_refusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

}  // namespace

// Ends with a writable connection, with a read-only one and its reason in why_read_only_, or with
// an exception. The destructor does not run when a constructor throws, so each catch block closes
// the handle itself.
Database::Database(const QString& path) : path_(path.isEmpty() ? paths::db_path() : path) {
    const QString dir = QFileInfo(path_).absolutePath();
    // SQLite creates a missing file but not a missing folder.
    if (!QDir().mkpath(dir))
        throw DatabaseError(QStringLiteral("cannot create folder ") + dir, SQLITE_CANTOPEN, false);
    // Serialized mode: the connection may be used from any thread.
    const QByteArray name = path_.toUtf8();
    db_ = open_connection(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // SQLite opens a file it may not write read-only without a word.
        if (sqlite3_db_readonly(db_, "main") == 1)
            throw DatabaseError(QStringLiteral("attempt to write a readonly database"),
                                SQLITE_READONLY, false);
        // WAL mode is stored in the file, while foreign_keys holds for this connection only and is
        // set again in open_read_only. The first statements are also where a file that is no
        // database shows itself, since SQLite reads the header late.
        exec(db_, "PRAGMA journal_mode=WAL");
        exec(db_, "PRAGMA foreign_keys=ON");
        exec(db_, SCHEMA);
        check_integrity(db_, path_);
        return;
    } catch (const DatabaseError& e) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // Reading on makes sense only for an undamaged file that exists and refuses writing.
        // SQLITE_READONLY on an existing file goes on to open_read_only; SQLITE_BUSY is passed on,
        // as is damage, which open_database handles.
        if (e.damaged() || !is_write_refusal(e.sqlite_code()) || !QFileInfo(path_).isFile()) throw;
        why_read_only_ = QString::fromUtf8(e.what());
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
    open_read_only();
}

void Database::open_read_only() {
    // A WAL file is read through its shared-memory index, which a read-only folder cannot
    // hold; the file is then read as it stands on disk (immutable), which no other writer can
    // change while this copy runs.
    const QByteArray plain = path_.toUtf8();
    // The path is percent-encoded so that a "?", "#" or "%" in a folder name is not taken for URI
    // syntax; the query part is added after encoding for the same reason.
    const QByteArray immutable = QUrl::fromLocalFile(QFileInfo(path_).absoluteFilePath())
                                     .toString(QUrl::FullyEncoded)
                                     .toUtf8() +
                                 "?immutable=1";
    const std::pair<QByteArray, int> attempts[] = {
        {plain, SQLITE_OPEN_READONLY},
        {immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& attempt : attempts) {
        db_ = open_connection(attempt.first, attempt.second);
        try {
            exec(db_, "PRAGMA foreign_keys=ON");
            check_integrity(db_, path_);
            // Set only once the check has passed.
            read_only_ = true;
            return;
        } catch (const DatabaseError& e) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            // The last attempt rethrows whatever happened, so the loop cannot end without a
            // connection or an exception. The address comparison works because attempt is a
            // reference into the array. Damage found by the first attempt is not tried again.
            if (e.damaged() || !is_write_refusal(e.sqlite_code()) || &attempt == &attempts[1])
                throw;
        }
    }
}

Database::~Database() { close(); }

sqlite3* Database::handle() {
    if (!db_) throw DatabaseError(QStringLiteral("the database is closed"), SQLITE_MISUSE, false);
    return db_;
}

// Returns the id of the new row. The columns id, created_at and favorite are left to the schema.
// The other defaults, such as 'ar' for language, do not apply here because each of those columns
// is given a value.
qint64 Database::save_solution(const QString& raw_text, const QString& language,
                               const QString& problem_type, const QString& expression,
                               const QString& solution_json, const QString& steps_json,
                               const QString& final_answer, const QString& animation_plan_json,
                               const QString& video_path) {
    sqlite3* db = handle();
    Statement st(db,
                 "INSERT INTO history (raw_text, language, problem_type, expression, "
                 "solution_json, steps_json, final_answer, animation_plan_json, video_path) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, raw_text)
        .bind(2, language)
        .bind(3, problem_type)
        .bind(4, expression)
        .bind(5, solution_json)
        .bind(6, steps_json)
        .bind(7, final_answer)
        .bind(8, animation_plan_json)
        .bind(9, video_path);
    st.step();
    // The id belongs to the connection, not to the statement, so it is read before another insert
    // runs there.
    return sqlite3_last_insert_rowid(db);
}

QList<Row> Database::get_recent(int limit) {
    // CURRENT_TIMESTAMP counts whole seconds, so id settles the order of rows saved within the
    // same second. A negative limit means no limit to SQLite.
    Statement st(handle(), "SELECT * FROM history ORDER BY created_at DESC, id DESC LIMIT ?");
    st.bind(1, static_cast<qint64>(limit));
    QList<Row> rows;
    while (st.step()) rows.append(st.row());
    return rows;
}

std::optional<Row> Database::get_by_id(qint64 id) {
    Statement st(handle(), "SELECT * FROM history WHERE id = ?");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return st.row();
}

// An id that does not exist is no error; nothing is deleted.
void Database::delete_(qint64 id) {
    Statement st(handle(), "DELETE FROM history WHERE id = ?");
    st.bind(1, id);
    st.step();
}

bool Database::toggle_favorite(qint64 id) {
    sqlite3* db = handle();
    // 1 - favorite turns 0 into 1 and 1 into 0 in a single statement, with no read beforehand.
    Statement st(db, "UPDATE history SET favorite = 1 - favorite WHERE id = ?");
    st.bind(1, id);
    st.step();
    // True means that a row with this id exists, not that it is now a favorite.
    return sqlite3_changes(db) > 0;
}

// The default is returned only when the key has no row; a stored empty value comes back as empty.
QString Database::get_setting(const QString& key, const QString& default_value) {
    Statement st(handle(), "SELECT value FROM settings WHERE key = ?");
    st.bind(1, key);
    if (!st.step()) return default_value;
    return st.text(0);
}

void Database::set_setting(const QString& key, const QString& value) {
    // The key is the primary key, so REPLACE removes an earlier row for it and one row per key
    // remains.
    Statement st(handle(), "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)");
    st.bind(1, key).bind(2, value);
    st.step();
}

// A second call does nothing, so closing by hand and then destroying the object is fine.
void Database::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

// Moves the file and its journal files to one free ".damaged-<time>" name; returns that name.
QString move_aside(const QString& path) {
    // The database must be closed by now; the failed constructor has seen to that. The main file
    // moves first: if that fails, the journal files still lie beside it and nothing has changed.
    const QString target = paths::damaged_copy_name(path, {QStringLiteral("-wal")});
    if (!QFile::rename(path, target))
        throw DatabaseError(
            QStringLiteral("cannot move the damaged database ") + path + QStringLiteral(" aside"),
            SQLITE_CANTOPEN, false);
    // A journal left beside a fresh file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString side = path + QLatin1String(suffix);
        // The side file takes the same new name plus its suffix, so the kept copy stays paired
        // with its journal. One that cannot be moved is removed instead.
        if (QFileInfo::exists(side) && !QFile::rename(side, target + QLatin1String(suffix)))
            QFile::remove(side);
    }
    return target;
}

}  // namespace

namespace {

std::unique_ptr<Database> logged_open(const QString& path) {
    auto db = std::make_unique<Database>(path);
    if (db->read_only())
        LOGGER.warning(QStringLiteral("History database %1 cannot be written (%2): its rows are "
                                      "shown, but the history cannot be written in this run")
                           .arg(path, db->why_read_only()));
    return db;
}

}  // namespace

std::unique_ptr<Database> open_database(const QString& path) {
    try {
        return logged_open(path);
    } catch (const DatabaseError& e) {
        // Only damage leads to moving the file. A locked or unreachable database is passed to the
        // caller and stays in place.
        if (!e.damaged()) throw;
        LOGGER.error(QStringLiteral("History database %1 is damaged: %2")
                         .arg(path, QString::fromUtf8(e.what())));
    }
    const QString kept = move_aside(path);
    LOGGER.warning(QStringLiteral("Damaged history database kept as %1; starting a fresh one at %2")
                       .arg(kept, path));
    // A failure of this second open goes to the caller, damage included, so files are not moved
    // aside in a loop.
    auto fresh = logged_open(path);
    fresh->damaged_copy_ = kept;
    return fresh;
}

Database& get_db() {
    static std::unique_ptr<Database> instance;
    // When opening throws, instance stays null and the next call tries again. After close() the
    // same object is still returned, and its queries throw from handle().
    if (!instance) instance = open_database(paths::db_path());
    return *instance;
}

}  // namespace qirvano
