// Answer checks: each verdict of the worked examples, and every failure reported as a
// failed result instead of an exception.
#include <QTest>

#include "core/errors.h"
#include "math_engine/printer.h"
#include "verification/verifier.h"

using namespace qirvano::verification;
using qirvano::math::Expr;

namespace {
// Runs the four answer checks and the solution parser on tables of worked examples. The bodies
// compare the Arabic message as well as the pass flag, because several outcomes share passed =
// false and differ only in wording: a wrong answer, a solution that was not recognised, and a
// check that could not be carried out. Errors must come back as results, so no body catches an
// exception. Each body fetches its columns by name, which ties those names to the matching _data
// slot.
const QString kRight = QString::fromUtf8("✓ الحل صحيح");
const QString kWrong = QString::fromUtf8("✗ الحل غير صحيح");
// For a solution from which no value could be taken for the equation's symbols; kFailed is for a
// check that broke off.
const QString kUnknown = QString::fromUtf8("لا يمكن التحقق: لم يتم التعرف على الحل");
const QString kFailed = QString::fromUtf8("تعذر التحقق من الحل");
}  // namespace

// The message is compared before the flag in these bodies, and QCOMPARE leaves the slot at the
// first mismatch, so a failing row reports the verdict text rather than a bare true or false.
class TestVerifier : public QObject {
    Q_OBJECT

private slots:
    void equation_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("message");
        QTest::newRow("named solution") << "2x + 3 = 11"
                                        << "x = 4" << true << kRight;
        // With a single unknown, a value without a name can only belong to that unknown, so 4 is
        // taken as x = 4.
        QTest::newRow("bare value, one symbol") << "2x + 3 = 11"
                                                << "4" << true << kRight;
        QTest::newRow("wrong value") << "2x + 3 = 11"
                                     << "x = 5" << false << kWrong;
        QTest::newRow("two symbols") << "x + y = 7"
                                     << "x = 3, y = 4" << true << kRight;
        // With two unknowns a bare 3 could belong to either, so it is not assigned and the result
        // is unknown rather than wrong.
        QTest::newRow("bare value, two symbols") << "x + y = 7"
                                                 << "3" << false << kUnknown;
        // The piece names a symbol and is therefore recognised, but it leaves x without a value.
        // An equation that stays undecided counts as wrong.
        QTest::newRow("another letter leaves it unchanged") << "2x + 3 = 11"
                                                            << "y = 5" << false << kWrong;
        // With one unknown, an empty piece fails the whole check even beside a correct one. With
        // two unknowns the empty piece is passed over, as the third row from here shows.
        QTest::newRow("trailing comma, one symbol") << "2x + 3 = 11"
                                                    << "x = 4," << false << kFailed;
        QTest::newRow("empty piece, one symbol") << "2x + 3 = 11"
                                                 << "4, , 4" << false << kFailed;
        QTest::newRow("empty piece, two symbols") << "x + y = 7"
                                                  << "x = 3, , y = 4" << true << kRight;
        // The product 2y without a star is refused in a solution, although the equation's own 2x
        // is read. The next row differs only in the star and passes.
        QTest::newRow("implied product refused") << "x - 2*y = 0"
                                                 << "x = 2y" << false << kFailed;
        QTest::newRow("explicit product accepted") << "x - 2*y = 0"
                                                   << "x = 2*y" << true << kRight;
        // The decimal is taken as the exact fraction 5/2, so twice it is exactly 5.
        QTest::newRow("exact decimal") << "2x = 5"
                                       << "x = 2.5" << true << kRight;
        // The value 5 would give 13 and fail; passing shows that the later 4 replaced it, giving
        // 2*4 + 3 = 11.
        QTest::newRow("later piece replaces earlier") << "2x + 3 = 11"
                                                      << "x = 5, x = 4" << true << kRight;
        QTest::newRow("irrational root") << "x^2 - 2 = 0"
                                         << "x = sqrt(2)" << true << kRight;
        // The square is 19/2 - 5*sqrt(13)/2 and the middle term is -25/2 + 5*sqrt(13)/2. With the
        // 3 added they cancel to 0, but only once the products are expanded.
        QTest::newRow("root that needs simplifying") << "x^2 - 5x + 3 = 0"
                                                     << "x = 5/2 - sqrt(13)/2" << true << kRight;
        QTest::newRow("complex root") << "x^2 + 1 = 0"
                                      << "x = -I" << true << kRight;
        QTest::newRow("cubic root") << "x^3 - 8 = 0"
                                    << "x = 2" << true << kRight;
        // An empty text is reported as a failed check, not as an unrecognised solution.
        QTest::newRow("empty solution") << "2x + 3 = 11"
                                        << "" << false << kFailed;
        QTest::newRow("unreadable equation") << "2x +* = 11"
                                             << "x = 4" << false << kFailed;
        // The two sides differ by 1 for any x, so the equation is decided before a value is put
        // in. That is reported as a failed check, not as a wrong answer.
        QTest::newRow("decided equation") << "x + 1 = x + 2"
                                          << "x = 1" << false << kFailed;
    }
    void equation() {
        QFETCH(QString, equation);
        QFETCH(QString, solution);
        QFETCH(bool, passed);
        QFETCH(QString, message);
        const VerificationResult r = verify_equation(equation, solution);
        QCOMPARE(r.message, message);
        QCOMPARE(r.passed, passed);
    }

    // The detail shows the equation, an arrow, and what the equation became after the values were
    // put in: True, False, or an equation that is still open.
    void equation_detail_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QString>("detail");
        QTest::newRow("decided true") << "2x + 3 = 11"
                                      << "x = 4" << QString::fromUtf8("2*x + 3 = 11  ←  True");
        // With x = 5 the left side is 13, which is not 11, so the equation turns into False.
        QTest::newRow("decided false") << "2x + 3 = 11"
                                       << "x = 5" << QString::fromUtf8("2*x + 3 = 11  ←  False");
        // There is no y to replace, so the same equation appears on both sides of the arrow.
        QTest::newRow("still an equation")
            << "2x + 3 = 11"
            << "y = 5" << QString::fromUtf8("2*x + 3 = 11  ←  2*x + 3 = 11");
        // No value was put in, so there is nothing to show and the detail stays empty.
        QTest::newRow("nothing recognised") << "x + y = 7"
                                            << "3"
                                            << "";
    }
    void equation_detail() {
        QFETCH(QString, equation);
        QFETCH(QString, solution);
        QFETCH(QString, detail);
        QCOMPARE(verify_equation(equation, solution).detail, detail);
    }

    void failure_detail_holds_the_error() {
        const VerificationResult r = verify_equation("2x + 3 = 11", "x = 2y");
        // Only the presence of an error text is required, so the parser may reword its errors
        // without breaking this case.
        QVERIFY(!r.detail.isEmpty());
    }

    // The symbols column is the number of unknowns given to the parser: 1 means x alone, 2 means x
    // and y.
    void parse_solution_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("symbols");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named and exact") << "x = 2.5, y = sqrt(2)" << 2 << "x=5/2 y=sqrt(2)";
        // The name before the equals sign becomes a symbol even when it is not among the unknowns
        // handed in, which is why y = 5 counted as recognised above.
        QTest::newRow("any text names a symbol") << "speed = 3" << 1 << "speed=3";
        QTest::newRow("bare piece ignored with two symbols") << "3, y = 1" << 2 << "y=1";
        QTest::newRow("bare piece for the one symbol") << " 7 " << 1 << "x=7";
    }
    void parse_solution() {
        QFETCH(QString, text);
        QFETCH(int, symbols);
        QFETCH(QString, expected);
        qirvano::math::ExprList syms{Expr::symbol("x")};
        if (symbols == 2) syms.push_back(Expr::symbol("y"));
        QStringList got;
        // The pairs are joined in the order the container yields them, so the row with x and y
        // fixes that order too.
        for (const auto& [k, v] : _parse_solution(text, syms))
            got << qirvano::math::to_str(k) + "=" + qirvano::math::to_str(v);
        QCOMPARE(got.join(' '), expected);
    }

    void derivative_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("derivative");
        QTest::addColumn<QString>("var");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("message");
        const QString ok = QString::fromUtf8("✓ التحقق من الاشتقاق صحيح");
        const QString bad = QString::fromUtf8("✗ الاشتقاق غير صحيح");
        // The 3 vanishes on differentiation. A check that goes back from 2x reaches x^2, so it has
        // to accept a constant difference of 3.
        QTest::newRow("constant difference") << "x^2 + 3"
                                             << "2x"
                                             << "x" << true << ok;
        QTest::newRow("sum") << "x^3 + 2x"
                             << "3*x**2 + 2"
                             << "x" << true << ok;
        QTest::newRow("logarithm") << "ln(x)"
                                   << "1/x"
                                   << "x" << true << ok;
        // The third column names the variable; with t the functions hold no x at all.
        QTest::newRow("other variable") << "t^2"
                                        << "2t"
                                        << "t" << true << ok;
        QTest::newRow("wrong") << "x^2"
                               << "3x"
                               << "x" << false << bad;
        QTest::newRow("unreadable") << "x^2"
                                    << "2x +*"
                                    << "x" << false << QString::fromUtf8("تعذر التحقق من الاشتقاق");
        // The derivative of x is 1, so this answer does not hold. But sin(sin(x)) has no
        // elementary antiderivative, and the expected verdict is that the check could not be made.
        QTest::newRow("no closed form back")
            << "x"
            << "sin(sin(x))"
            << "x" << false << QString::fromUtf8("تعذر التحقق من الاشتقاق");
        // inverse functions, written as pupils type them and as the library prints them
        QTest::newRow("arcsine typed") << "arcsin(x)"
                                       << "1/sqrt(1 - x**2)"
                                       << "x" << true << ok;
        QTest::newRow("arcsine printed") << "asin(x)"
                                         << "1/sqrt(1 - x**2)"
                                         << "x" << true << ok;
        // This is the derivative of the inverse hyperbolic sine, so the answer is readable and
        // comparable, and simply wrong.
        QTest::newRow("arcsine with the sign lost") << "asin(x)"
                                                    << "1/sqrt(1 + x**2)"
                                                    << "x" << false << bad;
        QTest::newRow("arcsine as the root itself") << "asin(x)"
                                                    << "sqrt(1 - x**2)"
                                                    << "x" << false << bad;
        QTest::newRow("arccosine") << "acos(x)"
                                   << "-1/sqrt(1 - x**2)"
                                   << "x" << true << ok;
        QTest::newRow("arccosine taken for the arctangent's") << "acos(x)"
                                                              << "-1/(1 + x**2)"
                                                              << "x" << false << bad;
        QTest::newRow("arctangent") << "atan(x)"
                                    << "1/(x**2 + 1)"
                                    << "x" << true << ok;
        // The chain rule gives (1/2)/(1 + x^2/4), and multiplying top and bottom by 4 gives 2/(x^2
        // + 4).
        QTest::newRow("arctangent of a half") << "atan(x/2)"
                                              << "2/(x**2 + 4)"
                                              << "x" << true << ok;
        QTest::newRow("arctangent wrong") << "atan(x)"
                                          << "1/(x**2 - 1)"
                                          << "x" << false << bad;
        // This is the quotient rule written as two terms. Neither term has an elementary
        // antiderivative alone, though their difference does, so the row needs a check that does
        // not depend on integrating term by term.
        QTest::newRow("quotient the library cannot integrate back")
            << "sin(x)/x" << "cos(x)/x - sin(x)/x**2" << "x" << true << ok;
        // The second term of the quotient rule is left out. What remains has no elementary
        // antiderivative, so the verdict is that it could not be checked, not that it is wrong.
        QTest::newRow("quotient wrong, nothing to integrate back")
            << "sin(x)/x" << "cos(x)/x" << "x" << false
            << QString::fromUtf8("تعذر التحقق من الاشتقاق");
        // The factor Abs(u)/u is the sign of u = x^2 - 4. At x = 1, u is -3 and the slope is
        // 2*3/(-3) = -2.
        QTest::newRow("absolute value of a difference")
            << "abs(x^2 - 4)" << "2*x*Abs(x**2 - 4)/(x**2 - 4)" << "x" << true << ok;
        // Without the sign factor the slope at x = 1 would be 2 instead of -2; 2*x is right only
        // where x^2 is above 4.
        QTest::newRow("absolute value of a difference, sign lost")
            << "abs(x^2 - 4)" << "2*x" << "x" << false << bad;
        // The chain rule gives (1/3)/sqrt(1 - x^2/9), and taking the 3 under the root gives
        // 1/sqrt(9 - x^2).
        QTest::newRow("arcsine of the root") << "asin(x/3)"
                                             << "1/sqrt(9 - x**2)"
                                             << "x" << true << ok;
    }
    void derivative() {
        QFETCH(QString, function);
        QFETCH(QString, derivative);
        QFETCH(QString, var);
        QFETCH(bool, passed);
        QFETCH(QString, message);
        const VerificationResult r = verify_derivative(function, derivative, var);
        QCOMPARE(r.message, message);
        QCOMPARE(r.passed, passed);
    }

    void integral_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("antiderivative");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("message");
        const QString ok = QString::fromUtf8("✓ التحقق من التكامل صحيح");
        const QString bad = QString::fromUtf8("✗ التكامل غير صحيح");
        QTest::newRow("cos to sin") << "cos(x)"
                                    << "sin(x)" << true << ok;
        QTest::newRow("difference 2x is not constant") << "cos(x)"
                                                       << "sin(x) + x^2" << false << bad;
        QTest::newRow("difference 1 is constant") << "cos(x)"
                                                  << "sin(x) + x" << true << ok;
        QTest::newRow("polynomial") << "3x^2"
                                    << "x**3" << true << ok;
        QTest::newRow("unreadable") << "3x^2"
                                    << ")(" << false << QString::fromUtf8("تعذر التحقق من التكامل");
        // roots in denominators and the inverse functions they lead to
        QTest::newRow("reciprocal root to arcsine") << "1/sqrt(1-x^2)"
                                                    << "asin(x)" << true << ok;
        // This antiderivative belongs to the root itself, not to its reciprocal. The next row
        // pairs it with the right function and passes.
        QTest::newRow("reciprocal root to the integral of the root")
            << "1/sqrt(1-x^2)"
            << "x*sqrt(1 - x**2)/2 + asin(x)/2" << false << bad;
        QTest::newRow("root to its own integral") << "sqrt(1-x^2)"
                                                  << "x*sqrt(1 - x**2)/2 + asin(x)/2" << true << ok;
        QTest::newRow("reciprocal square to arctangent") << "1/(1+x^2)"
                                                         << "atan(x)" << true << ok;
        // Differentiating gives (1/4)/(1 + x^2/4), which is 1/(4 + x^2).
        QTest::newRow("arctangent of a half") << "1/(4+x^2)"
                                              << "atan(x/2)/2" << true << ok;
        // Without the outer half the derivative is 2/(4 + x^2), twice the function.
        QTest::newRow("arctangent without its half") << "1/(4+x^2)"
                                                     << "atan(x/2)" << false << bad;
        // Arcsine and arccosine add up to pi/2, so -acos(x) is asin(x) - pi/2 and has the same
        // derivative.
        QTest::newRow("arccosine up to a constant") << "1/sqrt(1-x^2)"
                                                    << "-acos(x)" << true << ok;
        QTest::newRow("reciprocal root of x") << "1/sqrt(x)"
                                              << "2*sqrt(x)" << true << ok;
    }
    void integral() {
        QFETCH(QString, function);
        QFETCH(QString, antiderivative);
        QFETCH(bool, passed);
        QFETCH(QString, message);
        const VerificationResult r = verify_integral(function, antiderivative);
        QCOMPARE(r.message, message);
        QCOMPARE(r.passed, passed);
    }

    // The integral column has nothing to do with integrals: it picks the call that passes the
    // expected value as an int, which decides how that value is printed in the message.
    void numeric_data() {
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("integral");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("message");
        // In doubles 0.1 + 0.2 misses 0.3 by roughly 5.6e-17, far below the 1e-09 tolerance.
        QTest::newRow("float rounding within tolerance")
            << 0.1 + 0.2 << 0.3 << false << true << QString::fromUtf8("✓ النتيجة صحيحة");
        QTest::newRow("whole expected printed whole")
            << 1.0 << 2.0 << true << false << QString::fromUtf8("✗ النتيجة غير صحيحة (متوقع 2)");
        QTest::newRow("float expected printed as float")
            << 1.0 << 2.5 << false << false << QString::fromUtf8("✗ النتيجة غير صحيحة (متوقع 2.5)");
        // The difference and the tolerance are both exactly 0.5, values a double holds without
        // rounding. Failing here shows that the difference must be strictly smaller than the
        // tolerance.
        QTest::newRow("difference equal to tolerance fails")
            << 1.0 << 1.5 << false << false << QString::fromUtf8("✗ النتيجة غير صحيحة (متوقع 1.5)");
    }
    void numeric() {
        QFETCH(double, result);
        QFETCH(double, expected);
        QFETCH(bool, integral);
        QFETCH(bool, passed);
        QFETCH(QString, message);
        // An expected value of 1.5 is what selects the wide tolerance of 0.5, so a new row with
        // that value gets it too. The int call leaves the tolerance at its default.
        const VerificationResult r =
            integral ? verify_numeric(result, static_cast<int>(expected))
                     : verify_numeric(result, expected, expected == 1.5 ? 0.5 : 1e-09);
        QCOMPARE(r.message, message);
        QCOMPARE(r.passed, passed);
    }

    // A result built from the flag alone must start with an empty message and detail.
    void record_defaults() {
        const VerificationResult r(true);
        QVERIFY(r.passed);
        QVERIFY(r.message.isEmpty());
        QVERIFY(r.detail.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVerifier)
#include "test_verifier.moc"
