// The lesson catalogue: grades, card order and grid places, and where each card leads.
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include "core/config.h"
#include "core/paths.h"
#include "modal_catcher.h"
#include "ui/lesson_catalogue.h"
#include "ui/main_window.h"
#include "ui/step_player.h"
#include "ui/widgets.h"

using namespace qirvano;

namespace {

// Card numbers of the grade as the grid shows them, row by row, right column (0) first.
QList<int> shown_numbers(MainWindow& w, QList<QPair<int, int>>* places = nullptr) {
    // A QMap keyed by (row, column) sorts by row and then by column, so the numbers come out in
    // reading order, whatever order the cards were added to the layout. Two cards in one cell
    // would leave a single entry, and the caller's comparison would then miss a number.
    QMap<QPair<int, int>, int> by_place;
    QGridLayout* grid = w.card_grid();
    for (int i = 0; i < grid->count(); ++i) {
        int row, col, rs, cs;
        grid->getItemPosition(i, &row, &col, &rs, &cs);
        // Layout items without a widget, and widgets of another type, come out of the cast as null
        // and are skipped below.
        auto* card = qobject_cast<LessonCard*>(grid->itemAt(i)->widget());
        // isVisibleTo asks whether the card would show if the pages were shown, so the helper also
        // works on a window that is not on the screen yet.
        if (card && card->isVisibleTo(w.pages()))
            by_place.insert({row, col}, find_lesson(card->title)->number);
    }
    // keys() and values() run in the same order, so places[i] is the cell of the i-th number
    // returned.
    if (places) *places = by_place.keys();
    return by_place.values();
}

}  // namespace

// The tests drive a real MainWindow through its buttons, its cards and the slot that opens a
// lesson, then read the state back from its accessors. No state passes from one test to the next,
// because the window is made anew around each of them.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a chosen grade or an open
    // lesson cannot leak into the next row.
    void init() { window_ = new MainWindow(AppSettings{}); }
    // Runs after a failed check too. Some tests call close() on the window first, which must leave
    // the object alive for this delete.
    void cleanup() { delete window_; }

    void catalogue_data_is_complete() {
        const auto& all = lesson_catalogue();
        // Adding or removing a lesson means changing this count, the window count below and the
        // lists in grades_data together.
        QCOMPARE(all.size(), 27);
        int windows = 0;
        for (int i = 0; i < all.size(); ++i) {
            // A lesson's number is its position plus one, so numbers run from 1 to 27 with no gap
            // and no repeat.
            QCOMPARE(all[i].number, i + 1);
            if (!all[i].window_class.isEmpty()) ++windows;
        }
        // 27 lessons less these 21 leaves 6 without a window class, as many as there are rows in
        // inline_lessons_data.
        QCOMPARE(windows, 21);
        // A title that is not in the catalogue gets a general description, not an empty string.
        QCOMPARE(lesson_description(QStringLiteral("no such title")),
                 QStringLiteral("شرح تفاعلي مبسط."));
        // The error name is shorter than the title. The error box for lesson 24 shows this name,
        // as its row further down expects.
        QCOMPARE(find_lesson(QStringLiteral("حدّد إحداثيات النقطة"))->error_name,
                 QStringLiteral("تحديد الإحداثيات"));
        QCOMPARE(find_lesson(QStringLiteral("حدد المعادلة"))->window_class,
                 QStringLiteral("EquationDialog"));
    }

    void grades_data() {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QList<int>>("numbers");
        // Taken together the six lists hold each number from 1 to 27 once. Within a grade the
        // numbers rise but may jump, as from 14 to 22 in prep3.
        QTest::newRow("prep1") << "prep1" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("prep2") << "prep2" << QList<int>{7};
        QTest::newRow("prep3") << "prep3" << QList<int>{10, 11, 12, 13, 14, 22, 23, 24, 25, 26, 27};
        QTest::newRow("sec1") << "sec1" << QList<int>{8};
        QTest::newRow("sec2") << "sec2" << QList<int>{15, 16, 17, 18};
        QTest::newRow("sec3") << "sec3" << QList<int>{9, 19, 20, 21};
    }
    void grades() {
        QFETCH(QString, grade);
        QFETCH(QList<int>, numbers);
        // value() gives a null pointer for a missing key, so the grade names in the rows must
        // match the button keys exactly.
        window_->grade_buttons().value(grade)->click();
        QList<QPair<int, int>> places;
        QCOMPARE(shown_numbers(*window_, &places), numbers);
        // The cards fill two columns with no holes: the fifth card (i = 4) stands at row 2, column
        // 0, and the last of prep3's eleven (i = 10) at row 5, column 0.
        for (int i = 0; i < places.size(); ++i) QCOMPARE(places[i], qMakePair(i / 2, i % 2));
        // The chosen button is the one checked; all the others must have let go.
        for (auto it = window_->grade_buttons().begin(); it != window_->grade_buttons().end(); ++it)
            QCOMPARE(it.value()->isChecked(), it.key() == grade);
        // Each grade listed has at least one lesson, so the notice for an empty grade stays
        // hidden.
        QVERIFY(!window_->empty_grade_notice()->isVisibleTo(window_->pages()));
        // A click on the checked button keeps it checked.
        window_->grade_buttons().value(grade)->click();
        QVERIFY(window_->grade_buttons().value(grade)->isChecked());
    }

    void start_shows_prep1_right_to_left() {
        QCOMPARE(window_->current_grade(), QStringLiteral("prep1"));
        QVERIFY(window_->grade_buttons().value("prep1")->isChecked());
        QCOMPARE(shown_numbers(*window_), (QList<int>{1, 2, 3, 4, 5, 6}));
        window_->resize(1400, 850);
        window_->show();
        // The layout gives the cards their final places when the window is shown; x positions read
        // earlier would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        LessonCard* first = window_->lesson_cards().value(QStringLiteral("الأعداد الكلية")).first;
        LessonCard* second = window_->lesson_cards().value(QStringLiteral("الأعداد الصحيحة")).first;
        QVERIFY(first->geometry().x() > second->geometry().x());  // 01 at the right
        QCOMPARE(first->order_label()->text().contains(QStringLiteral("01")), true);
    }

    // The catalogue is painted before the step player and the solve page exist; they follow
    // on their own once it is on the screen, before the pupil asks for them.
    void hidden_parts_follow_the_first_paint() {
        // Checked before anything is shown and before the event loop runs, while the player has
        // not been built yet.
        QVERIFY(!window_->findChild<StepPlayer*>());
        window_->resize(1400, 850);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // QTRY_VERIFY keeps the event loop turning while it waits, which lets the postponed
        // building happen.
        QTRY_VERIFY(window_->findChild<StepPlayer*>());
        QCOMPARE(window_->pages()->count(), 2);
        // Building the rest late must not disturb what is already on the screen: the grade and the
        // cards stay as they were.
        QCOMPARE(window_->current_grade(), QStringLiteral("prep1"));
        QCOMPARE(shown_numbers(*window_), (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    void grade_survives_solve_page_visits() {
        window_->grade_buttons().value("sec2")->click();
        window_->_on_lesson_clicked(QStringLiteral("التحليل"));
        // From the solve page the first close leads back to the catalogue; the grade chosen before
        // must still be the current one there.
        window_->close();
        QCOMPARE(window_->pages()->currentIndex(), 0);
        QCOMPARE(window_->current_grade(), QStringLiteral("sec2"));
    }

    void inline_lessons_data() {
        QTest::addColumn<QString>("title");
        // The key is the lesson's internal name, which current_lesson() reports while the lesson
        // is open.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hint");
        QTest::newRow("07 equations")
            << "المعادلات"
            << "multi_step_equations"
            << "طريقة كتابة السؤال — مثال: س + 3 = 9  أو  7 س + 4 = 25  أو  3(3 س - 4) = 7";
        QTest::newRow("10 expansion") << "المفكوك"
                                      << "expand"
                                      << "طريقة كتابة السؤال — مثال: 2(س + 3)  أو  (س + 1)(س + 2)";
        QTest::newRow("11 gcf") << "العامل المشترك الأعلى"
                                << "gcf"
                                << "طريقة كتابة السؤال — مثال: 2 س ، 10";
        QTest::newRow("12 factor") << "التحليل"
                                   << "factor"
                                   << "طريقة كتابة السؤال — مثال: 4 س + 8";
        QTest::newRow("13 grouping") << "التحليل بالتجميع"
                                     << "grouping"
                                     << "طريقة كتابة السؤال — مثال: س ص + س ع + 2 ص + 2 ع";
        QTest::newRow("14 trinomial") << "تحليل المقادير الثلاثية التربيعية"
                                      << "trinomial"
                                      << "طريقة كتابة السؤال — مثال: س² + 5س + 6";
    }
    void inline_lessons() {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(QString, hint);
        // These lessons belong to other grades than prep1, which a new window starts with, so the
        // card is made visible by hand. The signal is then emitted directly, in place of a mouse
        // click.
        window_->lesson_cards().value(title).first->setVisible(true);
        emit window_->lesson_cards().value(title).first->clicked(title);
        QCOMPARE(window_->current_lesson(), key);
        QCOMPARE(window_->pages()->currentIndex(), 1);
        QVERIFY(window_->player_panel()->isVisibleTo(window_));
        QCOMPARE(window_->lesson_title_label()->text(), title);
        QVERIFY(window_->lesson_title_label()->isVisibleTo(window_));
        QCOMPARE(window_->hint_label()->text(), hint);
        QVERIFY(window_->hint_label()->isVisibleTo(window_));
        // In these lessons the caret key inserts a plain caret, unlike in basic_equations below.
        QCOMPARE(window_->key_for("^")->property("insert_symbol").toString(), QStringLiteral("^"));
        // The key doubles as the solver's hint, with one exception: expand gives an empty hint.
        QCOMPARE(solver_hint_for_lesson(key), key == u"expand" ? QString() : key);

        // The close button returns to the catalogue with everything of the lesson gone.
        window_->input()->setPlainText(QStringLiteral("2 س"));
        // close() returns false when the window refuses the close event. Here the refusal is
        // wanted, because the first press means going back.
        QVERIFY(!window_->close());
        QCOMPARE(window_->pages()->currentIndex(), 0);
        QCOMPARE(window_->current_lesson(), QString());
        QVERIFY(!window_->player_panel()->isVisibleTo(window_));
        QVERIFY(!window_->lesson_title_label()->isVisibleTo(window_));
        QVERIFY(!window_->hint_label()->isVisibleTo(window_));
        QCOMPARE(window_->input()->toPlainText(), QString());
        // Pressed again, it closes.
        QVERIFY(window_->close());
    }

    void basic_equations_turns_the_caret_into_a_fraction_key() {
        window_->_set_lesson_input_hint(QStringLiteral("basic_equations"));
        // The pointer is kept across both calls: the same button changes its face and changes
        // back, and is not replaced.
        QPushButton* key = window_->key_for("^");
        QCOMPARE(key->text(), QStringLiteral("ب\n─\nم"));
        QCOMPARE(key->toolTip(), QStringLiteral("إدراج القسمة: البسط ÷ المقام"));
        // The property decides what the key inserts, so it has to change along with the label and
        // the tooltip.
        QCOMPARE(key->property("insert_symbol").toString(), QStringLiteral("÷"));
        // Called without a lesson, it puts the caret key back and hides the hint.
        window_->_set_lesson_input_hint();
        QCOMPARE(key->text(), QStringLiteral("^"));
        QCOMPARE(key->toolTip(), QStringLiteral("إدراج ^"));
        QVERIFY(!window_->hint_label()->isVisibleTo(window_));
    }

    void lesson_that_cannot_open_shows_the_error_box_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // The rows cover both cases: lessons 03 and 24 have an error name of their own, while 01
        // and 27 are named by their title.
        QTest::newRow("03 named") << "أسئلة حول الأعداد الكلية والأعداد الصحيحة"
                                  << "أسئلة الأعداد";
        QTest::newRow("01 by title") << "الأعداد الكلية"
                                     << "الأعداد الكلية";
        QTest::newRow("24 named") << "حدّد إحداثيات النقطة"
                                  << "تحديد الإحداثيات";
        QTest::newRow("27 by title") << "مساحات السطوح"
                                     << "مساحات السطوح";
    }
    void lesson_that_cannot_open_shows_the_error_box() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // Made before the lesson is opened, so that it is in place when the modal box comes up.
        ModalCatcher catcher;
        // prep3 is chosen even for lessons 01 and 03, which belong to prep1. The failure must
        // leave the pupil in the grade that was chosen, not move to the lesson's own.
        window_->grade_buttons().value("prep3")->click();
        window_->_on_lesson_clicked(title);
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("تعذر فتح الدرس"));
        QCOMPARE(catcher.boxes[0].text, QStringLiteral("تعذر فتح درس «") + name +
                                            QStringLiteral("» دون إغلاق البرنامج.\n"
                                                           "يمكنك العودة للقائمة وتجربة درس آخر."));
        QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(window_->pages()->currentIndex(), 0);
        QCOMPARE(window_->current_grade(), QStringLiteral("prep3"));
        QCOMPARE(window_->current_lesson(), QString());

        QFile log(paths::log_dir() + QStringLiteral("/app.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The search starts at the level, so whatever stands before it on the log line does not
        // matter. The name ties the entry to this row's lesson.
        QVERIFY(text.contains(QStringLiteral("| ERROR    | dunevale | Failed to open lesson: ") +
                              name));
    }

    void unknown_title_does_nothing() {
        // A title the catalogue does not know changes neither the page nor the current lesson.
        window_->_on_lesson_clicked(QStringLiteral("درس غير موجود"));
        QCOMPARE(window_->pages()->currentIndex(), 0);
        QCOMPARE(window_->current_lesson(), QString());
    }

private:
    // Valid between init and cleanup, which create and delete it.
    MainWindow* window_ = nullptr;
};

// The class is declared in a .cpp file, so the moc output has to be included below it.
QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
