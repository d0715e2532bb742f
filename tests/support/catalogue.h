// Opening a lesson window the way a pupil does: from its card in the running main window, with
// every message box counted (an error box means the window could not open), and a screen of
// the size QIRVANO_SCREEN names ("1366x768") for the offscreen platform.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "support/offscreen_screen.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

namespace qirvano::test_support {

struct CardOpening {
    QPointer<QDialog> window;  // the window that opened (null once the host deleted it)
    QStringList boxes;         // texts of the message boxes that came up
    bool card_found = false;
};

// Clicks the card and, once its window is up and fitted to the screen, runs `with_window`
// (which closes it); returns when the modal window has closed.
inline CardOpening open_from_card(MainWindow& main_window, const QString& card_title,
                                  const std::function<void(QDialog*)>& with_window) {
    CardOpening result;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &main_window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            result.boxes << box->text();
            box->done(0);
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || dialog == result.window || !dialog->isVisible()) return;
        result.window = dialog;
        poll.stop();
        QCoreApplication::processEvents();  // the host's fit to the screen
        with_window(dialog);
    });
    poll.start();
    LessonCard* card = main_window.lesson_cards().value(card_title).first;
    result.card_found = card != nullptr;
    if (!card) return result;
    card->setVisible(true);
    emit card->clicked(card_title);  // runs the window modally until its close
    poll.stop();
    return result;
}

// The offscreen screen of the size QIRVANO_SCREEN names; call before the application exists.
// Its configuration file is this process's own and lasts as long as the process.
inline void use_screen_from_environment() { static const OffscreenScreen screen; }

inline QString screen_name() {
    const QString size = qEnvironmentVariable("QIRVANO_SCREEN");
    return size.isEmpty() ? QStringLiteral("default") : size;
}

}  // namespace qirvano::test_support
