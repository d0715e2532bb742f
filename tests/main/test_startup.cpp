#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <stdexcept>

#include "main/startup.h"
#include "core/logging_config.h"
#include "core/paths.h"

using namespace qirvano;

namespace {

QByteArray log_text() {
    QFile f(paths::log_dir() + QStringLiteral("/app.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ThrowingWidget : public QWidget {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::logic_error("event handler failed");
        return QWidget::event(e);
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        LOGGER.set_console_sink([](const QByteArray&) {});
        install_exception_logger(*static_cast<QirvanoApplication*>(qApp), LOGGER);
    }

    void exception_in_a_slot_is_logged_and_survived() {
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
        const qsizetype before = log_text().count("Unhandled GUI exception");
        ThrowingWidget w;
        if (kind == 0) {
            QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        } else {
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
        stray.show();
        QVERIFY(stray.isVisible());
        qApp->removeEventFilter(guard.filter());
    }

    void main_window_shows_on_the_first_turn_then_guard_lets_go() {
        auto* app = static_cast<QirvanoApplication*>(qApp);
        QWidget window;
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
        cooperative->setParent(&window);
        cooperative->start();
        QCOMPARE(stop_threads({&window}, 10000), 0);
        QVERIFY(cooperative->isFinished());

        QSemaphore gate;
        QThread* stuck = QThread::create([&gate] { gate.acquire(); });
        stuck->setParent(&window);
        stuck->start();
        QCOMPARE(stop_threads({&window}, 1), 1);
        QCOMPARE(stuck->parent(), nullptr);  // deleting the window no longer touches it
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
        QVERIFY2(std::any_of(ok.begin(), ok.end(), [](QChar c) { return c.unicode() >= 0x0600 &&
                                                                      c.unicode() <= 0x06FF; }),
                 qPrintable(ok));
        auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(icon && text);
        QVERIFY(icon->mapTo(&box, QPoint(0, 0)).x() > text->mapTo(&box, QPoint(0, 0)).x());
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void arabic_font_becomes_the_application_font() {
        if (!paths::arabic_font()) QSKIP("no Arabic font file on this machine");
        QVERIFY(apply_arabic_font(*qApp));
        QCOMPARE(QApplication::font().pointSize(), 10);
    }
};

int main(int argc, char** argv) {
    QirvanoApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
