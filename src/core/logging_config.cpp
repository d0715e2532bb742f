#include "core/logging_config.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#if defined(__GNUC__)
// g++ and clang name the type of a caught exception through the Itanium ABI.
#include <cxxabi.h>
#define QIRVANO_HAVE_CXXABI 1
#endif
#include <typeinfo>

#include "core/paths.h"
#include "core/whole_file.h"

namespace qirvano {

namespace {

Logger& main_logger() {
    static Logger* instance = new Logger(QStringLiteral("dunevale"));  // lives until exit
    return *instance;
}

}  // namespace

Logger& LOGGER = main_logger();

namespace {

// The local time of a line, to the second. Turning the clock into local time takes a lock
// every thread shares (the time zone's), which many threads solving at once queued on with
// each line; each thread now works the stamp out once a second.
QString line_stamp() {
    thread_local qint64 stamped_second = -1;
    thread_local QString stamp;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != stamped_second) {
        stamped_second = now;
        stamp = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return stamp;
}

}  // namespace

QString level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return QStringLiteral("DEBUG");
        case LogLevel::Info:
            return QStringLiteral("INFO");
        case LogLevel::Warning:
            return QStringLiteral("WARNING");
        case LogLevel::Error:
            return QStringLiteral("ERROR");
        case LogLevel::Critical:
            return QStringLiteral("CRITICAL");
    }
    return QStringLiteral("NOTSET");
}

Logger::Logger(QString name) : name_(std::move(name)) {}

Logger::~Logger() { delete file_; }

void Logger::set_console_sink(void (*sink)(const QByteArray&)) {
    std::lock_guard lock(mutex_);
    console_sink_ = sink;
}

void Logger::setup() {
    std::lock_guard lock(mutex_);
    delete file_;
    file_ = nullptr;
    set_up_ = false;
    ensure_setup_locked();
}

void Logger::shutdown() {
    std::lock_guard lock(mutex_);
    delete file_;
    file_ = nullptr;
    set_up_ = false;
}

void Logger::ensure_setup_locked() {
    if (set_up_ && (file_ || !file_failing_)) return;
    // A file that could not be opened is tried again with each line, so the log comes back
    // once the disk takes writes again.
    const bool first = !set_up_;
    set_up_ = true;
    const QString dir = paths::log_dir();
    QDir().mkpath(dir);
    file_ = new QFile(dir + QStringLiteral("/app.log"));
    // Unbuffered: each line reaches the file, or fails, in its own write.
    if (!file_->open(QIODevice::Append | QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (first || !file_failing_) {
            file_failing_ = true;
            notice_locked(QStringLiteral("cannot open log file %1 (%2: %3); lines go to the "
                                         "console only")
                              .arg(file_->fileName(),
                                   failure_words(judge_write_failure(file_->fileName(), 0)),
                                   file_->errorString()));
        }
        delete file_;
        file_ = nullptr;
        return;
    }
    known_end_ = file_->size();
}

void Logger::write_file_line_locked(const QByteArray& line) {
    // Where the file ended after this logger's last line; asking the file system before every
    // line cost two calls under the lock.
    const qint64 before = known_end_;
    qint64 done = 0;
    while (done < line.size()) {
        const qint64 n = file_->write(line.constData() + done, line.size() - done);
        if (n <= 0) break;
        done += n;
    }
    if (done == line.size()) {
        known_end_ = before + done;
        if (file_failing_) {
            file_failing_ = false;
            notice_locked(QStringLiteral("log file %1 is written again").arg(file_->fileName()));
        }
        return;
    }
    // A line cut short by a full disk is taken back, so the file holds whole lines only.
    const QString why = file_->errorString();
    // (Only when no other process appended meanwhile.)
    if (done > 0 && file_->size() == before + done) file_->resize(before);
    known_end_ = file_->size();
    file_->unsetError();
    if (!file_failing_) {
        file_failing_ = true;
        notice_locked(QStringLiteral("cannot write log file %1 (%2: %3); lines go to the "
                                     "console only")
                          .arg(file_->fileName(),
                               failure_words(judge_write_failure(file_->fileName(), line.size())),
                               why));
    }
}

// Words about the log file itself, which cannot go into it: to the console's error side.
void Logger::notice_locked(const QString& text) {
    const QByteArray line = (QStringLiteral("WARNING  ") + text + QLatin1Char('\n')).toUtf8();
    if (console_sink_) {
        console_sink_(line);
    } else {
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
}

void Logger::log(LogLevel level, const QString& message) {
    const QString padded = level_name(level).leftJustified(8, QLatin1Char(' '));
    const QString stamp = line_stamp();
    const QByteArray file_line = (stamp + QStringLiteral(" | ") + padded + QStringLiteral(" | ") +
                                  name_ + QStringLiteral(" | ") + message + QLatin1Char('\n'))
                                     .toUtf8();
    std::lock_guard lock(mutex_);
    ensure_setup_locked();
    if (file_) write_file_line_locked(file_line);
    if (static_cast<int>(level) >= static_cast<int>(LogLevel::Info)) {
        const QByteArray console_line =
            (padded + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8();
        if (console_sink_) {
            console_sink_(console_line);
        } else {
            std::fwrite(console_line.constData(), 1, static_cast<size_t>(console_line.size()),
                        stdout);
            std::fflush(stdout);
        }
    }
}

void Logger::exception(const QString& message, const std::exception& e) {
    // The exception's type and description stand where a trace would: "std::runtime_error: x".
    QString type = QString::fromLatin1(typeid(e).name());
#ifdef QIRVANO_HAVE_CXXABI
    int status = 0;
    if (char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status)) {
        type = QString::fromLatin1(demangled);
        std::free(demangled);
    }
#endif
    exception(message, type + QStringLiteral(": ") + QString::fromUtf8(e.what()));
}

void Logger::exception(const QString& message, const QString& trace) {
    log(LogLevel::Error, message + QLatin1Char('\n') + trace);
}

Logger& setup_logging(const QString& name) {
    if (name == QStringLiteral("dunevale")) {
        LOGGER.setup();
        return LOGGER;
    }
    static std::mutex registry_mutex;
    static QList<Logger*> others;
    std::lock_guard lock(registry_mutex);
    for (Logger* l : others)
        if (l->name() == name) {
            l->setup();
            return *l;
        }
    others.append(new Logger(name));
    others.last()->setup();
    return *others.last();
}

}  // namespace qirvano
