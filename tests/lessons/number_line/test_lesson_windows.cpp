// The six number-line windows in the running main window: each opens from its catalogue
// card without an error box, right to left, is typed into key by key as a pupil types, plays,
// shows no Latin letter, "*" or list bracket, and after "إغلاق" leaves no timer, animation or
// narration thread of it running.
#include <QAbstractAnimation>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "../../ui/modal_catcher.h"
#include "core/config.h"
#include "lessons/lesson_windows.h"
#include "lessons/number_line/integer_list_edit.h"
#include "lessons/number_line/integer_ordering_dialog.h"
#include "lessons/number_line/line_operations_dialog.h"
#include "lessons/number_line/number_questions_dialog.h"
#include "lessons/number_line/signed_multiplication_dialog.h"
#include "lessons/number_line/step_lesson_dialog.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::number_line;
using test_support::save_screenshot;
using test_support::type_keys;

namespace {

// Replaces what a spin box shows, key by key.
void type_into_spin(QSpinBox* spin, const QString& text) {
    spin->setFocus();
    // Selects the whole value first, so the typed keys replace it; otherwise they would be added
    // to the number already shown.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    type_keys(spin, text);
}

// Goes into the picture names, so runs on screens of different sizes do not overwrite each other's
// pictures.
QString screen_tag() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What a lesson's pupil does once the window shows; returns the text the question line or
// the step card must then show.
using PupilActions = std::function<QString(StepLessonDialog*)>;

}  // namespace

// One test body serves all six lessons. What differs between them, the card's title and the
// pupil's steps, comes from the data rows.
class TestLessonWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Both registrations run once, before the first row builds a main window, so that its
        // cards find their lesson windows.
        register_record_metatypes();
        register_lesson_windows(LessonRegistry::instance());
    }

    void opened_from_the_catalogue_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_title");
        // The steps travel as a function in a data column. Each returns the text that must show
        // afterwards, so what is done and what is expected stay together in one row.
        QTest::addColumn<PupilActions>("pupil");
        QTest::newRow("whole numbers") << "الأعداد الكلية"
                                       << "الأعداد الكلية" << PupilActions([](StepLessonDialog* d) {
                                              QTest::mouseClick(d->play_button(), Qt::LeftButton);
                                              // This lesson plays without any question being
                                              // built, so the expected text is the step counter,
                                              // at stage 1 of 7.
                                              return QStringLiteral("المرحلة 1 من 7");
                                          });
        QTest::newRow("integers") << "الأعداد الصحيحة"
                                  << "الأعداد الصحيحة" << PupilActions([](StepLessonDialog* d) {
                                         QTest::mouseClick(d->play_button(), Qt::LeftButton);
                                         return QStringLiteral("المرحلة 1 من 11");
                                     });
        QTest::newRow("number questions")
            << "أسئلة حول الأعداد الكلية والأعداد الصحيحة"
            << "أسئلة حول الأعداد الكلية والأعداد الصحيحة" << PupilActions([](StepLessonDialog* d) {
                   // The cast is unchecked: the title in this row must be that of the card which
                   // opens this dialog.
                   auto* q = static_cast<NumberQuestionsDialog*>(d);
                   // Each press of Down moves a box one entry on, so these steps depend on the
                   // order of the entries and on which one is chosen when the window opens.
                   QTest::keyClick(q->kind_box(), Qt::Key_Down);       // integers
                   QTest::keyClick(q->condition_box(), Qt::Key_Down);  // from-to
                   type_into_spin(q->first_box(), QStringLiteral("-5"));
                   type_into_spin(q->second_box(), QStringLiteral("5"));
                   QTest::keyClick(q->property_box(), Qt::Key_Down);
                   QTest::keyClick(q->property_box(), Qt::Key_Down);  // odd only
                   QTest::mouseClick(q->build_button(), Qt::LeftButton);
                   return QStringLiteral(
                       "السؤال: أوجد الأعداد الفردية فقط من الأعداد الصحيحة من -5 إلى 5.");
               });
        QTest::newRow("integer ordering")
            << "ترتيب الأعداد الصحيحة"
            << "ترتيب الأعداد الصحيحة" << PupilActions([](StepLessonDialog* d) {
                   auto* o = static_cast<IntegerOrderingDialog*>(d);
                   o->list_field()->setFocus();
                   // The placeholder's example with the minus sign, blanks as separators.
                   type_keys(o->list_field(), QStringLiteral("−٤ ٢ ٧"));
                   QTest::keyClick(o->list_field(), Qt::Key_Return);
                   QTest::mouseClick(o->build_button(), Qt::LeftButton);
                   // The typed Arabic digits and the typographic minus come back as -4, 2 and 7
                   // with Western digits and a plain hyphen, so the expected text also checks how
                   // the list was read.
                   return QStringLiteral(
                       "السؤال: رتّب الأعداد الصحيحة -4، 2، 7 من الأصغر إلى الأكبر.");
               });
        QTest::newRow("addition and subtraction")
            << "الجمع والطرح على خط الأعداد"
            << "الجمع والطرح على خط الأعداد" << PupilActions([](StepLessonDialog* d) {
                   auto* o = static_cast<NumberLineOperationsDialog*>(d);
                   type_into_spin(o->first_box(), QStringLiteral("3"));
                   QTest::keyClick(o->operation_box(), Qt::Key_Down);  // subtraction
                   type_into_spin(o->second_box(), QStringLiteral("-2"));
                   QTest::mouseClick(o->build_button(), Qt::LeftButton);
                   // The two signs are different characters: the operation is the typographic
                   // minus, while the -2 keeps the plain hyphen.
                   return QStringLiteral("السؤال: أوجد ناتج 3 − -2 باستخدام خط الأعداد.");
               });
        QTest::newRow("signed multiplication")
            << "ضرب الأعداد بالإشارات"
            << "ضرب الأعداد بالإشارات" << PupilActions([](StepLessonDialog* d) {
                   auto* m = static_cast<SignedMultiplicationDialog*>(d);
                   type_into_spin(m->first_box(), QStringLiteral("5"));
                   type_into_spin(m->second_box(), QStringLiteral("-4"));
                   QTest::mouseClick(m->build_button(), Qt::LeftButton);
                   // U+200F is the right-to-left mark. It is not an isolate, so it is still there
                   // when isolates are taken out of the label's text and has to be part of the
                   // expected string. The signs are stored after their digits, as in "4−".
                   return QStringLiteral("السؤال: أوجد قيمة ") + QChar(0x200F) +
                          QStringLiteral("5+ × 4−") + QChar(0x200F) + QStringLiteral(".");
               });
    }
    void opened_from_the_catalogue() {
        QFETCH(QString, title);
        QFETCH(QString, window_title);
        QFETCH(PupilActions, pupil);
        // Declared before the main window, so the fakes are in place when a lesson asks for
        // narration and are destroyed only after the window is gone.
        test_support::LessonNarration fakes;
        ModalCatcher catcher;
        AppSettings settings;
        settings.voice_enabled = true;
        MainWindow window(settings);
        window.show();

        // The lesson and its children may be deleted once it closes. A QPointer then turns null,
        // so the checks after the close never touch a dead object.
        QPointer<StepLessonDialog> lesson;
        QList<QPointer<QTimer>> timers;
        QList<QPointer<QAbstractAnimation>> animations;
        QList<QPointer<QThread>> threads;
        QString expected;
        QString shown;
        // A start value that is not empty: if the pupil's steps never run, the comparison with an
        // empty string below fails instead of passing unnoticed.
        QString foreign = QStringLiteral("not looked at");
        bool right_to_left = false;
        QRect drawn_in, screen_area;
        // Runs inside the window's modal loop, as the pupil would.
        QTimer pupil_timer;
        pupil_timer.setSingleShot(true);
        // Capturing locals by reference works because the click on the card blocks until the
        // lesson closes, so they are all alive while this runs.
        connect(&pupil_timer, &QTimer::timeout, this, [&] {
            // If no lesson window is up the cast gives null and nothing is recorded; right_to_left
            // then stays false and fails the test below.
            lesson = qobject_cast<StepLessonDialog*>(QApplication::activeModalWidget());
            if (!lesson) return;
            right_to_left = lesson->layoutDirection() == Qt::RightToLeft;
            // The pictures are named by the screen: the window covers just its free area.
            drawn_in = lesson->frameGeometry();
            screen_area = lesson->screen()->availableGeometry();
            expected = pupil(lesson);
            // Every clip of the narration arrives; the run starts by voice.
            if (auto* worker = fakes.worker())
                for (int i = 0; i < lesson->spoken_sentences().size(); ++i)
                    worker->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
            // Lessons with a question must show it, compared without the invisible isolates;
            // otherwise the step counter is taken. A wrong question therefore appears in the
            // failure message as the counter's text.
            shown = lesson->question_label() && qirvano::math_text::without_isolates(
                                                    lesson->question_label()->text()) == expected
                        ? expected
                        : lesson->counter_label()->text();
            // Comes after the shown text is read, because the end of a clip can carry the lesson
            // on to another step.
            if (fakes.audio()) fakes.audio()->end_clip();
            for (int i = 0; i < 12; ++i)
                if (auto* board = lesson->board_widget()) {
                    // Lets posted events and due timers run, so the picture is taken with the
                    // lesson under way.
                    QCoreApplication::processEvents();
                    Q_UNUSED(board);
                }
            // The class name carries its namespaces; only the part after the last "::" is kept, so
            // qirvano::number_line::IntegerOrderingDialog gives IntegerOrderingDialog.
            const QString name = QString::fromLatin1(lesson->metaObject()->className())
                                     .section(QStringLiteral("::"), -1);
            save_screenshot(lesson, name + QStringLiteral("_") + screen_tag());
            foreign = test_support::foreign_marks(test_support::visible_texts(lesson));
            // The timers, animations and threads are gathered after playing began, so those made
            // on the way are included, and before the close, while they are still children of the
            // window.
            for (QTimer* t : lesson->findChildren<QTimer*>()) timers << t;
            for (QAbstractAnimation* a : lesson->findChildren<QAbstractAnimation*>())
                animations << a;
            for (QThread* t : lesson->findChildren<QThread*>()) threads << t;
            // Closing ends the modal loop, which lets the click on the card return.
            QTest::mouseClick(lesson->close_button(), Qt::LeftButton);
        });
        // Must start before the card is clicked, since that click does not return while the lesson
        // is open.
        pupil_timer.start(100);
        LessonCard* card = window.lesson_cards().value(title).first;
        // A title without a card gives a null pointer, which is caught here before it is clicked.
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);  // returns when the window has closed

        QVERIFY2(catcher.boxes.isEmpty(), "an error box showed");
        QVERIFY(right_to_left);
        QCOMPARE(shown, expected);
        // The frame must cover exactly the free area of its screen.
        QCOMPARE(drawn_in, screen_area);
        QCOMPARE(foreign, QString());
        // With an empty list the check that all threads have ended would hold by itself, so at
        // least one must have been found.
        QVERIFY(!threads.isEmpty());  // narration was on
        // Timers and animations must have stopped by the time the window has closed, so they are
        // checked without waiting; one already deleted counts as stopped.
        for (const QPointer<QTimer>& t : timers) QVERIFY(!t || !t->isActive());
        for (const QPointer<QAbstractAnimation>& a : animations)
            QVERIFY(!a || a->state() == QAbstractAnimation::Stopped);
        // A thread needs a moment to end after it is asked to, so this check is repeated while
        // events run.
        QTRY_VERIFY(std::all_of(threads.begin(), threads.end(),
                                [](const QPointer<QThread>& t) { return !t || !t->isRunning(); }));
        QTRY_VERIFY(!lesson);  // the closed window goes once its threads have ended
        // Closing the lesson leaves the main window on its first page.
        QCOMPARE(window.pages()->currentIndex(), 0);
        Q_UNUSED(window_title);
    }
};

// The screen size comes from QIRVANO_SCREEN ("1366x768" unless set).
int main(int argc, char** argv) {
    // Built before the application, which takes up its screens as it is created. That order is why
    // this test has its own main.
    test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestLessonWindows test;
    // The result is zero only if every row passed, and it becomes the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "test_lesson_windows.moc"
