// The single-ratio lesson's reader, its message cards, stages and narration sentence.
#include <QTest>

#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/unique_trig_ratios/unique_ratio.h"

using namespace qirvano;
using namespace qirvano::unique_ratios;

namespace {

QString read(const QString& text) {
    const auto r = parse_unique_ratio(text);
    if (!r) return QString();
    const trig::CompoundBoardRecord b = board_record(*r);
    return QStringLiteral("%1 %2 %3 %4 = %5").arg(b.name).arg(r->a).arg(b.sign).arg(r->b).arg(b.angle);
}

QStringList texts(const QList<MessageCard>& cards) {
    QStringList out;
    for (const MessageCard& c : cards)
        out << (c.fraction ? QStringLiteral("[%1 / %2]").arg(c.numerator, c.denominator) : c.text);
    return out;
}

}  // namespace

class TestUniqueRatio : public QObject {
    Q_OBJECT
private slots:
    void normalise_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Latin names") << "SIN15 cos24 + cos15 sin24" << "جا15جتا24+جتا15جا24";
        QTest::newRow("digits, products, degrees")
            << "جا ١٥ × جتا ٢٤ + جتا ١٥ × جا ٢٤ درجة" << "جا15جتا24+جتا15جا24";
        QTest::newRow("long names") << "جيب 15 جيب تمام 24 + جيب تمام 15 جيب 24"
                                    << "جا15جتا24+جتا15جا24";
        QTest::newRow("glued long cosine") << "جيبتمام٥٠" << "جتا50";
        QTest::newRow("tangent word, brackets, minus sign") << "(1 + ظل 20°)/(1 − ظل 20°)"
                                                            << "1+ظا20/1-ظا20";
        QTest::newRow("dot product and decimal separator") << "جا١٢٫٥·جتا٣" << "جا12.5جتا3";
    }
    void normalise() {
        QFETCH(QString, text);
        QTEST(_normalise(text), "expected");
    }

    void shapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("example 1") << "جا15 جتا24 + جتا15 جا24" << "جا 15 + 24 = 39";
        QTest::newRow("example 2: + between the products is a difference")
            << "جتا50 جتا20 + جا50 جا20" << "جتا 50 − 20 = 30";
        QTest::newRow("example 3") << "(1+ظا20)/(1-ظا20)" << "ظا 45 + 20 = 65";
        QTest::newRow("example 4: - between the products is a sum")
            << "جتا75 جتا45 - جا75 جا45" << "جتا 75 + 45 = 120";
        QTest::newRow("Latin names") << "sin15 cos24 + cos15 sin24" << "جا 15 + 24 = 39";
        QTest::newRow("digits, products, degrees")
            << "جا ١٥ × جتا ٢٤ + جتا ١٥ × جا ٢٤ درجة" << "جا 15 + 24 = 39";
        QTest::newRow("long names") << "جيب 15 جيب تمام 24 + جيب تمام 15 جيب 24" << "جا 15 + 24 = 39";
        QTest::newRow("a difference of sines") << "جا15 جتا24 − جتا15 جا24" << "جا 15 − 24 = -9";
        QTest::newRow("tangent of a sum") << "(ظا20 + ظا25)/(1 − ظا20 ظا25)" << "ظا 20 + 25 = 45";
        QTest::newRow("tangent of a difference") << "(ظا50 - ظا20)/(1 + ظا50 × ظا20)"
                                                 << "ظا 50 − 20 = 30";
        QTest::newRow("tangent of 45 minus") << "(1-ظا15)/(1+ظا15)" << "ظا 45 − 15 = 30";
        QTest::newRow("decimals") << "جا22.5 جتا7.5 + جتا22.5 جا7.5" << "جا 22.5 + 7.5 = 30";
        QTest::newRow("swapped angles in the second term") << "جا15 جتا24 + جتا24 جا15" << "";
        QTest::newRow("15 and 15.0 differ") << "جا15 جتا24 + جتا15.0 جا24" << "";
        QTest::newRow("same sign in the denominator") << "(ظا20 + ظا25)/(1 + ظا20 ظا25)" << "";
        QTest::newRow("same sign in the tangent of 45") << "(1+ظا20)/(1+ظا20)" << "";
        QTest::newRow("factors swapped") << "جتا24 جا15 + جتا15 جا24" << "";
        QTest::newRow("one term") << "جا15 جتا24" << "";
        QTest::newRow("empty") << "" << "";
    }
    void shapes() {
        QFETCH(QString, text);
        QTEST(read(text), "read");
    }

    void sine_cards() {
        const auto r = parse_unique_ratio(QStringLiteral("جا15 جتا24 + جتا15 جا24"));
        const QList<MessageCard> cards = solution_cards(*r, QStringLiteral("جا15 جتا24 + جتا15 جا24"));
        QCOMPARE(texts(cards),
                 (QStringList{
                     "تحويل إلى نسبة مثلثية واحدة", "القاعدة", "جا أ جتا ب + جتا أ جا ب = جا(أ + ب)",
                     "لماذا؟ الحد الأول يطابق «جا أ × جتا ب»، والحد الثاني يطابق «جتا أ × جا ب»، وبينهما "
                     "علامة جمع؛ إذن التعبير كله هو صورة قاعدة جا(أ + ب).",
                     "من السؤال", "أ = 15°\nب = 24°", "كيف تم التعويض؟",
                     "لا نحسب جا 15° أو جتا 24° كلًّا على حدة. نضع فقط أ = 15° وب = 24° في الطرف الأيمن "
                     "من القاعدة؛ لأن طرفها الأيسر موجود أصلًا في السؤال.",
                     "إذن نعيد كتابة التعبير كله في صورة واحدة", "جا 15° × جتا 24° + جتا 15° × جا 24°",
                     "↳ هذه الصورة هي نفسها: جا(15° + 24°)", "وبتبسيط ما داخل القوس: 15° + 24° = 39°",
                     "إذن = جا 39°", "الإجابة", "جا 39°",
                     "الفكرة العامة: عند ظهور نفس الحدود بترتيب القاعدة، لا نحتاج إلى حساب قيم منفصلة؛ "
                     "نعيد كتابتها كنسبة واحدة مباشرة."}));
        // Colour, size and frame of each card.
        QStringList looks;
        for (const MessageCard& c : cards)
            looks << QStringLiteral("%1 %2%3").arg(c.colour).arg(c.size).arg(c.framed ? " framed" : "");
        QCOMPARE(looks, (QStringList{"#4F8CFF 19 framed", "#FFD54F 16 framed", "#DCE7F7 17",
                                     "#86BFFF 14", "#FFD54F 16 framed", "#DCE7F7 17",
                                     "#FFD54F 16 framed", "#86BFFF 15", "#FFD54F 16 framed",
                                     "#DCE7F7 17", "#86BFFF 18 framed", "#DCE7F7 16",
                                     "#69F0AE 21 framed", "#FFD54F 16 framed", "#69F0AE 23 framed",
                                     "#8FA3BD 13"}));
    }

    // A difference of sines speaks of subtraction and of جا(أ − ب), in its card and its sentence.
    void sine_difference() {
        const auto r = parse_unique_ratio(QStringLiteral("جا15 جتا24 − جتا15 جا24"));
        const QStringList t = texts(solution_cards(*r, QString()));
        QCOMPARE(t[2], QStringLiteral("جا أ جتا ب − جتا أ جا ب = جا(أ − ب)"));
        QCOMPARE(t[3], QStringLiteral("لماذا؟ الحد الأول يطابق «جا أ × جتا ب»، والحد الثاني يطابق «جتا أ "
                                      "× جا ب»، وبينهما علامة طرح؛ إذن التعبير كله هو صورة قاعدة جا(أ − "
                                      "ب)."));
        QCOMPARE(t[9], QStringLiteral("جا 15° × جتا 24° − جتا 15° × جا 24°"));
        QCOMPARE(t[11], QStringLiteral("وبتبسيط ما داخل القوس: 15° − 24° = -9°"));
        QCOMPARE(t[14], QStringLiteral("جا -9°"));
        const QString said = voice_sentence(*r);
        QVERIFY(said.contains(QStringLiteral("وبين الحدين علامة الطرح؛ إذن هذا هو الطرف الأيسر من قاعدة "
                                             "جيبِ فرقِ الألف والبَاء بالضبط.")));
        QVERIFY(!said.contains(QStringLiteral("الجمع")));
        QVERIFY(said.contains(QStringLiteral("للقوس خمسة عشر ناقص أربعة وعشرون.")));
    }

    void cosine_cards() {
        const auto r = parse_unique_ratio(QStringLiteral("جتا50 جتا20 + جا50 جا20"));
        const QStringList t = texts(solution_cards(*r, QString()));
        QCOMPARE(t.size(), 16);
        QCOMPARE(t[2], QStringLiteral("جتا أ جتا ب + جا أ جا ب = جتا(أ − ب)"));
        QCOMPARE(t[3], QStringLiteral("نطابق الحدين مع قاعدة جتا: جتا أ × جتا ب ثم جا أ × جا ب، وعلامة "
                                      "الجمع أو الطرح تحدد هل الناتج فرق أم مجموع زاويتين."));
        QCOMPARE(t[9], QStringLiteral("جتا 50° × جتا 20° + جا 50° × جا 20°"));
        QCOMPARE(t[10], QStringLiteral("↳ هذه الصورة هي نفسها: جتا(50° − 20°)"));
        QCOMPARE(t[14], QStringLiteral("جتا 30°"));
        const QStringList sum = texts(solution_cards(
            *parse_unique_ratio(QStringLiteral("جتا75 جتا45 - جا75 جا45")), QString()));
        QCOMPARE(sum[2], QStringLiteral("جتا أ جتا ب − جا أ جا ب = جتا(أ + ب)"));
        QCOMPARE(sum[14], QStringLiteral("جتا 120°"));
    }

    void tangent_cards() {
        const QString typed = QStringLiteral("  (1+ظا20)/(1-ظا20) ");
        const QList<MessageCard> cards = solution_cards(*parse_unique_ratio(typed), typed);
        const QStringList t = texts(cards);
        QCOMPARE(t.size(), 17);
        QCOMPARE(t[2], QStringLiteral("[ظا أ + ظا ب / 1 − ظا أ × ظا ب]"));
        QCOMPARE(t[3], QStringLiteral("= ظا(أ + ب)"));
        QCOMPARE(cards[3].size, 17);
        QCOMPARE(t[4], QStringLiteral("البسط يطابق ظا أ ± ظا ب والمقام يطابق 1 ∓ ظا أ × ظا ب؛ لذلك الكسر "
                                      "كله يساوي ظا(أ ± ب)."));
        QCOMPARE(t[6], QStringLiteral("أ = 45°\nب = 20°"));
        QCOMPARE(t[10], QStringLiteral("(1+ظا20)/(1-ظا20)"));
        QCOMPARE(t[15], QStringLiteral("ظا 65°"));
        const QStringList minus = texts(solution_cards(
            *parse_unique_ratio(QStringLiteral("(ظا50 - ظا20)/(1 + ظا50 × ظا20)")), QString()));
        QCOMPARE(minus[2], QStringLiteral("[ظا أ − ظا ب / 1 + ظا أ × ظا ب]"));
    }

    void stages() {
        QStringList labels;
        QList<int> last;
        for (const PresentationStage& s : presentation_stages()) labels << s.label, last << s.last_card;
        QCOMPARE(labels, (QStringList{"المرحلة 1 من 4 — نقرأ بنية التعبير",
                                      "المرحلة 2 من 4 — نطابق القاعدة",
                                      "المرحلة 3 من 4 — نعوّض الزوايا",
                                      "المرحلة 4 من 4 — نعلن النسبة النهائية"}));
        QCOMPARE(last, (QList<int>{0, 3, 6, 99}));
    }

    void narration_sentence() {
        QCOMPARE(voice_sentence(*parse_unique_ratio(QStringLiteral("جا15 جتا24 + جتا15 جا24"))),
                 QStringLiteral(
                     "لنحلّ التعبير بهدوء، خطوةً خطوة. نلاحظ أن الحد الأول هو جيبُ الألف في جيبِ تمامِ "
                     "البَاء، وأن الحد الثاني هو جيبُ تمامِ الألف في جيبِ البَاء. وبين الحدين علامة "
                     "الجمع؛ إذن هذا هو الطرف الأيسر من قاعدة جيبِ مجموعِ الألف والبَاء بالضبط. إذن "
                     "نتعرّف على القاعدة قبل إجراء أي حساب. في هذا السؤال، ألف تساوي خمسة عشر درجة، وباء "
                     "تساوي أربعة وعشرون درجة. والتعويض لا يعني أن نحسب الجيب أو جيب التمام لكل زاوية "
                     "على حدة؛ بل نستبدل الألف والبَاء بالزاويتين داخل القاعدة نفسها. فتتحول العبارة "
                     "كاملةً إلى جا للقوس خمسة عشر زائد أربعة وعشرون. والآن نبسط الزاويتين داخل القوس، "
                     "فنحصل على تسعة وثلاثون درجة. وعليه، تكون الإجابة النهائية: جا تسعة وثلاثون درجة."));
        QVERIFY(voice_sentence(*parse_unique_ratio(QStringLiteral("جتا50 جتا20 + جا50 جا20")))
                    .contains(QStringLiteral("نطابق الحد الأول: جيبُ تمامِ الألف في جيبِ تمامِ البَاء، "
                                             "والحد الثاني: جيبُ الألف في جيبِ البَاء، ثم ننتبه إلى "
                                             "علامة الجمع أو الطرح قبل اختيار قاعدة جيب التمام المناسبة.")));
        QVERIFY(voice_sentence(*parse_unique_ratio(QStringLiteral("(1+ظا20)/(1-ظا20)")))
                    .contains(QStringLiteral("نطابق البسط والمقام مع قاعدة ظل مجموع أو فرق زاويتَي الألف "
                                             "والبَاء؛ لذلك نتعامل مع الكسر كله كوحدة واحدة.")));
    }

    void fixed_cards() {
        QCOMPARE(welcome_card().text,
                 QStringLiteral("اكتب تعبيرًا أو اختر مثالًا. يدعم ترتيب العوامل والمسافات والدرجات."));
        QCOMPARE(unrecognised_card().text,
                 QStringLiteral("لم أتعرف إلى البنية. اكتب مثلًا: جا15 جتا24 + جتا15 جا24، أو "
                                "(1+ظا20)/(1-ظا20)."));
        QVERIFY(unrecognised_card().framed);
        QCOMPARE(unrecognised_card().colour, QStringLiteral("#FF8A65"));
    }

    void readers_take_any_piece() {
        const QString q = QStringLiteral("(١ + ظل ٢٠°)/(١ − ظا ٢٠) جيب تمام");
        for (int i = 0; i <= q.size(); ++i) {
            parse_unique_ratio(q.left(i));
            parse_unique_ratio(q.mid(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestUniqueRatio)
#include "test_unique_ratio.moc"
