// The lesson host: building, fitting and scaling lesson windows, and the close policy.
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config.h"
#include "core/paths.h"
#include "modal_catcher.h"
#include "ui/lesson_host.h"
#include "ui/lesson_lifecycle.h"
#include "ui/main_window.h"
#include "ui/narration_audio.h"
#include "support/wav_files.h"

using namespace qirvano;

// A board with every reset hook; it records the calls in order.
class HookBoard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The list keeps call order, so one comparison catches a missing, repeated or misplaced hook.
    // A test that calls the policy twice on the same board has to clear it in between.
    QStringList calls;
    // Q_INVOKABLE registers the method with Qt's meta-object system, so it can be found and called
    // by its name on a plain QWidget. Without the macro a call by name would not find it, and the
    // list would stay empty.
    Q_INVOKABLE void stop_animation() { calls << "stop_animation"; }
    Q_INVOKABLE void set_data(const QVariant& data) {
        // An invalid QVariant stands for "no data", so a reset is recorded as "set_data:none" and
        // any real value as "set_data:value".
        calls << QStringLiteral("set_data:%1").arg(data.isValid() ? "value" : "none");
    }
    Q_INVOKABLE void set_angle(double degrees) {
        calls << QStringLiteral("set_angle:%1").arg(degrees);
    }
    Q_INVOKABLE void clear_points() { calls << "clear_points"; }
    Q_INVOKABLE void clear_line() { calls << "clear_line"; }
    Q_INVOKABLE void clear_geometry() { calls << "clear_geometry"; }
};

// A board whose hooks take arguments the policy does not give: they are skipped.
class OddBoard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList calls;
    // The names match the hooks of HookBoard but the parameters do not: a QString here instead of
    // a double, and an int for clear_line where none is passed. Only clear_points fits, so it
    // alone may end up in the list.
    Q_INVOKABLE void set_angle(const QString&) { calls << "set_angle"; }
    Q_INVOKABLE void clear_line(int) { calls << "clear_line"; }
    Q_INVOKABLE void clear_points() { calls << "clear_points"; }
};

// A thread that runs until asked to stop.
class SpinThread : public QThread {
protected:
    // Polls the interruption flag about every 2 ms, so the thread ends soon after
    // requestInterruption(). Without that request it runs forever, so each test that starts one
    // must have it asked to stop, directly or through the code under test.
    void run() override {
        while (!isInterruptionRequested()) msleep(2);
    }
};

// A slot whose name ends in _data supplies the rows for the slot named without the suffix. A
// failed check returns from its slot at once, so objects that must go in any case are made on the
// stack or given a parent. Where a dialog on the stack has the window as parent, it is declared
// after the window: it is then destroyed first and the window does not delete it a second time.
class TestLessonHost : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down the formula: 16 px are taken off each side length, the rest is divided by
    // 1440 by 920, and the smaller quotient wins, with 1.0 as the upper limit. For 1366x728 that
    // is min(1350/1440, 712/920) = 712/920, about 0.774. A 10x10 area would give a negative
    // length; it counts as 1 px, hence 1/1440 and not zero or less.
    void scale_factor_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("factor");
        QTest::newRow("full hd") << QSize(1920, 1040) << 1.0;
        QTest::newRow("exactly the reference") << QSize(1456, 936) << 1.0;
        QTest::newRow("one pixel short") << QSize(1456, 935) << 919.0 / 920.0;
        QTest::newRow("laptop with task bar") << QSize(1366, 728) << 712.0 / 920.0;
        QTest::newRow("half") << QSize(1456, 476) << 0.5;
        QTest::newRow("nothing left") << QSize(10, 10) << 1.0 / 1440.0;
    }
    void scale_factor() {
        QFETCH(QSize, available);
        QFETCH(double, factor);
        QCOMPARE(lesson_scale_factor(QRect(QPoint(0, 0), available)), factor);
    }

    void style_sheet_pixels_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("scaled");
        const double f = 712.0 / 920.0;
        QTest::newRow("16px on a laptop") << f << "font-size: 16px;"
                                          << "font-size: 12px;";
        // At 0.5 these values show the rounding: 5px becomes 2.5 and then 2, while 7px becomes 3.5
        // and then 4, so halves go to the even number. No result falls below 1px, which is why 0px
        // turns into 1px and 1.5px (0.75) also gives 1px.
        QTest::newRow("half, zero and fractions")
            << 0.5 << "margin: 0px; border: 1.5px solid #123456; padding: 5px 7px;"
            << "margin: 1px; border: 1px solid #123456; padding: 2px 4px;";
        // Only a number directly followed by "px" is a size. Colour digits stay, and so does "10
        // px" with a blank in between.
        QTest::newRow("other text stays") << 0.5 << "color: #0A1225; width: 10 px;"
                                          << "color: #0A1225; width: 10 px;";
    }
    // Text sizes have a floor of 14 at the factor 712/920: 16px would be 12.4 and is lifted to 14,
    // 28px becomes 21.7 and then 22. A size already under the floor is left as written, neither
    // shrunk nor raised. Paddings, borders and margins have no such floor: 10px gives 7.7 and then
    // 8px.
    void style_sheet_text_with_a_floor_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("scaled");
        QTest::newRow("16px text kept at the floor")
            << "font-size: 16px; padding: 10px;" << "font-size: 14px; padding: 8px;";
        QTest::newRow("a size below the floor stays") << "font-size:12px;" << "font-size:12px;";
        QTest::newRow("a large size still scales") << "font-size:28px;" << "font-size:22px;";
        QTest::newRow("borders and margins scale") << "border: 2px solid #111111; margin:20px;"
                                                   << "border: 2px solid #111111; margin:15px;";
    }
    void style_sheet_text_with_a_floor() {
        QFETCH(QString, css);
        // QTEST compares the result with the "scaled" column of the current row, so that column
        // needs no QFETCH.
        QTEST(scale_style_sheet_text(css, 712.0 / 920.0, 14), "scaled");
    }

    void style_sheet_pixels() {
        QFETCH(double, factor);
        QFETCH(QString, css);
        QFETCH(QString, scaled);
        QCOMPARE(scale_style_sheet_pixels(css, factor), scaled);
    }

    // Each widget carries one kind of size limit, so a wrong rule shows up at one check. The
    // expected numbers are the original ones times 712/920 and rounded: 54 gives 41.8 and then 42,
    // 34 gives 26.3 and then 26.
    void scaling_for_a_laptop_screen() {
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        column->setContentsMargins(5, 7, 10, 0);
        column->setSpacing(0);
        auto* fixed_w = new QPushButton(&dialog);
        fixed_w->setFixedWidth(54);
        auto* fixed_h = new QLabel(&dialog);
        fixed_h->setFixedHeight(34);
        // A maximum without a minimum is not a fixed size. It has to stay at 200, unlike the fixed
        // width above, where minimum and maximum are equal and both are scaled.
        auto* only_max = new QLabel(&dialog);
        only_max->setMaximumWidth(200);
        auto* minimum = new QLabel(&dialog);
        minimum->setMinimumWidth(100);
        QFont ten = dialog.font();
        ten.setPointSizeF(10.0);
        auto* text = new QLabel(&dialog);
        text->setFont(ten);
        auto* styled = new QLabel(&dialog);
        styled->setStyleSheet(QStringLiteral("font-size: 16px;"));
        column->addWidget(styled);
        auto* px_font = new QLabel(&dialog);
        QFont px = dialog.font();
        px.setPixelSize(20);
        px_font->setFont(px);
        auto* kept = new QLabel(&dialog);
        kept->setStyleSheet(QStringLiteral("font-size: 15px; padding: 8px;"));
        // The property is set before the layout is scaled, because the widget is judged during
        // that one call. It protects the style sheet only, not the size limits.
        kept->setProperty(LESSON_TEXT_SIZE_KEPT, true);
        kept->setMinimumWidth(300);
        column->addWidget(kept);
        // The casts give the braces one common element type, which a range-for over a braced list
        // needs.
        for (QWidget* w : {(QWidget*)fixed_w, (QWidget*)fixed_h, (QWidget*)only_max,
                           (QWidget*)minimum, (QWidget*)text, (QWidget*)px_font})
            column->addWidget(w);
        dialog.setMinimumSize(1000, 800);
        // The style sheet of the dialog itself has to come back unchanged, while those of the
        // labels inside it are scaled.
        const QString own_css = QStringLiteral("padding: 20px;");
        dialog.setStyleSheet(own_css);

        const double f = 712.0 / 920.0;
        MainWindow::_make_lesson_layout_responsive(&dialog, QRect(0, 0, 1366, 728));
        QCOMPARE(column->sizeConstraint(), QLayout::SetNoConstraint);
        QCOMPARE(column->contentsMargins(), QMargins(4, 5, 8, 0));
        // The spacing was 0 and comes out as 1, because spacing has a lower limit of 1 px. The
        // bottom margin of 0 in the check above stays 0, so margins have no such limit.
        QCOMPARE(column->spacing(), 1);
        QCOMPARE(fixed_w->minimumWidth(), 42);
        QCOMPARE(fixed_w->maximumWidth(), 42);
        QCOMPARE(fixed_h->minimumHeight(), 26);
        QCOMPARE(fixed_h->maximumHeight(), 26);
        QCOMPARE(only_max->maximumWidth(), 200);
        QCOMPARE(only_max->minimumWidth(), 0);
        QCOMPARE(minimum->minimumWidth(), 77);
        QCOMPARE(minimum->maximumWidth(), QWIDGETSIZE_MAX);
        QVERIFY(qAbs(text->font().pointSizeF() - 10.0 * f) < 1e-6);
        QCOMPARE(styled->styleSheet(), QStringLiteral("font-size: 12px;"));
        // A font set in pixels reports no point size, so the point scaling passes it by and it
        // keeps its 20 px.
        QCOMPARE(px_font->font().pixelSize(), 20);
        // A card whose text keeps its size: its style sheet as written, its least width scaled
        // like every other's.
        QCOMPARE(kept->styleSheet(), QStringLiteral("font-size: 15px; padding: 8px;"));
        QCOMPARE(kept->minimumWidth(), 232);
        QCOMPARE(dialog.minimumSize(), QSize(774, 619));
        QCOMPARE(dialog.styleSheet(), own_css);
    }

    // Only the outer widget has a font of its own; the other two inherit it. At the factor 0.5 all
    // three must end at 6 points. Scaling each widget by what it reports would shrink inherited
    // fonts again, from 12 to 6 to 3.
    void nested_fonts_are_scaled_once() {
        QDialog dialog;
        QFont twelve = dialog.font();
        twelve.setPointSizeF(12.0);
        auto* outer = new QWidget(&dialog);
        outer->setFont(twelve);
        auto* middle = new QWidget(outer);
        auto* inner = new QLabel(middle);
        MainWindow::_make_lesson_layout_responsive(&dialog, QRect(0, 0, 1456, 476));
        QCOMPARE(outer->font().pointSizeF(), 6.0);
        QCOMPARE(middle->font().pointSizeF(), 6.0);
        QCOMPARE(inner->font().pointSizeF(), 6.0);
    }

    // QGridLayout::spacing() returns -1 when the horizontal and vertical spacing differ. There is
    // then no single value to scale, and both spacings stay as they were, even at the factor 0.5.
    void grid_with_uneven_spacing_keeps_it() {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(20);
        MainWindow::_make_lesson_layout_responsive(&dialog, QRect(0, 0, 1456, 476));
        QCOMPARE(grid->horizontalSpacing(), 10);
        QCOMPARE(grid->verticalSpacing(), 20);
    }

    void large_screen_changes_nothing() {
        QDialog dialog;
        auto* b = new QPushButton(&dialog);
        b->setFixedWidth(54);
        b->setStyleSheet(QStringLiteral("font-size: 16px;"));
        MainWindow::_make_lesson_layout_responsive(&dialog, QRect(0, 0, 1920, 1040));
        QCOMPARE(b->width(), 54);
        QCOMPARE(b->styleSheet(), QStringLiteral("font-size: 16px;"));
    }

    void host_opens_a_registered_lesson_and_deletes_it_after_close() {
        MainWindow window{AppSettings{}};
        QPointer<QDialog> built;
        bool was_fitted = false;
        QString voice_name;
        // The builder captures locals by reference, so it must leave the registry before this slot
        // ends; the remove() below sees to that.
        LessonRegistry::instance().add(QStringLiteral("WholeNumbersDialog"), [&](QWidget* host) {
            auto* d = new QDialog(host);
            built = d;
            // Reads the voice fields through its parent, as lessons do.
            const auto* holder = dynamic_cast<SettingsHolder*>(host);
            voice_name = holder ? holder->app_settings().voice_name : QString();
            // The click below returns only after the lesson has closed, so the dialog has to close
            // itself. The timer fires in the dialog's own event loop and has the dialog as
            // context, so it cannot fire once that is gone.
            QTimer::singleShot(50, d, [d, &was_fitted] {
                was_fitted = d->isWindow();
                d->accept();
            });
            return d;
        });
        window._on_lesson_clicked(QStringLiteral("الأعداد الكلية"));
        LessonRegistry::instance().remove(QStringLiteral("WholeNumbersDialog"));
        QVERIFY(was_fitted);
        QCOMPARE(voice_name, AppSettings{}.voice_name);
        QCOMPARE(window.pages()->currentIndex(), 0);
        // Each opening builds a new window: the closed one goes.
        QTRY_VERIFY(!built);
    }

    // A closed window that still owns a running narration thread stays until the thread
    // has ended (deleting a running thread aborts), then goes.
    void closed_lesson_goes_once_its_threads_end() {
        MainWindow window{AppSettings{}};
        auto* lesson = new QDialog(&window);
        QPointer<QDialog> guard(lesson);
        auto* thread = new SpinThread;
        thread->setParent(lesson);
        thread->start();
        dispose_closed_lesson(lesson);
        // The wait gives a deletion that was already scheduled the time to happen. If the dialog
        // went while its thread runs, the guard would be null here.
        QTest::qWait(50);
        QVERIFY(guard);
        thread->requestInterruption();
        QTRY_VERIFY(!guard);
    }

    // An owner destroyed under a running thread lets the thread go on and end by itself.
    void running_threads_outlive_their_owner() {
        auto* owner = new QObject;
        auto* inner = new QObject(owner);
        QPointer<SpinThread> thread = new SpinThread;
        // The thread hangs two levels below the owner, so both functions have to search the whole
        // tree and not just the direct children.
        thread->setParent(inner);
        thread->start();
        QVERIFY(has_running_threads(owner));
        release_running_threads(owner);
        // The thread must be detached before the owner is deleted, since a QObject deletes its
        // children and would take the running thread with it.
        QVERIFY(thread->parent() == nullptr);
        delete owner;
        QTRY_VERIFY(!thread);  // asked to stop, deleted once ended
    }

    void host_fits_the_shown_dialog_to_the_available_area() {
        MainWindow window{AppSettings{}};
        QDialog dialog(&window);
        window._maximize_lesson_dialog(&dialog);
        QVERIFY(dialog.isWindow());
        dialog.show();
        QTRY_COMPARE(dialog.frameGeometry(), dialog.screen()->availableGeometry());
        // The window fills the area through its geometry, frame included, and not through the
        // maximized state.
        QCOMPARE(dialog.windowState(), Qt::WindowNoState);
    }

    void nested_dialog_finds_the_host() {
        MainWindow window{AppSettings{}};
        QDialog lesson(&window);
        // The host is the grandparent here: the practice dialog's parent is the lesson, so looking
        // at the direct parent alone would not find the window. A dialog without a parent has no
        // host and gets false.
        QDialog practice(&lesson);
        QVERIFY(fit_through_lesson_host(&practice));
        QVERIFY(practice.isWindow());
        QDialog orphan;
        QVERIFY(!fit_through_lesson_host(&orphan));
    }

    void failing_constructor_keeps_the_window_open() {
        MainWindow window{AppSettings{}};
        // The catcher has to exist before the click, because the error box is modal and would
        // otherwise wait for a user.
        ModalCatcher catcher;
        LessonRegistry::instance().add(QStringLiteral("ExponentsDialog"), [](QWidget*) -> QDialog* {
            throw std::runtime_error("boom");
        });
        window._on_lesson_clicked(QStringLiteral("الأسس"));
        LessonRegistry::instance().remove(QStringLiteral("ExponentsDialog"));
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("تعذر فتح الدرس"));
        QFile log(paths::log_dir() + QStringLiteral("/app.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains(QStringLiteral("Failed to open lesson: الأسس\n")));
        QVERIFY(text.contains(QStringLiteral("boom")));
    }

    // The durations are far longer than the test, so nothing can stop by itself: whatever is idle
    // after close() was stopped by it. The objects sit at several depths below the lesson, on the
    // board as well as on the dialog.
    void close_stops_the_runtime_but_no_hook() {
        MainWindow window{AppSettings{}};
        QDialog* lesson = new QDialog(&window);
        auto* timer = new QTimer(lesson);
        timer->start(1000);
        auto* board = new HookBoard(lesson);
        auto* inner_timer = new QTimer(board);
        inner_timer->start(1000);
        auto* group = new QSequentialAnimationGroup(lesson);
        auto* anim = new QPropertyAnimation(board, "minimumWidth");
        anim->setDuration(100000);
        anim->setStartValue(0);
        anim->setEndValue(10);
        group->addAnimation(anim);
        group->start();
        QTemporaryDir clips;
        auto* player = new SinkNarrationAudio(lesson);
        player->set_source(
            test_support::write_silent_wav(clips.filePath(QStringLiteral("long.wav")), 60000));
        player->play();
        auto* thread = new SpinThread;
        thread->setParent(lesson);
        thread->start();
        QTimer outside;  // not the lesson's: out of the policy's reach
        outside.start(1000);

        lesson->show();
        QVERIFY(player->playing());
        lesson->close();
        QVERIFY(!timer->isActive());
        QVERIFY(!inner_timer->isActive());
        QCOMPARE(group->state(), QAbstractAnimation::Stopped);
        QVERIFY(!player->playing());
        // wait() returns false after 5 seconds if no one asked the thread to stop. That makes it
        // the check that closing requested the interruption.
        QVERIFY(thread->wait(5000));  // it was asked to stop
        QVERIFY(outside.isActive());
        // Closing stops timers, animations, sound and threads but leaves the board's content
        // alone. The reset hooks belong to the call with true as its second argument, see
        // reset_hooks_run_in_order.
        QVERIFY(board->calls.isEmpty());
        QVERIFY(!lesson->isVisible());
    }

    void message_box_in_a_lesson_stops_only_its_own() {
        MainWindow window{AppSettings{}};
        QDialog lesson(&window);
        QTimer lesson_timer(&lesson);
        lesson_timer.start(1000);
        // A message box is a dialog too, and closing it must not be taken for the lesson closing.
        // Only what lies below the box stops.
        auto* box = new QMessageBox(&lesson);
        auto* box_timer = new QTimer(box);
        box_timer->start(1000);
        box->show();
        box->close();
        QVERIFY(!box_timer->isActive());
        QVERIFY(lesson_timer.isActive());
    }

    void reset_hooks_run_in_order() {
        QDialog dialog;
        auto* board = new HookBoard(&dialog);
        // The extra QWidget puts this board one level deeper, so its one recorded call also shows
        // that hooks are found below direct children.
        auto* odd = new OddBoard(new QWidget(&dialog));
        stop_lesson_runtime(&dialog, true);
        QCOMPARE(board->calls, (QStringList{"stop_animation", "set_data:none", "set_angle:0",
                                            "clear_points", "clear_line", "clear_geometry"}));
        QCOMPARE(odd->calls, QStringList{"clear_points"});
        board->calls.clear();
        stop_lesson_runtime(&dialog, false);
        QVERIFY(board->calls.isEmpty());
    }
};

QTEST_MAIN(TestLessonHost)
#include "test_lesson_host.moc"
