// Turns a request from outside to end the program into a Qt signal on the GUI thread: SIGTERM
// and SIGINT on Linux (a self-pipe read by a socket notifier, since a signal handler may do
// almost nothing itself), a console's Ctrl+C, Ctrl+Break or close on Windows.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qirvano::platform {

class TerminationRequests : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one watcher at a time (a second one stays inactive).
    explicit TerminationRequests(QObject* parent = nullptr);
    // Puts the default handlers back.
    ~TerminationRequests() override;

    bool active() const { return active_; }

signals:
    // name: "SIGTERM", "SIGINT", or the Windows console event.
    void requested(const QString& name);

private:
    bool active_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qirvano::platform
