/*
 * Starts Qt, prepares the directories before any window exists, shows an empty right-to-left main
 * window and runs the event loop.
 */
#include <QApplication>
#include <QMainWindow>

#include "core/logging_config.h"
#include "core/paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qirvano::paths::ensure_dirs();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("QIRVANO"));
    w.setLayoutDirection(Qt::RightToLeft);
    w.show();
    qirvano::LOGGER.info(QStringLiteral("QIRVANO started"));
    return app.exec();
}
