/*
 * Pins the text layer that cleans typed input, reads one number, expands exponent forms, prints
 * doubles for people, and wraps left-to-right mathematics in invisible isolate characters inside
 * Arabic text. Most tests are tables in which a _data slot feeds the slot of the same name. Later
 * tests join the parts: isolates that were added must come off again, and cut-off texts go through
 * five functions to show that each returns. The last table checks how exponents are spoken.
 */
#include <QTest>

#include "../support/text_cases.h"
#include "utils/arabic_speech.h"
#include "utils/math_text.h"

using namespace qirvano::math_text;
using qirvano::test_support::add_text_columns;

// Lets NumberError be a column type in the test data; the macro has to stand at global scope, with
// the full name.
Q_DECLARE_METATYPE(qirvano::math_text::NumberError)

namespace {

const QString RL_MARK = QString(QChar(0x200F));
const QString LR_MARK = QString(QChar(0x200E));
QString ch(char16_t c) { return QString(QChar(c)); }
// Left-to-right isolate, then the text, then the closing isolate mark: the pair that expected
// strings must contain around a run.
QString lri(const QString& s) { return ch(0x2066) + s + ch(0x2069); }

}  // namespace

// Several slots have the names of the functions they test. Inside the class the slot hides the
// function, so those calls must be written with the full namespace.
class TestMathText : public QObject {
    Q_OBJECT

private slots:
    void clean_input_data() {
        add_text_columns();
        QTest::newRow("plain text unchanged") << u"2 جا س = 1"_qs << u"2 جا س = 1"_qs;
        QTest::newRow("right-to-left marks around a problem")
            << RL_MARK + u"2 جا س = 1"_qs + RL_MARK << u"2 جا س = 1"_qs;
        QTest::newRow("left-to-right mark") << u"س² × س³"_qs + LR_MARK << u"س² × س³"_qs;
        QTest::newRow("Arabic letter mark") << ch(0x061C) + u"-5"_qs << u"-5"_qs;
        // Embeddings and overrides with their terminator, the isolates with theirs, the zero-width
        // non-joiner, joiner and space, and the byte order mark. Each gets a row that puts it on
        // both sides of a 5.
        const char16_t controls[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067,
                                     0x2068, 0x2069, 0x200C, 0x200D, 0x200B, 0xFEFF};
        for (char16_t c : controls)
            QTest::newRow(qPrintable(u"control U+"_qs + QString::number(c, 16).toUpper()))
                << ch(c) + u"5"_qs + ch(c) << u"5"_qs;
        QTest::newRow("mixed controls inside a number")
            << ch(0x202B) + u"1"_qs + ch(0x200F) + u"2"_qs + ch(0x2069) + u"3"_qs + ch(0x202C)
            << u"123"_qs;
        QTest::newRow("only controls") << RL_MARK + LR_MARK << QString();
        QTest::newRow("visible text with non-joiner in a word")
            << u"ق"_qs + ch(0x200C) + u"ا"_qs << u"قا"_qs;
    }
    void clean_input() { QIRVANO_COMPARE_TEXT_ROW(qirvano::math_text::clean_input); }

    void read_number_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<NumberError>("error");
        const auto ok = NumberError::none;
        QTest::newRow("western") << u"25"_qs << 25.0 << ok;
        QTest::newRow("arabic-indic") << u"١٥"_qs << 15.0 << ok;
        QTest::newRow("eastern arabic-indic") << u"۱۵"_qs << 15.0 << ok;
        QTest::newRow("minus sign") << u"−٤"_qs << -4.0 << ok;
        QTest::newRow("hyphen minus with arabic digit") << u"-٣"_qs << -3.0 << ok;
        QTest::newRow("arabic decimal separator") << u"٢٫٥"_qs << 2.5 << ok;
        QTest::newRow("blanks and direction marks") << RL_MARK + u" 7 "_qs + RL_MARK << 7.0 << ok;
        QTest::newRow("plus sign") << u"+3"_qs << 3.0 << ok;
        QTest::newRow("minus zero is zero") << u"-0"_qs << 0.0 << ok;
        QTest::newRow("exponent form is one number") << u"1.5e3"_qs << 1500.0 << ok;
        // A value too small for a double is read as 0 without an error, while one too large is
        // refused in the next row.
        QTest::newRow("tiny exponent form") << u"1e-400"_qs << 0.0 << ok;
        QTest::newRow("exponent beyond a double") << u"1e999"_qs << 0.0 << NumberError::not_finite;
        // Four hundred nines would also overflow a double, but the length is what must be
        // reported.
        QTest::newRow("four hundred digits") << QString(400, u'9') << 0.0 << NumberError::too_long;
        QTest::newRow("leading zeros do not count") << u"000000000000000000012"_qs << 12.0 << ok;
        QTest::newRow("empty") << u"  "_qs << 0.0 << NumberError::empty;
        QTest::newRow("letters") << u"5س"_qs << 0.0 << NumberError::not_a_number;
        QTest::newRow("infinity word") << u"inf"_qs << 0.0 << NumberError::not_a_number;
        QTest::newRow("nan word") << u"nan"_qs << 0.0 << NumberError::not_a_number;
        QTest::newRow("two points") << u"1.2.3"_qs << 0.0 << NumberError::not_a_number;
        QTest::newRow("lone sign") << u"-"_qs << 0.0 << NumberError::not_a_number;
    }
    void read_number() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(NumberError, error);
        const NumberReading r = qirvano::math_text::read_number(text);
        QCOMPARE(r.error, error);
        // On an error the value column is only a filler: what is checked is that no value is
        // present at all. On success has_value is verified first, and a failed QVERIFY leaves the
        // function before an empty optional could be read.
        if (error == NumberError::none) {
            QVERIFY(r.value.has_value());
            QCOMPARE(*r.value, value);
        } else {
            QVERIFY(!r.value.has_value());
        }
    }

    // Each block turns one rule away from its default, so a failure points to that rule. Breaking
    // the rule on decimals, sign or exponent form is reported as not_a_number; going over the
    // digit limit has its own error.
    void number_rules() {
        NumberRules whole;
        whole.decimals = false;
        QCOMPARE(qirvano::math_text::read_number(u"2.5"_qs, whole).error,
                 NumberError::not_a_number);
        // The rule looks at the value and not at the spelling: 2.0e1 has a point but equals 20, so
        // it is whole.
        QCOMPARE(qirvano::math_text::read_number(u"2.0e1"_qs, whole).value, std::optional(20.0));
        NumberRules positive;
        positive.negative = false;
        QCOMPARE(qirvano::math_text::read_number(u"−2"_qs, positive).error,
                 NumberError::not_a_number);
        NumberRules plain;
        plain.exponent_form = false;
        QCOMPARE(qirvano::math_text::read_number(u"1e3"_qs, plain).error,
                 NumberError::not_a_number);
        NumberRules short_field;
        short_field.max_digits = 3;
        QCOMPARE(qirvano::math_text::read_number(u"1234"_qs, short_field).error,
                 NumberError::too_long);
    }

    void exponent_forms_data() {
        add_text_columns();
        QTest::newRow("whole") << u"x = 3e2"_qs << u"x = 300"_qs;
        QTest::newRow("small") << u"2.5e-3 + x"_qs << u"0.0025 + x"_qs;
        QTest::newRow("capital E") << u"1E6"_qs << u"1000000"_qs;
        QTest::newRow("signed exponent") << u"4e+1"_qs << u"40"_qs;
        QTest::newRow("euler's e times a number stays") << u"2*e"_qs << u"2*e"_qs;
        // A letter touching the form on either side cancels it: 3e2x here and x1e2 in the next row
        // stay as written.
        QTest::newRow("a letter after it is not exponent form") << u"3e2x"_qs << u"3e2x"_qs;
        QTest::newRow("name with digits stays") << u"x1e2"_qs << u"x1e2"_qs;
        QTest::newRow("no exponent form") << u"x**2 + 1"_qs << u"x**2 + 1"_qs;
    }
    void exponent_forms() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const auto got = expand_exponent_forms(input);
        QVERIFY(got.has_value());
        QCOMPARE(*got, expected);
    }
    // One number out of range refuses the whole text, as x = 1e999 shows. A tiny value such as
    // 1e-999 is refused too, whereas read_number gives 0 for 1e-400. Written out, 1e300 has 301
    // digits and is still accepted.
    void exponent_forms_refused() {
        QVERIFY(!expand_exponent_forms(u"x = 1e999"_qs).has_value());
        QVERIFY(!expand_exponent_forms(u"1e-999"_qs).has_value());
        QVERIFY(!expand_exponent_forms(u"1e401"_qs).has_value());
        QVERIFY(expand_exponent_forms(u"1e300"_qs).has_value());
    }

    void shown_number_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole without point") << 12.0 << u"12"_qs;
        QTest::newRow("negative whole") << -22.0 << u"-22"_qs;
        QTest::newRow("minus zero") << -0.0 << u"0"_qs;
        // Decimals are rounded to six places, so eight thirds ends in 7, and zeros left at the end
        // are dropped, so 3.1 stays short.
        QTest::newRow("eight thirds") << 2.6666666666666665 << u"2.666667"_qs;
        QTest::newRow("root of eight thirds") << 1.632993161855452 << u"1.632993"_qs;
        QTest::newRow("short decimal") << 0.25 << u"0.25"_qs;
        QTest::newRow("no trailing zeros after rounding") << 3.1000000000000001 << u"3.1"_qs;
        QTest::newRow("rounds up to whole") << 2.9999999999 << u"3"_qs;
        QTest::newRow("million written whole") << 1e6 << u"1000000"_qs;
        QTest::newRow("two millions") << 2e6 << u"2000000"_qs;
        QTest::newRow("fifteen digits whole") << 123456789012345.0 << u"123456789012345"_qs;
        // A number this large is written as a multiplier and a power of ten instead of a long row
        // of digits. A multiplier of 1 is left out, so 1e20 is just 10²⁰.
        QTest::newRow("school form large") << 1.5e16 << u"1.5 × 10¹⁶"_qs;
        QTest::newRow("power of ten") << 1e20 << u"10²⁰"_qs;
        QTest::newRow("negative large") << -2.5e30 << u"-2.5 × 10³⁰"_qs;
        QTest::newRow("largest double") << 1.7976931348623157e308 << u"1.797693 × 10³⁰⁸"_qs;
        QTest::newRow("school form small") << 1.5e-9 << u"1.5 × 10⁻⁹"_qs;
        // One millionth is the smallest step that six decimals can show. 1.5e-9 in the row above
        // would round to 0, so it gets a power of ten instead.
        QTest::newRow("small but shown") << 0.000001 << u"0.000001"_qs;
        QTest::newRow("infinity") << qInf() << u"∞"_qs;
        QTest::newRow("minus infinity") << -qInf() << u"-∞"_qs;
        QTest::newRow("not a number") << qQNaN() << u"غير معرّف"_qs;
    }
    void shown_number() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(qirvano::math_text::shown_number(value), expected);
    }

    void shown_numbers_in_data() {
        add_text_columns();
        QTest::newRow("long float") << u"x = 2.6666666666666665"_qs << u"x = 2.666667"_qs;
        QTest::newRow("float base of a power") << u"5.0²"_qs << u"5²"_qs;
        QTest::newRow("float whole") << u"12.0 + 5.0"_qs << u"12 + 5"_qs;
        QTest::newRow("fixed point print") << u"9.00000000000000"_qs << u"9"_qs;
        QTest::newRow("exponent print") << u"1e+06"_qs << u"1000000"_qs;
        QTest::newRow("list of exponent prints")
            << u"[2e+06 ، 1e+06]"_qs << u"[2000000 ، 1000000]"_qs;
        QTest::newRow("negative keeps its sign") << u"-3.50"_qs << u"-3.5"_qs;
        QTest::newRow("names with digits untouched")
            << u"x2 + log10(3.0)"_qs << u"x2 + log10(3)"_qs;
        QTest::newRow("coefficient glued to a letter untouched") << u"3x"_qs << u"3x"_qs;
        // A double keeps about 17 significant digits, so passing these 30 through one would change
        // the number.
        QTest::newRow("long whole number untouched")
            << u"123456789012345678901234567890"_qs << u"123456789012345678901234567890"_qs;
        QTest::newRow("arabic sentence")
            << u"الناتج 0.30000000000000004 تقريبًا"_qs << u"الناتج 0.3 تقريبًا"_qs;
    }
    void shown_numbers_in() { QIRVANO_COMPARE_TEXT_ROW(qirvano::math_text::shown_numbers_in); }

    void isolated_math_data() {
        add_text_columns();
        QTest::newRow("pure mathematics after an Arabic word")
            << u"الناتج: -15 − 7 = -22"_qs << u"الناتج: "_qs + lri(u"-15 − 7 = -22"_qs);
        QTest::newRow("powers") << u"بسّط 3² × 3⁴"_qs << u"بسّط "_qs + lri(u"3² × 3⁴"_qs);
        QTest::newRow("latin fraction")
            << u"بسّط (x^2 - 1)/(x - 1)"_qs << u"بسّط "_qs + lri(u"(x^2 - 1)/(x - 1)"_qs);
        QTest::newRow("product of brackets") << u"(x + 2)·(x + 3)"_qs << lri(u"(x + 2)·(x + 3)"_qs);
        QTest::newRow("list") << u"الحل [2, 3]"_qs << u"الحل "_qs + lri(u"[2, 3]"_qs);
        QTest::newRow("sentence full stop stays outside")
            << u"إذن س تساوي 5."_qs << u"إذن س تساوي "_qs + lri(u"5"_qs) + u"."_qs;
        // Once the Arabic letter takes part, each number gets its own isolate, and the signs
        // between them follow the paragraph's right-to-left order.
        QTest::newRow("arabic letters keep the paragraph's order")
            << u"2س + 3 = 7"_qs
            << lri(u"2"_qs) + u"س + "_qs + lri(u"3"_qs) + u" = "_qs + lri(u"7"_qs);
        QTest::newRow("negative in an arabic equation")
            << u"س = -5"_qs << u"س = "_qs + lri(u"-5"_qs);
        // Here the minus has an operand before it and a blank after it, so it stays outside with
        // the other operators; in the row above it touches the 5 and goes in as its sign.
        QTest::newRow("binary minus in an arabic equation")
            << u"س - 5 = 2"_qs << u"س - "_qs + lri(u"5"_qs) + u" = "_qs + lri(u"2"_qs);
        QTest::newRow("radical and fraction with a function name")
            << u"جا س = -√3/2"_qs << u"جا س = "_qs + lri(u"-√3/2"_qs);
        QTest::newRow("one over root two")
            << u"جتا 45° = 1/√2"_qs << u"جتا "_qs + lri(u"45°"_qs) + u" = "_qs + lri(u"1/√2"_qs);
        QTest::newRow("superscript fraction")
            << u"الناتج س = -¹⁹⁄₁₂"_qs << u"الناتج س = "_qs + lri(u"-¹⁹⁄₁₂"_qs);
        QTest::newRow("degrees after or")
            << u"س = 0° أو 180°"_qs << u"س = "_qs + lri(u"0°"_qs) + u" أو "_qs + lri(u"180°"_qs);
        QTest::newRow("operator alone stays") << u"اضغط + للجمع"_qs << u"اضغط + للجمع"_qs;
        // The Arabic comma parts the two coordinates, so neither isolate can hold both brackets,
        // and both stay with the paragraph.
        QTest::newRow("bracket of a point split by the Arabic comma stays outside")
            << u"النقاط: أ(3، -4)"_qs
            << u"النقاط: أ("_qs + lri(u"3"_qs) + u"، "_qs + lri(u"-4"_qs) + u")"_qs;
        QTest::newRow("bar between two values stays outside")
            << u"الميل = 2 | المقطع = -1"_qs
            << u"الميل = "_qs + lri(u"2"_qs) + u" | المقطع = "_qs + lri(u"-1"_qs);
        QTest::newRow("signed power after a function name")
            << u"جتا⁻¹(0.5)"_qs << u"جتا"_qs + lri(u"⁻¹"_qs) + u"("_qs + lri(u"0.5"_qs) + u")"_qs;
        // The letter sits inside a left-to-right isolate but still runs right to left, and would
        // pull a following ² to its left. The mark between them cuts that link, so the power is
        // drawn on the letter's right.
        QTest::newRow("a letter's power inside a root keeps its place")
            << u"∫ 1/√(1 - س²) دس"_qs
            << u"∫ "_qs + lri(u"1/√(1 - س"_qs + ch(0x200E) + u"²)"_qs) + u" دس"_qs;
        QTest::newRow("absolute value keeps its bars")
            << u"الناتج: |-5| = 5"_qs << u"الناتج: "_qs + lri(u"|-5| = 5"_qs);
        QTest::newRow("already isolated kept")
            << u"الملف "_qs + lri(u"/tmp/a b.mp4"_qs) << u"الملف "_qs + lri(u"/tmp/a b.mp4"_qs);
        QTest::newRow("no mathematics")
            << u"اختر أحد أمثلة الدرس."_qs << u"اختر أحد أمثلة الدرس."_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void isolated_math() { QIRVANO_COMPARE_TEXT_ROW(qirvano::math_text::isolated_math); }

    void isolated_math_html_data() {
        add_text_columns();
        // Tags do not end a run. The closing mark goes straight after the last character, 4, and
        // so ends up inside the sup element.
        QTest::newRow("run across superscript tags")
            << u"<p>بسّط 3<sup>2</sup> × 3<sup>4</sup></p>"_qs
            << u"<p>بسّط "_qs + ch(0x2066) + u"3<sup>2</sup> × 3<sup>4"_qs + ch(0x2069) +
                   u"</sup></p>"_qs;
        // The entity counts as one character, a less-than sign, and is copied out unchanged; only
        // -5 is wrapped.
        QTest::newRow("entities count as their characters")
            << u"<b>س &lt; -5</b>"_qs << u"<b>س &lt; "_qs + lri(u"-5"_qs) + u"</b>"_qs;
        QTest::newRow("a line break ends a run")
            << u"5 + 1<br>= 6"_qs << lri(u"5 + 1"_qs) + u"<br>= "_qs + lri(u"6"_qs);
        QTest::newRow("a letter's power in sup tags inside a root")
            << u"مشتقة = 1/√(1 - س<sup>2</sup>)"_qs
            << u"مشتقة = "_qs + ch(0x2066) + u"1/√(1 - س"_qs + ch(0x200E) + u"<sup>2</sup>)"_qs +
                   ch(0x2069);
        QTest::newRow("attributes are not read")
            << u"<span style='color:#FFD54F'>-3</span>"_qs
            << u"<span style='color:#FFD54F'>"_qs + lri(u"-3"_qs) + u"</span>"_qs;
    }
    void isolated_math_html() { QIRVANO_COMPARE_TEXT_ROW(qirvano::math_text::isolated_math_html); }

    // The added marks must come off by both routes: without_isolates, and clean_input, which drops
    // them like other invisible characters, so displayed text can be taken back as input.
    void isolates_come_off() {
        const QString drawn = qirvano::math_text::isolated_math(u"الناتج: -15 − 7 = -22"_qs);
        QCOMPARE(without_isolates(drawn), u"الناتج: -15 − 7 = -22"_qs);
        QCOMPARE(qirvano::math_text::clean_input(drawn), u"الناتج: -15 − 7 = -22"_qs);
    }

    // Every prefix and suffix of awkward texts: the layer returns, whatever it is given.
    void every_prefix_and_suffix_returns() {
        // Together they hold an unfinished entity, a fraction without a denominator, roots with
        // nothing beneath them, an exponent no double can hold, and isolates that are opened twice
        // and never closed.
        const QStringList texts = {u"<b>√(3</b> &lt"_qs,
                                   u"-¹⁹⁄"_qs,
                                   u"√√√-"_qs,
                                   u"&amp;&#x27;5<"_qs,
                                   u"1e9999999999999999999"_qs,
                                   ch(0x2066) + ch(0x2066) + u"5"_qs};
        // i runs up to and including the size, so the empty and the complete text are tried too:
        // √√√- with 4 characters gives 5 cuts and 10 parts. Results are thrown away; the test
        // passes when no call crashes or hangs.
        for (const QString& t : texts)
            for (qsizetype i = 0; i <= t.size(); ++i) {
                for (const QString& part : {t.left(i), t.mid(i)}) {
                    (void)qirvano::math_text::isolated_math(part);
                    (void)qirvano::math_text::isolated_math_html(part);
                    (void)qirvano::math_text::read_number(part);
                    (void)expand_exponent_forms(part);
                    (void)qirvano::math_text::shown_numbers_in(part);
                }
            }
    }

    void spoken_exponents_data() {
        add_text_columns();
        using qirvano::arabic_speech::math_to_arabic_speech;
        // The brackets are not spoken; the square is read first and the outer power after it.
        QTest::newRow("power of a power") << u"(س^2)^5"_qs << u"سينْ تربيع أس خمسة"_qs;
        QTest::newRow("two-digit superscript") << u"س¹⁰"_qs << u"سينْ أس عشرة"_qs;
        QTest::newRow("two-digit arabic-indic exponent")
            << u"س^١٢ × س^٨"_qs << u"سينْ أس اثنا عشر في سينْ أس ثمانية"_qs;
        QTest::newRow("three-digit exponent") << u"ص = س^100"_qs << u"صادْ يساوي سينْ أس 100"_qs;
        QTest::newRow("negative exponent with caret")
            << u"س^-2 × س^5 = س^3"_qs << u"سينْ أس سالب اثنين في سينْ أس خمسة يساوي سينْ تكعيب"_qs;
        QTest::newRow("negative exponent in brackets") << u"x^(-3)"_qs << u"سينْ أس سالب ثلاثة"_qs;
        QTest::newRow("negative superscript") << u"س⁻²"_qs << u"سينْ أس سالب اثنين"_qs;
        QTest::newRow("program power") << u"x**12"_qs << u"سينْ أس اثنا عشر"_qs;
        QTest::newRow("squared and cubed") << u"س² + ص³"_qs << u"سينْ تربيع زائد صادْ تكعيب"_qs;
    }
    void spoken_exponents() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString spoken = qirvano::arabic_speech::math_to_arabic_speech(input);
        QCOMPARE(spoken, expected);
        // The comparison above has passed by now, so this loop guards the expected column as well:
        // a row written with a raw sign in it fails here, and the message shows the spoken text.
        for (const QString& never : {u"^"_qs, u"*"_qs, u"⁻"_qs, u"²"_qs, u"¹"_qs, u"⁰"_qs})
            QVERIFY2(!spoken.contains(never), qPrintable(spoken));
    }
};

QTEST_APPLESS_MAIN(TestMathText)
#include "test_math_text.moc"
