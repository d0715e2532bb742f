/*
 * Checks the Arabic vocabulary helpers against fixed tables: digit forms, number words read and
 * written, operator words and variable letters. A slot ending in `_data` fills a table, and QTest
 * then runs the slot of the same name without that ending once per row, so column names and types
 * must agree within each pair. Slots with no such partner run once. Expected strings are compared
 * exactly, so a changed space or letter form fails a row. The slots share no state and do not
 * depend on each other's order.
 */
#include <QTest>

#include "../support/text_cases.h"
#include "arabic_nlp/digits.h"
#include "arabic_nlp/numbers.h"
#include "arabic_nlp/operators.h"
#include "arabic_nlp/variables.h"

using namespace qirvano::arabic_nlp;
using qirvano::test_support::add_text_columns;

using OptInt = std::optional<qint64>;
// QTest columns need a type known to Qt's meta-type system. An empty optional means "not a
// number", which keeps it apart from a real 0.
Q_DECLARE_METATYPE(OptInt)

class TestArabicVocabulary : public QObject {
    Q_OBJECT

private slots:
    void digits_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("western");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("arabic-indic") << u"٣٥"_qs << u"35"_qs << u"٣٥"_qs;
        // Extended digits are different code points from the Arabic-Indic ones, and both
        // converters must leave them alone. The phrase reader is wider: arabic_word_to_int takes
        // the same "۳۵" as 35.
        QTest::newRow("extended digits stay") << u"۳۵"_qs << u"۳۵"_qs << u"۳۵"_qs;
        QTest::newRow("western") << u"x+12"_qs << u"x+12"_qs << u"x+١٢"_qs;
        QTest::newRow("mixed text") << u"٢س + 3"_qs << u"2س + 3"_qs << u"٢س + ٣"_qs;
    }
    void digits() {
        QFETCH(QString, input);
        QFETCH(QString, western);
        QFETCH(QString, arabic);
        QCOMPARE(to_western(input), western);
        QCOMPARE(to_arabic(input), arabic);
    }

    void contains_digits_check() {
        QVERIFY(contains_digits(u"س٣"_qs));
        QVERIFY(contains_digits(u"x1"_qs));
        // Agrees with the converters: an extended digit does not count as a digit here.
        QVERIFY(!contains_digits(u"۳"_qs));
        QVERIFY(!contains_digits(u"سلام"_qs));
    }

    // The sizes guard against lost or doubled spellings. 31 + 20 + 18 + 21 + 8 = 98, the number of
    // distinct keys expected in the combined list, so adding a word means raising its table's size
    // and the total.
    void tables() {
        QCOMPARE(units_table().size(), 31);
        QCOMPARE(teens_table().size(), 20);
        QCOMPARE(tens_table().size(), 18);
        QCOMPARE(hundreds_table().size(), 21);
        QCOMPARE(thousands_table().size(), 8);
        // A set drops repeated keys, so a spelling listed twice cannot make up the count for a
        // missing one.
        QSet<QString> keys;
        for (const auto& entry : word_to_int()) keys.insert(entry.first);
        QCOMPARE(keys.size(), 98);
    }

    void phrase_value_data() {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<OptInt>("value");
        QTest::newRow("five and twenty") << u"خمسة وعشرون"_qs << OptInt(25);
        QTest::newRow("three hundred and five") << u"ثلاثمائة وخمسة"_qs << OptInt(305);
        QTest::newRow("two thousand") << u"ألفان"_qs << OptInt(2000);
        // A unit before the thousand multiplies it, 3 * 1000. In the next row nothing precedes the
        // thousand, so it counts once and the rest is added: 1000 + 500.
        QTest::newRow("three thousand") << u"ثلاثة ألف"_qs << OptInt(3000);
        QTest::newRow("thousand five hundred") << u"ألف وخمسمائة"_qs << OptInt(1500);
        QTest::newRow("twelve") << u"اثنا عشر"_qs << OptInt(12);
        QTest::newRow("three hundred two words") << u"ثلاث مائة"_qs << OptInt(300);
        // Here the two words are added, 5 + 100 = 105, while the split spelling in the row above
        // gives 300. A general rule that multiplies any unit by a following hundred would break
        // this row.
        QTest::newRow("five hundred apart is 105") << u"خمس مائة"_qs << OptInt(105);
        QTest::newRow("five") << u"خمسة"_qs << OptInt(5);
        QTest::newRow("twenty") << u"عشرون"_qs << OptInt(20);
        QTest::newRow("one feminine") << u"واحدة"_qs << OptInt(1);
        QTest::newRow("thirteen") << u"ثلاثة عشر"_qs << OptInt(13);
        QTest::newRow("eleven") << u"أحد عشر"_qs << OptInt(11);
        QTest::newRow("unit then ten") << u"اربع عشرة"_qs << OptInt(14);
        QTest::newRow("two million") << u"مليونين"_qs << OptInt(2000000);
        QTest::newRow("zero") << u"صفر"_qs << OptInt(0);
        // This row and the next two expect no value at all; returning 0 would make them look like
        // the word for zero.
        QTest::newRow("car is no number") << u"سيارة"_qs << OptInt();
        QTest::newRow("lone conjunction") << u"و"_qs << OptInt();
        QTest::newRow("empty") << QString() << OptInt();
        // The spaces on both sides must not stop the digits from being read.
        QTest::newRow("arabic-indic digits") << u" ٤٢ "_qs << OptInt(42);
        QTest::newRow("extended digits") << u"۳۵"_qs << OptInt(35);
        QTest::newRow("mixed digit forms") << u"3۵"_qs << OptInt(35);
        // The thirty hundreds add up before the scale word multiplies them: 30 * 900 = 27000,
        // times 10^9 gives 27000000000000. That is far beyond 32 bits, so the sum and the product
        // need a 64-bit type.
        QTest::newRow("hundreds times a milliard")
            << QString(u"تسعمائة "_qs).repeated(30) + u"مليار"_qs.repeated(1)
            << OptInt(27000000000000LL);
    }
    void phrase_value() {
        QFETCH(QString, phrase);
        QFETCH(OptInt, value);
        QCOMPARE(arabic_word_to_int(phrase), value);
    }

    void phrases_in_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QList<qint64>>("values");
        // A waw written onto the next word joins it to the phrase, giving 25, but a waw standing
        // alone does not. The text therefore yields 25 and 3, not a single 28.
        QTest::newRow("lone waw starts nothing")
            << u"لدي خمسة وعشرون قلما و ثلاث"_qs << QStringList{u"خمسة وعشرون"_qs, u"ثلاث"_qs}
            << QList<qint64>{25, 3};
        QTest::newRow("two-word key starts a phrase")
            << u"العدد اثنا عشر"_qs << QStringList{u"اثنا عشر"_qs} << QList<qint64>{12};
        // The reported phrase is put together from the number words alone, so it need not occur in
        // the text as one piece.
        QTest::newRow("digits between words do not end a phrase")
            << u"خمسة 3 وعشرون"_qs << QStringList{u"خمسة وعشرون"_qs} << QList<qint64>{25};
        QTest::newRow("no number words") << u"حل المعادلة"_qs << QStringList{} << QList<qint64>{};
    }
    void phrases_in_text() {
        QFETCH(QString, text);
        QFETCH(QStringList, phrases);
        QFETCH(QList<qint64>, values);
        const auto found = number_words_in_text(text);
        // QCOMPARE leaves the slot on failure, so this check keeps the index into the expected
        // phrases within range. A row must also list one value for each phrase.
        QCOMPARE(found.size(), phrases.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].phrase, phrases[i]);
            QCOMPARE(found[i].value, values[i]);
        }
    }

    void standalone_number_words_data() {
        add_text_columns();
        QTest::newRow("alone") << u"خمسة + ثلاثة"_qs << u"5 + 3"_qs;
        // The word for three begins this key. Replacing it first would leave the second half
        // behind instead of giving 13.
        QTest::newRow("longer key first") << u"ثلاثة عشر"_qs << u"13"_qs;
        // The letters of "ست" (six) sit inside this word, so a plain substring replacement would
        // damage it.
        QTest::newRow("inside a word stays") << u"مستطيل"_qs << u"مستطيل"_qs;
        QTest::newRow("latin neighbour stays") << u"xست"_qs << u"xست"_qs;
    }
    void standalone_number_words() { QIRVANO_COMPARE_TEXT_ROW(normalize_number_word); }

    // Units and tens are joined by waw, while larger groups are set side by side with only a
    // space, as in 305. Decimals are read digit by digit, so .25 becomes "two five".
    void number_to_words_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << u"صفر"_qs;
        QTest::newRow("25") << 25.0 << u"خمسة وعشرون"_qs;
        QTest::newRow("3.5") << 3.5 << u"ثلاثة فاصلة خمسة"_qs;
        QTest::newRow("negative") << -7.0 << u"سالب سبعة"_qs;
        // The whole part is zero and cannot carry the minus, so the sign has to come from the
        // number itself.
        QTest::newRow("negative decimal") << -0.25 << u"سالب صفر فاصلة اثنان خمسة"_qs;
        QTest::newRow("whole real") << 2.0 << u"اثنان"_qs;
        QTest::newRow("teens") << 13.0 << u"ثلاثة عشر"_qs;
        QTest::newRow("round ten") << 40.0 << u"أربعون"_qs;
        QTest::newRow("hundreds") << 305.0 << u"ثلاثمائة خمسة"_qs;
        QTest::newRow("one hundred") << 100.0 << u"مائة"_qs;
        QTest::newRow("two hundred") << 200.0 << u"مائتان"_qs;
        QTest::newRow("one thousand") << 1000.0 << u"ألف"_qs;
        QTest::newRow("two thousand") << 2000.0 << u"ألفان"_qs;
        // 15042 splits into 15 thousands and 42; each part is worded by the rules for small
        // numbers.
        QTest::newRow("many thousands") << 15042.0 << u"خمسة عشر ألف اثنان وأربعون"_qs;
        QTest::newRow("millions") << 3000001.0 << u"ثلاثة مليون واحد"_qs;
        // Numbers whose text has an exponent, and infinity below, come back as that text instead
        // of words.
        QTest::newRow("exponent form stays text") << 1.5e-05 << u"1.5e-05"_qs;
        QTest::newRow("infinity stays text") << qInf() << u"inf"_qs;
    }
    void number_to_words() {
        QFETCH(double, number);
        QFETCH(QString, words);
        QCOMPARE(int_to_arabic_words(number), words);
    }

    void operator_tables() {
        QCOMPARE(operator_map().size(), 75);
        QCOMPARE(operator_map().last().first, u"يساو"_qs);
        // The longest comparison phrase leads the list, since its opening words are an operator
        // phrase too and would otherwise be replaced first.
        QCOMPARE(operator_list().first().first, u"أكبر من أو يساوي"_qs);
        QCOMPARE(operator_target(u"مشتقة"_qs), u"diff"_qs);
        // This spelling uses the Persian kaf, a different code point from the Arabic one, so it
        // needs its own entry.
        QCOMPARE(operator_target(u"تکامل"_qs), u"integrate"_qs);
        QCOMPARE(operator_target(u"سيارة"_qs), QString());
    }

    void operator_words_data() {
        add_text_columns();
        QTest::newRow("plus between words") << u"خمسة زائد ثلاثة"_qs << u"خمسة + ثلاثة"_qs;
        QTest::newRow("longer word stays") << u"زائدة"_qs << u"زائدة"_qs;
        QTest::newRow("phrase before its first word") << u"س أكبر من أو يساوي 3"_qs << u"س >= 3"_qs;
        // A digit touching the word blocks the replacement here, unlike variable letters, where
        // "٣س" must become "٣x".
        QTest::newRow("digit beside blocks") << u"3في"_qs << u"3في"_qs;
        QTest::newRow("latin beside blocks") << u"xزائد"_qs << u"xزائد"_qs;
    }
    void operator_words() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Both functions must give the same result for every row, so a change to one has to be
        // matched in the other.
        QCOMPARE(replace_arabic_operators(input), expected);
        QCOMPARE(replace_operators_in_context(input), expected);
    }

    void variable_letters_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("two letters") << u"٣س + ٢ص"_qs << u"٣x + ٢y"_qs << QStringList{"x", "y"};
        QTest::newRow("no standalone letter") << u"المعادلة"_qs << u"المعادلة"_qs << QStringList{};
        QTest::newRow("listed once") << u"س + س"_qs << u"x + x"_qs << QStringList{"x"};
        // A letter can be reported as a variable even when its text is left unchanged.
        QTest::newRow("alef kept and listed") << u"ا + 1"_qs << u"ا + 1"_qs << QStringList{u"ا"_qs};
        // The tatweel joined to the letter makes it part of a longer word, so it is neither
        // replaced nor listed.
        QTest::newRow("tatweel counts as a letter") << u"سـ"_qs << u"سـ"_qs << QStringList{};
    }
    void variable_letters() {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(QStringList, variables);
        const auto r = replace_arabic_variables(input);
        QCOMPARE(r.text, text);
        QCOMPARE(r.variables, variables);
    }

    void letter_maps_data() {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("h is teh marbuta") << "h" << u"ة"_qs;
        QTest::newRow("z is thal") << "z" << u"ذ"_qs;
        QTest::newRow("x is seen") << "x" << u"س"_qs;
        QTest::newRow("a is alef maksura") << "a" << u"ى"_qs;
        QTest::newRow("unknown stays") << "c"
                                       << "c";
    }
    void letter_maps() {
        QFETCH(QString, latin);
        QFETCH(QString, arabic);
        QCOMPARE(latin_to_arabic_variable(latin), arabic);
    }

    // The two maps are not inverses. "ع" becomes "z", but "z" goes back to "ذ", so a round trip
    // can change the letter. Letters without an entry are returned as they are.
    void map_sizes() {
        QCOMPARE(var_map().size(), 30);
        QCOMPARE(latin_to_arabic().size(), 21);
        QCOMPARE(arabic_to_latin_variable(u"ع"_qs), u"z"_qs);
        QCOMPARE(arabic_to_latin_variable(u"ت"_qs), u"ت"_qs);
    }
};

// The guiless main needs no display. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestArabicVocabulary)
#include "test_arabic_vocabulary.moc"
