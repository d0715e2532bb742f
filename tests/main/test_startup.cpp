/*
 * Exercises start-up and shutdown behaviour against a real application object: exceptions escaping
 * event delivery, stray windows, worker threads, text direction and termination signals. main
 * builds one QirvanoApplication, and the slots share it, along with its event filters, layout
 * direction, font and quit setting, so a slot that changes one of these for its own check mostly
 * puts it back at the end. initTestCase has to run first because it installs the exception logger
 * whose output later slots read back through log_text. The log grows during the run, so an old
 * entry can satisfy a plain text search.
 */
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <stdexcept>

#include "../support/leaks_ignored.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "main/startup.h"
#include "platform/termination_requests.h"

using namespace qirvano;

namespace {

// Reads the file afresh on each call, so it sees entries written since the last one. A log that
// cannot be opened gives an empty array, which makes a contains check fail.
QByteArray log_text() {
    QFile f(paths::log_dir() + QStringLiteral("/app.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window that refuses to close a number of times, as the main window does from an inline
// lesson (once) or during an export (until it ends).
class StubbornWindow : public QWidget {
public:
    // Close events still to be turned away; closeEvent counts it down to 0.
    int refusals = 0;
    // Counts refused and accepted events alike, so refusals = 5 ends at 6.
    int close_events = 0;

protected:
    // ignore() leaves the window visible, so the sender has to try again. With refusals = 1 the
    // first event is turned back and the second reaches QWidget::closeEvent.
    void closeEvent(QCloseEvent* e) override {
        ++close_events;
        if (refusals > 0) {
            --refusals;
            e->ignore();
            return;
        }
        QWidget::closeEvent(e);
    }
};

class ThrowingWidget : public QWidget {
protected:
    bool event(QEvent* e) override {
        // Only QEvent::User throws; show, paint and other events keep working, so one posted event
        // yields one exception.
        if (e->type() == QEvent::User) throw std::logic_error("event handler failed");
        return QWidget::event(e);
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // An empty sink keeps the deliberate errors off the console; the checks read the log file
        // instead.
        LOGGER.set_console_sink([](const QByteArray&) {});
        install_exception_logger(*static_cast<QirvanoApplication*>(qApp), LOGGER);
    }

    void exception_in_a_slot_is_logged_and_survived() {
        // Declared before the button, so it is destroyed after it and its scope spans both clicks.
        const test_support::LeaksIgnoredInScope qt_unwound_by_the_exception;
        QPushButton button(QStringLiteral("حل"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            throw std::runtime_error("slot failed");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);  // the program went on and handled the second click
        const QByteArray log = log_text();
        QVERIFY(
            log.contains("| ERROR    | dunevale | Unhandled GUI exception\n"
                         "std::runtime_error: slot failed\n"));
    }

    void exception_in_an_event_handler_or_posted_call_is_logged_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("event handler") << 0;
        QTest::newRow("queued call, not a standard exception") << 1;
    }
    void exception_in_an_event_handler_or_posted_call_is_logged() {
        QFETCH(int, kind);
        // Earlier slots log the same heading, so only the increase over this count proves that a
        // new entry was written.
        const qsizetype before = log_text().count("Unhandled GUI exception");
        ThrowingWidget w;
        if (kind == 0) {
            // postEvent takes ownership of the event, which therefore has to be on the heap.
            QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        } else {
            // An int carries no what() text, hence the "unknown exception" entry. The queued
            // connection delays the throw until processEvents delivers the call.
            QMetaObject::invokeMethod(
                &w, [] { throw 42; }, Qt::QueuedConnection);
        }
        QCoreApplication::processEvents();
        QCOMPARE(log_text().count("Unhandled GUI exception"), before + 1);
        QVERIFY(log_text().contains(kind == 0 ? "std::logic_error: event handler failed"
                                              : "unknown exception"));
    }

    void guard_hides_other_windows_until_released() {
        QWidget owner;
        StartupWindowGuard guard(&owner);
        qApp->installEventFilter(guard.filter());
        QDialog stray;
        owner.show();
        stray.show();
        QVERIFY(owner.isVisible());
        QVERIFY(!stray.isVisible());
        QWidget child(&owner);
        child.show();
        QVERIFY(child.isVisible());  // only top-level windows are kept out of sight
        guard.release();
        // The earlier show() was suppressed, so the dialog has to be shown again after the
        // release.
        stray.show();
        QVERIFY(stray.isVisible());
        qApp->removeEventFilter(guard.filter());
    }

    void main_window_shows_on_the_first_turn_then_guard_lets_go() {
        auto* app = static_cast<QirvanoApplication*>(qApp);
        QWidget window;
        // Only schedules the work: the window is still hidden and the filter enabled straight
        // afterwards. Both change while QTRY_VERIFY runs the event loop.
        schedule_main_window_show(*app, &window, 0);
        QVERIFY(!window.isVisible());
        QVERIFY(app->startup_guard()->filter()->enabled);
        QTRY_VERIFY(window.isVisible());
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(!app->startup_guard()->filter()->enabled);
        app->removeEventFilter(app->startup_guard()->filter());
    }

    void threads_are_stopped_before_windows_go() {
        QWidget window;
        auto* cooperative = QThread::create([] {
            while (!QThread::currentThread()->isInterruptionRequested()) QThread::msleep(1);
        });
        // The window is all that stop_threads receives, so parentage is what links the thread to
        // it.
        cooperative->setParent(&window);
        cooperative->start();
        QCOMPARE(stop_threads({&window}, 10000), 0);
        QVERIFY(cooperative->isFinished());

        QSemaphore gate;
        // The gate starts with no permits and the thread never looks at the interruption flag, so
        // the 1 ms wait runs out and the thread is counted as still running.
        QThread* stuck = QThread::create([&gate] { gate.acquire(); });
        stuck->setParent(&window);
        stuck->start();
        QCOMPARE(stop_threads({&window}, 1), 1);
        QCOMPARE(stuck->parent(), nullptr);  // deleting the window no longer touches it
        // The thread must finish before the delete, since destroying a running QThread is fatal,
        // and before gate leaves the stack.
        gate.release();
        QVERIFY(stuck->wait(10000));
        delete stuck;
    }

    // A message box as the pupil meets it: right to left, its icon at the right of its text,
    // and its standard button in Arabic.
    void message_boxes_read_right_to_left_in_arabic() {
        QVERIFY(apply_right_to_left(*qApp));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QMessageBox box(QMessageBox::Information, QStringLiteral("تنبيه"),
                        QStringLiteral("الرجاء إدخال مسألة"), QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
        const QString ok = box.button(QMessageBox::Ok)->text();
        // One character from the Arabic block, U+0600 to U+06FF, is enough to show that the button
        // label was translated.
        QVERIFY2(std::any_of(ok.begin(), ok.end(), [](QChar c) { return c.unicode() >= 0x0600 &&
                                                                      c.unicode() <= 0x06FF; }),
                 qPrintable(ok));
        // These are object names that Qt gives the labels inside a message box.
        auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(icon && text);
        // mapTo puts both corners in the box's coordinates; a larger x for the icon means it lies
        // further right.
        QVERIFY(icon->mapTo(&box, QPoint(0, 0)).x() > text->mapTo(&box, QPoint(0, 0)).x());
        // The direction belongs to the whole application and would carry over into later slots.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // A signal from outside goes the way of the window's close: the lesson window open on it
    // (a modal dialog in its own event loop) closes first, then the window, however many
    // times it first refuses. The request is logged.
    void termination_signal_closes_like_the_user_data() {
        QTest::addColumn<int>("signal_number");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("with_dialog");
        QTest::newRow("SIGTERM, window closes at once") << int(SIGTERM) << 0 << false;
        QTest::newRow("SIGINT, window closes at once") << int(SIGINT) << 0 << false;
        QTest::newRow("inline lesson: the first close goes back") << int(SIGTERM) << 1 << false;
        QTest::newRow("export running: closes when it ends") << int(SIGTERM) << 5 << false;
        QTest::newRow("a lesson window open") << int(SIGTERM) << 0 << true;
    }
    void termination_signal_closes_like_the_user() {
#ifdef Q_OS_WIN
        QSKIP("no POSIX signals");
#else
        QFETCH(int, signal_number);
        QFETCH(int, refusals);
        QFETCH(bool, with_dialog);
        auto* app = static_cast<QirvanoApplication*>(qApp);
        // Otherwise closing the last window would make Qt ask the application to quit in the
        // middle of the run.
        app->setQuitOnLastWindowClosed(false);
        StubbornWindow window;
        window.refusals = refusals;
        window.show();
        end_on_termination_request(*app, &window);
        bool dialog_result_seen = false;
        if (with_dialog) {
            // Two timers fix the order: the first opens the dialog, and the second fires only
            // inside the dialog's own loop, so the signal arrives while exec() is running.
            QTimer::singleShot(0, &window, [&] {
                QDialog lesson(&window);
                QTimer::singleShot(0, &lesson, [signal_number] { ::raise(signal_number); });
                dialog_result_seen = lesson.exec() == QDialog::Rejected;
            });
        } else {
            ::raise(signal_number);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 20000);
        QCOMPARE(window.close_events, refusals + 1);
        QCOMPARE(dialog_result_seen, with_dialog);
        QVERIFY(log_text().contains(signal_number == SIGTERM
                                        ? "SIGTERM received: closing the window"
                                        : "SIGINT received: closing the window"));
        // Removes the handler attached to the application, so that the next row's signal is not
        // also handled for this row's destroyed window.
        qDeleteAll(app->findChildren<platform::TerminationRequests*>(Qt::FindDirectChildrenOnly));
        app->setQuitOnLastWindowClosed(true);
#endif
    }

    void arabic_font_becomes_the_application_font() {
        if (!paths::arabic_font()) QSKIP("no Arabic font file on this machine");
        QVERIFY(apply_arabic_font(*qApp));
        QCOMPARE(QApplication::font().pointSize(), 10);
    }
};

int main(int argc, char** argv) {
    // Widgets need an application object, so it is built before the tests and outlives them.
    QirvanoApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
