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
#include "lessons/geometry/graph_plane.h"
#include "lessons/geometry/line_draw_plane.h"
#include "lessons/geometry/line_lessons_dialogs.h"
#include "lessons/geometry/linear_graph_dialog.h"
#include "lessons/geometry/surface_area_dialog.h"
#include "lessons/geometry/surface_plane.h"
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

// Finds the button by its Arabic caption among all descendants, so it works for each lesson window
// without knowing its class. Returns null if no button has that caption, and both callers test for
// it.
QPushButton* close_button(QDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("إغلاق")) return b;
    return nullptr;
}

// What is wrong with the labels of a board: two that overlap, or one that leaves the board.
QString label_faults(const QList<QRectF>& labels, const QRectF& board, const QString& name) {
    // Gathers all faults rather than stopping at the first, so one run shows everything wrong with
    // a board. An empty result means the board passed.
    QStringList faults;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Touching the board's edge still counts as inside, but QRectF never contains a rectangle
        // of zero width or height, so a label without a size is reported here too.
        if (!board.contains(labels[i]))
            faults << QStringLiteral("%1: label %2 leaves the board").arg(name).arg(i);
        // Starting at i + 1 compares each pair once and no label with itself: four labels need six
        // comparisons. Labels that merely share an edge do not count as overlapping.
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (labels[i].intersects(labels[j]))
                faults << QStringLiteral("%1: labels %2 and %3 overlap").arg(name).arg(i).arg(j);
    }
    return faults.join(u'\n');
}

// Keeps the order of the labels, so the indexes in a fault message match the board's own list.
QList<QRectF> rects_of(const QList<BoardLabel>& labels) {
    QList<QRectF> out;
    for (const BoardLabel& l : labels) out << l.rect;
    return out;
}

using BoardCheck = std::function<QString(QDialog*)>;

}  // namespace

// The tables below store functions as column values, which Qt Test can only do for types known to
// its metatype system.
Q_DECLARE_METATYPE(PupilSteps)
Q_DECLARE_METATYPE(BoardCheck)

class CatalogueWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first row and fills the shared registry, so the lesson windows are
    // registered by the time a card is opened.
    void initTestCase() { register_lesson_windows(LessonRegistry::instance()); }

    // Each row pairs a card title with the window title, which may differ, and with the steps a
    // pupil would take. The steps return nothing and report through the QVERIFY and QCOMPARE
    // macros, which on failure leave only the lambda they stand in.
    void opens_from_its_card_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_title");
        QTest::addColumn<PupilSteps>("steps");
        QTest::newRow("plot a point")
            << "هندسة الإحداثيات" << "هندسة الإحداثيات"
            << PupilSteps([](QDialog* d, test_support::LessonNarration& fakes) {
                   auto* lesson = qobject_cast<CoordinateGeometryDialog*>(d);
                   QVERIFY(lesson);
                   // Typed with Arabic-Indic digits and the typographic minus sign. The label
                   // expected below has Western digits and a plain hyphen, so the input must be
                   // normalised on the way.
                   type_keys(lesson->field(), QStringLiteral("( ٣ ، −٤ )"));
                   QTest::keyClick(lesson->field(), Qt::Key_Return);
                   QCOMPARE(lesson->points().size(), 1);
                   QCOMPARE(lesson->points()[0].label, QStringLiteral("أ(3، -4)"));
                   // The main window's settings have narration on: the batch is on its way.
                   QVERIFY(fakes.worker());
                   // Clips are delivered by hand, numbers 0 to 7, and only then are the running
                   // timers fired. This moves the lesson to phase 1 without waiting on real sound
                   // or real time.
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
                   // The click is aimed at the point (2, -3) through the plane's own geometry, so
                   // it holds at any window size. toPoint() rounds to a whole pixel, yet the
                   // result must still read exactly 2 and -3.
                   QTest::mouseClick(lesson->plane(), Qt::LeftButton, {},
                                     plane_geometry(lesson->plane()).to_pixel(2, -3).toPoint());
                   // The invisible direction isolates are stripped first, since one in the middle
                   // of the coordinates would break the substring match.
                   QVERIFY(qirvano::math_text::without_isolates(lesson->result()->text())
                               .contains(QStringLiteral("أ(2، -3)")));
               });
        QTest::newRow("graph a line")
            << "ارسم المستقيم" << "رسم المستقيم (الدالة الخطية)"
            << PupilSteps([](QDialog* d, test_support::LessonNarration&) {
                   auto* lesson = qobject_cast<LinearGraphDialog*>(d);
                   QVERIFY(lesson);
                   lesson->problem_box()->setFocus();
                   // The range is given backwards, from 3 to -3, and the line must still be
                   // accepted.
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
                   // One geometry serves both clicks, so the plane must not be resized between
                   // them. The points (0, 1) and (1, 2) give slope 1 and intercept 1, which is the
                   // equation expected below.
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
                   // Confirms that the typed ٧ reached the drawing as 7 before narration is tried.
                   QCOMPARE(lesson->plane()->radius(), 7.0);
                   lesson->read_button()->click();
                   // Three clips are delivered, one for each narration sentence. Only the active
                   // timers with an interval of 200 are then fired, which leaves the lesson's
                   // other timers alone, and the button must show that playback is under way.
                   for (int i = 0; i < 3; ++i) fakes.worker()->deliver_now(i, QStringLiteral("/n.wav"));
                   for (kit::RunTimer* t : lesson->findChildren<kit::RunTimer*>())
                       if (t->isActive() && t->interval() == 200) t->fire();
                   QCOMPARE(lesson->read_button()->text(), QStringLiteral("⏹ جاري التشغيل…"));
                   // Long numbers in the question: the explanation still reads whole in its
                   // panel's width, without a sideways scroll.
                   lesson->question()->clear();
                   lesson->question()->setFocus();
                   type_keys(lesson->question(),
                             QStringLiteral("أوجد طول القوس في قطاع دائري نصف قطره 1234.5678 سم "
                                            "وزاويته 162.345°"));
                   lesson->generate_button()->click();
                   // Pending layout work has to run first, or the widths compared below could
                   // belong to the earlier state of the panel.
                   QCoreApplication::processEvents();
                   TheoryExplanationPanel* panel = lesson->explanation();
                   // The page's minimum width is what would force a sideways scroll, so it must
                   // not exceed the visible viewport. On failure the message gives both widths.
                   QVERIFY2(panel->page()->minimumSizeHint().width() <= panel->viewport()->width(),
                            qPrintable(QStringLiteral("%1 > %2")
                                           .arg(panel->page()->minimumSizeHint().width())
                                           .arg(panel->viewport()->width())));
               });
    }
    // The checks run in a callback while the window is open, and the card, error boxes and
    // deletion are examined after it returns. The narration fakes are declared before the main
    // window and are therefore destroyed after it, so they outlast everything that may use them.
    void opens_from_its_card() {
        QFETCH(QString, title);
        QFETCH(QString, window_title);
        QFETCH(PupilSteps, steps);
        test_support::LessonNarration fakes;
        MainWindow window{AppSettings{}};
        window.show();
        // Becomes true only at the end of the callback, so a window that never opened or lacked a
        // close button fails the row.
        bool checked = false;
        const auto check_window = [&](QDialog* dialog) {
            // A failed QCOMPARE returns from the function it stands in. This inner lambda confines
            // that return, so the lines after it still take the picture and close the window, even
            // when an earlier check has failed.
            [&] {
                QCOMPARE(dialog->windowTitle(), window_title);
                QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
                steps(dialog, fakes);
                // Lets the changes made by the steps reach the widgets before their visible texts
                // are collected.
                QCoreApplication::processEvents();
                // Comparing with an empty string, rather than testing a flag, makes a failure
                // print the marks that were found.
                QCOMPARE(test_support::foreign_marks(test_support::visible_texts(dialog)),
                         QString());
            }();
            // The class name includes its namespaces, so the part after the last colon is kept:
            // qirvano::geometry::SurfaceAreaDialog becomes SurfaceAreaDialog, which can be used in
            // a picture's name.
            const QString name =
                QString::fromLatin1(dialog->metaObject()->className()).section(u':', -1);
            geometry_test::shot(dialog, QStringLiteral("catalogue_%1_%2").arg(name, screen_name()));
            QPushButton* close = close_button(dialog);
            QVERIFY(close);
            close->click();
            // Must follow the click, because what is being tested is the state the closing leaves
            // behind.
            checked = geometry_test::nothing_runs(dialog);
        };
        test_support::CardOpening opened =
            test_support::open_from_card(window, title, check_window);
        // The order runs from cause to effect: without the card there is no window, and an error
        // box explains a missing window better than the checks after it.
        QVERIFY(opened.card_found);
        QVERIFY2(opened.boxes.isEmpty(), qPrintable(opened.boxes.join(u'\n')));
        QVERIFY(opened.window);
        QVERIFY(checked);
        // The host deletes the closed window once no thread of it runs.
        QTRY_VERIFY(opened.window.isNull());
    }

    // Each board with labels, at the size the lesson gives it on this screen, with the worked
    // examples and crowded cases: no label over another, none off the board.
    void boards_keep_their_labels_apart_data() {
        // A check returns its faults as text, with an empty string for a pass. Unlike the steps
        // above it uses no test macros, so it can go through all its cases and report them
        // together.
        QTest::addColumn<QString>("title");
        QTest::addColumn<BoardCheck>("check");
        const auto graph = [](QList<QString> problems) {
            // The problems are captured by value because the stored check runs long after this
            // data slot has returned.
            return BoardCheck([problems](QDialog* d) {
                auto* lesson = qobject_cast<LinearGraphDialog*>(d);
                if (!lesson) return QStringLiteral("not the lesson");
                QStringList faults;
                for (const QString& problem : problems) {
                    lesson->problem_box()->clear();
                    lesson->problem_box()->setPlainText(problem);
                    lesson->draw_button()->click();
                    GraphPlane* plane = lesson->plane();
                    // An empty label means no line came from the problem, so there is nothing to
                    // measure and the check stops with the problem's text.
                    if (plane->label().isEmpty()) return QStringLiteral("no line for ") + problem;
                    // The reveal is handed its value 1.0 directly, so the labels are measured
                    // without waiting for an animation.
                    plane->_on_reveal_value(1.0);
                    // The corners (-10, 10) and (10, -10) are the grid's top left and bottom
                    // right, as pixel rows grow downwards. If the first maps to the null point, an
                    // empty rectangle is used, which contains nothing and so makes the next test
                    // report a fault.
                    const QRectF grid = plane_geometry(plane).to_pixel(-10, 10) == QPointF()
                                            ? QRectF()
                                            : QRectF(plane_geometry(plane).to_pixel(-10, 10),
                                                     plane_geometry(plane).to_pixel(10, -10));
                    if (!grid.contains(plane->label_rect()))
                        faults << problem + QStringLiteral(": the equation leaves the grid");
                    // Two limits apply: the equation has to stay within the grid, whereas the
                    // other labels may use the whole widget.
                    const QString f = label_faults(rects_of(plane->label_layout()),
                                                   QRectF(plane->rect()), problem);
                    if (!f.isEmpty()) faults << f;
                    // The problem's position in the list goes into the name, so the pictures of
                    // one row do not replace each other.
                    geometry_test::shot(plane, QStringLiteral("labels_graph_%1_%2")
                                                   .arg(problems.indexOf(problem))
                                                   .arg(screen_name()));
                }
                return faults.join(u'\n');
            });
        };
        QTest::newRow("graph: worked examples")
            << "ارسم المستقيم"
            << graph({QStringLiteral("ارسم الشكل البياني ص=3س لجميع القيم المحصورة من 3 إلى -3"),
                      QStringLiteral("ارسم الشكل البياني للمعادلة ص = -2س حيث -3 ≤ س ≤ 3"),
                      QStringLiteral("ارسم الشكل البياني للعلاقة ص = س - 2 حيث -3 ≤ س ≤ 3")});
        // With ص = 20س + 1 the line leaves the top of the grid at 0.45, since (10 - 1) / 20 =
        // 0.45, so little of it is left to label. The lines at 12 and -12 never enter the grid,
        // yet their equation must still be placed inside it, and the line at 0 lies along an axis.
        QTest::newRow("graph: steep, flat and off the grid")
            << "ارسم المستقيم"
            << graph({QStringLiteral("ص = 20س + 1"), QStringLiteral("ص = -15س - 4"),
                      QStringLiteral("ص = 12"), QStringLiteral("ص = -12"),
                      QStringLiteral("ص = 0.5س + 9 من -10 إلى 10"), QStringLiteral("ص = 0")});
        QTest::newRow("two-point line") << "حدد المعادلة" << BoardCheck([](QDialog* d) {
            auto* lesson = qobject_cast<EquationDialog*>(d);
            if (!lesson) return QStringLiteral("not the lesson");
            LineDrawPlane* plane = lesson->plane();
            QStringList faults;
            // In order: a vertical line with no slope, the plain case, a steep line of slope 20,
            // and the diagonal from corner to corner. The pairs share one board without a reset,
            // so the first click of a pair has to start a new line after the finished one.
            const QList<QPair<QPointF, QPointF>> pairs{
                {{2, -1}, {2, 4}}, {{0, 1}, {1, 2}}, {{-1, -10}, {0, 10}}, {{-10, 10}, {10, -10}}};
            for (const auto& [a, b] : pairs) {
                // Read afresh for each pair, then used for both clicks and the grid.
                const PlaneGeometry g = plane_geometry(plane);
                // The result line shares the window with the plane. If its height changed, the
                // plane could be resized and the geometry taken above would no longer match the
                // second click.
                const int height_before = lesson->result()->height();
                QTest::mouseClick(plane, Qt::LeftButton, {}, g.to_pixel(a.x(), a.y()).toPoint());
                QCoreApplication::processEvents();
                const QRectF grid(g.to_pixel(-10, 10), g.to_pixel(10, -10));
                // Checked between the two clicks, while the board is waiting for the second point.
                if (plane->prompt_box().intersects(grid))
                    faults << QStringLiteral("the prompt lies over the grid");
                QTest::mouseClick(plane, Qt::LeftButton, {}, g.to_pixel(b.x(), b.y()).toPoint());
                QCoreApplication::processEvents();
                if (lesson->result()->height() != height_before)
                    faults << QStringLiteral("the result line changed height");
                QList<QRectF> labels = rects_of(plane->label_layout());
                // The equation is added to the labels so that it is also tested against each of
                // them and against the board's edge.
                labels << plane->equation_box();
                const QString f =
                    label_faults(labels, QRectF(plane->rect()), QStringLiteral("two-point line"));
                if (!f.isEmpty()) faults << f;
                // Keeping the equation wholly outside the grid is stricter than missing the
                // current line, and it holds for any line the pupil may draw.
                if (plane->equation_box().intersects(grid))
                    faults << QStringLiteral("the line can pass through the equation");
            }
            geometry_test::shot(plane, QStringLiteral("labels_two_points_%1").arg(screen_name()));
            return faults.join(u'\n');
        });
        QTest::newRow("sector") << "مساحات السطوح" << BoardCheck([](QDialog* d) {
            auto* lesson = qobject_cast<SurfaceAreaDialog*>(d);
            if (!lesson) return QStringLiteral("not the lesson");
            SurfacePlane* plane = lesson->plane();
            QStringList faults;
            // The cases range from a radius of 0.5, where there is little room for labels, to 12
            // with a full 360 degrees, and include the half circle and a narrow 45-degree slice.
            for (const auto& [r, theta] : QList<QPair<double, double>>{
                     {3, 90}, {7, 45}, {12, 180}, {12, 45}, {12, 360}, {0.5, 30}, {9.5, 120}}) {
                // The grab that follows renders the board with these values. It has to come before
                // the label rectangles are read, so that they belong to this case and not to the
                // one before.
                plane->set_input_values(r, theta);
                (void)plane->grab();
                QList<QRectF> labels = plane->label_rects().values();
                labels << plane->centre_rect();
                const QString name = QStringLiteral("r %1, θ %2").arg(r).arg(theta);
                const QString f = label_faults(labels, QRectF(plane->rect()), name);
                if (!f.isEmpty()) faults << f;
                // The whole circle of the largest radius stays on the board.
                const double s = plane->scale();
                const QPointF o = plane->to_pixel({0, 0});
                // The square around the full circle, whatever the angle: for radius 12 its side is
                // 24 × s pixels, centred on the origin's pixel.
                const QRectF circle(o.x() - r * s, o.y() - r * s, 2 * r * s, 2 * r * s);
                if (!QRectF(plane->rect()).contains(circle))
                    faults << name + QStringLiteral(": the circle leaves the board");
                // This compares the bounding square, not the round outline, so a hint that only
                // reaches into a corner of the square is reported as well.
                if (circle.intersects(plane->hint_rect()))
                    faults << name + QStringLiteral(": the circle runs under the hint");
                geometry_test::shot(plane, QStringLiteral("labels_sector_r%1_t%2_%3")
                                               .arg(r)
                                               .arg(theta)
                                               .arg(screen_name()));
            }
            return faults.join(u'\n');
        });
    }
    // Opens the lesson through its card like the test above, so that the board has its real size
    // in the window rather than one set by the test.
    void boards_keep_their_labels_apart() {
        QFETCH(QString, title);
        QFETCH(BoardCheck, check);
        test_support::LessonNarration fakes;
        MainWindow window{AppSettings{}};
        window.show();
        // Starts as a fault, so a row whose callback never runs cannot pass.
        QString faults = QStringLiteral("not checked");
        const auto with_window = [&](QDialog* dialog) {
            faults = check(dialog);
            // The window is closed whatever the check found, and the faults are judged only
            // afterwards, so a bad board does not leave its window open.
            if (QPushButton* close = close_button(dialog)) close->click();
        };
        test_support::CardOpening opened = test_support::open_from_card(window, title, with_window);
        QVERIFY(opened.card_found);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        // Deletion comes some time after closing, so this keeps processing events until the
        // pointer is null or the wait runs out.
        QTRY_VERIFY(opened.window.isNull());
    }
};

// A screen of the size QIRVANO_SCREEN names ("1366x768").
int main(int argc, char** argv) {
    // Has to be created before QApplication, because Qt chooses its platform and reads its screens
    // while the application object is being built. A standard Qt Test main macro would leave no
    // place for this step.
    test_support::OffscreenScreen screen;
    QApplication app(argc, argv);
    CatalogueWindowsTest test;
    // The return value is the number of failed checks, so the process exits with 0 only if none
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_catalogue_windows.moc"
