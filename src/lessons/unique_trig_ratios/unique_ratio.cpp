// Reading an expanded identity and writing the single-ratio lesson's cards and narration.
#include "lessons/unique_trig_ratios/unique_ratio.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trig_common/typed_text.h"
#include "utils/arabic_speech.h"
#include "utils/math_text.h"

namespace qirvano::unique_ratios {

namespace {

// Turns a typed identity into a UniqueRatio and writes what the lesson shows and says about it.
// parse_unique_ratio passes the text through _normalise, matches it against four patterns and
// returns the kind, the two angles and the sign of the answer; the cards, board record and
// narration are then built from that result. No ratio is evaluated: the arithmetic is just a + b
// or a − b in total_of. The stored sign is ASCII and becomes a typographic minus for display. N
// captures one angle as exactly one group, and the group numbers in the parser depend on that.
const QString N = QStringLiteral("(-?[0-9]+(?:\\.[0-9]+)?)");

// Angles as the pupil typed them, by the display rule: 1000024 stays 1000024, never six
// significant digits (1000020).
QString g(double v) { return math_text::shown_number(v); }
// The angles already carry their degree sign when they reach the card texts, so the cards must not
// add another.
QString deg(double v) { return g(v) + QStringLiteral("°"); }

// Serves two identities: cosine, where the expanded sign is the reverse of the answer's, and
// tangent, where the denominator's sign is the reverse of the numerator's.
QString opposite(const QString& sign) {
    return sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
}

// A kind other than "cos" or "tan" falls through to the sine symbol.
QString symbol_of(const QString& kind) {
    if (kind == QLatin1String("cos")) return QStringLiteral("جتا");
    if (kind == QLatin1String("tan")) return QStringLiteral("ظا");
    return QStringLiteral("جا");
}

// Builds text cards only: fraction keeps its default of false, so the fraction card of the tangent
// rule is filled in by hand in solution_cards.
MessageCard message(const QString& text, const QString& colour, int size, bool framed) {
    MessageCard c;
    c.text = text;
    c.colour = colour;
    c.size = size;
    c.framed = framed;
    return c;
}

// The sign is the one between the angles of the answer, not the one typed. For جتا50 جتا20 + جا50
// جا20 the record holds "-", so the total is 50 − 20 = 30.
double total_of(const UniqueRatio& r) { return r.sign == QLatin1String("+") ? r.a + r.b : r.a - r.b; }

}  // namespace

// Works by successive replacement, so the order of the steps matters. For example, "(1+tan
// 20°)/(1-tan 20°)" comes out as "1+ظا20/1-ظا20". The brackets are lost here, which is why the
// parser checks their balance on the text as typed.
QString _normalise(const QString& text) {
    QString t = text::western_digits(trig::typed_text(text));
    // The Arabic decimal separator has to become a point, since the number pattern N accepts no
    // other.
    t.replace(QChar(0x066B), u'.');
    // Lower case comes first so that Sin or COS is caught by the Latin replacements below.
    t = t.toLower();
    t.remove(QStringLiteral("درجة"));
    t.remove(QStringLiteral("°"));
    t.replace(QStringLiteral("sin"), QStringLiteral("جا"));
    t.replace(QStringLiteral("cos"), QStringLiteral("جتا"));
    t.replace(QStringLiteral("tan"), QStringLiteral("ظا"));
    // The two-word name of the cosine must go before the single word جيب is replaced; otherwise
    // its first word would turn into the sine symbol and leave تمام behind. Blanks are still in
    // the text at this point, hence the \s*.
    static const QRegularExpression long_cosine = text::unicode_regex(QStringLiteral("جيب\\s*تمام"));
    t.replace(long_cosine, QStringLiteral("جتا"));
    t.replace(QStringLiteral("جيب"), QStringLiteral("جا"));
    t.replace(QStringLiteral("ظل"), QStringLiteral("ظا"));
    QString out;
    for (const QChar c : t) {
        if (c.isSpace() || c == u'×' || c == u'·' || c == u'(' || c == u')') continue;
        // The typographic minus U+2212 becomes the ASCII hyphen, the only minus the patterns know.
        out += c == QChar(0x2212) ? QChar(u'-') : c;
    }
    return out;
}

// Tries four anchored patterns in turn. They begin with different symbols (جا, جتا, ظا and 1), so
// at most one can match and their order does not decide the result. A pattern checks only the
// shape; the comparison after it checks that the repeated angles agree. Swapped factors or terms
// are not rearranged, so they give nothing.
std::optional<UniqueRatio> parse_unique_ratio(const QString& text) {
    if (!trig::brackets_balanced(text)) return std::nullopt;
    const QString t = _normalise(text);
    const QString S = QStringLiteral("([+-])");
    // Groups 1 and 2 are a and b, 3 is the sign, 4 and 5 repeat a and b. The patterns are static,
    // so they are compiled once, on the first call.
    static const QRegularExpression sine(QStringLiteral("^جا") + N + QStringLiteral("جتا") + N + S +
                                         QStringLiteral("جتا") + N + QStringLiteral("جا") + N +
                                         QStringLiteral("$"));
    // Has the same group layout as the sine pattern, with the two cosines first and the two sines
    // after the sign.
    static const QRegularExpression cosine(QStringLiteral("^جتا") + N + QStringLiteral("جتا") + N +
                                           S + QStringLiteral("جا") + N + QStringLiteral("جا") + N +
                                           QStringLiteral("$"));
    // The groups run a, sign, b, then the denominator's sign, a, b. The slash and the 1 are
    // matched literally because the brackets around both halves are already gone.
    static const QRegularExpression tangent(QStringLiteral("^ظا") + N + S + QStringLiteral("ظا") + N +
                                            QStringLiteral("/1") + S + QStringLiteral("ظا") + N +
                                            QStringLiteral("ظا") + N + QStringLiteral("$"));
    // The short form in which ظا45 has been written as 1. Its groups are the sign, the angle, the
    // denominator's sign and the angle again.
    static const QRegularExpression tangent45(QStringLiteral("^1") + S + QStringLiteral("ظا") + N +
                                              QStringLiteral("/1") + S + QStringLiteral("ظا") + N +
                                              QStringLiteral("$"));
    // Past the range of a double an angle reads as infinite; the lesson's bound refuses it.
    auto number = [](const QString& s) { return s.toDouble(); };
    QRegularExpressionMatch m = sine.match(t);
    // The repeated angles are compared as text, not as numbers, so 15 and 15.0 count as different
    // angles. For جا15 جتا24 + جتا15 جا24 the groups are 15, 24, +, 15, 24, giving a = 15, b = 24
    // and the answer جا 39°.
    if (m.hasMatch() && m.captured(4) == m.captured(1) && m.captured(5) == m.captured(2))
        return UniqueRatio{QStringLiteral("sin"), number(m.captured(1)), number(m.captured(2)),
                           m.captured(3)};
    m = cosine.match(t);
    // A plus between the products means the cosine of a difference, so the sign is reversed on the
    // way in: جتا75 جتا45 - جا75 جا45 yields "+" and a total of 120.
    if (m.hasMatch() && m.captured(4) == m.captured(1) && m.captured(5) == m.captured(2))
        return UniqueRatio{QStringLiteral("cos"), number(m.captured(1)), number(m.captured(2)),
                           opposite(m.captured(3))};
    m = tangent.match(t);
    // The numerator's sign is the sign of the answer, and the identity holds only if the
    // denominator carries the opposite one. Equal signs are therefore refused.
    if (m.hasMatch() && m.captured(5) == m.captured(1) && m.captured(6) == m.captured(3) &&
        m.captured(4) == opposite(m.captured(2)))
        return UniqueRatio{QStringLiteral("tan"), number(m.captured(1)), number(m.captured(3)),
                           m.captured(2)};
    m = tangent45.match(t);
    // Here a is supplied as 45, since it does not occur in the text: (1+ظا20)/(1-ظا20) becomes a =
    // 45, b = 20, sign "+", and so ظا 65°.
    if (m.hasMatch() && m.captured(4) == m.captured(2) && m.captured(3) == opposite(m.captured(1)))
        return UniqueRatio{QStringLiteral("tan"), 45.0, number(m.captured(2)), m.captured(1)};
    return std::nullopt;
}

trig::CompoundBoardRecord board_record(const UniqueRatio& r) {
    return {r.a, r.b, r.sign == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("−"),
            total_of(r), symbol_of(r.kind)};
}

// Every kind shares one sequence of cards; only the rule, the reason and the expression differ,
// and they are prepared first. The order and number of cards are tied to the positions in
// presentation_stages, so adding or moving a card means revisiting those numbers.
QList<MessageCard> solution_cards(const UniqueRatio& r, const QString& typed) {
    const bool sum = r.sign == QLatin1String("+");
    const QString symbol = sum ? QStringLiteral("+") : QStringLiteral("−");
    const QString name = symbol_of(r.kind);
    const QString A = deg(r.a);
    const QString B = deg(r.b);
    const QString T = deg(total_of(r));
    const QString sub = QStringLiteral("#86BFFF");
    const QString gold = QStringLiteral("#FFD54F");
    const QString text = QStringLiteral("#DCE7F7");

    QList<MessageCard> rule;
    QString reason;
    QString expression;
    if (r.kind == QLatin1String("sin")) {
        rule << message(QStringLiteral("جا أ جتا ب ") + symbol + QStringLiteral(" جتا أ جا ب = جا(أ ") +
                            symbol + QStringLiteral(" ب)"),
                        text, 17, false);
        // The reason names the sign actually typed: a difference is the rule of جا(أ − ب).
        reason = sum ? QStringLiteral(
                           "لماذا؟ الحد الأول يطابق «جا أ × جتا ب»، والحد الثاني يطابق «جتا أ × جا ب»، "
                           "وبينهما علامة جمع؛ إذن التعبير كله هو صورة قاعدة جا(أ + ب).")
                     : QStringLiteral(
                           "لماذا؟ الحد الأول يطابق «جا أ × جتا ب»، والحد الثاني يطابق «جتا أ × جا ب»، "
                           "وبينهما علامة طرح؛ إذن التعبير كله هو صورة قاعدة جا(أ − ب).");
        expression = QStringLiteral("جا ") + A + QStringLiteral(" × جتا ") + B + QStringLiteral(" ") +
                     symbol + QStringLiteral(" جتا ") + A + QStringLiteral(" × جا ") + B;
    } else if (r.kind == QLatin1String("cos")) {
        // The sign of the expanded form, opposite to the one inside the bracket: for a sum it
        // gives جتا أ جتا ب − جا أ جا ب = جتا(أ + ب). The expression card below uses it too.
        const QString o = sum ? QStringLiteral("−") : QStringLiteral("+");
        rule << message(QStringLiteral("جتا أ جتا ب ") + o + QStringLiteral(" جا أ جا ب = جتا(أ ") +
                            symbol + QStringLiteral(" ب)"),
                        text, 17, false);
        reason = QStringLiteral(
            "نطابق الحدين مع قاعدة جتا: جتا أ × جتا ب ثم جا أ × جا ب، وعلامة الجمع أو الطرح تحدد هل "
            "الناتج فرق أم مجموع زاويتين.");
        expression = QStringLiteral("جتا ") + A + QStringLiteral(" × جتا ") + B + QStringLiteral(" ") +
                     o + QStringLiteral(" جا ") + A + QStringLiteral(" × جا ") + B;
    } else {
        // The denominator's sign, opposite to the numerator's. The numerator and the bracket after
        // the equals sign both take symbol.
        const QString p = sum ? QStringLiteral("−") : QStringLiteral("+");
        MessageCard fraction;
        fraction.fraction = true;
        fraction.numerator = QStringLiteral("ظا أ ") + symbol + QStringLiteral(" ظا ب");
        fraction.denominator = QStringLiteral("1 ") + p + QStringLiteral(" ظا أ × ظا ب");
        // The tangent rule takes two cards, the fraction and its result, so every later card sits
        // one position further down than for sine and cosine.
        rule << fraction
             << message(QStringLiteral("= ظا(أ ") + symbol + QStringLiteral(" ب)"), text, 17, false);
        reason = QStringLiteral(
            "البسط يطابق ظا أ ± ظا ب والمقام يطابق 1 ∓ ظا أ × ظا ب؛ لذلك الكسر كله يساوي ظا(أ ± ب).");
        // The typed text is kept because the record cannot tell the two tangent shapes apart: a
        // short form starting with 1 is stored with a = 45, just like a typed ظا45.
        expression = typed.trimmed();
    }

    QList<MessageCard> cards;
    // For sine and cosine the title is at position 0, the rule at 2, the reason at 3, the angles
    // at 5 and the substitution heading at 6. For tangent the reason is at 4 and the angles at 6.
    cards << message(QStringLiteral("تحويل إلى نسبة مثلثية واحدة"), QStringLiteral("#4F8CFF"), 19, true)
          << message(QStringLiteral("القاعدة"), gold, 16, true) << rule
          << message(reason, sub, 14, false) << message(QStringLiteral("من السؤال"), gold, 16, true)
          << message(QStringLiteral("أ = ") + A + QStringLiteral("\nب = ") + B, text, 17, false)
          << message(QStringLiteral("كيف تم التعويض؟"), gold, 16, true)
          << message(QStringLiteral("لا نحسب جا ") + A + QStringLiteral(" أو جتا ") + B +
                         QStringLiteral(" كلًّا على حدة. نضع فقط أ = ") + A + QStringLiteral(" وب = ") +
                         B +
                         QStringLiteral(" في الطرف الأيمن من القاعدة؛ لأن طرفها الأيسر موجود أصلًا في "
                                        "السؤال."),
                     sub, 15, false)
          << message(QStringLiteral("إذن نعيد كتابة التعبير كله في صورة واحدة"), gold, 16, true)
          << message(expression, text, 17, false)
          << message(QStringLiteral("↳ هذه الصورة هي نفسها: ") + name + QStringLiteral("(") + A +
                         QStringLiteral(" ") + symbol + QStringLiteral(" ") + B + QStringLiteral(")"),
                     sub, 18, true)
          << message(QStringLiteral("وبتبسيط ما داخل القوس: ") + A + QStringLiteral(" ") + symbol +
                         QStringLiteral(" ") + B + QStringLiteral(" = ") + T,
                     text, 16, false)
          << message(QStringLiteral("إذن = ") + name + QStringLiteral(" ") + T, QStringLiteral("#69F0AE"),
                     21, true)
          << message(QStringLiteral("الإجابة"), gold, 16, true)
          << message(name + QStringLiteral(" ") + T, QStringLiteral("#69F0AE"), 23, true)
          << message(QStringLiteral("الفكرة العامة: عند ظهور نفس الحدود بترتيب القاعدة، لا نحتاج إلى "
                                    "حساب قيم منفصلة؛ نعيد كتابتها كنسبة واحدة مباشرة."),
                     QStringLiteral("#8FA3BD"), 13, false);
    return cards;
}

// Each last_card is an inclusive position in the list from solution_cards. For sine and cosine,
// stage 2 ends with the reason and stage 3 with the substitution heading; for tangent, stage 2
// ends with the second rule card and stage 3 with the angles. The 99 lies beyond the longest list
// of 17 cards, so the last stage reveals everything.
const QList<PresentationStage>& presentation_stages() {
    static const QList<PresentationStage> stages{
        {QStringLiteral("المرحلة 1 من 4 — نقرأ بنية التعبير"), 0},
        {QStringLiteral("المرحلة 2 من 4 — نطابق القاعدة"), 3},
        {QStringLiteral("المرحلة 3 من 4 — نعوّض الزوايا"), 6},
        {QStringLiteral("المرحلة 4 من 4 — نعلن النسبة النهائية"), 99},
    };
    return stages;
}

// Joins a part that depends on the kind to a shared text that names the angles, the rewritten
// bracket and the result. The sine part is chosen by sign, while the cosine and tangent parts are
// worded to fit both signs. The sign itself is spoken later as زائد or ناقص.
QString voice_sentence(const UniqueRatio& r) {
    const bool sum = r.sign == QLatin1String("+");
    QString match;
    if (r.kind == QLatin1String("sin"))
        match = sum ? QStringLiteral(
                          "نلاحظ أن الحد الأول هو جيبُ الألف في جيبِ تمامِ البَاء، وأن الحد الثاني هو "
                          "جيبُ تمامِ الألف في جيبِ البَاء. وبين الحدين علامة الجمع؛ إذن هذا هو الطرف "
                          "الأيسر من قاعدة جيبِ مجموعِ الألف والبَاء بالضبط.")
                    : QStringLiteral(
                          "نلاحظ أن الحد الأول هو جيبُ الألف في جيبِ تمامِ البَاء، وأن الحد الثاني هو "
                          "جيبُ تمامِ الألف في جيبِ البَاء. وبين الحدين علامة الطرح؛ إذن هذا هو الطرف "
                          "الأيسر من قاعدة جيبِ فرقِ الألف والبَاء بالضبط.");
    else if (r.kind == QLatin1String("cos"))
        match = QStringLiteral(
            "نطابق الحد الأول: جيبُ تمامِ الألف في جيبِ تمامِ البَاء، والحد الثاني: جيبُ الألف في "
            "جيبِ البَاء، ثم ننتبه إلى علامة الجمع أو الطرح قبل اختيار قاعدة جيب التمام المناسبة.");
    else
        match = QStringLiteral(
            "نطابق البسط والمقام مع قاعدة ظل مجموع أو فرق زاويتَي الألف والبَاء؛ لذلك نتعامل مع "
            "الكسر كله كوحدة واحدة.");
    const QString A = arabic_speech::int_to_arabic_words(r.a);
    const QString B = arabic_speech::int_to_arabic_words(r.b);
    const QString T = arabic_speech::int_to_arabic_words(total_of(r));
    const QString name = symbol_of(r.kind);
    return QStringLiteral("لنحلّ التعبير بهدوء، خطوةً خطوة. ") + match +
           QStringLiteral(" إذن نتعرّف على القاعدة قبل إجراء أي حساب. في هذا السؤال، ألف تساوي ") + A +
           QStringLiteral(" درجة، وباء تساوي ") + B +
           QStringLiteral(
               " درجة. والتعويض لا يعني أن نحسب الجيب أو جيب التمام لكل زاوية على حدة؛ بل نستبدل "
               "الألف والبَاء بالزاويتين داخل القاعدة نفسها. فتتحول العبارة كاملةً إلى ") +
           name + QStringLiteral(" للقوس ") + A + QStringLiteral(" ") +
           (sum ? QStringLiteral("زائد") : QStringLiteral("ناقص")) + QStringLiteral(" ") + B +
           QStringLiteral(". والآن نبسط الزاويتين داخل القوس، فنحصل على ") + T +
           QStringLiteral(" درجة. وعليه، تكون الإجابة النهائية: ") + name + QStringLiteral(" ") + T +
           QStringLiteral(" درجة.");
}

MessageCard welcome_card() {
    return message(QStringLiteral("اكتب تعبيرًا أو اختر مثالًا. يدعم ترتيب العوامل والمسافات والدرجات."),
                   QStringLiteral("#8FA3BD"), 15, false);
}

// For text that parse_unique_ratio turns down, be it for unbalanced brackets, another shape or
// repeated angles that differ.
MessageCard unrecognised_card() {
    return message(QStringLiteral("لم أتعرف إلى البنية. اكتب مثلًا: جا15 جتا24 + جتا15 جا24، أو "
                                  "(1+ظا20)/(1-ظا20)."),
                   QStringLiteral("#FF8A65"), 15, true);
}

// For text that was read as an identity but has an angle outside the lesson's bound; the bound
// itself is tested by the caller, not by the parser.
MessageCard bound_card() {
    return message(trig::angle_bound_message(), QStringLiteral("#FF8A65"), 15, true);
}

}  // namespace qirvano::unique_ratios
