// The written explanation and the narration lines of trigonometric equations.
#include <QTest>

#include "lessons/trigonometry/trig_equation.h"
#include "lessons/trigonometry/trig_explanation.h"
#include "lessons/trigonometry/trig_narration.h"
#include "trig_test_helpers.h"

using namespace qirvano::trig;
using test::read_equation;

namespace {

// Parses the text with read_equation, solves it, and hands the equation and its solutions to
// build_detailed_explanation. The tests that use it therefore depend on parsing and solving as
// well as on the wording, so a wrong angle shows up here as a text mismatch.
QString explain(const QString& text) {
    const TrigEquation eq = read_equation(text);
    return build_detailed_explanation(eq, solutions_for(eq));
}

}  // namespace

// Pins the written HTML and the spoken lines for the same kinds of equation. One full example
// fixes the exact layout of the HTML and two fix whole narrations; the table-driven slots then
// check just the pieces that change with sign, function or argument. Each slot ending in _data
// fills the table for the slot of the same name, so the two must be renamed together.
class TestTrigTexts : public QObject {
    Q_OBJECT
private slots:
    // The simplest case, compared as one whole string: a positive value and a plain argument give
    // three headings and then the answer box. Any change to a colour, a space or a tag in the
    // builder fails here. The angles are θ = 30.00° for quadrant 1 and 180° − 30.00° = 150.00° for
    // quadrant 2.
    void sine_half_explanation() {
        const QString expected = QStringLiteral(
            "<div style=\"border:2px solid #FFD54F; border-radius:12px; padding:10px; "
            "background:rgba(255,213,79,0.08);\"><b>المعادلة:</b> جا س = 0.5</div><br>"
            "<b>1. نحسب الزاوية المرجعية (θ) باستخدام الآلة الحاسبة:</b>"
            "<div style=\"background:rgba(79,140,255,0.08); border-radius:10px; padding:8px;\">"
            "جا⁻¹(0.5) = 30.00°<br>إذن <b style=\"color:#FFD54F;\">θ = 30.00°</b></div>"
            "<b>2. نحدد الأرباع:</b><br>بما أن قيمة جا <b style=\"color:#69F0AE;\">موجبة</b>، "
            "إذن الحل في الأرباع: 1، 2.<br>"
            "<b>3. نطبق قواعد الأرباع:</b><br>"
            "<span style=\"color:#69F0AE;\">الربع 1: س = 30.00°</span><br>"
            "<span style=\"color:#69F0AE;\">الربع 2: س = 180° − 30.00° = 150.00°</span><br>"
            "<div style=\"border:2px solid #69F0AE; border-radius:12px; padding:10px; "
            "background:rgba(105,240,174,0.1);\"><span style=\"color:#69F0AE; font-size:18px; "
            "font-weight:bold;\">إذن الحلول:</span><br><span style=\"color:#FFFFFF; "
            "font-size:17px; font-weight:bold;\">30.00° أو 150.00°</span></div>");
        QCOMPARE(explain(QStringLiteral("جا س = 0.5")), expected);
    }

    // Each row lists fragments that must appear and fragments that must not. The absent ones catch
    // steps that leak into an equation that does not need them, which a search for present text
    // alone would miss.
    void explanation_pieces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // A negative cosine lies in quadrants 2 and 3: 180° − 60.00° = 120.00° and 180° + 60.00° =
        // 240.00°. The rule lines take the orange of a negative value, while the sign word stays
        // green. With a plain argument there is no fourth heading and no note that the answers are
        // for س.
        QTest::newRow("negative cosine rule 2 line")
            << "جتا س = -0.5"
            << QStringList{"<span style=\"color:#FF8A65;\">الربع 2: س = 180° − 60.00° = 120.00°</span>",
                           "<span style=\"color:#FF8A65;\">الربع 3: س = 180° + 60.00° = 240.00°</span>",
                           "<b style=\"color:#69F0AE;\">سالبة</b>",
                           "إذن الحل في الأرباع: 2، 3."}
            << QStringList{"(لـ س)", "4. "};
        // Doubling the argument stretches its range to 720°, so each basic angle gains a second
        // one a full turn later: 108.90° + 360° = 468.90°. All four are then halved, 611.10° ÷ 2 =
        // 305.55° for instance. The extra turn and the division each take a heading, which makes
        // five.
        QTest::newRow("doubled cosine, headings 1 to 5")
            << "جتا 2س = -0.3239"
            << QStringList{"<b>1. ",
                           "<b>2. ",
                           "<b>3. ",
                           "<b>4. 2س يمتد من 0° إلى 720° لأن س يمتد من 0° إلى 360°، ولذلك يجب "
                           "إيجاد الحلول الإضافية:</b>",
                           "<span style=\"color:#FF8A65;\">108.90° + 360° = 468.90°</span>",
                           "<span style=\"color:#FF8A65;\">251.10° + 360° = 611.10°</span>",
                           "<b>5. بما أن المطلوب س وليس 2س، نقسم جميع قيم 2س على 2:</b>",
                           "<span style=\"color:#FF8A65;\">س = 108.90° ÷ 2 = 54.45°</span>",
                           "<span style=\"color:#FF8A65;\">س = 611.10° ÷ 2 = 305.55°</span>",
                           "54.45° أو 125.55° أو 234.45° أو 305.55°",
                           "<span style=\"color:#8FA3BD; font-size:13px;\">(لـ س)</span>"}
            << QStringList{};
        // A halved argument needs no extra turn, so the word for the extended range must be absent
        // and the multiplication moves up to heading 4. Both products are expected in the answer:
        // 23.50° × 2 = 47.00° and 203.50° × 2 = 407.00°.
        QTest::newRow("halved tangent, heading 4 multiplies")
            << "ظا (س÷2) = 0.4348"
            << QStringList{"<b>4. بما أن المطلوب س وليس (س÷2)، نضرب جميع قيم (س÷2) في 2:</b>",
                           "<span style=\"color:#69F0AE;\">س = 23.50° × 2 = 47.00°</span>",
                           "<span style=\"color:#69F0AE;\">س = 203.50° × 2 = 407.00°</span>",
                           "47.00° أو 407.00°", "(لـ س)"}
            << QStringList{"<b>5. ", "يمتد"};
        // The reference angle comes from the magnitude 1.546 and serves both signs. Answers are
        // grouped by sign rather than sorted: 57.10° and 237.10° for the positive value, then
        // 122.90° and 302.90° for the negative one.
        QTest::newRow("plus or minus, both signs")
            << "ظا س = ±1.546"
            << QStringList{"<b>المعادلة:</b> ظا س = 1.546 أو -1.546",
                           "ظا⁻¹(1.546) = 57.10°",
                           "<b style=\"color:#69F0AE;\">موجبة وسالبة معًا</b>",
                           "إذن الحل في الأرباع: 1، 2، 3، 4.",
                           "<span style=\"color:#FF8A65;\">الربع 4: س = 360° − 57.10° = "
                           "302.90°</span>",
                           "57.10° أو 237.10° أو 122.90° أو 302.90°"}
            << QStringList{};
        // Quadrants 1 and 2 give the same angle here, 90° and 180° − 90°, so a single answer
        // remains and the heading must be singular.
        QTest::newRow("single answer")
            << "جا س = 1" << QStringList{"إذن الحل:</span>"} << QStringList{"إذن الحلول"};
        QTest::newRow("no typed argument shows the variable")
            << "جا = 0.5" << QStringList{"<b>المعادلة:</b> جا س = 0.5", "الربع 1: س = 30.00°"}
            << QStringList{};
    }
    void explanation_pieces() {
        QFETCH(QString, text);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString html = explain(text);
        // The fragment itself is the failure message, so the log names the piece that is missing.
        for (const QString& p : present) QVERIFY2(html.contains(p), qPrintable(p));
        for (const QString& a : absent) QVERIFY2(!html.contains(a), qPrintable(a));
    }

    // Quadrant 1 takes one line because its angle is the reference angle itself. Quadrant 2 takes
    // two, the subtraction and then its result, and the full stop comes after the second. The
    // closing line puts the numbers in another grammatical case than the steps do, so the two
    // forms are not interchangeable.
    void sine_half_narration() {
        const QStringList expected{
            "الْمُعَادَلَة: جَا سِينْ يُسَاوِي صِفْر فَاصِلَة خَمْسَ.",
            "نَحْسِبُ الزَّاوِيَةَ الْمَرْجِعِيَّةَ: جَا أُسْ سَالِب وَاحِدٌ لِـصِفْر فَاصِلَة خَمْسَ يُسَاوِي "
            "ثَلَاثِينَ دَرَجَة.",
            "قِيمَةُ جَا مُوجَبَة لِذَلِكَ الْحَلُّ فِي الرُّبْعِ الْأَوَّل وَالرُّبْعِ الثَّانِي.",
            "الرُّبْعُ الْأَوَّل: سِينْ يُسَاوِي ثَلَاثِينَ دَرَجَة.",
            "الرُّبْعُ الثَّانِي: سِينْ يُسَاوِي مِائَةً وَثَمَانِينَ دَرَجَة نَاقِص ثَلَاثِينَ دَرَجَة",
            "يُسَاوِي مِائَةً وَخَمْسِينَ دَرَجَة.",
            "إِذَنْ الْحَلُّ النِّهَائِي: ثَلَاثُونَ دَرَجَة أَوْ مِائَةٌ وَخَمْسُونَ دَرَجَة.",
        };
        QCOMPARE(build_voice_solution(read_equation(QStringLiteral("جا س = 0.5"))), expected);
    }

    // Spoken numbers are cut to two decimals, where the written text rounds: the angle just under
    // 108.90° is read as 108.89, and its half as 54.44 where the page shows 54.45°. A trailing
    // zero is dropped, so 71.10 is read as 71 point one. The added 360 stays in digits.
    void doubled_cosine_narration() {
        const QStringList expected{
            "الْمُعَادَلَة: جِتَا اثْنَا سِينْ يُسَاوِي سَالِبٌ صِفْر فَاصِلَة اثْنَانِ وَثَلَاثُونَ.",
            "نَحْسِبُ الزَّاوِيَةَ الْمَرْجِعِيَّةَ: جِتَا أُسْ سَالِب وَاحِدٌ لِـصِفْر فَاصِلَة اثْنَانِ "
            "وَثَلَاثُونَ يُسَاوِي وَاحِدًا وَسَبْعِينَ فَاصِلَة وَاحِد دَرَجَة.",
            "قِيمَةُ جِتَا سَالِبَة لِذَلِكَ الْحَلُّ فِي الرُّبْعِ الثَّانِي وَالرُّبْعِ الثَّالِث.",
            "الرُّبْعُ الثَّانِي: اثْنَا سِينْ يُسَاوِي مِائَةً وَثَمَانِينَ دَرَجَة نَاقِص وَاحِدًا "
            "وَسَبْعِينَ فَاصِلَة وَاحِد دَرَجَة",
            "يُسَاوِي مِائَةً وَثَمَانِيَةً فَاصِلَة تِسْعَةً وَثَمَانِينَ دَرَجَة.",
            "الرُّبْعُ الثَّالِث: اثْنَا سِينْ يُسَاوِي مِائَةً وَثَمَانِينَ دَرَجَة زَائِد وَاحِدًا "
            "وَسَبْعِينَ فَاصِلَة وَاحِد دَرَجَة",
            "يُسَاوِي مِائَتَيْنِ وَوَاحِدًا وَخَمْسِينَ فَاصِلَة وَاحِد دَرَجَة.",
            "بِمَا أَنَّ اثْنَا سِينْ يَمْتَدُّ مِنْ صِفْرٍ إِلَى سَبْعُمِائَةٍ وَعِشْرِينَ دَرَجَة، نُضِيفُ "
            "360 دَرَجَة لِلْحُلُولِ الْأَسَاسِيَّةِ:",
            "مِائَةً وَثَمَانِيَةً فَاصِلَة تِسْعَةً وَثَمَانِينَ زَائِد 360 يُسَاوِي أَرْبَعُمِائَةٍ "
            "وَثَمَانِيَةً وَسِتِّينَ فَاصِلَة تِسْعَةً وَثَمَانِينَ دَرَجَة.",
            "مِائَتَيْنِ وَوَاحِدًا وَخَمْسِينَ فَاصِلَة وَاحِد زَائِد 360 يُسَاوِي سِتُّمِائَةٍ وَإِحْدَى "
            "عَشْرَةَ فَاصِلَة وَاحِد دَرَجَة.",
            "بِمَا أَنَّ الْمَطْلُوبَ سِينْ نَقْسِمُ الْحُلُولَ عَلَى اثْنَيْنِ:",
            "سِينْ يُسَاوِي مِائَةً وَثَمَانِيَةً فَاصِلَة تِسْعَةً وَثَمَانِينَ دَرَجَة عَلَى اثْنَيْنِ "
            "يُسَاوِي أَرْبَعَةً وَخَمْسِينَ فَاصِلَة أَرْبَعَةً وَأَرْبَعِينَ دَرَجَة.",
            "سِينْ يُسَاوِي مِائَتَيْنِ وَوَاحِدًا وَخَمْسِينَ فَاصِلَة وَاحِد دَرَجَة عَلَى اثْنَيْنِ "
            "يُسَاوِي مِائَةً وَخَمْسَةً وَعِشْرِينَ فَاصِلَة خَمْسَةً وَخَمْسِينَ دَرَجَة.",
            "سِينْ يُسَاوِي أَرْبَعُمِائَةٍ وَثَمَانِيَةً وَسِتِّينَ فَاصِلَة تِسْعَةً وَثَمَانِينَ دَرَجَة "
            "عَلَى اثْنَيْنِ يُسَاوِي مِائَتَيْنِ وَأَرْبَعَةً وَثَلَاثِينَ فَاصِلَة أَرْبَعَةً وَأَرْبَعِينَ "
            "دَرَجَة.",
            "سِينْ يُسَاوِي سِتُّمِائَةٍ وَإِحْدَى عَشْرَةَ فَاصِلَة وَاحِد دَرَجَة عَلَى اثْنَيْنِ يُسَاوِي "
            "ثَلَاثُمِائَةٍ وَخَمْسَةً فَاصِلَة خَمْسَةً وَخَمْسِينَ دَرَجَة.",
            "إِذَنْ الْحَلُّ النِّهَائِي: أَرْبَعَة وَخَمْسُونَ فَاصِلَة أَرْبَعَة وَأَرْبَعُونَ دَرَجَة أَوْ "
            "مِائَةٌ وَخَمْسَة وَعِشْرُونَ فَاصِلَة خَمْسَة وَخَمْسُونَ دَرَجَة أَوْ مِائَتَانِ وَأَرْبَعَة "
            "وَثَلَاثُونَ فَاصِلَة أَرْبَعَة وَأَرْبَعُونَ دَرَجَة أَوْ ثَلَاثُمِائَةٍ وَخَمْسَة فَاصِلَة "
            "خَمْسَة وَخَمْسُونَ دَرَجَة.",
        };
        const QStringList lines =
            build_voice_solution(read_equation(QStringLiteral("جتا 2س = -0.3239")));
        // Three opening lines, two for each of two quadrants, a heading with two added turns, a
        // heading with four divisions, and the final answer make 16. Checking this first also
        // keeps the indexing below within the list, since a failed comparison leaves the test.
        QCOMPARE(lines.size(), 16);
        for (qsizetype i = 0; i < expected.size(); ++i) QCOMPARE(lines[i], expected[i]);
    }

    // Each row checks one line, by its zero-based index, together with the total number of lines,
    // so a step added or lost elsewhere in the narration is noticed too.
    void narration_lines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("negative sine keeps its prefix in the first line")
            << "جا س = -0.5" << 0 << "الْمُعَادَلَة: جَا سِينْ يُسَاوِي سَالِبٌ صِفْر فَاصِلَة خَمْسَ." << 8;
        QTest::newRow("and reads the inverse without it")
            << "جا س = -0.5" << 1
            << "نَحْسِبُ الزَّاوِيَةَ الْمَرْجِعِيَّةَ: جَا أُسْ سَالِب وَاحِدٌ لِـصِفْر فَاصِلَة خَمْسَ "
               "يُسَاوِي ثَلَاثِينَ دَرَجَة."
            << 8;
        // Unlike the written text, which names both signs, the spoken line says "positive" and
        // still lists all four quadrants. The count is 3 opening lines, 1 for quadrant 1, 2 for
        // each of the other three, and the answer: 11.
        QTest::newRow("plus or minus speaks positive and all four quadrants")
            << "ظا س = ±1.546" << 2
            << "قِيمَةُ ظَا مُوجَبَة لِذَلِكَ الْحَلُّ فِي الرُّبْعِ الْأَوَّل وَالرُّبْعِ الثَّانِي "
               "وَالرُّبْعِ الثَّالِث وَالرُّبْعِ الرَّابِع."
            << 11;
        QTest::newRow("rule four line") << "جا س = -0.5" << 5
                                        << "الرُّبْعُ الرَّابِع: سِينْ يُسَاوِي ثَلَاثَمِائَةٍ وَسِتِّينَ "
                                           "دَرَجَة نَاقِص ثَلَاثِينَ دَرَجَة"
                                        << 8;
        QTest::newRow("halved argument multiplies")
            << "ظا (س÷2) = 0.4348" << 6 << "بِمَا أَنَّ الْمَطْلُوبَ سِينْ نَضْرِبُ الْحُلُولَ فِي اثْنَيْنِ:" << 10;
        // Cutting shows on both sides of the multiplication: 23.49 and 46.99 are spoken where the
        // written explanation has 23.50° and 47.00°.
        QTest::newRow("halved argument line")
            << "ظا (س÷2) = 0.4348" << 7
            << "سِينْ يُسَاوِي ثَلَاثَةً وَعِشْرِينَ فَاصِلَة تِسْعَةً وَأَرْبَعِينَ دَرَجَة فِي اثْنَيْنِ "
               "يُسَاوِي سِتَّةً وَأَرْبَعِينَ فَاصِلَة تِسْعَةً وَتِسْعِينَ دَرَجَة."
            << 10;
        QTest::newRow("halved argument is spoken") << "ظا (س÷2) = 0.4348" << 0
                                                   << "الْمُعَادَلَة: ظَا سِينْ عَلَى اثْنَيْنِ يُسَاوِي "
                                                      "صِفْر فَاصِلَة ثَلَاثَة وَأَرْبَعُونَ."
                                                   << 10;
        // Quadrant 2 would repeat 90°, so it gets no lines: 3 opening lines, one rule line and the
        // answer make 5.
        QTest::newRow("sine one: one rule-1 line")
            << "جا س = 1" << 3 << "الرُّبْعُ الْأَوَّل: سِينْ يُسَاوِي تِسْعِينَ دَرَجَة." << 5;
    }
    void narration_lines() {
        QFETCH(QString, text);
        QFETCH(int, index);
        const QStringList lines = build_voice_solution(read_equation(text));
        // QTEST needs the value to have exactly the column's type, hence the cast from the list's
        // size type to int.
        QTEST(static_cast<int>(lines.size()), "count");
        // value() gives an empty string for an index past the end, so a short list fails the
        // comparison instead of reading out of bounds.
        QTEST(lines.value(index), "expected");
    }

    // Different spellings of one argument must sound alike: brackets are not spoken, ÷ and / read
    // the same, and an empty argument is read as the plain variable.
    void spoken_arguments_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "س"
                               << "سِينْ";
        QTest::newRow("empty") << ""
                               << "سِينْ";
        QTest::newRow("doubled") << "2س"
                                 << "اثْنَا سِينْ";
        QTest::newRow("doubled in brackets") << "(2س)"
                                             << "اثْنَا سِينْ";
        QTest::newRow("halved") << "(س÷2)"
                                << "سِينْ عَلَى اثْنَيْنِ";
        QTest::newRow("halved with slash") << "س/2"
                                           << "سِينْ عَلَى اثْنَيْنِ";
    }
    void spoken_arguments() {
        QFETCH(QString, arg);
        QTEST(spoken_argument(arg), "expected");
    }
};

// The texts are built without widgets or fonts, so a core application without a GUI is enough to
// run these tests.
QTEST_GUILESS_MAIN(TestTrigTexts)
#include "test_trig_texts.moc"
