// Integrals and derivatives a pupil types the Arabic way, through the real pipeline: each
// answer is checked against numbers (an antiderivative differentiated numerically gives the
// function back, a derivative agrees with the function's difference quotient), and the
// check shown beside it is a tick.
#include <QTest>
#include <cmath>
#include <complex>
#include <optional>

#include "math_engine/expr.h"
#include "math_engine/solver.h"
#include "services/pipeline.h"

using namespace qirvano;
using namespace qirvano::services;

namespace {

// Points inside every row's domain (roots of 1 - x², logarithms, arcsines of 2x).
const double kPoints[] = {0.15, 0.3, 0.45};
// Half the width of the difference quotient in slope_at. A larger step adds error from the curve's
// bend, a smaller one adds rounding error; this one keeps both under the tolerance in near. It is
// also small enough that x ± kStep stays inside the domains: for asin(2*x), which ends at 0.5, the
// furthest point reached is 0.45001.
constexpr double kStep = 1e-5;

// Complex values, so that an antiderivative written with a logarithm of a negative number
// (log(x - 1) below 1) is still compared: its imaginary part is a constant.
std::optional<std::complex<double>> value_at(const QString& text, double x) {
    // Any std::exception from reading or evaluating becomes nullopt, so the calling test fails
    // with the answer's text in its message instead of ending on an uncaught exception.
    try {
        const math::Expr e = math::parse_expr_robust(text);
        const auto v = math::eval_complex(
            math::subs(e, math::Expr::symbol(QStringLiteral("x")), math::Expr::floating(x)));
        // Infinity and NaN count as no value, so a pole or an undefined result cannot enter a
        // comparison.
        if (!v || !std::isfinite(v->real()) || !std::isfinite(v->imag())) return std::nullopt;
        return *v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Central difference: for x**2 at 0.3 it is (0.30001² - 0.29999²) / 0.00002 = 0.6. A constant
// added to the function cancels in the subtraction, the imaginary one of a logarithm included. If
// either side has no value, there is no slope.
std::optional<std::complex<double>> slope_at(const QString& text, double x) {
    const auto up = value_at(text, x + kStep);
    const auto down = value_at(text, x - kStep);
    if (!up || !down) return std::nullopt;
    return (*up - *down) / (2 * kStep);
}

// The tolerance is relative to b, so the expected value goes second. Up to a size of 1 it is a
// flat 1e-6, which keeps an expected 0 usable; an expected 50 allows 5e-5. std::abs is the modulus
// here, so a stray imaginary part counts as a difference too.
bool near(std::complex<double> a, std::complex<double> b) {
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// Used for failure messages. A negative imaginary part brings its own sign, so only the others get
// a plus: 1-2i, but 1+2i.
QString shown(std::complex<double> v) {
    return v.imag() == 0.0 ? QString::number(v.real())
                           : QStringLiteral("%1%2%3i")
                                 .arg(v.real())
                                 .arg(v.imag() < 0 ? QString() : QStringLiteral("+"))
                                 .arg(v.imag());
}

// The constant is a symbol that value_at gives no number, so it has to go before the answer is
// evaluated. The 4 is the length of " + C"; an answer with another ending comes back unchanged.
QString without_constant(QString answer) {
    if (answer.endsWith(QStringLiteral(" + C"))) answer.chop(4);
    return answer;
}

}  // namespace

// Qt Test runs each test once per row of the slot with the same name and the suffix _data. In the
// two tables without limits, the second column is in the engine's own notation and goes straight
// to parse_expr_robust, so the expected side does not depend on the reading of the Arabic text.
class TestCalculusAnswers : public QObject {
    Q_OBJECT

private slots:
    // No antiderivative is listed, because correct ones can differ in form and by a constant; only
    // the integrand is fixed. The integrand of a new row must have a finite value at each of
    // kPoints, and its antiderivative must have one a step to either side.
    void integrals_differentiate_back_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("function");  // the integrand, as the numbers check reads it
        QTest::newRow("reciprocal root of one minus the square")
            << u"تكامل 1/جذر(1-س^2)"_qs << u"1/sqrt(1-x**2)"_qs;
        QTest::newRow("reciprocal root of four minus the square")
            << u"تكامل 1/جذر(4-س^2)"_qs << u"1/sqrt(4-x**2)"_qs;
        QTest::newRow("twice the reciprocal root, superscript square")
            << u"تكامل 2/جذر(9-س²)"_qs << u"2/sqrt(9-x**2)"_qs;
        QTest::newRow("reciprocal root of one plus the square")
            << u"تكامل 1/جذر(1+س^2)"_qs << u"1/sqrt(1+x**2)"_qs;
        QTest::newRow("reciprocal root of the square plus four")
            << u"تكامل 1/جذر(س^2+4)"_qs << u"1/sqrt(x**2+4)"_qs;
        QTest::newRow("root of one minus the square")
            << u"تكامل جذر(1-س^2)"_qs << u"sqrt(1-x**2)"_qs;
        QTest::newRow("x over the root") << u"تكامل س/جذر(1-س^2)"_qs << u"x/sqrt(1-x**2)"_qs;
        QTest::newRow("reciprocal root of x") << u"تكامل 1/جذر(س)"_qs << u"1/sqrt(x)"_qs;
        QTest::newRow("reciprocal root of x plus one")
            << u"تكامل 1/جذر(س+1)"_qs << u"1/sqrt(x+1)"_qs;
        QTest::newRow("negative half power") << u"تكامل س^(-1/2)"_qs << u"x**(-1/2)"_qs;
        QTest::newRow("negative three halves power")
            << u"تكامل (1-س^2)^(-3/2)"_qs << u"(1-x**2)**(-3/2)"_qs;
        QTest::newRow("one over one plus the square") << u"تكامل 1/(1+س^2)"_qs << u"1/(1+x**2)"_qs;
        QTest::newRow("one over four plus the square") << u"تكامل 1/(4+س^2)"_qs << u"1/(4+x**2)"_qs;
        QTest::newRow("Arabic-Indic digits") << u"تكامل ٣/(١+س^٢)"_qs << u"3/(1+x**2)"_qs;
        QTest::newRow("one over the square") << u"تكامل 1/س^2"_qs << u"1/x**2"_qs;
        QTest::newRow("three over the fourth power") << u"تكامل 3/س^4"_qs << u"3/x**4"_qs;
        QTest::newRow("square of a sum below") << u"تكامل 1/(2س+1)^2"_qs << u"1/(2*x+1)**2"_qs;
        // At 0.3 the integrand is 1/0.91, about 1.0989. An answer such as (log(x+1) - log(x-1))/2
        // has the slope (1/1.3 + 1/0.7)/2, the same number, although log(x-1) is complex there.
        QTest::newRow("one over one minus the square") << u"تكامل 1/(1-س^2)"_qs << u"1/(1-x**2)"_qs;
        QTest::newRow("e to the x") << u"تكامل هـ^س"_qs << u"exp(x)"_qs;
        QTest::newRow("square of the sine") << u"تكامل جا²س"_qs << u"sin(x)**2"_qs;
        // The sample points are all positive, so this row checks only the side where abs(x) equals
        // x.
        QTest::newRow("absolute value in bars") << u"تكامل |س|"_qs << u"abs(x)"_qs;
        QTest::newRow("square of the secant") << u"تكامل قا^2 س"_qs << u"sec(x)**2"_qs;
        QTest::newRow("x times e to the x") << u"تكامل س هـ^س"_qs << u"x*exp(x)"_qs;
        QTest::newRow("derivative of the arctangent's argument over it")
            << u"تكامل 2س/(س^2+1)"_qs << u"2*x/(x**2+1)"_qs;
    }
    void integrals_differentiate_back() {
        QFETCH(QString, text);
        QFETCH(QString, function);
        const SolvePackage package = SolvePipeline().solve(text);
        // Has to come before solution is dereferenced: a failed QVERIFY2 leaves the test, so an
        // error package stops here with its message.
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        const QString answer = without_constant(package.solution->final_answer);
        for (double x : kPoints) {
            const auto slope = slope_at(answer, x);
            const auto expected = value_at(function, x);
            // Both optionals must hold a value before near dereferences them.
            QVERIFY2(slope && expected, qPrintable(answer));
            QVERIFY2(near(*slope, *expected),
                     qPrintable(QStringLiteral("%1 at %2: %3, expected %4")
                                    .arg(answer)
                                    .arg(x)
                                    .arg(shown(*slope), shown(*expected))));
        }
        // The numbers above test the answer; this tests the engine's own verdict on it, which
        // could be wrong on its own.
        QVERIFY2(package.solution->verification_ok, qPrintable(package.solution->verification));
        // The sentence is compared whole, in the language the solution reports, so a change of
        // wording has to be made here as well.
        QCOMPARE(package.solution->verification,
                 package.solution->language == u"en"
                     ? u"✓ The result differentiates back to the integrand"_qs
                     : u"✓ مشتقة الناتج هي الدالة تحت إشارة التكامل"_qs);
    }

    // The inverse sine of 2x comes closest to the edge of its domain: at 0.45 its argument is 0.9
    // and its slope 2/sqrt(0.19), about 4.588.
    void derivatives_match_difference_quotients_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("function");  // as the numbers check reads it
        QTest::newRow("inverse sine as the page writes it") << u"مشتقة جا⁻¹(س)"_qs << u"asin(x)"_qs;
        QTest::newRow("inverse cosine") << u"مشتقة جتا⁻¹(س)"_qs << u"acos(x)"_qs;
        QTest::newRow("inverse tangent") << u"مشتقة ظا⁻¹(س)"_qs << u"atan(x)"_qs;
        QTest::newRow("inverse sine of twice x") << u"مشتقة جا⁻¹(2س)"_qs << u"asin(2*x)"_qs;
        QTest::newRow("arcsin in Latin letters") << u"مشتقة arcsin(x)"_qs << u"asin(x)"_qs;
        QTest::newRow("arctan in Latin letters") << u"مشتقة arctan(x)"_qs << u"atan(x)"_qs;
        QTest::newRow("x times the inverse sine") << u"مشتقة س جا⁻¹(س)"_qs << u"x*asin(x)"_qs;
        QTest::newRow("root of one minus the square")
            << u"مشتقة جذر(1-س^2)"_qs << u"sqrt(1-x**2)"_qs;
        QTest::newRow("reciprocal root of x") << u"مشتقة 1/جذر(س)"_qs << u"1/sqrt(x)"_qs;
        QTest::newRow("reciprocal root of one minus the square")
            << u"مشتقة 1/جذر(1-س^2)"_qs << u"1/sqrt(1-x**2)"_qs;
        QTest::newRow("one over the square") << u"مشتقة 1/س^2"_qs << u"1/x**2"_qs;
        QTest::newRow("one over one plus the square") << u"مشتقة 1/(س^2+1)"_qs << u"1/(x**2+1)"_qs;
        QTest::newRow("root of the square plus four")
            << u"مشتقة جذر(س^2+4)"_qs << u"sqrt(x**2+4)"_qs;
        QTest::newRow("e to twice x") << u"مشتقة هـ^(2س)"_qs << u"exp(2*x)"_qs;
        QTest::newRow("square of the sine") << u"مشتقة جا^2(س)"_qs << u"sin(x)**2"_qs;
        QTest::newRow("cube of the sine of twice x") << u"مشتقة جا^3(2س)"_qs << u"sin(2*x)**3"_qs;
        // Between the sample points x**2 - 4 stays negative, so the expected slope is -2x, for
        // example -0.6 at 0.3. An answer that ignored the bars would have the wrong sign.
        QTest::newRow("absolute value in bars") << u"مشتقة |س^2 - 4|"_qs << u"abs(x**2 - 4)"_qs;
        QTest::newRow("sine over x") << u"مشتقة جا س / س"_qs << u"sin(x)/x"_qs;
        QTest::newRow("logarithm of one plus the square")
            << u"مشتقة لو(س^2+1)"_qs << u"log(x**2+1)"_qs;
    }
    // The roles are swapped compared with the integrals: the answer is evaluated directly and the
    // difference quotient is taken of the typed function. A derivative has no constant to strip.
    void derivatives_match_difference_quotients() {
        QFETCH(QString, text);
        QFETCH(QString, function);
        const SolvePackage package = SolvePipeline().solve(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        const QString answer = package.solution->final_answer;
        for (double x : kPoints) {
            const auto value = value_at(answer, x);
            const auto expected = slope_at(function, x);
            QVERIFY2(value && expected, qPrintable(answer));
            QVERIFY2(near(*value, *expected),
                     qPrintable(QStringLiteral("%1 at %2: %3, expected %4")
                                    .arg(answer)
                                    .arg(x)
                                    .arg(shown(*value), shown(*expected))));
        }
        QVERIFY2(package.solution->verification_ok, qPrintable(package.solution->verification));
        QCOMPARE(package.solution->verification,
                 package.solution->language == u"en"
                     ? u"✓ Integrating the derivative gives the function back (up to a constant)"_qs
                     : u"✓ تكامل المشتقة يعيد الدالة الأصلية (بفارق ثابت)"_qs);
    }

    // The expected values are worked out by hand from closed forms, not by another numerical
    // integration.
    void definite_integrals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        const double pi = std::acos(-1.0);
        // The integrand is infinite at 1 but the area is finite: asin(1) - asin(0) = pi/2.
        QTest::newRow("reciprocal root up to its pole")
            << u"تكامل 1/جذر(1-س^2) من 0 إلى 1"_qs << pi / 2;
        QTest::newRow("reciprocal root to a half")
            << u"تكامل 1/جذر(1-س^2) من 0 إلى 0.5"_qs << pi / 6;
        QTest::newRow("reciprocal root of four minus the square")
            << u"تكامل 1/جذر(4-س^2) من 0 إلى 2"_qs << pi / 2;
        // Two thirds of 4^(3/2) = 8 gives 16/3.
        QTest::newRow("root from zero") << u"تكامل جذر(س) من 0 إلى 4"_qs << 16.0 / 3;
        QTest::newRow("reciprocal root from zero") << u"تكامل 1/جذر(س) من 0 إلى 4"_qs << 4.0;
        QTest::newRow("one over one plus the square") << u"تكامل 1/(1+س^2) من 0 إلى 1"_qs << pi / 4;
        // x*log(x) - x is -1 at 1 and tends to 0 at 0, where the logarithm itself has no value.
        QTest::newRow("logarithm from zero") << u"تكامل لو(س) من 0 إلى 1"_qs << -1.0;
        QTest::newRow("x log x from zero") << u"تكامل س لو(س) من 0 إلى 1"_qs << -0.25;
        // From 0 to 3 the area is 9; swapping the limits turns the sign.
        QTest::newRow("limits the other way round") << u"تكامل س^2 من 3 إلى 0"_qs << -9.0;
        QTest::newRow("one over the square") << u"تكامل 1/س^2 من 1 إلى 2"_qs << 0.5;
    }
    void definite_integrals() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const SolvePackage package = SolvePipeline().solve(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        bool read = false;
        // The answer must be a plain decimal numeral; a symbolic form such as "pi/2" leaves read
        // false and fails on the next line. This local name hides the function shown for the rest
        // of the test.
        const double shown = package.solution->final_answer.toDouble(&read);
        QVERIFY2(read, qPrintable(package.solution->final_answer));
        // The doubles convert to complex numbers with a zero imaginary part, so the same tolerance
        // applies as in the other tests.
        QVERIFY2(near(shown, value), qPrintable(package.solution->final_answer));
        QVERIFY2(package.solution->verification_ok, qPrintable(package.solution->verification));
        QCOMPARE(package.solution->verification,
                 u"✓ مشتقة الدالة الأصلية هي الدالة نفسها، والحساب العددي للتكامل يعطي القيمة نفسها"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCalculusAnswers)
#include "test_calculus_answers.moc"
