// The interval lesson's reader and texts, from its worked examples: what a typed interval
// reads as (brackets either way, both commas, digits of any script, the minus sign), what
// it refuses, the written interval, the description of each end, the explanation and the
// five sentences.
#include <QTest>
#include <string>

#include "lessons/intervals/interval_reader.h"
#include "lessons/intervals/interval_texts.h"
#include "lessons/intervals/number_forms.h"
#include "support/text_cases.h"
#include "utils/arabic_speech.h"

using namespace qirvano;
using namespace qirvano::intervals;

namespace {

// U+202A opens a left-to-right embedding and U+202C closes it. The written interval must carry
// both, so that its brackets and ends keep their order inside right-to-left text. Neither
// character is visible, so a failed comparison can look like two equal texts.
const QString LRE = QString(QChar(0x202A));
const QString PDF = QString(QChar(0x202C));

// A finite end is printed with 17 significant digits, enough to tell any two doubles apart, so a
// slightly wrong value cannot pass. The cost is that 0.1 would print as 0.10000000000000001, which
// is why the rows use values such as 2.5 that a double holds exactly. An infinite end prints its
// token instead, so the spelling the reader kept is compared too.
QString describe_end(bool open, const IntervalEnd& end) {
    return (open ? QStringLiteral("open ") : QStringLiteral("closed ")) +
           (end.infinite() ? end.token : QString::number(end.value, 'g', 17));
}

// "open 2 | closed 5", or "none".
QString describe(const QString& typed) {
    // The left fields hold the end typed first. A refusal becomes a text as well, so accepted and
    // refused inputs can share one table.
    const auto info = _normalise_interval(typed);
    if (!info) return QStringLiteral("none");
    return describe_end(info->left_open, info->left_val) + QStringLiteral(" | ") +
           describe_end(info->right_open, info->right_val);
}

// For examples that must read. A refusal ends the whole run through qFatal instead of failing one
// row, so inputs expected to be refused belong in the reading table, which goes through describe.
IntervalInfo read(const QString& typed) {
    const auto info = _normalise_interval(typed);
    if (!info) qFatal("the example does not read");
    return *info;
}

}  // namespace

// Qt Test runs each slot with a matching "_data" slot once per row of that table, and the two are
// tied by name alone, so rename them together. Apart from the number forms, the tests start from
// typed text and go through the real reader; a reader fault can therefore show up as a failure in
// the texts.
class TestIntervalTexts : public QObject {
    Q_OBJECT
private slots:
    // Each row gives what is typed, then the text describe must return for it. The readable inputs
    // come first, the refused ones from "last character no bracket" on.
    void reading_data() {
        test_support::add_text_columns();
        QTest::newRow("the format example") << "(2 ، 5]"
                                            << "open 2 | closed 5";
        // A parenthesis means open whichever way it faces, so ")3، 7(" reads like "(3، 7)".
        QTest::newRow("brackets facing out") << ")3، 7("
                                             << "open 3 | open 7";
        QTest::newRow("parenthesis and reversed square") << ")3، 7["
                                                         << "open 3 | closed 7";
        // Some notations write an open end as a square bracket facing out. Here the shape alone
        // decides, so the last "[" still closes the end at 7.
        QTest::newRow("square brackets are closed either way") << "[3، 7["
                                                               << "closed 3 | closed 7";
        QTest::newRow("Latin comma, no blanks") << "(1,5)"
                                                << "open 1 | open 5";
        QTest::newRow("Arabic semicolon") << "[1؛5]"
                                          << "closed 1 | closed 5";
        QTest::newRow("blanks everywhere") << " ( 1 ، 5 ) "
                                           << "open 1 | open 5";
        // The marks stand before the first bracket and after the last one. They have to be dropped
        // before the outer characters are taken as brackets.
        QTest::newRow("direction marks") << "\u200F\u202A(2 ، 5]\u202C"
                                         << "open 2 | closed 5";
        // This is the minus sign U+2212, not the hyphen of the keyboard; both must give -3.
        QTest::newRow("minus sign") << "(−3 ، 2)"
                                    << "open -3 | open 2";
        QTest::newRow("Arabic-Indic digits") << "(٣ ، ٧]"
                                             << "open 3 | closed 7";
        QTest::newRow("decimal and exponent") << "[2.5 ، 1e2)"
                                              << "closed 2.5 | open 100";
        QTest::newRow("infinity sign") << "(-∞ ، 1)"
                                       << "open -∞ | open 1";
        // The token is kept in lower case, so later code that compares tokens meets "-inf" and not
        // "-INF".
        QTest::newRow("infinity in letters, lower-cased") << "(-INF ، 1)"
                                                          << "open -inf | open 1";
        QTest::newRow("closed infinity accepted") << "[3 ، ∞]"
                                                  << "closed 3 | closed ∞";
        // As numbers these ends would be reversed, yet the interval reads: the order is not
        // enforced against an infinite end here.
        QTest::newRow("any token at the first end") << "(+∞ ، 0)"
                                                    << "open +∞ | open 0";
        QTest::newRow("both infinite") << "(-infinity ، inf)"
                                       << "open -infinity | open inf";
        // Equal ends are accepted; it takes a first end greater than the second to be refused as
        // reversed.
        QTest::newRow("a single point") << "[3 ، 3]"
                                        << "closed 3 | closed 3";
        QTest::newRow("last character no bracket") << "(3، 70"
                                                   << "none";
        QTest::newRow("two commas") << "(3،4،5)"
                                    << "none";
        // Four characters: one short of the smallest interval, two brackets, two digits and a
        // comma.
        QTest::newRow("fewer than five characters") << "(3،7"
                                                    << "none";
        QTest::newRow("no comma") << "(37)"
                                  << "none";
        QTest::newRow("a letter for an end") << "(س ، 5)"
                                             << "none";
        QTest::newRow("empty") << ""
                               << "none";
        QTest::newRow("reversed range") << "(7 ، 3)"
                                        << "none";
        QTest::newRow("reversed closed range") << "[7 ، -3]"
                                               << "none";
        // 1e999 is above the largest double, about 1.8e308. It must be refused, not turned into an
        // infinite end that nobody typed.
        QTest::newRow("end too large to be finite") << "(1e999 ، 5)"
                                                    << "none";
        // The same overflow without an exponent: 400 nines are close to 1e400.
        QTest::newRow("400 digits") << "(" + QString(400, u'9') + " ، 5)"
                                    << "none";
        // "-infinity" reads as a first end in a row above; without its sign the word is refused
        // there.
        QTest::newRow("infinity not in the list") << "(infinity ، 5)"
                                                  << "none";
        // Common number parsers accept "nan", and a NaN compares false with everything, so a check
        // for reversed ends alone could let it through.
        QTest::newRow("not a number") << "(nan ، 5)"
                                      << "none";
    }
    void reading() { QIRVANO_COMPARE_TEXT_ROW(describe); }

    // Every prefix and suffix of the examples only returns.
    void reading_parts_of_examples() {
        // The index runs up to the size itself, so the empty text and the whole example are both
        // tried: "(2 ، 5]" has 7 characters and gives 8 prefixes and 8 suffixes. No result is
        // compared; the loop looks for cuts that crash the reader, such as one that leaves a
        // bracket or a sign alone.
        for (const QString& s : {QStringLiteral("(2 ، 5]"), QStringLiteral("(-∞ ، 1e3)"),
                                 QStringLiteral("[٣٫٥ ، +∞]")})
            for (int i = 0; i <= s.size(); ++i) {
                (void)_normalise_interval(s.left(i));
                (void)_normalise_interval(s.mid(i));
            }
    }

    // Two families of forms: short_number and plain_decimal give digits, the spoken ones give
    // Arabic words for small whole numbers and digits for the rest.
    void number_forms() {
        QCOMPARE(short_number(3.0), QStringLiteral("3"));
        QCOMPARE(short_number(2.5), QStringLiteral("2.5"));
        // On screen a number never takes the program's exponent form.
        QCOMPARE(short_number(1e6), QStringLiteral("1000000"));
        // The six-digit general form of Qt would give 1e-05 here and 1e+06 for the million above.
        QCOMPARE(short_number(0.00001), QStringLiteral("0.00001"));
        // Rounded, not cut: 2.6666666… ends in 7.
        QCOMPARE(short_number(8.0 / 3.0), QStringLiteral("2.666667"));
        QCOMPARE(plain_decimal(4.0), QStringLiteral("4"));
        // Negative zero equals zero but carries a sign, which must not reach the pupil as "-0".
        QCOMPARE(plain_decimal(-0.0), QStringLiteral("0"));
        QCOMPARE(plain_decimal(1000000.0), QStringLiteral("1000000"));
        // Above 2^53, about 9.007e15, doubles lie 2 apart. This even number is still held exactly,
        // so its sixteen digits are all real.
        QCOMPARE(plain_decimal(9999999999999998.0), QStringLiteral("9999999999999998"));
        // Beyond what a double holds digit by digit: no invented digits.
        QCOMPARE(plain_decimal(1e20), QStringLiteral("1e+20"));
        // 300 nines still fit a double and round to the one nearest 1e300. With 400 nines
        // std::stod would throw instead.
        QCOMPARE(plain_decimal(std::stod(std::string(300, '9'))), QStringLiteral("1e+300"));
        QCOMPARE(plain_decimal(-2.5), QStringLiteral("-2.5"));
        QCOMPARE(interval_spoken_number(4), QStringLiteral("أربعة"));
        QCOMPARE(interval_spoken_number(-3), QStringLiteral("سالب ثلاثة"));
        QCOMPARE(interval_spoken_number(150), QStringLiteral("150"));
        // The two spoken forms part here: the interval says the minus as a word even before
        // digits, the inequality keeps "-150" as written.
        QCOMPARE(interval_spoken_number(-150), QStringLiteral("سالب 150"));
        QCOMPARE(interval_spoken_number(2.5), QStringLiteral("2.5"));
        QCOMPARE(inequality_spoken_number(-150), QStringLiteral("-150"));
        // -99 and 100 fix the limit for the inequality: words up to two digits, digits from 100
        // on.
        QCOMPARE(inequality_spoken_number(-99),
                 QStringLiteral("سالب ") + arabic_speech::int_to_arabic_words(99));
        QCOMPARE(inequality_spoken_number(100), QStringLiteral("100"));
        QCOMPARE(inequality_spoken_number(-2.5), QStringLiteral("-2.5"));
    }

    // The ends are written in swapped order and each bracket travels with its end, turned to face
    // it. In "(2 ، 5]" the closed 5 comes first as "[5" and the open 2 last as "2)". Swapping the
    // numbers without the brackets would change which end belongs to the interval.
    void written_interval_data() {
        test_support::add_text_columns();
        QTest::newRow("the format example") << "(2 ، 5]" << LRE + "[5 ، 2)" + PDF;
        QTest::newRow("closed then open") << "[3 ، 7)" << LRE + "(7 ، 3]" + PDF;
        QTest::newRow("minus infinity") << "(-∞ ، 1)" << LRE + "(1 ، -∞)" + PDF;
        // The infinity keeps the word "inf" and is not replaced by the sign ∞; the lower case
        // comes from the reader.
        QTest::newRow("token kept as typed") << "[-INF ، 2.5]" << LRE + "[2.5 ، -inf]" + PDF;
        QTest::newRow("numbers as the pupil reads them, no exponent form")
            << "(0.00001 ، 1234567)" << LRE + "(1234567 ، 0.00001)" + PDF;
    }
    void written_interval() {
        QIRVANO_COMPARE_TEXT_ROW([](const QString& typed) { return _interval_text(read(typed)); });
    }

    // The description depends on three things: the bracket, whether the end is infinite, and how
    // the infinity was spelt.
    void end_descriptions_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("finite, open and closed") << "(2 ، 5]"
                                                 << "دائرة مفتوحة (لا تدخل النقطة في الفترة)"
                                                 << "دائرة مغلقة (تدخل النقطة في الفترة)";
        QTest::newRow("open infinities") << "(-∞ ، ∞)"
                                         << "مفتوحة (لا تنتمي -∞ للفترة)"
                                         << "مفتوحة (لا تنتمي ∞ للفترة)";
        // The two ends differ on purpose in this table: a closed first end gets one word, a closed
        // second end also gets the remark about ∞. The remark shows the plain sign although "+∞"
        // was typed.
        QTest::newRow("closed infinities") << "[-∞ ، +∞]"
                                           << "مغلق"
                                           << "مغلق (على الرغم من أن ∞ رمز نستبعدها دائمًا)";
        // Infinities spelt in letters get an empty description, not the one for ∞.
        QTest::newRow("tokens in letters") << "(-inf ، inf)"
                                           << ""
                                           << "";
    }
    void end_descriptions() {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const IntervalInfo info = read(typed);
        QCOMPARE(_side_text(info, End::First), first);
        QCOMPARE(_side_text(info, End::Second), second);
    }

    void explanation() {
        const QString html = _build_explanation_html(read(QStringLiteral("(2.5 ، 4]")));
        // The blank after "<p" counts opening tags with attributes and leaves out closing tags.
        // With the check for the number "7." below, it fixes the explanation at seven numbered
        // paragraphs.
        QCOMPARE(html.count(QStringLiteral("<p ")), 7);
        QVERIFY(html.startsWith(QStringLiteral("<div style=\"direction:rtl;text-align:center;")));
        QVERIFY(html.contains(QStringLiteral(
            "<b style=\"color:#FFD54F;\">نحدد طرفي الفترة</b>: الطرف الأيمن <b "
            "style=\"color:#FFFFFF;\">2.5</b> والطرف الأيسر <b style=\"color:#FFFFFF;\">4</b>.")));
        QVERIFY(html.contains(QStringLiteral(
            "<b style=\"color:#FF8A65;\">الطرف الأيسر</b>: دائرة مفتوحة (لا تدخل النقطة في "
            "الفترة)")));
        QVERIFY(html.contains(QStringLiteral(
            "<b style=\"color:#69F0AE;\">الطرف الأيمن</b>: دائرة مغلقة (تدخل النقطة في الفترة)")));
        // The conclusion shows the same swapped form as the written interval, direction marks
        // included.
        QVERIFY(html.contains(
            QStringLiteral("إذن الفترة هي: <b style=\"color:#69F0AE;font-size:18px;\">") + LRE +
            "[4 ، 2.5)" + PDF + "</b>."));
        QVERIFY(html.contains(QStringLiteral(
            "<span style=\"color:#4F8CFF;font-weight:700;margin-left:4px;\">7.</span> ")));
        QVERIFY(explanation_placeholder_html().contains(
            QStringLiteral("أدخل فترة لعرض شرح رسمها على خط الأعداد.")));
    }

    // Each row lists all five sentences in speaking order: the axis, the ends, the circles, the
    // shading and the summary.
    void sentences_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sentences");
        const QString axis =
            QStringLiteral("نرسم خط الأعداد مع سهمين، ونضع عليه الأعداد الصحيحة بتدريج منتظم.");
        // Begins with a blank because it is appended to a finished sentence.
        const QString never_open =
            QStringLiteral(" اللانهاية لا تُشمل أبداً، لذلك نستخدم القوس المفتوح.");
        QTest::newRow("first open, second closed")
            << "(2 ، 5]"
            << QStringList{axis, "نحدد على خط الأعداد طرفي الفترة: العدد اثنان والعدد خمسة.",
                           "عند العدد اثنان نرسم دائرة فارغة، لأن العدد غير مشمول في الفترة، "
                           "وعند العدد خمسة نرسم دائرة ممتلئة، لأن العدد مشمول في الفترة.",
                           "نظلل الجزء الواقع بين اثنان وخمسة بلون مميز، فتمثل كل نقطة فيه "
                           "عددًا ينتمي إلى الفترة.",
                           "العدد اثنان غير مشمول، لذلك نضع دائرة فارغة. العدد خمسة مشمول، لذلك "
                           "نضع دائرة ممتلئة. إذن الفترة هي جميع الأعداد الأكبر من اثنان "
                           "والأصغر من أو المساوية لـ خمسة."};
        // The circle sentence speaks of the finite end first, although -∞ was typed first. The
        // infinite end is named by its token in the second and fourth sentences, while the 1 is in
        // words.
        QTest::newRow("minus infinity to one")
            << "(-∞ ، 1)"
            << QStringList{axis, "نحدد على خط الأعداد طرفي الفترة: العدد -∞ والعدد واحد.",
                           "وعند العدد واحد نرسم دائرة فارغة، لأن العدد غير مشمول في الفترة، "
                           "وعند اللانهاية لا نرسم دائرة.",
                           "نظلل الجزء الواقع بين -∞ وواحد بلون مميز، فتمثل كل نقطة فيه عددًا "
                           "ينتمي إلى الفترة.",
                           "تمثل هذه الفترة جميع الأعداد الأصغر من واحد." + never_open};
        // The bracket typed at infinity does not alter the speech: "[3 ، ∞]" gets the same closing
        // remark about the open bracket as an open infinity.
        const QStringList closed_infinity = {
            axis, "نحدد على خط الأعداد طرفي الفترة: العدد ثلاثة والعدد ∞.",
            "عند العدد ثلاثة نرسم دائرة ممتلئة، لأن العدد مشمول في الفترة، وعند اللانهاية لا "
            "نرسم دائرة.",
            "نظلل الجزء الواقع بين ثلاثة و∞ بلون مميز، فتمثل كل نقطة فيه عددًا ينتمي إلى الفترة.",
            "تمثل هذه الفترة جميع الأعداد الأكبر من أو المساوي لـ ثلاثة." + never_open};
        QTest::newRow("closed at three up to infinity") << "[3 ، ∞]" << closed_infinity;
        // With no finite end the circle sentence shrinks to its part about infinity. The summary
        // speaks of both brackets in the dual, so never_open cannot be reused.
        QTest::newRow("all real numbers")
            << "(-inf ، inf)"
            << QStringList{axis, "نحدد على خط الأعداد طرفي الفترة: العدد -inf والعدد inf.",
                           "وعند اللانهاية لا نرسم دائرة.",
                           "نظلل الجزء الواقع بين -inf وinf بلون مميز، فتمثل كل نقطة فيه "
                           "عددًا ينتمي إلى الفترة.",
                           "تمثل هذه الفترة جميع الأعداد الحقيقية. اللانهاية لا تُشمل أبداً، "
                           "لذلك نستخدم القوسين المفتوحين."};
    }
    void sentences() {
        QFETCH(QString, typed);
        QFETCH(QStringList, sentences);
        // Comparing the lists whole also catches a missing, extra or misplaced sentence.
        QCOMPARE(_voice_steps(read(typed)), sentences);
    }

    // The remaining cases of the last sentence. With "(2 ، 5]" above, these rows cover the four
    // pairs of brackets on finite ends, and an open and a closed end next to an infinity.
    void summaries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("summary");
        QTest::newRow("both open, a decimal in digits")
            << "(2.5 ، 4)"
            << "الفترة المفتوحة من 2.5 إلى أربعة. العدد 2.5 غير مشمول، والعدد أربعة غير مشمول، "
               "لذلك نستخدم دائرتين فارغتين. جميع الأعداد الواقعة بينهما تنتمي إلى الفترة.";
        // Both number styles in one sentence: -150 keeps its digits after the spoken minus, -3 is
        // all words.
        QTest::newRow("both closed, negatives")
            << "[-150 ، -3]"
            << "الفترة المغلقة من سالب 150 إلى سالب ثلاثة. العددان سالب 150 وسالب ثلاثة "
               "مشمولان في الفترة، لذلك نستخدم دائرتين ممتلئتين.";
        QTest::newRow("first closed, second open")
            << "[0 ، 10)"
            << "العدد صفر مشمول، لذلك نضع دائرة ممتلئة. العدد عشرة غير مشمول، لذلك نضع دائرة "
               "فارغة. إذن الفترة هي جميع الأعداد الأكبر من أو المساوية لـ صفر والأصغر من عشرة.";
        QTest::newRow("up to a closed end")
            << "(-∞ ، 1]"
            << "تمثل هذه الفترة جميع الأعداد الأصغر من أو المساوي لـ واحد. اللانهاية لا تُشمل "
               "أبداً، لذلك نستخدم القوس المفتوح.";
        QTest::newRow("from an open end")
            << "(5 ، +∞)"
            << "تمثل هذه الفترة جميع الأعداد الأكبر من خمسة. اللانهاية لا تُشمل أبداً، لذلك "
               "نستخدم القوس المفتوح.";
    }
    void summaries() {
        QFETCH(QString, typed);
        QFETCH(QString, summary);
        QCOMPARE(_voice_steps(read(typed)).last(), summary);
    }
};

// No application object is created: the reader and the texts work on strings alone. The moc file
// has to be included after the class because the class is declared in this source file, not in a
// header.
QTEST_APPLESS_MAIN(TestIntervalTexts)
#include "test_interval_texts.moc"
