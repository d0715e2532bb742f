// The ratio names, the exact table and the angle functions of the ratios lesson.
#include <QTest>

#include "lessons/trig_ratios/ratio_tables.h"

using namespace qirvano::trig_ratios;

// Pins the lesson's pure functions to known values without opening a window. Most checks come in
// pairs: QtTest runs a slot such as angles() once per row that angles_data() adds, so a new case
// needs just a new row. The slots share no state. The exact table, the angle reduction and the
// number formatting are tested separately first, then together through ratio_value().
class TestRatioTables : public QObject {
    Q_OBJECT
private slots:
    // Three parallel lists are filled in one pass, so the same position in each belongs to the
    // same entry. The short form and the full word of a ratio share one key and one symbol, which
    // is why each key appears twice in a row.
    void names_in_table_order() {
        QStringList names;
        QStringList keys;
        QStringList symbols;
        for (const RatioName& n : ratio_names()) names << n.name, keys << n.key, symbols << n.symbol;
        QCOMPARE(names.join(u'|'), QStringLiteral("جا|جيب|جتا|جيب تمام|ظا|ظل|ظتا|ظل تمام|قا|قاطع|قتا|"
                                                  "قاطع تمام"));
        QCOMPARE(keys.join(u' '), QStringLiteral("sin sin cos cos tan tan cot cot sec sec csc csc"));
        QCOMPARE(symbols.join(u'|'),
                 QStringLiteral("جا|جا|جتا|جتا|ظا|ظا|ظتا|ظتا|قا|قا|قتا|قتا"));
        // Lengths run 9, 8, 7, 4, then four names of 3 and four of 2, with ties in table order. A
        // longer name therefore comes before a shorter one that begins it: قاطع تمام before قاطع,
        // and قاطع before قا. Text matched in this order finds the full name first.
        QCOMPARE(names_longest_first().join(u'|'),
                 QStringLiteral("قاطع تمام|جيب تمام|ظل تمام|قاطع|جيب|جتا|ظتا|قتا|جا|ظا|ظل|قا"));
    }

    void exact_table_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("row");  // the values at 0, 30, 45, 60, 90
        QTest::newRow("sin") << "sin" << "0|1/2|√2/2|√3/2|1";
        QTest::newRow("cos") << "cos" << "1|√3/2|√2/2|1/2|0";
        QTest::newRow("tan") << "tan" << "0|√3/3|1|√3|غير معرّفة";
        QTest::newRow("cot") << "cot" << "غير معرّفة|√3|1|√3/3|0";
        // sec is 1/cos with the root moved out of the denominator: at 30° it is 2/√3, written
        // 2√3/3. At 90° cos is 0, so the entry is the undefined text.
        QTest::newRow("sec") << "sec" << "1|2√3/3|√2|2|غير معرّفة";
        QTest::newRow("csc") << "csc" << "غير معرّفة|2|√2|2√3/3|1";
    }
    void exact_table() {
        QFETCH(QString, key);
        QFETCH(QString, row);
        QStringList values;
        // A missing entry becomes "?" in the joined row, so the failure message shows which angle
        // lacks a value.
        for (int a : {0, 30, 45, 60, 90}) values << exact_value(key, a).value_or(QStringLiteral("?"));
        QCOMPARE(values.join(u'|'), row);
        // An angle outside the table and an unknown key both give an empty result, which lets a
        // caller fall back to a decimal.
        QVERIFY(!exact_value(key, 15));
        QVERIFY(!exact_value(QStringLiteral("sinh"), 30));
    }

    // Arabic-Indic digits, the Arabic decimal separator and the U+2212 minus turn into their ASCII
    // forms; letters, spaces and the degree sign pass through unchanged.
    void western() {
        QCOMPARE(_western(QStringLiteral("−٤٢٠٫٥ درجة")), QStringLiteral("-420.5 درجة"));
        QCOMPARE(_western(QStringLiteral("جا ٢١٠°")), QStringLiteral("جا 210°"));
    }

    // The principal angle lies in [0, 360) and the reference angle in [0, 90]. For -400, adding
    // two turns gives 320, and 360 - 320 leaves 40.
    void angles_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("principal");
        QTest::addColumn<double>("reference");
        QTest::newRow("-70") << -70.0 << 290.0 << 70.0;
        QTest::newRow("720") << 720.0 << 0.0 << 0.0;
        QTest::newRow("-360") << -360.0 << 0.0 << 0.0;
        QTest::newRow("420") << 420.0 << 60.0 << 60.0;
        // This is 1e-10 short of a full turn, and the expected 0 means that it must snap to the
        // start instead of staying near 360.
        QTest::newRow("a hair below a turn") << 359.9999999999 << 0.0 << 0.0;
        QTest::newRow("560") << 560.0 << 200.0 << 20.0;
        QTest::newRow("-400") << -400.0 << 320.0 << 40.0;
        QTest::newRow("180") << 180.0 << 180.0 << 0.0;
        QTest::newRow("270") << 270.0 << 270.0 << 90.0;
        QTest::newRow("135") << 135.0 << 135.0 << 45.0;
        // Adding 360 to -1e-20 rounds to exactly 360 in a double, which is outside the range; the
        // result has to be 0.
        QTest::newRow("tiny negative") << -1e-20 << 0.0 << 0.0;
        // 2777 turns are 999720, which leaves 280, and 360 - 280 = 80.
        QTest::newRow("a million") << 1e6 << 280.0 << 80.0;
    }
    void angles() {
        QFETCH(double, angle);
        QFETCH(double, principal);
        QFETCH(double, reference);
        QVERIFY(qAbs(principal_angle(angle) - principal) < 1e-9);
        QVERIFY(qAbs(reference_angle(angle) - reference) < 1e-9);
        // Negative zero passes the distance check above, yet it could print as "-0", so the sign
        // bit is tested on its own.
        QVERIFY(!std::signbit(principal_angle(angle)));
    }

    // An angle on an axis belongs to no quadrant and gets the axis wording from both functions.
    // Others are reduced first: -70 is 290, so it lies in the fourth.
    void quadrants_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("name");
        QTest::newRow("90") << 90.0 << "تقع على أحد المحاور" << "أحد المحاور";
        QTest::newRow("270") << 270.0 << "تقع على أحد المحاور" << "أحد المحاور";
        QTest::newRow("-360") << -360.0 << "تقع على أحد المحاور" << "أحد المحاور";
        QTest::newRow("200") << 200.0 << "الربع 3" << "الثالث";
        QTest::newRow("135") << 135.0 << "الربع 2" << "الثاني";
        QTest::newRow("60") << 60.0 << "الربع 1" << "الأول";
        QTest::newRow("-70") << -70.0 << "الربع 4" << "الرابع";
    }
    void quadrants() {
        QFETCH(double, angle);
        QTEST(quadrant(angle), "phrase");
        QTEST(quadrant_name(angle), "name");
    }

    // Values are rounded to four decimals, then trailing zeros go: -0.34202 becomes -0.3420 and
    // prints as -0.342. Large whole numbers stay free of an exponent.
    void number_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("float half") << 0.49999999999999994 << "0.5";
        QTest::newRow("next to 2") << 2.0000000001 << "2";
        QTest::newRow("residue below 0") << -1.2e-16 << "0";
        QTest::newRow("four decimals") << -0.3420201433256687 << "-0.342";
        QTest::newRow("root two") << 1.4142135623730951 << "1.4142";
        QTest::newRow("negative half") << -0.5 << "-0.5";
        QTest::newRow("whole") << 420.0 << "420";
        QTest::newRow("negative whole") << -70.0 << "-70";
        QTest::newRow("just below zero, no minus zero") << -0.00001 << "0";
        QTest::newRow("a million") << 1e6 << "1000000";
    }
    void number() {
        QFETCH(double, value);
        QTEST(_number(value), "expected");
    }

    // The value column holds the exact form when the reference angle is in the table, with a
    // U+2212 minus; the decimal column uses the ASCII hyphen. An undefined ratio has the marker
    // and an empty decimal.
    void ratio_values_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("decimal");
        const QString undefined = undefined_marker();
        // 210 has reference 30, where sine is 1/2, and the third quadrant makes it negative.
        QTest::newRow("sin 210") << "sin" << 210.0 << "−1/2" << "-0.5";
        QTest::newRow("tan 135") << "tan" << 135.0 << "−1" << "-1";
        QTest::newRow("csc 45") << "csc" << 45.0 << "√2" << "1.4142";
        // The reference angle 20 has no exact entry, so both columns carry the same rounded
        // decimal.
        QTest::newRow("sin 200") << "sin" << 200.0 << "-0.342" << "-0.342";
        QTest::newRow("cos 270") << "cos" << 270.0 << "0" << "0";
        QTest::newRow("tan 90") << "tan" << 90.0 << undefined << "";
        QTest::newRow("sin 0") << "sin" << 0.0 << "0" << "0";
        QTest::newRow("cos 0") << "cos" << 0.0 << "1" << "1";
        QTest::newRow("tan 0") << "tan" << 0.0 << "0" << "0";
        QTest::newRow("sin 360") << "sin" << 360.0 << "0" << "0";
        QTest::newRow("cos 360") << "cos" << 360.0 << "1" << "1";
        QTest::newRow("tan 360") << "tan" << 360.0 << "0" << "0";
        QTest::newRow("cot 0") << "cot" << 0.0 << undefined << "";
        QTest::newRow("csc 0") << "csc" << 0.0 << undefined << "";
        QTest::newRow("sec 90") << "sec" << 90.0 << undefined << "";
        QTest::newRow("tan 270") << "tan" << 270.0 << undefined << "";
        QTest::newRow("cot 180") << "cot" << 180.0 << undefined << "";
        QTest::newRow("cos 180") << "cos" << 180.0 << "−1" << "-1";
        QTest::newRow("sec 60") << "sec" << 60.0 << "2" << "2";
        QTest::newRow("cot 230") << "cot" << 230.0 << "0.8391" << "0.8391";
        QTest::newRow("sec 350") << "sec" << 350.0 << "1.0154" << "1.0154";
        QTest::newRow("sin -160") << "sin" << -160.0 << "-0.342" << "-0.342";
    }
    void ratio_values() {
        QFETCH(QString, key);
        QFETCH(double, angle);
        const RatioValue v = ratio_value(key, angle);
        QTEST(v.value, "value");
        QTEST(v.decimal, "decimal");
    }
};

QTEST_GUILESS_MAIN(TestRatioTables)
#include "test_ratio_tables.moc"
