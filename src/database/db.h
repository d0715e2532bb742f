// The history of solved problems and a small key-value store, in one SQLite file.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;

namespace qirvano {

// A failure of the database file or of a statement. damaged() tells a file that is not a
// database, or whose content is broken, from one that is only locked or unreachable.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& message, int sqlite_code, bool damaged);
    int sqlite_code() const { return code_; }
    bool damaged() const { return damaged_; }

private:
    int code_;
    bool damaged_;
};

// One row: column name to value (integers as qint64, texts as QString, NULL as a null value).
using Row = QVariantMap;

class Database;
std::unique_ptr<Database> open_database(const QString& path);

class Database {
public:
    // Opens (creating when missing) the file at path, default paths::db_path(), with its
    // folder; applies the connection settings and creates the tables and the index. A file
    // that exists but cannot be written (the file or its folder refuses writing, or the disk
    // is full) opens read-only. Throws DatabaseError.
    explicit Database(const QString& path = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // True when the file or its folder refused writing: the rows can be read, and every
    // change throws DatabaseError. why_read_only() holds SQLite's refusal.
    bool read_only() const { return read_only_; }
    const QString& why_read_only() const { return why_read_only_; }
    // Where open_database kept the damaged file this fresh one replaced; empty otherwise.
    const QString& damaged_copy() const { return damaged_copy_; }

    qint64 save_solution(const QString& raw_text, const QString& language,
                         const QString& problem_type, const QString& expression,
                         const QString& solution_json, const QString& steps_json,
                         const QString& final_answer, const QString& animation_plan_json = {},
                         const QString& video_path = {});
    // Newest first; rows of the same second newest id first.
    QList<Row> get_recent(int limit = 50);
    std::optional<Row> get_by_id(qint64 id);
    // "delete" itself is a C++ keyword.
    void delete_(qint64 id);
    bool toggle_favorite(qint64 id);
    QString get_setting(const QString& key, const QString& default_value = {});
    void set_setting(const QString& key, const QString& value);
    void close();

private:
    sqlite3* handle();
    void open_read_only();

    QString path_;
    sqlite3* db_ = nullptr;
    bool read_only_ = false;
    QString why_read_only_;
    QString damaged_copy_;

    friend std::unique_ptr<Database> open_database(const QString& path);
};

// Opens the file like the constructor; when the file is damaged, it is moved aside (kept,
// under a ".damaged-<time>" name, with its journal files) and a fresh database is started,
// both logged. A read-only opening is logged as a warning. Other failures (a locked or unreachable
// file) are thrown as DatabaseError.
std::unique_ptr<Database> open_database(const QString& path);

// The module-wide database at paths::db_path(), opened through open_database on first
// successful call. Throws DatabaseError while it cannot be opened; a later call tries again.
Database& get_db();

}  // namespace qirvano
