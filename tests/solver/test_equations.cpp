// The general equation route, the lesson-style linear steps and the routing of input
// without "=": steps field by field, final answers, verification and methods.
#include <QTest>

#include "solver/equations.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::solver;
using namespace qirvano::testing;

namespace {
// These two sub types ask for the lesson-style steps; an empty sub type takes the general route.
// The same equation can therefore appear below with two different step lists.
const QString BASIC = QStringLiteral("basic_equations");
const QString MULTI = QStringLiteral("multi_step_equations");
}  // namespace

// Covers the path from typed text to solution: rows that pin complete step lists, rows that pin
// answers, checks and method names, and rows for refusals. The last two groups call the routing
// function and the text splitters directly, since a mistake there is hard to recognise from a
// finished solution.
class TestEquations : public QObject {
    Q_OBJECT

private slots:
    // A step is one line of fields: operation, equation before, between and after, value,
    // explanation, highlights, note, formula and animation. Empty fields still keep their
    // separators, so a value that moves to a neighbouring field makes the row fail.
    void steps_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");

        // The constant goes first and the coefficient second: 11 - 3 = 8, then 8 ÷ 2 = 4. Each
        // step's "after" is the next step's "before", and the "between" field shows the operation
        // written out on both sides before it is worked out.
        QTest::newRow("2x + 3 = 11 general")
            << "2x + 3 = 11" << "" << "ar"
            << QStringList{
                   "start | 2*x + 3 = 11 |  | 2*x + 3 = 11 |  | لدينا المعادلة |  |  |  | write_equation",
                   "subtract | 2*x + 3 = 11 | 2*x + 3 - 3 = 11 - 3 | 2*x = 8 | 3 | الخطوة الأولى: التخلص من العدد 3 — نطرح 3 من طرفي المعادلة | 3 |  |  | subtract_both_sides",
                   "divide | 2*x = 8 | 2*x ÷ 2 = 8 ÷ 2 | x = 4 | 2 | الخطوة الثانية: التخلص من العدد 2 — نقسم طرفي المعادلة على 2 | 2 |  |  | divide_both_sides",
                   "final | x = 4 |  | x = 4 | 4 | إذن حل المعادلة هو: x = 4 |  |  |  | final_answer"}
            << "x = 4";
        // The same equation as the row above: equations, values and animations are identical, and
        // only the explanations change with the language.
        QTest::newRow("2x + 3 = 11 in English")
            << "2x + 3 = 11" << "" << "en"
            << QStringList{
                   "start | 2*x + 3 = 11 |  | 2*x + 3 = 11 |  | We have the equation |  |  |  | write_equation",
                   "subtract | 2*x + 3 = 11 | 2*x + 3 - 3 = 11 - 3 | 2*x = 8 | 3 | Step 1: remove 3 — subtract 3 from both sides | 3 |  |  | subtract_both_sides",
                   "divide | 2*x = 8 | 2*x ÷ 2 = 8 ÷ 2 | x = 4 | 2 | Step 2: remove 2 — divide both sides by 2 | 2 |  |  | divide_both_sides",
                   "final | x = 4 |  | x = 4 | 4 | The solution is: x = 4 |  |  |  | final_answer"}
            << "x = 4";
        // A result step is added because 7/2 has a short decimal form. The exact fraction is kept
        // in the "before" field and as the value of the final step, while the displayed answer is
        // 3.5.
        QTest::newRow("2x = 7 has a decimal step")
            << "2x = 7" << "" << "ar"
            << QStringList{
                   "start | 2*x = 7 |  | 2*x = 7 |  | لدينا المعادلة |  |  |  | write_equation",
                   "divide | 2*x = 7 | 2*x ÷ 2 = 7 ÷ 2 | x = 7/2 | 2 | الخطوة الأولى: التخلص من العدد 2 — نقسم طرفي المعادلة على 2 | 2 |  |  | divide_both_sides",
                   "result | x = 7/2 |  | x = 3.5 | 3.5 | أي: x = 3.5 |  |  |  | final_answer",
                   "final | x = 7/2 |  | x = 3.5 | 7/2 | إذن حل المعادلة هو: x = 3.5 |  |  |  | final_answer"}
            << "x = 3.5";
        // The coefficient of x is 1/2, so the solver multiplies by its reciprocal, 2, instead of
        // dividing by a fraction.
        QTest::newRow("x/2 = 3 multiplies by the reciprocal")
            << "x/2 = 3" << "" << "ar"
            << QStringList{
                   "start | x/2 = 3 |  | x/2 = 3 |  | لدينا المعادلة |  |  |  | write_equation",
                   "multiply | x/2 = 3 | x/2 × 2 = 3 × 2 | x = 6 | 2 | الخطوة الأولى: إلغاء القسمة — نضرب طرفي المعادلة في 2، وهو مقلوب معامل x | 2 |  |  | multiply_both_sides",
                   "final | x = 6 |  | x = 6 | 6 | إذن حل المعادلة هو: x = 6 |  |  |  | final_answer"}
            << "x = 6";
        // The left side is cleared of its constant first, which leaves 0 = 2*x - 4. The unknown is
        // then brought over to the left as -2*x = -4, and dividing by -2 gives 2. The negative
        // divisor is kept as it is and not hidden by swapping the sides.
        QTest::newRow("5 = 2x + 1 moves both ways")
            << "5 = 2x + 1" << "" << "ar"
            << QStringList{
                   "start | 5 = 2*x + 1 |  | 5 = 2*x + 1 |  | لدينا المعادلة |  |  |  | write_equation",
                   "subtract | 5 = 2*x + 1 | 5 - 5 = 2*x + 1 - 5 | 0 = 2*x - 4 | 5 | الخطوة الأولى: التخلص من العدد 5 — نطرح 5 من طرفي المعادلة | 5 |  |  | subtract_both_sides",
                   "subtract | 0 = 2*x - 4 | 0 - 2*x = 2*x - 4 - 2*x | -2*x = -4 | 2*x | الخطوة الثانية: التخلص من الحد 2*x — نطرح 2*x من الطرفين | 2*x |  |  | subtract_both_sides",
                   "divide | -2*x = -4 | -2*x ÷ -2 = -4 ÷ -2 | x = 2 | -2 | الخطوة الثالثة: التخلص من العدد -2 — نقسم طرفي المعادلة على -2 | -2 |  |  | divide_both_sides",
                   "final | x = 2 |  | x = 2 | 2 | إذن حل المعادلة هو: x = 2 |  |  |  | final_answer"}
            << "x = 2";
        // The value is the 3 that is added, while the highlight is -3, the term as it stands in
        // the equation. Mixing them up would colour a text that is not there or announce the wrong
        // amount.
        QTest::newRow("a negative constant is removed by adding its opposite")
            << "x - 3 = 5" << "" << "ar"
            << QStringList{
                   "start | x - 3 = 5 |  | x - 3 = 5 |  | لدينا المعادلة |  |  |  | write_equation",
                   "add | x - 3 = 5 | x - 3 + 3 = 5 + 3 | x = 8 | 3 | الخطوة الأولى: التخلص من العدد -3 — نضيف 3 إلى طرفي المعادلة | -3 |  |  | add_both_sides",
                   "final | x = 8 |  | x = 8 | 8 | إذن حل المعادلة هو: x = 8 |  |  |  | final_answer"}
            << "x = 8";
        // The unknown is already alone, so no operation lies between the opening and the closing
        // step.
        QTest::newRow("x = 4 has start and final only")
            << "x = 4"
            << ""
            << "ar"
            << QStringList{"start | x = 4 |  | x = 4 |  | لدينا المعادلة |  |  |  | write_equation",
                           "final | x = 4 |  | x = 4 | 4 | إذن حل المعادلة هو: x = 4 |  |  |  | "
                           "final_answer"}
            << "x = 4";
        // Quadratics use their own step list, which opens with write_equation in place of start.
        // With a = 1, b = -5, c = 6 the discriminant is 25 - 24 = 1, and the roots are (5 - 1)/2 =
        // 2 and (5 + 1)/2 = 3. Without the bracket, -5² in the formula would read as -25.
        QTest::newRow("quadratic with negative b bracketed in the discriminant")
            << "x^2 - 5x + 6 = 0" << "" << "ar"
            << QStringList{
                   "write_equation | x**2 - 5*x + 6 = 0 |  | x**2 - 5*x + 6 = 0 |  | المعادلة من الدرجة الثانية |  |  |  | write_equation",
                   "identify | x**2 - 5*x + 6 = 0 |  |  | a=1 b=-5 c=6 | أ = 1، ب = -5، جـ = 6 | 1;-5;6 |  |  | highlight",
                   "discriminant | x**2 - 5*x + 6 = 0 |  |  | 1 | المميز Δ = ب² - ٤أجـ = 1 |  |  | Δ = (-5)² - 4·1·6 = 1 | show_formula",
                   "result | x**2 - 5*x + 6 = 0 |  | x = 2, 3 |  | الجذران: [2, 3] |  |  |  | final_answer"}
            << "x = 2, 3";
        // The lesson splits each move that the general route does at once: write the operation on
        // both sides, simplify the side with x, then do the arithmetic. That is why 7 - 1 stays
        // unevaluated for two steps before it becomes 6. The last calculation is the result step
        // itself, with no separate closing step.
        QTest::newRow("lesson 2x + 1 = 7")
            << "2x + 1 = 7" << BASIC << "ar"
            << QStringList{
                   "subtract | 2*x + 1 = 7 | 2*x + 1 - 1 = 7 - 1 | 2*x + 1 - 1 = 7 - 1 | 1 | نطرح 1 من الطرفين. | 1 |  |  | subtract_both_sides",
                   "simplify | 2*x + 1 - 1 = 7 - 1 |  | 2*x = 7 - 1 | 1 | نُبسّط الطرف الذي فيه x، فتتحول المعادلة إلى 2*x = 7 - 1. | 1 |  |  | simplify",
                   "calculate | 2*x = 7 - 1 |  | 2*x = 6 |  | نحسب 7 - 1 ونبسطه، فتتحول المعادلة إلى 2*x = 6. |  |  |  | calculate",
                   "divide | 2*x = 6 | 2*x ÷ 2 = 6 ÷ 2 | 2*x ÷ 2 = 6 ÷ 2 | 2 | نقسم على 2 من الطرفين. | 2 |  |  | divide_both_sides",
                   "simplify | 2*x ÷ 2 = 6 ÷ 2 |  | x = 6 ÷ 2 | 2 | نُبسّط الطرف الأيمن، فتُقسم المعاملات ويبقى x وحده. | 2 |  |  | simplify",
                   "result | x = 6 ÷ 2 |  | x = 3 |  | نحسب 6 ÷ 2 فنحصل على 3؛ إذن حل المعادلة هو: x = 3. |  |  |  | final_answer"}
            << "x = 3";
        // Lesson steps write the division with ÷ where the general route keeps x/2, so that the ×
        // 2 can be seen to cancel it.
        QTest::newRow("lesson x/2 = 3 cancels the division")
            << "x/2 = 3" << BASIC << "ar"
            << QStringList{
                   "multiply | x ÷ 2 = 3 | x ÷ 2 × 2 = 3 × 2 | x ÷ 2 × 2 = 3 × 2 | 2 | نضرب في 2 من الطرفين. | 2 |  |  | multiply_both_sides",
                   "simplify | x ÷ 2 × 2 = 3 × 2 |  | x = 3 × 2 | 2 | نُبسّط الطرف الأيمن، فتُلغى القسمة ويصبح x وحده. | 2 |  |  | simplify",
                   "result | x = 3 × 2 |  | x = 6 |  | نحسب 3 × 2 فنحصل على 6؛ إذن حل المعادلة هو: x = 6. |  |  |  | final_answer"}
            << "x = 6";
        // Nothing needs undoing here, so the lesson consists of its result step alone; the general
        // route shows two steps for an equation of this form.
        QTest::newRow("lesson x = 5 is one calculation")
            << "x = 5" << BASIC << "ar"
            << QStringList{"result | x = 5 |  | x = 5 |  | نحسب 5 فنحصل على 5؛ إذن حل المعادلة هو: x = 5. |  |  |  | final_answer"}
            << "x = 5";
        // The bracket is opened before anything is moved: 3 × x + 3 × 2 gives 3*x + 6. From there
        // the steps have the same form as a basic lesson, 12 - 6 = 6 and 6 ÷ 3 = 2. The highlight
        // 3@0 names the first 3 in the note, the one outside the bracket.
        QTest::newRow("multi-step bracket step")
            << "3*(x+2) = 12" << MULTI << "ar"
            << QStringList{
                   "expand | 3 × (x+2) = 12 | 3 × x + 3 × 2 = 12 | 3*x + 6 = 12 |  | نفك القوس أولاً: نضرب العدد خارج القوس في كل حد بداخله. | 3@0 | 3 × (x+2) = 12 |  | expand",
                   "subtract | 3*x + 6 = 12 | 3*x + 6 - 6 = 12 - 6 | 3*x + 6 - 6 = 12 - 6 | 6 | نطرح 6 من الطرفين. | 6 |  |  | subtract_both_sides",
                   "simplify | 3*x + 6 - 6 = 12 - 6 |  | 3*x = 12 - 6 | 6 | نُبسّط الطرف الذي فيه x، فتتحول المعادلة إلى 3*x = 12 - 6. | 6 |  |  | simplify",
                   "calculate | 3*x = 12 - 6 |  | 3*x = 6 |  | نحسب 12 - 6 ونبسطه، فتتحول المعادلة إلى 3*x = 6. |  |  |  | calculate",
                   "divide | 3*x = 6 | 3*x ÷ 3 = 6 ÷ 3 | 3*x ÷ 3 = 6 ÷ 3 | 3 | نقسم على 3 من الطرفين. | 3 |  |  | divide_both_sides",
                   "simplify | 3*x ÷ 3 = 6 ÷ 3 |  | x = 6 ÷ 3 | 3 | نُبسّط الطرف الأيمن، فتُقسم المعاملات ويبقى x وحده. | 3 |  |  | simplify",
                   "result | x = 6 ÷ 3 |  | x = 2 |  | نحسب 6 ÷ 3 فنحصل على 2؛ إذن حل المعادلة هو: x = 2. |  |  |  | final_answer"}
            << "x = 2";
        // 3/1000000 is exactly 0.000003, so the wording must state equality and not an
        // approximation, however small the number is. The exponent form is the one used in both
        // the steps and the answer.
        QTest::newRow("a millionth is said equal, not near")
            << "1000000x = 3" << "" << "ar"
            << QStringList{
                   "start | 1000000*x = 3 |  | 1000000*x = 3 |  | لدينا المعادلة |  |  |  | write_equation",
                   "divide | 1000000*x = 3 | 1000000*x ÷ 1000000 = 3 ÷ 1000000 | x = 3/1000000 | 1000000 | الخطوة الأولى: التخلص من العدد 1000000 — نقسم طرفي المعادلة على 1000000 | 1000000 |  |  | divide_both_sides",
                   "result | x = 3/1000000 |  | x = 3e-06 | 3e-06 | أي: x = 3e-06 |  |  |  | final_answer",
                   "final | x = 3/1000000 |  | x = 3e-06 | 3/1000000 | إذن حل المعادلة هو: x = 3e-06 |  |  |  | final_answer"}
            << "x = 3e-06";
    }
    void steps() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(QString, language);
        QFETCH(QStringList, steps);
        QFETCH(QString, answer);
        const Solution s =
            SolutionEngine().solve(make_problem(expression, "algebra", sub_type, {}, language));
        QVERIFY2(s.solved, qPrintable(s.error));
        QCOMPARE(describe(s), steps);
        QCOMPARE(s.final_answer, answer);
        // The step numbers are not part of the described lines, so they are checked separately.
        QVERIFY(numbered_from_one(s));
        QCOMPARE(s.problem_type, QStringLiteral("algebra"));
    }

    // These rows compare the answer, the check's sentence and flag, and the method name, but not
    // the steps. An empty method column means that the solution must leave the method empty.
    void answers_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verification");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("method");
        // 1/3 has no finite decimal, so the fraction itself is the answer; rounding it would give
        // a value that does not satisfy 3x = 1.
        QTest::newRow("one third stays exact") << "3x = 1"
                                               << ""
                                               << "x = 1/3"
                                               << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        // 1/8 ends after three decimals, so the decimal form is exact and is preferred to the
        // fraction.
        QTest::newRow("eighth is a short decimal") << "8x = 1"
                                                   << ""
                                                   << "x = 0.125"
                                                   << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        QTest::newRow("decimal read as five quarters") << "x = 1.25"
                                                       << ""
                                                       << "x = 1.25"
                                                       << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        QTest::newRow("negative tenth") << "5x = -2"
                                        << ""
                                        << "x = -0.4"
                                        << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        // 1.5/100000 is 0.000015, which is exact and short in exponent form.
        QTest::newRow("tiny terminating value in exponent form") << "100000x = 1.5"
                                                                 << ""
                                                                 << "x = 1.5e-05"
                                                                 << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        // 2097152 is 2 to the power 21, so the decimal does end, but only after 21 places. Cutting
        // it short would no longer be the exact solution, hence the fraction.
        QTest::newRow("value that rounds away shows its exact form") << "2097152x = 1"
                                                                     << ""
                                                                     << "x = 1/2097152"
                                                                     << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        // With two letters present, x is taken as the unknown and y is carried along as a
        // constant. The check must then compare expressions and not just numbers.
        QTest::newRow("other letters are constants") << "x + y = 7"
                                                     << ""
                                                     << "x = 7 - y"
                                                     << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        // The discriminant is 36 - 36 = 0; both roots are 3 and the answer names the value once.
        // One solution also selects the singular wording of the check.
        QTest::newRow("double root") << "x^2 - 6x + 9 = 0"
                                     << ""
                                     << "x = 3"
                                     << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "القانون العام";
        // The discriminant is -4 and the roots are -I and I. Quadratics report complex roots, and
        // substituting them gives I**2 + 1 = 0, so the check holds.
        QTest::newRow("complex roots pass their check") << "x^2 + 1 = 0"
                                                        << ""
                                                        << "x = -I, I"
                                                        << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "القانون العام";
        // x^3 - 8 = (x - 2)(x^2 + 2x + 4), and the second factor has discriminant 4 - 16 = -12.
        // Its complex roots are left out of the answer, unlike those of the quadratic above.
        QTest::newRow("cubic with one real root") << "x^3 - 8 = 0"
                                                  << ""
                                                  << "x = 2"
                                                  << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "";
        QTest::newRow("cubic reports every root") << "x^3 - 6x^2 + 11x - 6 = 0"
                                                  << ""
                                                  << "x = 1, 2, 3"
                                                  << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "";
        // In terms of x^2 the roots are 1 and 4, so x is ±1 or ±2; the answer lists the four
        // values in ascending order.
        QTest::newRow("biquadratic reports every root") << "x^4 - 5x^2 + 4 = 0"
                                                        << ""
                                                        << "x = -2, -1, 1, 2"
                                                        << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "";
        // The left side is (x - 1)^2 (x + 2), so 1 is a double root and must appear once.
        QTest::newRow("repeated root named once") << "x^3 - 3x + 2 = 0"
                                                  << ""
                                                  << "x = -2, 1"
                                                  << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "";
        // Text without "=" and without brackets is read as the left side of an equation with 0 on
        // the right. This agrees with the "plain polynomial" row in routing_data().
        QTest::newRow("expression without = is set to zero")
            << "x^2-5x+6"
            << ""
            << "x = 2, 3"
            << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "القانون العام";
        // Asking for the lesson does not prevent a quadratic from being solved; the roots are the
        // same, but the method name is the lesson's and not the general formula's.
        QTest::newRow("lesson method on a quadratic")
            << "x^2 - 5x + 6 = 0" << BASIC << "x = 2, 3"
            << "✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها" << true << "عزل المجهول باستخدام العملية العكسية";
        // Opening the bracket gives 2x + 2 + 3 = 9, so 2x = 4 and x = 2.
        QTest::newRow("multi-step lesson method")
            << "2*(x+1) + 3 = 9" << MULTI << "x = 2"
            << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "حل المعادلات متعددة الخطوات";
        QTest::newRow("lesson -x = 4")
            << "-x = 4" << BASIC << "x = -4"
            << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "عزل المجهول باستخدام العملية العكسية";
        QTest::newRow("lesson 2x = 7 answers with the decimal")
            << "2x = 7" << BASIC << "x = 3.5"
            << "✓ بالتعويض بالحل في المعادلة يتساوى طرفاها" << true << "عزل المجهول باستخدام العملية العكسية";
    }
    void answers() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(QString, answer);
        QFETCH(QString, verification);
        QFETCH(bool, verified);
        QFETCH(QString, method);
        const Solution s = SolutionEngine().solve(make_problem(expression, "algebra", sub_type));
        QVERIFY2(s.solved, qPrintable(s.error));
        QCOMPARE(s.final_answer, answer);
        QCOMPARE(s.verification, verification);
        QCOMPARE(s.verification_ok, verified);
        QCOMPARE(s.method, method);
        // The sub type is compared only where a row asked for one; the other rows say nothing
        // about what the solver fills in.
        if (!sub_type.isEmpty()) QCOMPARE(s.sub_type, sub_type);
    }

    // Pins single fields of lesson solutions that would not justify a full step list. One engine
    // solves several problems in a row, so nothing from an earlier solution may leak into the
    // next.
    void lesson_details() {
        SolutionEngine engine;
        const Solution minus = engine.solve(make_problem("x - 3 = 5", "algebra", BASIC));
        QCOMPARE(minus.steps[0].explanation, QStringLiteral("نجمع 3 من الطرفين."));
        QCOMPARE(minus.steps[0].animation, QStringLiteral("add_both_sides"));
        // The simplify step highlights -3, the term that cancels, although the amount added in the
        // step before was 3.
        QCOMPARE(minus.steps[1].highlight, QStringList{"-3"});

        // The sentence of the last step keeps the exact 7/2 and 7 ÷ 2. The decimal 3.5 belongs to
        // the final answer, which the last row of answers_data() checks.
        const Solution half = engine.solve(make_problem("2x = 7", "algebra", BASIC));
        QCOMPARE(half.steps.last().explanation,
                 QStringLiteral("نحسب 7 ÷ 2 فنحصل على 7/2؛ إذن حل المعادلة هو: x = 7 ÷ 2."));

        const Solution neg = engine.solve(make_problem("-x = 4", "algebra", BASIC));
        QCOMPARE(neg.steps[0].explanation, QStringLiteral("نقسم على -1 من الطرفين."));

        // The unknown is on the right: subtracting 5 leaves 0 = x - 3, subtracting x leaves -x =
        // -3, and dividing by -1 gives 3. Collecting the values of these operations alone proves
        // the order of the moves without pinning the steps between them.
        const Solution both = engine.solve(make_problem("5 = x + 2", "algebra", BASIC));
        QStringList values;
        for (const auto& st : both.steps) {
            if (st.operation == u"subtract" || st.operation == u"divide") values << st.value;
        }
        QCOMPARE(values, (QStringList{"5", "x", "-1"}));
        QCOMPARE(both.final_answer, QStringLiteral("x = 3"));

        // The left side has no constant to remove, so the first move takes 2*x away from both
        // sides.
        const Solution english =
            engine.solve(make_problem("3x = 2x + 4", "algebra", BASIC, {}, "en"));
        QCOMPARE(english.steps[0].explanation, QStringLiteral("Subtract 2*x on both sides."));

        // Here the bracket is only part of the left side, and the "between" field repeats the
        // equation. In steps_data(), where the bracket product is the entire side, that field
        // writes the products out.
        const Solution plain = engine.solve(make_problem("2*(x+1) + 3 = 9", "algebra", MULTI));
        QCOMPARE(plain.steps[0].operation, QStringLiteral("expand"));
        QCOMPARE(plain.steps[0].equation_before, QStringLiteral("2 × (x+1) + 3 = 9"));
        QCOMPARE(plain.steps[0].equation_intermediate, QStringLiteral("2 × (x+1) + 3 = 9"));
        QCOMPARE(plain.steps[0].highlight, QStringList{"2@0"});
        // The last calculation of a solvable equation is its single result step.
        int results = 0;
        // The comparison is a bool and adds 0 or 1, so the loop counts the result steps.
        for (const auto& st : plain.steps) results += st.operation == u"result";
        QCOMPARE(results, 1);
        QCOMPARE(plain.steps.last().operation, QStringLiteral("result"));
    }

    void errors_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("error");
        // Subtracting x leaves 1 = 2, which no value of x can repair. This is an error with its
        // own message, not a solution with an empty answer.
        QTest::newRow("unknown cancels, no solution")
            << "x + 1 = x + 2" << ""
            << "المعادلة ليس لها حل: يختفي المجهول من الطرفين ويبقى تساوٍ غير صحيح";
        // Both sides are 2x + 2, so what remains is true for each x. It has to be told apart from
        // the row above, since in both the unknown disappears.
        QTest::newRow("unknown cancels, true for every value")
            << "2(x + 1) = 2x + 2" << ""
            << "المعادلة صحيحة لكل قيم المجهول: يختفي المجهول من الطرفين ويبقى تساوٍ صحيح";
        // Without a letter there is nothing to solve for. That is reported before the truth of 2 =
        // 3 comes into question.
        QTest::newRow("numbers only, false") << "2 = 3"
                                             << ""
                                             << "لم يتم التعرف على متغيرات";
        QTest::newRow("a lone number") << "5"
                                       << ""
                                       << "لم يتم التعرف على متغيرات";
        // The lesson route must give the same explanation as the general one and not stop halfway
        // through its steps.
        QTest::newRow("lesson keeps the error")
            << "x + 1 = x + 2" << BASIC
            << "المعادلة ليس لها حل: يختفي المجهول من الطرفين ويبقى تساوٍ غير صحيح";
        QTest::newRow("an inequality")
            << "2*x + 3 > 7" << ""
            << "هذه متباينة، وصفحة الحل تحل المعادلات: افتح درس «المتباينات» من قائمة الدروس "
               "لحلها وتمثيلها على خط الأعداد";
        // "<=" contains "=", so the inequality has to be recognised before the text is split into
        // two sides; otherwise "x**2 - 4 <" would be taken for the left side.
        QTest::newRow("an inequality with its equality")
            << "x**2 - 4 <= 0" << ""
            << "هذه متباينة، وصفحة الحل تحل المعادلات: افتح درس «المتباينات» من قائمة الدروس "
               "لحلها وتمثيلها على خط الأعداد";
        QTest::newRow("cubic whose roots have no form in radicals")
            << "x^3 + x - 1 = 0" << ""
            << "ليس لهذه المعادلة جذر نسبي، وجذورها لا تُكتب بصورة مضبوطة بالجذور";
        // The text is split at its first "=", so the right side is "11 = 1", and the message
        // quotes that part alone.
        QTest::newRow("unreadable side") << "2x + 3 = 11 = 1"
                                         << ""
                                         << "تعذر تحليل التعبير: 11 = 1";
    }
    void errors() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(QString, error);
        const Solution s = SolutionEngine().solve(make_problem(expression, "algebra", sub_type));
        QVERIFY(!s.solved);
        QCOMPARE(s.error, error);
        // A refused equation has neither steps nor a method, so a partly built solution cannot be
        // shown beside an error.
        QVERIFY(s.steps.isEmpty());
        QVERIFY(s.method.isEmpty());
        // The problem keeps the text as typed, not the normalised form that the solver works on.
        QCOMPARE(s.problem, expression);
    }

    // The unknown stands in a denominator. The test asks for a refusal with some message and
    // leaves its wording open.
    void not_a_polynomial() {
        const Solution s = SolutionEngine().solve(make_problem("1/x = 2"));
        QVERIFY(!s.solved);
        QVERIFY(!s.error.isEmpty());
    }

    // The route names tell what happens to input without "=": take out a common bracket, expand a
    // product or power, expand a sum of products, or solve as an equation.
    void routing_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("route");
        // Both terms hold the same bracket, each with a multiplier in front, so (x+1) can be taken
        // outside.
        QTest::newRow("common bracket") << "3(x+1)+5(x+1)"
                                        << "factor";
        // The bracket repeats here too, but nothing stands before the second one, and the text
        // goes to expansion instead of factorising.
        QTest::newRow("no text before the second bracket") << "(x+1)+(x+1)"
                                                           << "expand_sum";
        QTest::newRow("power of a sum") << "(x+2)^2"
                                        << "expand";
        // The brackets differ, so there is no common one to take out, and the products are
        // expanded and added.
        QTest::newRow("sum of bracket products") << "2(x+3)-4(x-1)"
                                                 << "expand_sum";
        QTest::newRow("bracket product") << "(a+1)(a-1)"
                                         << "expand";
        QTest::newRow("plain polynomial") << "x^2-5x+6"
                                          << "equation";
        // Text that cannot be read falls through to the equation route instead of making the
        // router fail.
        QTest::newRow("unreadable") << "x+*"
                                    << "equation";
    }
    void routing() {
        QFETCH(QString, expression);
        QFETCH(QString, route);
        QCOMPARE(expression_route(expression), route);
    }

    // The product column selects the splitter under test: true for splitting into factors, false
    // for splitting into terms. Both work on text, before any parsing.
    void splitters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("number times bracket") << "3*(x-2)" << true << QStringList{"3", "(x-2)"};
        QTest::newRow("two brackets") << "(a+1)(a-1)" << true << QStringList{"(a+1)", "(a-1)"};
        // Factors are separated at brackets, not at each star, so -2*y remains a single monomial
        // with its sign.
        QTest::newRow("monomial stays whole")
            << "-2*y*(y+4)" << true << QStringList{"-2*y", "(y+4)"};
        // The two stars of a power are not a multiplication, so the base and its exponent stay
        // together.
        QTest::newRow("power sign") << "(a+b)**3" << true << QStringList{"(a+b)**3"};
        QTest::newRow("bracket then letter") << "(x+1)y" << true << QStringList{"(x+1)", "y"};
        // With blanks around the star the text comes back whole, whereas 3*(x-2) without blanks is
        // split at its star.
        QTest::newRow("spaced star") << "(x+1) * (x-1)" << true << QStringList{"(x+1) * (x-1)"};
        QTest::newRow("sum of products")
            << "5*(b-1)+2*(b+3)" << false << QStringList{"5*(b-1)", "2*(b+3)"};
        // A minus sign stays with the term it belongs to, and one at the very start does not
        // produce an empty first piece. A plus sign is dropped as a separator.
        QTest::newRow("leading minus") << "-x+2" << false << QStringList{"-x", "2"};
        // The plus separates and the minus after it belongs to the number, so no empty piece
        // appears between the two signs.
        QTest::newRow("plus minus") << "x+-3" << false << QStringList{"x", "-3"};
        // A minus starts a new piece even straight after a power sign, giving "x**" and "-1". Code
        // that uses these pieces cannot assume that each of them parses on its own.
        QTest::newRow("exponent sign splits") << "x**-1" << false << QStringList{"x**", "-1"};
    }
    void splitters() {
        QFETCH(QString, text);
        QFETCH(bool, product);
        QFETCH(QStringList, pieces);
        QCOMPARE(product ? SolutionEngine::_split_top_level_product(text)
                         : SolutionEngine::_split_top_level_sum(text),
                 pieces);
    }
};

// The guiless main sets up a core application, so no display is needed. The .moc file included
// after it holds the generated code of the test class, which is necessary because a Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEquations)
#include "test_equations.moc"
