// The plot-a-point lesson's texts: reading a typed point, the label letters and the eight
// narration sentences.
#include <QTest>
#include <cmath>

#include "lessons/geometry/point_reader.h"
#include "lessons/geometry/point_sentences.h"

using namespace qirvano::geometry;

// Checks the plain-text side of plotting a point: reading typed coordinates, naming points by
// letter, writing labels and composing the eight narration sentences. The reader turns free text
// into two numbers or nothing; labels and sentences are then built from a letter and two numbers.
// Sentences five to eight change with the point's place, so the origin, each axis and the
// quadrants have their own cases. The tests share no state and need no window.
class PointTextsTest : public QObject {
    Q_OBJECT
private slots:
    void parses_points_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("is_point");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("Arabic-Indic digits and comma") << "(٣، ٤)" << true << 3.0 << 4.0;
        QTest::newRow("Western comma") << "3,4" << true << 3.0 << 4.0;
        QTest::newRow("minus sign U+2212") << "(−2، 5)" << true << -2.0 << 5.0;
        // Letters and equals signs carry no meaning for the reader: س=3 does not assign x, it only
        // sets the 3 apart. The order of the numbers alone decides which is x.
        QTest::newRow("letters only separate") << "س=3، ص=4" << true << 3.0 << 4.0;
        QTest::newRow("one number") << "5" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        // Blanks are dropped before numbers are read, so this is 34, one number and therefore no
        // point.
        QTest::newRow("blank joins two numbers") << "3 4" << false << 0.0 << 0.0;
        QTest::newRow("decimal") << "1.5,2" << true << 1.5 << 2.0;
        QTest::newRow("leading point") << ".5,2" << true << 0.5 << 2.0;
        // A minus starts a new number even without a comma; nothing is subtracted.
        QTest::newRow("minus separates") << "3-4" << true << 3.0 << -4.0;
        QTest::newRow("third number ignored") << "(1، 2، 3)" << true << 1.0 << 2.0;
        // Without fraction reading, the first two figures 1 and 2 would be taken as the point.
        QTest::newRow("fractions are fractions, not four figures")
            << "(1/2، 3/4)" << true << 0.5 << 0.75;
        QTest::newRow("negative fraction and a whole number") << "(−3/4، 2)" << true << -0.75 << 2.0;
        QTest::newRow("division sign") << "(1÷4، ٣)" << true << 0.25 << 3.0;
        // A zero divisor refuses the whole entry; the fraction is not skipped in favour of other
        // numbers.
        QTest::newRow("fraction over zero") << "(1/0، 2)" << false << 0.0 << 0.0;
        QTest::newRow("fraction of fractions") << "(1/2/3، 2)" << false << 0.0 << 0.0;
        // U+066B is treated as a separator, not as a decimal point: the numbers are 2, 5 and 3,
        // and the first two make the point.
        QTest::newRow("Arabic decimal separator separates") << "2٫5، 3" << true << 2.0 << 5.0;
        // This is the shape the live field produces, with a blank between sign and digit; the sign
        // must still belong to the 4.
        QTest::newRow("marks and live spacing") << "\u200F( ٣ ، - ٤ )" << true << 3.0 << -4.0;
        QTest::newRow("extended Arabic-Indic digits") << "۷,۸" << true << 7.0 << 8.0;
        QTest::newRow("semicolon") << "1؛2" << true << 1.0 << 2.0;
        // The reader has no upper limit of its own below the range of a double; keeping points on
        // the grid is left to its caller.
        QTest::newRow("far point") << "(1000000000000، 5)" << true << 1e12 << 5.0;
        QTest::newRow("exponent form is one number") << "(1e3، 2)" << true << 1000.0 << 2.0;
        QTest::newRow("exponent form past a double") << "(1e999، 2)" << false << 0.0 << 0.0;
        // The exponent form must be refused as a whole. Split at the e, it would give 1 and 999, a
        // point nobody typed.
        QTest::newRow("exponent form never two numbers") << "1e999" << false << 0.0 << 0.0;
        QTest::newRow("pasted embedding and isolate")
            << "\u202B(\u20663\u2069، \u2066-4\u2069)\u202C" << true << 3.0 << -4.0;
        // 400 digits exceed the largest double, about 1.8e308, so the value would be infinite and
        // the entry is refused, although the second number is fine.
        QTest::newRow("digit run beyond a double is no number")
            << QString(400, u'9') + QStringLiteral("، 5") << false << 0.0 << 0.0;
    }
    void parses_points() {
        QFETCH(QString, input);
        QFETCH(bool, is_point);
        const auto p = _parse_point(input);
        QCOMPARE(p.has_value(), is_point);
        // Refused rows end here; their x and y only fill the columns.
        if (!p) return;
        QFETCH(double, x);
        QFETCH(double, y);
        QCOMPARE(p->x, x);
        QCOMPARE(p->y, y);
    }

    void parser_survives_every_prefix_and_suffix() {
        const QString inputs[] = {QStringLiteral("(٣، ٤)"), QStringLiteral("س=-3.5، ص=+.4"),
                                  QStringLiteral("\u200F\u202A(1؛2)\u202C")};
        for (const QString& in : inputs)
            for (qsizetype i = 0; i <= in.size(); ++i) {
                _parse_point(in.left(i));
                _parse_point(in.mid(i));
            }
    }

    void letters_follow_abjad_order() {
        QCOMPARE(point_letter(0), QStringLiteral("أ"));
        QCOMPARE(point_letter(14), QStringLiteral("س"));  // the 15th point
        QCOMPARE(point_letter(17), QStringLiteral("ص"));  // the 18th point
        // The index starts at 0 and wraps after 28 letters, so 28 gives the first letter again.
        QCOMPARE(point_letter(28), QStringLiteral("أ"));  // the 29th point
        // A set drops duplicates, so a size of 28 proves that no letter repeats before the wrap.
        QSet<QString> first28;
        for (int n = 0; n < 28; ++n) first28.insert(point_letter(n));
        QCOMPARE(first28.size(), 28);
        QCOMPARE(spoken_letter_name(QStringLiteral("أ")), QStringLiteral("أَلِف"));
        QCOMPARE(spoken_letter_name(QStringLiteral("ص")), QStringLiteral("صَاد"));
        QCOMPARE(spoken_letter_name(QStringLiteral("غ")), QStringLiteral("غين"));
    }

    void labels_use_the_display_rule_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << 3.0 << -2.0 << "أ(3، -2)";
        QTest::newRow("half") << 2.5 << 0.0 << "أ(2.5، 0)";
        // Whole numbers keep all their digits, without exponent or rounding, even at 1e12.
        QTest::newRow("large, written whole") << 1234567.0 << 1e12 << "أ(1234567، 1000000000000)";
        // Long decimals are rounded to six places: 2/3 becomes 0.666667, with the sign kept in
        // front.
        QTest::newRow("long decimal") << 1.0 / 3 << -2.0 / 3 << "أ(0.333333، -0.666667)";
    }
    void labels_use_the_display_rule() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, label);
        QCOMPARE(point_label(QStringLiteral("أ"), x, y), label);
    }

    // Two points that differ in letter, place and sign must still give equal texts for the first
    // four sentences, so nothing about the point may enter them.
    void every_point_shares_the_first_four_sentences() {
        const QStringList a = point_sentences(QStringLiteral("أ"), 0, 0);
        const QStringList b = point_sentences(QStringLiteral("ب"), 3, -7);
        QCOMPARE(a.size(), 8);
        QCOMPARE(b.size(), 8);
        QCOMPARE(a.mid(0, 4), b.mid(0, 4));
        QVERIFY(a[0].startsWith(QStringLiteral("أولًا: نرسم")));
        QVERIFY(a[3].startsWith(QStringLiteral("رابعًا:")));
    }

    // At the origin there is no movement, no guide line and no quadrant, so each of the last four
    // sentences needs its own wording.
    void sentences_at_the_origin() {
        const QStringList s = point_sentences(QStringLiteral("أ"), 0, 0);
        QCOMPARE(s[4], QStringLiteral("خامسًا: النقطة أَلِف إحداثياها صفر، وصفر. لذلك لا نتحرك على "
                                      "مَحورِ السِّينات ولا على مَحورِ الصَّادات؛ نبقى عند نقطة "
                                      "الأصل."));
        QCOMPARE(s[5], QStringLiteral("سادسًا: نضع النقطة أَلِف في نقطة الأصل نفسها، لأنها تقع عند "
                                      "تقاطع مَحورِ السِّينات مع مَحورِ الصَّادات."));
        QCOMPARE(s[6], QStringLiteral("سابعًا: لا نحتاج إلى خطوط إرشادية؛ لأن الإحداثي السيني "
                                      "والإحداثي الصادي يساويان صفرًا."));
        QCOMPARE(s[7], QStringLiteral("ثامنًا: نكتب اسم النقطة بجانب نقطة الأصل: أَلِف، صفر، "
                                      "وصفر."));
    }

    // The sign is spoken in two ways: as a direction when moving, three units down, and as "سالب
    // ثلاثة" when the coordinate itself is named. Saying both in the movement would reverse it.
    void sentences_on_the_y_axis() {
        const QStringList s = point_sentences(QStringLiteral("ب"), 0, -3);
        QCOMPARE(s[4], QStringLiteral("خامسًا: لأن الإحداثي السيني يساوي صفرًا، لا نتحرك على "
                                      "مَحورِ السِّينات. نتحرك فقط ثلاث وحدات إلى الأسفل على "
                                      "مَحورِ الصَّادات."));
        QCOMPARE(s[5], QStringLiteral("سادسًا: نضع النقطة باء صفر و سالب ثلاثة على مَحورِ "
                                      "الصَّادات، عند صَاد تساوي سالب ثلاثة."));
        QCOMPARE(s[6], QStringLiteral("سابعًا: لا نحتاج إلى خطوط إرشادية إضافية؛ لأن النقطة تقع "
                                      "على مَحورِ الصَّادات نفسه."));
        QCOMPARE(s[7], QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: باء، صفر، وسالب ثلاثة."));
    }

    void sentences_on_the_x_axis() {
        // Twelve shows two forms of one number: feminine "اثنتا عشرة" when counting units, and
        // masculine "اثنا عشر" when naming the coordinate.
        const QStringList s = point_sentences(QStringLiteral("ج"), 12, 0);
        QCOMPARE(s[4], QStringLiteral("خامسًا: لأن الإحداثي الصادي يساوي صفرًا، لا نتحرك على "
                                      "مَحورِ الصَّادات. نتحرك فقط اثنتا عشرة وحدات إلى اليمين "
                                      "على مَحورِ السِّينات."));
        QCOMPARE(s[7], QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: جيم، اثنا عشر، وصفر."));
    }

    void sentences_in_a_quadrant() {
        // A negative x with a positive y gives the second quadrant. The movement uses sizes
        // without sign, 2.5 to the left and 1 up, and a single unit takes the wording "وحدة واحدة"
        // in place of number and plural.
        const QStringList s = point_sentences(QStringLiteral("د"), -2.5, 1);
        QCOMPARE(s[4], QStringLiteral("خامسًا: لتحديد موقع النقطة دال سالب اثنان ونصف و واحد، في "
                                      "الربع الثاني، أي في الجهة اليسرى العليا، نتحرك من نقطة "
                                      "الأصل اثنان ونصف وحدات إلى اليسار على مَحورِ السِّينات، "
                                      "ثم وحدة واحدة إلى الأعلى على مَحورِ الصَّادات."));
        QCOMPARE(s[5], QStringLiteral("سادسًا: نضع النقطة دال سالب اثنان ونصف و واحد عند "
                                      "التقاطع، حيث سِين تساوي سالب اثنان ونصف، وصَاد تساوي "
                                      "واحد."));
        QVERIFY(s[6].startsWith(QStringLiteral("سابعًا: نرسم خطًا إرشاديًا رأسيًا")));
        QCOMPARE(s[7], QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: دال سالب اثنان ونصف و "
                                      "واحد."));
    }

    void quadrants_and_directions_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("quadrant");
        // The second quadrant is covered with its full sentence above, so the three others are
        // enough here.
        QTest::newRow("first") << 2.0 << 3.0 << "الربع الأول، أي في الجهة اليمنى العليا";
        QTest::newRow("third") << -2.0 << -3.0 << "الربع الثالث، أي في الجهة اليسرى السفلى";
        QTest::newRow("fourth") << 2.0 << -3.0 << "الربع الرابع، أي في الجهة اليمنى السفلى";
    }
    void quadrants_and_directions() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, quadrant);
        // Index 4 is the fifth sentence, the one that names the quadrant; it is matched in part
        // because the rest varies with the numbers.
        QVERIFY(point_sentences(QStringLiteral("أ"), x, y)[4].contains(quadrant));
    }
};

// Runs without an application object, since these functions only work on strings and numbers.
QTEST_APPLESS_MAIN(PointTextsTest)
#include "test_point_texts.moc"
