// Reading trigonometric equations and finding their solution angles.
#include "lessons/trigonometry/trig_equation.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text_helpers.h"
#include "lessons/trig_common/typed_text.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Turns typed text such as "جا 2س = 0.5" into a TrigEquation and lists the angles that satisfy it.
// Parsing checks only the form, so a sine of 2 still parses; value_refusal then tells whether the
// value can be worked with and gives the message to show. solutions_for builds on the reference
// angle, the acute angle of the unsigned value, and places it by function and sign. Its angles are
// those of the argument, not of س: for 2س they run to 720° and are not divided here. The functions
// share no mutable state.
const QString VAR = QStringLiteral("س");

double degrees(double radians) { return radians * (180.0 / std::numbers::pi); }

// The function word at the start of the space-less text, longest word first so that
// "جيب تمام" is not read as "جيب" followed by "تمام".
std::optional<QPair<TrigFunc, qsizetype>> leading_function(const QString& text) {
    std::optional<QPair<TrigFunc, qsizetype>> best;
    for (const auto& entry : FUNC_MAP()) {
        // The text has lost its spaces by now, so a two-word name must lose its own to match.
        QString word = entry.first;
        word.remove(QLatin1Char(' '));
        if (text.startsWith(word) && (!best || word.size() > best->second))
            best = QPair<TrigFunc, qsizetype>(entry.second, word.size());
    }
    return best;
}

// The multiplier of س: 1 for س (or nothing), 2 for 2س, 0.5 for س÷2 or س/2. Any other
// argument gives nothing.
std::optional<double> read_scale(const QString& arg) {
    qsizetype begin = 0;
    qsizetype end = arg.size();
    auto bracket = [](QChar c) { return c == u'(' || c == u')'; };
    while (begin < end && bracket(arg[begin])) ++begin;
    while (end > begin && bracket(arg[end - 1])) --end;
    const QString core = arg.mid(begin, end - begin);
    // A missing argument counts as plain س, so "جا = 0.5" is accepted.
    if (core.isEmpty() || core == VAR) return 1.0;
    if (core == VAR + QStringLiteral("÷2") || core == VAR + QStringLiteral("/2")) return 0.5;
    static const QRegularExpression multiplier(QStringLiteral("^([0-9]{1,3})س$"));
    const QRegularExpressionMatch m = multiplier.match(core);
    // The whole core must match, so 3س gets past the pattern but is turned down below, while س+1
    // fails here.
    if (!m.hasMatch()) return std::nullopt;
    const int n = m.captured(1).toInt();
    if (n == 1 || n == 2) return static_cast<double>(n);
    return std::nullopt;
}

// A number written with Western, Arabic-Indic or extended Arabic-Indic digits, an optional
// sign, point and exponent; nothing for any other text or a value that is not finite.
std::optional<double> read_number(const QString& text) {
    // The pattern runs before the conversion so that words like "inf" or "nan" are never taken as
    // numbers; "5." and ".5" both pass.
    static const QRegularExpression number(QStringLiteral(
        "^[+-]?(?:[0-9٠-٩۰-۹]+(?:\\.[0-9٠-٩۰-۹]*)?|\\.[0-9٠-٩۰-۹]+)(?:[eE][+-]?[0-9٠-٩۰-۹]+)?$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = text::western_digits(text).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The rule numbers are the ones solutions_for attaches to its candidates, so both must change
// together. Any other number gives an empty text.
QString formula_text(int rule) {
    switch (rule) {
        case 1:
            return QStringLiteral("س = θ");
        case 2:
            return QStringLiteral("س = 180° − θ");
        case 3:
            return QStringLiteral("س = 180° + θ");
        case 4:
            return QStringLiteral("س = 360° − θ");
        default:
            return {};
    }
}

std::optional<TrigEquation> parse_trig_equation(const QString& text) {
    const QString typed = typed_text(text);
    // read_scale strips brackets from both ends without pairing them, so an unbalanced text has to
    // be stopped here.
    if (!brackets_balanced(typed)) return std::nullopt;
    QString s = typed;
    s.remove(QLatin1Char(' '));
    const auto func = leading_function(s);
    // The function must come first, so a leading factor as in "2 جا س = 1" is refused. Cotangent
    // is recognised but refused, since solutions_for has no angles for it.
    if (!func || func->first == TrigFunc::cot) return std::nullopt;
    const QString rest = s.mid(func->second);
    // The split is at the first equals sign; a second one stays in the right side and makes
    // read_number fail.
    const qsizetype eq = rest.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    const QString arg = rest.left(eq);
    QString rhs = rest.mid(eq + 1);
    if (rhs.isEmpty()) return std::nullopt;
    const auto scale = read_scale(arg);
    if (!scale) return std::nullopt;

    // The sign ± is taken off before the number is read and stands for two values: ±0.5 gives 0.5
    // and −0.5.
    const bool both_signs = rhs.startsWith(QChar(0x00B1));
    if (both_signs) rhs.remove(0, 1);
    const auto v = read_number(rhs);
    if (!v) return std::nullopt;

    TrigEquation out;
    out.input = math_text::clean_input(text);
    out.func = func->first;
    out.arg = arg;
    out.scale = *scale;
    out.values = both_signs ? QList<double>{*v, -*v} : QList<double>{*v};
    // One reference angle serves both signs because reference_angle drops the sign.
    out.ref = reference_angle(out.func, *v);
    return out;
}

bool value_out_of_range(const TrigEquation& eq) {
    if (eq.func != TrigFunc::sin && eq.func != TrigFunc::cos) return false;
    return std::any_of(eq.values.begin(), eq.values.end(),
                       [](double v) { return std::fabs(v) > 1.0; });
}

QString range_message() {
    return QStringLiteral("قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.");
}

// Meant to be asked before solutions_for, which clamps instead of refusing. Nothing returned means
// the value is accepted.
std::optional<QString> value_refusal(TrigFunc func, double value) {
    const double a = std::fabs(value);
    if ((func == TrigFunc::sin || func == TrigFunc::cos) && a > 1.0) return range_message();
    if (func == TrigFunc::tan && a > TAN_VALUE_LIMIT)
        return QStringLiteral("قيمة الظل كبيرة جدًا: زاويتها أقرب إلى 90° مما تُظهره ست منازل "
                              "عشرية. اكتب قيمة لا يزيد مقدارها على ") +
               math_text::shown_number(TAN_VALUE_LIMIT) + QStringLiteral(".");
    // Exactly zero is let through, since its angles lie on the axes. The message spells the limit
    // out as text, so a change to SMALLEST_VALUE needs the same change there.
    if (a > 0 && a < SMALLEST_VALUE)
        return QStringLiteral("القيمة صغيرة جدًا: زاويتها أقرب إلى ربع دورة مما تُظهره ست منازل "
                              "عشرية. اكتب 0 أو قيمة لا يقل مقدارها عن ") +
               QStringLiteral("0.00000001.");
    return std::nullopt;
}

std::optional<QString> value_refusal(const TrigEquation& eq) {
    for (double v : eq.values)
        if (auto why = value_refusal(eq.func, v)) return why;
    return std::nullopt;
}

// The result lies between 0° and 90° whatever the sign: sine of −0.5 gives 30°. Sizes of 1 or more
// are answered directly because asin and acos give NaN above 1.
double reference_angle(TrigFunc func, double v) {
    const double a = std::fabs(v);
    switch (func) {
        case TrigFunc::sin:
            return a >= 1.0 ? 90.0 : degrees(std::asin(a));
        case TrigFunc::cos:
            if (a == 0.0) return 90.0;
            return a >= 1.0 ? 0.0 : degrees(std::acos(a));
        case TrigFunc::tan:
            return degrees(std::atan(a));
        case TrigFunc::cot:
            break;
    }
    return 0.0;
}

QList<TrigSolution> solutions_for(const TrigEquation& eq) {
    QList<TrigSolution> out;
    if (eq.func == TrigFunc::cot) return out;
    // Only the same angle is that solution again: the two angles of جا س = 0.99999999
    // (89.9919° and 90.0081°) are both answers, however close.
    const auto near_kept = [&](double angle) {
        return std::any_of(out.begin(), out.end(), [&](const TrigSolution& s) {
            return std::fabs(s.angle - angle) < 1e-9;
        });
    };
    for (double v : eq.values) {
        // A sine of 2 would be solved as 1 and give 90°, so out-of-range values must be refused
        // earlier. The tangent has no such bounds and is left alone.
        if (eq.func != TrigFunc::tan) v = std::clamp(v, -1.0, 1.0);
        const double t = reference_angle(eq.func, v);
        // Zero counts as positive, −0 included, so ±0 gives the same candidates twice and the
        // second pair is dropped.
        const bool positive = v >= 0;
        // (angle, rule) of the two candidates, by function and sign.
        QPair<double, int> first;
        QPair<double, int> second;
        QList<int> quadrants;
        // For sine −0.5, t is 30 and the candidates are 210° by rule 3 and 330° by rule 4; for
        // cosine −0.5, t is 60 and they are 120° and 240°. The default case is the tangent, as
        // cotangent has already returned.
        switch (eq.func) {
            case TrigFunc::sin:
                first = positive ? qMakePair(t, 1) : qMakePair(180 + t, 3);
                second = positive ? qMakePair(180 - t, 2) : qMakePair(360 - t, 4);
                quadrants = positive ? QList<int>{1, 2} : QList<int>{3, 4};
                break;
            case TrigFunc::cos:
                first = positive ? qMakePair(t, 1) : qMakePair(180 - t, 2);
                second = positive ? qMakePair(360 - t, 4) : qMakePair(180 + t, 3);
                quadrants = positive ? QList<int>{1, 4} : QList<int>{2, 3};
                break;
            default:
                first = positive ? qMakePair(t, 1) : qMakePair(180 - t, 2);
                second = positive ? qMakePair(180 + t, 3) : qMakePair(360 - t, 4);
                quadrants = positive ? QList<int>{1, 3} : QList<int>{2, 4};
                break;
        }
        for (const auto& candidate : {first, second}) {
            // Sine of 1 has t = 90, and both t and 180 − t are 90°, so only the first is kept.
            if (near_kept(candidate.first)) continue;
            out.append({candidate.first, quadrants, positive, candidate.second,
                        formula_text(candidate.second)});
        }
    }
    const int n = whole_scale(eq.scale);
    // 0° ≤ س ≤ 360° is closed: where 0° is a solution, 360° (360° − θ with θ = 0) is one too.
    if (n == 1 && near_kept(0.0) && !near_kept(360.0)) {
        const TrigSolution& zero = *std::find_if(out.begin(), out.end(), [](const TrigSolution& s) {
            return std::fabs(s.angle) < 1e-9;
        });
        out.append({360.0, zero.quadrants, zero.positive, 4, formula_text(4)});
    }
    if (n > 1) {
        // The count is taken before copies are appended, so the loop covers only the first turn
        // and does not copy its own copies. Sine 0.5 with 2س gives 30°, 150°, then 390°, 510°.
        const qsizetype base = out.size();
        for (qsizetype i = 0; i < base; ++i) {
            for (int k = 1; k < n; ++k) {
                // A copy rather than a reference, because append may move the list's storage.
                TrigSolution copy = out[i];
                copy.angle += 360.0 * k;
                out.append(copy);
            }
        }
        // The argument's range ends at 360° × n, closed: where it is 0°, it is 360° × n too.
        if (near_kept(0.0) && !near_kept(360.0 * n)) {
            TrigSolution end = *std::find_if(out.begin(), out.end(), [](const TrigSolution& s) {
                return std::fabs(s.angle) < 1e-9;
            });
            // Only the angle changes; the rule, formula and quadrants stay those of the 0°
            // solution.
            end.angle = 360.0 * n;
            out.append(end);
        }
    }
    return out;
}

// Works in quarter turns: 270 / 90 is 3 and passes. The tolerance is about 0.00000009°, so an
// angle merely close to an axis is not taken for one.
bool on_an_axis(double angle) {
    return std::fabs(angle / 90.0 - std::round(angle / 90.0)) < 1e-9;
}

bool all_on_axes(const QList<TrigSolution>& solutions) {
    // all_of is true for an empty list, so having no solutions is ruled out first.
    return !solutions.isEmpty() && std::all_of(solutions.begin(), solutions.end(),
                                               [](const TrigSolution& s) { return on_an_axis(s.angle); });
}

// Counts the solutions of the first turn, which solutions_for puts at the front. The whole
// division drops the extra closing angle: sine 0 with 2س gives 0°, 180°, 360°, 540° and 720°, and
// 5 / 2 is 2.
int base_count(int solution_count, double scale) {
    const int n = whole_scale(scale);
    return n > 1 ? solution_count / n : solution_count;
}

int whole_scale(double scale) {
    // Only 1, 2 and ½ are ever read; a larger value is held to two so that no caller can
    // make it build more than one further turn.
    if (!(scale > 1)) return 1;
    return 2;
}

QString argument_label(const TrigEquation& eq) { return eq.arg.isEmpty() ? VAR : eq.arg; }

}  // namespace qirvano::trig
