// Number formats and circle geometry shared by the trigonometry lessons.
#include <QTest>

#include "lessons/trig_common/circle_geometry.h"
#include "lessons/trig_common/trig_format.h"

using namespace qirvano::trig;

// Pins the exact text of the number formatters and checks the circle helpers to within 1e-9.
// QtTest runs each slot ending in _data first to fill a table, then calls the slot of the same
// base name once per row, where QFETCH and QTEST look columns up by name. A column renamed in one
// place only breaks the pair at run time, not at compile time. The slots share no state, so rows
// and tests can be added in any order.
class TestTrigFormat : public QObject {
    Q_OBJECT
private slots:
    void two_decimals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 30.0 << "30.00";
        QTest::newRow("float noise") << 30.000000000000004 << "30.00";
        QTest::newRow("rounds up") << 108.89894514159207 << "108.90";
        // The double nearest 2.675 is slightly smaller, about 2.67499999999999982, so correct
        // rounding gives 2.67 and not 2.68.
        QTest::newRow("binary value decides the tie") << 2.675 << "2.67";
        QTest::newRow("negative") << -300.0 << "-300.00";
        QTest::newRow("negative zero keeps its sign") << -0.001 << "-0.00";
        QTest::newRow("infinite") << qInf() << "inf";
    }
    void two_decimals() {
        QFETCH(double, value);
        // The qualification is needed: inside the class the plain name finds this slot, which
        // takes no argument, and hides the free function.
        QTEST(qirvano::trig::two_decimals(value), "expected");
    }

    // Near a quarter turn the requested decimals are a minimum. 89.9999427 would read 90.00 with
    // two and 90.000 with three, so it gets four: 89.9999. Likewise 0.00057 reads 0.00 with two
    // and 0.001 with three.
    void angle_decimals_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary angle") << 26.565051177077986 << 2 << "26.57";
        QTest::newRow("float noise stays") << 30.000000000000004 << 2 << "30.00";
        QTest::newRow("a quarter turn itself") << 90.0 << 2 << "90.00";
        // Noise of this size has to print as the quarter turn itself; otherwise a computed right
        // angle would be shown with extra digits.
        QTest::newRow("a quarter turn up to float noise") << 89.99999999999999 << 2 << "90.00";
        QTest::newRow("just below 90") << 89.99994270422049 << 2 << "89.9999";
        QTest::newRow("just above 270") << 270.0000572957795 << 2 << "270.0001";
        QTest::newRow("just above 0") << 0.000572957795 << 2 << "0.001";
        QTest::newRow("just below 0") << -0.0004 << 2 << "-0.0004";
        QTest::newRow("whole degrees near 90") << 89.99994270422049 << 0 << "89.9999";
        QTest::newRow("whole degrees elsewhere") << 26.565 << 0 << "27";
        // Even six decimals give 90.000000 here, so the search for a distinguishing digit ends and
        // the text falls back to the requested two.
        QTest::newRow("six decimals at most") << 89.9999999427 << 2 << "90.00";
    }
    void angle_decimals() {
        QFETCH(double, angle);
        QFETCH(int, decimals);
        QTEST(qirvano::trig::angle_decimals(angle, decimals), "expected");
    }

    void short_form_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kept") << 0.8934 << "0.8934";
        QTest::newRow("third") << 1.0 / 3 << "0.333333";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("bounds") << 540.0 << "540";
        QTest::newRow("negative") << -0.3239 << "-0.3239";
        // Seven digits survive here, while the same value in short_form_plain is cut to six
        // significant digits, 1234570.
        QTest::newRow("large, written whole") << 1234567.0 << "1234567";
    }
    void short_form() {
        QFETCH(double, value);
        QTEST(qirvano::trig::short_form(value), "expected");
    }

    void short_form_plain_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << 22.5 << "22.5";
        QTest::newRow("negative") << -15.0 << "-15";
        QTest::newRow("a million") << 1e6 << "1000000";
        QTest::newRow("rounded to six digits") << 1234567.0 << "1234570";
        QTest::newRow("two million, negative") << -2e6 << "-2000000";
        // General notation would write 1e-05; the plain form has to spell the zeros out.
        QTest::newRow("small") << 0.00001 << "0.00001";
        QTest::newRow("small with digits") << -0.000012345 << "-0.000012345";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void short_form_plain() {
        QFETCH(double, value);
        QTEST(qirvano::trig::short_form_plain(value), "expected");
    }

    void no_decimals() {
        QCOMPARE(fixed_decimals(26.565, 0), QStringLiteral("27"));
        QCOMPARE(fixed_decimals(206.565, 0), QStringLiteral("207"));
        // 2.5 is exact in binary, so this is a true tie, and it goes to the even neighbour 2
        // rather than up to 3.
        QCOMPARE(fixed_decimals(2.5, 0), QStringLiteral("2"));
    }

    void reduce_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 45.0 << 45.0;
        QTest::newRow("a turn") << 360.0 << 0.0;
        QTest::newRow("beyond") << 429.1 << 69.1;
        QTest::newRow("negative") << -30.0 << 330.0;
        // Adding 360 to -1e-15 gives exactly 360.0 in a double, which lies outside the range from
        // 0 up to but not including 360, so the result has to become 0.
        QTest::newRow("tiny negative is zero, not a turn") << -1e-15 << 0.0;
    }
    void reduce() {
        QFETCH(double, angle);
        QFETCH(double, expected);
        // A tolerance is needed because 429.1 less 360 is not exactly the double 69.1; a wrong
        // answer of 360 for 0 still fails.
        QVERIFY(std::fabs(reduce_degrees(angle) - expected) < 1e-9);
    }

    void points() {
        const QPointF c(100, 100);
        const QPointF right = point_on_circle(c, 50, 0);
        QVERIFY(std::fabs(right.x() - 150) < 1e-9 && std::fabs(right.y() - 100) < 1e-9);
        const QPointF up = point_on_circle(c, 50, 90);
        // Screen y grows downwards, so a quarter turn counter-clockwise lowers y: 100 - 50 = 50.
        QVERIFY(std::fabs(up.x() - 100) < 1e-9 && std::fabs(up.y() - 50) < 1e-9);
        // A label beside the ray at 0°: above it on the counter-clockwise side, below on the
        // clockwise side.
        const QPointF ccw = beside_ray_end(c, 50, 0, 22, true);
        const QPointF cw = beside_ray_end(c, 50, 0, 22, false);
        // The ray ends at (150, 100) and the label is moved 22 at right angles to it: 100 - 22 =
        // 78 on one side, 100 + 22 = 122 on the other.
        QVERIFY(std::fabs(ccw.x() - 150) < 1e-9 && std::fabs(ccw.y() - 78) < 1e-9);
        QVERIFY(std::fabs(cw.x() - 150) < 1e-9 && std::fabs(cw.y() - 122) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestTrigFormat)
#include "test_trig_format.moc"
