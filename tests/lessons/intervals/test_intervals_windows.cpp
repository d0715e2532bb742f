// The interval and inequality windows in the running main window: each opens from its
// catalogue card without an error box, right to left, is typed into key by key as a pupil
// types, draws and narrates, and after it closes leaves no timer, animation or narration
// thread of it running.
#include <QAbstractAnimation>
#include <QApplication>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "../../ui/modal_catcher.h"
#include "core/config.h"
#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_dialog.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_dialog.h"
#include "lessons/lesson_windows.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::intervals;
using test_support::save_screenshot;
using test_support::type_keys;

namespace {

// Needs the running application, since the size is read from its primary screen. A 1366 by 768
// screen gives "1366x768", which keeps the pictures of runs on different screens apart.
QString screen_tag() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Gives the current worker clips 0 to count-1 in order and then ends it. The worker is used
// unchecked, so narration must have been started before the call.
void deliver(test_support::LessonNarration& fakes, int count) {
    for (int i = 0; i < count; ++i)
        fakes.worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
    fakes.worker()->finish_now();
}

// What the pupil does once the window shows, and how the window is closed; returns what
// the screen shows at the end, to compare with the expected text.
using Pupil = std::function<QString(QDialog*, test_support::LessonNarration&)>;

// Here narration starts only with the voice button, after the interval is entered. The result is
// read before the window is closed; a dialog of another type returns a text that cannot equal the
// expected one.
QString draw_and_narrate_an_interval(QDialog* dialog, test_support::LessonNarration& fakes) {
    auto* d = qobject_cast<IntervalDialog*>(dialog);
    if (!d) return QStringLiteral("not the interval window");
    d->input_box()->setFocus();
    type_keys(d->input_box(), QStringLiteral("(-∞ ، 1)"));
    QTest::keyClick(d->input_box(), Qt::Key_Return);
    QTest::mouseClick(d->voice_button(), Qt::LeftButton);
    deliver(fakes, 5);
    // Fires the delayed start by hand, so the test does not wait for it and the first clip is
    // playing before any clip is ended.
    d->voice_start_timer()->fire();
    // Clip 0 is playing, so three ends lead to clip 3, the fourth phase, which the picture is
    // named after.
    for (int i = 0; i < 3; ++i) fakes.audio()->end_clip();
    // Jumps the board's animation to its last moment, so the picture shows the finished drawing
    // and not a frame that depends on timing.
    d->board()->animation()->setCurrentTime(d->board()->animation()->duration());
    save_screenshot(d, QStringLiteral("IntervalDialog_phase4_") + screen_tag());
    // The fourth end brings in the last of the five clips, hence "phase 5" in the expected text.
    fakes.audio()->end_clip();
    const QString shown = qirvano::math_text::without_isolates(d->hint_label()->text()) +
                          QStringLiteral(" | phase %1").arg(d->board()->phase());
    QTest::mouseClick(d->close_button(), Qt::LeftButton);
    return shown;
}

// No voice button is pressed here: entering the inequality starts the narration, so a worker is
// ready for the clips right after Return. The labels are read while the eighth clip is current,
// before the summary is opened.
QString submit_and_narrate_an_inequality(QDialog* dialog, test_support::LessonNarration& fakes) {
    auto* d = qobject_cast<InequalityDialog*>(dialog);
    if (!d) return QStringLiteral("not the inequality window");
    save_screenshot(d, QStringLiteral("InequalityDialog_rules_") + screen_tag());
    QTest::mouseClick(d->start_button(), Qt::LeftButton);
    d->input_box()->setFocus();
    type_keys(d->input_box(), QStringLiteral("-2 ≤ س < 3"));
    QTest::keyClick(d->input_box(), Qt::Key_Return);
    deliver(fakes, 8);
    // Eight clips were delivered; seven ends go from clip 0 to clip 7 and leave that one
    // unfinished.
    for (int i = 0; i < 7; ++i) fakes.audio()->end_clip();
    save_screenshot(d, QStringLiteral("InequalityDialog_phase8_") + screen_tag());
    const QString shown =
        qirvano::math_text::without_isolates(d->inequality_label()->text()) +
        QStringLiteral(" | ") + qirvano::math_text::without_isolates(d->interval_label()->text()) +
        QStringLiteral(" | ") + qirvano::math_text::without_isolates(d->caption_label()->text());
    QTest::mouseClick(d->summary_button(), Qt::LeftButton);
    save_screenshot(d, QStringLiteral("InequalityDialog_summary_") + screen_tag());
    // Escape closes the window from the summary and so ends the modal loop the test is waiting in.
    QTest::keyClick(d, Qt::Key_Escape);
    return shown;
}

}  // namespace

class TestIntervalsWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first row, so the lesson windows are registered before a main window is
    // built and a card clicked.
    void initTestCase() {
        register_record_metatypes();
        register_lesson_windows(LessonRegistry::instance());
    }

    // The title is the key under which the main window's cards are looked up. The functions are
    // wrapped in Pupil because a row's values must have exactly the type of their column.
    void opened_from_the_catalogue_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Pupil>("pupil");
        QTest::addColumn<QString>("expected");
        QTest::newRow("intervals")
            << "الفترات" << Pupil(draw_and_narrate_an_interval)
            << "✅ تم رسم الفترة على خط الأعداد — اضغط 🔊 للشرح الصوتي. | phase 5";
        // The right-to-left mark before the interval stays in the expected text: the label carries
        // it, and without_isolates takes out isolates only.
        QTest::newRow("inequalities") << "المتباينات" << Pupil(submit_and_narrate_an_inequality)
                                      << QStringLiteral("-2 ≤ س < 3 | ") + QChar(0x200F) +
                                             QStringLiteral("[-2 ، 3) | الفترة الناتجة");
    }
    // The click on the card blocks until the lesson closes, so the pupil's work is put on a timer
    // beforehand and the checks follow afterwards. The fakes are declared before the main window
    // and therefore outlive it.
    void opened_from_the_catalogue() {
        QFETCH(QString, title);
        QFETCH(Pupil, pupil);
        QFETCH(QString, expected);
        test_support::LessonNarration fakes;
        ModalCatcher catcher;
        AppSettings settings;
        settings.voice_enabled = true;
        MainWindow window(settings);
        window.show();

        // These pointers turn null when their object is deleted, so the checks after the close can
        // tell a deleted timer from a running one. The geometry is kept as plain values for the
        // same reason: the dialog may be gone by then.
        QPointer<QDialog> lesson;
        QList<QPointer<QTimer>> timers;
        QList<QPointer<QAbstractAnimation>> animations;
        QString shown;
        bool right_to_left = false;
        QRect drawn_in, screen_area;
        // Runs inside the window's modal loop, as the pupil would.
        QTimer pupil_timer;
        pupil_timer.setSingleShot(true);
        connect(&pupil_timer, &QTimer::timeout, this, [&] {
            // With no modal dialog the function returns early; right_to_left then stays false and
            // the test fails on it.
            lesson = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!lesson) return;
            right_to_left = lesson->layoutDirection() == Qt::RightToLeft;
            // The pictures are named by the screen: the window covers just its free area.
            drawn_in = lesson->frameGeometry();
            screen_area = lesson->screen()->availableGeometry();
            // Collected before the pupil acts, because the pupil closes the window. The search
            // also reaches children nested deeper in the dialog.
            for (QTimer* t : lesson->findChildren<QTimer*>()) timers << t;
            for (QAbstractAnimation* a : lesson->findChildren<QAbstractAnimation*>())
                animations << a;
            // Comes last: once the pupil has closed the dialog, nothing here may touch it.
            shown = pupil(lesson, fakes);
        });
        // Must start before the click, which does not return; the timeout is then handled by the
        // dialog's own event loop.
        pupil_timer.start(100);
        // An unknown title gives a null card, which is caught before the click.
        LessonCard* card = window.lesson_cards().value(title).first;
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);  // returns when the window has closed

        QVERIFY2(catcher.boxes.isEmpty(), "an error box showed");
        QVERIFY(right_to_left);
        // The frame is compared with the screen's available area, which leaves out space reserved
        // by the desktop.
        QCOMPARE(drawn_in, screen_area);
        QCOMPARE(shown, expected);
        QVERIFY(!fakes.workers.isEmpty());  // narration was on
        for (const QPointer<QTimer>& t : timers) QVERIFY(!t || !t->isActive());
        for (const QPointer<QAbstractAnimation>& a : animations)
            QVERIFY(!a || a->state() == QAbstractAnimation::Stopped);
        // A thread may need a moment to end after the close, so this is polled while events are
        // processed. Workers already deleted count as ended.
        QTRY_VERIFY(std::all_of(fakes.workers.begin(), fakes.workers.end(),
                                [](const auto& w) { return !w || !w->isRunning(); }));
        QTRY_VERIFY(!lesson);  // the closed window goes once its threads have ended
    }
};

// The screen size comes from QIRVANO_SCREEN ("1366x768" unless set).
int main(int argc, char** argv) {
    // Stands before the QApplication, because the platform and its screens are set up in that
    // constructor.
    test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestIntervalsWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_intervals_windows.moc"
