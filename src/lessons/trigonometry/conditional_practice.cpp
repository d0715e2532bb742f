// Reading, solving, explaining and narrating one angle-from-conditions question.
#include "lessons/trigonometry/conditional_practice.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trig_common/typed_text.h"
#include "lessons/trigonometry/trig_number_words.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Turns the three typed fields into one solved question and derives from it what the window shows,
// draws and speaks. Reading throws a ValueError with a message fit for display on bad input or
// when no angle qualifies, so a result returned by it holds at least one answer. The written and
// spoken texts choose their wording by the same variant, and the board record uses the same
// quadrants as the texts. Narration sentences and step-line counts both follow the window's five
// phases. ratio_key takes any word other than the cosine and tangent ones as sine, so it must be
// given a word the patterns have matched.
TrigFunc ratio_key(const QString& word) {
    if (word == QStringLiteral("جتا")) return TrigFunc::cos;
    if (word == QStringLiteral("ظا")) return TrigFunc::tan;
    return TrigFunc::sin;
}

QString bound_text(double v) { return short_form(v); }

// The joiner goes only between parts, so a single answer is written without "or", and each angle
// carries its own degree sign.
QString answer_text(const QList<double>& answers) {
    QStringList parts;
    for (double a : answers) parts << angle_decimals(a) + QStringLiteral("°");
    return parts.join(QStringLiteral(" أو "));
}

// The spoken counterpart of answer_text, with the numbers and the unit in words for the voice.
QString spoken_answers(const QList<double>& answers) {
    QStringList parts;
    for (double a : answers) parts << degree_to_arabic(a) + QStringLiteral(" دَرَجَة");
    return parts.join(QStringLiteral(" أَوْ "));
}

QString bold(const QString& html) { return QStringLiteral("<b>") + html + QStringLiteral("</b>"); }

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The position in the array is the index that _load_sample receives.
const std::array<ConditionalSample, 4>& CONDITIONAL_SAMPLES() {
    // The last sample goes past a full turn: the reference angle of 0.3567 is about 69.1°, a
    // positive cosine and sine select the first quadrant, and between 180 and 540 that gives
    // 429.1°.
    static const std::array<ConditionalSample, 4> samples{{
        {QStringLiteral("جا = 0.5"), QStringLiteral("0 < θ < 360"), QStringLiteral("جتا موجب")},
        {QStringLiteral("ظا = +√3"), QStringLiteral("0 < θ < 360"), QStringLiteral("جا سالب")},
        {QStringLiteral("جا = -0.7660"), QStringLiteral("180 < θ < 360"),
         QStringLiteral("جتا سالب")},
        {QStringLiteral("جتا = 0.3567"), QStringLiteral("180 < θ < 540"),
         QStringLiteral("جا موجب")},
    }};
    return samples;
}

// Four letters, as many as there are samples. A fifth sample would need another letter here and a
// higher limit in _load_sample.
const std::array<QString, 4>& SAMPLE_LETTERS() {
    static const std::array<QString, 4> letters{QStringLiteral("أ"), QStringLiteral("ب"),
                                                QStringLiteral("ج"), QStringLiteral("د")};
    return letters;
}

QString conditional_format_message() {
    return QStringLiteral("اكتب: جا = 0.5  |  0 < 360  |  جتا موجب (والشرط الإضافي اختياري)");
}

QString conditional_empty_message() {
    return QStringLiteral("لا توجد زاوية تحقق جميع الشروط في هذه الفترة.");
}

// Returns nullopt for whatever is neither a decimal nor ±√3, such as √2 or 1/2; the caller turns
// that into its own message. The range for sine and cosine is not checked here but in the solver.
std::optional<double> read_practice_value(const QString& text) {
    QString s = typed_text(text);
    // The typographic minus becomes a hyphen and the blanks go, so that "− 0.5" reads as "-0.5",
    // the form that the comparisons and the pattern below know.
    s.replace(QChar(0x2212), QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    // The root is computed, not typed as a rounded decimal: a tangent of √3 leads to 60°, while
    // 1.73 would give about 59.97°.
    if (s == QStringLiteral("√3") || s == QStringLiteral("+√3")) return std::sqrt(3.0);
    if (s == QStringLiteral("-√3")) return -std::sqrt(3.0);
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:[0-9٠-٩۰-۹]+(?:\\.[0-9٠-٩۰-۹]*)?|\\.[0-9٠-٩۰-۹]+)$"));
    if (!decimal.match(s).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = text::western_digits(s).toDouble(&ok);
    // A long enough run of digits passes the pattern and still does not fit a double; it counts as
    // unreadable.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The first check that fails decides the message: the format of the three fields, then the value,
// then the solver's own checks of interval and range, and last an empty result. All of them leave
// as ValueError, which the window catches.
ConditionalSolved solve_conditional_fields(const QString& equation, const QString& interval,
                                           const QString& condition) {
    // The value is captured as loose text without its outer blanks. An equation ending in "= abc"
    // therefore passes this form and fails later with the message about the value.
    static const QRegularExpression equation_form =
        text::unicode_regex(QStringLiteral("^\\s*(جتا|جا|ظا)\\s*θ?\\s*=\\s*(.+?)\\s*$"));
    // Looks for numbers only and ignores the signs and letters between them; a plus or minus
    // directly before the digits belongs to the number.
    static const QRegularExpression number =
        text::unicode_regex(QStringLiteral("[+-]?\\d+(?:\\.\\d+)?"));
    static const QRegularExpression condition_form = text::unicode_regex(
        QStringLiteral("^\\s*(?:و\\s*)?(جتا|جا|ظا)\\s*(?:θ|س)?\\s*(موجب|سالبة|سالب)\\s*$"));

    QString eq_text = typed_text(equation);
    if (!brackets_balanced(eq_text)) throw ValueError(conditional_format_message());
    // The angle may be typed with either letter; after this step the equation pattern has to know
    // only θ.
    eq_text.replace(QStringLiteral("س"), QStringLiteral("θ"));
    const QRegularExpressionMatch eq = equation_form.match(eq_text);

    // "1e3" is one bound, and "1e999" none: never the two numbers 1 and 999.
    const std::optional<QString> interval_text =
        math_text::expand_exponent_forms(math_text::western_number_text(interval));
    if (!interval_text) throw ValueError(conditional_format_message());
    // Gathers every number found, so that the check below can refuse one bound as well as three.
    // "0 < θ < 360" gives exactly 0 and 360.
    QList<double> bounds;
    for (auto it = number.globalMatch(*interval_text); it.hasNext();)
        bounds << text::western_digits(it.next().captured(0)).toDouble();

    const QString cond_text = typed_text(condition);
    const QRegularExpressionMatch cond = condition_form.match(cond_text);
    // Only an empty condition may miss its pattern, since the field is optional; other text that
    // does not match is a format error and is not silently dropped.
    if (!eq.hasMatch() || bounds.size() != 2 || (!cond_text.isEmpty() && !cond.hasMatch()))
        throw ValueError(conditional_format_message());

    ConditionalQuestion q;
    q.ratio_word = eq.captured(1);
    q.func = ratio_key(q.ratio_word);
    q.value_text = eq.captured(2).trimmed();
    const auto value = read_practice_value(q.value_text);
    if (!value) throw ValueError(value_unreadable_message());
    q.value = *value;
    // The bounds keep the order in which they were typed: 360 followed by 0 reaches the solver
    // that way and is refused there.
    q.lower = bounds[0];
    q.upper = bounds[1];
    // other is set only here. Left empty, it tells the solver and conditional_variant that no
    // condition was given.
    if (!cond_text.isEmpty()) {
        q.other_word = cond.captured(1);
        q.other = ratio_key(q.other_word);
        q.sign = cond.captured(2) == QStringLiteral("موجب") ? sign_positive() : sign_negative();
    }

    const ConditionalAnswer r =
        solve_conditional_angle(q.func, q.value, q.lower, q.upper, q.other, q.sign);
    // An empty result becomes an error, as with sine = 0.5 between 200 and 300, where 30°, 150°
    // and 390° all lie outside. Later code relies on this when it reads answers[0].
    if (r.answers.isEmpty()) throw ValueError(conditional_empty_message());
    return {q, r.theta, r.answers};
}

// A condition decides first, whatever the answers are. Without one, sine = 0.5 between 0 and 360
// gives 30 and 150 and is a sine pair; between 360 and 720 the answers are 390 and 510, so the
// same equation is general. Sine = 1 is general too, having the single answer 90 in one turn.
ConditionalVariant conditional_variant(const ConditionalSolved& s) {
    if (s.question.other) return ConditionalVariant::with_condition;
    // The walk-through draws θ in the first quadrant and 180° − θ in the second, so it fits
    // only when those two are the answers.
    if (s.question.func == TrigFunc::sin && s.question.value > 0 && s.answers.size() == 2 &&
        std::fabs(s.answers[0] - s.theta) < 0.001 &&
        std::fabs(s.answers[1] - (180 - s.theta)) < 0.001)
        return ConditionalVariant::sine_pair;
    return ConditionalVariant::general;
}

// Lists each quadrant once, in the order in which the answers first reach it. A tangent of √3
// between 0 and 720 has the answers 60, 240, 420 and 600 and gives 1, 3.
QList<int> answer_quadrants(const ConditionalSolved& s) {
    QList<int> out;
    for (double a : s.answers) {
        const int q = conditional_quadrant(a);
        if (!out.contains(q)) out << q;
    }
    return out;
}

// Steps 1 and 2 are the same for every question, the variant supplies steps 3 and 4, and the boxed
// solution closes the text. The outer div opened at the start is closed together with the box.
QString conditional_explanation_html(const ConditionalSolved& s) {
    const ConditionalQuestion& q = s.question;
    const QString lower = bound_text(q.lower);
    const QString upper = bound_text(q.upper);
    const QString answers = answer_text(s.answers);
    const QString value_sign = q.value >= 0 ? QStringLiteral("موجبة") : QStringLiteral("سالبة");
    QStringList quads;
    for (int quadrant : answer_quadrants(s))
        quads << QStringLiteral("الربع ") + QString::number(quadrant);

    QString html = QStringLiteral(
        "<div dir=\"rtl\" style=\"text-align:center; line-height:190%;\">"
        "<h3 style=\"color:#4F8CFF;\">إيجاد الزاوية حسب الشروط</h3>");
    html += QStringLiteral("<p>") + bold(QStringLiteral("1.")) + QStringLiteral(" ") +
            q.ratio_word + QStringLiteral(" = ") + text::html_escape(q.value_text) +
            QStringLiteral("، ومن الآلة الحاسبة: الزاوية المرجعية = ") + angle_decimals(s.theta) +
            QStringLiteral("°.</p>");
    html += QStringLiteral("<p>") + bold(QStringLiteral("2.")) + QStringLiteral(" الفترة: بين ") +
            lower + QStringLiteral("° و") + upper + QStringLiteral("°");
    // The paragraph is still open here, so the condition joins the interval's sentence and the
    // full stop follows either way.
    if (q.other) html += QStringLiteral("، والشرط: ") + q.other_word + QStringLiteral(" ") + q.sign;
    html += QStringLiteral(".</p>");

    switch (conditional_variant(s)) {
        case ConditionalVariant::sine_pair:
            html += QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
                    QStringLiteral(" الجيب موجب في الربعين الأول والثاني؛ لذلك نرسم أولًا θ = ") +
                    angle_decimals(s.answers[0]) + QStringLiteral("° في الربع الأول.</p>");
            // The subtraction is written out from the reference angle, as in 180° − 30° = 150°.
            // Reading answers[1] relies on the variant, which requires exactly two answers.
            html += QStringLiteral("<p>") + bold(QStringLiteral("4.")) +
                    QStringLiteral(" ثم نرسم الزاوية المناظرة: θ = 180° − ") +
                    angle_decimals(s.theta) + QStringLiteral("° = ") + angle_decimals(s.answers[1]) +
                    QStringLiteral("° في الربع الثاني.</p>");
            break;
        case ConditionalVariant::with_condition:
            html += QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
                    QStringLiteral(" بما أن ") + q.ratio_word + QStringLiteral(" ") + value_sign +
                    QStringLiteral("، و") + q.other_word + QStringLiteral(" ") + q.sign +
                    QStringLiteral("؛ فإن الربع الذي يحقق الإشارتين هو: ") +
                    quads.join(QStringLiteral("، ")) + QStringLiteral(".</p>");
            html += QStringLiteral("<p>") + bold(QStringLiteral("4.")) + QStringLiteral(" نرسم ") +
                    answers + QStringLiteral(" ونتحقق أنه يقع داخل الفترة بين ") + lower +
                    QStringLiteral("° و") + upper + QStringLiteral("°.</p>");
            break;
        case ConditionalVariant::general:
            // With sine = 1 between 0 and 360 the answer is 90°, which conditional_quadrant would
            // count as second; naming the axes avoids that wording.
            if (std::all_of(s.answers.begin(), s.answers.end(), on_an_axis))
                // 90° or 180° lies in no quadrant, and a value of 0 is neither sign.
                html += QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
                        QStringLiteral(" بما أن ") + q.ratio_word + QStringLiteral(" = ") +
                        text::html_escape(q.value_text) +
                        QStringLiteral("، تقع الزوايا على محاور الدائرة، على الحدود بين الأرباع "
                                       "لا داخلها.</p>");
            else
                html += QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
                        QStringLiteral(" بما أن ") + q.ratio_word + QStringLiteral(" ") +
                        value_sign + QStringLiteral("، نحدد الأرباع التي تقع فيها الزوايا: ") +
                        quads.join(QStringLiteral("، ")) + QStringLiteral(".</p>");
            html += QStringLiteral("<p>") + bold(QStringLiteral("4.")) + QStringLiteral(" نرسم ") +
                    answers + QStringLiteral(" ونتحقق أنها تقع داخل الفترة بين ") + lower +
                    QStringLiteral("° و") + upper + QStringLiteral("°.</p>");
            break;
    }
    html += QStringLiteral(
                "<div style=\"border:2px solid #69F0AE; border-radius:10px; padding:10px; "
                "color:#69F0AE; font-size:18px; font-weight:900; text-align:center;\">الحل: ") +
            answers + QStringLiteral("</div></div>");
    return html;
}

// Passes the question to the board as an equation with one value and marks it as conditional. The
// reference angle is that of the value's magnitude, so it does not show the sign.
TrigEquation conditional_board_record(const ConditionalSolved& s) {
    TrigEquation eq;
    eq.input = s.question.ratio_word + QStringLiteral(" = ") + s.question.value_text;
    eq.func = s.question.func;
    eq.arg = QString();
    eq.scale = 1;
    eq.values = {s.question.value};
    eq.ref = s.theta;
    eq.conditional = true;
    QList<int> quads = answer_quadrants(s);
    // Ascending here, while the explanation keeps the order of the answers: cosine = 0.3567
    // between 180 and 540 without a condition gives 290.9° and 429.1°, so quadrants 4, 1 become 1,
    // 4.
    std::sort(quads.begin(), quads.end());
    eq.conditional_quadrants = quads;
    return eq;
}

// One record for each answer, in the same order. The angle is not reduced to one turn: 429.1°
// stays as it is and is recorded with quadrant 1. A value of 0 goes with the positive ones.
QList<TrigSolution> conditional_answer_records(const ConditionalSolved& s) {
    QList<TrigSolution> out;
    for (double a : s.answers) {
        const int q = conditional_quadrant(a);
        out.append({a, {q}, s.question.value >= 0, q, QString()});
    }
    return out;
}

// Gives five sentences in each variant, because the window shows phase i + 1 with sentence i; a
// sentence added or dropped would shift the drawing against the voice. Without answers the list is
// empty and the window starts no narration.
QStringList conditional_voice_lines(const ConditionalSolved& s) {
    if (s.answers.isEmpty()) return {};
    const ConditionalQuestion& q = s.question;
    const QString f = func_spoken(q.func);
    const QString r = degree_to_arabic(s.theta);
    const QString v = number_to_arabic(q.value);
    // The inverse is spoken with the magnitude because theta is the reference angle: for −0.7660
    // the voice takes the inverse of 0.7660 and names about 50°, while the first sentence keeps
    // the sign.
    const QString abs_v = number_to_arabic(std::fabs(q.value));
    const QString l = degree_to_arabic(q.lower);
    const QString u = degree_to_arabic(q.upper);
    const QString a = spoken_answers(s.answers);
    const QString g = q.value >= 0 ? QStringLiteral("مُوجَبَة") : QStringLiteral("سَالِبَة");
    const ConditionalVariant variant = conditional_variant(s);

    // The signed value can be spoken with the inverse here, since this variant requires a value
    // above 0. For 0.5 the fourth sentence says 180 minus 30 gives 150.
    if (variant == ConditionalVariant::sine_pair) {
        return {
            QStringLiteral("الْمَرْحَلَةُ الأُولَى. نريد إيجاد جميع قيم ثِيتَا بين ") + l +
                QStringLiteral(" و") + u + QStringLiteral(" درجة. المعطى هو: جَا ثِيتَا يساوي ") + v +
                QStringLiteral("."),
            QStringLiteral("نحسب جَا إِنْفِرْس للقيمة ") + v + QStringLiteral(". جَا إِنْفِرْس ") + v +
                QStringLiteral(" يساوي ") + r + QStringLiteral(" درجة، إذن الزاوية الأساسية هي ") +
                r + QStringLiteral(" درجة."),
            QStringLiteral(
                "الْمَرْحَلَةُ الثَّالِثَةُ. الجِيب موجب في الربع الأول والربع الثاني. "
                "نبدأ من المحور السيني الموجب، ونرسم الحل الأول في الربع الأول: ثِيتَا يساوي ") +
                degree_to_arabic(s.answers[0]) + QStringLiteral(" درجة."),
            QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. ثم نرسم الزاوية المناظرة في الربع الثاني: مئة "
                           "وثمانون درجة ناقص ") +
                r + QStringLiteral(" درجة، يساوي ") + degree_to_arabic(s.answers[1]) +
                QStringLiteral(" درجة."),
            QStringLiteral("إذن جميع قيم ثِيتَا داخل الفترة هي: ") + a + QStringLiteral("."),
        };
    }

    // These two sentences serve both remaining variants. Each branch below adds exactly two more,
    // and the final solution makes the fifth.
    QStringList lines{
        QStringLiteral("الْمَرْحَلَةُ الأُولَى. المعطى هو: ") + f + QStringLiteral(" ثِيتَا يساوي ") + v +
            QStringLiteral("."),
        QStringLiteral("الْمَرْحَلَةُ الثَّانِيَةُ. نستخدم ") + f + QStringLiteral(" إِنْفِرْس للقيمة ") + abs_v +
            QStringLiteral(". الناتج يساوي ") + r + QStringLiteral(" دَرَجَة، وهي الزاوية المرجعية."),
    };
    if (variant == ConditionalVariant::with_condition) {
        QStringList quads;
        for (int quadrant : answer_quadrants(s))
            quads << QStringLiteral("الرُّبْعِ ") + QUADRANTS_AR(quadrant);
        // other can be read without a check because the with_condition variant is chosen only when
        // it is set.
        const QString o = func_spoken(*q.other);
        const QString sign =
            q.sign == sign_positive() ? QStringLiteral("مُوجَبَة") : QStringLiteral("سَالِبَة");
        lines << QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. بما أن ") + f + QStringLiteral(" ") + g +
                     QStringLiteral("، و") + o + QStringLiteral(" ") + sign +
                     QStringLiteral("، نختار ") + quads.join(QStringLiteral(" وَ")) +
                     QStringLiteral(" لأنه الربع الذي يحقق الإشارتين معًا.");
        // Names the first answer only; the closing sentence reads out all of them, which matters
        // when the interval spans more than one turn.
        lines << QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. نرسم الزاوية ") + degree_to_arabic(s.answers[0]) +
                     QStringLiteral(" درجة، ونتحقق أنها تقع بين ") + l + QStringLiteral(" و") + u +
                     QStringLiteral(" درجة، لذلك تُقبل ضمن الفترة المطلوبة.");
    } else {
        // Without a condition there is no other ratio to speak of: the quadrants follow the
        // given ratio's own sign.
        if (std::all_of(s.answers.begin(), s.answers.end(), on_an_axis))
            lines << QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. تقع الزوايا على محاور الدائرة، على "
                                    "الحدود بين الأرباع، فتظهر على الدائرة.");
        else
            lines << QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. بما أن ") + f + QStringLiteral(" ") +
                         g +
                         QStringLiteral("، نحدد الأرباع التي تقع فيها الزوايا، فتظهر الزوايا "
                                        "المناسبة على الدائرة.");
        lines << QStringLiteral(
            "الْمَرْحَلَةُ الرَّابِعَةُ. نتحقق من أن الزاوية تقع داخل الفترة المطلوبة، "
            "ونستبعد كل زاوية لا تحقق الشرط.");
    }
    lines << QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي هو: ") + a + QStringLiteral(".");
    return lines;
}

// Numbers outside 1 to 5 give an empty name, among them the window's 0 for not started and 6 for
// finished.
QString conditional_phase_name(int phase) {
    switch (phase) {
        case 1:
            return QStringLiteral("المعطى");
        case 2:
            return QStringLiteral("الزاوية المرجعية");
        case 3:
            return QStringLiteral("تحديد الربع");
        case 4:
            return QStringLiteral("تطبيق الفترة");
        case 5:
            return QStringLiteral("الحل النهائي");
        default:
            return {};
    }
}

// The limit that the window passes to the board with each phase. For two answers the phases give
// 0, 2, 2, 4, 5 with a condition and 0, 2, 3, 4, 5 without one. As long as there is an answer, the
// number does not fall from one phase to the next.
int conditional_step_lines(int phase, bool with_condition, int answer_count) {
    const int n = std::max(0, answer_count);
    switch (phase) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return with_condition ? 2 : 3;
        case 4:
            // Without a condition phase 3 already stands at 3, and a single answer would give 2 +
            // 1 = 3 again; the minimum of 4 makes phase 4 add something.
            return with_condition ? 2 + n : std::max(4, 2 + n);
        default:
            // Phases after 5 keep the final count, and 0 or below gives none.
            return phase >= 5 ? 3 + n : 0;
    }
}

}  // namespace qirvano::trig
