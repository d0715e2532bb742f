// The value-in-an-interval practice without its window: the reader, the kept solutions, the
// written working (rich text and native rows) and the narration sentences.
#include <QTest>

#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/interval_pages.h"
#include "lessons/trigonometry/interval_practice.h"

using namespace qirvano::trig;

namespace {

// Reads the field and then solves the problem found in it. A refused field gives an empty
// optional, so tests that dereference the result directly must use a field that is known to be
// readable.
std::optional<IntervalSolved> solve(const QString& field) {
    const auto p = interval_problem(field);
    if (!p) return std::nullopt;
    return solve_interval(field, *p);
}

// Flattens a page row into one string: kind, colon, lines joined by " | ", then the formula parts
// as [numerator/denominator] or {text}. This lets a whole page be compared as a list of strings.
QString describe(const PageRow& r) {
    // Indexed by the numeric value of the row kind, so the order must match the enum. A kind added
    // beyond the last name would read past the end of the table.
    static const char* kinds[] = {"title", "question", "step", "formula",
                                  "note",  "result",   "final"};
    QString out = QString::fromLatin1(kinds[static_cast<int>(r.kind)]) + QStringLiteral(":");
    out += r.lines.join(QStringLiteral(" | "));
    for (const FormulaPart& p : r.parts) {
        // Anything other than a fraction prints as text in braces. A big equals sign and plain
        // text therefore look alike here, and a test that cares must check the kind itself.
        if (p.kind == FormulaPart::Kind::fraction)
            out += QStringLiteral("[") + p.numerator + QStringLiteral("/") + p.denominator +
                   QStringLiteral("]");
        else
            out += QStringLiteral("{") + p.text + QStringLiteral("}");
        // The colour is appended only when it differs from the default page colour, which keeps
        // ordinary rows short and makes highlighted parts visible in the expected text.
        if (p.colour != QLatin1String(PAGE_TEXT)) out += p.colour;
    }
    return out;
}

// Gives one string per row, so a failed comparison points to the row that differs.
QStringList describe(const QList<PageRow>& rows) {
    QStringList out;
    for (const PageRow& r : rows) out << describe(r);
    return out;
}

}  // namespace

// The tests go from reading a field, through the kept solutions, to the two forms of written page
// and the spoken lines. Most of them enter through the helper solve(), so an error in the reader
// can make later tests fail too.
class TestIntervalPractice : public QObject {
    Q_OBJECT
private slots:
    // Pins two example texts and the key made from a field.
    void examples() {
        QCOMPARE(INTERVAL_EXAMPLES()[0], QStringLiteral("2 جا س = 1"));
        QCOMPARE(INTERVAL_EXAMPLES()[2], QStringLiteral("جتا(س÷2) = 1/√2"));
        // The key drops spaces and turns the slash into ÷, so different spellings of one equation
        // can meet in the same key.
        QCOMPARE(interval_key(QStringLiteral("جتا(س÷2) = 1/√2")), QStringLiteral("جتا(س÷2)=1÷√2"));
        // The typographic minus becomes an ASCII hyphen in the key.
        QCOMPARE(interval_key(QStringLiteral("−جا س = 0.5")), QStringLiteral("-جاس=0.5"));
    }

    // The page column is stored as int, so the table needs no metatype for the enum. It records
    // which form of page the equation gets, independently of its answers.
    void answers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("page");
        QTest::newRow("example أ") << "2 جا س = 1"
                                   << "30° أو 150°" << int(IntervalPage::other);
        // Dividing by the cosine gives 2 tan = 1, so the tangent is 0.5 and the angle 26.57.
        // Answers are shown in whole degrees, hence 27 and 27 + 180 = 207.
        QTest::newRow("example ب") << "2 جا س = جتا س"
                                   << "27° أو 207°" << int(IntervalPage::tangent);
        // The half angle is 45 or 315. Doubling gives 90 and 630, and the second exceeds 360.
        QTest::newRow("example ج drops 630") << "جتا(س÷2) = 1/√2"
                                             << "90°" << int(IntervalPage::other);
        // Here both half angles, 30 and 150, stay within the interval after doubling.
        QTest::newRow("example د") << "2 جا(س÷2) = 1"
                                   << "60° أو 300°" << int(IntervalPage::other);
        QTest::newRow("divided by three") << "3 جا س = 1.5"
                                          << "30° أو 150°" << int(IntervalPage::rich);
        // Both signs are solved and merged in ascending order: 30 and 150 from +0.5, 210 and 330
        // from -0.5.
        QTest::newRow("plus or minus") << "جا س = ±0.5"
                                       << "30° أو 150° أو 210° أو 330°" << int(IntervalPage::rich);
        QTest::newRow("root three") << "ظا س = √3"
                                    << "60° أو 240°" << int(IntervalPage::rich);
        QTest::newRow("one over root two") << "جتا س = 1/√2"
                                           << "45° أو 315°" << int(IntervalPage::rich);
        // The tangent is about 3.464, which gives 73.9 degrees and prints as 74. The second answer
        // lies 180 degrees further on.
        QTest::newRow("two root three") << "ظا س = 2√3"
                                        << "74° أو 254°" << int(IntervalPage::rich);
        // The same shape as the second example, but with the rich page: sharing a form with an
        // example is not enough to get its native rows.
        QTest::newRow("sine equals cosine") << "جا س = جتا س"
                                            << "45° أو 225°" << int(IntervalPage::rich);
        // Half angles 60 and 300 become 120 and 600, and only the first fits.
        QTest::newRow("halved cosine half") << "جتا(س÷2) = 0.5"
                                            << "120°" << int(IntervalPage::rich);
        // Half angles 210 and 330 double to 420 and 660, both too large. The equation still counts
        // as solved, with an empty answer text, and is not refused.
        QTest::newRow("nothing kept") << "جا(س÷2) = -0.5"
                                      << "" << int(IntervalPage::rich);
        QTest::newRow("minus sign") << "جا س = −0.5"
                                    << "210° أو 330°" << int(IntervalPage::rich);
        // The digits read as the same numbers as in the first example and give the same answers,
        // yet the page is the rich one.
        QTest::newRow("arabic-indic digits") << "٢ جا س = ١"
                                             << "30° أو 150°" << int(IntervalPage::rich);
        // The interval is closed in this practice: 0 and 360 are both kept. The
        // angle-from-conditions practice excludes its ends even when the sign ≤ is typed.
        QTest::newRow("sine zero keeps both ends")
            << "جا س = ٠"
            << "0° أو 180° أو 360°" << int(IntervalPage::rich);
        QTest::newRow("tangent zero keeps both ends")
            << "ظا س = 0"
            << "0° أو 180° أو 360°" << int(IntervalPage::rich);
        // The angle is about 89.99994. Rounded to whole degrees it would print as 90, where the
        // tangent is undefined, so the text uses more decimals.
        QTest::newRow("tangent of a million, never 90")
            << "ظا س = 1000000" << "89.9999° أو 269.9999°" << int(IntervalPage::rich);
        // Right-to-left marks at either end must vanish before the key is formed; the field then
        // gets the same page as the plain example.
        QTest::newRow("pasted with direction marks") << "\u200F2 جا س = 1\u200F"
                                                     << "30° أو 150°" << int(IntervalPage::other);
    }
    void answers() {
        QFETCH(QString, field);
        const auto s = solve(field);
        // Ends the row before s is dereferenced if the field was refused.
        QVERIFY(s.has_value());
        QTEST(interval_answer_text(*s), "answers");
        // The page is chosen from the key stored in the solved result, not from the field as
        // typed.
        QTEST(int(interval_page_kind(s->key)), "page");
    }

    // These fields must not yield a problem at all. They cover values out of range, before or
    // after dividing (3 ÷ 2 = 1.5), a zero coefficient, a zero or negative root, unbalanced
    // brackets, arguments other than the whole or the half angle, and numbers too large for a
    // double.
    void refused_data() {
        QTest::addColumn<QString>("field");
        // Each text doubles as its row name, so a failure shows the field itself. The literals are
        // UTF-8 and need the explicit conversion for the column.
        for (const char* t :
             {"جا س = 2", "2 جا س = 3", "-جا س = 0.5", "ظا س = -√3", "جا 2س = 0.5", "جا س = جتا 2س",
              "", "جا س =", "جا س = √-3", "جا س = ÷√0", "+جا س = جتا س", "0 جا س = 0.5",
              "جا(س÷3) = 0.5", "مرحبا", "جا (س = 0.5", "جتا(س÷2 = 0.5", "2 جا س) = 1",
              "جا س = 1e999", "sin x = 0.5"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void refused() {
        QFETCH(QString, field);
        // A refusal carries no reason, only an empty optional. One fixed message therefore serves
        // for all of these inputs.
        QVERIFY(!interval_problem(field).has_value());
        QCOMPARE(interval_unreadable_message(), QStringLiteral("اختر أحد أمثلة الدرس."));
    }

    // The double sign is reported in its own column: ±0.5 reads as the value 0.5 with both set,
    // and does not produce two values.
    void right_sides_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("both");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "0.5" << false << 0.5;
        QTest::newRow("root") << "√3" << false << std::sqrt(3.0);
        QTest::newRow("coefficient root") << "2√3" << false << 2 * std::sqrt(3.0);
        QTest::newRow("over root") << "1÷√2" << false << 1 / std::sqrt(2.0);
        // A missing numerator counts as 1, so this equals the row above it.
        QTest::newRow("bare over root") << "÷√2" << false << 1 / std::sqrt(2.0);
        QTest::newRow("plus or minus") << "±0.5" << true << 0.5;
        // The sign covers the product, giving about -3.464.
        QTest::newRow("negative coefficient") << "-2√3" << false << -2 * std::sqrt(3.0);
    }
    void right_sides() {
        QFETCH(QString, text);
        const auto r = read_right_side(text);
        // Must precede the accesses through r, since it ends the row when nothing was read.
        QVERIFY(r.has_value());
        QTEST(r->both_signs, "both");
        QFETCH(double, value);
        // The root values are computed here and in the reader by possibly different steps, so a
        // tiny difference is allowed instead of exact equality.
        QVERIFY(std::fabs(r->value - value) < 1e-12);
    }

    // The first written step depends on the form of the equation: dividing by a coefficient,
    // stating a ratio that is already isolated, or turning sine over cosine into a tangent.
    void written_steps_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("step");
        QTest::newRow("divided by three")
            << "3 جا س = 1.5"
            << "نقسم طرفي المعادلة على <b>3</b>، فتُصبح: <b>جا س = 0.5</b>.";
        // With no coefficient there is nothing to divide. The sentence states the ratio, with 2√3
        // written out to nine decimals.
        QTest::newRow("given ratio") << "ظا س = 2√3"
                                     << "النسبة المعطاة هي: <b>ظا س = 3.464101615</b>.";
        // Dividing by the cosine leaves 3 tan = 1, and the second division gives 1 ÷ 3, shown with
        // four decimals.
        QTest::newRow("ratio form") << "3 جا س = جتا س"
                                    << "نقسم طرفي المعادلة على جتا س، فنحصل على: <b>3 ظا س = "
                                       "1</b>، ثم <b>ظا س = 0.3333</b>.";
        // The double sign stays in the sentence; it is not split into two equations.
        QTest::newRow("plus or minus") << "جا س = ±0.5"
                                       << "النسبة المعطاة هي: <b>جا س = ±0.5</b>.";
    }
    void written_steps() {
        QFETCH(QString, field);
        // The optional is dereferenced without a check, so a row added here must hold a field that
        // the reader accepts.
        QTEST(interval_problem(field)->written_step, "step");
    }

    // The spoken form differs from the written one in more than its tags: the variable is written
    // as the name of its letter, so that speech pronounces it.
    void spoken_steps() {
        QCOMPARE(interval_problem(QStringLiteral("3 جا س = 1.5"))->spoken_step,
                 QStringLiteral("نقسم طرفي المعادلة على 3، فتُصبح جا سين تساوي 0.5."));
        QCOMPARE(interval_problem(QStringLiteral("-3 جا س = 1.5"))->spoken_step,
                 QStringLiteral("نقسم طرفي المعادلة على 3، فتُصبح جا سين تساوي -0.5."));
        // Speech explains the division term by term, whereas the written step just gives the
        // result.
        QCOMPARE(interval_problem(QStringLiteral("3 جا س = جتا س"))->spoken_step,
                 QStringLiteral("نقسم طرفي المعادلة على جتا سين. جا سين على جتا سين تساوي ظا سين، "
                                "وجتا سين على جتا سين تساوي واحد. ثم نقسم على 3، فتكون ظا سين "
                                "تساوي 0.3333."));
        // This lesson example has a sentence of its own with the numbers in words, unlike the
        // general sentence for 3 above, which keeps digits.
        QCOMPARE(interval_problem(QStringLiteral("2 جا س = 1"))->spoken_step,
                 QStringLiteral("نقسم طرفي المعادلة على اثنين. اثنان جا سين على اثنين يساوي واحد "
                                "على اثنين. فتصبح جا سين يساوي صفر فاصلة خمسة."));
    }

    // Compares the complete HTML page. The reference angle has two decimals while the answers are
    // in whole degrees, so the two formats must not be swapped.
    void rich_page() {
        const auto s = solve(QStringLiteral("3 جا س = 1.5"));
        const QString expected = QStringLiteral(
            "<div dir=\"rtl\" style=\"text-align:center; line-height:200%;\">"
            "<h3 style=\"color:#4F8CFF;\">إيجاد قيمة س من الفترة</h3>"
            "<div style=\"color:#FFD54F; background:#13213C; border-radius:7px; padding:6px;\">"
            "<b>السؤال: </b>3 جا س = 1.5</div>"
            "<p><b>1.</b> نقسم طرفي المعادلة على <b>3</b>، فتُصبح: <b>جا س = 0.5</b>.</p>"
            "<p><b>2.</b> جا⁻¹ للقيمة يعطينا الزاوية المرجعية 30.00°.</p>"
            "<p><b>3.</b> نرسم الحلول على الدائرة، ونحتفظ بما يقع بين 0° و360°.</p>"
            "<div style=\"border:2px solid #69F0AE; border-radius:10px; padding:10px; "
            "color:#69F0AE; font-size:18px; font-weight:900;\">س = 30° أو 150°</div></div>");
        QCOMPARE(interval_page_html(*s), expected);
        // An equation with a rich page has no native rows. The empty list is how the two forms
        // exclude each other here.
        QVERIFY(interval_native_rows(*s).isEmpty());
    }

    // For a half angle, step 3 must show the doubling of each candidate and not just the final
    // values.
    void halved_step_three() {
        QCOMPARE(
            interval_step3_html(*solve(QStringLiteral("جا(س÷2) = 0.5"))),
            QStringLiteral("<p><b>3.</b> لأن المعطى هو س÷2، نضرب كل قيمة في 2: <b>س÷2 = 30° ⇒ "
                           "س = 30° × 2 = 60°</b>، <b>س÷2 = 150° ⇒ س = 150° × 2 = 300°</b>.</p>"));
        // Nothing kept: the products still show why, and the answer box says so.
        const auto none = solve(QStringLiteral("جا(س÷2) = -0.5"));
        // Both products are shown, 210 × 2 = 420 and 330 × 2 = 660, followed by a clause saying
        // that they exceed 360. Without it the reader would see results that vanish from the
        // answer.
        QCOMPARE(
            interval_step3_html(*none),
            QStringLiteral("<p><b>3.</b> لأن المعطى هو س÷2، نضرب كل قيمة في 2: <b>س÷2 = 210° ⇒ "
                           "س = 210° × 2 = 420°</b>، <b>س÷2 = 330° ⇒ س = 330° × 2 = 660°</b>؛ "
                           "وكلها أكبر من 360°.</p>"));
        // The opening style text is part of the match, so the sentence has to stand in the answer
        // box and not merely somewhere on the page.
        QVERIFY(interval_page_html(*none).contains(QStringLiteral(
            "font-weight:900;\">لا توجد قيمة لـ س بين 0° و360° تحقق المعادلة.</div>")));
        // Guards against a box that begins with "س = " and then holds nothing.
        QVERIFY(!interval_page_html(*none).contains(QStringLiteral(">س = <")));
        // The question is escaped.
        QVERIFY(interval_page_html(*solve(QStringLiteral("جا س = ±0.5")))
                    .contains(QStringLiteral("<b>السؤال: </b>جا س = ±0.5</div>")));
    }

    // The expected strings use the format of describe(). The first formula has default colours,
    // while all three parts of the second are highlighted, and the closing row holds two lines.
    void tangent_page_rows() {
        const QStringList expected{
            "title:إيجاد قيمة س من الفترة",
            "question:السؤال: 2 جا س = جتا س",
            "step:1. نقسم طرفي المعادلة على جتا س:",
            "formula:[2 جا س/جتا س]{=}[جتا س/جتا س]",
            "note:جا س ÷ جتا س = ظا س     ،     جتا س ÷ جتا س = 1",
            "result:إذن:  2 ظا س = 1",
            "step:2. نقسم الطرفين على 2:",
            "formula:{ظا س =}#69F0AE[1/2]#69F0AE{= 0.5}#69F0AE",
            "final:3. ظا⁻¹ للقيمة يعطينا الزاوية المرجعية 26.57°، والحل بين 0° و360° هو: | س = 27° "
            "أو 207°",
        };
        const QList<PageRow> rows = interval_native_rows(*solve(QStringLiteral("2 جا س = جتا س")));
        QCOMPARE(describe(rows), expected);
        // Checked separately because describe() prints this sign as {=}, exactly as it would print
        // ordinary text.
        QCOMPARE(rows[3].parts[1].kind, FormulaPart::Kind::big_equals);
    }

    // The three remaining examples share a layout but differ in how step 1 isolates the ratio and
    // in what the closing row has to explain.
    void other_page_rows_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        // The reference angle appears as a whole number, 30°, where the rich page writes 30.00°.
        QTest::newRow("2 جا س = 1")
            << "2 جا س = 1"
            << QStringList{"title:إيجاد قيمة س من الفترة",
                           "question:السؤال: 2 جا س = 1",
                           "step:1. نقسم طرفي المعادلة على 2:",
                           "formula:[2 جا س/2]{=}[1/2]",
                           "result:فتصبح:  جا س = 0.5",
                           "note:2. جا⁻¹(0.5) = 30°، إذن الزاوية المرجعية 30°.",
                           "final:3. نرسم الحلين داخل الفترة: س = 30° أو 150°"};
        // With x between 0 and 360, the half angle lies between 0 and 180. That rules out 315, so
        // the closing row explains the exclusion before doubling 45 to 90.
        QTest::newRow("جتا(س÷2) = 1/√2")
            << "جتا(س÷2) = 1/√2"
            << QStringList{"title:إيجاد قيمة س من الفترة",
                           "question:السؤال: جتا(س÷2) = 1/√2",
                           "step:1. نكتب الطرف الأيمن في صورة بسط ومقام:",
                           "formula:{جتا(س÷2)}{=}[1/√2]",
                           "result:أي: جتا(س÷2) = 0.7071",
                           "note:2. جتا⁻¹(0.7071) = 45°، إذن الزاوية المرجعية 45°.",
                           "final:3. ملاحظة مهمة: بما أن 0° ≤ س ≤ 360°، فإن س÷2 محصورة بين 0° "
                           "و180°؛ لذلك لا نأخذ 315° لزاوية س÷2. | نضرب الزاوية المقبولة في 2: س÷2 "
                           "= 45°  ⇒  س = 45° × 2 = 90°. | الحل داخل الفترة: س = 90°"};
        // Both half angles, 30 and 150, are below 180, so there is no note about an excluded angle
        // and both products are listed.
        QTest::newRow("2 جا(س÷2) = 1")
            << "2 جا(س÷2) = 1"
            << QStringList{"title:إيجاد قيمة س من الفترة",
                           "question:السؤال: 2 جا(س÷2) = 1",
                           "step:1. نقسم طرفي المعادلة على 2:",
                           "formula:[2 جا(س÷2)/2]{=}[1/2]",
                           "result:فتصبح:  جا(س÷2) = 0.5",
                           "note:2. جا⁻¹(0.5) = 30°، إذن الزاوية المرجعية 30°.",
                           "final:3. لأن المعطى س÷2، نضرب كل قيمة في 2: س÷2 = 30° ⇒ س = 30° × 2 = "
                           "60° ، س÷2 = 150° ⇒ س = 150° × 2 = 300°. | الحل داخل الفترة: س = 60° أو "
                           "300°"};
    }
    void other_page_rows() {
        QFETCH(QString, field);
        QTEST(describe(interval_native_rows(*solve(field))), "expected");
    }

    // Seven lines are spoken over five phases: phase 3 gains a note on the excluded angle and
    // phase 4 a line for the one answer that moves.
    void voice_lines_of_halved_cosine() {
        const QList<IntervalVoiceLine> lines =
            interval_voice_lines(*solve(QStringLiteral("جتا(س÷2) = 1/√2")));
        // Makes the indexes up to 6 below, and the fixed loop bound, valid.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0].text, QStringLiteral("الْمَرْحَلَةُ الأُولَى. نحوّل واحد على الجذر التربيعي "
                                               "لاثنين إلى صفر فاصلة سبعة صفر سبعة واحد."));
        QCOMPARE(lines[1].text, QStringLiteral("الْمَرْحَلَةُ الثَّانِيَةُ. نستخدم جِتَا إِنْفِرْس لإيجاد "
                                               "الزاوية المرجعية."));
        QCOMPARE(lines[2].text,
                 QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. نحدد الأرباع التي تحقق إشارة النسبة."));
        QCOMPARE(
            lines[3].text,
            QStringLiteral("ملاحظة مهمة. بما أن سين محصورة بين صفر وثلاثمائة وستين درجة، فإن سين "
                           "على اثنين محصورة بين صفر ومائة وثمانين درجة. لذلك لا نأخذ "
                           "ثَلَاثُمِائَةٍ وَخَمْسَ عَشْرَةَ دَرَجَة لزاوية سين على اثنين."));
        QCOMPARE(lines[4].text,
                 QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. بما أن المطلوب هو سين، نضرب في اثنين."));
        QCOMPARE(lines[5].text, QStringLiteral("الآن، خَمْسَة وَأَرْبَعُونَ درجة في اثنين تساوي "
                                               "تِسْعُونَ درجة. ينتقل الشعاع إلى تِسْعُونَ درجة."));
        QCOMPARE(lines[6].text,
                 QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي: س يساوي تِسْعُونَ دَرَجَة."));
        // A phase may own several lines, but the numbers do not go backwards.
        const QList<int> phases{1, 2, 3, 3, 4, 4, 5};
        for (int i = 0; i < 7; ++i) QCOMPARE(lines[i].phase, phases[i]);
        // An absent scale_target differs from 0. Absent means the line has no part in the
        // doubling, while 0 marks the sentence that announces it before an answer has moved.
        QVERIFY(!lines[3].scale_target.has_value());
        QCOMPARE(lines[4].scale_target, std::optional<int>(0));
        // Counts the kept answers doubled so far, including the one this line speaks of.
        QCOMPARE(lines[5].scale_target, std::optional<int>(1));
        QVERIFY(!lines[6].scale_target.has_value());
    }

    // The note names the half-angle actually dropped, and is left out when none is.
    void dropped_half_angles_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("dropped");
        // 315 × 2 = 630 lies beyond 360, so 315 is the angle to name.
        QTest::newRow("one over root two drops 315") << "جتا(س÷2) = 1/√2"
                                                     << "315";
        // A different angle, 300, shows that the note is computed and not fixed text for the
        // lesson example.
        QTest::newRow("a half drops 300") << "جتا(س÷2) = 0.5"
                                          << "300";
        // The half angle is 180, and 180 × 2 = 360 is still inside the closed interval. Nothing is
        // dropped.
        QTest::newRow("minus one drops none") << "جتا(س÷2) = -1"
                                              << "";
        QTest::newRow("sine has no note") << "2 جا(س÷2) = 1"
                                          << "";
        QTest::newRow("whole argument has no note") << "جتا س = 0.5"
                                                    << "";
    }
    void dropped_half_angles() {
        QFETCH(QString, field);
        QFETCH(QString, dropped);
        const auto s = solve(field);
        const auto d = dropped_half_angle(*s);
        // An empty optional is mapped to an empty string, so both cases fit the one text column.
        QCOMPARE(d ? fixed_decimals(*d, 0) : QString(), dropped);
        // Searches all lines for the opening words of the note. It must be present exactly when an
        // angle was dropped, so the spoken lines and dropped_half_angle() cannot drift apart.
        bool has_note = false;
        for (const IntervalVoiceLine& l : interval_voice_lines(*s))
            has_note = has_note || l.text.startsWith(QStringLiteral("ملاحظة مهمة."));
        QCOMPARE(has_note, !dropped.isEmpty());
        // For this row the spoken number is checked too. Index 3 is where the note stands, after
        // one line for each of the first three phases.
        if (dropped == QLatin1String("300")) {
            QVERIFY(interval_voice_lines(*s)[3].text.contains(
                QStringLiteral("لا نأخذ ثَلَاثُمِائَةٍ دَرَجَة لزاوية")));
        }
    }

    // Without a half angle there is no doubling to speak of, so each phase has one line.
    void voice_lines_of_whole_argument() {
        const QList<IntervalVoiceLine> lines =
            interval_voice_lines(*solve(QStringLiteral("2 جا س = 1")));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[3].text, QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. نرسم الحلول ونختار ما يقع "
                                               "داخل الفترة من صفر إلى ثلاثمائة وستين درجة."));
        QCOMPARE(lines[4].text, QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي: س يساوي "
                                               "ثَلَاثُونَ دَرَجَة أَوْ مِائَةٌ وَخَمْسُونَ دَرَجَة."));
        for (const IntervalVoiceLine& l : lines) QVERIFY(!l.scale_target.has_value());
        // Halved sine: one move per kept answer, after the sentence that moves none.
        const QList<IntervalVoiceLine> halved =
            interval_voice_lines(*solve(QStringLiteral("2 جا(س÷2) = 1")));
        // Five phase lines and one more for each of the two kept answers. No note is added,
        // because neither half angle is excluded.
        QCOMPARE(halved.size(), 7);
        // With no note in between, the sentence announcing the doubling stands at index 3 and not
        // at 4 as for the cosine example.
        QCOMPARE(halved[3].scale_target, std::optional<int>(0));
        QCOMPARE(halved[4].text, QStringLiteral("الآن، ثَلَاثُونَ درجة في اثنين تساوي سِتُّونَ درجة. "
                                                "ينتقل الشعاع إلى سِتُّونَ درجة."));
        // After the second answer the count is 2, so both rays have moved.
        QCOMPARE(halved[5].scale_target, std::optional<int>(2));
    }

    // With nothing kept there are no lines for single answers, which leaves five. The last one
    // says that no value exists instead of reading out an empty list.
    void voice_lines_without_answer() {
        const QList<IntervalVoiceLine> lines =
            interval_voice_lines(*solve(QStringLiteral("جا(س÷2) = -0.5")));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.last().text, QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. لا توجد قيمة لسين بين صفر "
                                                   "وثلاثمائة وستين درجة تحقق المعادلة."));
        // Phase names are addressed from 1, matching the phase numbers carried by the voice lines.
        QCOMPARE(interval_phase_name(1), QStringLiteral("تبسيط المعادلة"));
        QCOMPARE(interval_phase_name(4), QStringLiteral("رسم الحلول"));
    }
};

QTEST_GUILESS_MAIN(TestIntervalPractice)
#include "test_interval_practice.moc"
