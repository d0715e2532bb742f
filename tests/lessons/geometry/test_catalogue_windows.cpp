// The five geometry windows opened from their catalogue cards in the main window, at a laptop
// and a full-HD screen size: each opens without an error box, right to left, takes what a
// pupil types key by key, shows no Latin letter, "*" or list bracket, and leaves nothing running
// after its close.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "board_test_support.h"
#include "core/config.h"
#include "lesson_test_support.h"
#include "lessons/geometry/coordinate_geometry_dialog.h"
#include "lessons/geometry/line_lessons_dialogs.h"
#include "lessons/geometry/linear_graph_dialog.h"
#include "lessons/geometry/surface_area_dialog.h"
#include "lessons/lesson_windows.h"
#include "support/catalogue.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::geometry;
using test_support::screen_name;
using test_support::type_keys;

namespace {

using PupilSteps = std::function<void(QDialog*, test_support::LessonNarration&)>;

QPushButton* close_button(QDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("إغلاق")) return b;
    return nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(PupilSteps)

class CatalogueWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_lesson_windows(LessonRegistry::instance()); }

    void opens_from_its_card_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_title");
        QTest::addColumn<PupilSteps>("steps");
        QTest::newRow("plot a point")
            << "هندسة الإحداثيات" << "هندسة الإحداثيات"
            << PupilSteps([](QDialog* d, test_support::LessonNarration& fakes) {
                   auto* lesson = qobject_cast<CoordinateGeometryDialog*>(d);
                   QVERIFY(lesson);
                   type_keys(lesson->field(), QStringLiteral("( ٣ ، −٤ )"));
                   QTest::keyClick(lesson->field(), Qt::Key_Return);
                   QCOMPARE(lesson->points().size(), 1);
                   QCOMPARE(lesson->points()[0].label, QStringLiteral("أ(3، -4)"));
                   // The main window's settings have narration on: the batch is on its way.
                   QVERIFY(fakes.worker());
                   for (int i = 0; i < 8; ++i) fakes.worker()->deliver_now(i, QStringLiteral("/n.wav"));
                   for (kit::RunTimer* t : lesson->findChildren<kit::RunTimer*>())
                       if (t->isActive()) t->fire();
                   QCOMPARE(lesson->plane()->phase(), 1);
               });
        QTest::newRow("read a point")
            << "حدّد إحداثيات النقطة" << "تحديد إحداثيات النقطة"
            << PupilSteps([](QDialog* d, test_support::LessonNarration&) {
                   auto* lesson = qobject_cast<CoordPickerDialog*>(d);
                   QVERIFY(lesson);
                   QTest::mouseClick(lesson->plane(), Qt::LeftButton, {},
                                     plane_geometry(lesson->plane()).to_pixel(2, -3).toPoint());
                   QVERIFY(qirvano::math_text::without_isolates(lesson->result()->text())
                               .contains(QStringLiteral("أ(2، -3)")));
               });
        QTest::newRow("graph a line")
            << "ارسم المستقيم" << "رسم المستقيم (الدالة الخطية)"
            << PupilSteps([](QDialog* d, test_support::LessonNarration&) {
                   auto* lesson = qobject_cast<LinearGraphDialog*>(d);
                   QVERIFY(lesson);
                   lesson->problem_box()->setFocus();
                   type_keys(lesson->problem_box(),
                             QStringLiteral("ارسم الشكل البياني ص=3س لجميع القيم المحصورة من "
                                            "٣ إلى -٣"));
                   lesson->draw_button()->click();
                   QCOMPARE(lesson->plane()->label(), QStringLiteral("ص = 3س"));
               });
        QTest::newRow("equation of a line")
            << "حدد المعادلة" << "حدد المعادلة"
            << PupilSteps([](QDialog* d, test_support::LessonNarration&) {
                   auto* lesson = qobject_cast<EquationDialog*>(d);
                   QVERIFY(lesson);
                   const PlaneGeometry g = plane_geometry(lesson->plane());
                   QTest::mouseClick(lesson->plane(), Qt::LeftButton, {}, g.to_pixel(0, 1).toPoint());
                   QTest::mouseClick(lesson->plane(), Qt::LeftButton, {}, g.to_pixel(1, 2).toPoint());
                   QVERIFY(qirvano::math_text::without_isolates(lesson->result()->text())
                               .contains(QStringLiteral("ص = س + 1")));
               });
        QTest::newRow("arcs and sectors")
            << "مساحات السطوح" << "مساحات السطوح — الأقواس والقطاعات"
            << PupilSteps([](QDialog* d, test_support::LessonNarration& fakes) {
                   auto* lesson = qobject_cast<SurfaceAreaDialog*>(d);
                   QVERIFY(lesson);
                   lesson->question()->setFocus();
                   type_keys(lesson->question(),
                             QStringLiteral("أوجد طول القوس في قطاع دائري نصف قطره ٧ سم "
                                            "وزاويته ٤٥°"));
                   lesson->apply_button()->click();
                   QCOMPARE(lesson->plane()->radius(), 7.0);
                   lesson->read_button()->click();
                   for (int i = 0; i < 3; ++i) fakes.worker()->deliver_now(i, QStringLiteral("/n.wav"));
                   for (kit::RunTimer* t : lesson->findChildren<kit::RunTimer*>())
                       if (t->isActive() && t->interval() == 200) t->fire();
                   QCOMPARE(lesson->read_button()->text(), QStringLiteral("⏹ جاري التشغيل…"));
               });
    }
    void opens_from_its_card() {
        QFETCH(QString, title);
        QFETCH(QString, window_title);
        QFETCH(PupilSteps, steps);
        test_support::LessonNarration fakes;
        MainWindow window{AppSettings{}};
        window.show();
        bool checked = false;
        const auto check_window = [&](QDialog* dialog) {
            [&] {
                QCOMPARE(dialog->windowTitle(), window_title);
                QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
                steps(dialog, fakes);
                QCoreApplication::processEvents();
                QCOMPARE(test_support::foreign_marks(test_support::visible_texts(dialog)),
                         QString());
            }();
            const QString name =
                QString::fromLatin1(dialog->metaObject()->className()).section(u':', -1);
            geometry_test::shot(dialog, QStringLiteral("catalogue_%1_%2").arg(name, screen_name()));
            QPushButton* close = close_button(dialog);
            QVERIFY(close);
            close->click();
            checked = geometry_test::nothing_runs(dialog);
        };
        test_support::CardOpening opened =
            test_support::open_from_card(window, title, check_window);
        QVERIFY(opened.card_found);
        QVERIFY2(opened.boxes.isEmpty(), qPrintable(opened.boxes.join(u'\n')));
        QVERIFY(opened.window);
        QVERIFY(checked);
        // The host deletes the closed window once no thread of it runs.
        QTRY_VERIFY(opened.window.isNull());
    }
};

// A screen of the size QIRVANO_SCREEN names ("1366x768").
int main(int argc, char** argv) {
    test_support::OffscreenScreen screen;
    QApplication app(argc, argv);
    CatalogueWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_catalogue_windows.moc"
