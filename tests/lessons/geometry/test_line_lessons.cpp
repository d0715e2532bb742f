// The read-a-point, two-point line and linear-graph lessons as a pupil uses them: clicks on
// the plane, the reported coordinates and equations, and problems typed key by key.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVariantAnimation>

#include "board_test_support.h"
#include "core/text_helpers.h"
#include "lesson_test_support.h"
#include "lessons/geometry/line_lessons_dialogs.h"
#include "lessons/geometry/linear_graph_dialog.h"
#include "support/typing.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::geometry;
using geometry_test::make_lesson;
using test_support::type_keys;

namespace {

// Uses the plane's present size, which the lesson's layout decides. The tests that click on the
// plane therefore show the lesson and wait for it before asking for a pixel.
QPoint pixel_of(const QWidget* plane, double x, double y) {
    return plane_geometry(plane).to_pixel(x, y).toPoint();
}

void click(QWidget* plane, double x, double y) {
    QTest::mouseClick(plane, Qt::LeftButton, {}, pixel_of(plane, x, y));
}

}  // namespace

// The lessons are created without a parent, so each test deletes its own at the end. Shown text is
// passed through without_isolates before it is compared, which is why the expected strings contain
// no direction isolates.
class LineLessonsTest : public QObject {
    Q_OBJECT
private slots:
    // Follows a click from the plane to the result text and the stored point, then checks that
    // clearing undoes both.
    void reading_a_clicked_point() {
        auto* lesson = make_lesson<CoordPickerDialog>(nullptr);
        lesson->show();
        QVERIFY(QTest::qWaitForWindowExposed(lesson));
        QCOMPARE(lesson->windowTitle(), QStringLiteral("تحديد إحداثيات النقطة"));
        QCOMPARE(lesson->minimumSize(), QSize(720, 640));
        ClickablePlane* plane = lesson->plane();
        // Off the half-unit grid on purpose: the report must show the snapped point (3, 5) and not
        // the raw position.
        click(plane, 3.2, 4.9);
        QCOMPARE(qirvano::math_text::without_isolates(lesson->result()->text()),
                 QStringLiteral("📍 إحداثيات النقطة: <b style='color:#FFFFFF;'>أ(3، 5)</b><br>س = "
                                "<b style='color:#4FC3F7;'>3</b> &nbsp;|&nbsp; ص = <b "
                                "style='color:#B39DDB;'>5</b>"));
        QCOMPARE(plane->points().size(), 1);
        click(plane, -2.6, 0.2);  // a second click replaces the point
        QCOMPARE(plane->points().size(), 1);
        // -2.6 snaps to -2.5 and 0.2 to 0. The label starts with the same letter as before,
        // because the new point takes the place of the old one and is not added as a second.
        QCOMPARE(plane->points()[0].label, QStringLiteral("أ(-2.5، 0)"));
        geometry_test::move_to(plane, pixel_of(plane, 1, 1));
        geometry_test::shot(lesson, QStringLiteral("lesson_coord_picker"));

        const PlaneGeometry g = plane_geometry(plane);
        // Beyond the right edge at x = 10 the lesson reports the real coordinate, 12.5, and does
        // not pull it back to the grid.
        QTest::mouseClick(plane, Qt::LeftButton, {},
                          QPointF(g.right + 2.5 * g.unit, g.origin().y()).toPoint());
        QVERIFY(qirvano::math_text::without_isolates(lesson->result()->text())
                    .contains(QStringLiteral("أ(12.5، 0)")));

        lesson->clear_button()->click();
        QVERIFY(plane->points().isEmpty());
        // The mouse was moved over the plane earlier, so clearing has to drop the hover mark as
        // well as the point.
        QVERIFY(!plane->hover());
        QCOMPARE(qirvano::math_text::without_isolates(lesson->result()->text()),
                 QStringLiteral("👆 اضغط على أي نقطة في المستوى لتحديد إحداثياتها"));
        lesson->accept();
        // Closing through accept must leave no timer or animation of the lesson running; it is
        // checked before the delete, while the lesson can still be inspected.
        QVERIFY(geometry_test::nothing_runs(lesson));
        delete lesson;
    }

    void the_equation_of_two_clicked_points_data() {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QString>("report");
        const QString head = QStringLiteral("📏 معادلة المستقيم: <b style='color:#FFFFFF;'>");
        // Builds the whole expected report for a sloped or horizontal line from its three varying
        // parts. The vertical row does not use it, because that report ends after the equation,
        // with no slope or intercept.
        auto full = [&](const char* eq, const char* m, const char* c) {
            return head + QString::fromUtf8(eq) +
                   QStringLiteral("</b><br>الميل = <b style='color:#69F0AE;'>") +
                   QString::fromUtf8(m) +
                   QStringLiteral("</b> &nbsp;|&nbsp; الجزء المقطوع من محور ص = <b "
                                  "style='color:#69F0AE;'>") +
                   QString::fromUtf8(c) + QStringLiteral("</b>");
        };
        // Here c is 2 - 2 * 1 = 0, so the equation must end after the x term and not show "+ 0",
        // while the intercept is still reported as 0.
        QTest::newRow("slope 2") << QPointF(1, 2) << QPointF(3, 6) << full("ص = 2س", "2", "0");
        // A slope of 1 is written as the bare variable, and in the next row -1 as a bare minus
        // sign. The reported slope keeps its number in both cases.
        QTest::newRow("slope 1") << QPointF(0, 1) << QPointF(1, 2) << full("ص = س + 1", "1", "1");
        QTest::newRow("slope -1") << QPointF(0, -2) << QPointF(1, -3)
                                  << full("ص = -س - 2", "-1", "-2");
        QTest::newRow("horizontal") << QPointF(-4, 3) << QPointF(2, 3) << full("ص = 3", "0", "3");
        QTest::newRow("thirds") << QPointF(1, 1) << QPointF(4, 2)
                                << full("ص = 0.333333س + 0.666667", "0.333333", "0.666667");
        // The slope is 7.5 / 6.5, which a double cannot hold exactly, so working out the intercept
        // can leave a tiny remainder. It has to be shown as 0 and must not add a term to the
        // equation.
        QTest::newRow("no residue")
            << QPointF(-6.5, -7.5) << QPointF(0, 0) << full("ص = 1.153846س", "1.153846", "0");
        // The second point is to the left of the first, so the slope is 0 / -2, which is negative
        // zero in floating point. The report must read 0 and not -0.
        QTest::newRow("no negative zero") << QPointF(3, 2) << QPointF(1, 2)
                                          << full("ص = 2", "0", "2");
        QTest::newRow("vertical") << QPointF(2, -1) << QPointF(2, 4)
                                  << head + QStringLiteral("س = 2</b>");
    }
    void the_equation_of_two_clicked_points() {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QString, report);
        auto* lesson = make_lesson<EquationDialog>(nullptr);
        lesson->show();
        QVERIFY(QTest::qWaitForWindowExposed(lesson));
        click(lesson->plane(), a.x(), a.y());
        // Two equal points do not define a line, so the repeated click must leave the second point
        // unset for b to fill.
        click(lesson->plane(), a.x(), a.y());  // the same point again changes nothing
        QVERIFY(!lesson->plane()->second_point());
        click(lesson->plane(), b.x(), b.y());
        QCOMPARE(qirvano::math_text::without_isolates(lesson->result()->text()), report);
        // A third click starts a new line; the report stays until it is complete.
        click(lesson->plane(), 5, 5);
        QCOMPARE(qirvano::math_text::without_isolates(lesson->result()->text()), report);
        delete lesson;
    }

    // The two points give a slope of 3.5 / 7 = 0.5 for the picture. Clearing then has to bring
    // back the prompt for the first point; only its beginning is compared, so the rest of the
    // wording may change.
    void equation_lesson_clear_and_picture() {
        auto* lesson = make_lesson<EquationDialog>(nullptr);
        lesson->show();
        QVERIFY(QTest::qWaitForWindowExposed(lesson));
        QCOMPARE(lesson->windowTitle(), QStringLiteral("حدد المعادلة"));
        click(lesson->plane(), -4, -2);
        click(lesson->plane(), 3, 1.5);
        geometry_test::shot(lesson, QStringLiteral("lesson_equation"));
        lesson->clear_button()->click();
        QVERIFY(!lesson->plane()->first_point());
        QVERIFY(
            qirvano::math_text::without_isolates(lesson->result()->text())
                .startsWith(QStringLiteral("✏️ انقر على النقطة الأولى")));
        delete lesson;
    }

    // Each row pairs a typed problem with the label and the ordered domain expected from it.
    void problems_typed_key_by_key_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // The domain is typed from 3 down to -3 and must come out in ascending order, start -3 and
        // end 3. The equation is typed without blanks, and the label has them added around the
        // equals sign.
        QTest::newRow("example 1") << "ارسم الشكل البياني ص=3س لجميع القيم المحصورة من 3 إلى -3"
                                   << "ص = 3س" << -3.0 << 3.0;
        // The sentence goes on after the domain with a scale that contains another number. That 1
        // must not end up in the domain or in the equation.
        QTest::newRow("example 2")
            << "ارسم الشكل البياني للمعادلة ص = -2س حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم 1سم "
               "لتمثيل وحدة واحدة على كل من المحورين"
            << "ص = -2س" << -3.0 << 3.0;
        QTest::newRow("example 3")
            << "ارسم الشكل البياني للعلاقة ص = س - 2 حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم 1سم "
               "لتمثيل كل وحدة على محوري الإحداثيات"
            << "ص = س - 2" << -3.0 << 3.0;
        // Arabic-Indic digits and the minus sign U+2212 must be read like ASCII digits and a
        // hyphen. The label is written with ASCII digits.
        QTest::newRow("Arabic-Indic domain") << "ارسم ص = ٢س + ١ من −٢ إلى ٤" << "ص = 2س + 1"
                                             << -2.0 << 4.0;
        // No domain is given, so the default of -3 to 3 applies. The word after the equation must
        // end it and not be read as part of it.
        QTest::newRow("على after the equation") << "ارسم ص = 2س على المستوى" << "ص = 2س" << -3.0
                                                << 3.0;
        // Covers decimals in the slope and in the domain, the spelling of "to" without the hamza,
        // and again a domain typed from high to low.
        QTest::newRow("decimal domain") << "ص = 0.5س من 2.5 الى -1" << "ص = 0.5س" << -1.0
                                        << 2.5;
    }
    void problems_typed_key_by_key() {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(double, start);
        QFETCH(double, end);
        auto* lesson = make_lesson<LinearGraphDialog>(nullptr);
        lesson->show();
        lesson->problem_box()->setFocus();
        // Typing key by key sends the problem through the box's respacing after each change, so
        // the parser gets the text a pupil would really produce and not the raw string.
        type_keys(lesson->problem_box(), typed);
        lesson->draw_button()->click();
        const auto line = lesson->plane()->line();
        // Stops the test before the dereferences below if no line was read, and prints the box's
        // text, which may differ from what was typed.
        QVERIFY2(line, qPrintable(lesson->problem_box()->toPlainText()));
        QCOMPARE(lesson->plane()->label(), label);
        QCOMPARE(line->domain_start, start);
        QCOMPARE(line->domain_end, end);
        QCOMPARE(qirvano::math_text::without_isolates(lesson->status()->text()),
                 QStringLiteral("✅ المعادلة: <b style='color:#4FC3F7;'>") + label +
                     QStringLiteral("</b><br>المجال: من س = <b style='color:#FFD54F;'>") +
                     qirvano::text::format_g(start) +
                     QStringLiteral("</b> إلى س = <b style='color:#FFD54F;'>") +
                     qirvano::text::format_g(end) + QStringLiteral("</b>"));
        // Drawing starts the reveal. That also makes the check after reject meaningful, because
        // there is an animation to stop.
        QVERIFY(lesson->plane()->reveal_animation()->state() == QAbstractAnimation::Running);
        lesson->reject();
        QVERIFY(geometry_test::nothing_runs(lesson));
        delete lesson;
    }

    void the_box_respaces_as_it_is_typed() {
        auto* lesson = make_lesson<LinearGraphDialog>(nullptr);
        QTextEdit* box = lesson->problem_box();
        type_keys(box, QStringLiteral("ص=3س"));
        // The box puts a blank between the number and the variable, while the drawn label joins
        // them as 3س. The two formats differ, so do not compare one with the other.
        QCOMPARE(box->toPlainText(), QStringLiteral("ص = 3 س"));
        // Respacing makes the text longer than what was typed. The caret must still be at the end,
        // or the next key would land inside the text.
        QCOMPARE(box->textCursor().position(), box->toPlainText().size());
        // A blank typed at the end stays, so the next word stays apart.
        type_keys(box, QStringLiteral(" "));
        QCOMPARE(box->toPlainText(), QStringLiteral("ص = 3 س "));
        type_keys(box, QStringLiteral("من 1"));
        QCOMPARE(box->toPlainText(), QStringLiteral("ص = 3 س من 1"));
        // A line break stays too.
        QTest::keyClick(box, Qt::Key_Return);
        type_keys(box, QStringLiteral("إلى 2"));
        QCOMPARE(box->toPlainText(), QStringLiteral("ص = 3 س من 1\nإلى 2"));
        // The inequality keys insert at the caret and give the box the focus back.
        box->clear();
        lesson->show();
        lesson->le_button()->click();
        QCOMPARE(box->toPlainText(), QStringLiteral("≤"));
        lesson->ge_button()->click();
        // The second sign is inserted directly after the first, and the blank between them comes
        // from the respacing.
        QCOMPARE(box->toPlainText(), QStringLiteral("≤ ≥"));
        delete lesson;
    }

    void failures_are_told_in_the_status_line() {
        auto* lesson = make_lesson<LinearGraphDialog>(nullptr);
        lesson->draw_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(lesson->status()->text()),
                 QStringLiteral("⚠️ الرجاء كتابة المسألة أولًا."));
        // Blanks alone count as an empty problem, so the message is the same as for an untouched
        // box. They stay in the box, and the valid equation typed next has to be read in spite of
        // them.
        type_keys(lesson->problem_box(), QStringLiteral("   "));
        lesson->draw_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(lesson->status()->text()),
                 QStringLiteral("⚠️ الرجاء كتابة المسألة أولًا."));
        type_keys(lesson->problem_box(), QStringLiteral("ص = 2س"));
        lesson->draw_button()->click();
        QVERIFY(lesson->plane()->line());
        // A line was drawn just before, so each failure has something to preserve. The three cases
        // are a multiplication sign, a squared variable and a sentence with no equation; each must
        // give the same message and leave the earlier graph in place.
        for (const QString& bad : {QStringLiteral("ص = 2 × س"), QStringLiteral("ص = س²"),
                                   QStringLiteral("ارسم الخط")}) {
            lesson->problem_box()->clear();
            type_keys(lesson->problem_box(), bad);
            lesson->draw_button()->click();
            QCOMPARE(qirvano::math_text::without_isolates(lesson->status()->text()),
                     QStringLiteral("⚠️ لم أتمكن من قراءة المعادلة — تأكد من كتابة ص = ... "
                                    "(مثل: "
                                    "ص = 3س)."));
            QCOMPARE(lesson->plane()->label(), QStringLiteral("ص = 2س"));  // the plane keeps it
        }
        // Clearing resets the box, the plane and the status together. The status becomes empty
        // here, unlike in the point and equation lessons, which return to a prompt.
        lesson->clear_button()->click();
        QVERIFY(lesson->problem_box()->toPlainText().isEmpty());
        QVERIFY(!lesson->plane()->line());
        QVERIFY(qirvano::math_text::without_isolates(lesson->status()->text()).isEmpty());
        delete lesson;
    }

    // Takes one picture before drawing, one in mid-reveal and one at the end. The images are not
    // compared here; the window title is the one thing checked.
    void graph_lesson_pictures() {
        auto* lesson = make_lesson<LinearGraphDialog>(nullptr);
        lesson->show();
        QCOMPARE(lesson->windowTitle(), QStringLiteral("رسم المستقيم (الدالة الخطية)"));
        geometry_test::shot(lesson, QStringLiteral("lesson_graph_rest"));
        type_keys(lesson->problem_box(), QStringLiteral("ارسم ص = س - 2 حيث -3 ≤ س ≤ 3"));
        lesson->draw_button()->click();
        // The reveal is stopped first, so that the two pictures show exactly 0.5 and 1.0 however
        // long the rendering takes.
        lesson->plane()->reveal_animation()->stop();
        lesson->plane()->_on_reveal_value(0.5);
        geometry_test::shot(lesson, QStringLiteral("lesson_graph_half"));
        lesson->plane()->_on_reveal_value(1.0);
        geometry_test::shot(lesson, QStringLiteral("lesson_graph_full"));
        delete lesson;
    }
};

// Gives the test its own main with a QApplication. The moc include has to follow the class,
// because the class is declared in this .cpp and not in a header.
QTEST_MAIN(LineLessonsTest)
#include "test_line_lessons.moc"
