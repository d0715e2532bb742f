// What the page shows of the solver's records: display notation with whole numbers, no list
// brackets or stars, Arabic names of functions, types and statistics, one tick, and errors
// that quote the pupil's own text.
#include <QTest>

#include "../support/text_cases.h"
#include "utils/screen_text.h"

using namespace qirvano;

// Checks the text the page shows against exact expected strings. Each table slot has a partner
// ending in _data that Qt Test runs first, and the body then runs once per row; the other slots
// keep their pairs inline. Integral limits are covered both ways: one table expects them written
// as small figures, and another reads such figures back and rebuilds the same characters from
// them. The slots share no state, so a row can be added or moved freely.
class TestScreenText : public QObject {
    Q_OBJECT
private slots:
    // Each row holds the solver's text and then the exact text expected on the page. The shared
    // helper must add the columns before the first row is made.
    void shown_data() {
        test_support::add_text_columns();
        QTest::newRow("implicit product before a bracket") << u"4*(x + 2)"_qs << u"4(س + 2)"_qs;
        QTest::newRow("coefficient") << u"2*x"_qs << u"2س"_qs;
        QTest::newRow("brackets side by side") << u"(x - 3)*(x + 3)"_qs << u"(س - 3)(س + 3)"_qs;
        QTest::newRow("whole float") << u"9.00000000000000"_qs << u"9"_qs;
        QTest::newRow("trailing zeros") << u"2.50"_qs << u"2.5"_qs;
        QTest::newRow("float rounded to six places") << u"2.33333333333333"_qs << u"2.333333"_qs;
        QTest::newRow("list brackets and Arabic comma") << u"[2.0, 4.0, 6.0]"_qs << u"2، 4، 6"_qs;
        QTest::newRow("roots joined by the Arabic comma") << u"x = 2, 3"_qs << u"س = 2، 3"_qs;
        QTest::newRow("pi stays pi") << u"25*pi"_qs << u"25π"_qs;
        QTest::newRow("an English word keeps its letters") << u"area"_qs << u"area"_qs;
        QTest::newRow("sine by its Arabic name") << u"sin(x)"_qs << u"جا(س)"_qs;
        QTest::newRow("natural logarithm and constant") << u"log(x) + C"_qs << u"لوهـ(س) + ث"_qs;
        // Limits lose their empty fraction before they become small figures, so 0.0 and 3.0 turn
        // into a lowered 0 and a raised 3, and the braces go.
        QTest::newRow("definite integral limits") << u"∫_{0.0}^{3.0} 2*x dx"_qs << u"∫₀³ 2س دس"_qs;
        QTest::newRow("antiderivative values") << u"F(3.0) - F(0.0)"_qs << u"ف(3) - ف(0)"_qs;
        QTest::newRow("limit point")
            << u"lim_{x->1} (x**2 - 1)/(x - 1)"_qs << u"نها (س→1) (س² - 1)/(س - 1)"_qs;
        QTest::newRow("infinity") << u"oo"_qs << u"∞"_qs;
        QTest::newRow("sign of a value") << u"x**2*sign(x)/2 + C"_qs << u"س²إشارة(س)/2 + ث"_qs;
        QTest::newRow("hyperbolic names")
            << u"sinh(x) + cosh(x) + tanh(x)"_qs << u"جاز(س) + جتاز(س) + ظاز(س)"_qs;
        // The exponent 1/2 is not whole, so it stays in its bracket behind a caret. The next row's
        // -2 is whole and is raised together with its sign.
        QTest::newRow("power of a bracket") << u"x**(1/2)"_qs << u"س^(1/2)"_qs;
        QTest::newRow("negative whole power raised") << u"x**(-2) + 3"_qs << u"س⁻² + 3"_qs;
        QTest::newRow("Arabic prose untouched") << u"نجمع النتائج"_qs << u"نجمع النتائج"_qs;
        // Here 2*x follows a division. Closed up, it could be read as 1 divided by 2x, so a
        // multiplication sign is written instead.
        QTest::newRow("product after a divisor")
            << u"1 / 2*x + 1 / 3 = 1"_qs << u"1 / 2 × س + 1 / 3 = 1"_qs;
        QTest::newRow("the reader's spaced brackets closed up")
            << u"2*( x - 3 ) = 10"_qs << u"2(س - 3) = 10"_qs;
        QTest::newRow("the reader's spaced power closed up") << u"x ² - 9 = 0"_qs << u"س² - 9 = 0"_qs;
        QTest::newRow("the reader's spaced function closed up") << u"sin ( x )"_qs << u"جا(س)"_qs;
        // A root sign covers a single whole number without a bracket. The sum two rows below keeps
        // its bracket, as the root would otherwise seem to cover the first term alone.
        QTest::newRow("root of a whole number without its bracket")
            << u"x = -sqrt(2), sqrt(2), 2*sqrt(3)/3"_qs << u"س = -√2، √2، 2√3/3"_qs;
        QTest::newRow("cube root of a whole number") << u"x = 2**(1/3)"_qs << u"س = ∛2"_qs;
        QTest::newRow("root of a sum keeps its bracket") << u"sqrt(x + 1)"_qs << u"√(س + 1)"_qs;
        QTest::newRow("figures of one script")
            << u"المميز Δ = ب² - ٤أجـ = 1"_qs << u"المميز Δ = ب² - 4أجـ = 1"_qs;
    }
    void shown() { QIRVANO_COMPARE_TEXT_ROW(screen_text::shown); }

    // The one-line form of a definite integral's sign is read back, so that a surface can draw
    // its limits stacked.
    void limits_read_back_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("limits");  // lower and upper of each sign, in order
        QTest::newRow("whole limits") << u"∫₀³ 2س دس"_qs << QStringList{u"0"_qs, u"3"_qs};
        QTest::newRow("negative lower limit") << u"∫₋₁² س دس"_qs << QStringList{u"-1"_qs, u"2"_qs};
        QTest::newRow("decimal limits") << u"∫₀.₅¹.⁵ س دس"_qs << QStringList{u"0.5"_qs, u"1.5"_qs};
        QTest::newRow("many-figure upper limit")
            << u"∫₁¹²³ س"_qs << QStringList{u"1"_qs, u"123"_qs};
        // A dot belongs to a limit when a small figure follows it, as in 1.5 above. Here a space
        // follows, so the upper limit is 3 and the matched length ends before the dot.
        QTest::newRow("full stop after the sign is no figure")
            << u"∫₂³. س"_qs << QStringList{u"2"_qs, u"3"_qs};
        QTest::newRow("two signs")
            << u"∫₀¹ س + ∫₁² س"_qs << QStringList{u"0"_qs, u"1"_qs, u"1"_qs, u"2"_qs};
        QTest::newRow("indefinite integral") << u"∫ س² دس"_qs << QStringList{};
        // Small figures are limits only behind an integral sign; behind a letter they are an index
        // and a power, and nothing is reported.
        QTest::newRow("an exponent after a letter") << u"س₁²"_qs << QStringList{};
    }
    // Flattens the found limits into one list, lower before upper for each sign, so a missing or
    // extra sign also shows up as a different list length.
    void limits_read_back() {
        QFETCH(QString, text);
        QFETCH(QStringList, limits);
        QStringList read;
        for (const screen_text::ShownLimits& found : screen_text::shown_limits_in(text)) {
            // The start must point at the sign itself, because the second loop rebuilds the text
            // from that character on.
            QCOMPARE(text.mid(found.start, 1), u"∫"_qs);
            read << found.lower << found.upper;
        }
        QCOMPARE(read, limits);
        // And what it reads back is written the same way again.
        for (const screen_text::ShownLimits& found : screen_text::shown_limits_in(text))
            QCOMPARE(u"∫"_qs + screen_text::limits_in_small_figures(found.lower, found.upper),
                     text.mid(found.start, found.length));
    }

    void statistics_answer_in_arabic() {
        // The input has no mode entry, yet the expected text states between median and variance
        // that there is no mode. The variance 2.6666666666666665 rounds up to 2.666667 at six
        // places.
        QCOMPARE(
            screen_text::shown_answer(u"mean = 4.0, median = 4.0, variance = 2.6666666666666665, "
                                      u"std_dev = 1.632993161855452, n = 3"_qs,
                                      u"statistics"_qs),
            u"الوسط الحسابي = 4، الوسيط = 4، لا يوجد منوال، التباين = 2.666667، "
            u"الانحراف المعياري = 1.632993، عدد القيم = 3"_qs);
    }

    void one_tick() {
        QCOMPARE(screen_text::shown_verification(u"✓ الحل صحيح"_qs, true), u"✓ الحل صحيح"_qs);
        QCOMPARE(screen_text::shown_verification(u"✓"_qs, true), u"✓"_qs);
        QCOMPARE(screen_text::shown_verification(u"تعذر التحقق من الحل"_qs, false),
                 u"✗ تعذر التحقق من الحل"_qs);
        // A check that did not hold never reads as a pass, whatever its words begin with.
        QCOMPARE(screen_text::shown_verification(u"✓ الحل صحيح"_qs, false), u"✗ الحل صحيح"_qs);
        // A text that is only a tick becomes only a cross, with no space left behind it.
        QCOMPARE(screen_text::shown_verification(u"✓"_qs, false), u"✗"_qs);
    }

    void type_names() {
        QCOMPARE(screen_text::type_name(u"algebra"_qs), u"جبر"_qs);
        QCOMPARE(screen_text::type_name(u"word_problem"_qs), u"مسألة لفظية"_qs);
        // With the second argument true the English name is returned; the calls above omit it and
        // get the Arabic one.
        QCOMPARE(screen_text::type_name(u"calculus"_qs, true), u"Calculus"_qs);
    }

    void errors_quote_the_pupil() {
        // The message carries the rewritten expression, and the expected text has the pupil's own
        // input in its place.
        QCOMPARE(screen_text::shown_error(u"تعذر تحليل التعبير: مشتقةس **3 + 2*x"_qs,
                                          u"مشتقة س^3 + 2س"_qs),
                 u"تعذر تحليل التعبير: مشتقة س^3 + 2س"_qs);
        // This message quotes no expression but names the unknown x. Only that letter changes, and
        // the pupil's 1/س=2 is not added.
        QCOMPARE(
            screen_text::shown_error(
                u"تعذر حل المعادلة: المجهول x في مقام أو تحت جذر أو داخل دالة أو في أس"_qs, u"1/س=2"_qs),
            u"تعذر حل المعادلة: المجهول س في مقام أو تحت جذر أو داخل دالة أو في أس"_qs);
    }
};

QTEST_GUILESS_MAIN(TestScreenText)
#include "test_screen_text.moc"
