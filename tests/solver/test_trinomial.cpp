// Factorising quadratic trinomials: the pair searches, perfect squares, the ac method with
// its split, grouping and common bracket, and the refusals.
#include <QtTest>

#include "algebra_test_support.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::testing;

// Feeds quadratic trinomials to the solution engine and holds the resulting steps, answers,
// coloured marks and refusal texts against tables of expected values. Qt Test pairs a slot with
// the _data slot of the same name, fills the table first and then runs the check once per row, so
// the two names must change together. The checks reach the engine through solve(), which wraps the
// input as a problem. In the long table a leading coefficient of 1 lets the number pair give the
// factors at once, while other coefficients go through splitting and grouping first.
class TestTrinomial : public QObject {
    Q_OBJECT

private:
    // Builds a fresh engine for every call, so no row can depend on what an earlier one left
    // behind. The Arabic default matters to the highlight and refusal tables, whose rows name no
    // language but expect Arabic text.
    static Solution solve(const QString& input, const QString& language = "ar") {
        return solver::SolutionEngine().solve(
            make_problem(input, "algebra", "trinomial", {}, language));
    }

private slots:
    // op | before | between | after | value | explanation | highlights | note | formula |
    // animation, one line per step.
    void worked_examples_data() {
        // Columns have to exist before the first newRow, and the values streamed into a row must
        // follow their order and types: input, language, list of steps, final answer.
        add_worked_example_columns();
        // clang-format off
        QTest::newRow("pair found at the second divisor") << "x**2 + 5*x + 6" << "ar"
            << QStringList{
                   "start | x**2 + 5*x + 6 |  |  |  | المثال: س² + 5س + 6 |  |  |  | write_equation",
                   "identify | x**2 + 5*x + 6 |  |  |  | نبحث عن عددين حاصل ضربهما 6 ومجموعهما 5، وهما: 2، 3 |  |  |  | highlight",
                   "result |  |  | (x + 2)*(x + 3) |  | إذن: س² + 5س + 6 = (س + 2)·(س + 3) |  |  |  | final_answer",
                   "final |  |  | (x + 2)*(x + 3) |  | إذن تحليل المقدار هو: (س + 2)·(س + 3) |  |  |  | final_answer",
               }
            << "(x + 2)*(x + 3)";
        // A negative product needs numbers of opposite sign: 2 · (-3) = -6 and 2 + (-3) = -1. The
        // explanation lists 2 first but the factored form starts with (x - 3), so the order of the
        // pair doesn't fix the order of the factors.
        QTest::newRow("a negative constant") << "x**2 - x - 6" << "ar"
            << QStringList{
                   "start | x**2 - x - 6 |  |  |  | المثال: س² - س - 6 |  |  |  | write_equation",
                   "identify | x**2 - x - 6 |  |  |  | نبحث عن عددين حاصل ضربهما -6 ومجموعهما -1، وهما: 2، -3 |  |  |  | highlight",
                   "result |  |  | (x - 3)*(x + 2) |  | إذن: س² - س - 6 = (س - 3)·(س + 2) |  |  |  | final_answer",
                   "final |  |  | (x - 3)*(x + 2) |  | إذن تحليل المقدار هو: (س - 3)·(س + 2) |  |  |  | final_answer",
               }
            << "(x - 3)*(x + 2)";
        // Here 3 · 3 = 9 and 3 + 3 = 6, so both brackets are equal and fold into one power. The
        // explanation spells out the repeated bracket before the square; the after field holds the
        // square alone.
        QTest::newRow("perfect square of numbers") << "x**2 + 6*x + 9" << "ar"
            << QStringList{
                   "start | x**2 + 6*x + 9 |  |  |  | المثال: س² + 6س + 9 |  |  |  | write_equation",
                   "identify | x**2 + 6*x + 9 |  |  |  | نبحث عن عددين حاصل ضربهما 9 ومجموعهما 6، وهما: 3، 3 |  |  |  | highlight",
                   "result |  |  | (x + 3)**2 |  | إذن: س² + 6س + 9 = (س + 3)(س + 3) = (س + 3)² |  |  |  | final_answer",
                   "final |  |  | (x + 3)**2 |  | إذن تحليل المقدار هو: (س + 3)² |  |  |  | final_answer",
               }
            << "(x + 3)**2";
        // The positive product 9 with the negative sum -6 makes both numbers negative. The result
        // step keeps the raw form (x + -3)**2 in its after field, while its explanation and the
        // final step show x - 3; the comparison text has to keep that difference.
        QTest::newRow("perfect square with a minus") << "x**2 - 6*x + 9" << "ar"
            << QStringList{
                   "start | x**2 - 6*x + 9 |  |  |  | المثال: س² - 6س + 9 |  |  |  | write_equation",
                   "identify | x**2 - 6*x + 9 |  |  |  | نبحث عن عددين حاصل ضربهما 9 ومجموعهما -6، وهما: -3، -3 |  |  |  | highlight",
                   "result |  |  | (x + -3)**2 |  | إذن: س² - 6س + 9 = (س - 3)(س - 3) = (س - 3)² |  |  |  | final_answer",
                   "final |  |  | (x - 3)**2 |  | إذن تحليل المقدار هو: (س - 3)² |  |  |  | final_answer",
               }
            << "(x - 3)**2";
        // With a second letter the pair consists of monomials: (-3y) · (-3y) = 9y² and -3y - 3y =
        // -6y. This row also expects a simplify step, absent from the numeric squares, which
        // writes the middle term as 2·(x)·(3y); that step fills its explanation but no expression
        // field.
        QTest::newRow("perfect square of monomials") << "x**2 - 6*x*y + 9*y**2" << "ar"
            << QStringList{
                   "start | x**2 - 6*x*y + 9*y**2 |  |  |  | المثال: س² - 6س ص + 9ص² |  |  |  | write_equation",
                   "identify | x**2 - 6*x*y + 9*y**2 |  |  |  | نبحث عن عددين حاصل ضربهما 9ص² ومجموعهما -6ص، وهما: -3ص، -3ص |  |  |  | highlight",
                   "simplify |  |  |  |  | نلاحظ أنه مربع كامل: س² - 2·(س)·(3ص) + (3ص)² |  |  |  | simplify",
                   "result |  |  | (x + -3*y)**2 |  | إذن: س² - 6س ص + 9ص² = (س - 3ص)² |  |  |  | final_answer",
                   "final |  |  | (x - 3*y)**2 |  | إذن تحليل المقدار هو: (س - 3ص)² |  |  |  | final_answer",
               }
            << "(x - 3*y)**2";
        // A missing middle term counts as a sum of 0, so the ordinary pair search still applies: 2
        // · (-2) = -4 and 2 + (-2) = 0. No separate identity step is expected.
        QTest::newRow("difference of squares") << "x**2 - 4" << "ar"
            << QStringList{
                   "start | x**2 - 4 |  |  |  | المثال: س² - 4 |  |  |  | write_equation",
                   "identify | x**2 - 4 |  |  |  | نبحث عن عددين حاصل ضربهما -4 ومجموعهما 0، وهما: 2، -2 |  |  |  | highlight",
                   "result |  |  | (x - 2)*(x + 2) |  | إذن: س² - 4 = (س - 2)·(س + 2) |  |  |  | final_answer",
                   "final |  |  | (x - 2)*(x + 2) |  | إذن تحليل المقدار هو: (س - 2)·(س + 2) |  |  |  | final_answer",
               }
            << "(x - 2)*(x + 2)";
        // The pair must multiply to 2 × 3 = 6, not to the constant 3, and add up to 7, which gives
        // 1 and 6. The groups 2x² + x and 6x + 3 then yield x(2x + 1) and 3(2x + 1). The step that
        // takes the common bracket out carries the marks, and its note repeats the line before it
        // so that both brackets can be coloured there. The final answer lists the factors in the
        // opposite order to that step.
        QTest::newRow("ac method") << "2*x**2 + 7*x + 3" << "ar"
            << QStringList{
                   "start | 2*x**2 + 7*x + 3 |  |  |  | المثال: 2س² + 7س + 3 |  |  |  | write_equation",
                   "identify | 2*x**2 + 7*x + 3 |  |  |  | نبحث عن عددين حاصل ضربهما 2 × 3 = 6 ومجموعهما 7، وهما: 1، 6 |  |  |  | highlight",
                   "simplify |  |  | 2*x**2 + 1*x + 6*x + 3 |  | نفك الحد الأوسط: 2س² + 1س + 6س + 3 |  |  |  | simplify",
                   "identify |  |  | (2·x² + 1·x) + (6·x + 3) |  | بالتجميع: = (2·س² + 1·س) + (6·س + 3) |  |  |  | highlight",
                   "result |  |  | x(2*x + 1) + 3(2*x + 1) |  | = س(2س + 1) + 3(2س + 1) |  |  |  | final_answer",
                   "result |  |  | (2*x + 1)(x + 3) |  | نأخذ العامل المشترك: = (2س + 1)(س + 3) | (2*x + 1)@0@1;(2*x + 1)@1@1 | x(2*x + 1) + 3(2*x + 1) |  | final_answer",
                   "final |  |  | (x + 3)*(2*x + 1) |  | إذن تحليل المقدار هو: (س + 3)·(2س + 1) |  |  |  | final_answer",
               }
            << "(x + 3)*(2*x + 1)";
        // Both numbers are negative, -1 and -6. The second group -6x + 3 has to give up -3 rather
        // than 3, since only then does it leave the same bracket 2x - 1 as the first. The after
        // field keeps "+ -3(", whereas the Arabic explanation reads "- 3(".
        QTest::newRow("ac method with a sign flip") << "2*x**2 - 7*x + 3" << "ar"
            << QStringList{
                   "start | 2*x**2 - 7*x + 3 |  |  |  | المثال: 2س² - 7س + 3 |  |  |  | write_equation",
                   "identify | 2*x**2 - 7*x + 3 |  |  |  | نبحث عن عددين حاصل ضربهما 2 × 3 = 6 ومجموعهما -7، وهما: -1، -6 |  |  |  | highlight",
                   "simplify |  |  | 2*x**2 + -1*x + -6*x + 3 |  | نفك الحد الأوسط: 2س² + -1س + -6س + 3 |  |  |  | simplify",
                   "identify |  |  | (2·x² + -1·x) + (-6·x + 3) |  | بالتجميع: = (2·س² + -1·س) + (-6·س + 3) |  |  |  | highlight",
                   "result |  |  | x(2*x - 1) + -3(2*x - 1) |  | = س(2س - 1) - 3(2س - 1) |  |  |  | final_answer",
                   "result |  |  | (2*x - 1)(x - 3) |  | نأخذ العامل المشترك: = (2س - 1)(س - 3) | (2*x - 1)@0@1;(2*x - 1)@1@1 | x(2*x - 1) + -3(2*x - 1) |  | final_answer",
                   "final |  |  | (x - 3)*(2*x - 1) |  | إذن تحليل المقدار هو: (س - 3)·(2س - 1) |  |  |  | final_answer",
               }
            << "(x - 3)*(2*x - 1)";
        // The product is 6 × (-12i²) = -72i² and the sum is -i, met by 8i and -9i. Grouping gives
        // 2m(4i + 3m) and -3i(4i + 3m). The final form turns (-3i + 2m) into -(3i - 2m), so a
        // leading minus stands outside the brackets there. The letter i is an ordinary variable:
        // its square stays i².
        QTest::newRow("ac method with monomials") << "6*m**2 - m*i - 12*i**2" << "ar"
            << QStringList{
                   "start | 6*m**2 - m*i - 12*i**2 |  |  |  | المثال: 6م² - م ي - 12ي² |  |  |  | write_equation",
                   "identify | 6*m**2 - m*i - 12*i**2 |  |  |  | نبحث عن عددين حاصل ضربهما 6 × -12ي² = -72ي² ومجموعهما -ي، وهما: 8ي، -9ي |  |  |  | highlight",
                   "simplify |  |  | 6*m**2 + 8*i*m + -9*i*m + -12*i**2 |  | نفك الحد الأوسط: 6م² + 8ي م + -9ي م + -12ي² |  |  |  | simplify",
                   "identify |  |  | (6·m² + 8*i·m) + (-9*i·m + -12*i**2) |  | بالتجميع: = (6·م² + 8ي·م) + (-9ي·م + -12ي²) |  |  |  | highlight",
                   "result |  |  | 2*m(4*i + 3*m) + -3*i(4*i + 3*m) |  | = 2م(4ي + 3م) - 3ي(4ي + 3م) |  |  |  | final_answer",
                   "result |  |  | (4*i + 3*m)(-3*i + 2*m) |  | نأخذ العامل المشترك: = (4ي + 3م)(-3ي + 2م) | (4*i + 3*m)@0@1;(4*i + 3*m)@1@1 | 2*m(4*i + 3*m) + -3*i(4*i + 3*m) |  | final_answer",
                   "final |  |  | -(3*i - 2*m)*(4*i + 3*m) |  | إذن تحليل المقدار هو: -(3ي - 2م)·(4ي + 3م) |  |  |  | final_answer",
               }
            << "-(3*i - 2*m)*(4*i + 3*m)";
        // Same input as the sign flip row, so the expression fields must not change with the
        // language, only the explanations. The opening line still expects Arabic letters, while
        // the later explanations use x and keep "+ -3(" unsmoothed.
        QTest::newRow("in English") << "2*x**2 - 7*x + 3" << "en"
            << QStringList{
                   "start | 2*x**2 - 7*x + 3 |  |  |  | Example: 2س² - 7س + 3 |  |  |  | write_equation",
                   "identify | 2*x**2 - 7*x + 3 |  |  |  | Find two numbers whose product is 2 × 3 = 6 and sum is -7: -1, -6 |  |  |  | highlight",
                   "simplify |  |  | 2*x**2 + -1*x + -6*x + 3 |  | Split the middle term: 2*x**2 + -1*x + -6*x + 3 |  |  |  | simplify",
                   "identify |  |  | (2·x² + -1·x) + (-6·x + 3) |  | By grouping: = (2·x² + -1·x) + (-6·x + 3) |  |  |  | highlight",
                   "result |  |  | x(2*x - 1) + -3(2*x - 1) |  | = x(2*x - 1) + -3(2*x - 1) |  |  |  | final_answer",
                   "result |  |  | (2*x - 1)(x - 3) |  | Take the common factor: = (2*x - 1)(x - 3) | (2*x - 1)@0@1;(2*x - 1)@1@1 | x(2*x - 1) + -3(2*x - 1) |  | final_answer",
                   "final |  |  | (x - 3)*(2*x - 1) |  | So the factorization is: (x - 3)*(2*x - 1) |  |  |  | final_answer",
               }
            << "(x - 3)*(2*x - 1)";
        // The pair is 1 and 11, since 1 · 11 = 11 and 1 + 11 = 12. Dropping a coefficient of 1 by
        // plain text matching would also bite into 11*x and leave 1x, which this row would expose.
        // The second group has the common factor 1, written out as 1(11x + 1) so that it can
        // become the 1 in x + 1.
        QTest::newRow("a factor of eleven keeps its digits") << "11*x**2 + 12*x + 1" << "ar"
            << QStringList{
                   "start | 11*x**2 + 12*x + 1 |  |  |  | المثال: 11س² + 12س + 1 |  |  |  | write_equation",
                   "identify | 11*x**2 + 12*x + 1 |  |  |  | نبحث عن عددين حاصل ضربهما 11 × 1 = 11 ومجموعهما 12، وهما: 1، 11 |  |  |  | highlight",
                   "simplify |  |  | 11*x**2 + 1*x + 11*x + 1 |  | نفك الحد الأوسط: 11س² + 1س + 11س + 1 |  |  |  | simplify",
                   "identify |  |  | (11·x² + 1·x) + (11·x + 1) |  | بالتجميع: = (11·س² + 1·س) + (11·س + 1) |  |  |  | highlight",
                   "result |  |  | x(11*x + 1) + 1(11*x + 1) |  | = س(11س + 1) + 1(11س + 1) |  |  |  | final_answer",
                   "result |  |  | (11*x + 1)(x + 1) |  | نأخذ العامل المشترك: = (11س + 1)(س + 1) | (11*x + 1)@0@1;(11*x + 1)@1@1 | x(11*x + 1) + 1(11*x + 1) |  | final_answer",
                   "final |  |  | (x + 1)*(11*x + 1) |  | إذن تحليل المقدار هو: (س + 1)·(11س + 1) |  |  |  | final_answer",
               }
            << "(x + 1)*(11*x + 1)";
        // clang-format on
    }
    void worked_examples() { QIRVANO_CHECK_WORKED_EXAMPLE(solve, "trinomial", factors_multiplied_out); }

    // What the board colours, read in the step's displayed note ("start:text" per mark).
    void highlights_select_data() {
        add_highlight_columns();
        // The 6 counts steps from one: the sixth of the seven steps is the one with marks. Offsets
        // count from zero in the displayed note, where the first bracket follows a single letter
        // and the second opens at 13, right after the 3.
        QTest::newRow("the common bracket twice")
            << "2*x**2 + 7*x + 3" << 6 << QStringList{"1:(2س + 1)", "13:(2س + 1)"};
        // The second mark moves from 13 to 14 because the note shows "+ -3(" and the minus takes
        // one more character.
        QTest::newRow("after a negative factor")
            << "2*x**2 - 7*x + 3" << 6 << QStringList{"1:(2س - 1)", "14:(2س - 1)"};
    }
    void highlights_select() { QIRVANO_CHECK_HIGHLIGHT_ROW(solve); }

    void failures_data() {
        add_refusal_columns();
        QTest::newRow("nothing typed") << ""
                                       << "أدخل مقدارًا ثلاثيًا تربيعيًا";
        // The product would be 1 and the sum 0, but 1 and 1 add up to 2, and -1 and -1 to -2, so
        // no whole numbers fit.
        QTest::newRow("no pair for a sum of squares") << "x**2 + 1"
                                                      << "لا يمكن تحليل هذا المقدار";
        // Unlike a missing middle term, a missing constant is refused, even though x(x + 3)
        // exists; the message is the one used when no pair is found.
        QTest::newRow("no constant term") << "x**2 + 3*x"
                                          << "لا يمكن تحليل هذا المقدار";
        // Degree 1 gets the message that this is no quadratic trinomial, distinct from a quadratic
        // that cannot be factorised.
        QTest::newRow("linear") << "2*x + 1"
                                << "هذا ليس مقدارًا ثلاثيًا تربيعيًا";
        QTest::newRow("cubic") << "x**3 + x"
                               << "هذا ليس مقدارًا ثلاثيًا تربيعيًا";
        // The open bracket stops the input from being read at all, and the message must repeat the
        // typed text unchanged.
        QTest::newRow("unreadable") << "(x+"
                                    << "تعذر تحليل التعبير: (x+";
    }
    void failures() { QIRVANO_CHECK_REFUSAL(solve, "trinomial"); }
};

QTEST_GUILESS_MAIN(TestTrinomial)
#include "test_trinomial.moc"
