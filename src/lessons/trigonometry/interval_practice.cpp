// Reading, solving, writing and narrating one value-in-an-interval equation.
#include "lessons/trigonometry/interval_practice.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/text_helpers.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trig_common/typed_text.h"
#include "lessons/trigonometry/trig_number_words.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Brings a typed equation to ratio(argument) = value, keeps the solutions whose س lies between 0°
// and 360°, and writes and narrates the working. The text goes through interval_key to
// interval_problem, which tries the example table, then the sine-against-cosine form, then a ratio
// against a number; solve_interval takes the result, and the page and voice functions read the
// solved record. The key also decides which page shows the working, so the table, the page choice
// and the native rows must spell it alike. Unreadable input comes back as an empty optional, not
// as an exception.
struct Example {
    QString key;
    QString equation;
    QString spoken_step;
};

// The keys are in the form interval_key produces, without spaces and with "÷". An equation here is
// already divided through, ready for parse_trig_equation: 2جاس=1 is stored as جا س=0.5. The table
// is built on the first call and shared afterwards.
const QList<Example>& example_table() {
    static const QList<Example> table{
        {QStringLiteral("2جاس=1"), QStringLiteral("جا س=0.5"),
         QStringLiteral("نقسم طرفي المعادلة على اثنين. اثنان جا سين على اثنين يساوي واحد على "
                        "اثنين. فتصبح جا سين يساوي صفر فاصلة خمسة.")},
        {QStringLiteral("2جاس=جتاس"), QStringLiteral("ظا س=0.5"),
         QStringLiteral("نقسم طرفي المعادلة على جتا سين. جا سين على جتا سين يساوي ظا سين، وجتا "
                        "سين على جتا سين يساوي واحد. فتتحول المعادلة إلى اثنان ظا سين يساوي "
                        "واحد. ثم نقسم على اثنين، فتكون ظا سين تساوي صفر فاصلة خمسة.")},
        {QStringLiteral("جتا(س÷2)=1÷√2"), QStringLiteral("جتا(س÷2)=0.7071067812"),
         QStringLiteral("نحوّل واحد على الجذر التربيعي لاثنين إلى صفر فاصلة سبعة صفر سبعة واحد.")},
        {QStringLiteral("2جا(س÷2)=1"), QStringLiteral("جا(س÷2)=0.5"),
         QStringLiteral("نقسم طرفي المعادلة على اثنين، فتصبح جا سين على اثنين تساوي صفر فاصلة "
                        "خمسة.")},
    };
    return table;
}

// A number: digits with an optional point and further digits, or a point and digits.
const QString NUMBER = QStringLiteral("(?:\\d+(?:\\.\\d*)?|\\.\\d+)");
// An optional sign and an optional number: may be empty or a sign alone.
const QString COEFFICIENT = QStringLiteral("([+-]?") + NUMBER + QStringLiteral("?)");
// The two brackets are optional independently of each other, so the pattern alone would accept
// "(س" without its end. interval_problem checks the balance before a pattern is tried.
const QString ARGUMENT = QStringLiteral("(\\(?س(?:÷\\d+)?\\)?)");

double to_number(const QString& text) { return text::western_digits(text).toDouble(); }

// An empty coefficient is 1; a sign alone is no coefficient.
std::optional<double> coefficient(const QString& text) {
    if (text.isEmpty()) return 1.0;
    if (text == QStringLiteral("+") || text == QStringLiteral("-")) return std::nullopt;
    const double v = to_number(text);
    // A very long run of digits matches the pattern but overflows to infinity, which would spoil
    // the division later.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes its argument by value, so the captured text the caller still hands to the parser keeps its
// brackets.
QString strip_brackets(QString arg) {
    arg.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    return arg;
}

// Puts the text in as it is, without escaping, so it must already be fit for HTML.
QString bold(const QString& html) { return QStringLiteral("<b>") + html + QStringLiteral("</b>"); }

QString whole_degrees(double v) { return angle_decimals(v, 0) + QStringLiteral("°"); }

QString spoken_degrees(double v) { return degree_to_arabic(v, 0); }

// Reads a·جا(arg) = b·جتا(arg) and divides both sides by the cosine and by a, which leaves ظا(arg)
// = b/a. For 4جاس=3جتاس that is 3/4 = 0.75, and the text ظاس=0.75 goes to the parser. The equation
// is returned along with its written and spoken first step.
std::optional<IntervalProblem> ratio_form(const QString& key) {
    static const QRegularExpression form = text::unicode_regex(
        QStringLiteral("^") + COEFFICIENT + QStringLiteral("جا") + ARGUMENT + QStringLiteral("=") +
        COEFFICIENT + QStringLiteral("جتا") + ARGUMENT + QStringLiteral("$"));
    const QRegularExpressionMatch m = form.match(key);
    if (!m.hasMatch()) return std::nullopt;
    // The division gives a tangent just when both ratios have the same argument: جاس=جتا(س÷2) is
    // turned away here. Brackets are ignored, so جا(س)=جتاس still counts as the same argument.
    if (strip_brackets(m.captured(2)) != strip_brackets(m.captured(4))) return std::nullopt;
    const auto a = coefficient(m.captured(1));
    const auto b = coefficient(m.captured(3));
    // The value divides by a, so a coefficient of zero, or one too close to it, is refused. A zero
    // b is fine and gives a tangent of 0.
    if (!a || !b || std::fabs(*a) < 1e-12) return std::nullopt;
    const double value = *b / *a;
    // The parser gets the value in full; the four-digit text made further down is for the written
    // and spoken steps and does not reach the solution.
    const auto eq = parse_trig_equation(QStringLiteral("ظا") + m.captured(2) + QStringLiteral("=") +
                                        text::float_repr(value));
    if (!eq) return std::nullopt;
    const QString v = strip_brackets(m.captured(2));
    const QString four = text::format_g(value, 4);
    IntervalProblem p;
    p.eq = *eq;
    p.written_step =
        QStringLiteral("نقسم طرفي المعادلة على جتا ") + v + QStringLiteral("، فنحصل على: ") +
        bold(math_text::shown_number(*a) + QStringLiteral(" ظا ") + v + QStringLiteral(" = ") +
             math_text::shown_number(*b)) +
        QStringLiteral("، ثم ") + bold(QStringLiteral("ظا ") + v + QStringLiteral(" = ") + four) +
        QStringLiteral(".");
    p.spoken_step = QStringLiteral(
                        "نقسم طرفي المعادلة على جتا سين. جا سين على جتا سين تساوي ظا "
                        "سين، وجتا سين على جتا سين تساوي واحد. ثم نقسم على ") +
                    math_text::shown_number(std::fabs(*a)) +
                    QStringLiteral("، فتكون ظا سين تساوي ") + four + QStringLiteral(".");
    return p;
}

// Reads a·ratio(arg) = number and divides by a: 4جاس=2 gives جاس=0.5. The right side is matched
// loosely and then judged by read_right_side, so a cosine standing there is refused by that reader
// and not by the pattern.
std::optional<IntervalProblem> linear_form(const QString& key) {
    static const QRegularExpression form =
        text::unicode_regex(QStringLiteral("^") + COEFFICIENT + QStringLiteral("(جتا|جا|ظا)") +
                            ARGUMENT + QStringLiteral("=(.+)$"));
    const QRegularExpressionMatch m = form.match(key);
    if (!m.hasMatch()) return std::nullopt;
    const auto rhs = read_right_side(m.captured(4));
    if (!rhs) return std::nullopt;
    const auto a = coefficient(m.captured(1));
    if (!a || std::fabs(*a) < 1e-12) return std::nullopt;
    const QString ratio = m.captured(2);
    const double value = rhs->value / *a;
    // A sine or cosine cannot pass 1, so 2جاس=3 with its 1.5 is refused as unreadable, while
    // 2ظاس=3 goes on because a tangent has no bound. The small slack keeps a value such as
    // 1.0000000001 going, to be judged by value_refusal in the window.
    if (ratio != QStringLiteral("ظا") && std::fabs(value) > 1.000000001) return std::nullopt;
    const QString sign = rhs->both_signs ? QStringLiteral("±") : QString();
    // Ten digits are for reading: 2جتاس=√3 shows 0.8660254038. The sign pair is carried as text
    // because the value itself holds one number.
    const QString value_text = sign + text::format_g(value, 10);
    // The value is read back whole: ten digits would make 1.0000000001 a sine of 1, and a
    // value the lessons refuse must reach value_refusal as it is.
    const auto eq = parse_trig_equation(ratio + m.captured(3) + QStringLiteral("=") + sign +
                                        text::float_repr(value));
    if (!eq) return std::nullopt;
    const QString v = strip_brackets(m.captured(3));
    IntervalProblem p;
    p.eq = *eq;
    // With a coefficient of 1 there is no division to explain, so the step names the ratio as
    // given. The comparison has a tolerance since the coefficient is a double.
    if (std::fabs(*a - 1) < 1e-12) {
        p.written_step =
            QStringLiteral("النسبة المعطاة هي: ") +
            bold(ratio + QStringLiteral(" ") + v + QStringLiteral(" = ") + value_text) +
            QStringLiteral(".");
        p.spoken_step = QStringLiteral("النسبة المعطاة هي ") + ratio +
                        QStringLiteral(" سين تساوي ") + value_text + QStringLiteral(".");
    } else {
        p.written_step =
            QStringLiteral("نقسم طرفي المعادلة على ") + bold(math_text::shown_number(*a)) +
            QStringLiteral("، فتُصبح: ") +
            bold(ratio + QStringLiteral(" ") + v + QStringLiteral(" = ") + value_text) +
            QStringLiteral(".");
        p.spoken_step = QStringLiteral("نقسم طرفي المعادلة على ") +
                        math_text::shown_number(std::fabs(*a)) + QStringLiteral("، فتُصبح ") +
                        ratio + QStringLiteral(" سين تساوي ") + value_text + QStringLiteral(".");
    }
    return p;
}

}  // namespace

// Written as a pupil would type them, for the text field. Once the spaces are gone and "/" is "÷",
// these strings equal the keys in example_table; changing one without its key would send it to the
// general reader and the rich page. The order is that of the window's example buttons.
const std::array<QString, 4>& INTERVAL_EXAMPLES() {
    static const std::array<QString, 4> examples{
        QStringLiteral("2 جا س = 1"), QStringLiteral("2 جا س = جتا س"),
        QStringLiteral("جتا(س÷2) = 1/√2"), QStringLiteral("2 جا(س÷2) = 1")};
    return examples;
}

// Gives one spelling to texts that differ in spacing or in their division and minus signs, because
// the patterns and the example keys know just "÷" and "-". "جتا(س÷2) = 1/√2" becomes
// "جتا(س÷2)=1÷√2".
QString interval_key(const QString& field) {
    QString key = typed_text(field);
    key.remove(QLatin1Char(' '));
    key.replace(QLatin1Char('/'), QStringLiteral("÷"));
    key.replace(QChar(0x2212), QLatin1Char('-'));
    return key;
}

QString interval_unreadable_message() { return QStringLiteral("اختر أحد أمثلة الدرس."); }

// Takes off a leading "±", then tries a plain decimal and after it a root term. "1÷√2" gives c = 1
// and r = 2 with the division set, so 1/1.4142 = 0.7071; "2√3" multiplies instead and gives
// 3.4641. Other text gives nothing.
std::optional<RightSide> read_right_side(const QString& text) {
    RightSide out;
    QString s = text;
    if (s.startsWith(QStringLiteral("±"))) {
        out.both_signs = true;
        s.remove(0, 1);
    }
    static const QRegularExpression decimal =
        text::unicode_regex(QStringLiteral("^[+-]?") + NUMBER + QStringLiteral("$"));
    static const QRegularExpression root =
        text::unicode_regex(QStringLiteral("^([+-]?") + NUMBER + QStringLiteral(")?(÷)?√([+-]?") +
                            NUMBER + QStringLiteral(")$"));
    if (decimal.match(s).hasMatch()) {
        out.value = to_number(s);
    } else if (const QRegularExpressionMatch m = root.match(s); m.hasMatch()) {
        // A bare root such as √3 has no number in front and counts as one times the root.
        const double c = m.captured(1).isEmpty() ? 1.0 : to_number(m.captured(1));
        const double r = to_number(m.captured(3));
        const bool divide = !m.captured(2).isEmpty();
        // The pattern allows a sign under the root, so √-3 gets this far and must stop before sqrt
        // makes it NaN. A zero root is refused as a divisor, yet √0 by itself is simply 0.
        if (r < 0 || (divide && r == 0)) return std::nullopt;
        out.value = divide ? c / std::sqrt(r) : c * std::sqrt(r);
    } else {
        return std::nullopt;
    }
    // Huge digit strings can overflow in the reading or in the product, and an infinite value must
    // not reach the equation.
    if (!std::isfinite(out.value)) return std::nullopt;
    return out;
}

// The reader behind the solve button: an empty result means the field could not be understood.
// Whether an angle exists for the value is a separate question, asked by the window through
// value_refusal.
std::optional<IntervalProblem> interval_problem(const QString& field) {
    // Tested on the field itself, because the patterns accept a lone bracket and strip_brackets
    // would then hide it.
    if (!brackets_balanced(field)) return std::nullopt;
    const QString key = interval_key(field);
    // The table is searched before the patterns, since 2جاس=1 would also match linear_form and
    // lose the sentence written for the lesson.
    for (const Example& e : example_table()) {
        if (e.key != key) continue;
        const auto eq = parse_trig_equation(e.equation);
        if (!eq) return std::nullopt;
        // The written step stays empty: the example keys have native pages, which bring their own
        // first step. An example moved to the rich page would need one here.
        return IntervalProblem{*eq, QString(), e.spoken_step};
    }
    // The order of these two is free for the result: a cosine on the right fails in linear_form,
    // and a number there fails in ratio_form.
    if (auto p = ratio_form(key)) return p;
    return linear_form(key);
}

// Expects an equation that value_refusal has let through. The field is kept in cleaned form for
// display, the key for choosing the page.
IntervalSolved solve_interval(const QString& field, const IntervalProblem& problem) {
    IntervalSolved out;
    out.field = math_text::clean_input(field);
    out.key = interval_key(field);
    out.problem = problem;
    for (const TrigSolution& s : solutions_for(problem.eq)) {
        // The equation's angles are those of the argument, so dividing by the scale gives س. With
        // س÷2 the scale is 0.5: 45° becomes 90° and is kept, 315° becomes 630° and is dropped.
        const double x = s.angle / problem.eq.scale;
        // The hundredth of a degree at both ends keeps a solution at 0° or 360° that rounding has
        // pushed just outside.
        if (x < -0.01 || x > 360.01) continue;
        // Both lists grow together, so the same index means the same solution; the page and voice
        // functions rely on that.
        out.kept << s;
        out.answers << x;
    }
    return out;
}

QString interval_answer_text(const IntervalSolved& s) {
    QStringList parts;
    for (double a : s.answers) parts << whole_degrees(a);
    return parts.join(QStringLiteral(" أو "));
}

QString interval_no_answer_text() {
    return QStringLiteral("لا توجد قيمة لـ س بين 0° و360° تحقق المعادلة.");
}

// Compares spellings, not meanings: 2جا(س)=1 has the same solutions as the first example but gets
// the rich page. A key added here also needs its rows in interval_native_rows.
IntervalPage interval_page_kind(const QString& key) {
    if (key == QStringLiteral("2جاس=جتاس")) return IntervalPage::tangent;
    if (key == QStringLiteral("2جاس=1") || key == QStringLiteral("2جا(س÷2)=1") ||
        key == QStringLiteral("جتا(س÷2)=1÷√2"))
        return IntervalPage::other;
    return IntervalPage::rich;
}

// An argument of plain س needs no products, as its angles are already the answers. For a halved
// argument the products are spelled out, for example 30° × 2 = 60°. When none fits, as for جا(س÷2)
// = -0.5 with 210° and 330°, the lines show 420° and 660° with the remark that they pass 360°.
QString interval_step3_html(const IntervalSolved& s) {
    if (s.problem.eq.scale == 1)
        return QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
               QStringLiteral(" نرسم الحلول على الدائرة، ونحتفظ بما يقع بين 0° و360°.</p>");
    // With nothing kept the products are still shown, so the pupil sees why none remains.
    const QList<TrigSolution> shown = s.kept.isEmpty() ? solutions_for(s.problem.eq) : s.kept;
    QStringList products;
    for (const TrigSolution& k : shown)
        products << bold(QStringLiteral("س÷2 = ") + whole_degrees(k.angle) +
                         QStringLiteral(" ⇒ س = ") + whole_degrees(k.angle) +
                         QStringLiteral(" × 2 = ") + whole_degrees(k.angle / s.problem.eq.scale));
    return QStringLiteral("<p>") + bold(QStringLiteral("3.")) +
           QStringLiteral(" لأن المعطى هو س÷2، نضرب كل قيمة في 2: ") +
           products.join(QStringLiteral("، ")) +
           (s.kept.isEmpty() ? QStringLiteral("؛ وكلها أكبر من 360°") : QString()) +
           QStringLiteral(".</p>");
}

// The field is typed text and is escaped before it enters the HTML; the written step goes in
// unescaped because it already carries bold tags. The reference angle is shown without a sign, and
// the box at the end holds either the answers or the sentence that there are none.
QString interval_page_html(const IntervalSolved& s) {
    const QString answers = interval_answer_text(s);
    return QStringLiteral(
               "<div dir=\"rtl\" style=\"text-align:center; line-height:200%;\">"
               "<h3 style=\"color:#4F8CFF;\">إيجاد قيمة س من الفترة</h3>"
               "<div style=\"color:#FFD54F; background:#13213C; border-radius:7px; "
               "padding:6px;\">") +
           bold(QStringLiteral("السؤال: ")) + text::html_escape(s.field) +
           QStringLiteral("</div>") + QStringLiteral("<p>") + bold(QStringLiteral("1.")) +
           QStringLiteral(" ") + s.problem.written_step + QStringLiteral("</p>") +
           QStringLiteral("<p>") + bold(QStringLiteral("2.")) + QStringLiteral(" ") +
           func_short_word(s.problem.eq.func) +
           QStringLiteral("⁻¹ للقيمة يعطينا الزاوية المرجعية ") +
           angle_decimals(std::fabs(s.problem.eq.ref)) + QStringLiteral("°.</p>") +
           interval_step3_html(s) +
           QStringLiteral(
               "<div style=\"border:2px solid #69F0AE; border-radius:10px; padding:10px; "
               "color:#69F0AE; font-size:18px; font-weight:900;\">") +
           (answers.isEmpty() ? interval_no_answer_text() : QStringLiteral("س = ") + answers) +
           QStringLiteral("</div></div>");
}

std::optional<double> dropped_half_angle(const IntervalSolved& s) {
    if (s.problem.eq.func != TrigFunc::cos || s.problem.eq.scale != 0.5) return std::nullopt;
    for (const TrigSolution& sol : solutions_for(s.problem.eq)) {
        // Exact comparison of doubles works here because the kept solutions are copies of what
        // solutions_for gave for this same equation.
        const bool kept = std::any_of(s.kept.begin(), s.kept.end(),
                                      [&](const TrigSolution& k) { return k.angle == sol.angle; });
        if (!kept) return sol.angle;
    }
    return std::nullopt;
}

// Gives the sentences in speaking order, with phases that do not go backwards. A phase may have
// several sentences: the third gains a note when a half-angle is dropped, and the fourth gains one
// per kept solution when the argument is halved. جتا(س÷2)=1÷√2 therefore gives seven sentences,
// and 2جاس=1 gives five.
QList<IntervalVoiceLine> interval_voice_lines(const IntervalSolved& s) {
    const TrigEquation& eq = s.problem.eq;
    const QString f = func_spoken(eq.func);
    QList<IntervalVoiceLine> out;
    out.append({QStringLiteral("الْمَرْحَلَةُ الأُولَى. ") + s.problem.spoken_step, 1, std::nullopt});
    out.append({QStringLiteral("الْمَرْحَلَةُ الثَّانِيَةُ. نستخدم ") + f +
                    QStringLiteral(" إِنْفِرْس لإيجاد الزاوية المرجعية."),
                2, std::nullopt});
    out.append(
        {QStringLiteral("الْمَرْحَلَةُ الثَّالِثَةُ. نحدد الأرباع التي تحقق إشارة النسبة."), 3, std::nullopt});
    if (const auto dropped = dropped_half_angle(s)) {
        out.append(
            {QStringLiteral("ملاحظة مهمة. بما أن سين محصورة بين صفر وثلاثمائة وستين درجة، فإن "
                            "سين على اثنين محصورة بين صفر ومائة وثمانين درجة. لذلك لا نأخذ ") +
                 spoken_degrees(*dropped) + QStringLiteral(" دَرَجَة لزاوية سين على اثنين."),
             3, std::nullopt});
    }
    // 0.5 has an exact binary form, so plain equality is enough. The target starts at 0, with the
    // rays still at their half-angles, and the loop raises it by one per sentence: for 30° and
    // 150° the targets are 0, 1, 2.
    if (eq.scale == 0.5) {
        out.append(
            {QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. بما أن المطلوب هو سين، نضرب في اثنين."), 4, 0});
        for (qsizetype k = 0; k < s.kept.size(); ++k) {
            const QString answer = spoken_degrees(s.answers[k]);
            out.append({QStringLiteral("الآن، ") + spoken_degrees(s.kept[k].angle) +
                            QStringLiteral(" درجة في اثنين تساوي ") + answer +
                            QStringLiteral(" درجة. ينتقل الشعاع إلى ") + answer +
                            QStringLiteral(" درجة."),
                        4, static_cast<int>(k + 1)});
        }
    } else {
        out.append({QStringLiteral("الْمَرْحَلَةُ الرَّابِعَةُ. نرسم الحلول ونختار ما يقع داخل الفترة من "
                                   "صفر إلى ثلاثمائة وستين درجة."),
                    4, std::nullopt});
    }
    // The last phase is spoken even without an answer, so the narration still ends on phase 5.
    if (s.answers.isEmpty()) {
        out.append({QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. لا توجد قيمة لسين بين صفر وثلاثمائة "
                                   "وستين درجة تحقق المعادلة."),
                    5, std::nullopt});
    } else {
        QStringList answers;
        for (double a : s.answers) answers << spoken_degrees(a) + QStringLiteral(" دَرَجَة");
        out.append({QStringLiteral("الْمَرْحَلَةُ الْخَامِسَةُ. الحل النهائي: س يساوي ") +
                        answers.join(QStringLiteral(" أَوْ ")) + QStringLiteral("."),
                    5, std::nullopt});
    }
    return out;
}

// A phase outside 1 to 5 gives an empty name.
QString interval_phase_name(int phase) {
    switch (phase) {
        case 1:
            return QStringLiteral("تبسيط المعادلة");
        case 2:
            return QStringLiteral("الزاوية المرجعية");
        case 3:
            return QStringLiteral("تحديد الأرباع");
        case 4:
            return QStringLiteral("رسم الحلول");
        case 5:
            return QStringLiteral("الحل النهائي");
        default:
            return {};
    }
}

}  // namespace qirvano::trig
