/*
 * Checks, table by table, how formulas typed with stars and Latin letters become readable Arabic
 * ones, and how blanks are put into them. Display form, natural notation and letter replacement
 * are three conversions of differing reach, so similar inputs recur with different results.
 * Spacing rests on splitting a text into tokens, whose ranges count code points and not UTF-16
 * units, and the caret mapping counts the same way. Expected values are exact strings, so a blank,
 * a dot or a superscript more or less is a failure. The functions take text and return text, and
 * the tests share no state.
 */
#include <QTest>

#include "../support/text_cases.h"
#include "core/text_helpers.h"
#include "utils/arabic_display.h"

using namespace qirvano;
using namespace qirvano::arabic_display;
using qirvano::test_support::add_text_columns;

// The _data slots fill input and expected columns through add_text_columns, and the slot of the
// same name runs one function over the rows. Where other columns or options are needed, the slot
// fetches and compares by hand.
class TestArabicDisplay : public QObject {
    Q_OBJECT

private slots:
    void display_form_data() {
        add_text_columns();
        // Three steps show at once: a star between digit and letter vanishes, a power turns into a
        // superscript, and x becomes its Arabic letter. The blanks around the operators are left
        // as typed.
        QTest::newRow("coefficients and power") << u"2*x**2 + 3*x - 1"_qs << u"2س² + 3س - 1"_qs;
        QTest::newRow("product of letters") << u"x**2 - 4*x*y"_qs << u"س² - 4س ص"_qs;
        // Only the first of the two stars turns into a blank; the second becomes a dot. A product
        // of three letters is thus not written with blanks throughout.
        QTest::newRow("third factor keeps a dot") << u"x*y*z"_qs << u"س ص·ع"_qs;
        QTest::newRow("number product") << u"2*3"_qs << u"2·3"_qs;
        // The symbol for pi does not join like a variable, so its product keeps the dot, whereas
        // 2*x would lose the star.
        QTest::newRow("pi times r squared") << u"pi*r**2"_qs << u"π·ر²"_qs;
        // pi is replaced wherever its two letters meet, even inside a word, and the letters around
        // it are still changed one by one.
        QTest::newRow("pi inside a word") << u"spin"_qs << u"سπن"_qs;
        QTest::newRow("function name letters") << u"sin(x)"_qs << u"سين(س)"_qs;
        // The letter e is left Latin while x and p around it are replaced. Function names get no
        // protection here: sin is changed letter by letter as well.
        QTest::newRow("e stays latin") << u"exp(x)"_qs << u"eسض(س)"_qs;
        QTest::newRow("capitals stay") << u"X + e"_qs << u"X + e"_qs;
        // The root sign replaces the name with or without a bracket after it, and the bracket
        // itself stays.
        QTest::newRow("roots") << u"sqrt(x) + sqrt2"_qs << u"√(س) + √2"_qs;
        QTest::newRow("integral") << u"integrate(x, x)"_qs << u"∫(س, س)"_qs;
        QTest::newRow("arrow") << u"a->b"_qs << u"أ→ب"_qs;
        QTest::newRow("greater or equal") << u"x>=2"_qs << u"س≥2"_qs;
        QTest::newRow("less or equal") << u"x<=2"_qs << u"س≤2"_qs;
        QTest::newRow("caret exponent") << u"x^12"_qs << u"س¹²"_qs;
        QTest::newRow("arabic-indic exponent") << u"x**٢"_qs << u"س٢"_qs;
        QTest::newRow("arabic-indic digit is arabic block") << u"٣*5"_qs << u"٣5"_qs;
        QTest::newRow("letter times digit") << u"x*3"_qs << u"س3"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void display_form() { QIRVANO_COMPARE_TEXT_ROW(to_arabic_math); }

    void natural_notation_data() {
        add_text_columns();
        QTest::newRow("digit star letter") << u"3*x"_qs << u"3x"_qs;
        QTest::newRow("letter star digit") << u"x*3"_qs << u"x3"_qs;
        QTest::newRow("letter star letter") << u"x*y"_qs << u"x y"_qs;
        // The blank and the joined form are for single Latin letters. After a word of two letters
        // the star becomes a dot, so that ab and c do not read as two factors a blank apart.
        QTest::newRow("word before star keeps dot") << u"ab*c"_qs << u"ab·c"_qs;
        QTest::newRow("arabic letters do not block") << u"سس*صص"_qs << u"سس صص"_qs;
        QTest::newRow("power") << u"x**2"_qs << u"x²"_qs;
        QTest::newRow("two-digit power") << u"x**10"_qs << u"x¹⁰"_qs;
        QTest::newRow("caret power") << u"x^2"_qs << u"x²"_qs;
        // A bracket is no letter, so the star before it becomes a dot, but a power after a closing
        // bracket is still raised.
        QTest::newRow("power of a bracket keeps dot") << u"2*(x+1)**3"_qs << u"2·(x+1)³"_qs;
    }
    void natural_notation() { QIRVANO_COMPARE_TEXT_ROW(format_math); }

    // With both options off, Arabic letters are no variables and two letters are not set apart by
    // a blank. A digit still joins a Latin letter: 3*x*y gives 3x and then a dot before y.
    void latin_only_notation_data() {
        add_text_columns();
        QTest::newRow("two letters keep a dot") << u"x*y"_qs << u"x·y"_qs;
        QTest::newRow("coefficient still joins") << u"3*x*y"_qs << u"3x·y"_qs;
        QTest::newRow("arabic letter is no variable") << u"3*س"_qs << u"3·س"_qs;
        QTest::newRow("arabic letter times digit") << u"س*3"_qs << u"س·3"_qs;
    }
    void latin_only_notation() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Designated initializers must follow the order in which the option fields are declared,
        // so the two cannot be swapped here.
        QCOMPARE(format_math(input, {.arabic_letters = false, .space_letter_products = false}),
                 expected);
    }

    void arabic_letters_data() {
        add_text_columns();
        QTest::newRow("word letters too") << u"sin"_qs << u"سين"_qs;
        QTest::newRow("glued letters") << u"xy"_qs << u"سص"_qs;
        // Several Latin letters share one Arabic letter: c with j, s with x, u with w, f with v.
        // The replacement therefore cannot be undone from its result.
        QTest::newRow("shared letters") << u"c j s x u w f v"_qs << u"ج ج س س و و ف ف"_qs;
        // This function changes letters and raises exponents but leaves the product star alone,
        // unlike the display form, which would give the joined coefficient.
        QTest::newRow("exponents but no products") << u"2*x**3"_qs << u"2*س³"_qs;
    }
    void arabic_letters() { QIRVANO_COMPARE_TEXT_ROW(to_arabic_vars); }

    // A verification message is passed through as it is: even the star in 2*3 stays, which the
    // display form would turn into a dot.
    void verification_unchanged() {
        const QString message = u"✅ التحقق: 2*3 = 6"_qs;
        QCOMPARE(arabic_verification(message), message);
    }

    void space_out_data() {
        add_text_columns();
        QTest::newRow("coefficient and letter") << u"2س+1"_qs << u"2 س + 1"_qs;
        QTest::newRow("brackets") << u"(س+1)"_qs << u"( س + 1 )"_qs;
        QTest::newRow("comma") << u"(1,2)"_qs << u"( 1 , 2 )"_qs;
        QTest::newRow("trinomial") << u"س²+5س+6"_qs << u"س² + 5 س + 6"_qs;
        // The power stars belong to the letter before them and are not spaced, while a lone star
        // between two numbers is treated as an operator and gets blanks on both sides.
        QTest::newRow("star power stays glued") << u"3س**2"_qs << u"3 س**2"_qs;
        // The opening bracket stays on a known function name and the blank goes inside it. A
        // bracket with no name before it is set apart on both sides.
        QTest::newRow("function bracket stays glued") << u"sin(x)"_qs << u"sin( x )"_qs;
        QTest::newRow("decimal and times") << u"12.5×4"_qs << u"12.5 × 4"_qs;
        QTest::newRow("arabic decimal separator stays in its number")
            << u"٠٫٥+١"_qs << u"٠٫٥ + ١"_qs;
        QTest::newRow("number with superscript") << u"2²"_qs << u"2²"_qs;
        // A raised two stays on its letter, but a raised four is a token of its own and is split
        // off.
        QTest::newRow("superscript four is no tail") << u"س⁴"_qs << u"س ⁴"_qs;
        QTest::newRow("other letters form one word") << u"أب"_qs << u"أب"_qs;
        // This pair splits because both letters belong to the set treated as separate variables.
        // The pair in the row before does not, and is kept as one word.
        QTest::newRow("spacing letters split") << u"سص"_qs << u"س ص"_qs;
        QTest::newRow("star alone") << u"2*3"_qs << u"2 * 3"_qs;
        // A dot counts as part of a number only after a digit, as in 12.5. In front, it is split
        // off like any other sign.
        QTest::newRow("leading dot") << u".5"_qs << u". 5"_qs;
        QTest::newRow("diacritic") << u"سَ"_qs << u"س َ"_qs;
        QTest::newRow("extra blanks") << u"  2  +  3 "_qs << u"2 + 3"_qs;
        QTest::newRow("empty") << QString() << QString();
        // The result is an empty text, with no blank left over. QCOMPARE takes a null and an empty
        // QString as equal, so either would pass.
        QTest::newRow("all blank") << u" \t  "_qs << QString();
        QTest::newRow("minus sign and division") << u"6÷2−1"_qs << u"6 ÷ 2 − 1"_qs;
        QTest::newRow("emoji kept whole") << u"😀+1"_qs << u"😀 + 1"_qs;
        QTest::newRow("after glued letters split") << u"س ص+س ع"_qs << u"س ص + س ع"_qs;
    }
    void space_out() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(space_out_math(input), expected);
        // Spacing a text that is already spaced must change nothing. Without this, running the
        // function again on its own output would add blanks each time.
        QCOMPARE(space_out_math(expected), expected);
    }

    void tokens_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("decimal") << u"12.5"_qs << QStringList{u"12.5"_qs};
        QTest::newRow("dotted run") << u"1.2.3"_qs << QStringList{u"1.2.3"_qs};
        QTest::newRow("number star power") << u"2**3"_qs << QStringList{u"2**3"_qs};
        QTest::newRow("letter squared") << u"س²"_qs << QStringList{u"س²"_qs};
        QTest::newRow("letter star power") << u"س**2"_qs << QStringList{u"س**2"_qs};
        QTest::newRow("letter caret power") << u"س^12"_qs << QStringList{u"س^12"_qs};
        // Stars with no exponent after them are still taken as the tail of the letter, so a
        // half-typed power stays in one piece. A single star is an operator and stands alone.
        QTest::newRow("star star alone") << u"س**"_qs << QStringList{u"س**"_qs};
        QTest::newRow("single star is no tail")
            << u"س*2"_qs << QStringList{u"س"_qs, u"*"_qs, u"2"_qs};
        // A token takes one superscript at most; the second starts a new token.
        QTest::newRow("second superscript") << u"س²³"_qs << QStringList{u"س²"_qs, u"³"_qs};
        QTest::newRow("caret with digits") << u"^2"_qs << QStringList{u"^2"_qs};
        // A letter of the variable set does not split a word that it ends: the run stays whole
        // because it starts with other letters.
        QTest::newRow("word with spacing letter") << u"جاس"_qs << QStringList{u"جاس"_qs};
        QTest::newRow("word squared") << u"ab²"_qs << QStringList{u"ab²"_qs};
        // A known function name, its opening bracket and a superscript right after it make one
        // token. With foo, which is not known, name and bracket come apart.
        QTest::newRow("function bracket and tail") << u"sin(²"_qs << QStringList{u"sin(²"_qs};
        QTest::newRow("not a function")
            << u"foo(x)"_qs << QStringList{u"foo"_qs, u"("_qs, u"x"_qs, u")"_qs};
        QTest::newRow("other characters") << u"√<،"_qs << QStringList{u"√"_qs, u"<"_qs, u"،"_qs};
    }
    void tokens() {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QStringList got;
        // Tokens hold a start and an end past the last character, both in code points. cp_mid
        // wants a length, hence the subtraction; QString::mid would go wrong after the first
        // emoji.
        for (const MathToken& t : _tokenize_math(input))
            got.append(text::cp_mid(input, t.start, t.end - t.start));
        QCOMPARE(got, expected);
    }

    void token_ranges_count_code_points() {
        // The emoji is one code point, so the plus lies at 1..2, not at 2..3 as UTF-16 units would
        // have it. The blank at 2 belongs to no token, which leaves a hole before the digit at
        // 3..4.
        const QList<MathToken> expected = {{0, 1}, {1, 2}, {3, 4}};
        QCOMPARE(_tokenize_math(u"😀+ 1"_qs), expected);
    }

    void unpaired_surrogate_survives() {
        // Half of a surrogate pair is no valid character, yet it must come out unchanged and count
        // as one token, so that spacing neither drops it nor swallows the plus.
        const QString lone = QString(QChar(0xD83D)) + u"+1"_qs;
        QCOMPARE(space_out_math(lone), QString(QChar(0xD83D)) + u" + 1"_qs);
    }

    void remap_cursor_data() {
        QTest::addColumn<QString>("old_text");
        QTest::addColumn<QString>("new_text");
        QTest::addColumn<qsizetype>("old_pos");
        QTest::addColumn<qsizetype>("expected");
        // The caret keeps its place among the characters that are not blanks and moves past an
        // inserted blank: between 2 and the letter it was at 1, and at 2 it is again right before
        // the letter. Both positions need the cast, since a row value must have exactly the type
        // of its column.
        QTest::newRow("lands behind inserted space")
            << u"2س"_qs << u"2 س"_qs << qsizetype(1) << qsizetype(2);
        QTest::newRow("end stays at end")
            << u"2س+1"_qs << u"2 س + 1"_qs << qsizetype(4) << qsizetype(7);
        QTest::newRow("start stays at start")
            << u"2س+1"_qs << u"2 س + 1"_qs << qsizetype(0) << qsizetype(0);
        QTest::newRow("removed double space")
            << u"2  +"_qs << u"2 +"_qs << qsizetype(4) << qsizetype(3);
        QTest::newRow("trailing space removed")
            << u"2 س "_qs << u"2 س"_qs << qsizetype(4) << qsizetype(3);
        // A caret beyond the text is held at the end of the new text: 9 becomes 3.
        QTest::newRow("caret past the end")
            << u"2س"_qs << u"2 س"_qs << qsizetype(9) << qsizetype(3);
        QTest::newRow("emoji counts once") << u"😀+"_qs << u"😀 +"_qs << qsizetype(1) << qsizetype(2);
    }
    void remap_cursor() {
        QFETCH(QString, old_text);
        QFETCH(QString, new_text);
        QFETCH(qsizetype, old_pos);
        QFETCH(qsizetype, expected);
        QCOMPARE(_remap_cursor(old_text, new_text, old_pos), expected);
    }

    void gcf_variables_data() {
        add_text_columns();
        // Only letters are parted here. The plus gets no blanks, which space_out_math would add.
        QTest::newRow("pairs of letters") << u"سص+سع"_qs << u"س ص+س ع"_qs;
        QTest::newRow("letter outside the set") << u"جذر"_qs << u"ج ذر"_qs;
        // These two letters are split as variables, whereas space_out_math keeps the same pair
        // together as one word.
        QTest::newRow("two letters") << u"أب"_qs << u"أ ب"_qs;
        QTest::newRow("digit stays attached") << u"3أب"_qs << u"3أ ب"_qs;
        QTest::newRow("superscript before letter") << u"أ²ب"_qs << u"أ² ب"_qs;
        QTest::newRow("bare alef") << u"اب"_qs << u"ا ب"_qs;
        QTest::newRow("ra and ta not separated") << u"رت"_qs << u"رت"_qs;
    }
    void gcf_variables() { QIRVANO_COMPARE_TEXT_ROW(space_gcf_variables); }

    // A blank goes between a number and a letter that follows it, and nothing else is spaced: in
    // 2س+1 the plus stays glued. An Arabic letter outside the spacing set, as in the last row,
    // stays on its digit.
    void auto_space_data() {
        add_text_columns();
        QTest::newRow("latin letters") << u"12ab"_qs << u"12 ab"_qs;
        // A superscript two is not taken for a digit, so no blank follows it. Testing with a broad
        // Unicode number check could change this row.
        QTest::newRow("superscript is no digit") << u"2²س"_qs << u"2²س"_qs;
        QTest::newRow("spacing letter") << u"2س+1"_qs << u"2 س+1"_qs;
        QTest::newRow("arabic-indic digit") << u"٣ص"_qs << u"٣ ص"_qs;
        QTest::newRow("other arabic letter") << u"2ب"_qs << u"2ب"_qs;
    }
    void auto_space() { QIRVANO_COMPARE_TEXT_ROW(auto_space_math); }
};

// Runs without an application object, which is enough for functions that work on text alone. A
// test here that needs widgets or an event loop would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(TestArabicDisplay)
#include "test_arabic_display.moc"
