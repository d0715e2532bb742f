// The pieces of the program's start-up: the application object with its exception logger,
// the single-instance guard, the start-up window guard, the application font, and stopping
// threads still running when the event loop ends.
#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/single_instance.h"

namespace qirvano {

class Logger;
class StartupWindowGuard;

// The Qt application. An exception that escapes an event handler or a slot is logged (once
// the exception logger is installed) and the event loop goes on.
class QirvanoApplication : public QApplication {
    Q_OBJECT
public:
    QirvanoApplication(int& argc, char** argv);
    ~QirvanoApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    void set_exception_logger(Logger* logger) { exception_logger_ = logger; }
    // Held for the whole run, so the guards live as long as the application.
    void hold_instance_token(platform::InstanceToken token);
    void hold_startup_guard(std::unique_ptr<StartupWindowGuard> guard);
    StartupWindowGuard* startup_guard() const { return startup_guard_.get(); }

private:
    Logger* exception_logger_ = nullptr;
    std::optional<platform::InstanceToken> instance_token_;
    std::unique_ptr<StartupWindowGuard> startup_guard_;
};

// Logs "Unhandled GUI exception" with the exception for every exception that escapes an
// event handler or slot.
void install_exception_logger(QirvanoApplication& app, Logger& logger);

// The token when this is the only copy, nullopt when another copy runs (the caller then exits
// with code 0 without a word), a placeholder when no guard can be made.
std::optional<platform::InstanceToken> acquire_single_instance();

// Application-wide filter of the start-up window guard: while enabled, any top-level widget
// other than the owner that is about to show is hidden at once.
class Guard : public QObject {
    Q_OBJECT
public:
    explicit Guard(QWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> owner;
    bool enabled = true;
};

// Keeps stray windows out of sight until the main window has settled.
class StartupWindowGuard {
public:
    explicit StartupWindowGuard(QWidget* owner);
    ~StartupWindowGuard();
    // The filter stays installed but lets everything pass.
    void release();
    Guard* filter() const { return filter_.get(); }

private:
    std::unique_ptr<Guard> filter_;
};

// Installs the guard on the application, gives it to the application to hold, and schedules
// the maximised show of the window for the first turn of the event loop and the guard's
// release release_ms after that show.
void schedule_main_window_show(QirvanoApplication& app, QWidget* window, int release_ms = 350);

// A SIGTERM or SIGINT (a console's Ctrl+C or close on Windows) ends the program as closing
// its window does: open dialogs (lesson windows, message boxes) are closed first, then the
// window, which from an inline lesson first goes back to the catalogue; an export running on
// the window is let finish. The request is logged.
void end_on_termination_request(QirvanoApplication& app, QWidget* window);

// Closes what is open, then the window; asked again every retry_ms while the window stays
// (a dialog that takes a moment to go, an export). Returns at once.
void close_like_the_user(QWidget* window, int retry_ms = 100);

// Makes the first family of the Arabic font file the application font at 10 points, with the
// installed faces for the other characters behind it; false (Qt's default font stays) when
// there is no such file or it does not load.
bool apply_arabic_font(QApplication& app);

// The application laid out right to left, with Qt's Arabic translation for its standard
// buttons and dialogs; false (logged) when that translation is missing.
bool apply_right_to_left(QApplication& app);

// Asks every QThread among the descendants of the roots to stop, and waits for each within
// one shared bound. Threads still running then are detached from their parents so that
// deleting the windows cannot abort the process; their number is returned.
int stop_threads(const QObjectList& roots, int timeout_ms);

}  // namespace qirvano
