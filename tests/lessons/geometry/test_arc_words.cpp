// The arcs and sectors lesson's numbers: the short written form, the vocalised words, the
// three narration sentences, the question's numbers and the school law of the arc length.
#include <QTest>
#include <cmath>

#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/arc_words.h"

using namespace qirvano::geometry;

// Checks the Arabic wording and the arithmetic of the arcs lesson against fixed answers, from
// single numbers up to whole narration sentences. Most checks are data-driven: a slot ending in
// _data fills a table, and the slot of the same name runs once for each row and fetches the
// columns by name, so a column's name and type must agree in both. The number-word tables come
// first because the narration sentences are built from the same kinds of phrases. ArCase is
// declared as a metatype here so that a table column can hold it.
Q_DECLARE_METATYPE(qirvano::geometry::ArCase)

class ArcWordsTest : public QObject {
    Q_OBJECT
private slots:
    // Short numbers keep at most four decimals and lose trailing zeros: 5.497787 becomes 5.4978,
    // while 2.00004 rounds to 2.0000 and is written as 2.
    void short_numbers_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 45.0 << "45";
        QTest::newRow("one decimal") << 5.5 << "5.5";
        QTest::newRow("four decimals") << 5.497787 << "5.4978";
        QTest::newRow("rounds to whole") << 2.00004 << "2";
        QTest::newRow("rounded up") << 4.714285 << "4.7143";
        // Trimming zeros must stop at the decimal point, or 10 would shrink to 1.
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("near three") << 3.0 + 1e-10 << "3";
        // Qt's default number format would give 1e+06 here, so this row holds the formatter to
        // plain digits.
        QTest::newRow("a million") << 1e6 << "1000000";
    }
    void short_numbers() {
        QFETCH(double, v);
        QFETCH(QString, text);
        QCOMPARE(_fmt_num(v), text);
    }

    // Each row gives a number, its grammatical case, whether the feminine form is wanted, and the
    // fully vocalised words. The comparison is exact, so a single changed vowel mark fails the
    // row.
    void whole_number_words_data() {
        QTest::addColumn<double>("n");
        QTest::addColumn<ArCase>("grammatical_case");
        QTest::addColumn<bool>("fem");
        QTest::addColumn<QString>("words");
        const ArCase nom = ArCase::Nominative, acc = ArCase::Accusative, gen = ArCase::Genitive;
        QTest::newRow("44 masculine nominative") << 44.0 << nom << false << "أَرْبَعَةٌ وَأَرْبَعُونَ";
        QTest::newRow("45 feminine accusative") << 45.0 << acc << true << "خَمْسًا وَأَرْبَعِينَ";
        // The parts are spoken as hundred, unit, ten: 145 is 100, then 5, then 40. The case ending
        // goes on the unit and the ten, while the hundred keeps its own ending.
        QTest::newRow("145 accusative") << 145.0 << acc << false << "مِائَةٍ وَخَمْسَةً وَأَرْبَعِينَ";
        QTest::newRow("110 accusative") << 110.0 << acc << false << "مِائَةٍ وَعَشَرَةً";
        QTest::newRow("300 alone") << 300.0 << nom << false << "ثَلاثُمِائَةٍ";
        // Zero has one ending for the nominative and another shared by accusative and genitive,
        // with the feminine flag making no difference in the genitive row.
        QTest::newRow("0 nominative") << 0.0 << nom << false << "صِفْرٌ";
        QTest::newRow("0 accusative") << 0.0 << acc << false << "صِفْرٍ";
        QTest::newRow("0 genitive") << 0.0 << gen << true << "صِفْرٍ";
        QTest::newRow("10 from the unit table") << 10.0 << acc << false << "عَشَرَةً";
        QTest::newRow("11 in every case") << 11.0 << gen << false << "أَحَدَ عَشَرَ";
        QTest::newRow("12 feminine nominative") << 12.0 << nom << true << "اثْنَتَا عَشْرَةَ";
        // The expected words equal those of the nominative row above, so the feminine 12 does not
        // change with the case here.
        QTest::newRow("12 feminine accusative") << 12.0 << acc << true << "اثْنَتَا عَشْرَةَ";
        QTest::newRow("30 alone") << 30.0 << gen << false << "ثَلاثِينَ";
        QTest::newRow("101") << 101.0 << acc << false << "مِائَةٍ وَوَاحِدًا";
        QTest::newRow("8 feminine accusative") << 8.0 << acc << true << "ثَمَانِيًا";
        // A tie goes to the even neighbour: 2.5 is read as 2 and 3.5 as 4. Rounding halves upwards
        // would also give 4 for the second, so this row is the one that tells the two rules apart.
        QTest::newRow("half to even down") << 2.5 << acc << false << "اثْنَيْنِ";
        QTest::newRow("half to even up") << 3.5 << acc << false << "أَرْبَعَةً";
        QTest::newRow("1000") << 1000.0 << acc << false << "أَلْفًا";
        // Two thousand is a single dual word with no separate 2 in front, and it does take the
        // case: compare the accusative form that opens 2045.
        QTest::newRow("2000 nominative") << 2000.0 << nom << false << "أَلْفَانِ";
        // The noun for thousand follows its multiplier: plural after 3, singular after 11, and
        // singular with another ending after 100.
        QTest::newRow("3000") << 3000.0 << acc << false << "ثَلاثَةَ آلافٍ";
        QTest::newRow("11000") << 11000.0 << acc << false << "أَحَدَ عَشَرَ أَلْفًا";
        QTest::newRow("100000") << 100000.0 << acc << false << "مِائَةٍ أَلْفٍ";
        QTest::newRow("2045")
            << 2045.0 << acc << false << "أَلْفَيْنِ وَخَمْسَةً وَأَرْبَعِينَ";
        QTest::newRow("a million") << 1e6 << acc << false << "مِلْيُونًا";
        // Groups of three digits are spoken from the largest down: 6 million, 283 thousand, 185.
        // Within the thousands the order is again hundred, unit, ten, followed by the noun.
        QTest::newRow("6283185")
            << 6283185.0 << acc << false
            << "سِتَّةَ مَلايِينَ وَمِائَتَيْنِ وَثَلاثَةً وَثَمَانِينَ أَلْفًا وَمِائَةٍ "
               "وَخَمْسَةً وَثَمَانِينَ";
        // Above the largest group that has words, the result falls back to plain digits instead of
        // a wrong or cut-off phrase.
        QTest::newRow("past the milliards") << 2e12 << acc << false << "2000000000000";
        // Infinity has no digits to split into groups, so it reads as zero in the requested case.
        QTest::newRow("not finite") << qInf() << acc << false << "صِفْرٍ";
    }
    void whole_number_words() {
        QFETCH(double, n);
        QFETCH(ArCase, grammatical_case);
        QFETCH(bool, fem);
        QFETCH(QString, words);
        QCOMPARE(_ar_int(n, grammatical_case, fem), words);
    }

    // A decimal is read as its whole part, the separator word, then the fraction digit by digit:
    // 12.25 is twelve, separator, two, five, not twenty-five.
    void decimal_words_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("words");
        QTest::newRow("half") << 0.5 << "صِفْرٍ فَاصِلَةَ خَمْسَةً";
        QTest::newRow("two digits") << 12.25 << "اثْنَا عَشَرَ فَاصِلَةَ اثْنَيْنِ خَمْسَةً";
        QTest::newRow("whole") << 7.0 << "سَبْعَةً";
        // Dropping the zero would make 3.05 sound like 3.5. The zero digit also has a different
        // ending from the whole-part zero in the 0.5 row.
        QTest::newRow("zero digit kept") << 3.05 << "ثَلاثَةً فَاصِلَةَ صِفْرًا خَمْسَةً";
    }
    void decimal_words() {
        QFETCH(double, v);
        QFETCH(QString, words);
        QCOMPARE(_ar_decimal(v), words);
    }

    // The letters s, d and p stand in for the three noun forms, so the rows test only the choice:
    // dual for 2, plural from 3 to 10, singular for 0, 1 and the tested values from 11 up. The
    // choice is made on the rounded number, which is why 2.5 takes the dual.
    void counted_nouns_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("noun");
        QTest::newRow("0 singular") << 0.0 << "s";
        QTest::newRow("1 singular") << 1.0 << "s";
        QTest::newRow("2 dual") << 2.0 << "d";
        QTest::newRow("2.5 is two") << 2.5 << "d";
        QTest::newRow("3 plural") << 3.0 << "p";
        QTest::newRow("10 plural") << 10.0 << "p";
        QTest::newRow("11 singular") << 11.0 << "s";
        QTest::newRow("45 singular") << 45.0 << "s";
        QTest::newRow("100 singular") << 100.0 << "s";
    }
    void counted_nouns() {
        QFETCH(double, value);
        QFETCH(QString, noun);
        QCOMPARE(_ar_unit(value, QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("p")),
                 noun);
    }

    // The word for "approximately" appears just when rounding changed the value: 5.5 is spoken
    // without it, but 5.4978 rounds to the same 5.5 and gets it.
    void approximate_words_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("words");
        QTest::newRow("whole") << 4.0 << "أَرْبَعَةً";
        QTest::newRow("near whole") << 4.003 << "تَقْرِيبًا أَرْبَعَةً";
        QTest::newRow("exact half") << 5.5 << "خَمْسَةً فَاصِلَةَ خَمْسَةً";
        QTest::newRow("rounded half") << 5.4978 << "تَقْرِيبًا خَمْسَةً فَاصِلَةَ خَمْسَةً";
        // From a hundred up the fraction is dropped, so 123.4 is spoken as about 123. Below that,
        // one decimal is kept.
        QTest::newRow("above a hundred") << 123.4 << "تَقْرِيبًا مِائَةٍ وَثَلاثَةً وَعِشْرِينَ";
        // One decimal turns 99.96 into 100.0, which must then be read as a whole hundred with no
        // separator word.
        QTest::newRow("rounds up to a hundred") << 99.96 << "تَقْرِيبًا مِائَةٍ";
        QTest::newRow("near zero") << 0.04 << "تَقْرِيبًا صِفْرٍ";
        // The value is 0.25 × 2 × 22/7 × 3 = 33/7, about 4.714, so it is spoken as about 4.7.
        QTest::newRow("length of 3 and 90") << 90.0 / 360.0 * 2.0 * 22.0 / 7.0 * 3.0
                                            << "تَقْرِيبًا أَرْبَعَةً فَاصِلَةَ سَبْعَةً";
        QTest::newRow("beyond a thousand") << 6285714.3 << "تَقْرِيبًا سِتَّةَ مَلايِينَ "
                                                          "وَمِائَتَيْنِ وَخَمْسَةً وَثَمَانِينَ "
                                                          "أَلْفًا وَسَبْعُمِائَةٍ وَأَرْبَعَةَ "
                                                          "عَشَرَ";
    }
    void approximate_words() {
        QFETCH(double, v);
        QFETCH(QString, words);
        QCOMPARE(_ar_approx(v), words);
    }

    // The arguments are radius, angle and arc length, and the result is the law, the substitution
    // and the answer, in that order. The size check comes first because it ends the slot before
    // s[0] to s[2] could index past a shorter list.
    void narration_of_the_worked_example() {
        const QStringList s = build_voice_steps(7, 45, 5.5);
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0], QStringLiteral("القَانُونُ: طُولُ القَوْسِ: الزَّاوِيَةُ عَلَى ثَلاثُمِائَةٍ "
                                      "وَسِتِّينَ، مَضْرُوبَةٌ فِي اثْنَيْنِ، مَضْرُوبَةٌ فِي "
                                      "اثْنَيْنِ وَعِشْرِينَ عَلَى سَبْعَةٍ، مَضْرُوبَةٌ فِي "
                                      "نِصْفِ القُطْرِ."));
        // Three agreements meet in this sentence: 45 is feminine to match the degrees, 7 takes the
        // plural centimetres, and 5.5 is exact and so has no "approximately".
        QCOMPARE(s[1], QStringLiteral("نُعَوِّضُ وَنَحْسِبُ: طُولُ القَوْسِ: خَمْسًا وَأَرْبَعِينَ "
                                      "دَرَجَةً عَلَى ثَلاثُمِائَةٍ وَسِتِّينَ، مَضْرُوبَةٌ فِي "
                                      "اثْنَيْنِ، مَضْرُوبَةٌ فِي اثْنَيْنِ وَعِشْرِينَ عَلَى "
                                      "سَبْعَةٍ، مَضْرُوبَةٌ فِي سَبْعَةً سَنْتِيمِتْرَاتٍ، "
                                      "وَيُسَاوِي خَمْسَةً فَاصِلَةَ خَمْسَةً."));
        // After the decimal 5.5 the centimetre is singular, unlike the plural that follows 7 in
        // the sentence before.
        QCOMPARE(s[2], QStringLiteral("الإِجَابَةُ النِّهَائِيَّةُ: طُولُ القَوْسِ يُسَاوِي "
                                      "خَمْسَةً فَاصِلَةَ خَمْسَةً سَنْتِيمِتْرًا."));
    }

    // Looks for fragments only, since the fixed wording is already compared in full above. A
    // radius of 2.5 is spoken as two centimetres in the dual, by the same tie rule as the
    // whole-number words.
    void narration_of_edge_values() {
        const QStringList zero = build_voice_steps(2.5, 0, 0);
        QVERIFY(zero[1].contains(QStringLiteral("طُولُ القَوْسِ: صِفْرٍ دَرَجَةً عَلَى")));
        QVERIFY(zero[1].contains(QStringLiteral("فِي اثْنَيْنِ سَنْتِيمِتْرَيْنِ،")));
        const QStringList large = build_voice_steps(1e6, 360, 2 * 22.0 / 7.0 * 1e6);
        QVERIFY(large[1].contains(QStringLiteral("فِي مِلْيُونًا سَنْتِيمِتْرًا،")));
        QVERIFY(large[2].contains(QStringLiteral("سِتَّةَ مَلايِينَ")));
    }

    // An empty list and no result are different outcomes: a question without digits is readable
    // and yields no numbers, whereas a number too large for a double makes the whole question
    // unreadable.
    void reads_question_numbers_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<bool>("readable");
        QTest::newRow("worked example") << "أوجد طول القوس في قطاع دائري نصف قطره 7 سم وزاويته 45°"
                                        << QList<double>{7, 45} << true;
        // A blank between digits counts as grouping, so "7 45" is 745. Both commas and the Arabic
        // decimal separator split instead: "3,5" gives 3 and 5.
        QTest::newRow("blank joins") << "نصف قطره 7 45" << QList<double>{745} << true;
        QTest::newRow("Arabic-Indic") << "نصف قطره ٧ وزاويته ٤٥" << QList<double>{7, 45} << true;
        QTest::newRow("comma separates") << "3,5" << QList<double>{3, 5} << true;
        QTest::newRow("Arabic decimal separator separates") << "3٫5" << QList<double>{3, 5} << true;
        QTest::newRow("point and sign") << "r = -2.5 θ = +.5" << QList<double>{-2.5, 0.5} << true;
        QTest::newRow("none") << "أوجد طول القوس" << QList<double>{} << true;
        // Four hundred nines exceed a double's range of about 1.8e308. The 30 and 45 that follow
        // are not returned either, so a question is never half read.
        QTest::newRow("overlong run is no number")
            << QString(400, u'9') + QStringLiteral(" و 30،45") << QList<double>{} << false;
        QTest::newRow("exponent form is one number")
            << "نصف قطره 7e0 وزاويته 4.5E1" << QList<double>{7, 45} << true;
        QTest::newRow("exponent form past a double")
            << "نصف قطره 1e999" << QList<double>{} << false;
        // Invisible direction marks touch the digits on either side and must neither hide a number
        // nor become part of it.
        QTest::newRow("direction marks")
            << "\u200Fنصف قطره \u200E7\u200E وزاويته ٤٥\u200F" << QList<double>{7, 45} << true;
    }
    void reads_question_numbers() {
        QFETCH(QString, question);
        QFETCH(QList<double>, numbers);
        QFETCH(bool, readable);
        // The list is compared only if there is one. For an unreadable row the numbers column is
        // just a placeholder.
        const auto read = question_numbers(question);
        QCOMPARE(read.has_value(), readable);
        if (read) QCOMPARE(*read, numbers);
    }

    // The school law uses 22/7 for pi, so radius 7 gives exactly 44, and 45/360 of that is 5.5;
    // true pi would give about 5.4978. The clamps bring values outside the range to its nearest
    // end, and NaN, which no comparison can place, to 0.
    void school_law_of_the_arc() {
        QCOMPARE(_circumference(7), 44.0);
        QCOMPARE(explanation_arc_length(7, 45), 5.5);
        QVERIFY(std::fabs(explanation_arc_length(3, 90) - 4.714285714) < 1e-6);
        QCOMPARE(clamp_radius(-3), 0.0);
        QCOMPARE(clamp_radius(5e9), MAX_RADIUS);
        QCOMPARE(clamp_angle(400), 360.0);
        QCOMPARE(clamp_angle(qQNaN()), 0.0);
    }
};

// No application object is created, which is enough here because the slots only work on strings
// and numbers.
QTEST_APPLESS_MAIN(ArcWordsTest)
#include "test_arc_words.moc"
