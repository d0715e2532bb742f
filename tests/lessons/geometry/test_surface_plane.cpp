// The sector board: clicks that place the centre م, أ and ب, drags of the three handles, the
// value cards' editor typed into key by key, typed angles above 180°, the limits of the values,
// and its painted texts (Arabic letters only).
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>

#include "board_test_support.h"
#include "lessons/geometry/surface_plane.h"
#include "support/typing.h"
#include "support/visible_texts.h"

using namespace qirvano::geometry;
using geometry_test::drag;
using geometry_test::near_colour;
using geometry_test::shot;
using qirvano::test_support::foreign_marks;
using qirvano::test_support::painted_texts;

namespace {

constexpr double PI = std::numbers::pi;

bool close(double a, double b, double eps = 1e-6) { return std::fabs(a - b) < eps; }

struct Board {
    SurfacePlane plane;
    Board() {
        plane.resize(620, 560);
        plane.show();
        (void)QTest::qWaitForWindowExposed(&plane);
    }
    void click(QPointF board) {
        QTest::mouseClick(&plane, Qt::LeftButton, {}, plane.to_pixel(board).toPoint());
    }
    // O at the origin, أ at (3, 0), ب towards (0, 5): a quarter circle of radius 3.
    void quarter() {
        click({0, 0});
        click({3, 0});
        click({0, 5});
    }
    QPoint card(const QString& key) {
        (void)plane.grab();  // the cards are where they were painted last
        return plane.label_rects().value(key).center().toPoint();
    }
    void type_into_card(const QString& key, const QString& text) {
        QTest::mouseClick(&plane, Qt::LeftButton, {}, card(key));
        QLineEdit* editor = plane.editor();
        QVERIFY(editor && editor->isVisible());
        qirvano::test_support::type_keys(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

}  // namespace

class SurfacePlaneTest : public QObject {
    Q_OBJECT
private slots:
    void scale_of_the_board() {
        SurfacePlane plane;
        // The circle of the r box's largest radius, 12, fits above the hint line with 24 px to
        // spare around it; its centre is the middle of that area.
        plane.resize(620, 560);
        QVERIFY(close(plane.scale(), (560.0 - 48 - 8 - 48) / 24));
        plane.setMinimumHeight(300);
        plane.resize(620, 300);
        QVERIFY(close(plane.scale(), (300.0 - 48 - 8 - 48) / 24));
        QCOMPARE(plane.to_pixel({0, 0}), QPointF(310, (8.0 + 252) / 2));
        QVERIFY(!plane.hint_rect().intersects(plane.figure_area()));
        QCOMPARE(plane.to_board(plane.to_pixel({2.5, -1})), QPointF(2.5, -1));
    }

    void three_clicks_draw_the_sector() {
        Board b;
        QSignalSpy updated(&b.plane, &SurfacePlane::arc_updated);
        shot(&b.plane, QStringLiteral("sector_empty"));
        b.click({0, 0});
        QCOMPARE(b.plane.step(), 1);
        b.click({0.1, 0.05});  // too close to the centre
        QCOMPARE(b.plane.step(), 1);
        b.click({3, 0});
        QCOMPARE(b.plane.step(), 2);
        QVERIFY(close(b.plane.radius(), 3, 0.05));
        shot(&b.plane, QStringLiteral("sector_centre_and_a"));
        QCOMPARE(updated.size(), 0);
        const double r = b.plane.radius();
        b.click({0, 5});  // ب lands on the circle in the click's direction
        QCOMPARE(b.plane.step(), 3);
        QCOMPARE(updated.size(), 1);
        QCOMPARE(b.plane.radius(), r);
        QVERIFY(close(b.plane.theta_deg(), 90, 1));
        QVERIFY(close(updated[0][2].toDouble(), r * b.plane.theta_deg() * PI / 180));
        QVERIFY(close(std::hypot(b.plane.point_b()->x(), b.plane.point_b()->y()), r));
        QCOMPARE(b.plane.sweep_sign(), 1);

        // A click away from handles and cards begins a new figure without a report.
        b.click({-6, -6});
        QCOMPARE(b.plane.step(), 1);
        QVERIFY(!b.plane.point_a());
        QCOMPARE(updated.size(), 1);
        QCOMPARE(b.plane.radius(), 0.0);
    }

    void opposite_points_give_a_half_turn() {
        Board b;
        b.click({0, 0});
        b.click({4, 0});
        b.click({-4, 0.001});
        QVERIFY(close(b.plane.theta_deg(), 180, 0.5));
        QTest::mouseClick(&b.plane, Qt::RightButton, {}, b.plane.to_pixel({5, 5}).toPoint());
        QCOMPARE(b.plane.step(), 3);  // other buttons do nothing
    }

    void dragging_the_three_handles() {
        Board b;
        b.quarter();
        QSignalSpy updated(&b.plane, &SurfacePlane::arc_updated);
        const double r = b.plane.radius(), theta = b.plane.theta_deg(), L = b.plane.arc_length();

        drag(&b.plane, b.plane.to_pixel({0, 0}), b.plane.to_pixel({-2, -1}));
        QVERIFY(close(b.plane.center()->x(), -2, 0.05));
        QVERIFY(close(b.plane.radius(), r) && close(b.plane.theta_deg(), theta, 1e-4));
        QVERIFY(close(b.plane.arc_length(), L, 1e-4));
        QVERIFY(updated.size() >= 1);
        QCOMPARE(b.plane.dragged(), SurfacePlane::Handle::None);  // released

        // أ farther out: a longer radius, ب follows along its own direction.
        const QPointF o = *b.plane.center();
        drag(&b.plane, b.plane.to_pixel(*b.plane.point_a()), b.plane.to_pixel(o + QPointF(5, 0)));
        QVERIFY(close(b.plane.radius(), 5, 0.1));
        QVERIFY(close(std::hypot(b.plane.point_b()->x() - o.x(), b.plane.point_b()->y() - o.y()),
                      b.plane.radius()));

        // ب past the opposite side: the sweep turns and the angle stays at most 180°.
        drag(&b.plane, b.plane.to_pixel(*b.plane.point_b()), b.plane.to_pixel(o + QPointF(1, -4)));
        QCOMPARE(b.plane.sweep_sign(), -1);
        QVERIFY(b.plane.theta_deg() <= 180);
        QVERIFY(close(updated.last()[1].toDouble(), b.plane.theta_deg()));
        shot(&b.plane, QStringLiteral("sector_dragged"));

        // أ dragged onto the centre: ب stays where it was.
        const QPointF before = *b.plane.point_b();
        drag(&b.plane, b.plane.to_pixel(*b.plane.point_a()), b.plane.to_pixel(o), 1);
        QVERIFY(b.plane.radius() < 0.05);
        QCOMPARE(*b.plane.point_b(), before);
    }

    void the_value_cards_take_typed_values() {
        Board b;
        b.quarter();
        QSignalSpy updated(&b.plane, &SurfacePlane::arc_updated);
        QTest::mouseClick(&b.plane, Qt::LeftButton, {}, b.card(QStringLiteral("r")));
        QCOMPARE(b.plane.editor()->text(), QString::number(b.plane.radius(), 'f', 2));
        QCOMPARE(b.plane.editor()->selectedText(), b.plane.editor()->text());
        QTest::keyClick(b.plane.editor(), Qt::Key_Escape);

        b.type_into_card(QStringLiteral("r"), QStringLiteral("4,5"));
        QCOMPARE(b.plane.radius(), 4.5);
        QVERIFY(!b.plane.editor()->isVisible());
        b.type_into_card(QStringLiteral("theta"), QStringLiteral("٤٥"));
        QCOMPARE(b.plane.theta_deg(), 45.0);
        QVERIFY(close(b.plane.arc_length(), 4.5 * PI / 4));
        b.type_into_card(QStringLiteral("theta"), QStringLiteral("٦٠,٥"));
        QCOMPARE(b.plane.theta_deg(), 60.5);

        // Not numbers: nothing changes.
        const int reports = updated.size();
        for (const QString& bad :
             {QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral("abc"),
              QStringLiteral(" "), QStringLiteral("1e999"), QString(400, u'9')}) {
            b.type_into_card(QStringLiteral("r"), bad);
            QCOMPARE(b.plane.radius(), 4.5);
        }
        QCOMPARE(updated.size(), reports);
        // The Arabic decimal separator and the exponent form are numbers as written.
        b.type_into_card(QStringLiteral("r"), QStringLiteral("\u200F2٫5\u200F"));
        QCOMPARE(b.plane.radius(), 2.5);
        b.type_into_card(QStringLiteral("r"), QStringLiteral("45e-1"));
        QCOMPARE(b.plane.radius(), 4.5);

        // An arc length past a full turn is a full turn.
        b.type_into_card(QStringLiteral("L"), QStringLiteral("100"));
        QCOMPARE(b.plane.theta_deg(), 360.0);

        // A press on another card moves the editor there without committing the first.
        QTest::mouseClick(&b.plane, Qt::LeftButton, {}, b.card(QStringLiteral("r")));
        qirvano::test_support::type_keys(b.plane.editor(), QStringLiteral("9"));
        QTest::mouseClick(&b.plane, Qt::LeftButton, {}, b.card(QStringLiteral("theta")));
        QCOMPARE(b.plane.editing_key(), QStringLiteral("theta"));
        QCOMPARE(b.plane.radius(), 4.5);
    }

    void typed_angles_above_a_half_turn() {
        Board b;
        b.plane.set_input_values(8, 45);
        QCOMPARE(b.plane.step(), 3);
        QCOMPARE(*b.plane.center(), QPointF(0, 0));
        QCOMPARE(b.plane.sector_mid_angle(), 0.0);
        const QImage narrow = shot(&b.plane, QStringLiteral("sector_45"));
        QVERIFY(!near_colour(narrow, b.plane.to_pixel({7, 1.2}), QColor("#0A1225"), 12));
        QVERIFY(near_colour(narrow, b.plane.to_pixel({-4, 1.2}), QColor("#0A1225"), 12));

        b.type_into_card(QStringLiteral("theta"), QStringLiteral("270"));
        QCOMPARE(b.plane.theta_deg(), 270.0);
        QVERIFY(close(b.plane.arc_length(), 8 * 1.5 * PI));
        // The sector named is the wide one around the middle direction, and the cards sit there.
        const QImage wide = shot(&b.plane, QStringLiteral("sector_270"));
        const QColor canvas("#0A1225");
        QVERIFY(!near_colour(wide, b.plane.to_pixel({-2, -5}), canvas, 12));
        QVERIFY(near_colour(wide, b.plane.to_pixel({-4, 1.2}), canvas, 12));
        QVERIFY(b.plane.label_rects().value(QStringLiteral("L")).center().x() >
                b.plane.to_pixel({0, 0}).x());
        const double mid = b.plane.sector_mid_angle();

        // A following typed value keeps the sector on its side.
        b.plane.set_input_values(8, 200);
        QCOMPARE(b.plane.sector_mid_angle(), mid);
        b.plane.set_input_values(8, 270);

        // Dragging O keeps θ and L. No card stands over the centre handle: O is taken where
        // it is drawn.
        (void)b.plane.grab();
        for (const QRectF& card : b.plane.label_rects())
            QVERIFY(!card.intersects(b.plane.centre_rect()));
        QSignalSpy updated(&b.plane, &SurfacePlane::arc_updated);
        const QPointF grab_o = b.plane.to_pixel({0, 0});
        drag(&b.plane, grab_o, grab_o + QPointF(30, -30));
        QCOMPARE(updated.size(), 4);
        QCOMPARE(b.plane.theta_deg(), 270.0);
        QVERIFY(close(updated.last()[2].toDouble(), 8 * 1.5 * PI));
    }

    void every_card_shows_on_a_small_figure() {
        Board b;
        b.plane.set_input_values(3, 45);
        (void)b.plane.grab();
        const auto& cards = b.plane.label_rects();
        QCOMPARE(cards.size(), 3);
        QVERIFY(!cards.value(QStringLiteral("theta")).intersects(cards.value(QStringLiteral("L"))));
        shot(&b.plane, QStringLiteral("sector_small"));
    }

    void values_stay_within_their_limits() {
        Board b;
        b.plane.set_input_values(1e12, 500);
        QCOMPARE(b.plane.radius(), 1e6);
        QCOMPARE(b.plane.theta_deg(), 360.0);
        (void)b.plane.grab();  // a figure far outside the view paints without trouble
        b.plane.set_input_values(qQNaN(), qInf());
        QCOMPARE(b.plane.radius(), 0.0);
        QCOMPARE(b.plane.theta_deg(), 360.0);
        b.plane.set_input_values(-5, -10);
        QCOMPARE(b.plane.radius(), 0.0);
        QCOMPARE(b.plane.theta_deg(), 0.0);
        (void)b.plane.grab();
        QVERIFY(b.plane.label_rects().isEmpty());  // no cards at r = 0
    }

    void clearing_starts_again() {
        Board b;
        b.quarter();
        QSignalSpy cleared(&b.plane, &SurfacePlane::geometry_cleared);
        QVERIFY(QMetaObject::invokeMethod(&b.plane, "clear_geometry"));
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(b.plane.step(), 0);
        QVERIFY(!b.plane.center());
        QCOMPARE(b.plane.sweep_sign(), 1);
        b.click({1, 2});
        QCOMPARE(b.plane.step(), 1);
        QVERIFY(close(b.plane.center()->x(), 1, 0.05));
    }

    // The centre, the radius and the arc length carry the letters of Arabic school books (م, نق,
    // ل; θ for the angle), and the Enter key its Arabic name: no Latin letter is painted.
    void the_board_paints_arabic_letters_only() {
        Board b;
        const QString hints[] = {QStringLiteral("انقر على نقطة الأصل م"),
                                 QStringLiteral("انقر لتحديد النقطة أ (نصف القطر نق)"),
                                 QStringLiteral("انقر لتحديد النقطة ب (الزاوية المركزية"),
                                 QStringLiteral("ثم اكتب القيمة واضغط مفتاح الإدخال")};
        const QPointF clicks[] = {{0, 0}, {3, 0}, {0, 5}};
        for (int step = 0; step <= 3; ++step) {
            if (step > 0) b.click(clicks[step - 1]);
            QCOMPARE(b.plane.step(), step);
            const QStringList painted = painted_texts(&b.plane);
            QVERIFY2(painted.join(u'|').contains(hints[step]), qPrintable(painted.join(u'|')));
            QCOMPARE(foreign_marks(painted), QString());
            if (step > 0) QVERIFY(painted.contains(QStringLiteral("م")));
        }
        const QString cards = painted_texts(&b.plane).join(u'|');
        for (const QString& card :
             {QStringLiteral("نق = "), QStringLiteral("θ = "), QStringLiteral("طول القوس = ")})
            QVERIFY2(cards.contains(card), qPrintable(cards));
        shot(&b.plane, QStringLiteral("sector_arabic_letters"));
    }

    void hover_marks_a_handle() {
        Board b;
        b.quarter();
        geometry_test::move_to(&b.plane, b.plane.to_pixel(*b.plane.point_a()));
        QCOMPARE(b.plane.hovered(), SurfacePlane::Handle::A);
        geometry_test::move_to(&b.plane, b.card(QStringLiteral("L")));
        QCOMPARE(b.plane.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b.plane, &leave);
        QCOMPARE(b.plane.hovered(), SurfacePlane::Handle::None);
    }
};

QTEST_MAIN(SurfacePlaneTest)
#include "test_surface_plane.moc"
