// Step lines and reveal counts of the unit circle board.
#include "lessons/trigonometry/unit_circle_steps.h"

#include <algorithm>
#include <cmath>

#include "lessons/trig_common/trig_format.h"

namespace qirvano::trig {

namespace {

// The number of solutions the board treats as base solutions, worked out from the list's
// length and the scale (the rays use the caller's base count instead).
int base_lines(const QList<TrigSolution>& sols, double scale) {
    return base_count(static_cast<int>(sols.size()), scale);
}

// The cases must match those of rule_angle, because conditional_rule_line prints this text only
// after testing the angle against that function. The theta text arrives without a degree sign, so
// each case adds a single one at the end.
QString rule_expression(int rule, const QString& theta) {
    switch (rule) {
        case 2:
            return QStringLiteral("180-") + theta + QStringLiteral("°");
        case 3:
            return QStringLiteral("180+") + theta + QStringLiteral("°");
        case 4:
            return QStringLiteral("360-") + theta + QStringLiteral("°");
        default:
            return theta + QStringLiteral("°");
    }
}

// With theta 30, rules 2, 3 and 4 give 150, 210 and 330; any other rule gives 30 back.
double rule_angle(int rule, double theta) {
    switch (rule) {
        case 2:
            return 180 - theta;
        case 3:
            return 180 + theta;
        case 4:
            return 360 - theta;
        default:
            return theta;
    }
}

// A conditional answer a whole number of turns away from its rule's angle (510° = 180° − 30°
// + 360°) says so; one that the rule does not give at all (0° counts as the second quadrant)
// is written alone.
QString conditional_rule_line(const QString& head, const TrigSolution& s, double theta) {
    // Each return path ends with this text, so the answer is shown even when no rule is written
    // before it.
    const QString a = angle_decimals(s.angle) + QStringLiteral("°");
    if (s.formula_q == 1) return head + a;
    const double offset = s.angle - rule_angle(s.formula_q, std::fabs(theta));
    const double turns = std::round(offset / 360.0);
    // The tolerance absorbs floating-point error. For 0° under rule 2 with theta 0 the offset is
    // -180, which rounds to -1 turn and leaves 180 over, so the angle is written alone.
    if (std::fabs(offset - turns * 360.0) > 0.005) return head + a;
    QString turn_text;
    // The sign is written separately from the size: -210° under rule 2 with theta 30 is one turn
    // back from 150° and adds " − 360°". Zero turns add nothing.
    if (turns != 0)
        turn_text = (turns > 0 ? QStringLiteral(" + ") : QStringLiteral(" − ")) +
                    QString::number(static_cast<long long>(std::fabs(turns)) * 360) +
                    QStringLiteral("°");
    return head + rule_expression(s.formula_q, angle_decimals(std::fabs(theta))) + turn_text +
           QStringLiteral(" = ") + a;
}

}  // namespace

QString board_quadrant_word(int quadrant) {
    switch (quadrant) {
        case 1:
            return QStringLiteral("الأول");
        case 2:
            return QStringLiteral("الثاني");
        case 3:
            return QStringLiteral("الثالث");
        case 4:
            return QStringLiteral("الرابع");
        default:
            return {};
    }
}

// The order of the lines is a contract: two calculator lines, the base solutions, the further
// turns, the divisions, then the answer. build_reveal_schedule counts the same blocks, and the ray
// counts below subtract the heading positions, so a line added here must be matched there. Without
// an equation the result holds no lines.
BoardSteps build_board_steps(const std::optional<TrigEquation>& eq,
                             const QList<TrigSolution>& sols) {
    BoardSteps out;
    if (!eq) return out;
    const double first = eq->values.isEmpty() ? 0.5 : eq->values.first();
    const QString v = short_form(std::fabs(first));
    const QString theta = angle_decimals(std::fabs(eq->ref));
    const QString label = argument_label(*eq);
    const double scale = eq->scale;
    const int n = whole_scale(scale);
    const TrigFunc f = eq->func == TrigFunc::cot ? TrigFunc::sin : eq->func;

    // The pupil reads Arabic only: the calculator is named in Arabic, not by an English twin.
    out.lines << func_inverse_symbol(f) + QStringLiteral("(") + v + QStringLiteral(")=") + theta +
                     QStringLiteral("  (بالآلة الحاسبة)");
    // This is the second of the two fixed lines; base_rays_shown subtracts exactly these two
    // before it counts rays.
    out.lines << theta + QStringLiteral("°");

    const int base = base_lines(sols, scale);
    for (int i = 0; i < base && i < sols.size(); ++i) {
        const TrigSolution& s = sols[i];
        const QString q = board_quadrant_word(s.formula_q);
        const QString a = angle_decimals(s.angle);
        if (eq->conditional) {
            out.lines << conditional_rule_line(QStringLiteral("الربع ") + q + QStringLiteral(": "),
                                               s, eq->ref);
        } else if (s.formula_q == 1) {
            out.lines << QStringLiteral("الربع ") + q + QStringLiteral(" ") + label +
                             QStringLiteral(" = ") + a + QStringLiteral("°");
        } else {
            // The rule's result is an angle like its terms: it carries their degree sign.
            out.lines << QStringLiteral("الربع ") + q + QStringLiteral(" ") + label +
                             QStringLiteral(" = ") + rule_expression(s.formula_q, theta) +
                             QStringLiteral(" = ") + a + QStringLiteral("°");
        }
    }

    if (n > 1) {
        // Taken before the heading is appended, so it is the heading's own index in the list.
        out.ext_reveal = static_cast<int>(out.lines.size());
        out.lines << label + QStringLiteral(" يمتد 0°→") + QString::number(360 * n) +
                         QStringLiteral("° → حلول إضافية (+360°)");
        // The further solutions follow the base ones in the list. With n = 2, an angle of 390 is
        // written as 30°+360° = 390°.
        for (qsizetype i = base; i < sols.size(); ++i) {
            const double angle = sols[i].angle;
            out.lines << QStringLiteral("الحلول الاضافية  ") +
                             angle_decimals(angle - 360.0 * (n - 1)) + QStringLiteral("°+360° = ") +
                             angle_decimals(angle) + QStringLiteral("°");
        }
    }

    // This also holds for a scale below 1, where dividing by the scale enlarges the angle: 60 at
    // scale 0.5 becomes 120, and at scale 2 becomes 30.
    if (scale != 1) {
        out.div_reveal = static_cast<int>(out.lines.size());
        out.lines << QStringLiteral("بما أن س → ") +
                         (n > 1 ? QStringLiteral("نقسم على 2") : QStringLiteral("نضرب في 2"));
        for (const TrigSolution& s : sols) {
            out.lines << QStringLiteral("س = ") + angle_decimals(s.angle) +
                             (n > 1 ? QStringLiteral("° ÷ 2 = ") : QStringLiteral("° × 2 = ")) +
                             angle_decimals(s.angle / scale) + QStringLiteral("°");
        }
    }

    // The answers are the solutions divided by the scale, so at scale 1 the angles stand
    // unchanged.
    QStringList answers;
    for (const TrigSolution& s : sols)
        answers << angle_decimals(s.angle / scale) + QStringLiteral("°");
    out.lines << QStringLiteral("الحل: ") + answers.join(QStringLiteral(" أو "));
    return out;
}

// Walks through the same blocks as build_board_steps, without reading the lines themselves. Two
// base solutions with rules 1 and 2, scale 1 and 5 lines give 0, 2, 2, 3, 4, 4, 5.
QList<int> build_reveal_schedule(const std::optional<TrigEquation>& eq,
                                 const QList<TrigSolution>& sols, int step_line_count) {
    QList<int> out;
    if (!eq) return out;
    const int cap = step_line_count;
    int count = 0;
    // Reveals further lines and records the new total; the cap keeps an entry from exceeding the
    // number of lines that exist.
    auto enter = [&](int grow) {
        count = std::min(cap, count + grow);
        out << count;
    };
    out << 0;
    count = std::min(cap, 2);
    // Both fixed lines appear together and stay for two entries.
    out << count << count;
    const double scale = eq->scale;
    const int base = base_lines(sols, scale);
    for (int i = 0; i < base && i < sols.size(); ++i) {
        enter(1);
        // A solution found by a rule other than 1 takes a second entry, during which no new line
        // appears.
        if (sols[i].formula_q != 1) out << count;
    }
    if (whole_scale(scale) > 1) {
        enter(1);
        for (qsizetype i = base; i < sols.size(); ++i) enter(1);
    }
    if (scale != 1) {
        enter(1);
        for (qsizetype i = 0; i < sols.size(); ++i) enter(1);
    }
    enter(1);
    return out;
}

// A fifth of the lines per phase, rounded down: 9 lines at phase 2 give 3, and phase 5 gives all
// 9. Phase 0 still shows one line, but an empty list gives 0.
int lines_for_phase(int total, int phase) {
    const int share = static_cast<int>(std::floor(static_cast<double>(total) * phase / 5.0));
    return std::min(total, std::max(1, share));
}

// The inner max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow.
int base_rays_shown(int visible, int base_n) {
    return std::clamp(visible - 2, 0, std::max(0, base_n));
}

// The heading itself brings out no ray: with ext_reveal 4, five visible lines give 0 and six give
// 1.
int extended_rays_shown(int visible, double scale, int ext_reveal, int solution_count, int base_n) {
    if (whole_scale(scale) <= 1 || ext_reveal == NO_HEADING) return 0;
    return std::clamp(visible - (ext_reveal + 1), 0, std::max(0, solution_count - base_n));
}

// Counts the division lines shown after their heading, so div_reveal 7 with 9 visible lines gives
// 1. The limit is base_n, so division lines beyond that number start no further move.
int scale_target_for(bool has_data, int visible, double scale, int div_reveal, int base_n) {
    if (!has_data || scale == 1 || div_reveal == NO_HEADING) return 0;
    return std::clamp(visible - (div_reveal + 1), 0, std::max(0, base_n));
}

}  // namespace qirvano::trig
