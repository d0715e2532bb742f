// The fraction engine on rows a pupil types: the steps and their phases, the results of both
// routes, the seven messages and the readings (π, digits, decimals, signs).
#include <QTest>

#include "lessons/algebra/fraction_engine.h"

using namespace qirvano::algebra;

using Terms = QList<FractionTerm>;
// The alias gives the list one name without template brackets, and this declaration lets QTest
// store it in a QVariant, which is how addColumn and QFETCH pass values from a data slot to its
// test.
Q_DECLARE_METATYPE(Terms)

namespace {

// Flattens the steps to their phase numbers, in order, so that a single list comparison in
// results() catches a missing, an extra or a misplaced step at once.
QList<int> phases(const FractionResult& r) {
    QList<int> out;
    for (const FractionStep& s : r.steps) out << s.phase;
    return out;
}

}  // namespace

// QTest runs results() and messages() once per row of the matching _data slot, with a fresh result
// from compute_fraction each time, so no state passes between rows. The first table holds rows
// that must succeed and the second rows that must end in a message. The later slots look inside
// single steps, at their explanation and voice, which the tables do not cover.
class TestFractionEngine : public QObject {
    Q_OBJECT

private slots:
    // The phase lists follow a pattern. Outside equations, a first term with a denominator gives
    // 1, 2, 3, 4 and one without gives 1 alone; each further term adds a 4, and 5 and 6 close the
    // list. Rows with an equals sign skip phases 1 to 4 and start at 5.
    void results_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QList<int>>("phases");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // A result that is a whole number leaves the second part empty rather than giving "1", so
        // a caller can tell it from a fraction.
        QTest::newRow("one single term")
            << Terms{{"3", ""}} << QStringList{} << QList<int>{1, 5, 6} << "3"
            << "";
        // Over the common denominator this is 3/6 + 2/6 = 5/6. The two 4s are the end of the first
        // fraction and the sign with the second one.
        QTest::newRow("half plus a third") << Terms{{"1", "2"}, {"1", "3"}} << QStringList{"+"}
                                           << QList<int>{1, 2, 3, 4, 4, 5, 6} << "5"
                                           << "6";
        // No operator is involved, yet the result is still reduced: 2/4 becomes 1/2.
        QTest::newRow("two quarters alone")
            << Terms{{"2", "4"}} << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6} << "1"
            << "2";
        // 1/3 × 3/4 = 1/4 is worked out first, then 1/2 + 1/4 = 3/4. Working from left to right
        // would give 5/6 × 3/4 = 5/8, so this row fails if precedence is lost.
        QTest::newRow("product binds first")
            << Terms{{"1", "2"}, {"1", "3"}, {"3", "4"}} << QStringList{"+", "×"}
            << QList<int>{1, 2, 3, 4, 4, 4, 5, 6} << "3"
            << "4";
        // There are two terms but an empty operator list. The gap is read as a plus, so 1/2 + 1/2
        // = 1, and a whole result has no second part.
        QTest::newRow("missing operator is a plus")
            << Terms{{"1", "2"}, {"1", "2"}} << QStringList{} << QList<int>{1, 2, 3, 4, 4, 5, 6}
            << "1"
            << "";
        // 1/2 − 3 = -5/2. The operator is the typographic minus, while the result carries a plain
        // hyphen and Western digits.
        QTest::newRow("arabic-indic digits") << Terms{{"١", "٢"}, {"٣", ""}} << QStringList{"−"}
                                             << QList<int>{1, 2, 3, 4, 4, 5, 6} << "-5"
                                             << "2";
        // 0.5 becomes the exact fraction 1/2. The phases stay those of a single term, because they
        // follow what was typed and not the form of the result.
        QTest::newRow("decimal is exact")
            << Terms{{"0.5", ""}} << QStringList{} << QList<int>{1, 5, 6} << "1"
            << "2";
        // The invisible direction marks around the digits, and the blanks, must be ignored when
        // reading: what remains is 4/6 = 2/3.
        QTest::newRow("direction marks and blanks")
            << Terms{{QString::fromUtf8("\u200f 4 \u202c"), QString::fromUtf8("\u202a6")}}
            << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6} << "2"
            << "3";
        // س/2 + 1/3 = (3س + 2)/6: the letter is carried through the common denominator just like a
        // number.
        QTest::newRow("algebraic fraction") << Terms{{"س", "2"}, {"1", "3"}} << QStringList{"+"}
                                            << QList<int>{1, 2, 3, 4, 4, 5, 6} << "3س + 2"
                                            << "6";
        // (3س + 3)/6 + 2س/6 = (5س + 3)/6, with like terms collected in the numerator.
        QTest::newRow("common factors of the denominators cancel")
            << Terms{{"س + 1", "2"}, {"س", "3"}} << QStringList{"+"}
            << QList<int>{1, 2, 3, 4, 4, 5, 6} << "5س + 3"
            << "6";
        QTest::newRow("pi key text is the number pi")
            << Terms{{"(pi)", "(2)"}} << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6} << "π"
            << "2";
        // 2π − π = π: π behaves as one quantity whose multiples can be subtracted. This row uses
        // the plain hyphen as operator, so both kinds of minus are covered.
        QTest::newRow("pi sign is the number pi")
            << Terms{{"2π", ""}, {"π", ""}} << QStringList{"-"} << QList<int>{1, 4, 5, 6} << "π"
            << "";
        // x/2 = 3 gives 6. A Latin x is accepted and shown as س. The second step of phase 6 is the
        // check by substitution, and the whole answer stands in first, so second is empty.
        QTest::newRow("equation solved with a check")
            << Terms{{"x", "2"}, {"3", ""}} << QStringList{"="} << QList<int>{5, 5, 6, 6} << "س = 6"
            << "";
        // x/2 = x - 1 becomes x = 2x - 2, hence 2. The letter has to be gathered from both sides
        // before it can be isolated.
        QTest::newRow("both sides hold the letter")
            << Terms{{"x", "2"}, {"x - 1", ""}} << QStringList{"="} << QList<int>{5, 5, 6, 6}
            << "س = 2"
            << "";
        // Every value solves x/2 + x/2 = x, so there is no single root to report. The two
        // simplified sides are shown instead, in two steps and without a check.
        QTest::newRow("identity shows the simplified sides")
            << Terms{{"x", "2"}, {"x", "2"}, {"x", ""}} << QStringList{"+", "="} << QList<int>{5, 6}
            << "س = س"
            << "";
        QTest::newRow("true numeric equation")
            << Terms{{"1", "2"}, {"1", "4"}, {"3", "4"}} << QStringList{"+", "="}
            << QList<int>{5, 6} << "3/4 = 3/4"
            << "";
        // A false equation is still a successful result: error stays empty and first repeats the
        // two sides. The verdict is in the explanation of the second step, tested further down.
        QTest::newRow("false numeric equation")
            << Terms{{"1", "2"}, {"1", "3"}} << QStringList{"="} << QList<int>{5, 6} << "1/2 = 1/3"
            << "";
        // Both roots are listed in ascending order, separated by the Arabic comma. Unlike the
        // equations with one root above, this one has no check step, so the phases end with a
        // single 6.
        QTest::newRow("two roots") << Terms{{"س²", ""}, {"4", ""}} << QStringList{"="}
                                   << QList<int>{5, 5, 6} << "س = -2 ، 2"
                                   << "";
        // Only س is solved for. π is treated as a constant and the answer stays exact, as 1/π and
        // not a decimal.
        QTest::newRow("pi times x solved for x")
            << Terms{{"pi × س", ""}, {"1", ""}} << QStringList{"="} << QList<int>{5, 5, 6, 6}
            << "س = 1/π"
            << "";
    }
    // The error is compared first because QCOMPARE leaves the slot on failure: a row that fails
    // unexpectedly then reports its message, not a puzzling difference in phases.
    void results() {
        QFETCH(Terms, terms);
        QFETCH(QStringList, ops);
        QFETCH(QList<int>, phases);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const FractionResult r = compute_fraction(terms, ops);
        QCOMPARE(r.error, QString());
        // QFETCH has declared a local variable named phases, which hides the helper function; the
        // leading :: reaches the function again.
        QCOMPARE(::phases(r), phases);
        QCOMPARE(r.first, first);
        QCOMPARE(r.second, second);
    }

    void messages_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("error");
        // A numerator made of blanks counts as empty. The message counts terms from 1, so the term
        // at index 2 is reported as 3.
        QTest::newRow("empty numerator of term 3")
            << Terms{{"1", "2"}, {"1", "3"}, {" ", "4"}} << QStringList{"+", "+"}
            << "الرجاء كتابة الحد 3";
        QTest::newRow("unreadable numerator")
            << Terms{{"1", "2"}, {"3 +* 4", ""}} << QStringList{"+"}
            << "تعذر تحليل الحد 2 — تأكد من الصيغة";
        // The division by zero sits inside the numerator text, so the term is reported as
        // unreadable. The message about a zero denominator is not used here.
        QTest::newRow("infinite numerator")
            << Terms{{"1/0", ""}} << QStringList{} << "تعذر تحليل الحد 1 — تأكد من الصيغة";
        QTest::newRow("unreadable denominator")
            << Terms{{"1", "(2"}} << QStringList{} << "تعذر تحليل مقام الحد 1";
        QTest::newRow("zero denominator")
            << Terms{{"1", "0"}} << QStringList{} << "لا يجوز أن يكون المقام صفرًا";
        // The denominator is zero by value and not by its text, so the test for zero must come
        // after evaluation.
        QTest::newRow("denominator two minus two")
            << Terms{{"1", "2-2"}} << QStringList{} << "لا يجوز أن يكون المقام صفرًا";
        // Neither typed denominator is zero, but 0/5 is the divisor, and dividing by it would put
        // zero below the line.
        QTest::newRow("dividing by a zero fraction")
            << Terms{{"1", "2"}, {"0", "5"}} << QStringList{"÷"} << "لا يجوز أن يكون المقام صفرًا";
        // The zero appears only once س - س is simplified, so a symbolic divisor needs the same
        // test as a number.
        QTest::newRow("dividing by a zero term")
            << Terms{{"3", ""}, {"س - س", ""}} << QStringList{"÷"} << "لا يجوز أن يكون المقام صفرًا";
        // Four terms to the power 60 would expand into 39,711 terms. The engine has to give up
        // with a message here. The next row puts the same power in an equation, where the message
        // is a different one.
        QTest::newRow("hostile power")
            << Terms{{"(س+ص+ع+1)^60", ""}} << QStringList{} << "تعذر تبسيط التعبير";
        QTest::newRow("hostile power in an equation")
            << Terms{{"(س+ص+ع+1)^60", ""}, {"1", ""}} << QStringList{"="} << "تعذر تحليل المعادلة";
        QTest::newRow("two equals signs") << Terms{{"1", ""}, {"2", ""}, {"3", ""}}
                                          << QStringList{"=", "="} << "تعذر تحليل المعادلة";
        // x/2 = x/2 + 1 reduces to 0 = 1, which no value satisfies. The sign after the equals
        // belongs to the right side.
        QTest::newRow("no solution")
            << Terms{{"x", "2"}, {"x", "2"}, {"1", ""}} << QStringList{"=", "+"}
            << "لا يوجد حل للمعادلة أو تعذر إيجاده";
        // س² = -4 has roots among the complex numbers only, and those count as no solution.
        QTest::newRow("real roots only") << Terms{{"س²", ""}, {"-4", ""}} << QStringList{"="}
                                         << "لا يوجد حل للمعادلة أو تعذر إيجاده";
    }
    // A message must come with an empty first, so that no partial result can be shown beside an
    // error.
    void messages() {
        QFETCH(Terms, terms);
        QFETCH(QStringList, ops);
        QFETCH(QString, error);
        const FractionResult r = compute_fraction(terms, ops);
        QCOMPARE(r.error, error);
        QCOMPARE(r.first, QString());
    }

    // The indices follow the phase lists of results_data(): for 1/2 + 1/3, steps 0 to 3 build the
    // first fraction, 4 adds the sign and the second fraction, 5 works it out and 6 gives the
    // result.
    void explanations_and_voices() {
        const FractionResult sum = compute_fraction({{"1", "2"}, {"1", "3"}}, {"+"});
        QCOMPARE(sum.steps[0].explanation,
                 QStringLiteral("نكتب بسط الكسر الأول: <b style='color:#4FC3F7'>1</b>"));
        QCOMPARE(sum.steps[0].voice, QStringLiteral("بسط الكسر الأول هو واحد"));
        QCOMPARE(sum.steps[1].voice, QStringLiteral("نرسم خط الكسر"));
        QCOMPARE(sum.steps[2].voice, QStringLiteral("والمقام هو اثنان"));
        QCOMPARE(sum.steps[3].explanation,
                 QStringLiteral("العدد العلوي هو <b>البسط</b> والسفلي هو <b>المقام</b>"));
        QCOMPARE(sum.steps[4].explanation,
                 QStringLiteral("نضع الإشارة <b style='color:#FF8A65'>+</b> ثم الكسر: ") +
                     fraction_html("1", "3"));
        QCOMPARE(sum.steps[4].voice,
                 QStringLiteral("ثم نضع إشارة زائد ثم الكسر بسطه واحد ومقامه ثلاثة"));
        QCOMPARE(sum.steps[5].explanation,
                 QStringLiteral("نوحّد المقامات ونُجري العمليات بين الكسور"));
        QCOMPARE(sum.steps[6].explanation, QStringLiteral("الناتج: ") + fraction_html("5", "6"));
        QCOMPARE(sum.steps[6].voice, QStringLiteral("إذن الناتج هو خمسة على ستة"));

        // Terms without a denominator take other wordings: they are called terms and not
        // numerators, and the result is a plain coloured number without fraction markup.
        const FractionResult single = compute_fraction({{"2", ""}, {"3", ""}}, {"×"});
        QCOMPARE(single.steps[0].explanation,
                 QStringLiteral("الحد الأول: <b style='color:#4FC3F7'>2</b>"));
        QCOMPARE(single.steps[1].explanation,
                 QStringLiteral("نضع الإشارة <b style='color:#FF8A65'>×</b> ثم الحد التالي: "
                                "<b style='color:#4FC3F7'>3</b>"));
        QCOMPARE(single.steps[1].voice, QStringLiteral("ثم نضع إشارة في ثم الحد ثلاثة"));
        QCOMPARE(single.steps.last().explanation,
                 QStringLiteral("الناتج: <b style='color:#69F0AE'>6</b>"));

        // The expected value is built by fraction_html with 1 as denominator, although the same
        // equation gives plain "س = 6" in first.
        const FractionResult solved = compute_fraction({{"x", "2"}, {"3", ""}}, {"="});
        QCOMPARE(
            solved.steps[2].explanation,
            QStringLiteral("إذن قيمة <b style='color:#FFD54F'>س</b> = ") + fraction_html("6", "1"));
        QCOMPARE(solved.steps[3].explanation,
                 QStringLiteral("التحقق: بالتعويض تكون المعادلة صحيحة ✓"));

        const FractionResult wrong = compute_fraction({{"1", "2"}, {"1", "3"}}, {"="});
        QVERIFY(wrong.steps[1].explanation.startsWith(
            QStringLiteral("<b style='color:#FF5252'>المعادلة غير صحيحة ✗</b> — ")));
        // Either the sign or the words are accepted, so the voice may be reworded as long as it
        // still says that the sides differ.
        QVERIFY(wrong.steps[1].voice.contains(QStringLiteral("≠")) ||
                wrong.steps[1].voice.contains(QStringLiteral("غير صحيحة")));
    }

    // The π key types "pi": it is the number π, never the letters p and i.
    void pi_is_never_two_letters() {
        // Three outputs are checked apart, since each could go wrong alone: the result must be the
        // sign π, the explanation must not contain the letter ي, and the voice must say the name
        // of the number.
        const FractionResult r = compute_fraction({{"pi", ""}}, {});
        QCOMPARE(r.first, QStringLiteral("π"));
        QVERIFY(!r.steps[0].explanation.contains(QStringLiteral("ي")));
        QVERIFY(r.steps[0].voice.contains(QStringLiteral("باي")));
    }

    // Every prefix of a typed row either explains or gives one of the messages.
    void prefixes_never_crash() {
        const QString typed = QStringLiteral("(س+1)^2 ÷ (س−1) × √(٤) + pi");
        // The upper bound is inclusive. At n = 0 the numerator is empty and the whole row is the
        // denominator; at n = size it is the other way round. In between, the row is cut in two,
        // so brackets and powers are left open on either side of the line.
        for (int n = 0; n <= typed.size(); ++n) {
            const FractionResult r = compute_fraction({{typed.left(n), typed.mid(n)}}, {});
            // Together the two comparisons state the contract of a result: ok() holds exactly when
            // first has text and error has none.
            QCOMPARE(r.ok(), !r.first.isEmpty());
            QCOMPARE(r.ok(), r.error.isEmpty());
        }
    }
};

// The engine is tested without any window, so a plain core application is enough and the test runs
// where there is no display.
QTEST_GUILESS_MAIN(TestFractionEngine)
#include "test_fraction_engine.moc"
