// The trigonometric equation lessons' readers with whatever the pupil types: the unit circle
// lesson's equation, the value-in-an-interval practice and the angle-from-conditions
// practice's three fields. Each answer is a record of finite angles whose explanation,
// board and narration hold no "nan" or "inf", nothing, or the Arabic message the lesson
// shows.
//
// Input: a reader's name and a tab, then its text; the conditions practice takes its three
// fields separated by further tabs ("conditions\tجا = 0.5\t0 < 360\tجتا موجب").
#include <QStringList>
#include <cstdint>

#include "../quiet_log.h"
#include "core/errors.h"
#include "lessons/trigonometry/conditional_practice.h"
#include "lessons/trigonometry/interval_practice.h"
#include "lessons/trigonometry/trig_equation.h"
#include "lessons/trigonometry/trig_explanation.h"
#include "lessons/trigonometry/trig_narration.h"
#include "lessons/trigonometry/unit_circle_steps.h"
#include "reader_checks.h"

using namespace qirvano;

namespace {

void require_solutions(const QList<trig::TrigSolution>& solutions, const QString& typed) {
    for (const trig::TrigSolution& s : solutions) {
        fuzz::require_finite(s.angle, "s.angle");
        fuzz::require_shown(s.formula_text, typed);
    }
}

void equation(const QString& text) {
    const std::optional<trig::TrigEquation> eq = trig::parse_trig_equation(text);
    if (!eq) return;
    for (double v : eq->values) fuzz::require_finite(v, "v");
    fuzz::require_finite(eq->ref, "eq->ref");
    if (trig::value_out_of_range(*eq)) {
        fuzz::require_arabic(trig::range_message());
        return;
    }
    const QList<trig::TrigSolution> solutions = trig::solutions_for(*eq);
    require_solutions(solutions, text);
    fuzz::require_shown(trig::build_detailed_explanation(*eq, solutions), text);
    fuzz::require_shown(trig::build_voice_solution(*eq), text);
    (void)trig::build_board_steps(eq, solutions);
}

void interval(const QString& text) {
    const std::optional<trig::IntervalProblem> problem = trig::interval_problem(text);
    if (!problem) {
        fuzz::require_arabic(trig::interval_unreadable_message());
        return;
    }
    fuzz::require_shown(problem->written_step, text);
    fuzz::require_shown(problem->spoken_step, text);
    const trig::IntervalSolved solved = trig::solve_interval(text, *problem);
    require_solutions(solved.kept, text);
    for (double a : solved.answers) fuzz::require_finite(a, "a");
    fuzz::require_shown(trig::interval_answer_text(solved), text);
    fuzz::require_shown(trig::interval_page_html(solved), text);
    fuzz::require_shown(trig::interval_step3_html(solved), text);
}

void conditions(const QString& text) {
    const QStringList fields = text.split(QLatin1Char('\t'));
    try {
        const trig::ConditionalSolved s =
            trig::solve_conditional_fields(fields.value(0), fields.value(1), fields.value(2));
        fuzz::require_finite(s.theta, "s.theta");
        for (double a : s.answers) fuzz::require_finite(a, "a");
        fuzz::require_shown(trig::conditional_explanation_html(s), text);
        fuzz::require_shown(trig::conditional_voice_lines(s), text);
        require_solutions(trig::conditional_answer_records(s), text);
    } catch (const ValueError& e) {
        fuzz::require_arabic(e.message());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    if (size > 4096) return 0;
    const auto [reader, text] = fuzz::pick_reader(
        data, size,
        {QStringLiteral("equation"), QStringLiteral("interval"), QStringLiteral("conditions")});
    switch (reader) {
        case 0:
            equation(text);
            break;
        case 1:
            interval(text);
            break;
        default:
            conditions(text);
            break;
    }
    return 0;
}
