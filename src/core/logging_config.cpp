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

namespace qirvano {

namespace {

Logger& main_logger() {
    static Logger* instance = new Logger(QStringLiteral("dunevale"));  // lives until exit
    return *instance;
}

}  // namespace

Logger& LOGGER = main_logger();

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
    if (set_up_) return;
    set_up_ = true;
    const QString dir = paths::log_dir();
    QDir().mkpath(dir);
    file_ = new QFile(dir + QStringLiteral("/app.log"));
    if (!file_->open(QIODevice::Append | QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot open log file %s\n", qPrintable(file_->fileName()));
        delete file_;
        file_ = nullptr;
    }
}

void Logger::log(LogLevel level, const QString& message) {
    const QString padded = level_name(level).leftJustified(8, QLatin1Char(' '));
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QByteArray file_line = (stamp + QStringLiteral(" | ") + padded + QStringLiteral(" | ") +
                                  name_ + QStringLiteral(" | ") + message + QLatin1Char('\n'))
                                     .toUtf8();
    std::lock_guard lock(mutex_);
    ensure_setup_locked();
    if (file_) {
        file_->write(file_line);
        file_->flush();
    }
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
