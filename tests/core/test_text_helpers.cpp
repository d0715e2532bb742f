/*
 * Checks the text and number helpers against fixed expected results, most of them in tables where
 * a row is one case. The number tests pin down output that must agree with Python or printf to the
 * last character, including ties, exponents and extreme values. The text tests cover escaping,
 * code points, splitting and replacing. The helpers are called as plain functions, so the tests
 * share no state and can run in any order.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "core/text_helpers.h"

using namespace qirvano::text;

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    // Exponent form starts below 1e-4 and at 1e16: 0.0001 and 9999999999999998.0 stay positional,
    // 1e-05 and 1e+16 do not. The exponent has at least two digits, and a whole number in
    // positional form keeps its ".0".
    void float_repr_matches_python_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one tenth") << 0.1 << "0.1";
        QTest::newRow("small uses exponent") << 1e-05 << "1e-05";
        QTest::newRow("1e-4 stays positional") << 0.0001 << "0.0001";
        QTest::newRow("1e16 uses exponent") << 1e16 << "1e+16";
        QTest::newRow("1e15 stays positional") << 1e15 << "1000000000000000.0";
        QTest::newRow("large with digits") << 123456789012345680.0 << "1.2345678901234568e+17";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole number") << 1.0 << "1.0";
        // This value is the double next to 0.3, so it takes all 17 digits to read back as the same
        // number.
        QTest::newRow("shortest round trip") << 0.30000000000000004 << "0.30000000000000004";
        QTest::newRow("negative small") << -1.5e-7 << "-1.5e-07";
        QTest::newRow("below 1e16") << 9999999999999998.0 << "9999999999999998.0";
        QTest::newRow("smallest subnormal") << 5e-324 << "5e-324";
        QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e+308";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-inf";
        QTest::newRow("nan") << std::nan("") << "nan";
    }
    void float_repr_matches_python() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(float_repr(value), expected);
    }

    // Exponent form is used when the decimal exponent is below -4 or not less than the precision.
    // With precision 6, 100000 has exponent 5 and stays as it is, while a million has exponent 6
    // and becomes 1e+06.
    void format_g_matches_printf_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pi") << 3.14159265 << 6 << "3.14159";
        QTest::newRow("small") << 1e-5 << 6 << "1e-05";
        QTest::newRow("hundred thousand") << 100000.0 << 6 << "100000";
        QTest::newRow("million") << 1e6 << 6 << "1e+06";
        QTest::newRow("negative zero keeps sign") << -0.0 << 6 << "-0";
        // 2.5 is stored exactly, so it is a true tie and goes to the even digit 2.
        QTest::newRow("one digit ties") << 2.5 << 1 << "2";
        QTest::newRow("three digits") << 123456789.0 << 3 << "1.23e+08";
    }
    void format_g_matches_printf() {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(format_g(value, precision), expected);
    }

    void round_half_even_matches_python_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("ndigits");
        QTest::addColumn<double>("expected");
        QTest::newRow("tie down to even") << 2.5 << 0 << 2.0;
        QTest::newRow("tie up to even") << 3.5 << 0 << 4.0;
        QTest::newRow("negative tie") << -2.5 << 0 << -2.0;
        QTest::newRow("half") << 0.5 << 0 << 0.0;
        // 0.125 is exact in binary, so two digits make a real tie and the even 0.12 wins. The next
        // row looks like a tie too, but 2.675 is stored slightly below it and goes down to 2.67
        // for that reason.
        QTest::newRow("exact tie at two digits") << 0.125 << 2 << 0.12;
        QTest::newRow("stored below the tie") << 2.675 << 2 << 2.67;
        QTest::newRow("1.005 stored below") << 1.005 << 2 << 1.0;
        // Negative digit counts round to the left of the point: -1 gives tens. In the next row
        // 1250 lies midway between 1200 and 1300, and 12 is the even choice.
        QTest::newRow("tens") << 1234.5 << -1 << 1230.0;
        QTest::newRow("hundreds tie") << 1250.0 << -2 << 1200.0;
        QTest::newRow("tens of a large value")
            << 12345678901234567890.0 << -1 << 1.2345678901234567e+19;
        QTest::newRow("exact tie of a power of ten") << 2.5e22 << -22 << 2e22;
        // Digit counts like 330 or -320 call for powers of ten beyond the largest double, about
        // 1.8e308. Scaling up, rounding and scaling back would overflow, so these rows rule that
        // method out.
        QTest::newRow("many digits keep the value") << 1e308 << 330 << 1e308;
        QTest::newRow("long fixed form") << 1.7976931348623157e308 << 300 << 1.7976931348623157e308;
        QTest::newRow("below every digit") << 123456789.0 << -320 << 0.0;
        QTest::newRow("subnormal") << 0.5e-320 << 323 << 5e-321;
    }
    void round_half_even_matches_python() {
        QFETCH(double, value);
        QFETCH(int, ndigits);
        QFETCH(double, expected);
        // QCOMPARE accepts doubles that differ by a tiny relative amount, so this checks the
        // rounded value and not each bit.
        QCOMPARE(round_half_even(value, ndigits), expected);
    }

    void html_escape_escapes_apostrophe() {
        // The ampersands that escaping itself brings in must not be escaped again: "<" gives
        // "&lt;", not "&amp;lt;".
        QCOMPARE(html_escape(QStringLiteral("<a href=\"x\">Tom & Jerry's</a>")),
                 QStringLiteral("&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#x27;s&lt;/a&gt;"));
        // With false as second argument both kinds of quote stay as they are, while "<" is still
        // escaped.
        QCOMPARE(html_escape(QStringLiteral("\"'<"), false), QStringLiteral("\"'&lt;"));
        QCOMPARE(html_escape(QStringLiteral("س + ص")), QStringLiteral("س + ص"));
    }

    void code_points_count_an_emoji_once() {
        const QString text = QStringLiteral("a😀بc");  // the emoji is two UTF-16 units
        QCOMPARE(text.size(), 5);
        QCOMPARE(cp_length(text), 4);
        QCOMPARE(cp_mid(text, 1, 2), QStringLiteral("😀ب"));
        QCOMPARE(cp_mid(text, 2), QStringLiteral("بc"));
        // Before code point 2 lie "a" with one unit and the emoji with two, so the UTF-16 index is
        // 3; the next line goes the opposite way.
        QCOMPARE(cp_to_utf16_index(text, 2), 3);
        QCOMPARE(utf16_to_cp_index(text, 3), 2);
        // An index past the end is cut back to the length of the text, 5 units.
        QCOMPARE(cp_to_utf16_index(text, 99), 5);
    }

    // By default \d and \w in a QRegularExpression match ASCII characters alone, so these patterns
    // succeed because the helper turns Unicode properties on.
    void unicode_regex_knows_arabic_digits() {
        QVERIFY(unicode_regex(QStringLiteral("^\\d+$")).match(QStringLiteral("١٢٣")).hasMatch());
        QVERIFY(unicode_regex(QStringLiteral("^\\w+$")).match(QStringLiteral("سص")).hasMatch());
    }

    void split_keep_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two operators") << "a+b-c"
                                       << "(\\+|-)" << QStringList{"a", "+", "b", "-", "c"};
        // A separator at either end leaves an empty piece outside it, so pieces and separators
        // keep alternating and joining the list gives back the text.
        QTest::newRow("separators at both ends") << "+a+"
                                                 << "(\\+)" << QStringList{"", "+", "a", "+", ""};
        QTest::newRow("no separator") << "abc"
                                      << "(\\+)" << QStringList{"abc"};
        QTest::newRow("empty text") << ""
                                    << "(\\+)" << QStringList{""};
        // The pattern matches nothing at positions 0, 1 and 2. Each match adds the piece before it
        // and the empty separator: "" and "", "a" and "", "b" and "", then the empty rest, seven
        // items in all.
        QTest::newRow("empty matches split between characters")
            << "ab"
            << "(x*)" << QStringList{"", "", "a", "", "b", "", ""};
        QTest::newRow("empty match of empty text") << ""
                                                   << "(x*)" << QStringList{"", "", ""};
        // After the blank is matched, an empty match is still taken right behind it, before "b".
        // That is where the two empty items after " " come from.
        QTest::newRow("blank or nothing")
            << "a b"
            << "(\\s*)" << QStringList{"", "", "a", " ", "", "", "b", "", ""};
    }
    void split_keep() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        // The full name is needed because the test function of the same name hides the helper
        // inside the class.
        QCOMPARE(qirvano::text::split_keep(text, QRegularExpression(pattern)), expected);
    }

    void replace_all_ordered_never_rereads() {
        const QList<QPair<QString, QString>> table{{"ab", "b"}, {"b", "X"}};
        // "ab" becomes "b", which is not looked at again, and the remaining "b" becomes "X".
        // Replacing in one pass per table row would give "bb" and then "XX".
        QCOMPARE(replace_all_ordered(QStringLiteral("abb"), table), QStringLiteral("bX"));
    }

    void replace_matches_with_a_function() {
        const QRegularExpression number(QStringLiteral("\\d+"));
        const auto doubled = [](const QRegularExpressionMatch& m) {
            return QString::number(m.captured(0).toInt() * 2);
        };
        // The function is called for each whole run of digits, so 25 becomes 50 and is not doubled
        // digit by digit; the text between the matches is copied over.
        QCOMPARE(replace_matches(QStringLiteral("1+25=x"), number, doubled),
                 QStringLiteral("2+50=x"));
        QCOMPARE(replace_matches(QStringLiteral("abc"), number, doubled), QStringLiteral("abc"));
        QCOMPARE(replace_matches(QString(), number, doubled), QString());
    }

    void digits_of_every_script() {
        QCOMPARE(digit_value(QChar(0x0663)), 3);   // Arabic-Indic three
        QCOMPARE(digit_value(QChar(0x06F5)), 5);   // extended Arabic-Indic five
        QCOMPARE(digit_value(QChar(0x00B2)), -1);  // superscript two is no digit
        // Digits alone are converted: the Arabic decimal separator between them stays.
        QCOMPARE(western_digits(QStringLiteral("س=١٢٫٥")), QStringLiteral("س=12٫5"));
    }

    void limit_denominator_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("max_den");
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        // 355/113 is the closest fraction to pi with a denominator up to 1000. For the negative
        // value the sign sits in the numerator.
        QTest::newRow("pi to 1000")
            << 3.141592653589793 << qint64(1000) << qint64(355) << qint64(113);
        QTest::newRow("minus pi") << -3.141592653589793 << qint64(1000) << qint64(-355)
                                  << qint64(113);
        // The stored double is not exactly one tenth; limiting the denominator to 10 brings the
        // intended 1/10 back.
        QTest::newRow("one tenth") << 0.1 << qint64(10) << qint64(1) << qint64(10);
        // 0 and 1 are equally near to 0.5, and the lower one is chosen.
        QTest::newRow("half to whole, tie to lower") << 0.5 << qint64(1) << qint64(0) << qint64(1);
        QTest::newRow("1.1 to whole") << 1.1 << qint64(1) << qint64(1) << qint64(1);
    }
    void limit_denominator() {
        QFETCH(double, value);
        QFETCH(qint64, max_den);
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        const Fraction64 f = qirvano::text::limit_denominator(value, max_den);
        QCOMPARE(f.num, num);
        QCOMPARE(f.den, den);
    }

    void limit_denominator_of_a_fraction() {
        const Fraction64 f = qirvano::text::limit_denominator(2, 6, 100);
        // 2/6 is within the limit of 100, but the result still comes in lowest terms, 1/3.
        QCOMPARE(f.num, 1);
        QCOMPARE(f.den, 3);
        // Beyond 32 bits, and a negative denominator.
        const Fraction64 big = qirvano::text::limit_denominator(6000000000LL, -4, 10);
        // 6000000000 / -4 reduces to -1500000000 / 1: the sign moves to the numerator, so the
        // denominator stays positive.
        QCOMPARE(big.num, -1500000000LL);
        QCOMPARE(big.den, 1);
        const Fraction64 wide = qirvano::text::limit_denominator(1, 5000000001LL, 9000000000LL);
        QCOMPARE(wide.den, 5000000001LL);
        // A zero denominator and a limit below 1 are separate errors with separate exception
        // types, so a caller can tell them apart.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, qirvano::text::limit_denominator(1, 0, 10));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, qirvano::text::limit_denominator(0.5, 0));
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "test_text_helpers.moc"
