/*
 * Checks how mathematical text is turned into Arabic words to be spoken, and how single numbers
 * are put into words. Most cases are table rows: a slot whose name ends in _data fills the table,
 * and Qt Test runs the slot of the same name once for each row. The rows pin exact strings, so a
 * changed space or vowel mark fails them. One test runs display conversion and speech together on
 * four threads and compares with results computed beforehand on one thread.
 */
#include <QTest>
#include <thread>
#include <vector>

#include "../support/text_cases.h"
#include "utils/arabic_display.h"
#include "utils/arabic_speech.h"

using namespace qirvano::arabic_speech;
using qirvano::test_support::add_text_columns;

class TestArabicSpeech : public QObject {
    Q_OBJECT

private slots:
    void spoken_form_data() {
        add_text_columns();
        QTest::newRow("linear equation")
            << u"2*x + 3 = 7"_qs << u"اثنين سينْ زائد ثلاثة يساوي سبعة"_qs;
        QTest::newRow("quadratic equation")
            << u"x**2 - 5*x + 6 = 0"_qs << u"سينْ تربيع ناقص خمسة سينْ زائد ستة يساوي صفر"_qs;
        QTest::newRow("display form")
            << u"س² + 5س + 6"_qs << u"سينْ تربيع زائد خمسة سينْ زائد ستة"_qs;
        // A plain number directly before في is spoken from its digits, while the number after it
        // gets words: 3*(x+2) keeps 3 but ends in اثنان.
        QTest::newRow("number word before fi back to digits")
            << u"3*(x+2)"_qs << u"3 في سينْ زائد اثنان"_qs;
        // The pause and الكُلُّ tell the listener that the power covers the whole sum; without
        // them it would sound as if only the one were squared.
        QTest::newRow("squared bracket") << u"(x+1)**2"_qs << u"سينْ زائد واحد ، الكُلُّ تربيع"_qs;
        QTest::newRow("squared bracket superscript")
            << u"(س-3)²"_qs << u"سينْ ناقص ثلاثة ، الكُلُّ تربيع"_qs;
        // Matching only the start of **23 would read a square and leave a stray 3, so the exponent
        // has to be taken whole.
        QTest::newRow("power 23 is not squared")
            << u"(x+1)**23"_qs << u"سينْ زائد واحد أس ثلاثة وعشرون"_qs;
        QTest::newRow("bracket product")
            << u"(س+1)(س+2)"_qs << u"سينْ زائد واحد في سينْ زائد اثنان"_qs;
        QTest::newRow("letter before bracket") << u"f(x)"_qs << u"فاءْ في سينْ"_qs;
        QTest::newRow("function") << u"sin(x)"_qs << u"جيب سينْ"_qs;
        QTest::newRow("letter product") << u"x*y"_qs << u"سينْ في صادْ"_qs;
        QTest::newRow("coefficient of a product") << u"2*x*y"_qs << u"اثنين سينْ في صادْ"_qs;
        QTest::newRow("derivative") << u"diff(x**3, x)"_qs << u"مشتقة سينْ تكعيب و سينْ"_qs;
        QTest::newRow("root") << u"sqrt(16)"_qs << u"جذر ستة عشر"_qs;
        // The point after 5 ends the sentence, so it becomes a pause and is not taken for a
        // decimal point.
        QTest::newRow("sentence full stop")
            << u"إذن قيمة س تساوي 5."_qs << u"إذن قيمة سينْ تساوي خمسة،"_qs;
        QTest::newRow("hundreds stay digits") << u"100 + 25"_qs << u"100 زائد خمسة وعشرون"_qs;
        QTest::newRow("twelve before fi") << u"12 × 5"_qs << u"12 في خمسة"_qs;
        QTest::newRow("capital letter stays") << u"X + 1"_qs << u"X زائد واحد"_qs;
        QTest::newRow("greater") << u"x > 3"_qs << u"سينْ أكبر من ثلاثة"_qs;
        QTest::newRow("greater or equal") << u"x >= 3"_qs << u"سينْ أكبر من أو يساوي ثلاثة"_qs;
        QTest::newRow("less or equal") << u"x <= 3"_qs << u"سينْ أصغر من أو يساوي ثلاثة"_qs;
        QTest::newRow("arabic-indic digit") << u"٣س"_qs << u"ثلاثة سينْ"_qs;
        QTest::newRow("named fraction coefficient") << u"3.5س"_qs << u"ثلاثة ونصف سينْ"_qs;
        QTest::newRow("arabic-indic number read whole")
            << u"٣٥ + ١"_qs << u"خمسة وثلاثون زائد واحد"_qs;
        QTest::newRow("arabic-indic product") << u"٣*٥"_qs << u"3 في خمسة"_qs;
        QTest::newRow("keyword inside a word") << u"limit"_qs << u"نهاية it"_qs;
        QTest::newRow("inverse sine by its Arabic name") << u"arcsin(x)"_qs << u"معكوس جيب سينْ"_qs;
        QTest::newRow("printed inverse sine") << u"asin(x)"_qs << u"معكوس جيب سينْ"_qs;
        // acos contains cos, so the longer name must be recognised first; otherwise the inner cos
        // would be replaced and a lone a left in front.
        QTest::newRow("inverse cosine before cosine")
            << u"acos(x) + cos(x)"_qs << u"معكوس جيب تمام سينْ زائد جيب تمام سينْ"_qs;
        QTest::newRow("shown inverse sine") << u"جا⁻¹(س)"_qs << u"معكوس جيب سينْ"_qs;
        QTest::newRow("hyperbolic sine") << u"sinh(x)"_qs << u"جيب زائدي سينْ"_qs;
        QTest::newRow("sign of a value") << u"sign(x)"_qs << u"إشارة سينْ"_qs;
        QTest::newRow("constant of integration")
            << u"asin(x) + C"_qs << u"معكوس جيب سينْ زائد ثابت التكامل"_qs;
        QTest::newRow("limit arrow") << u"x->0"_qs << u"سينْ يقترب من صفر"_qs;
        QTest::newRow("lone waw is the conjunction") << u"س و ص"_qs << u"سينْ وْ صادْ"_qs;
        QTest::newRow("latin o after za") << u"o + 1"_qs << u"زايْ زائد واحد"_qs;
        QTest::newRow("pronunciation fix") << u"نحلل المقدار"_qs << u"نُحَلِّلُ المقدار"_qs;
        QTest::newRow("higher power") << u"x^4"_qs << u"سينْ أس أربعة"_qs;
        QTest::newRow("huge number keeps its digits")
            << u"123456789012345678901234567890"_qs << u"123456789012345678901234567890"_qs;
        QTest::newRow("leading zeros") << u"007"_qs << u"سبعة"_qs;
        // The screen's notation, as the step list and the board write it.
        QTest::newRow("shown pi glued to its coefficient")
            << u"المحيط = 4π"_qs << u"المحيط يساوي أربعة باي"_qs;
        QTest::newRow("shown angle and degrees")
            << u"θ = 60°"_qs << u"ثيتا يساوي ستون درجة"_qs;
        // أجـ is two letters, أ and جـ: the stretch mark after ج belongs to the letter and is not
        // spoken. The letters are named in turn, without في between them.
        QTest::newRow("shown discriminant")
            << u"المميز Δ = ب² - ٤أجـ = 1"_qs
            << u"المميز دلتا يساوي باء تربيع ناقص أربعة أَلِف جيمْ يساوي واحد"_qs;
        QTest::newRow("shown letter c alone") << u"جـ = 6"_qs << u"جيمْ يساوي ستة"_qs;
        QTest::newRow("shown half") << u"½ × ر² × θ"_qs << u"نصف في راءْ تربيع في ثيتا"_qs;
        QTest::newRow("shown limit")
            << u"نها (س → 1)"_qs << u"نهاية سينْ يقترب من واحد"_qs;
        // نهاية starts with نها, the sign for a limit. Replacing it inside the word would give
        // نهايةية.
        QTest::newRow("a word holding the limit's letters stays")
            << u"نهاية الدالة"_qs << u"نهاية الدالة"_qs;
        QTest::newRow("shown integral with its differential")
            << u"∫ 2س دس"_qs << u"تكامل اثنين سينْ دالْ سينْ"_qs;
        // On an integral sign the small digits are bounds, ₀ the lower and ³ the upper, so ³ must
        // not be read as a cube here.
        QTest::newRow("shown definite integral")
            << u"∫₀³ 2س دس"_qs << u"تكامل من صفر إلى ثلاثة اثنين سينْ دالْ سينْ"_qs;
        QTest::newRow("shown constant of integration")
            << u"س² + ث"_qs << u"سينْ تربيع زائد ثابت التكامل"_qs;
        // In the row above ث closes the expression and is the constant of integration; here an
        // equals sign follows it, so it keeps its letter name.
        QTest::newRow("a letter tha inside an equation stays a letter")
            << u"س + ث = 5"_qs << u"سينْ زائد ثاءْ يساوي خمسة"_qs;
        QTest::newRow("shown infinity") << u"س → ∞"_qs << u"سينْ يقترب من ما لا نهاية"_qs;
        QTest::newRow("shown not equal") << u"س ≠ 2"_qs << u"سينْ لا يساوي اثنان"_qs;
        QTest::newRow("shown near") << u"س ≈ 2"_qs << u"سينْ يساوي تقريبًا اثنان"_qs;
        QTest::newRow("shown less or equal") << u"س ≤ 2"_qs << u"سينْ أصغر من أو يساوي اثنان"_qs;
        QTest::newRow("tick before the answer says nothing")
            << u"✓: س = 2"_qs << u"سينْ يساوي اثنان"_qs;
        QTest::newRow("tick before a verdict") << u"✓ الحل صحيح"_qs << u"الحل صحيح"_qs;
        QTest::newRow("squared bracket spaced by the problem box")
            << u"بسط ( س + 1 ) ²"_qs << u"بسط سينْ زائد واحد ، الكُلُّ تربيع"_qs;
        // و( looks like a letter touching a bracket, yet و joins two numbers here, so no في may
        // appear between و and 2.
        QTest::newRow("and before an equation's number")
            << u"فنجمع المعادلتين (1) و(2)"_qs << u"فنجمع المعادلتين واحد وْ اثنان"_qs;
        QTest::newRow("a letter before a bracket is still a product")
            << u"س(س + 1)"_qs << u"سينْ في سينْ زائد واحد"_qs;
        QTest::newRow("shown derivative's prime")
            << u"ف'(س) = 3س² + 2"_qs << u"فاءْ شرطة سينْ يساوي ثلاثة سينْ تربيع زائد اثنان"_qs;
        QTest::newRow("printed derivative's prime") << u"f'(x)"_qs << u"فاءْ شرطة سينْ"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blank") << u"  \n "_qs << QString();
    }
    void spoken_form() { QIRVANO_COMPARE_TEXT_ROW(math_to_arabic_speech); }

    void number_words_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0.0 << u"صفر"_qs;
        QTest::newRow("19") << 19.0 << u"تسعة عشر"_qs;
        QTest::newRow("20") << 20.0 << u"عشرون"_qs;
        QTest::newRow("21") << 21.0 << u"واحد وعشرون"_qs;
        QTest::newRow("99") << 99.0 << u"تسعة وتسعون"_qs;
        QTest::newRow("100") << 100.0 << u"100"_qs;
        QTest::newRow("3.0") << 3.0 << u"ثلاثة"_qs;
        // A negative whole number stays in digits with its sign, whereas a negative fraction such
        // as -2.5 is worded with سالب.
        QTest::newRow("-5.0") << -5.0 << u"-5"_qs;
        QTest::newRow("-0.0") << -0.0 << u"صفر"_qs;
        // 1e20 is above the largest signed 64-bit value, about 9.2e18, so a cast to a 64-bit
        // integer could not give these digits.
        QTest::newRow("1e20 exact digits") << 1e20 << u"100000000000000000000"_qs;
        QTest::newRow("0.5") << 0.5 << u"نصف"_qs;
        QTest::newRow("0.75") << 0.75 << u"ثلاثة أرباع"_qs;
        QTest::newRow("one third") << 1.0 / 3 << u"ثلث"_qs;
        QTest::newRow("two thirds") << 2.0 / 3 << u"ثلثان"_qs;
        QTest::newRow("0.4") << 0.4 << u"خمسان"_qs;
        QTest::newRow("0.375") << 0.375 << u"ثلاثة أثمان"_qs;
        QTest::newRow("2.5") << 2.5 << u"اثنان ونصف"_qs;
        QTest::newRow("150.5") << 150.5 << u"150 ونصف"_qs;
        // A fraction is named only on a close match: 0.252 is 0.002 away from a quarter, so it is
        // read digit by digit. 1.0 / 3 above still passes, although a double cannot hold a third
        // exactly.
        QTest::newRow("0.252 is not a quarter") << 0.252 << u"صفر فاصلة اثنان خمسة اثنان"_qs;
        QTest::newRow("0.34 is not a third") << 0.34 << u"صفر فاصلة ثلاثة أربعة"_qs;
        QTest::newRow("4.4 is four and two fifths") << 4.4 << u"أربعة وخمسان"_qs;
        QTest::newRow("0.26 nearest 5/19") << 0.26 << u"صفر فاصلة اثنان ستة"_qs;
        QTest::newRow("0.1") << 0.1 << u"صفر فاصلة واحد"_qs;
        QTest::newRow("2.99999 nearest whole")
            << 2.99999 << u"اثنان فاصلة تسعة تسعة تسعة تسعة تسعة"_qs;
        QTest::newRow("-2.35") << -2.35 << u"سالب اثنان فاصلة ثلاثة خمسة"_qs;
        QTest::newRow("-2.5 named") << -2.5 << u"سالب اثنان ونصف"_qs;
        QTest::newRow("-0.25 named") << -0.25 << u"سالب ربع"_qs;
        QTest::newRow("123.45") << 123.45 << u"123 فاصلة أربعة خمسة"_qs;
        QTest::newRow("exponent form unchanged") << 1.5e-05 << u"1.5e-05"_qs;
        QTest::newRow("infinity unchanged") << qInf() << u"inf"_qs;
        QTest::newRow("nan unchanged") << qQNaN() << u"nan"_qs;
    }
    void number_words() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(int_to_arabic_words(value), expected);
    }

    // An int converts equally well to double and to a 64-bit integer, so these calls also prove
    // that the overloads resolve without ambiguity.
    void whole_number_overloads() {
        QCOMPARE(int_to_arabic_words(25), u"خمسة وعشرون"_qs);
        QCOMPARE(int_to_arabic_words(-5LL), u"-5"_qs);
        QCOMPARE(int_to_arabic_words(qint64(1000)), u"1000"_qs);
    }

    // The solve worker narrates and formats while the GUI thread does the same.
    void same_results_on_parallel_threads() {
        const QStringList inputs = {u"2*x + 3 = 7"_qs, u"(x+1)**2"_qs, u"٣س"_qs,
                                    u"3.5س"_qs,        u"pi*r**2"_qs,  u"س²+5س+6"_qs};
        // Computed before a thread starts, so these strings are the single-threaded reference.
        // Each joins the speech of the converted text with the spaced-out display text, so one
        // comparison covers three functions.
        QStringList expected;
        for (const QString& in : inputs)
            expected.append(math_to_arabic_speech(qirvano::arabic_display::to_arabic_math(in)) +
                            qirvano::arabic_display::space_out_math(in));
        // One counter for each thread. A thread writes only to its own slot, so the counters need
        // no lock.
        std::vector<int> mismatches(4, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 200; ++round)
                    for (qsizetype i = 0; i < inputs.size(); ++i) {
                        const QString got =
                            math_to_arabic_speech(
                                qirvano::arabic_display::to_arabic_math(inputs[i])) +
                            qirvano::arabic_display::space_out_math(inputs[i]);
                        if (got != expected[i]) ++mismatches[t];
                    }
            });
        // The threads must finish before the counters are read and before the captured locals go
        // away. The comparison stays on this thread, since a failing QCOMPARE returns only from
        // the function it stands in, which in a worker would be the lambda.
        for (auto& th : threads) th.join();
        QCOMPARE(mismatches, std::vector<int>(4, 0));
    }

    // Only letters standing alone get names: x and y do, the signs pass through, and ab stays
    // because its letters touch.
    void letter_names_only() {
        QCOMPARE(to_arabic_speech_vars(u"x + y = ab"_qs), u"سينْ + صادْ = ab"_qs);
    }
};

// No application object is created. The moc include that follows is needed because the class with
// Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestArabicSpeech)
#include "test_arabic_speech.moc"
