// Factorising by a common factor or a common bracket: the steps, the marks that keep the
// bracket, its multipliers and the leftovers in one colour each, and the refusals.
#include <QtTest>

#include "algebra_test_support.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::testing;

// Worked examples compare whole step lists, the highlight rows check where the marks land in the
// displayed text, and the refusal rows check the messages. The shared column layouts and
// comparisons come from the support headers, so each row must supply its values in the order those
// headers expect.
class TestCommonFactor : public QObject {
    Q_OBJECT

private:
    // Declared under plain "private:", not among the slots, so Qt Test does not run it as a test.
    // The macros below receive it by name and use it to solve a row's input; Arabic is the
    // language unless a row says otherwise.
    static Solution solve(const QString& input, const QString& language = "ar") {
        return solver::SolutionEngine().solve(
            make_problem(input, "algebra", "factor", {}, language));
    }

private slots:
    // op | before | between | after | value | explanation | highlights | note | formula |
    // animation, one line per step.
    void worked_examples_data() {
        // Row values follow this order: input, language, steps, final answer. A highlight inside a
        // step reads text@occurrence@colour, with occurrences counted from 0. In "4*x + 8 = 4 (x +
        // 2)", 4@1@0 is therefore the second 4, the one taken outside the bracket, in colour 0.
        add_worked_example_columns();
        // clang-format off
        QTest::newRow("numbers only in common") << "4*x + 8" << "ar"
            << QStringList{
                   "start | 4*x + 8 |  |  |  | المثال: 4س + 8 |  |  |  | write_equation",
                   "identify | 4*x + 8 |  | 4 |  | نحدّد العامل المشترك الأكبر بين 4 و8، وهو 4. | 4@0@0;8@0@0 | 4*x + 8 |  | highlight",
                   "result |  |  | 4 (x + 2) |  | نُخرج 4 عاملًا مشتركًا خارج القوس، ثم نكتب ناتج قسمة كل حد عليه داخل القوس: 4(س + 2) | 4@0@0;8@0@0;4@1@0 | 4*x + 8 = 4 (x + 2) |  | final_answer",
                   "final |  |  | 4 (x + 2) |  | إِذَنْ التحليل هو: 4(س + 2) |  | 4*x + 8 = 4 (x + 2) |  | final_answer",
               }
            << "4*(x + 2)";
        // The second term is marked as -x although the note writes "- x" with a blank, so the
        // search for a mark has to tolerate that blank. Dividing by x leaves x and -1 in the
        // bracket.
        QTest::newRow("a common variable") << "x**2 - x" << "ar"
            << QStringList{
                   "start | x**2 - x |  |  |  | المثال: س² - س |  |  |  | write_equation",
                   "identify | x**2 - x |  | x |  | نحدّد العامل المشترك الأكبر بين س² و - س، وهو س. | x**2@0@0;-x@0@0 | x**2 - x |  | highlight",
                   "result |  |  | x (x - 1) |  | نُخرج س عاملًا مشتركًا خارج القوس، ثم نكتب ناتج قسمة كل حد عليه داخل القوس: س(س - 1) | x@0@0;x@1@0;x@2@0 | x**2 - x = x (x - 1) |  | final_answer",
                   "final |  |  | x (x - 1) |  | إِذَنْ التحليل هو: س(س - 1) |  | x**2 - x = x (x - 1) |  | final_answer",
               }
            << "x*(x - 1)";
        // When the first term is negative the factor takes the minus sign, so the bracket opens
        // with a positive term: -4*x / -4 = x and -8 / -4 = 2.
        QTest::newRow("a negative first term") << "-4*x - 8" << "ar"
            << QStringList{
                   "start | -4*x - 8 |  |  |  | المثال: -4س - 8 |  |  |  | write_equation",
                   "identify | -4*x - 8 |  | -4 |  | نحدّد العامل المشترك الأكبر بين -4 و-8، وهو -4. | -4@0@0;-8@0@0 | -4*x - 8 |  | highlight",
                   "result |  |  | -4 (x + 2) |  | نُخرج -4 عاملًا مشتركًا خارج القوس، ثم نكتب ناتج قسمة كل حد عليه داخل القوس: -4(س + 2) | -4@0@0;-8@0@0;-4@1@0 | -4*x - 8 = -4 (x + 2) |  | final_answer",
                   "final |  |  | -4 (x + 2) |  | إِذَنْ التحليل هو: -4(س + 2) |  | -4*x - 8 = -4 (x + 2) |  | final_answer",
               }
            << "-4*(x + 2)";
        // The numbers give gcd(6, 9) = 3 and the variable its lower power, so the factor is 3*x
        // and the bracket holds 6*x**2 / 3*x = 2*x and 9*x / 3*x = 3. The sentences change to
        // English, but the formulas inside them keep the Arabic letters.
        QTest::newRow("number and variable in English") << "6*x**2 + 9*x" << "en"
            << QStringList{
                   "start | 6*x**2 + 9*x |  |  |  | Example: 6س² + 9س |  |  |  | write_equation",
                   "identify | 6*x**2 + 9*x |  | 3*x |  | Identify the greatest common factor of 6س² و 9س: 3س. | 6*x**2@0@0;9*x@0@0 | 6*x**2 + 9*x |  | highlight",
                   "result |  |  | 3*x (2*x + 3) |  | 6س² + 9س = 3س(2س + 3) | 3*x@0@0 | 6*x**2 + 9*x = 3*x (2*x + 3) |  | final_answer",
                   "final |  |  | 3*x (2*x + 3) |  | So the factorization is: 3س(2س + 3) |  | 6*x**2 + 9*x = 3*x (2*x + 3) |  | final_answer",
               }
            << "3*x*(2*x + 3)";
        // The second bracket has no written multiplier, so 1 is left over from it; there is
        // nothing to colour for it until the result shows that 1. In the result k@4@1 is the fifth
        // k, because the first is the multiplier and the next three sit inside the brackets. The
        // final answer orders the factors differently from the result step.
        QTest::newRow("bracket found by the factorisation") << "k*(2*k-3) + (2*k-3)" << "ar"
            << QStringList{
                   "start | k*(2*k - 3) + (2*k - 3) |  |  |  | المثال: ك·(2ك - 3) + (2ك - 3) | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1 | k*(2*k - 3) + (2*k - 3) |  | write_equation",
                   "identify | k*(2*k - 3) + (2*k - 3) |  | (2*k - 3) |  | نلاحظ أن القوس (2ك - 3) يتكرر في الحدين، إذن هو العامل المشترك | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1 | k*(2*k - 3) + (2*k - 3) |  | highlight",
                   "result |  |  | (2*k - 3)(k + 1) |  | نأخذ القوس المشترك (2ك - 3) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول ك ومن الحد الثاني 1 | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1;(2*k - 3)@2@0;k@4@1;1@0@2 | k*(2*k - 3) + (2*k - 3) = (2*k - 3)(k + 1) |  | final_answer",
               }
            << "(k + 1)*(2*k - 3)";
        // The leftovers x and 1 form (x + 1), the same as the common bracket, so an extra step
        // writes the square. The multiplier is marked 1@1@2 because occurrence 0 of "1" lies
        // inside the first bracket; taking the first match would colour the wrong digit.
        QTest::newRow("identical factors written as a square") << "x*(x+1)+1*(x+1)" << "ar"
            << QStringList{
                   "start | x*(x + 1)+1*(x + 1) |  |  |  | المثال: س·(س + 1)+1·(س + 1) | (x + 1)@0@0;(x + 1)@1@0;x@0@1;1@1@2 | x*(x + 1)+1*(x + 1) |  | write_equation",
                   "identify | x*(x + 1)+1*(x + 1) |  | (x + 1) |  | نلاحظ أن القوس (س + 1) يتكرر في الحدين، إذن هو العامل المشترك | (x + 1)@0@0;(x + 1)@1@0;x@0@1;1@1@2 | x*(x + 1)+1*(x + 1) |  | highlight",
                   "result |  |  | (x + 1)(x + 1) |  | نأخذ القوس المشترك (س + 1) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول س ومن الحد الثاني 1 | (x + 1)@0@0;(x + 1)@1@0;x@0@1;1@1@2;(x + 1)@2@0;(x + 1)@3@0;x@4@1;1@4@2 | x*(x + 1)+1*(x + 1) = (x + 1)(x + 1) |  | final_answer",
                   "final |  |  | (x + 1)**2 |  | بما أن العاملين متطابقان وكلاهما (س + 1)، نكتبهما على صورة مربع: (س + 1)² | (x + 1)@0@0 | (x + 1)**2 |  | final_answer",
               }
            << "(x + 1)**2";
        // Leftovers keep the order of the terms, giving (2 + x). The standard form is (x + 2), so
        // a simplify step and a closing step are added to show the rewriting.
        QTest::newRow("leftovers rewritten in standard form") << "2*(a+b)+x*(a+b)" << "ar"
            << QStringList{
                   "start | 2*(a + b)+x*(a + b) |  |  |  | المثال: 2·(أ + ب)+س·(أ + ب) | (a + b)@0@0;(a + b)@1@0;2@0@1;x@0@2 | 2*(a + b)+x*(a + b) |  | write_equation",
                   "identify | 2*(a + b)+x*(a + b) |  | (a + b) |  | نلاحظ أن القوس (أ + ب) يتكرر في الحدين، إذن هو العامل المشترك | (a + b)@0@0;(a + b)@1@0;2@0@1;x@0@2 | 2*(a + b)+x*(a + b) |  | highlight",
                   "result |  |  | (a + b)(2 + x) |  | نأخذ القوس المشترك (أ + ب) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول 2 ومن الحد الثاني س | (a + b)@0@0;(a + b)@1@0;2@0@1;x@0@2;(a + b)@2@0;2@1@1;x@1@2 | 2*(a + b)+x*(a + b) = (a + b)(2 + x) |  | final_answer",
                   "simplify |  |  | (a + b)*(x + 2) |  | نعيد ترتيب الناتج بالشكل المدرسي: (أ + ب)·(س + 2) | (a + b)@0@0 | (a + b)*(x + 2) |  | final_answer",
                   "final |  |  | (a + b)*(x + 2) |  | إِذَنْ تحليل المقدار هو: (أ + ب)·(س + 2) | (a + b)@0@0 | (a + b)*(x + 2) |  | final_answer",
               }
            << "(a + b)*(x + 2)";
        // The marks on the input take 5 without its sign, while the leftover carries it as -5. The
        // bracket (3 + -5) is a plain number, so the simplify step collapses the product to -2*(x
        // + 1).
        QTest::newRow("multipliers around a minus sign") << "3*(x+1)-5*(x+1)" << "ar"
            << QStringList{
                   "start | 3*(x + 1)-5*(x + 1) |  |  |  | المثال: 3·(س + 1)-5·(س + 1) | (x + 1)@0@0;(x + 1)@1@0;3@0@1;5@0@2 | 3*(x + 1)-5*(x + 1) |  | write_equation",
                   "identify | 3*(x + 1)-5*(x + 1) |  | (x + 1) |  | نلاحظ أن القوس (س + 1) يتكرر في الحدين، إذن هو العامل المشترك | (x + 1)@0@0;(x + 1)@1@0;3@0@1;5@0@2 | 3*(x + 1)-5*(x + 1) |  | highlight",
                   "result |  |  | (x + 1)(3 + -5) |  | نأخذ القوس المشترك (س + 1) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول 3 ومن الحد الثاني -5 | (x + 1)@0@0;(x + 1)@1@0;3@0@1;5@0@2;(x + 1)@2@0;3@1@1;-5@1@2 | 3*(x + 1)-5*(x + 1) = (x + 1)(3 + -5) |  | final_answer",
                   "simplify |  |  | -2*(x + 1) |  | نعيد ترتيب الناتج بالشكل المدرسي: -2·(س + 1) | (x + 1)@0@0 | -2*(x + 1) |  | final_answer",
                   "final |  |  | -2*(x + 1) |  | إِذَنْ تحليل المقدار هو: -2·(س + 1) | (x + 1)@0@0 | -2*(x + 1) |  | final_answer",
               }
            << "-2*(x + 1)";
        // Here the multipliers follow their brackets, and the first two steps colour the brackets
        // alone. The leftovers x and y get their colours in the result step, at their second
        // occurrence, which is the one inside the new bracket.
        QTest::newRow("bracket written before its multiplier") << "(a+b)*x + (a+b)*y" << "ar"
            << QStringList{
                   "start | (a + b)*x + (a + b)*y |  |  |  | المثال: (أ + ب)·س + (أ + ب)·ص | (a + b)@0@0;(a + b)@1@0 | (a + b)*x + (a + b)*y |  | write_equation",
                   "identify | (a + b)*x + (a + b)*y |  | (a + b) |  | نلاحظ أن القوس (أ + ب) يتكرر في الحدين، إذن هو العامل المشترك | (a + b)@0@0;(a + b)@1@0 | (a + b)*x + (a + b)*y |  | highlight",
                   "result |  |  | (a + b)(x + y) |  | نأخذ القوس المشترك (أ + ب) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول س ومن الحد الثاني ص | (a + b)@0@0;(a + b)@1@0;(a + b)@2@0;x@1@1;y@1@2 | (a + b)*x + (a + b)*y = (a + b)(x + y) |  | final_answer",
               }
            << "(a + b)*(x + y)";
        // The expression adds up to 5*x, yet the steps must still show both typed terms. The
        // explanation keeps 2 + 3 visible inside the bracket, while the step's formula and the
        // final answer use the sum 5.
        QTest::newRow("like terms merged by the reader") << "2*x + 3*x" << "ar"
            << QStringList{
                   "start | 2*x + 3*x |  |  |  | المثال: 2س + 3س |  |  |  | write_equation",
                   "identify | 2*x + 3*x |  | x |  | نحدّد العامل المشترك الأكبر بين 2س و 3س، وهو س. | 2*x@0@0;3*x@0@0 | 2*x + 3*x |  | highlight",
                   "result |  |  | x (5) |  | نُخرج س عاملًا مشتركًا خارج القوس، ثم نكتب ناتج قسمة كل حد عليه داخل القوس: س(2 + 3) | x@0@0;x@1@0;x@2@0 | 2*x + 3*x = x (5) |  | final_answer",
                   "final |  |  | x (5) |  | إِذَنْ التحليل هو: س(2 + 3) |  | 2*x + 3*x = x (5) |  | final_answer",
               }
            << "5*x";
        // The leftovers are -k and -1, and -k + -1 = -(k + 1), so the simplify step moves the
        // minus sign in front of the product. The bracket (2*k - 3) stays as typed instead of
        // being turned into (3 - 2*k) to absorb the sign.
        QTest::newRow("a negative factorisation keeps its bracket") << "-k*(2*k-3) - (2*k-3)" << "ar"
            << QStringList{
                   "start | -k*(2*k - 3) - (2*k - 3) |  |  |  | المثال: -ك·(2ك - 3) - (2ك - 3) | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1 | -k*(2*k - 3) - (2*k - 3) |  | write_equation",
                   "identify | -k*(2*k - 3) - (2*k - 3) |  | (2*k - 3) |  | نلاحظ أن القوس (2ك - 3) يتكرر في الحدين، إذن هو العامل المشترك | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1 | -k*(2*k - 3) - (2*k - 3) |  | highlight",
                   "result |  |  | (2*k - 3)(-k + -1) |  | نأخذ القوس المشترك (2ك - 3) عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول -ك ومن الحد الثاني -1 | (2*k - 3)@0@0;(2*k - 3)@1@0;k@0@1;(2*k - 3)@2@0;-k@1@1;-1@0@2 | -k*(2*k - 3) - (2*k - 3) = (2*k - 3)(-k + -1) |  | final_answer",
                   "simplify |  |  | -(k + 1)*(2*k - 3) |  | نعيد ترتيب الناتج بالشكل المدرسي: -(ك + 1)·(2ك - 3) | (2*k - 3)@0@0 | -(k + 1)*(2*k - 3) |  | final_answer",
                   "final |  |  | -(k + 1)*(2*k - 3) |  | إِذَنْ تحليل المقدار هو: -(ك + 1)·(2ك - 3) | (2*k - 3)@0@0 | -(k + 1)*(2*k - 3) |  | final_answer",
               }
            << "-(k + 1)*(2*k - 3)";
        // clang-format on
    }
    void worked_examples() { QIRVANO_CHECK_WORKED_EXAMPLE(solve, "factor", factors_multiplied_out); }

    // What the board colours, read in the step's displayed note ("start:text" per mark).
    void highlights_select_data() {
        // Each row gives the input, the number of the step counted from 1, and the expected marks.
        // Positions count characters of the displayed note with Arabic letters, not of the formula
        // behind it, so a change of spacing or of the multiplication sign shifts them.
        add_highlight_columns();
        // The displayed text is "س² - س": the minus is character 3, and the mark covers the sign,
        // the blank and the letter.
        QTest::newRow("a minus term found with its blank")
            << "x**2 - x" << 2 << QStringList{"0:س²", "3:- س"};
        QTest::newRow("the factor on both sides of the result")
            << "x**2 - x" << 3 << QStringList{"0:س", "5:س", "9:س"};
        // The multiplication dot takes one character and each bracket eight, so the brackets start
        // at 2, 13 and 24, and the leftovers at 33 and 37. The expected list follows the order of
        // the step's marks, not the position in the text.
        QTest::newRow("bracket, multiplier and leftovers")
            << "k*(2*k-3) + (2*k-3)" << 3
            << QStringList{"2:(2ك - 3)", "13:(2ك - 3)", "0:ك", "24:(2ك - 3)", "33:ك", "37:1"};
        // The second factor of the result is marked whole at 29 and again in parts at 30 and 34,
        // so marks may overlap. The leftovers have to be found inside a bracket that reads exactly
        // like the common one.
        QTest::newRow("leftovers that read like the bracket")
            << "x*(x+1)+1*(x+1)" << 3 << QStringList{"2:(س + 1)",  "12:(س + 1)", "0:س",  "10:1",
                                                     "22:(س + 1)", "29:(س + 1)", "30:س", "34:1"};
        // The minus sits at character 9 and stays uncoloured; the mark begins at the 5 after it.
        QTest::newRow("multipliers stop at the minus sign")
            << "3*(x+1)-5*(x+1)" << 1 << QStringList{"2:(س + 1)", "12:(س + 1)", "0:3", "10:5"};
    }
    void highlights_select() { QIRVANO_CHECK_HIGHLIGHT_ROW(solve); }

    void failures_data() {
        add_refusal_columns();
        // Empty input gets a request to type something, not the message that nothing can be
        // factorised.
        QTest::newRow("nothing typed") << ""
                                       << "أدخل مقدارًا جبريًا لتحليله";
        // The terms x and 2 share no factor other than 1, and taking 1 outside would change
        // nothing.
        QTest::newRow("nothing in common") << "x + 2"
                                           << "لا يمكن تحليل هذا المقدار أكثر من ذلك";
        // x**2 + 1 has no rational roots, so it does not split into factors with rational
        // coefficients.
        QTest::newRow("already a product of primes") << "x**2 + 1"
                                                     << "لا يمكن تحليل هذا المقدار أكثر من ذلك";
        QTest::newRow("a lone number") << "7"
                                       << "لا يمكن تحليل هذا المقدار أكثر من ذلك";
        // A reading error quotes the input and stays distinct from "cannot be factorised", which
        // would wrongly suggest that the expression was understood.
        QTest::newRow("unreadable") << "(x+"
                                    << "تعذر تحليل التعبير: (x+";
    }
    void failures() { QIRVANO_CHECK_REFUSAL(solve, "factor"); }
};

QTEST_GUILESS_MAIN(TestCommonFactor)
#include "test_common_factor.moc"
