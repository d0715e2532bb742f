// The two question readers of the ratios lesson, their cards, results and narration, as a
// pupil types the questions.
#include <QTest>

#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_ratios/ratio_lessons.h"
#include "lessons/trig_ratios/ratio_narration.h"

using namespace qirvano::trig_ratios;

namespace {

// Checks what a pupil's typed question turns into: the lesson's cards and result, the refusal
// message when it can't be read, and the spoken narration. Text goes through angle_lesson or
// ratio_lesson, which give back either a lesson or an error, and the lesson then feeds
// narration_lines, whose lines are built with _spoken_math. This helper is for questions that must
// be readable; tests of refusals call the readers directly, because a refusal here ends the whole
// run. Expected texts are compared character by character, so the kind of minus sign, the blanks
// and the full stops all count.
RatioLesson read(const QString& typed, bool ratio) {
    const LessonReading r = ratio ? ratio_lesson(typed) : angle_lesson(typed);
    // qFatal ends the process, so the dereference below is never reached with an empty optional.
    if (!r.lesson) qFatal("unread test question");
    return *r.lesson;
}

}  // namespace

// Each _data slot fills the table for the slot of the same base name, which then runs once per
// row. The tests keep no members, so a row depends only on its own columns.
class TestRatioLessons : public QObject {
    Q_OBJECT
private slots:
    // The number of cards depends on the question. The ratio rows with a positive angle have nine
    // and those with a negative angle six; the angle rows have six, or five when the angle already
    // lies inside the first turn.
    void cards_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("result");
        // Typed in Arabic-Indic digits but written back in Western ones. 420 - 360 = 60, which is
        // both the principal angle and the rest of the sweep.
        QTest::newRow("420, one whole turn")
            << "٤٢٠" << false
            << QStringList{"الزاوية المعطاة: 420°.",
                           "نبدأ من 0° وندور عكس اتجاه عقارب الساعة. نكمل دورة كاملة مقدارها 360°.",
                           "بعد إكمال الدورة نتابع 60° حتى نصل إلى 420°، لأن 360° + 60° = 420°.",
                           "إذن نقطة نهاية 420° هي نفسها نقطة نهاية 60°.",
                           "الزاوية الأساسية = 60°.", "موقعها: الربع 1."}
            << "60°";
        // The typed sign is U+2212, yet the angle cards write a plain hyphen; the ratio cards
        // further down do the opposite and write U+2212 even when a hyphen was typed. -70 + 360 =
        // 290, in quadrant 4.
        QTest::newRow("-70 with the minus sign")
            << "−70" << false
            << QStringList{
                   "الزاوية المعطاة: -70°.",
                   "الزاوية سالبة، لذا نبدأ من 0° وندور مع اتجاه عقارب الساعة مقدار 70° حتى نصل إلى "
                   "-70°.",
                   "هذه نقطة النهاية نفسها تُقرأ بالدوران الموجب عند 290°: نكمل دورة مقدارها 360° ثم "
                   "نأخذ الفرق عن 70°، فتكون 290°.",
                   "إذن الشعاع عند -70° والشعاع عند 290° متطابقان تمامًا على الدائرة.",
                   "الزاوية الأساسية = 290°.", "موقعها: الربع 4."}
            << "290°";
        // 720 is 2 × 360 with 0 left over. The turn sentence changes to name the count, and the
        // last card names an axis, since 0° belongs to no quadrant.
        QTest::newRow("720, two turns, on an axis")
            << "720" << false
            << QStringList{"الزاوية المعطاة: 720°.",
                           "نبدأ من 0° وندور عكس اتجاه عقارب الساعة. نكمل 2 دورات كاملة، مقدار كل "
                           "دورة 360°.",
                           "بعد إكمال الدورة نتابع 0° حتى نصل إلى 720°، لأن 720° + 0° = 720°.",
                           "إذن نقطة نهاية 720° هي نفسها نقطة نهاية 0°.", "الزاوية الأساسية = 0°.",
                           "موقعها: تقع على أحد المحاور."}
            << "0°";
        // Outer blanks and the degree sign are dropped before reading. With no full turn to
        // remove, the cards about completing a turn and sharing an end point give way to a single
        // one.
        QTest::newRow("165 inside the first turn")
            << " 165° " << false
            << QStringList{"الزاوية المعطاة: 165°.",
                           "نبدأ من 0° على المحور السيني الموجب وندور عكس اتجاه عقارب الساعة.",
                           "نصل مباشرة إلى القياس المعطى لأنه يقع داخل الدورة الأولى.",
                           "الزاوية الأساسية = 165°.", "موقعها: الربع 2."}
            << "165°";
        // 210 = 180 + 30 puts the ray in the third quadrant with reference angle 30°. The last
        // card gives the unsigned value 0.5, and the minus sign joins it only in the result.
        QTest::newRow("sin 210")
            << "جا 210" << true
            << QStringList{"المطلوب: جا(210°).",
                           "نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار "
                           "210°.",
                           "210° = 180° + 30°",
                           "نصل أولًا إلى 180°، ثم نكمل 30° إضافية حتى نصل إلى 210°.",
                           "وبذلك تقع الزاوية في الربع الثالث.", "الزاوية الأساسية = 30°.",
                           "في الربع الثالث تكون قيمة جا سالبة.", "إذن: جا(210°) = −جا 30°.",
                           "وبما أن: جا 30° = 0.5."}
            << "جا(210°) = −0.5";
        // 180 - 160 = 20 is the reference angle, and the ray stands where 200° does, in the third
        // quadrant. The last card joins the rounded value with an equals sign, while the result
        // uses ≈.
        QTest::newRow("sin -160")
            << "جا −160" << true
            << QStringList{"قياس الزاوية المعطاة = −160°.",
                           "نبدأ من المحور السيني الموجب وندور مع اتجاه عقارب الساعة 160° حتى نصل "
                           "إلى −160°.",
                           "يتبقى 20° حتى نصل إلى 180° مع اتجاه عقارب الساعة، فتظهر الزاوية الأساسية.",
                           "إذن الزاوية تقع في الربع الثالث، وقيمة جا سالبة.",
                           "قياس الزاوية الأساسية = 180° − 160° = 20°.",
                           "إذن: جا(−160°) = −جا 20° = −0.3420."}
            << "جا(−160°) = −جا 20° ≈ −0.3420";
        // The reference angle of -70 lies between the ray and the positive axis it never
        // left: 70°, not the 110° that remain to 180°.
        QTest::newRow("sin -70 measures from the nearest axis")
            << "جا -70" << true
            << QStringList{"قياس الزاوية المعطاة = −70°.",
                           "نبدأ من المحور السيني الموجب وندور مع اتجاه عقارب الساعة 70° حتى نصل إلى "
                           "−70°.",
                           "يبعد الشعاع 70° عن المحور السيني الموجب، فنرجع 70° عكس اتجاه عقارب "
                           "الساعة حتى نصل إليه، فتظهر الزاوية الأساسية.",
                           "إذن الزاوية تقع في الربع الرابع، وقيمة جا سالبة.",
                           "قياس الزاوية الأساسية = 70°.",
                           "إذن: جا(−70°) = −جا 70° = −0.9397."}
            << "جا(−70°) = −جا 70° ≈ −0.9397";
        // The clockwise sweep goes past 180° by 200 - 180 = 20, so the card turns back instead of
        // going on. The ray stands where 160° does, in the second quadrant, where the cosine is
        // negative.
        QTest::newRow("cos -200 passed 180")
            << "جتا -200" << true
            << QStringList{"قياس الزاوية المعطاة = −200°.",
                           "نبدأ من المحور السيني الموجب وندور مع اتجاه عقارب الساعة 200° حتى نصل "
                           "إلى −200°.",
                           "تجاوزنا 180° بمقدار 20°، فنرجع 20° عكس اتجاه عقارب الساعة إليها، فتظهر "
                           "الزاوية الأساسية.",
                           "إذن الزاوية تقع في الربع الثاني، وقيمة جتا سالبة.",
                           "قياس الزاوية الأساسية = 200° − 180° = 20°.",
                           "إذن: جتا(−200°) = −جتا 20° = −0.9397."}
            << "جتا(−200°) = −جتا 20° ≈ −0.9397";
        // On an axis the split into 180° plus a rest has no meaning, so the cards name the axis
        // instead, and the reference angle shown is 90° itself. The result carries words in place
        // of a number.
        QTest::newRow("tan 90 has no value and no sign")
            << "ظا 90" << true
            << QStringList{"المطلوب: ظا(90°).",
                           "نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار 90°.",
                           "90° تقع على أحد المحاور.", "ندور مباشرة إلى 90°.",
                           "وبذلك تقع الزاوية على أحد المحاور.", "الزاوية الأساسية = 90°.",
                           "على أحد المحاور تكون قيمة ظا غير معرّفة.", "إذن: ظا(90°) = ظا 90°.",
                           "وبما أن: ظا 90° = غير معرّفة."}
            << "ظا(90°) = غير معرّفة";
        // In floating point the cosine of 90° comes out near 6e-17, not 0, so a sign taken from
        // the raw value would call it positive.
        QTest::newRow("cos 90 is zero, not positive")
            << "جتا 90" << true
            << QStringList{"المطلوب: جتا(90°).",
                           "نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار 90°.",
                           "90° تقع على أحد المحاور.", "ندور مباشرة إلى 90°.",
                           "وبذلك تقع الزاوية على أحد المحاور.", "الزاوية الأساسية = 90°.",
                           "على أحد المحاور تكون قيمة جتا صفرًا.", "إذن: جتا(90°) = جتا 90°.",
                           "وبما أن: جتا 90° = 0."}
            << "جتا(90°) = 0";
        // The long name is accepted when typed, but the cards and the result use the short one. An
        // acute angle is its own reference angle, so no sign or subtraction enters.
        QTest::newRow("long cosine name")
            << "جيب تمام 60" << true
            << QStringList{"المطلوب: جتا(60°).",
                           "نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار 60°.",
                           "60° هي زاوية حادة مباشرة.", "ندور مباشرة إلى 60° داخل الربع الأول.",
                           "وبذلك تقع الزاوية في الربع الأول.", "الزاوية الأساسية = 60°.",
                           "في الربع الأول تكون قيمة جتا موجبة.", "إذن: جتا(60°) = جتا 60°.",
                           "وبما أن: جتا 60° = 0.5."}
            << "جتا(60°) = 0.5";
    }
    void cards() {
        QFETCH(QString, typed);
        QFETCH(bool, ratio);
        const RatioLesson l = read(typed, ratio);
        // QTEST leaves the function on the first mismatch, so a row with wrong cards doesn't
        // report its result, title or kind.
        QTEST(l.cards, "cards");
        QTEST(l.result, "result");
        QCOMPARE(l.title, ratio ? QStringLiteral("إيجاد قيمة النسبة المثلثية")
                                : QStringLiteral("إيجاد الزاوية الأساسية"));
        QCOMPARE(l.kind, ratio ? SketchKind::Ratio : SketchKind::Angle);
    }

    // Two shapes of result appear. Angles whose reference is 0° or 45° give the value straight
    // after an equals sign; the others first pass through the reference angle and then show four
    // decimals after ≈.
    void results_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("sin 0") << "جا 0" << "جا(0°) = 0";
        QTest::newRow("cos 360") << "جتا 360" << "جتا(360°) = 1";
        // 230 - 180 = 50, and the cotangent is positive in the third quadrant, so no minus sign
        // appears: 1 / tan 50° ≈ 0.8391.
        QTest::newRow("cot 230") << "ظتا 230" << "ظتا(230°) = ظتا 50° ≈ 0.8391";
        QTest::newRow("sec 350") << "قا 350" << "قا(350°) = قا 10° ≈ 1.0154";
        // 180 - 142 = 38 in the second quadrant, where the cosine is negative. The trailing zero
        // of 0.7880 is kept, so the value always shows four decimals here.
        QTest::newRow("cos 142") << "جتا ١٤٢°" << "جتا(142°) = −جتا 38° ≈ −0.7880";
        QTest::newRow("csc 45 keeps the exact table's decimal") << "قتا 45" << "قتا(45°) = 1.4142";
    }
    void results() {
        QFETCH(QString, typed);
        QTEST(read(typed, true).result, "result");
    }

    void ratio_reader_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("read");
        QTest::newRow("glued") << "ظتا230" << true;
        QTest::newRow("brackets") << "ظتا (230)" << true;
        QTest::newRow("closing bracket alone") << "ظتا 230)" << false;
        QTest::newRow("opening bracket alone") << "جا (30" << false;
        QTest::newRow("degree sign") << "ظتا(230°)" << true;
        // The short names قا and قاطع both begin this long one, so the longest name has to be
        // tried first; otherwise the rest of the name would be left in front of the number and the
        // question refused.
        QTest::newRow("long name glued") << "قاطع تمام45" << true;
        QTest::newRow("blanks around") << "  جا   ( 210 )  " << true;
        QTest::newRow("signed") << "جا +30" << true;
        QTest::newRow("decimal") << "جا 22.5" << true;
        QTest::newRow("the word for degrees") << "ظتا 230 درجة" << false;
        QTest::newRow("Latin name") << "cos 60" << false;
        QTest::newRow("no angle") << "جا" << false;
        // Stricter than the angle reader, which takes 4.2e2 as 420.
        QTest::newRow("exponent") << "جا 1e3" << false;
        QTest::newRow("two angles") << "جا 30 45" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ratio_reader() {
        QFETCH(QString, typed);
        // This local hides the helper read() in this function, and the helper couldn't be used
        // anyway, since half of these rows expect a refusal.
        QFETCH(bool, read);
        const LessonReading r = ratio_lesson(typed);
        QCOMPARE(r.lesson.has_value(), read);
        // The error is empty exactly when a lesson came back, so a caller can test either one.
        QCOMPARE(r.error, read ? QString() : ratio_reading_message());
    }

    // An empty error column means that the text must be read. The two messages are fetched from
    // the code rather than written out, so the rows check which kind of refusal occurs and not its
    // wording.
    void angle_reader_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        const QString bad = angle_reading_message();
        const QString bound = qirvano::trig::angle_bound_message();
        QTest::newRow("letters") << "abc" << bad;
        QTest::newRow("the word for degrees") << "420 درجة" << bad;
        QTest::newRow("empty") << "" << bad;
        QTest::newRow("blanks only") << "   " << bad;
        QTest::newRow("not a number") << "nan" << bad;
        QTest::newRow("exponent") << "4.2e2" << QString();
        // The bound itself is allowed: 1000000 passes and 1000001 does not.
        QTest::newRow("a million") << "1000000" << QString();
        QTest::newRow("beyond a million") << "1000001" << bound;
        QTest::newRow("10^20") << "1e20" << bound;
        // 400 nines exceed the largest double, about 1.8e308. Overflow still has to count as a
        // number that is too big, not as unreadable text; 1e999 below takes the same path.
        QTest::newRow("400 digits") << QString(400, u'9') << bound;
        QTest::newRow("infinite") << "1e999" << bound;
        // The bound is on the magnitude, so large negative angles are refused with the same
        // message.
        QTest::newRow("very negative") << "-1e7" << bound;
    }
    void angle_reader() {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        const LessonReading r = angle_lesson(typed);
        QCOMPARE(r.lesson.has_value(), error.isEmpty());
        QCOMPARE(r.error, error);
    }

    void big_ratio_angles_are_bounded() {
        QCOMPARE(ratio_lesson(QStringLiteral("جا ") + QString(400, u'9')).error,
                 qirvano::trig::angle_bound_message());
        QVERIFY(ratio_lesson(QStringLiteral("جا 1000000")).lesson);
        // 1000000 = 2777 × 360 + 280, so basic holds the principal angle in the first turn. It is
        // not the reference angle, which would be 360 - 280 = 80, although the ratio cards use the
        // same Arabic term for that one.
        QCOMPARE(ratio_lesson(QStringLiteral("جا 1000000")).lesson->basic, 280.0);
    }

    void spoken_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        // Names of ratios may be replaced only as whole words: اتجاه contains جا and عقارب
        // contains قا, and both have to come through unchanged.
        QTest::newRow("numbers of the worked example")
            << "يتبقى 20° حتى نصل إلى 180° مع اتجاه عقارب الساعة، فتظهر الزاوية الأساسية."
            << "يتبقى عشرين درجة حتى نصل إلى مئة وثمانين درجة مع اتجاه عقارب الساعة، فتظهر الزاوية "
               "الأساسية.";
        // The brackets vanish, a minus touching its number is read as "negative", and the decimals
        // are spoken digit by digit with the last zero included. The ≈ sign is left as it is.
        QTest::newRow("the result of sin -160")
            << "جا(−160°) = −جا 20° ≈ −0.3420"
            << "جيب سالب مئة وستين درجة يساوي سالب جيب عشرين درجة ≈ سالب صفر فاصلة ثلاثة أربعة "
               "اثنان صفر";
        QTest::newRow("120 keeps its digits") << "الزاوية المعطاة: 120°." << "الزاوية المعطاة: 120 درجة.";
        // 180 and 20 have spelled-out forms, but only as complete numbers: the 180 inside 1180 and
        // the 20 after a decimal point keep their digits.
        QTest::newRow("1180 keeps its digits") << "1180° و0.20°" << "1180 درجة و0 فاصلة 20 درجة";
        // A minus with blanks on both sides is read as subtraction, unlike the sign attached to a
        // number in the rows around it.
        QTest::newRow("difference")
            << "قياس الزاوية الأساسية = 180° − 160° = 20°."
            << "قياس الزاوية الأساسية يساوي مئة وثمانين درجة ناقص مئة وستين درجة يساوي عشرين درجة.";
        QTest::newRow("turn phrases with vowels")
            << "نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار 210°."
            << "نَبْدَأُ مِنَ المِحْوَرِ السِّينِيِّ المُوجَبِ، ثُمَّ نَدُورُ عَكْسَ اتِّجَاهِ عَقَارِبِ السَّاعَةِ "
               "بمقدار 210 درجة.";
        // The vowelled phrases also match when the conjunction و is attached to the verb, and 160°
        // is spelled out with and without its sign.
        QTest::newRow("clockwise")
            << "نبدأ من المحور السيني الموجب وندور مع اتجاه عقارب الساعة 160° حتى نصل إلى −160°."
            << "نَبْدَأُ مِنَ المِحْوَرِ السِّينِيِّ المُوجَبِ ونَدُورُ مَعَ اتِّجَاهِ عَقَارِبِ السَّاعَةِ مئة وستين "
               "درجة حتى نصل إلى سالب مئة وستين درجة.";
        QTest::newRow("hyphen before a number") << "الزاوية المعطاة: -70°." << "الزاوية المعطاة: سالب 70 درجة.";
        // With a digit in front, the hyphen is not a negative sign, so the text has to stay
        // untouched.
        QTest::newRow("hyphen between numbers stays") << "5-3" << "5-3";
        // The full stop after the 2 ends the sentence and must not be read as a decimal point.
        QTest::newRow("roots and fractions") << "وبما أن: جتا 30° = √3/2." << "وبما أن: جيب التمام 30 درجة يساوي الجذر التربيعي لـ 3 على 2.";
        // The last word is the trap: it starts with قا, so replacing that short name inside it
        // would garble a word that is already in spoken form.
        QTest::newRow("every symbol")
            << "ظتا قتا جتا جا ظا قا قاطع" << "ظل التمام قاطع التمام جيب التمام جيب ظل قاطع قاطع";
        // The plus has no blanks around it and the arrow has them, yet both come out with exactly
        // one on each side.
        QTest::newRow("plus and arrow") << "أ+ب ↦ ج" << "أ زائد ب تصبح ج";
    }
    void spoken() {
        QFETCH(QString, text);
        QTEST(_spoken_math(text), "spoken");
    }

    // The opening names the lesson and the direction of travel. Among the angle rows the sign
    // picks the sentence; the ratio row keeps the counter-clockwise one even for -160.
    void narration_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<QString>("opening");
        QTest::newRow("negative angle")
            << "-70" << false
            << "نبدأ الآن شرح إيجاد الزاوية الأساسية. على الدائرة المثلثية نبدأ من المحور السيني "
               "الموجب، وبما أن الزاوية سالبة فسيدور المؤشر مع اتجاه عقارب الساعة.";
        QTest::newRow("positive angle")
            << "420" << false
            << "نبدأ الآن شرح إيجاد الزاوية الأساسية. على الدائرة المثلثية نبدأ دائمًا من المحور "
               "السيني الموجب، ونتحرك عكس اتجاه عقارب الساعة للزوايا الموجبة.";
        QTest::newRow("a negative ratio angle opens as a positive one")
            << "جا -160" << true
            << "نبدأ الآن شرح إيجاد قيمة النسبة المثلثية. على الدائرة المثلثية نبدأ دائمًا من المحور "
               "السيني الموجب، ونتحرك عكس اتجاه عقارب الساعة للزوايا الموجبة.";
    }
    void narration() {
        QFETCH(QString, typed);
        QFETCH(bool, ratio);
        const RatioLesson l = read(typed, ratio);
        const QStringList lines = narration_lines(l);
        // One opening, one line per card and one closing answer: the six cards of the -70 lesson
        // make eight lines. Checking the size first also makes sure that lines[1] exists before it
        // is used.
        QCOMPARE(lines.size(), l.cards.size() + 2);
        QTEST(lines.first(), "opening");
        // The opening takes index 0, so card i is spoken in line i + 1, and the step number spoken
        // equals that index.
        QCOMPARE(lines[1], QStringLiteral("الخطوة 1. ") + _spoken_math(l.cards[0]));
        // The full stop is added here because results, unlike cards, don't end with one.
        QCOMPARE(lines.last(),
                 QStringLiteral("إذن نكتب الإجابة النهائية: ") + _spoken_math(l.result) + u'.');
    }

    // Every prefix and suffix of the worked questions reads or is refused; nothing throws.
    void readers_take_any_piece() {
        // The second text uses U+2212, Arabic-Indic digits and the Arabic decimal separator. Both
        // texts go to both readers, so each reader also meets questions of the other kind.
        for (const QString& q : {QStringLiteral("جيب تمام (٦٠°)"), QStringLiteral("−٤٢٠٫٥°")}) {
            // The bound is inclusive so that the empty text and the whole text are tried from both
            // ends. The second text has 7 characters, which makes 8 prefixes and 8 suffixes, or 32
            // calls.
            for (int i = 0; i <= q.size(); ++i) {
                // The results are dropped on purpose: this test can fail only through a crash or
                // an exception, and cutting the first text anywhere inside its brackets gives
                // unpaired ones.
                ratio_lesson(q.left(i));
                ratio_lesson(q.mid(i));
                angle_lesson(q.left(i));
                angle_lesson(q.mid(i));
            }
        }
    }
};

// Runs on QCoreApplication without a display, so whatever the readers and the narration use must
// stay free of widgets.
QTEST_GUILESS_MAIN(TestRatioLessons)
#include "test_ratio_lessons.moc"
