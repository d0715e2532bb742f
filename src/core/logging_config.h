// The system's one logger: every level to logs/app.log, INFO and above to standard output.
#pragma once

#include <QString>
#include <exception>
#include <mutex>

class QFile;

namespace qirvano {

enum class LogLevel { Debug = 10, Info = 20, Warning = 30, Error = 40, Critical = 50 };

class Logger {
public:
    explicit Logger(QString name = QStringLiteral("dunevale"));
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    const QString& name() const { return name_; }

    void debug(const QString& message) { log(LogLevel::Debug, message); }
    void info(const QString& message) { log(LogLevel::Info, message); }
    void warning(const QString& message) { log(LogLevel::Warning, message); }
    void error(const QString& message) { log(LogLevel::Error, message); }
    void critical(const QString& message) { log(LogLevel::Critical, message); }
    // ERROR with the exception's description on the following line, as a trace would be.
    void exception(const QString& message, const std::exception& e);
    void exception(const QString& message, const QString& trace);

    void log(LogLevel level, const QString& message);

    // (Re)opens the outputs: creates the log folder, drops any outputs it had, then adds the
    // file output and the console output, so setting it up twice never doubles lines.
    void setup();
    // Closes the file output; the next line opens it again.
    void shutdown();

    // Tests capture the console output instead of standard output.
    void set_console_sink(void (*sink)(const QByteArray& line));

private:
    void ensure_setup_locked();
    void write_file_line_locked(const QByteArray& line);
    void notice_locked(const QString& text);

    QString name_;
    std::mutex mutex_;
    bool set_up_ = false;
    QFile* file_ = nullptr;
    qint64 known_end_ = 0;       // the file's size after this logger's last whole line
    bool file_failing_ = false;  // the last line could not be written (said once on stderr)
    void (*console_sink_)(const QByteArray&) = nullptr;
};

// Returns the logger of that name, set up; "dunevale" is LOGGER itself.
Logger& setup_logging(const QString& name = QStringLiteral("dunevale"));

// The logger every module writes to. Its outputs are opened on first use.
extern Logger& LOGGER;

QString level_name(LogLevel level);

}  // namespace qirvano
