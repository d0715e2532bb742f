// Reading the two questions of the ratios lesson and writing their cards.
#include "lessons/trig_ratios/ratio_lessons.h"

#include <QRegularExpression>
#include <cmath>

#include "core/text_helpers.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/typed_text.h"
#include "lessons/trig_ratios/ratio_tables.h"

namespace qirvano::trig_ratios {

namespace {

// Turns typed text into a RatioLesson or a red message. angle_lesson and ratio_lesson take the
// same path: normalise the text, match it, refuse an angle outside the bounds, then work out the
// basic angle and write the cards in the order they are revealed. ratio_lesson also takes the
// reference angle and the ratio's values from ratio_tables, and its wording depends on the sign of
// the angle and on where the ray ends. A reading holds either a lesson with an empty error or no
// lesson and a message. The plain numbers travel with the cards for the sketch.
QString deg(double v) { return _number(v) + QStringLiteral("°"); }

// Replaces every hyphen with U+2212, so it is meant for number texts only: "-160" becomes "−160".
// The argument is a copy, and the caller's string keeps its hyphen.
QString with_minus_sign(QString s) { return s.replace(u'-', QChar(0x2212)); }

// Where the terminal ray lies, as the cards say it: "في الربع الثاني" or, on an axis, "على
// أحد المحاور" (there is no quadrant called أحد المحاور).
QString place_of(double basic) {
    if (on_axis(basic)) return QStringLiteral("على أحد المحاور");
    return QStringLiteral("في الربع ") + quadrant_name(basic);
}

// The sign of the value in the two sentence forms the cards use (after وقيمة … and after
// تكون قيمة …): a zero or an undefined value is neither positive nor negative.
struct SignWords {
    QString plain;
    QString after_kana;
};

SignWords sign_words(const QString& final_value) {
    // The last return calls whatever is left positive, so the undefined marker, the negatives and
    // zero must all be picked out before it. Both minus characters count as negative, because
    // _number writes a hyphen while ratio_value puts U+2212 before an exact value.
    if (final_value == undefined_marker()) return {final_value, final_value};
    if (final_value.startsWith(u'-') || final_value.startsWith(QChar(0x2212)))
        return {QStringLiteral("سالبة"), QStringLiteral("سالبة")};
    if (final_value == QLatin1String("0")) return {QStringLiteral("صفر"), QStringLiteral("صفرًا")};
    return {QStringLiteral("موجبة"), QStringLiteral("موجبة")};
}

// How far a negative angle's ray lies from the horizontal axis its reference angle is
// measured from: still ahead on the clockwise turn (-160 reaches 180), passed (-200 went
// beyond 180), or the positive axis it never left (-70).
QString negative_remainder_card(double given, double ref) {
    const double axis = nearest_half_turn(given);
    const QString F = deg(ref);
    const QString X = deg(std::fabs(axis));
    // Both angles are signed, so on a clockwise turn the smaller number lies further ahead. For
    // -160 the axis -180 is smaller and 20° remain; for -200 it is larger, which leads to the last
    // return, passed by 20°. Equality must be tested before the case of axis 0.
    if (axis < given)
        return QStringLiteral("يتبقى ") + F + QStringLiteral(" حتى نصل إلى ") + X +
               QStringLiteral(" مع اتجاه عقارب الساعة، فتظهر الزاوية الأساسية.");
    if (axis == given)
        return QStringLiteral("الشعاع يقع على المحور السيني نفسه، فالزاوية الأساسية = 0°.");
    if (axis == 0)
        return QStringLiteral("يبعد الشعاع ") + F +
               QStringLiteral(" عن المحور السيني الموجب، فنرجع ") + F +
               QStringLiteral(" عكس اتجاه عقارب الساعة حتى نصل إليه، فتظهر الزاوية الأساسية.");
    return QStringLiteral("تجاوزنا ") + X + QStringLiteral(" بمقدار ") + F +
           QStringLiteral("، فنرجع ") + F +
           QStringLiteral(" عكس اتجاه عقارب الساعة إليها، فتظهر الزاوية الأساسية.");
}

// A finite decimal with an optional sign and exponent, digits of any script.
std::optional<double> read_angle(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString t = text::western_digits(text);
    if (!number.match(t).hasMatch()) return std::nullopt;
    // Past the range of a double this gives infinity (or 0), which the bound then refuses.
    return t.toDouble();
}

QStringList motion_lines(double A, double B) {
    if (A >= 0 && A < 360)
        return {QStringLiteral("نبدأ من 0° على المحور السيني الموجب وندور عكس اتجاه عقارب الساعة."),
                QStringLiteral("نصل مباشرة إلى القياس المعطى لأنه يقع داخل الدورة الأولى.")};
    if (A >= 360) {
        // T is the number of whole turns, R the rest and W the degrees those turns make up. 780
        // gives T = 2, R = 60 and W = 720, so the card reads 720° + 60° = 780°. An exact multiple
        // such as 360 leaves R = 0.
        const double T = std::floor(A / 360);
        const double R = A - 360 * T;
        const double W = 360 * T;
        const QString turns =
            T == 1 ? QStringLiteral("نكمل دورة كاملة مقدارها 360°.")
                   : QStringLiteral("نكمل ") + _number(T) +
                         QStringLiteral(" دورات كاملة، مقدار كل دورة 360°.");
        return {QStringLiteral("نبدأ من 0° وندور عكس اتجاه عقارب الساعة. ") + turns,
                QStringLiteral("بعد إكمال الدورة نتابع ") + deg(R) + QStringLiteral(" حتى نصل إلى ") +
                    deg(A) + QStringLiteral("، لأن ") + deg(W) + QStringLiteral(" + ") + deg(R) +
                    QStringLiteral(" = ") + deg(A) + QStringLiteral("."),
                QStringLiteral("إذن نقطة نهاية ") + deg(A) + QStringLiteral(" هي نفسها نقطة نهاية ") +
                    deg(R) + QStringLiteral(".")};
    }
    // M is the size of the turn without its sign. For -70 the cards turn 70° clockwise and then
    // read the same end point as 290°, which is 360 - 70.
    const QString M = deg(std::fabs(A));
    return {QStringLiteral("الزاوية سالبة، لذا نبدأ من 0° وندور مع اتجاه عقارب الساعة مقدار ") + M +
                QStringLiteral(" حتى نصل إلى ") + deg(A) + QStringLiteral("."),
            QStringLiteral("هذه نقطة النهاية نفسها تُقرأ بالدوران الموجب عند ") + deg(B) +
                QStringLiteral(": نكمل دورة مقدارها 360° ثم نأخذ الفرق عن ") + M +
                QStringLiteral("، فتكون ") + deg(B) + QStringLiteral("."),
            QStringLiteral("إذن الشعاع عند ") + deg(A) + QStringLiteral(" والشعاع عند ") + deg(B) +
                QStringLiteral(" متطابقان تمامًا على الدائرة.")};
}

bool has_table_entry(const QString& key, double ref) {
    // This is the same relative test ratio_value uses before it looks in the table, and the two
    // must agree, or a table value would be shown as an approximation. A pole such as tan 90 also
    // counts as an entry, because exact_value returns the undefined marker there and not an empty
    // optional.
    const double whole = std::nearbyint(ref);
    if (std::fabs(ref - whole) > 1e-9 * std::max(std::fabs(ref), std::fabs(whole))) return false;
    return exact_value(key, static_cast<int>(whole)).has_value();
}

}  // namespace

QString angle_reading_message() { return QStringLiteral("اكتب قياس زاوية صحيحًا، مثل: 420 أو -70."); }

QString ratio_reading_message() {
    return QStringLiteral("اكتب النسبة هكذا: جا 210 أو جتا 142 أو ظتا 230.");
}

LessonReading angle_lesson(const QString& typed) {
    // _western comes before the match because read_angle's pattern knows only the hyphen as a
    // minus. The degree sign is dropped, so "560°" reads as 560.
    const std::optional<double> read =
        read_angle(_western(trig::typed_text(typed)).remove(QStringLiteral("°")).trimmed());
    if (!read || std::isnan(*read)) return {std::nullopt, angle_reading_message()};
    if (!trig::angle_in_bounds(*read)) return {std::nullopt, trig::angle_bound_message()};
    const double A = *read;
    const double B = principal_angle(A);
    RatioLesson l;
    l.title = QStringLiteral("إيجاد الزاوية الأساسية");
    l.cards << QStringLiteral("الزاوية المعطاة: ") + deg(A) + QStringLiteral(".");
    // Appending a list adds its lines as separate cards. motion_lines gives two for an angle
    // within the first turn and three otherwise, so the lesson has five or six cards.
    l.cards << motion_lines(A, B);
    l.cards << QStringLiteral("الزاوية الأساسية = ") + deg(B) + QStringLiteral(".");
    l.cards << QStringLiteral("موقعها: ") + quadrant(B) + QStringLiteral(".");
    l.result = deg(B);
    l.kind = SketchKind::Angle;
    l.given = A;
    l.basic = B;
    return {l, QString()};
}

LessonReading ratio_lesson(const QString& typed) {
    // Built on the first call and kept. The text must be one name followed by one number and
    // nothing else. The number is stricter than in read_angle: "210.", ".5" and an exponent are
    // refused.
    static const QRegularExpression pattern = [] {
        QStringList names;
        for (const QString& n : names_longest_first()) names << QRegularExpression::escape(n);
        return text::unicode_regex(QStringLiteral("^\\s*(") + names.join(u'|') +
                                   QStringLiteral(")\\s*\\(?\\s*([+-]?\\d+(?:\\.\\d+)?)\\s*\\)?\\s*$"));
    }();
    // The degree sign becomes a blank and is not simply removed, so that digits on its two sides
    // cannot join: "2°10" turns into "2 10" and fails the match, where removal would give 210.
    const QString text = _western(trig::typed_text(typed))
                             .replace(QStringLiteral("°"), QStringLiteral(" "))
                             .trimmed();
    // The pattern makes each bracket optional on its own, so it would accept an opening one
    // without its partner. The balance is therefore checked separately.
    if (!trig::brackets_balanced(text)) return {std::nullopt, ratio_reading_message()};
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return {std::nullopt, ratio_reading_message()};
    const double A = text::western_digits(m.captured(2)).toDouble();
    if (!trig::angle_in_bounds(A)) return {std::nullopt, trig::angle_bound_message()};
    // The optional is read without a test because every name in the pattern also stands in
    // ratio_names. A name added to names_longest_first alone would make this read an empty
    // optional.
    const RatioName name = *ratio_named(m.captured(1));
    // The cards use the short symbol whichever spelling was typed: جيب تمام 60 is written with
    // جتا.
    const QString& S = name.symbol;

    const RatioValue value = ratio_value(name.key, A);
    const double B = principal_angle(A);
    const double F = reference_angle(A);
    const RatioValue ref = ratio_value(name.key, F);
    // The cards prefer the decimal over the exact form. The decimal is empty for an undefined
    // value, and then the marker itself is shown. For جا 210 final_value is "-0.5", while V, taken
    // at the reference angle 30, is "0.5".
    const QString final_value = value.decimal.isEmpty() ? value.value : value.decimal;
    const QString V = ref.decimal.isEmpty() ? ref.value : ref.decimal;
    const SignWords sign = sign_words(final_value);
    const bool negative = sign.plain == QStringLiteral("سالبة");
    // The minus before the ratio of the reference angle comes from the sign of the computed value,
    // not from a quadrant rule: جا 210 is negative, so the card reads −جا 30°.
    const QString relation = negative ? QStringLiteral("−") : QString();

    const QString G = with_minus_sign(_number(A));
    const QString given_ratio = S + QStringLiteral("(") + G + QStringLiteral("°)");
    const QString reference_ratio = relation + S + QStringLiteral(" ") + deg(F);
    QString final_display = with_minus_sign(final_value);
    QString result;
    if (has_table_entry(name.key, F)) {
        result = given_ratio + QStringLiteral(" = ") + final_display;
    } else {
        // Outside the table the value always shows four decimals, so the zeros _number has cut off
        // are put back. For جا -160 the reference is 20 and "-0.342" becomes "−0.3420", the
        // spelling that the narration's rewrites look for.
        final_display = with_minus_sign(QString::number(final_value.toDouble(), 'f', 4));
        result = given_ratio + QStringLiteral(" = ") + reference_ratio + QStringLiteral(" ≈ ") +
                 final_display;
    }

    const QString place = place_of(B);
    RatioLesson l;
    l.title = QStringLiteral("إيجاد قيمة النسبة المثلثية");
    // A negative angle gets six cards, any other nine. AngleSketch::reveal works with the same
    // card index, so a card added, removed or moved here also changes which step of the drawing
    // goes with it.
    if (A < 0) {
        const QString M = _number(std::fabs(A));
        const double absA = std::fabs(A);
        QString calc;
        // Each range leaves out its ends. -160 gives 180 - 160 = 20, -200 gives 200 - 180 = 20 and
        // -300 gives 360 - 300 = 60. Angles on an axis, up to 90° in size or beyond a full turn
        // have no subtraction to show and only state the result.
        if (absA > 90 && absA < 180)
            calc = QStringLiteral("قياس الزاوية الأساسية = 180° − ") + M + QStringLiteral("° = ") +
                   deg(F) + QStringLiteral(".");
        else if (absA > 180 && absA < 270)
            calc = QStringLiteral("قياس الزاوية الأساسية = ") + M + QStringLiteral("° − 180° = ") +
                   deg(F) + QStringLiteral(".");
        else if (absA > 270 && absA < 360)
            calc = QStringLiteral("قياس الزاوية الأساسية = 360° − ") + M + QStringLiteral("° = ") +
                   deg(F) + QStringLiteral(".");
        else
            calc = QStringLiteral("قياس الزاوية الأساسية = ") + deg(F) + QStringLiteral(".");
        l.cards << QStringLiteral("قياس الزاوية المعطاة = ") + G + QStringLiteral("°.")
                << QStringLiteral("نبدأ من المحور السيني الموجب وندور مع اتجاه عقارب الساعة ") + M +
                       QStringLiteral("° حتى نصل إلى ") + G + QStringLiteral("°.")
                << negative_remainder_card(A, F)
                << QStringLiteral("إذن الزاوية تقع ") + place + QStringLiteral("، وقيمة ") + S +
                       QStringLiteral(" ") + sign.plain + QStringLiteral(".")
                << calc
                << QStringLiteral("إذن: ") + given_ratio + QStringLiteral(" = ") + reference_ratio +
                       QStringLiteral(" = ") + final_display + QStringLiteral(".");
    } else {
        QString split;
        QString travel;
        // From here the cards speak of B, so whole turns are already gone: 570 is explained as
        // 210°. The required ratio on the first card still shows the typed angle.
        const QString Bd = deg(B);
        const QString Fd = deg(F);
        // The axis test has to come first. The ranges below are strict, so 0°, 90°, 180° and 270°
        // would otherwise fall through to the last branch and be called acute.
        if (on_axis(B)) {
            // 90°, 180° and 270° are no acute angles: say where the ray stands.
            split = Bd + QStringLiteral(" تقع على أحد المحاور.");
            travel = QStringLiteral("ندور مباشرة إلى ") + Bd + QStringLiteral(".");
        } else if (B > 90 && B < 180) {
            // The three ranges trace as 150 = 180 - 30, 210 = 180 + 30 and 330 = 360 - 30. split
            // states the sum and travel tells the same thing as a movement, so both must change
            // together.
            split = Bd + QStringLiteral(" = 180° − ") + Fd;
            travel = QStringLiteral("نصل أولًا إلى 180°، ثم نرجع ") + Fd + QStringLiteral(" حتى نصل إلى ") +
                     Bd + QStringLiteral(".");
        } else if (B > 180 && B < 270) {
            split = Bd + QStringLiteral(" = 180° + ") + Fd;
            travel = QStringLiteral("نصل أولًا إلى 180°، ثم نكمل ") + Fd +
                     QStringLiteral(" إضافية حتى نصل إلى ") + Bd + QStringLiteral(".");
        } else if (B > 270 && B < 360) {
            split = Bd + QStringLiteral(" = 360° − ") + Fd;
            travel = QStringLiteral("نصل أولًا إلى 360°، ثم نرجع ") + Fd + QStringLiteral(" حتى نصل إلى ") +
                     Bd + QStringLiteral(".");
        } else {
            split = Bd + QStringLiteral(" هي زاوية حادة مباشرة.");
            travel = QStringLiteral("ندور مباشرة إلى ") + Bd + QStringLiteral(" داخل الربع الأول.");
        }
        // The eighth card ties the asked ratio to the reference ratio with its sign, and the ninth
        // gives the value at the reference angle without it. For جا 210 that is −جا 30° and then
        // 0.5; the signed value stands in the result.
        l.cards << QStringLiteral("المطلوب: ") + given_ratio + QStringLiteral(".")
                << QStringLiteral("نبدأ من المحور السيني الموجب، ثم ندور عكس اتجاه عقارب الساعة بمقدار ") +
                       Bd + QStringLiteral(".")
                << split << travel
                << QStringLiteral("وبذلك تقع الزاوية ") + place + QStringLiteral(".")
                << QStringLiteral("الزاوية الأساسية = ") + Fd + QStringLiteral(".")
                << place + QStringLiteral(" تكون قيمة ") + S + QStringLiteral(" ") + sign.after_kana +
                       QStringLiteral(".")
                << QStringLiteral("إذن: ") + given_ratio + QStringLiteral(" = ") + reference_ratio +
                       QStringLiteral(".")
                << QStringLiteral("وبما أن: ") + S + QStringLiteral(" ") + Fd + QStringLiteral(" = ") +
                       V + QStringLiteral(".");
    }
    l.result = result;
    l.kind = SketchKind::Ratio;
    l.given = A;
    l.basic = B;
    l.reference = F;
    return {l, QString()};
}

}  // namespace qirvano::trig_ratios
