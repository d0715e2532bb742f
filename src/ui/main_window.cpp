#include "ui/main_window.h"

#include <QListWidget>
#include <QStatusBar>
#include <exception>

#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "database/db.h"

namespace qirvano {

MainWindow::MainWindow(AppSettings settings_, QWidget* parent)
    : QMainWindow(parent), settings(std::move(settings_)) {
    setWindowTitle(QStringLiteral("QIRVANO"));
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(960, 620);
    resize(1400, 850);

    // A read-only folder or an unreachable store must not keep the window from opening.
    try {
        paths::ensure_dirs();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Cannot create the per-user folders: %1")
                           .arg(QString::fromUtf8(e.what())));
    }
    try {
        settings.save();
    } catch (const std::exception& e) {
        LOGGER.warning(
            QStringLiteral("Cannot save the settings: %1").arg(QString::fromUtf8(e.what())));
    }

    _history_list = new QListWidget(this);
    _history_list->setObjectName(QStringLiteral("Sidebar"));
    setCentralWidget(_history_list);
    _load_history();

    statusBar()->showMessage(QStringLiteral("اختر درسًا من قائمة الدروس"));
}

void MainWindow::_load_history() {
    try {
        for (const Row& row : get_db().get_recent(30)) {
            auto* item = new QListWidgetItem(
                text::cp_mid(row.value(QStringLiteral("raw_text")).toString(), 0, 60) +
                    QStringLiteral("…"),
                _history_list);
            item->setData(Qt::UserRole, row.value(QStringLiteral("id")));
        }
    } catch (const std::exception& e) {
        LOGGER.warning(
            QStringLiteral("History database unavailable: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace qirvano
