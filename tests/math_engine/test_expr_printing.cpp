// Typed text through the robust reader, the tree's automatic rules and the printer.
#include <QtTest>

#include "../support/text_cases.h"
#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

using namespace qirvano;
using namespace qirvano::math;

namespace {

// Feeds typed text to the two readers and compares the printed tree with the expected text, then
// checks equations, failures and their log lines, floating numbers, and the geometry, statistics
// and number-finding helpers. Most tests are tables: a slot ending in _data fills the rows and its
// partner runs once for each. The logger's console output is shared by the tests: it goes to a
// sink that drops it, except while one test captures a warning and then puts the silent sink back.
void quiet_console(const QByteArray&) {}

QString printed_robust(const QString& text) { return to_str(parse_expr_robust(text)); }

// Text that is read without an error gives a fixed marker, so a wrongly accepted input shows up as
// a plain mismatch. Only ValueError is caught; any other exception type fails the test.
QString parse_error_of(const QString& text) {
    try {
        parse_expr_robust(text);
    } catch (const ValueError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

// Qt pairs a table with its test by name, so renaming one slot means renaming the other. The
// values of a row must follow the order and the types of the columns added above it.
class TestExprPrinting : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this once before the other slots. Failed parses log warnings, which would otherwise
    // fill the console.
    void initTestCase() { LOGGER.set_console_sink(quiet_console); }

    // clang-format off
    void robust_reading_data() {
        qirvano::test_support::add_text_columns();
        // typed signs, superscripts, implied products
        QTest::newRow("power and minus sign") << "2x^2 − 3x" << "2*x**2 - 3*x";
        QTest::newRow("superscript square") << "x²+1" << "x**2 + 1";
        // Neighbouring superscript digits form one exponent, ten, not two separate powers.
        QTest::newRow("superscript run") << "x¹⁰" << "x**10";
        // A plain number is multiplied into a sum. A letter or a second bracket is not, as the
        // rows "bracket times letter" and "brackets multiply" show.
        QTest::newRow("number over a sum") << "3(x+1)" << "3*x + 3";
        // Typed decimals become exact fractions: 0.25 is 1/4, so the product prints as x/4.
        QTest::newRow("exact decimal") << "0.25x" << "x/4";
        QTest::newRow("number before function") << "2sin(x)" << "2*sin(x)";
        QTest::newRow("sqrt of a square") << "sqrt(16)" << "4";
        QTest::newRow("root sign") << "√(16)" << "4";
        QTest::newRow("root sign without brackets") << "√16" << "4";
        QTest::newRow("number times root") << "2√3" << "2*sqrt(3)";
        QTest::newRow("root of a letter") << "x√2" << "sqrt(2)*x";
        QTest::newRow("root extracted") << "sqrt(8)" << "2*sqrt(2)";
        QTest::newRow("ln is log") << "ln(x)" << "log(x)";
        QTest::newRow("arccos") << "arccos(x)" << "acos(x)";
        QTest::newRow("arcsin arctan") << "arcsin(x)+arctan(x)" << "asin(x) + atan(x)";
        QTest::newRow("abs") << "abs(x)" << "Abs(x)";
        // the names the algebra library prints read back as the same functions
        QTest::newRow("printed arcsine") << "asin(x)" << "asin(x)";
        QTest::newRow("printed arccosine") << "acos(x)" << "acos(x)";
        QTest::newRow("printed arctangent of a half") << "atan(x/2)/2" << "atan(x/2)/2";
        QTest::newRow("number before printed arcsine") << "2asin(x)" << "2*asin(x)";
        QTest::newRow("printed arcsine without brackets") << "asin x" << "asin(x)";
        QTest::newRow("printed absolute value") << "Abs(x)/x" << "Abs(x)/x";
        // The longer name has to win: taken as sine first, this would be the sine of h times x.
        // "sinx" further down must still split into sine and its letter.
        QTest::newRow("hyperbolic sine not sine of h") << "sinh(x)" << "sinh(x)";
        QTest::newRow("hyperbolic cosine and tangent") << "cosh(x) + tanh(x)" << "cosh(x) + tanh(x)";
        QTest::newRow("sign function") << "sign(x)" << "sign(x)";
        QTest::newRow("sine still reads before a letter") << "sinx" << "sin(x)";
        QTest::newRow("bars of an absolute value") << "|x - 2|" << "Abs(x - 2)";
        QTest::newRow("number before bars") << "2|x|" << "2*Abs(x)";
        // Opening and closing bars look alike, so the reader must pair the first with the second,
        // not with the last.
        QTest::newRow("two absolute values") << "|x| + |y|" << "Abs(x) + Abs(y)";
        QTest::newRow("cbrt") << "cbrt(27)" << "3";
        QTest::newRow("letters multiply") << "ab" << "a*b";
        QTest::newRow("spaced letters multiply") << "a b" << "a*b";
        // In pupils' text neighbouring letters multiply, even these two, and print in alphabetical
        // order. The strict reader used for term_order takes the same word as the constant.
        QTest::newRow("pi typed is p times i") << "pi" << "i*p";
        QTest::newRow("bracket times letter") << "(x+1)y" << "y*(x + 1)";
        QTest::newRow("brackets multiply") << "(a+1)(a-1)" << "(a - 1)*(a + 1)";
        QTest::newRow("bracket spaced") << "(x+1) * (x-1)" << "(x - 1)*(x + 1)";
        QTest::newRow("letter before bracket") << "x (x+1)" << "x*(x + 1)";
        QTest::newRow("power of a sum kept") << "(x+2)^2" << "(x + 2)**2";
        QTest::newRow("cube of a sum kept") << "(a+b)**3" << "(a + b)**3";
        // The equal brackets are counted first, giving 2*(x + 1), and the number is then
        // multiplied in.
        QTest::newRow("like brackets added") << "(x+1)+(x+1)" << "2*x + 2";
        // 2x + 6 - 4x + 4 leaves -2x + 10, printed with the number first so that the line does not
        // open with a minus.
        QTest::newRow("distributed and collected") << "2(x+3)-4(x-1)" << "10 - 2*x";
        QTest::newRow("common bracket collected") << "3(x+1)+5(x+1)" << "8*x + 8";
        QTest::newRow("two brackets") << "5*(b-1)+2*(b+3)" << "7*b + 1";
        QTest::newRow("product with a sum kept") << "-2*y*(y+4)" << "-2*y*(y + 4)";
        QTest::newRow("trinomial order") << "x^2-5x+6" << "x**2 - 5*x + 6";
        QTest::newRow("number first before negated letter") << "-x+2" << "2 - x";
        QTest::newRow("plus minus") << "x+-3" << "x - 3";
        QTest::newRow("reciprocal") << "1/x" << "1/x";
        QTest::newRow("negative power") << "x**-1" << "1/x";
        QTest::newRow("times and divide signs") << "-1 × x ÷ 2" << "-x/2";
        QTest::newRow("three quarters x") << "3 × x ÷ 4" << "3*x/4";
        QTest::newRow("decimals multiply exactly") << "12.0 × 5.0" << "60";
        QTest::newRow("negative decimal") << "-0.4" << "-2/5";
        QTest::newRow("eighth") << "0.125" << "1/8";
        QTest::newRow("whole quotient") << "6 ÷ 2" << "3";
        QTest::newRow("fraction quotient") << "7 ÷ 2" << "7/2";
        // Division and multiplication run from left to right: (x/2)*2 is x, where x/(2*2) would be
        // x/4.
        QTest::newRow("halved and doubled") << "x ÷ 2 × 2" << "x";
        QTest::newRow("distributed by hand") << "3 × x + 3 × 2" << "3*x + 6";
        QTest::newRow("root over two") << "sqrt(2)/2" << "sqrt(2)/2";
        // Roots leave the denominator: 1/sqrt(2) is multiplied above and below by sqrt(2).
        QTest::newRow("denominator made rational") << "1/sqrt(2)" << "sqrt(2)/2";
        QTest::newRow("quotient of letters") << "b/a" << "b/a";
        QTest::newRow("x times x") << "x*x" << "x**2";
        QTest::newRow("minus binds looser than power") << "-x**2" << "-x**2";
        // Read as 2**(3**2) = 2**9 = 512; grouped from the left it would be 8**2 = 64.
        QTest::newRow("power groups right") << "2**3**2" << "512";
        QTest::newRow("square of negative number") << "(-2)**2" << "4";
        // The power is taken before the sign, so this is -(2**2), unlike the bracketed row above.
        QTest::newRow("negated number power") << "-2**2" << "-4";
        QTest::newRow("imaginary root") << "sqrt(-4)" << "2*I";
        QTest::newRow("E stays E") << "E" << "E";
        QTest::newRow("function applied without brackets") << "sin x" << "sin(x)";
        QTest::newRow("function run into a letter") << "cosx" << "cos(x)";
        QTest::newRow("arabic letters") << "٣س + ٢" << "3*س + 2";
        QTest::newRow("arabic letter square") << "س²" << "س**2";
        // The decimal turns into 1/2 before the sine is applied, so the sine stays exact instead
        // of becoming a decimal.
        QTest::newRow("decimal argument stays exact") << "sin(0.5)" << "sin(1/2)";
        QTest::newRow("decimal product exact") << "25*3.0" << "75";
    }
    // clang-format on
    void robust_reading() { QIRVANO_COMPARE_TEXT_ROW(printed_robust); }

    // Printed forms of the library's term and factor order, built by the strict reader.
    // clang-format off
    void term_order_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("3xy - 2") << "x*y*3-2" << "3*x*y - 2";
        // The number moves ahead of a negative term only when that term has a single letter, as in
        // "2 - x"; with two letters the usual order stays.
        QTest::newRow("no swap for two letters") << "2 - 3*x*y" << "-3*x*y + 2";
        QTest::newRow("pi coefficient") << "pi*x-2" << "pi*x - 2";
        // Powers of x come first in falling order, then the function, then the number.
        QTest::newRow("function after powers") << "sin(x)+x**2+x+1" << "x**2 + x + sin(x) + 1";
        QTest::newRow("two variables") << "x**2*y-x*y**2" << "x**2*y - x*y**2";
        QTest::newRow("letter coefficients") << "a*x**2+b*x+c" << "a*x**2 + b*x + c";
        QTest::newRow("root term") << "sqrt(x)+x+1" << "sqrt(x) + x + 1";
        // The number counts as power 0, so it stands between x**3 and 1/x. Inside this sum the
        // power -1 prints as a fraction and -2 as a power with brackets.
        QTest::newRow("negative powers") << "x**3+1/x+x**-2+1" << "x**3 + 1 + 1/x + x**(-2)";
        QTest::newRow("exp after x") << "exp(x)+x" << "x + exp(x)";
        QTest::newRow("negative leading") << "-2*x**2-3*x" << "-2*x**2 - 3*x";
        QTest::newRow("complex") << "I+1" << "1 + I";
        QTest::newRow("complex minus") << "-I+2" << "2 - I";
        QTest::newRow("imaginary coefficient") << "2*I*x-3" << "2*I*x - 3";
        QTest::newRow("number minus imaginary") << "3-2*I" << "3 - 2*I";
        QTest::newRow("number first in product") << "x*(x+1)*2" << "2*x*(x + 1)";
        QTest::newRow("over a sum") << "x/(x+1)" << "x/(x + 1)";
        QTest::newRow("negated over a sum") << "-x/(x+1)" << "-x/(x + 1)";
        QTest::newRow("sum over sum") << "(x+1)/(x-1)" << "(x + 1)/(x - 1)";
        QTest::newRow("two in denominator") << "2/(3*x)" << "2/(3*x)";
        QTest::newRow("symbolic exponents") << "x**(2*y)+x**y+1" << "x**(2*y) + x**y + 1";
        QTest::newRow("E times x") << "E*x" << "E*x";
        QTest::newRow("E power is exp") << "E**x*2" << "2*exp(x)";
        QTest::newRow("root coefficient") << "sqrt(2)*x/2" << "sqrt(2)*x/2";
        QTest::newRow("x log x") << "x*log(x)-x" << "x*log(x) - x";
        QTest::newRow("Abs") << "Abs(x)+1" << "Abs(x) + 1";
        QTest::newRow("sin before cos") << "cos(x)*sin(x)" << "sin(x)*cos(x)";
        QTest::newRow("sin plus cos") << "cos(x)+sin(x)" << "sin(x) + cos(x)";
        QTest::newRow("inverse functions") << "atan(x)+asin(x)+acos(x)" << "acos(x) + asin(x) + atan(x)";
        QTest::newRow("alphabetical") << "y+x" << "x + y";
        QTest::newRow("pairs") << "x*y+y*z+x*z" << "x*y + x*z + y*z";
        QTest::newRow("descending degree") << "x + x**3 + x**2" << "x**3 + x**2 + x";
        QTest::newRow("one minus square") << "1 - x**2" << "1 - x**2";
        QTest::newRow("minus one last") << "-1 - x" << "-x - 1";
        QTest::newRow("square of difference") << "x**2 - 2*x*y + y**2" << "x**2 - 2*x*y + y**2";
        QTest::newRow("square root product") << "sqrt(2)*sqrt(3)" << "sqrt(6)";
        // The roots join as sqrt(12) = sqrt(4*3), and the square comes out as 2.
        QTest::newRow("roots combine") << "sqrt(2)*sqrt(6)" << "2*sqrt(3)";
        // 12**(3/2) = 12*sqrt(12) = 12*2*sqrt(3) = 24*sqrt(3).
        QTest::newRow("power three halves") << "12**(3/2)" << "24*sqrt(3)";
        // The base is split into primes first: 4 is 2**2, so the exponent becomes 2/3.
        QTest::newRow("cube root reduced") << "4**(1/3)" << "2**(2/3)";
        QTest::newRow("root of product") << "sqrt(4*x)" << "2*sqrt(x)";
        QTest::newRow("square of product") << "(2*x)**2" << "4*x**2";
        QTest::newRow("reciprocal root") << "1/sqrt(x)" << "1/sqrt(x)";
        QTest::newRow("three halves") << "x**(3/2)" << "x**(3/2)";
        QTest::newRow("divided by product") << "1/(x*y)" << "1/(x*y)";
        // Dividing by 2 is multiplying by the number 1/2, so it reaches both terms like any other
        // number.
        QTest::newRow("half of a sum") << "(x+1)/2" << "x/2 + 1/2";
        // A typed 2.0 prints as a whole number here, while a double made with Expr::floating keeps
        // its point in a product, as floats_print shows.
        QTest::newRow("float distributes") << "2.0*(x+1)" << "2*x + 2";
        QTest::newRow("imaginary cube") << "I**3" << "-I";
        QTest::newRow("x minus oo") << "x-oo" << "x - oo";
        QTest::newRow("sine of sixth") << "sin(pi/6)" << "1/2";
        QTest::newRow("cosine of two thirds") << "cos(2*pi/3)" << "-1/2";
        QTest::newRow("tangent of a third") << "tan(pi/3)" << "sqrt(3)";
        // A pole gives complex infinity, printed as zoo, and raises no error; the logarithm of
        // zero does the same.
        QTest::newRow("tangent of a half") << "tan(pi/2)" << "zoo";
        // 75 degrees is 45 + 30, so the sine is sqrt(2)/2*sqrt(3)/2 + sqrt(2)/2*1/2 = sqrt(6)/4 +
        // sqrt(2)/4.
        QTest::newRow("sine of 75 degrees") << "sin(5*pi/12)" << "sqrt(2)/4 + sqrt(6)/4";
        QTest::newRow("tangent of 15 degrees") << "tan(pi/12)" << "2 - sqrt(3)";
        // The cosine of 105 degrees is sqrt(2)/4 - sqrt(6)/4, about -0.26. The minus is taken out
        // in front, which leaves a positive denominator.
        QTest::newRow("secant keeps its sign outside") << "sec(7*pi/12)" << "-1/(-sqrt(2)/4 + sqrt(6)/4)";
        QTest::newRow("cosecant of a sixth") << "csc(pi/6)" << "2";
        QTest::newRow("half turn changes sign") << "sin(x + pi)" << "-sin(x)";
        QTest::newRow("tangent has period pi") << "tan(x + pi)" << "tan(x)";
        QTest::newRow("sine is odd") << "sin(-x)" << "-sin(x)";
        QTest::newRow("cosine is even") << "cos(-x)" << "cos(x)";
        QTest::newRow("whole turn") << "sin(x+2*pi)" << "sin(x)";
        QTest::newRow("asin half") << "asin(1/2)" << "pi/6";
        // The answer lies between 0 and pi, so a negative argument gives an angle past pi/2, not a
        // negative one.
        QTest::newRow("acos minus half") << "acos(-1/2)" << "2*pi/3";
        QTest::newRow("atan minus one") << "atan(-1)" << "-pi/4";
        QTest::newRow("log of half") << "log(1/2)" << "-log(2)";
        QTest::newRow("exp of log") << "exp(log(x))" << "x";
        QTest::newRow("log zero") << "log(0)" << "zoo";
        // sqrt(2) - 2 is about -0.59, so removing the bars needs the sign of a sum of exact
        // numbers and turns both terms round.
        QTest::newRow("abs of difference") << "Abs(sqrt(2)-2)" << "2 - sqrt(2)";
        QTest::newRow("abs pulls coefficient") << "Abs(-2*x)" << "2*Abs(x)";
        // The sides are not divided by 2: an equation keeps the form it was built with.
        QTest::newRow("Eq kept") << "Eq(2*x, 8)" << "Eq(2*x, 8)";
        QTest::newRow("less than") << "x < 1" << "x < 1";
        QTest::newRow("decided order") << "2 < 3" << "True";
        QTest::newRow("two pi") << "2*pi" << "2*pi";
        QTest::newRow("quarter circle") << "25*pi/4" << "25*pi/4";
        QTest::newRow("three quarters negative") << "-3*x/4" << "-3*x/4";
    }
    // clang-format on
    void term_order() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        Expr e;
        // These rows are taken apart by hand and each side read alone. For "Eq(2*x, 8)", ten
        // characters long, mid(3, 6) leaves "2*x, 8", which splits at the comma and space. A side
        // containing that pair itself would be cut in the wrong place.
        if (text.startsWith("Eq(")) {
            QStringList sides = text.mid(3, text.size() - 4).split(", ");
            e = Expr::eq(parse_strict(sides[0]), parse_strict(sides[1]));
        } else {
            e = parse_strict(text);
        }
        QCOMPARE(to_str(e), printed);
    }

    // clang-format off
    void equations_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        // Counts the different letters left in the result, so it is 0 once an equation has been
        // decided as True or False.
        QTest::addColumn<int>("variables");
        QTest::newRow("linear") << "2x + 3 = 11" << "Eq(2*x + 3, 11)" << 1;
        // Text without an equals sign is taken as equal to zero.
        QTest::newRow("no equals sign") << "x^2-5x+6" << "Eq(x**2 - 5*x + 6, 0)" << 1;
        QTest::newRow("numbers differ") << "2 = 3" << "False" << 0;
        // x cancels when the sides are subtracted, leaving 1 - 2 = -1, so the equation is False
        // although neither side is a plain number.
        QTest::newRow("difference is a number") << "x + 1 = x + 2" << "False" << 0;
        QTest::newRow("same sides") << "x + 1 = 1 + x" << "True" << 0;
        QTest::newRow("number equation") << "5 = 0" << "False" << 0;
        QTest::newRow("negated unknown") << "-x = 4" << "Eq(-x, 4)" << 1;
        QTest::newRow("cubic") << "x^3 - 8 = 0" << "Eq(x**3 - 8, 0)" << 1;
        QTest::newRow("reciprocal") << "1/x = 2" << "Eq(1/x, 2)" << 1;
        QTest::newRow("half") << "x/2 = 3" << "Eq(x/2, 3)" << 1;
        // Each side is tidied by itself, 2x + 2 + 3 = 2x + 5; nothing moves across the equals
        // sign.
        QTest::newRow("bracket") << "2(x+1) + 3 = 9" << "Eq(2*x + 5, 9)" << 1;
        QTest::newRow("bracket right") << "3(x+2) = 12" << "Eq(3*x + 6, 12)" << 1;
        QTest::newRow("number left") << "5 = 2x + 1" << "Eq(5, 2*x + 1)" << 1;
        QTest::newRow("two unknowns") << "x + y = 7" << "Eq(x + y, 7)" << 2;
        QTest::newRow("times sign") << "3 × (x+2) = 12" << "Eq(3*x + 6, 12)" << 1;
        // The same step written on both sides works out separately: 2x/2 is x and 6/2 is 3.
        QTest::newRow("divide both sides") << "2*x ÷ 2 = 6 ÷ 2" << "Eq(x, 3)" << 1;
        QTest::newRow("subtract both sides") << "2*x + 1 - 1 = 7 - 1" << "Eq(2*x, 6)" << 1;
        QTest::newRow("multiply both sides") << "x ÷ 2 × 2 = 3 × 2" << "Eq(x, 6)" << 1;
        QTest::newRow("surrounding spaces") << "  x - 3 = 5 " << "Eq(x - 3, 5)" << 1;
    }
    // clang-format on
    void equations() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(int, variables);
        Expr e = parse_equation(text);
        QCOMPARE(to_str(e), printed);
        QCOMPARE(static_cast<int>(variables_in(e).size()), variables);
    }

    // The letters are met in the order z, a, y, b and come from both sides, so the sorted list
    // proves an ordering step and a search of the right side too.
    void variables_are_alphabetical() {
        ExprList v = variables_in(parse_equation("z + a*y = b"));
        QStringList names;
        for (const Expr& s : v) names << s.name();
        QCOMPARE(names, QStringList({"a", "b", "y", "z"}));
    }

    // clang-format off
    void parse_failures_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("dangling operator") << "x+*";
        QTest::newRow("open bracket") << "(x+1";
        // The expression reader refuses an equals sign; splitting at it is the work of
        // parse_equation.
        QTest::newRow("assignment") << "x = 1";
        QTest::newRow("unknown sign") << "x $ 2";
        // A function name alone is an error and does not fall back to the product of its letters.
        QTest::newRow("function without argument") << "sin";
        // The brackets balance, so only their depth can be the reason for refusal, and it must end
        // in the same error as a slip of the pen.
        QTest::newRow("too deep") << QString(500, '(') + "x" + QString(500, ')');
        // Every letter here is valid and would multiply into a power of x; the length alone is
        // refused.
        QTest::newRow("too long") << QString(5000, 'x');
        QTest::newRow("number too long") << QString(1500, '9');
        QTest::newRow("python code") << "__import__('os')";
    }
    // clang-format on
    void parse_failures() {
        QFETCH(QString, text);
        // The message carries the typed text whole, even the 5000 letters of the "too long" row.
        QCOMPARE(parse_error_of(text), QStringLiteral("تعذر تحليل التعبير: ") + text);
    }

    void equation_failure_names_the_side() {
        try {
            parse_equation("2x + 3 = 11 = 1");
            QFAIL("no error");
        } catch (const ValueError& e) {
            // The text is split at the first equals sign, so the right side is "11 = 1". It still
            // holds an equals sign, fails, and is named without the left side or the spaces around
            // it.
            QCOMPARE(e.message(), QStringLiteral("تعذر تحليل التعبير: 11 = 1"));
        }
    }

    // clang-format off
    void failure_is_logged_as_warning_data() {
        QTest::addColumn<QString>("text");
        // How the log line quotes the text: single quotes, or double ones when it contains an
        // apostrophe. Arabic letters stay readable.
        QTest::addColumn<QString>("named");
        QTest::newRow("plain") << "x+*" << "'x+*'";
        QTest::newRow("apostrophe") << "x'+*" << "\"x'+*\"";
        // The mark is invisible and can change the direction of what follows, so it is logged as
        // an escape.
        QTest::newRow("right-to-left mark") << QString("x\u200f+*") << "'x\\u200f+*'";
        QTest::newRow("arabic kept") << "س+*" << "'س+*'";
        // Escaped, so that one warning stays on one line of the log.
        QTest::newRow("line break") << "x\n+*" << "'x\\n+*'";
    }
    // clang-format on
    void failure_is_logged_as_warning() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        // The sink below captures nothing and can reach only a variable that outlives the call.
        // Being static it also keeps the previous row's text, hence the clear.
        static QByteArray captured;
        captured.clear();
        LOGGER.set_console_sink([](const QByteArray& line) { captured += line; });
        parse_error_of(text);
        // Put back before the check, because a failing QVERIFY2 returns at once and would leave
        // the capturing sink in place for later tests.
        LOGGER.set_console_sink(quiet_console);
        // Stops at the opening bracket: the reason that follows is left unchecked.
        const QByteArray expected = "WARNING  parse_expr_robust failed: " + named.toUtf8() + " (";
        QVERIFY2(captured.contains(expected), captured.constData());
    }

    // clang-format off
    void floats_print_data() {
        QTest::addColumn<double>("value");
        // Alone, a double shows fifteen significant digits with its closing zeros; as a factor it
        // drops those zeros but keeps one digit after the point.
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("in_product");
        QTest::newRow("nine") << 9.0 << "9.00000000000000" << "9.0*x";
        QTest::newRow("eight thirds") << 8.0 / 3.0 << "2.66666666666667" << "2.66666666666667*x";
        QTest::newRow("ten") << 10.0 << "10.0000000000000" << "10.0*x";
        QTest::newRow("twenty") << 20.0 << "20.0000000000000" << "20.0*x";
        QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333" << "0.333333333333333*x";
        QTest::newRow("small") << 1e-5 << "1.00000000000000e-5" << "1.0e-5*x";
        // The smallest of these powers of ten written out in full; 1e-5 above already takes an
        // exponent.
        QTest::newRow("ten thousandth") << 1e-4 << "0.000100000000000000" << "0.0001*x";
        QTest::newRow("big") << 1.23456789012345678e17 << "1.23456789012346e+17" << "1.23456789012346e+17*x";
        // Fifteen digits fill the whole width, so only a bare point follows. 1e15 would need a
        // sixteenth and changes to an exponent.
        QTest::newRow("fifteen digits") << 1e14 << "100000000000000." << "100000000000000.0*x";
        QTest::newRow("1e15") << 1e15 << "1.00000000000000e+15" << "1.0e+15*x";
        QTest::newRow("negative") << -2.5 << "-2.50000000000000" << "-2.5*x";
        // Zero times x collapses to the exact 0, so the product keeps neither the point nor the
        // letter.
        QTest::newRow("zero") << 0.0 << "0.0" << "0";
    }
    // clang-format on
    void floats_print() {
        QFETCH(double, value);
        QFETCH(QString, full);
        QFETCH(QString, in_product);
        QCOMPARE(to_str(Expr::floating(value)), full);
        QCOMPARE(to_str(Expr::floating(value) * Expr::symbol("x")), in_product);
    }

    void lists_print() {
        QCOMPARE(to_str(ExprList{Expr(2), Expr(3)}), QStringLiteral("[2, 3]"));
        Expr i = Expr::imaginary_unit();
        QCOMPARE(to_str(ExprList{-i, i}), QStringLiteral("[-I, I]"));
        QCOMPARE(to_str(ExprList{}), QStringLiteral("[]"));
    }

    // clang-format off
    void geometry_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<double>("a");
        // The circle rows have one measure only and put 0.0 here, which the test does not pass on.
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("printed");
        QTest::newRow("area") << "area" << 12.0 << 5.0 << "60";
        QTest::newRow("perimeter") << "perimeter" << 12.0 << 5.0 << "34";
        QTest::newRow("half area") << "area" << 2.5 << 3.0 << "15/2";
        QTest::newRow("hypotenuse 3 4") << "hypotenuse" << 3.0 << 4.0 << "5";
        // 16 + 25 = 41 has no square factor, so the root stays as it is instead of becoming a
        // decimal.
        QTest::newRow("hypotenuse 4 5") << "hypotenuse" << 4.0 << 5.0 << "sqrt(41)";
        // The longest side comes first: 25 - 9 = 16, whose root is 4.
        QTest::newRow("leg") << "leg" << 5.0 << 3.0 << "4";
        QTest::newRow("circle area") << "circle_area" << 3.0 << 0.0 << "9*pi";
        QTest::newRow("circle area decimal") << "circle_area" << 2.5 << 0.0 << "25*pi/4";
        QTest::newRow("circumference") << "circumference" << 3.0 << 0.0 << "6*pi";
        // No double equals one tenth exactly, so the helper has to recover the short decimal; the
        // double's own value would print as a huge fraction.
        QTest::newRow("tenth") << "area" << 0.1 << 1.0 << "1/10";
    }
    // clang-format on
    void geometry() {
        QFETCH(QString, which);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, printed);
        // A row name that matches none of the branches leaves r as a default tree, so a new shape
        // needs its branch here.
        Expr r;
        if (which == "area") r = rectangle_area(a, b);
        if (which == "perimeter") r = rectangle_perimeter(a, b);
        if (which == "hypotenuse") r = pythagorean_hypotenuse(a, b);
        if (which == "leg") r = pythagorean_leg(a, b);
        if (which == "circle_area") r = circle_area(a);
        if (which == "circumference") r = circle_circumference(a);
        QCOMPARE(to_str(r), printed);
    }

    // clang-format off
    void statistics_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("mode");
        QTest::addColumn<double>("variance");
        QTest::addColumn<double>("std_dev");
        // A double column cannot be left empty, and NaN can never be a real mode, so the test
        // reads it back with qIsNaN.
        const double none = qQNaN();  // no mode
        // The squared distances from the mean 2 are 1, 0, 0, 1. Their sum 2 is divided by all four
        // values, not by three, which gives 0.5.
        QTest::newRow("1 2 2 3") << QList<double>{1, 2, 2, 3} << 2.0 << 2.0 << 2.0 << 0.5 << 0.7071067811865476;
        QTest::newRow("one value") << QList<double>{5} << 5.0 << 5.0 << none << 0.0 << 0.0;
        QTest::newRow("no value repeats: no mode") << QList<double>{1, 2} << 1.5 << 1.5 << none << 0.25 << 0.5;
        // 1 and 2 both appear twice and 1 is reported; in the row above nothing repeats, so there
        // is no mode.
        QTest::newRow("tie takes first") << QList<double>{1, 1, 2, 2} << 1.5 << 1.5 << 1.0 << 0.25 << 0.5;
        QTest::newRow("one to five") << QList<double>{1, 2, 3, 4, 5} << 3.0 << 3.0 << none << 2.0 << 1.4142135623730951;
    }
    // clang-format on
    void statistics() {
        QFETCH(QList<double>, values);
        // The full name is needed because the slot of the same name hides the function inside this
        // class; extract_numbers below has the same need.
        StatisticsResult r =
            qirvano::math::statistics(std::vector<double>(values.begin(), values.end()));
        QFETCH(double, mean);
        QFETCH(double, median);
        QFETCH(double, mode);
        QFETCH(double, variance);
        QFETCH(double, std_dev);
        QCOMPARE(r.mean, mean);
        QCOMPARE(r.median, median);
        QCOMPARE(r.mode.has_value(), !qIsNaN(mode));
        if (r.mode) QCOMPARE(*r.mode, mode);
        // qFuzzyCompare works with relative differences and is no use near zero, so 1 is added to
        // both sides for the row whose variance is 0.
        QVERIFY(qFuzzyCompare(1 + r.std_dev * r.std_dev, 1 + r.variance));  // one variance
        QCOMPARE(r.variance, variance);
        QCOMPARE(r.std_dev, std_dev);
        QCOMPARE(r.n, static_cast<int>(values.size()));
    }

    // An empty list has no mean to divide out, so it must end in the usual error and not in NaN.
    void statistics_of_nothing_fails() {
        QVERIFY_THROWS_EXCEPTION(ValueError, qirvano::math::statistics({}));
    }

    // clang-format off
    void extract_numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("numbers");
        QTest::newRow("length and width") << "طوله 12.5 وعرضه 4" << QList<double>{12.5, 4.0};
        QTest::newRow("arabic digit") << "٣" << QList<double>{3.0};
        // The Arabic decimal sign ends a number here: 3 and 5 are found separately, while the
        // Latin point in the first row keeps 12.5 together.
        QTest::newRow("arabic decimal sign") << "3٫5" << QList<double>{3.0, 5.0};
        // A hyphen right before a digit is taken as its sign, even after a letter, so this gives
        // -3.
        QTest::newRow("hyphen") << "x-3" << QList<double>{-3.0};
        // Text without digits gives an empty list, not an error.
        QTest::newRow("none") << "لا شيء" << QList<double>{};
    }
    // clang-format on
    void extract_numbers() {
        QFETCH(QString, text);
        QFETCH(QList<double>, numbers);
        std::vector<double> got = qirvano::math::extract_numbers(text);
        QCOMPARE(QList<double>(got.begin(), got.end()), numbers);
    }
};

QTEST_GUILESS_MAIN(TestExprPrinting)
#include "test_expr_printing.moc"
