/*
 * Carries the process from the single-instance test to the last worker thread at exit. The
 * application object owns both the instance token and the window guard, and the guard's filter,
 * installed on that same application, hides other windows until a timer clears its flag. Closing
 * on a termination request works in passes separated by timers, so the event loop keeps running
 * between attempts. Threads are dealt with after that loop has ended, when no more events are
 * being delivered from it.
 */
#include "main/startup.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <exception>

#include "core/logging_config.h"
#include "core/paths.h"
#include "platform/termination_requests.h"

namespace qirvano {

QirvanoApplication::QirvanoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Defaulted here, where StartupWindowGuard is a complete type, as the unique_ptr member needs in
// order to delete it.
QirvanoApplication::~QirvanoApplication() = default;

bool QirvanoApplication::notify(QObject* receiver, QEvent* event) {
    // Without a logger the exception travels on to the caller instead of vanishing unreported.
    if (!exception_logger_) return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        exception_logger_->exception(QStringLiteral("Unhandled GUI exception"), e);
    } catch (...) {
        exception_logger_->exception(QStringLiteral("Unhandled GUI exception"),
                                     QStringLiteral("unknown exception"));
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

void QirvanoApplication::hold_instance_token(platform::InstanceToken token) {
    instance_token_ = std::move(token);
}

void QirvanoApplication::hold_startup_guard(std::unique_ptr<StartupWindowGuard> guard) {
    startup_guard_ = std::move(guard);
}

void install_exception_logger(QirvanoApplication& app, Logger& logger) {
    app.set_exception_logger(&logger);
}

std::optional<platform::InstanceToken> acquire_single_instance() {
    return platform::acquire_single_instance(
        QStringLiteral("Local\\QIRVANO_QIRVANO_SingleInstance"),
        paths::log_dir() + QStringLiteral("/QIRVANO_SingleInstance.lock"));
}

Guard::Guard(QWidget* owner_) : owner(owner_) {}

// Returning true keeps the Show event from the widget, but that alone does not undo its visible
// state, hence hide() first. Child widgets are not windows and pass through.
bool Guard::eventFilter(QObject* watched, QEvent* event) {
    if (enabled && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != owner && widget->isWindow()) {
            widget->hide();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

StartupWindowGuard::StartupWindowGuard(QWidget* owner) : filter_(std::make_unique<Guard>(owner)) {}

StartupWindowGuard::~StartupWindowGuard() = default;

void StartupWindowGuard::release() { filter_->enabled = false; }

void schedule_main_window_show(QirvanoApplication& app, QWidget* window, int release_ms) {
    auto guard = std::make_unique<StartupWindowGuard>(window);
    // Taken before the guard is moved away; the pointer stays valid because the filter lives on
    // the heap and only its ownership changes hands.
    Guard* filter = guard->filter();
    app.installEventFilter(filter);
    app.hold_startup_guard(std::move(guard));
    // The window and the filter are the timers' context objects, so either call is dropped if its
    // object is destroyed first.
    QTimer::singleShot(0, window, [window, filter, release_ms] {
        window->showMaximized();
        QTimer::singleShot(release_ms, filter, [filter] { filter->enabled = false; });
    });
}

void close_like_the_user(QWidget* window, int retry_ms) {
    // A null or hidden window ends the chain of retries.
    if (!window || !window->isVisible()) return;
    bool dialog_open = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(top)) {
            // A modal dialog runs its own event loop inside the window's: it ends first.
            dialog_open = true;
            dialog->reject();
        } else if (top->isWindow() && !top->inherits("QMenu")) {
            // close() stands before the || so that it runs even when an earlier window has already
            // refused. A refusal counts like an open dialog.
            dialog_open = !top->close() || dialog_open;
        }
    }
    // With a lesson dialog open, the first pass only rejects it; the next, retry_ms later, finds
    // none and closes the window.
    if (!dialog_open) {
        // From an inline lesson the first close goes back to the catalogue.
        for (int attempt = 0; attempt < 2 && window->isVisible(); ++attempt) window->close();
    }
    if (window->isVisible())
        QTimer::singleShot(retry_ms, window,
                           [window, retry_ms] { close_like_the_user(window, retry_ms); });
}

void end_on_termination_request(QirvanoApplication& app, QWidget* window) {
    auto* requests = new platform::TerminationRequests(&app);
    // Becomes null if the window is destroyed before a request arrives, which close_like_the_user
    // accepts.
    QPointer<QWidget> target(window);
    QObject::connect(requests, &platform::TerminationRequests::requested, &app,
                     [target](const QString& name) {
                         LOGGER.info(QStringLiteral("%1 received: closing the window").arg(name));
                         close_like_the_user(target);
                     });
}

bool apply_arabic_font(QApplication& app) {
    const std::optional<QString> file = paths::arabic_font();
    if (!file) return false;
    const int id = QFontDatabase::addApplicationFont(*file);
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return false;
    // Behind the Arabic face, the installed faces that fontconfig would find for the Latin
    // letters, the mathematical signs and the pictograms anyway: named here, each character
    // finds its face at once instead of through fontconfig's fallback search.
    QFont font(families.first(), 10);
    font.setFamilies({families.first(), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Color Emoji")});
    app.setFont(font);
    return true;
}

bool apply_right_to_left(QApplication& app) {
    // Message boxes, tooltips, the status bar and every dialog follow the application's
    // direction; their standard buttons read in Arabic with Qt's own translation.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Installing a translator does not transfer ownership, so the application is made its parent
    // to keep it alive.
    auto* translator = new QTranslator(&app);
    const QStringList folders = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The program's own folder is tried before Qt's, and the first that loads wins.
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"),
                             QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    LOGGER.warning(QStringLiteral("Qt's Arabic translation (qtbase_ar.qm) was not found"));
    // The right-to-left direction set above stays in force even on this path.
    delete translator;
    return false;
}

int stop_threads(const QObjectList& roots, int timeout_ms) {
    QList<QThread*> threads;
    for (QObject* root : roots) {
        if (!root) continue;
        for (QThread* t : root->findChildren<QThread*>())
            if (t->isRunning()) threads.append(t);
    }
    // Every thread is asked before any is waited for, so they wind down side by side. The
    // interruption flag serves code that polls it, quit() a thread running an event loop.
    for (QThread* t : threads) {
        t->requestInterruption();
        t->quit();
    }
    // One deadline for all: with 3000 ms, if the first thread takes 2000, the second has 1000
    // left.
    QDeadlineTimer deadline(timeout_ms);
    int left = 0;
    for (QThread* t : threads) {
        if (t->wait(deadline)) continue;
        // Deleting a running thread aborts the process; a thread that will not stop is left
        // to end with the process instead.
        t->setParent(nullptr);
        ++left;
    }
    return left;
}

}  // namespace qirvano
