// The two line lessons' texts: the line through two points, its equation, and reading a
// "draw the graph" problem.
#include <QTest>

#include "core/text_helpers.h"
#include "lessons/geometry/line_equation.h"
#include "lessons/geometry/linear_problem.h"
#include "utils/arabic_display.h"

using namespace qirvano::geometry;

// Checks a straight line's texts in both directions: from two points to slope, intercept and
// written equation, and from a written problem to slope, intercept and domain. Qt Test runs each
// slot once per row of the table filled by the slot with the same name plus _data. Parser rows are
// read twice, as written and as re-spaced by space_out_math. The tests share no state, so none
// depends on another having run.
class LineTextsTest : public QObject {
    Q_OBJECT
private slots:
    void lines_through_two_points_data() {
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("slope");
        QTest::addColumn<QString>("intercept");
        QTest::newRow("through the origin") << 1.0 << 2.0 << 3.0 << 6.0 << "ص = 2س" << "2" << "0";
        QTest::newRow("slope one") << 0.0 << 1.0 << 1.0 << 2.0 << "ص = س + 1" << "1" << "1";
        QTest::newRow("slope minus one") << 0.0 << -2.0 << 1.0 << -3.0 << "ص = -س - 2" << "-1"
                                         << "-2";
        QTest::newRow("horizontal") << -4.0 << 3.0 << 2.0 << 3.0 << "ص = 3" << "0" << "3";
        QTest::newRow("fractions") << 1.0 << 1.0 << 4.0 << 2.0 << "ص = 0.333333س + 0.666667"
                                   << "0.333333" << "0.666667";
        // The slope is 7.5 / 6.5 = 1.153846…: the equation keeps six decimals, while format_g
        // keeps six significant digits and gives 1.15385. An intercept worked out as -7.5 + 6.5 ×
        // slope can leave a tiny rounding remainder in doubles; it must appear neither as a term
        // nor as the intercept.
        QTest::newRow("no intercept residue") << -6.5 << -7.5 << 0.0 << 0.0 << "ص = 1.153846س"
                                              << "1.15385"
                                              << "0";
        // (2 - 2) / (1 - 3) is 0 / -2, which is -0.0 in floating point; its sign must not reach
        // the text.
        QTest::newRow("no negative zero slope") << 3.0 << 2.0 << 1.0 << 2.0 << "ص = 2" << "0"
                                                << "2";
    }
    void lines_through_two_points() {
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        QFETCH(QString, equation);
        QFETCH(QString, slope);
        QFETCH(QString, intercept);
        const auto line = equation_from_points(x1, y1, x2, y2);
        // QVERIFY leaves the slot on failure, so an empty result is not dereferenced below.
        QVERIFY(line);
        QCOMPARE(format_equation(line->m, line->c), equation);
        QCOMPARE(qirvano::text::format_g(line->m), slope);
        QCOMPARE(qirvano::text::format_g(line->c), intercept);
    }

    void vertical_lines_have_no_slope() {
        QVERIFY(!equation_from_points(2, -1, 2, 4));
        // Nearly equal x values count as vertical: a gap of 1e-10 gives no line, while 1e-8 still
        // gives one with a slope near 5 / 1e-8 = 5e8. The limit lies between the two.
        QVERIFY(!equation_from_points(2, -1, 2 + 1e-10, 4));
        QVERIFY(equation_from_points(2, -1, 2 + 1e-8, 4));
        // The third argument selects the vertical form and is its x value; the slope and intercept
        // passed beside it leave no trace in the text.
        QCOMPARE(format_equation(0, 0, 2.0), QStringLiteral("س = 2"));
        QCOMPARE(format_equation(0, 0, -1.5), QStringLiteral("س = -1.5"));
    }

    void equation_texts_data() {
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero line") << 0.0 << 0.0 << "ص = 0";
        // -0.0 equals 0 but carries a sign, which must not add a "- 0" term.
        QTest::newRow("signed zero intercept") << 0.0 << -0.0 << "ص = 0";
        QTest::newRow("negative slope") << -2.0 << 0.0 << "ص = -2س";
        QTest::newRow("fraction intercept") << 3.0 << -2.5 << "ص = 3س - 2.5";
        // Seven digits do not fit in six significant ones, so whole numbers need their own rule to
        // be written without rounding or exponent.
        QTest::newRow("large, written whole") << 1234567.0 << 1.0 << "ص = 1234567س + 1";
    }
    void equation_texts() {
        QFETCH(double, m);
        QFETCH(double, c);
        QFETCH(QString, text);
        QCOMPARE(format_equation(m, c), text);
    }

    void linear_problems_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("intercept");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // Bounds written from high to low come back in order: "from 3 to -3" gives start -3 and
        // end 3.
        QTest::newRow("example 1") << "ارسم الشكل البياني ص=3س لجميع القيم المحصورة من 3 إلى -3"
                                   << true << 3.0 << 0.0 << -3.0 << 3.0;
        QTest::newRow("example 2")
            << "ارسم الشكل البياني للمعادلة ص = -2س حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم 1سم "
               "لتمثيل وحدة واحدة على كل من المحورين"
            << true << -2.0 << 0.0 << -3.0 << 3.0;
        QTest::newRow("example 3")
            << "ارسم الشكل البياني للعلاقة ص = س - 2 حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم 1سم "
               "لتمثيل كل وحدة على محوري الإحداثيات"
            << true << 1.0 << -2.0 << -3.0 << 3.0;
        // With no domain in the text the parser falls back to -3 to 3.
        QTest::newRow("no domain") << "ص = 2س + 1" << true << 2.0 << 1.0 << -3.0 << 3.0;
        QTest::newRow("domain with ≥ is none")
            << "ص = س + 1 حيث 3 ≥ س ≥ -3" << true << 1.0 << 1.0 << -3.0 << 3.0;
        // The scale phrase ends the right-hand side, so the 1 of "1سم" does not join the
        // intercept.
        QTest::newRow("scale words cut") << "ص = 4س - 1 باستخدام مقياس رسم 1سم" << true << 4.0
                                         << -1.0 << -3.0 << 3.0;
        QTest::newRow("Arabic-Indic domain") << "ارسم ص = س من −٢ إلى ٤" << true << 1.0 << 0.0
                                             << -2.0 << 4.0;
        QTest::newRow("horizontal") << "ص = 5" << true << 0.0 << 5.0 << -3.0 << 3.0;
        // Invisible direction marks sit between signs, digits and letters here; they must not
        // split -2 from its س or hide the domain.
        QTest::newRow("pasted with direction marks")
            << "\u200Fص = \u200E-2\u200Eس + 1 حيث \u200E-3\u200E ≤ س ≤ 3\u200F" << true << -2.0
            << 1.0 << -3.0 << 3.0;
        // 1e999 overflows a double. The whole problem is refused, not read as 1 with something
        // left over.
        QTest::newRow("exponent form past a double")
            << "ص = 2س + 1e999" << false << 0.0 << 0.0 << 0.0 << 0.0;
        // Like terms are summed: 2 - 1 + 0.5 = 1.5 for the slope and 3 - 1 = 2 for the intercept.
        QTest::newRow("terms add up") << "ص = 2س - س + 0.5س + 3 - 1" << true << 1.5 << 2.0
                                      << -3.0 << 3.0;
        // The fraction is the coefficient: 1/2س means half of س, not 1 divided by 2س.
        QTest::newRow("a half of x") << "ارسم ص = 1/2س من -4 إلى 4" << true << 0.5 << 0.0
                                     << -4.0 << 4.0;
        QTest::newRow("x over three and a fraction") << "ص = س/3 - 3/4" << true << 1.0 / 3
                                                     << -0.75 << -3.0 << 3.0;
        QTest::newRow("a negative fraction, re-spaced") << "ص = - 3 / 4 س + 1" << true << -0.75
                                                        << 1.0 << -3.0 << 3.0;
        // This row and the next three are refused outright: a zero divisor, an unsupported
        // operator, a power, and a word that does not end the equation. The zeros only fill the
        // columns, since the test stops before reading them.
        QTest::newRow("over zero") << "ص = س/0" << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("times sign") << "ص = 2 × س" << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("power") << "ص = س²" << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("word that is no stop word") << "ص = 3س عندما" << false << 0.0 << 0.0
                                                   << 0.0 << 0.0;
        QTest::newRow("no equation") << "ارسم الشكل البياني" << false << 0.0 << 0.0 << 0.0
                                     << 0.0;
        QTest::newRow("empty right-hand side") << "ص = ، حيث" << false << 0.0 << 0.0 << 0.0
                                               << 0.0;
        QTest::newRow("comma ends the right-hand side")
            << "ص = 3س - 1، من 1 إلى 2" << true << 3.0 << -1.0 << 1.0 << 2.0;
        QTest::newRow("على whole") << "ص = 2س على المستوى" << true << 2.0 << 0.0 << -3.0 << 3.0;
        // Re-spacing can split a word as well as a term, so the stop word must be found with a
        // blank inside it.
        QTest::newRow("على re-spaced") << "ص = 2 س ع لى المستوى" << true << 2.0 << 0.0 << -3.0
                                       << 3.0;
        QTest::newRow("infinite intercept is no number")
            << QStringLiteral("ص = س + ") + QString(400, u'9') << false << 0.0 << 0.0 << 0.0
            << 0.0;
        QTest::newRow("inf is no number") << "ص = inf" << false << 0.0 << 0.0 << 0.0 << 0.0;
        // Each coefficient is a 1 followed by 308 sevens, about 1.78e308, and still fits below the
        // double limit of about 1.80e308. Their sum, about 3.55e308, does not, so the total has to
        // be checked as well as each number.
        QTest::newRow("slopes that add up past the range of numbers")
            << QStringLiteral("ص = 1") + QString(308, u'7') + QStringLiteral("س + 1") +
                   QString(308, u'7') + QStringLiteral("س")
            << false << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void linear_problems() {
        QFETCH(QString, problem);
        QFETCH(bool, readable);
        // The problem box re-spaces what is typed: both forms read alike.
        for (const QString& form :
             {problem, qirvano::arabic_display::space_out_math(problem)}) {
            const auto p = parse_linear_problem(form);
            QVERIFY2(p.has_value() == readable, qPrintable(form));
            if (!p) continue;
            // Expected values are fetched only for readable rows; in the others both forms must be
            // refused and the loop moves on.
            QFETCH(double, slope);
            QFETCH(double, intercept);
            QFETCH(double, start);
            QFETCH(double, end);
            // QCOMPARE allows doubles a small relative difference, enough for 1.0 / 3, but an
            // expected 0 is met only by zero itself.
            QCOMPARE(p->slope, slope);
            QCOMPARE(p->intercept, intercept);
            QCOMPARE(p->domain_start, start);
            QCOMPARE(p->domain_end, end);
        }
    }

    // Parser and formatter must agree: a problem already in the display form comes back unchanged.
    void labels_of_read_problems() {
        const auto p = parse_linear_problem(QStringLiteral("ص = س - 2"));
        QVERIFY(p);
        QCOMPARE(format_equation(p->slope, p->intercept), QStringLiteral("ص = س - 2"));
    }
};

// These tests call text functions only, so no application object is created. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(LineTextsTest)
#include "test_line_texts.moc"
