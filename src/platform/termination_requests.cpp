/*
 * Passes termination requests from the system to one TerminationRequests object, which emits them
 * as a signal in its own thread. On Windows the console handler queues a call to the object;
 * elsewhere a signal handler writes a byte to a pipe, and a socket notifier reads it back from the
 * event loop. The handlers find their target through file-level state, so only the object that
 * claimed that state sets it up and takes it down.
 */
#include "platform/termination_requests.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace qirvano::platform {

namespace {

// The system's callbacks carry no user pointer, so they reach the watcher through this. It also
// marks which object owns the handlers.
std::atomic<TerminationRequests*> current{nullptr};

#ifdef Q_OS_WIN

QString event_name(int code) {
    switch (code) {
        case CTRL_C_EVENT:
            return QStringLiteral("Ctrl+C");
        case CTRL_BREAK_EVENT:
            return QStringLiteral("Ctrl+Break");
        case CTRL_CLOSE_EVENT:
            return QStringLiteral("console closed");
        default:
            return QStringLiteral("console event %1").arg(code);
    }
}

BOOL WINAPI on_console_event(DWORD event) {
    TerminationRequests* watcher = current.load();
    if (!watcher) return FALSE;
    // Runs on a thread of its own: the request is queued to the watcher's thread.
    const QString name = event_name(static_cast<int>(event));
    QMetaObject::invokeMethod(
        watcher, [watcher, name] { emit watcher->requested(name); }, Qt::QueuedConnection);
    // TRUE tells Windows the event is handled, so the default handler, which would end the
    // process, is not run.
    return TRUE;
}

#else

int pipe_fds[2] = {-1, -1};
struct sigaction previous_term {
}, previous_int{};

void on_signal(int signal_number) {
    // Only async-signal-safe work here: one byte into the pipe, errno kept.
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    // The pipe does not block, so when it is full the byte is dropped and the interrupted thread
    // is not held up.
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
    errno = saved;
}

QString event_name(int code) {
    if (code == SIGTERM) return QStringLiteral("SIGTERM");
    if (code == SIGINT) return QStringLiteral("SIGINT");
    return QStringLiteral("signal %1").arg(code);
}

#endif

}  // namespace

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {
    TerminationRequests* expected = nullptr;
    // The claim is atomic: only one object can turn null into itself. A loser returns with active_
    // still false.
    if (!current.compare_exchange_strong(expected, this)) return;
#ifdef Q_OS_WIN
    active_ = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
#else
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Gives the claim back, so that a later watcher can try again.
        current.store(nullptr);
        return;
    }
    notifier_ = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        ssize_t n = 0;
        // Reads until the empty pipe gives -1, which relies on O_NONBLOCK; a blocking pipe would
        // freeze the event loop here. Several waiting signals give one emission each, in order.
        while ((n = ::read(pipe_fds[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                emit requested(event_name(static_cast<unsigned char>(bytes[i])));
    });
    // The handlers go in last, once the pipe they write to exists and is being watched.
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previous_term);
    ::sigaction(SIGINT, &action, &previous_int);
    active_ = true;
#endif
}

TerminationRequests::~TerminationRequests() {
    // A watcher that never made the claim must leave the owner's handlers and pipe alone.
    if (current.load() != this) return;
#ifdef Q_OS_WIN
    if (active_) SetConsoleCtrlHandler(on_console_event, FALSE);
#else
    // Undone in reverse: the old handlers return before the pipe closes, and the notifier goes
    // while its descriptor is still open.
    if (active_) {
        ::sigaction(SIGTERM, &previous_term, nullptr);
        ::sigaction(SIGINT, &previous_int, nullptr);
        delete notifier_;
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        pipe_fds[0] = pipe_fds[1] = -1;
    }
#endif
    current.store(nullptr);
}

}  // namespace qirvano::platform
