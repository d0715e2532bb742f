// QIRVANO's entry point: one copy per user, per-user folders and settings, the application
// with its names, icon and Arabic font, then the main window and the event loop.
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/config.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "lessons/lesson_windows.h"
#include "main/startup.h"
#include "models/records.h"
#include "ui/first_paint.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    using namespace qirvano;

    // Opens the log file; the single-instance test comes after it, and a second copy writes
    // nothing there.
    Logger& logger = setup_logging();

    std::optional<platform::InstanceToken> token = acquire_single_instance();
    if (!token) return 0;

    try {
        paths::ensure_dirs();
    } catch (const std::exception& e) {
        logger.warning(QStringLiteral("Cannot create the per-user folders: %1")
                           .arg(QString::fromUtf8(e.what())));
    }
    // The API keys are read from the credential store when the settings dialog opens.
    AppSettings settings = AppSettings::load_leaving_keys_in_store();

    QirvanoApplication app(argc, argv);
    install_exception_logger(app, logger);

    QApplication::setApplicationName(QStringLiteral("QIRVANO"));
    QApplication::setOrganizationName(QStringLiteral("QIRVANO"));
    const QString logo = paths::resource_root() + QStringLiteral("/assets/logo.png");
    if (QFileInfo::exists(logo)) QApplication::setWindowIcon(QIcon(logo));

    app.hold_instance_token(std::move(*token));
    apply_arabic_font(app);
    apply_right_to_left(app);
    register_record_metatypes();
    register_lesson_windows(LessonRegistry::instance());

    auto window = std::make_unique<MainWindow>(settings);
    schedule_main_window_show(app, window.get());
    // The moment the pupil sees the window, which the start-up benchmark waits for; logged
    // before the hidden parts are built.
    run_after_first_paint(window.get(), [] { LOGGER.info(QStringLiteral("Main window shown")); });
    end_on_termination_request(app, window.get());

    logger.info(QStringLiteral("QIRVANO started"));
    const int result = app.exec();

    const int left = stop_threads({window.get(), &app}, 3000);
    if (left > 0) {
        logger.warning(QStringLiteral("%1 worker thread(s) still running at exit").arg(left));
        // Destroying the windows and Qt's globals under a running thread is not safe; the log
        // is already flushed line by line.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    window.reset();
    return result;
}
