// Reading and solving a compound angles question, and the texts of its explanation.
#include "lessons/compound_angles/compound_question.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "lessons/compound_angles/exact_values.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trig_common/typed_text.h"
#include "math_engine/cas.h"
#include "utils/math_text.h"

namespace qirvano::compound_angles {

namespace {

// The function words in the order they are tried at one position; the long cosine name has
// lost its blank with every other blank.
struct FunctionWord {
    const char* word;
    const char* func;
};
// Order matters where one word begins another: جيبتمام must precede جيب, or a cosine written out
// would be taken for a sine with تمام left over, which the number pattern refuses.
constexpr FunctionWord FUNCTION_WORDS[] = {
    {"جيبتمام", "cos"}, {"جيب", "sin"}, {"جا", "sin"}, {"جتا", "cos"}, {"ظا", "tan"},
    {"ظل", "tan"},      {"sin", "sin"}, {"cos", "cos"}, {"tan", "tan"},
};

// The typographic minus. Parsing turns it into the ASCII hyphen so that one pattern fits both, and
// _solve puts it back in the texts it builds.
const QString MINUS = QStringLiteral("−");

QString digits_mapped(const QString& text) {
    QString out = text::western_digits(text);
    out.replace(QChar(0x066B), u'.');
    return out;
}

// π × degrees ÷ 180 is built as an exact expression, not a double: 75 stands for 5π/12, from which
// the maths layer can reach radicals.
math::Expr radians(const math::Expr& degrees) { return math::Expr::pi() * degrees / math::Expr(180); }

math::Expr ratio(const QString& func, const math::Expr& angle) {
    return math::Expr::function(func, {radians(angle)});
}

// Angles as the pupil typed them, by the display rule: 1000024 stays 1000024, never six
// significant digits (1000020).
QString g(double v) { return math_text::shown_number(v); }

// The exact value of a typed angle. Beyond the digits a double holds, the digits mean nothing
// to the lesson and make the maths layer fail (3000 decimals): the double's own decimal then.
math::Expr exact_angle(const QString& typed, double value) {
    // Zeros at either end count as digits too. A double keeps any fifteen significant decimal
    // digits, so from the sixteenth digit on the double's own value is used.
    int digits = 0;
    for (const QChar c : typed) digits += c.isDigit() ? 1 : 0;
    return digits > 15 ? math::Expr::exact(value) : math::Expr::from_decimal(typed);
}

}  // namespace

QString ar_name(const QString& func) {
    if (func == QLatin1String("cos")) return QStringLiteral("جتا");
    if (func == QLatin1String("tan")) return QStringLiteral("ظا");
    return QStringLiteral("جا");
}

// For "جا(30+45)" the word جا gives "sin", the rest "(30+45)" is peeled to "30+45", and the
// pattern splits it into 30, + and 45.
std::optional<CompoundQuestion> _parse_question(const QString& text) {
    // Checked on the raw text, because the peeling below strips brackets from either end without
    // pairing them.
    if (!trig::brackets_balanced(text)) return std::nullopt;
    QString t = digits_mapped(trig::typed_text(text)).toLower();
    t.remove(QStringLiteral("درجة"));
    t.remove(QStringLiteral("°"));
    t.replace(MINUS, QStringLiteral("-"));
    // Removing the blanks also joins the two-word cosine name into the single form held in the
    // table.
    QString compact;
    for (const QChar c : t)
        if (!c.isSpace()) compact += c;

    qsizetype at = -1;
    const FunctionWord* found = nullptr;
    // The earliest position wins, and the table order decides only between words that start there.
    // Text before the word is passed over.
    for (qsizetype i = 0; i < compact.size() && !found; ++i) {
        for (const FunctionWord& w : FUNCTION_WORDS) {
            if (QStringView(compact).mid(i).startsWith(QString::fromUtf8(w.word))) {
                found = &w;
                at = i;
                break;
            }
        }
    }
    if (!found) return std::nullopt;
    // The length is that of the decoded word: an Arabic name has more UTF-8 bytes than characters.
    QString rest = compact.mid(at + QString::fromUtf8(found->word).size());
    // The equals sign is peeled along with the brackets, so "جا(30+45)=" is read as well.
    static const QString brackets = QStringLiteral("=()[]{}");
    while (!rest.isEmpty() && brackets.contains(rest.front())) rest.remove(0, 1);
    while (!rest.isEmpty() && brackets.contains(rest.back())) rest.chop(1);
    // Anchored at both ends, so a third term or a stray letter fails the match. Each number may
    // carry its own minus: 30--45 gives 30, the sign - and -45.
    static const QRegularExpression shape(
        QStringLiteral("^(-?[0-9]+(?:\\.[0-9]+)?)([+-])(-?[0-9]+(?:\\.[0-9]+)?)$"));
    const QRegularExpressionMatch m = shape.match(rest);
    if (!m.hasMatch()) return std::nullopt;
    CompoundQuestion q;
    q.func = QString::fromLatin1(found->func);
    q.a_text = m.captured(1);
    q.b_text = m.captured(3);
    q.sign = m.captured(2);
    // A number past the range of a double reads as infinite; the lesson's bound refuses it.
    q.a = q.a_text.toDouble();
    q.b = q.b_text.toDouble();
    return q;
}

QString angle_text(const CompoundQuestion& q) {
    return g(q.a) + QStringLiteral(" ") + q.sign + QStringLiteral(" ") + g(q.b);
}

// The initialiser is positional, so its order must follow the fields of CompoundBoardRecord.
trig::CompoundBoardRecord SolvedQuestion::board_record() const {
    return {question.a, question.b, question.sign, angle, name};
}

SolvedQuestion _solve(const CompoundQuestion& q) {
    SolvedQuestion out;
    out.question = q;
    const bool sum = q.sign == QLatin1String("+");
    const math::Expr a = exact_angle(q.a_text, q.a);
    const math::Expr b = exact_angle(q.b_text, q.b);
    const math::Expr total = sum ? a + b : a - b;
    const math::Expr value = ratio(q.func, total);
    // An infinite value skips the simplifier and is kept as it is; _pretty later writes it as the
    // undefined text.
    out.result = value.is_infinite() ? value : math::cas::simplify(value);

    const QString s = sum ? QStringLiteral("+") : MINUS;
    // t is the opposite of s, needed by the cosine rule and the tangent's denominator. For 45 -
    // 30, s is − and t is +, which gives cos 45 × cos 30 + sin 45 × sin 30.
    const QString t = sum ? MINUS : QStringLiteral("+");
    const QString A = g(q.a);
    const QString B = g(q.b);
    // Writes the ratio of one angle by itself, as a radical or fraction where one is found and
    // otherwise as a decimal.
    auto P = [](const QString& func, const math::Expr& angle) { return _pretty(ratio(func, angle)); };
    const QString sin_s = QStringLiteral("sin");
    const QString cos_s = QStringLiteral("cos");
    const QString tan_s = QStringLiteral("tan");

    if (q.func == sin_s) {
        out.formula = QStringLiteral("جا(أ ") + s + QStringLiteral(" ب) = جا أ × جتا ب ") + s +
                      QStringLiteral(" جتا أ × جا ب");
        out.formula_html = out.formula;
        out.substitution = QStringLiteral("جا(") + A + s + B + QStringLiteral(") = (") +
                           P(sin_s, a) + QStringLiteral(")×(") + P(cos_s, b) + QStringLiteral(") ") +
                           s + QStringLiteral(" (") + P(cos_s, a) + QStringLiteral(")×(") +
                           P(sin_s, b) + QStringLiteral(")");
        out.substitution_html = _fractionise_html(out.substitution);
    } else if (q.func == cos_s) {
        out.formula = QStringLiteral("جتا(أ ") + s + QStringLiteral(" ب) = جتا أ × جتا ب ") + t +
                      QStringLiteral(" جا أ × جا ب");
        out.formula_html = out.formula;
        out.substitution = QStringLiteral("جتا(") + A + s + B + QStringLiteral(") = (") +
                           P(cos_s, a) + QStringLiteral(")×(") + P(cos_s, b) + QStringLiteral(") ") +
                           t + QStringLiteral(" (") + P(sin_s, a) + QStringLiteral(")×(") +
                           P(sin_s, b) + QStringLiteral(")");
        out.substitution_html = _fractionise_html(out.substitution);
    } else {
        // The tangent needs two forms of its rule: the linear one with ÷, which voice_lines reads,
        // and the one with an inline fraction for the window.
        out.formula = QStringLiteral("ظا(أ ") + s + QStringLiteral(" ب) = (ظا أ ") + s +
                      QStringLiteral(" ظا ب) ÷ (1 ") + t + QStringLiteral(" ظا أ × ظا ب)");
        out.formula_html = QStringLiteral("ظا(أ ") + s + QStringLiteral(" ب) = ") +
                           _fraction_html(QStringLiteral("ظا أ ") + s + QStringLiteral(" ظا ب"),
                                          QStringLiteral("1 ") + t + QStringLiteral(" ظا أ × ظا ب"));
        // Each value becomes markup before the outer fraction is built, because running
        // _fractionise_html over the finished fraction would escape its span tags.
        const QString Ta = _fractionise_html(P(tan_s, a));
        const QString Tb = _fractionise_html(P(tan_s, b));
        // The numerator brings its own brackets, so _fraction_html adds none; the denominator
        // starts with 1 and gets them there. The plain substitution field stays empty for the
        // tangent.
        out.substitution_html =
            QStringLiteral("ظا(") + A + s + B + QStringLiteral(") = ") +
            _fraction_html(QStringLiteral("(") + Ta + QStringLiteral(" ") + s + QStringLiteral(" ") +
                               Tb + QStringLiteral(")"),
                           QStringLiteral("1 ") + t + QStringLiteral(" (") + Ta +
                               QStringLiteral(")×(") + Tb + QStringLiteral(")"));
    }
    out.uses_decimal = _needs_decimal(out.result);
    out.result_text = _pretty(out.result);
    out.result_html = _fractionise_html(out.result_text);
    // Added as doubles and not reduced to one turn: 300 + 100 gives 400. The result above does not
    // depend on it, since it comes from the exact total.
    out.angle = sum ? q.a + q.b : q.a - q.b;
    out.name = ar_name(q.func);
    return out;
}

QStringList voice_lines(const SolvedQuestion& solved) {
    const CompoundQuestion& q = solved.question;
    QString formula = solved.formula;
    // The angle letters are replaced by their spoken names. The ratio names are untouched, since
    // they are written with a bare alef and contain no ب.
    formula.replace(QStringLiteral("أ"), QStringLiteral("ألف"));
    formula.replace(QStringLiteral("ب"), QStringLiteral("باء"));
    return {QStringLiteral("نحل الآن ") + solved.name + QStringLiteral(" للقوس ") + g(q.a) +
                QStringLiteral(" ") + q.sign + QStringLiteral(" ") + g(q.b) +
                QStringLiteral(" درجة."),
            QStringLiteral("نستخدم القاعدة: ") + formula + QStringLiteral("."),
            QStringLiteral("نعوض قيم النسب المثلثية للزوايا الخاصة، ثم نبسط الناتج بعناية."),
            QStringLiteral("النتيجة الدقيقة هي ") + solved.result_text + QStringLiteral(".")};
}

}  // namespace qirvano::compound_angles
