// Derivatives, integrals and limits: cleaning of the instruction words, the variable,
// steps field by field, answers and their checks.
#include <QTest>

#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::solver;
using namespace qirvano::testing;

using Limits = std::optional<std::pair<double, double>>;
// Test columns travel through QVariant, which needs the type registered. The alias is needed too:
// the comma inside std::pair<double, double> would split the macro's argument in two.
Q_DECLARE_METATYPE(Limits)

namespace {
// Builds a calculus problem and solves it with a fresh engine. The limits are set on the problem
// afterwards, since they are not among the arguments passed to make_problem; leaving them empty
// means none were given separately from the text.
Solution solve_calculus(const QString& expression, const QString& sub_type,
                        const Limits& limits = {}, const QString& raw = {},
                        const QString& language = "ar") {
    Problem p = make_problem(expression, "calculus", sub_type, raw, language);
    p.limits = limits;
    return SolutionEngine().solve(p);
}
}  // namespace

// The steps rows pin the whole solution, including the wording of each step and of the check. The
// answers rows vary how the input is written and look mainly at the result, and the errors rows
// cover input from which no function can be read.
class TestCalculus : public QObject {
    Q_OBJECT

private slots:
    void steps_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<Limits>("limits");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verification");

        // The two terms are differentiated separately, 2*x to 2 and x**3 to 3*x**2, in the order
        // the solver visits them rather than the order typed. The simplify step then joins them
        // into 3*x**2 + 2. The Arabic instruction word in front must be gone before the function
        // is parsed.
        QTest::newRow("derivative of a sum, term by term")
            << "مشتقة x^3 + 2x" << "derivative" << Limits{} << "ar"
            << QStringList{
                   "start | f(x) = x**3 + 2*x |  |  |  | لدينا الدالة f(x) = x**3 + 2*x |  |  |  | write_equation",
                   "explain | f(x) = x**3 + 2*x |  |  |  | نشتق كل حد على حدة |  |  |  | explain",
                   "power_rule | 2*x |  | 2 |  | مشتقة 2*x = 2 |  |  |  | differentiate_term",
                   "power_rule | x**3 |  | 3*x**2 |  | مشتقة x**3 = 3*x**2 |  |  |  | differentiate_term",
                   "simplify | 3*x**2 + 2 |  |  |  | نجمع النتائج |  |  |  | simplify",
                   "result |  |  | f'(x) = 3*x**2 + 2 |  | f'(x) = 3*x**2 + 2 |  |  |  | final_answer"}
            << "3*x**2 + 2" << "✓ تكامل المشتقة يعيد الدالة الأصلية (بفارق ثابت)";
        // With a single term there is nothing to add up, so the simplify step of the row above is
        // absent.
        QTest::newRow("derivative in English")
            << "diff x^2" << "derivative" << Limits{} << "en"
            << QStringList{
                   "start | f(x) = x**2 |  |  |  | Function f(x) = x**2 |  |  |  | write_equation",
                   "explain | f(x) = x**2 |  |  |  | Differentiate each term |  |  |  | explain",
                   "power_rule | x**2 |  | 2*x |  | Derivative of x**2 = 2*x |  |  |  | differentiate_term",
                   "result |  |  | f'(x) = 2*x |  | f'(x) = 2*x |  |  |  | final_answer"}
            << "2*x" << "✓ Integrating the derivative gives the function back (up to a constant)";
        // The limits are doubles and print as 0.0 and 3.0 in the steps. F(3) - F(0) = 9 - 0, and
        // the answer appears as a 15-digit decimal, not as the integer 9. The check text names two
        // proofs: the derivative of F and a numeric sum.
        QTest::newRow("definite integral")
            << "تكامل 2x" << "definite_integral" << Limits{{0.0, 3.0}} << "ar"
            << QStringList{
                   "start | ∫_{0.0}^{3.0} 2*x dx |  |  |  | ∫ 2*x dx من 0.0 إلى 3.0 |  |  |  | write_equation",
                   "antiderivative | F(x) = x**2 |  |  |  | نوجد الدالة الأصلية F(x) = x**2 |  |  |  | show_formula",
                   "substitute | F(3.0) - F(0.0) |  |  |  | نعوض الحدود: F(3.0) - F(0.0) |  |  |  | substitute",
                   "result |  |  | ∫_{0.0}^{3.0} 2*x dx = 9.00000000000000 |  | النتيجة: 9.00000000000000 |  |  |  | final_answer"}
            << "9.00000000000000"
            << "✓ مشتقة الدالة الأصلية هي الدالة نفسها، والحساب العددي للتكامل يعطي القيمة نفسها";
        // Without limits the solution goes straight from the integral to the result, with no
        // separate antiderivative step, and the constant C is part of the answer.
        QTest::newRow("indefinite integral")
            << "تكامل 3x^2"
            << "integral" << Limits{} << "ar"
            << QStringList{"start | ∫ 3*x**2 dx |  |  |  | ∫ 3*x**2 dx |  |  |  | write_equation",
                           "result |  |  | ∫ 3*x**2 dx = x**3 + C |  | النتيجة: x**3 + C |  |  |  "
                           "| final_answer"}
            << "x**3 + C"
            << "✓ مشتقة الناتج هي الدالة تحت إشارة التكامل";
        // The text after the function, "x->0", supplies both the variable and the target. At 0 the
        // quotient is 0/0, so the answer 1 cannot come from substitution.
        QTest::newRow("limit with a target")
            << "sin(x)/x x->0" << "limit" << Limits{} << "ar"
            << QStringList{
                   "start | lim_{x→0} sin(x)/x |  | lim_{x→0} sin(x)/x |  | نهاية الدالة عندما x → 0 |  |  |  | write_equation",
                   "result | lim_{x→0} sin(x)/x |  | 1 |  | النتيجة: 1 |  |  |  | final_answer"}
            << "1" << "✓ قيم الدالة تقترب من 1 كلما اقتربت x من 0";
        // An Arabic word stands between the function and the arrow; its letters must not turn into
        // symbols of the expression. For an infinite target the check sentence speaks of x growing
        // instead of x approaching a number.
        QTest::newRow("narration words are not unknowns of the limit")
            << "1/x عندما x->oo" << "limit" << Limits{} << "ar"
            << QStringList{
                   "start | lim_{x→oo} 1/x |  | lim_{x→oo} 1/x |  | نهاية الدالة عندما x → oo |  |  |  | write_equation",
                   "result | lim_{x→oo} 1/x |  | 0 |  | النتيجة: 0 |  |  |  | final_answer"}
            << "0" << "✓ قيم الدالة تقترب من 0 كلما كبرت x";
    }
    void steps() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(Limits, limits);
        QFETCH(QString, language);
        QFETCH(QStringList, steps);
        QFETCH(QString, answer);
        QFETCH(QString, verification);
        // The empty argument is the raw text, so these rows depend on the expression and the
        // limits column alone.
        const Solution s = solve_calculus(expression, sub_type, limits, {}, language);
        // On failure the solver's own error is printed, which says more than a false flag.
        QVERIFY2(s.solved, qPrintable(s.error));
        QCOMPARE(describe(s), steps);
        QCOMPARE(s.final_answer, answer);
        QCOMPARE(s.verification, verification);
        // Checked apart from the sentence, because the text and the flag are separate fields and
        // could disagree.
        QVERIFY(s.verification_ok);
        QCOMPARE(s.problem_type, QStringLiteral("calculus"));
        QVERIFY(numbered_from_one(s));
    }

    void answers_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<Limits>("limits");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result_sub_type");
        // "f(t) =" is a heading, not an equation: the right side is the function and t the
        // variable, giving 2*t + 1.
        QTest::newRow("function introduced as f(t)") << "f(t) = t^2 + t"
                                                     << "derivative" << Limits{} << ""
                                                     << "2*t + 1"
                                                     << "";
        // The Arabic phrase after the power means "with respect to", and the t glued to its last
        // letter must still be found.
        QTest::newRow("with respect to t") << "t^3 بالنسبة لt"
                                           << "derivative" << Limits{} << ""
                                           << "3*t**2"
                                           << "";
        // No variable is named and x does not occur, so the one symbol present, y, is used.
        // Treating x as the variable would make the derivative 0.
        QTest::newRow("derivative in its only symbol") << "مشتقة y^3"
                                                       << "derivative" << Limits{} << ""
                                                       << "3*y**2"
                                                       << "";
        // The limits field is empty and the request says plain "integral"; the range 0 to 2 stands
        // only in words. The solver must find it, compute 4 - 0 = 4 and report the sub type as
        // definite_integral.
        QTest::newRow("limits read from the raw text")
            << "integrate 2*x من 0 إلى 2"
            << "integral" << Limits{} << "تكامل 2x من 0 إلى 2"
            << "4.00000000000000"
            << "definite_integral";
        // 8/3 does not terminate, so the answer is rounded to 15 significant digits, ending in 7.
        // Having limits also turns the requested "integral" into a definite one.
        QTest::newRow("definite integral to a third") << "x^2"
                                                      << "integral" << Limits{{0.0, 2.0}} << ""
                                                      << "2.66666666666667"
                                                      << "definite_integral";
        QTest::newRow("integral in its only symbol") << "t^2"
                                                     << "integral" << Limits{} << ""
                                                     << "t**3/3 + C"
                                                     << "indefinite_integral";
        QTest::newRow("limit at infinity") << "lim 1/x x->oo"
                                           << "limit" << Limits{} << ""
                                           << "0"
                                           << "";
        // The two sides of 0 disagree for 1/x, +oo on the right and -oo on the left; the answer
        // expected is the one from the right.
        QTest::newRow("limit from above at 0") << "lim 1/x x->0"
                                               << "limit" << Limits{} << ""
                                               << "oo"
                                               << "";
        // With no arrow in the text the target defaults to 0, so x^2 + 1 gives 0 + 1 = 1.
        QTest::newRow("limit without an arrow is at 0") << "x^2 + 1"
                                                        << "limit" << Limits{} << ""
                                                        << "1"
                                                        << "";
    }
    void answers() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(Limits, limits);
        QFETCH(QString, raw);
        QFETCH(QString, answer);
        QFETCH(QString, result_sub_type);
        const Solution s = solve_calculus(expression, sub_type, limits, raw);
        QVERIFY2(s.solved, qPrintable(s.error));
        QCOMPARE(s.final_answer, answer);
        // Integrals report which kind was solved, whereas the derivative and limit rows expect an
        // empty sub type.
        QCOMPARE(s.sub_type, result_sub_type);
        // The verification flag is required here for derivatives and indefinite integrals. For
        // definite integrals and limits this slot compares the answer and sub type only; their
        // flag is tested in steps().
        if (sub_type == u"derivative" || result_sub_type == u"indefinite_integral") {
            QVERIFY2(s.verification_ok, qPrintable(s.verification));  // never fails its own check
        }
    }

    void errors_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("error");
        // The instruction word is the whole input, so nothing is left once it is removed.
        QTest::newRow("integral of nothing") << "تكامل"
                                             << "integral"
                                             << "لم يتم التعرف على الدالة";
        // Without a blank before "x->0" the last x would have to belong to both the function and
        // the arrow, so the text is refused. The row in steps_data() writes the x twice and is
        // accepted.
        QTest::newRow("function against the arrow") << "sin(x)/x->0"
                                                    << "limit"
                                                    << "لم يتم التعرف على الدالة أو النهاية";
        // The message quotes the text after cleaning: the instruction word is gone and x+*
        // remains.
        QTest::newRow("unreadable function") << "مشتقة x+*"
                                             << "derivative"
                                             << "تعذر تحليل التعبير: x+*";
    }
    void errors() {
        QFETCH(QString, expression);
        QFETCH(QString, sub_type);
        QFETCH(QString, error);
        const Solution s = solve_calculus(expression, sub_type);
        QVERIFY(!s.solved);
        QCOMPARE(s.error, error);
        QCOMPARE(s.problem_type, QStringLiteral("calculus"));
        // A refusal carries no half-finished steps, though the problem type is still filled in.
        QVERIFY(s.steps.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalculus)
#include "test_calculus.moc"
