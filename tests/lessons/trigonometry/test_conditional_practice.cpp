// The angle-from-conditions practice without its window: samples, field readers, messages,
// the written explanation, the board records and the narration variants.
#include <QTest>

#include "core/errors.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/conditional_practice.h"
#include "lessons/trigonometry/unit_circle_steps.h"

using namespace qirvano;
using namespace qirvano::trig;

namespace {

// Joins the angles in list order, each rounded to two decimals and split by one space, so a
// comparison pins the order of the answers as well as their values. An empty list gives an empty
// string.
QString answers_text(const QList<double>& answers) {
    QStringList parts;
    for (double a : answers) parts << two_decimals(a);
    return parts.join(QLatin1Char(' '));
}

// Writes the quadrants in the form of the "quadrants" column, for example "1" for one answer in
// the first quadrant, or "2 1" when the second comes first.
QString quadrants_text(const QList<int>& quadrants) {
    QStringList parts;
    for (int q : quadrants) parts << QString::number(q);
    return parts.join(QLatin1Char(' '));
}

// Passes the fields straight on, in the order equation, interval, condition. A ValueError is not
// caught here, so a field refused by mistake escapes into the test that called it.
ConditionalSolved solve(const QString& e, const QString& i, const QString& c) {
    return solve_conditional_fields(e, i, c);
}

// Turns the refusal of a set of fields into text that a data row can hold. Only ValueError is
// caught; another exception type would still leave the test.
QString message_of(const QString& e, const QString& i, const QString& c) {
    try {
        // The result is dropped on purpose: what counts here is whether the call throws.
        solve_conditional_fields(e, i, c);
    } catch (const ValueError& err) {
        return err.message();
    }
    // Reached when nothing was thrown. The marker then shows up as the actual value in the failed
    // comparison, which tells an accepted input apart from a wrong message.
    return QStringLiteral("(solved)");
}

}  // namespace

// Qt Test runs the private slots in order. Where a slot has a partner with the suffix _data, that
// one fills a table first and the slot then runs once per row, reading its columns by name. The
// column names and types in each pair must therefore agree.
class TestConditionalPractice : public QObject {
    Q_OBJECT
private slots:
    // theta is the angle from the calculator, while answers holds what lies in the interval and
    // meets the condition. The two differ whenever the solution is not the calculator angle
    // itself.
    void samples_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("quadrants");
        QTest::newRow("أ") << 0 << "30.00"
                           << "30.00"
                           << "1";
        // The tangent is +√3, so theta is 60. The tangent repeats every 180 degrees, and the
        // answer kept is 60 + 180 = 240 in the third quadrant.
        QTest::newRow("ب") << 1 << "60.00"
                           << "240.00"
                           << "3";
        // The sine is -0.7660, yet theta is the positive reference angle 50 and not -50. The
        // answer follows from it as 180 + 50 = 230.
        QTest::newRow("ج") << 2 << "50.00"
                           << "230.00"
                           << "3";
        // The interval runs from 180 to 540, so 69.10 itself lies outside and 69.10 + 360 = 429.10
        // is the answer. The quadrant is that of the angle after the full turn is taken off, hence
        // 1.
        QTest::newRow("د beyond one turn, drawn in the first quadrant") << 3 << "69.10"
                                                                        << "429.10"
                                                                        << "1";
    }
    // Takes each sample through the same steps as typed input: solve its three texts, then derive
    // the board record, the variant and the narration from that one result.
    void samples() {
        QFETCH(int, index);
        const ConditionalSample& sample = CONDITIONAL_SAMPLES()[static_cast<size_t>(index)];
        const ConditionalSolved s = solve(sample.equation, sample.interval, sample.condition);
        QTEST(two_decimals(s.theta), "theta");
        QTEST(answers_text(s.answers), "answers");
        QTEST(quadrants_text(conditional_board_record(s).conditional_quadrants), "quadrants");
        // This holds for all four rows, so a sample whose condition is left blank would fail here
        // even if its angles were right.
        QCOMPARE(conditional_variant(s), ConditionalVariant::with_condition);
        // One narration line belongs to each of the five phases, whatever the equation.
        QCOMPARE(conditional_voice_lines(s).size(), 5);
    }

    // Pins the wording and order of the samples. Other tests here lean on both: samples()
    // addresses them by index, and board_records() expects the numbers of the last one.
    void sample_texts() {
        // Joining the first and last letter checks both ends of the list in one comparison.
        QCOMPARE(SAMPLE_LETTERS()[0] + SAMPLE_LETTERS()[3], QStringLiteral("أد"));
        QCOMPARE(CONDITIONAL_SAMPLES()[1].equation, QStringLiteral("ظا = +√3"));
        QCOMPARE(CONDITIONAL_SAMPLES()[2].equation, QStringLiteral("جا = -0.7660"));
        QCOMPARE(CONDITIONAL_SAMPLES()[3].interval, QStringLiteral("180 < θ < 540"));
        QCOMPARE(CONDITIONAL_SAMPLES()[0].condition, QStringLiteral("جتا موجب"));
    }

    // These rows are different spellings that the reader must accept. The expected angles show
    // that the meaning survived, not merely that nothing was thrown.
    void reads_fields_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("answers");
        // The base case for the rows below: the inverse sine of 0.5 is 30, and its partner is 180
        // - 30 = 150. With no condition both stay.
        QTest::newRow("no condition, one turn") << "جا = 0.5"
                                                << "0 < θ < 360"
                                                << ""
                                                << "30.00 150.00";
        QTest::newRow("the variable س") << "جا س = 0.5"
                                        << "0 < θ < 360"
                                        << ""
                                        << "30.00 150.00";
        QTest::newRow("the variable θ") << "جا θ = 0.5"
                                        << "0 < θ < 360"
                                        << ""
                                        << "30.00 150.00";
        // Spaces carry no meaning in any of the three fields. The condition asks for a positive
        // cosine, which removes 150 and leaves 30.
        QTest::newRow("no spaces") << "جاس=0.5"
                                   << "0<θ<360"
                                   << "جتاموجب"
                                   << "30.00";
        QTest::newRow("interval in words") << "جا = 0.5"
                                           << "بين 0 و 360"
                                           << ""
                                           << "30.00 150.00";
        // The sign ≤ is accepted but the ends stay excluded. The sine is zero at 0, 180 and 360,
        // and only 180 lies strictly between the bounds.
        QTest::newRow("closed signs still open") << "جا = 0"
                                                 << "0 ≤ θ ≤ 360"
                                                 << ""
                                                 << "180.00";
        // The lower bound uses the typographic minus, not the ASCII hyphen. Cosine 0.5 gives -300,
        // -60, 60 and 300 in this interval; the positive sine keeps -300 and 60, listed in
        // ascending order.
        QTest::newRow("minus sign in the interval") << "جتا = 0.5"
                                                    << "−360 < θ < 360"
                                                    << "جا موجب"
                                                    << "-300.00 60.00";
        QTest::newRow("arabic-indic digits") << "جا = ٠.٥"
                                             << "٠ < θ < ٣٦٠"
                                             << ""
                                             << "30.00 150.00";
        // A leading "and" and the feminine form of "negative" are both accepted. Tangent -1 gives
        // 135 and 315, and the negative cosine leaves 135.
        QTest::newRow("condition with و and سالبة") << "ظا = -1"
                                                    << "0 < θ < 360"
                                                    << "وجتا سالبة"
                                                    << "135.00";
        // The condition may name the variable just as the equation may. Of 30 and 150, the second
        // has the negative cosine.
        QTest::newRow("condition with the variable") << "جا = 0.5"
                                                     << "0 < θ < 360"
                                                     << "جتا س سالب"
                                                     << "150.00";
        QTest::newRow("tangent root") << "ظا = √3"
                                      << "0 < θ < 360"
                                      << ""
                                      << "60.00 240.00";
        // The sign applies to the whole root: the reference angle is 60, so the answers are 180 -
        // 60 = 120 and 360 - 60 = 300.
        QTest::newRow("negative root") << "ظا = -√3"
                                       << "0 < θ < 360"
                                       << ""
                                       << "120.00 300.00";
        QTest::newRow("minus sign in the value") << "جا = −0.5"
                                                 << "0 < θ < 360"
                                                 << ""
                                                 << "210.00 330.00";
        // A condition made of spaces must count as absent. Read as text, it would be a condition
        // without a ratio or sign and end in the format message.
        QTest::newRow("blank condition is none") << "جا = 0.5"
                                                 << "0 < θ < 360"
                                                 << "   "
                                                 << "30.00 150.00";
    }
    // Only the answers are compared. The spelling rows exist to test reading, and texts and
    // records have tests of their own.
    void reads_fields() {
        QFETCH(QString, equation);
        QFETCH(QString, interval);
        QFETCH(QString, condition);
        QTEST(answers_text(solve(equation, interval, condition).answers), "answers");
    }

    // Each row breaks one thing and leaves the other fields valid, so the message expected can
    // come from that one fault.
    void messages_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("message");
        // This message is written out in full, which pins its wording. The value and width
        // messages come from the library functions instead, so for those the rows pin which
        // message is chosen and not how it reads.
        const QString format = "اكتب: جا = 0.5  |  0 < 360  |  جتا موجب (والشرط الإضافي اختياري)";
        const QString value = value_unreadable_message();
        // The ratio must stand alone on its side here. The interval practice, in contrast, reads a
        // coefficient before the ratio.
        QTest::newRow("coefficient before the ratio") << "2 جا = 1"
                                                      << "0 < θ < 360"
                                                      << "" << format;
        // The equation has the right shape and only its right side fails to read, so the value
        // message is expected rather than the format one.
        QTest::newRow("a fraction is no value") << "جا = 1/2"
                                                << "0 < θ < 360"
                                                << "" << value;
        QTest::newRow("other roots are no value") << "ظا = √2"
                                                  << "0 < θ < 360"
                                                  << "" << value;
        // An interval needs exactly two numbers. This row has one and the next has three, which
        // brackets the rule from both sides.
        QTest::newRow("one number") << "جا = 0.5"
                                    << "θ < 360"
                                    << "" << format;
        QTest::newRow("three numbers") << "جا = 0.5"
                                       << "0 < θ < 360 < 720"
                                       << "" << format;
        // The accepted word forms are not symmetric: the feminine negative is read in
        // reads_fields_data(), while the feminine positive gets the format message.
        QTest::newRow("feminine positive refused") << "جا = 0.5"
                                                   << "0 < θ < 360"
                                                   << "جتا موجبة" << format;
        QTest::newRow("ratio without sign refused") << "جا = 0.5"
                                                    << "0 < θ < 360"
                                                    << "جتا" << format;
        QTest::newRow("unknown ratio word") << "قا = 0.5"
                                            << "0 < θ < 360"
                                            << "" << format;
        QTest::newRow("reversed interval") << "جا = 0.5"
                                           << "360 < θ < 0"
                                           << ""
                                           << "يجب أن يكون الحد الأدنى للفترة أصغر من الحد الأعلى.";
        // The limit of one applies to sine and cosine. A tangent may exceed it, as the accepted
        // value √3, about 1.73, shows.
        QTest::newRow("cosine above one") << "جتا = 1.2"
                                          << "0 < θ < 360"
                                          << ""
                                          << "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        // Everything reads correctly here, but the candidates 30 and 150 both lie above 20. An
        // empty result is reported as an error and not returned as an empty list.
        QTest::newRow("nothing in the interval") << "جا = 0.5"
                                                 << "0 < θ < 20"
                                                 << ""
                                                 << "لا توجد زاوية تحقق جميع الشروط في هذه الفترة.";
        QTest::newRow("longer than four turns") << "جا = 0.5"
                                                << "0 < θ < 2000"
                                                << "" << interval_width_message();
        // Four hundred nines exceed the largest double, which is near 1.8e308. The bound must
        // still lead to the width message, not to the format message.
        QTest::newRow("overlong bound")
            << "جا = 0.5"
            << "0 < θ < " + QString(400, QLatin1Char('9')) << "" << interval_width_message();
        // The tangent is chosen because it has no upper limit, so the range check for sine and
        // cosine cannot hide the result. The value reader itself has to refuse a number too large
        // for a double.
        QTest::newRow("overlong value") << "ظا = " + QString(400, QLatin1Char('9')) << "0 < θ < 360"
                                        << "" << value;
        QTest::newRow("empty equation") << ""
                                        << "0 < θ < 360"
                                        << "" << format;
    }
    // Compares the whole message, so a row also fails when the right kind of error carries altered
    // text.
    void messages() {
        QFETCH(QString, equation);
        QFETCH(QString, interval);
        QFETCH(QString, condition);
        QTEST(message_of(equation, interval, condition), "message");
    }

    // In rows where read is false the value column is a filler and is not compared.
    void value_reader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("read");
        QTest::newRow("decimal") << "0.3567" << 0.3567 << true;
        QTest::newRow("signed") << "-0.7660" << -0.766 << true;
        // Spaces are dropped even between the sign and the digits, giving -0.5.
        QTest::newRow("spaces inside") << " - 0.5 " << -0.5 << true;
        QTest::newRow("root") << "√3" << std::sqrt(3.0) << true;
        QTest::newRow("plus root") << "+√3" << std::sqrt(3.0) << true;
        QTest::newRow("minus-sign root") << "−√3" << -std::sqrt(3.0) << true;
        QTest::newRow("arabic-indic") << "٠.٥" << 0.5 << true;
        // Ordinary number parsing would take this as 1000. The reader allows plain decimals only,
        // so the text counts as unreadable.
        QTest::newRow("exponent is not decimal") << "1e3" << 0.0 << false;
        // √3 takes a sign but no coefficient in this practice, unlike the right side read by the
        // interval practice.
        QTest::newRow("two root") << "2√3" << 0.0 << false;
        // Common text-to-number conversions accept this word as a floating-point value, so it has
        // to be refused explicitly or by the shape of the text.
        QTest::newRow("word") << "nan" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
    }
    void value_reader() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, read);
        const auto v = read_practice_value(text);
        // QCOMPARE leaves the function on a mismatch. That is why the next line may dereference v
        // whenever read is true.
        QCOMPARE(v.has_value(), read);
        if (read) QVERIFY(std::fabs(*v - value) < 1e-12);
    }

    // Compares the complete page for one sample, markup included. A change to a style, a space or
    // a sentence therefore has to be repeated in the expected text.
    void sample_a_explanation() {
        const ConditionalSample& a = CONDITIONAL_SAMPLES()[0];
        const QString expected = QStringLiteral(
            "<div dir=\"rtl\" style=\"text-align:center; line-height:190%;\">"
            "<h3 style=\"color:#4F8CFF;\">إيجاد الزاوية حسب الشروط</h3>"
            "<p><b>1.</b> جا = 0.5، ومن الآلة الحاسبة: الزاوية المرجعية = 30.00°.</p>"
            "<p><b>2.</b> الفترة: بين 0° و360°، والشرط: جتا موجب.</p>"
            "<p><b>3.</b> بما أن جا موجبة، وجتا موجب؛ فإن الربع الذي يحقق الإشارتين هو: الربع "
            "1.</p>"
            "<p><b>4.</b> نرسم 30.00° ونتحقق أنه يقع داخل الفترة بين 0° و360°.</p>"
            "<div style=\"border:2px solid #69F0AE; border-radius:10px; padding:10px; "
            "color:#69F0AE; font-size:18px; font-weight:900; text-align:center;\">الحل: "
            "30.00°</div>"
            "</div>");
        QCOMPARE(conditional_explanation_html(solve(a.equation, a.interval, a.condition)),
                 expected);
    }

    // The rows list fragments instead of whole pages, so each one pins just the sentences that set
    // its variant apart.
    void explanation_variants_data() {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("present");
        // Without a condition, step 2 ends after the interval. Steps 3 and 4 then explain the two
        // answers separately, the second as 180 - 30 = 150.
        QTest::newRow("sine pair")
            << "جا = 0.5"
            << "0 < θ < 360"
            << ""
            << QStringList{"<p><b>2.</b> الفترة: بين 0° و360°.</p>",
                           "<p><b>3.</b> الجيب موجب في الربعين الأول والثاني؛ لذلك نرسم أولًا θ = "
                           "30.00° في الربع الأول.</p>",
                           "<p><b>4.</b> ثم نرسم الزاوية المناظرة: θ = 180° − 30.00° = 150.00° في "
                           "الربع الثاني.</p>",
                           "الحل: 30.00° أو 150.00°"};
        // Bounds print as whole degrees, while the answer beside them keeps two decimals.
        QTest::newRow("bounds in the short form")
            << "جتا = 0.3567"
            << "180 < θ < 540"
            << "جا موجب"
            << QStringList{"الفترة: بين 180° و540°، والشرط: جا موجب.", "الحل: 429.10°"};
        // Cosine 0.5 gives 60 and 300, hence quadrants 1 and 4. A cosine pair has no wording like
        // that of the sine pair and uses the general sentences.
        QTest::newRow("general case names no other ratio")
            << "جتا = 0.5"
            << "0 < θ < 360"
            << ""
            << QStringList{
                   "<p><b>3.</b> بما أن جتا موجبة، نحدد الأرباع التي تقع فيها الزوايا: "
                   "الربع 1، الربع 4.</p>",
                   "<p><b>4.</b> نرسم 60.00° أو 300.00° ونتحقق أنها تقع داخل الفترة بين 0° "
                   "و360°.</p>"};
        // The sine is 0.5, but the interval holds 150 and 30 + 360 = 390 instead of 30 and 150.
        // The quadrants follow the order of the answers, so 2 comes before 1.
        QTest::newRow("sine answers that are not the base pair are general")
            << "جا = 0.5"
            << "100 < θ < 500"
            << "" << QStringList{"نحدد الأرباع التي تقع فيها الزوايا: الربع 2، الربع 1."};
        // The equation is shown as typed, with its plus sign and root, and not as the decimal it
        // was read into.
        QTest::newRow("typed value is escaped") << "ظا = +√3"
                                                << "0 < θ < 360"
                                                << "جا سالب" << QStringList{"<b>1.</b> ظا = +√3،"};
    }
    void explanation_variants() {
        QFETCH(QString, equation);
        QFETCH(QString, interval);
        QFETCH(QString, condition);
        QFETCH(QStringList, present);
        const QString html = conditional_explanation_html(solve(equation, interval, condition));
        // Passing the fragment as the failure text shows which sentence is missing, since the row
        // name alone does not say.
        for (const QString& p : present) QVERIFY2(html.contains(p), qPrintable(p));
        // This word, which would speak of another ratio, must not appear in any of the variants.
        QVERIFY(!html.contains(QStringLiteral("الأخرى")));
    }

    // Checks all sentences of the narration with a condition. Numbers are expected as vocalised
    // words, so the test also covers how 0.5, 30 and 360 are spelled for speech.
    void sample_a_narration() {
        const ConditionalSample& a = CONDITIONAL_SAMPLES()[0];
        const QStringList expected{
            "الْمَرْحَلَةُ الأُولَى. المعطى هو: جَا ثِيتَا يساوي صِفْر فَاصِلَة خَمْسَ.",
            "الْمَرْحَلَةُ الثَّانِيَةُ. نستخدم جَا إِنْفِرْس للقيمة صِفْر فَاصِلَة خَمْسَ. الناتج "
            "يساوي ثَلَاثُونَ دَرَجَة، وهي الزاوية المرجعية.",
            "الْمَرْحَلَةُ الثَّالِثَةُ. بما أن جَا مُوجَبَة، وجِتَا مُوجَبَة، نختار الرُّبْعِ الْأَوَّل "
            "لأنه الربع الذي يحقق الإشارتين معًا.",
            "الْمَرْحَلَةُ الرَّابِعَةُ. نرسم الزاوية ثَلَاثُونَ درجة، ونتحقق أنها تقع بين صِفْر "
            "وثَلَاثُمِائَةٍ وَسِتُّونَ درجة، لذلك تُقبل ضمن الفترة المطلوبة.",
            "الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي هو: ثَلَاثُونَ دَرَجَة.",
        };
        QCOMPARE(conditional_voice_lines(solve(a.equation, a.interval, a.condition)), expected);
    }

    // The pair has wording of its own. Its second line carries no phase heading, yet the list
    // still has five entries to match the five phases.
    void sine_pair_narration() {
        const QStringList expected{
            "الْمَرْحَلَةُ الأُولَى. نريد إيجاد جميع قيم ثِيتَا بين صِفْر وثَلَاثُمِائَةٍ وَسِتُّونَ درجة. "
            "المعطى هو: جَا ثِيتَا يساوي صِفْر فَاصِلَة خَمْسَ.",
            "نحسب جَا إِنْفِرْس للقيمة صِفْر فَاصِلَة خَمْسَ. جَا إِنْفِرْس صِفْر فَاصِلَة خَمْسَ يساوي "
            "ثَلَاثُونَ درجة، إذن الزاوية الأساسية هي ثَلَاثُونَ درجة.",
            "الْمَرْحَلَةُ الثَّالِثَةُ. الجِيب موجب في الربع الأول والربع الثاني. نبدأ من المحور "
            "السيني الموجب، ونرسم الحل الأول في الربع الأول: ثِيتَا يساوي ثَلَاثُونَ درجة.",
            "الْمَرْحَلَةُ الرَّابِعَةُ. ثم نرسم الزاوية المناظرة في الربع الثاني: مئة وثمانون درجة "
            "ناقص ثَلَاثُونَ درجة، يساوي مِائَةٌ وَخَمْسُونَ درجة.",
            "إذن جميع قيم ثِيتَا داخل الفترة هي: ثَلَاثُونَ دَرَجَة أَوْ مِائَةٌ وَخَمْسُونَ دَرَجَة.",
        };
        // The empty braces pass a default-constructed QString, which must act like the empty and
        // blank conditions in the data rows.
        const ConditionalSolved s =
            solve(QStringLiteral("جا = 0.5"), QStringLiteral("0 < θ < 360"), {});
        QCOMPARE(conditional_variant(s), ConditionalVariant::sine_pair);
        QCOMPARE(conditional_voice_lines(s), expected);
    }

    // Without a condition the third sentence speaks of the given ratio's own sign.
    void general_narration() {
        // The upper bound of 90 cuts off 150. With one answer left this is no longer the pair,
        // although the equation is the same as in sine_pair_narration().
        const ConditionalSolved s =
            solve(QStringLiteral("جا = 0.5"), QStringLiteral("0 < θ < 90"), QString());
        QCOMPARE(conditional_variant(s), ConditionalVariant::general);
        const QStringList lines = conditional_voice_lines(s);
        // Has to come before the indexed comparisons, because it ends the test if the list is
        // shorter.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2],
                 QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. بما أن جَا مُوجَبَة، نحدد الأرباع "
                                "التي تقع فيها الزوايا، فتظهر الزوايا المناسبة على الدائرة."));
        QCOMPARE(lines[3], QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. نتحقق من أن الزاوية تقع داخل "
                                          "الفترة المطلوبة، ونستبعد كل زاوية لا تحقق الشرط."));
        QCOMPARE(lines[4], QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي هو: ثَلَاثُونَ دَرَجَة."));
        for (const QString& l : lines) QVERIFY(!l.contains(QStringLiteral("الأخرى")));
    }

    // Follows the last sample from the solved result into the records that the step builder takes,
    // and on to the finished lines.
    void board_records() {
        const ConditionalSample& d = CONDITIONAL_SAMPLES()[3];
        const ConditionalSolved s = solve(d.equation, d.interval, d.condition);
        const TrigEquation eq = conditional_board_record(s);
        QCOMPARE(eq.input, QStringLiteral("جتا = 0.3567"));
        QCOMPARE(eq.func, TrigFunc::cos);
        // The equation is a bare ratio, so there is no argument text and the scale is 1.
        QVERIFY(eq.arg.isEmpty());
        QCOMPARE(eq.scale, 1.0);
        QCOMPARE(eq.values, QList<double>{0.3567});
        QVERIFY(eq.conditional);
        const QList<TrigSolution> answers = conditional_answer_records(s);
        // Guards the access to answers[0] below.
        QCOMPARE(answers.size(), 1);
        // The answer is 429.10, but its quadrant comes from 429.10 - 360 = 69.10.
        QCOMPARE(answers[0].quadrants, QList<int>{1});
        QCOMPARE(answers[0].formula_q, 1);
        QVERIFY(answers[0].positive);
        QVERIFY(answers[0].formula_text.isEmpty());
        const BoardSteps steps = build_board_steps(eq, answers);
        // The board has one line for the inverse, one for the reference angle, one per answer and
        // a closing line: answers + 3, here 4. step_lines_per_phase() uses the same sum as its
        // upper limit.
        QCOMPARE(steps.lines, (QStringList{"جتا⁻¹(0.3567)=69.10  (بالآلة الحاسبة)", "69.10°",
                                           "الربع الأول: 429.10°", "الحل: 429.10°"}));
    }

    void step_lines_per_phase_data() {
        QTest::addColumn<bool>("condition");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QList<int>>("expected");
        // The list gives the number of visible lines after phases 1 to 5. Phase 3 adds none when
        // there is a condition, phase 4 adds the answers and phase 5 the closing line.
        QTest::newRow("with a condition, one answer") << true << 1 << QList<int>{0, 2, 2, 3, 4};
        // Without a condition the first answer already appears in phase 3, so the counts are 3,
        // then 4 with the second answer, then 5 with the closing line.
        QTest::newRow("without, two answers") << false << 2 << QList<int>{0, 2, 3, 4, 5};
        QTest::newRow("without, one answer") << false << 1 << QList<int>{0, 2, 3, 4, 4};
        // Every answer and the answer line are shown by the end, however many there are.
        QTest::newRow("without, eight answers") << false << 8 << QList<int>{0, 2, 3, 10, 11};
        // Phase 4 reveals both answers together: 2 + 2 = 4, and the closing line makes 5.
        QTest::newRow("with a condition, two answers") << true << 2 << QList<int>{0, 2, 2, 4, 5};
    }
    void step_lines_per_phase() {
        QFETCH(bool, condition);
        QFETCH(int, answers);
        QList<int> got;
        // The count is capped at answers + 3, the length of the board, so a larger number returned
        // to mean "all lines" compares as the full board.
        for (int p = 1; p <= 5; ++p)
            got << std::min(conditional_step_lines(p, condition, answers), answers + 3);
        QTEST(got, "expected");
        // Phases are numbered from 1, as in the loop above.
        QCOMPARE(conditional_phase_name(3), QStringLiteral("تحديد الربع"));
    }
};

// Starts the tests with a core application and no GUI. The .moc file included below is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConditionalPractice)
#include "test_conditional_practice.moc"
