/*
 * Turns a solved problem into a timed list of board commands, and the millisecond at which each
 * part begins. The title comes first, then the commands of each step, then the answer and a
 * verification that passed. Each step is first rewritten to drop doubled signs, then expanded in a
 * fixed order of equation, note, operation, result and formula. The last equation drawn is handed
 * from step to step, so a line already on the board is not drawn again. Nothing is kept between
 * calls in the generator code here.
 */
#include "animation/generator.h"

#include <QRegularExpression>
#include <cmath>

#include "animation/commands.h"
#include "utils/screen_text.h"

namespace qirvano::animation {

namespace {

// The plan's total and the step boundaries both add up this figure, so a change here moves them
// together.
double command_time(const AnimationCommand& c) { return c.duration + c.wait; }

double total_time(const QList<AnimationCommand>& commands) {
    double total = 0.0;
    for (const auto& c : commands) total += command_time(c);
    return total;
}

// Sums like 2.0 + 0.7 + 1.8 land a hair below the decimal value; a step must not start one
// millisecond early because of that.
int to_millis(double seconds) { return static_cast<int>(std::floor(seconds * 1000.0 + 1e-6)); }

// Ties an operation's text to the colour its value is highlighted in and the command that applies
// it to both sides.
struct BothSides {
    const char* operation;
    const char* color;
    Cmd command;
};

constexpr BothSides BOTH_SIDES[] = {
    {"subtract", "red", Cmd::SUBTRACT_BOTH_SIDES},
    {"add", "blue", Cmd::ADD_BOTH_SIDES},
    {"divide", "orange", Cmd::DIVIDE_BOTH_SIDES},
    {"multiply", "purple", Cmd::MULTIPLY_BOTH_SIDES},
};

bool is_simplifying(const QString& op) {
    return op == u"simplify" || op == u"power_rule" || op == u"antiderivative" ||
           op == u"calculate";
}

// "3x - 7 - -7" reads as "3x - 7 + 7": a sign before a negative number is folded into it.
QString folded_signs(const QString& equation) {
    // Group 1 is the outer sign, group 2 a bracketed number and group 3 a bare one. The lookahead
    // keeps a bare number from matching in part, so "- -12." is left alone instead of being cut
    // after a digit.
    static const QRegularExpression minus_negative(
        QStringLiteral("([-\\x{2212}])\\s*(?:\\(\\s*[-\\x{2212}]\\s*(\\d+(?:\\.\\d+)?)\\s*\\)|"
                       "[-\\x{2212}]\\s*(\\d+(?:\\.\\d+)?)(?![\\d.]))"));
    // The plus needs no group of its own, so the numbers sit in groups 1 and 2, one lower than in
    // the pattern above.
    static const QRegularExpression plus_negative(
        QStringLiteral("\\+\\s*(?:\\(\\s*[-\\x{2212}]\\s*(\\d+(?:\\.\\d+)?)\\s*\\)|"
                       "[-\\x{2212}]\\s*(\\d+(?:\\.\\d+)?)(?![\\d.]))"));
    QString out;
    // Copies the text between matches unchanged and puts the new sign, a space and the bare number
    // in place of each match. Only one of the two number groups takes part in a match; the other
    // reads as empty, which is how the right one is picked.
    auto fold = [](const QString& text, const QRegularExpression& rx, const QString& sign,
                   int first_group) {
        QString result;
        qsizetype at = 0;
        for (auto it = rx.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString number = m.captured(first_group).isEmpty()
                                       ? m.captured(first_group + 1)
                                       : m.captured(first_group);
            result += text.mid(at, m.capturedStart() - at) + sign + u' ' + number;
            at = m.capturedEnd();
        }
        return result + text.mid(at);
    };
    out = fold(equation, minus_negative, QStringLiteral("+"), 2);
    // "x + (-4) = 2" becomes "x - 4 = 2" here.
    return fold(out, plus_negative, QStringLiteral("-"), 1);
}

// A negative number as an operand ("-7", "−7", "(-7)"): its magnitude, else empty.
QString magnitude_of_negative(const QString& operand) {
    // Anchored at both ends, so only a lone number counts: "(-7)" gives "7", while "-7x" and "-7 +
    // 2" give nothing and leave the operation as it was.
    static const QRegularExpression negative(QStringLiteral(
        "^\\s*\\(?\\s*[-\\x{2212}]\\s*(\\d+(?:\\.\\d+)?)\\s*\\)?\\s*$"));
    const QRegularExpressionMatch m = negative.match(operand);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Subtracting a negative number is adding its opposite, and adding one is subtracting it:
// the step is shown and spoken that way, and its equations carry no "- -".
SolutionStep as_pupils_read_it(SolutionStep step) {
    if (step.operation == u"subtract" || step.operation == u"add") {
        if (const QString magnitude = magnitude_of_negative(step.value); !magnitude.isEmpty()) {
            // Operation and value must change together: subtract with "-7" becomes add with "7",
            // which later also selects the blue highlight and ADD_BOTH_SIDES.
            step.operation = step.operation == u"subtract" ? QStringLiteral("add")
                                                           : QStringLiteral("subtract");
            step.value = magnitude;
        }
    }
    step.equation_before = folded_signs(step.equation_before);
    step.equation_intermediate = folded_signs(step.equation_intermediate);
    step.equation_after = folded_signs(step.equation_after);
    return step;
}

// The statistics solver writes its answer as program names ("mean = 4.0, median = 4.0, ...");
// the board and its narration use the names and numbers the solve page shows for it. Any
// other answer stays as the solver wrote it.
QString answer_as_read(const Solution& solution) {
    if (solution.problem_type != u"statistics") return solution.final_answer;
    return screen_text::shown_answer(solution.final_answer, solution.problem_type,
                                     solution.language != u"en");
}

}  // namespace

AnimationPlan AnimationGenerator::generate(const Solution& solution) const {
    return generate_with_boundaries(solution).plan;
}

PlanWithBoundaries AnimationGenerator::generate_with_boundaries(const Solution& solution) const {
    auto [commands, boundaries] = _build(solution);
    PlanWithBoundaries result;
    // The total has to be taken before the commands are moved into the plan on the next line.
    result.plan.total_duration = total_time(commands);
    result.plan.commands = std::move(commands);
    result.boundaries = std::move(boundaries);
    return result;
}

// Keeps a running clock by adding every command through one lambda. The boundaries hold 0 for the
// title and then one entry per step, so there is one more entry than steps; the closing rows get
// none.
std::pair<QList<AnimationCommand>, QList<int>> AnimationGenerator::_build(
    const Solution& solution) const {
    QList<AnimationCommand> commands;
    QList<int> boundaries;
    double elapsed = 0.0;
    auto append = [&](const AnimationCommand& c) {
        commands.append(c);
        elapsed += command_time(c);
    };

    append(cmd(Cmd::WRITE, QStringLiteral("title"), solution.problem, QStringLiteral("yellow"), 1.0,
               0.0, solution.problem));
    boundaries.append(0);

    const QString answer = answer_as_read(solution);
    const bool answer_repeated = last_step_repeats_answer(solution);
    QString last_eq;
    for (qsizetype i = 0; i < solution.steps.size(); ++i) {
        const SolutionStep& step = solution.steps[i];
        // Taken before the step's commands are added, so it marks the step's start. The title
        // lasts 1.0 s, putting the first step at 1000; if that step writes its equation (1.0),
        // adds a start row (0.7) and shows a note (1.8), the next begins at 4500.
        boundaries.append(to_millis(elapsed));
        SolutionStep shown = step;
        // The closing answer row frames the answer once; a step that states the answer
        // keeps only its words.
        const bool states_answer =
            step.operation == u"final" || (answer_repeated && i == solution.steps.size() - 1);
        // With an empty answer no closing row follows, so the step keeps its equations. Otherwise
        // the fresh record leaves operation and equations empty, and _step_commands can add only
        // the note and the formula.
        if (states_answer && !answer.isEmpty()) {
            shown = SolutionStep();
            shown.explanation = step.explanation;
            shown.formula = step.formula;
        }
        auto [step_cmds, new_last] = _step_commands(shown, last_eq);
        for (const auto& c : step_cmds) append(c);
        last_eq = new_last;
    }

    if (!answer.isEmpty()) {
        append(cmd(Cmd::FINAL_ANSWER, QStringLiteral("answer"), answer, QStringLiteral("green"),
                   1.0, 0.0, answer));
        append(cmd(Cmd::STEP_ROW, QStringLiteral("step"), QStringLiteral("final"),
                   QStringLiteral("yellow"), 0.7));
    }
    // A verification text alone is not enough: a check that did not pass is left off the board.
    if (!solution.verification.isEmpty() && solution.verification_ok) {
        append(cmd(Cmd::VERIFY, QStringLiteral("check"), solution.verification,
                   QStringLiteral("green"), 1.0, 0.0, solution.verification));
    }
    return {commands, boundaries};
}

// Returns the step's commands with the equation now last on the board. A step that draws no
// equation returns last_eq unchanged, so the next step still compares with what is showing.
std::pair<QList<AnimationCommand>, QString> AnimationGenerator::_step_commands(
    const SolutionStep& given, const QString& last_eq) const {
    // Signs are folded before any comparison, since last_eq was folded in the step that drew it.
    // Comparing raw text would draw "3x - 7 - -7" again after "3x - 7 + 7".
    const SolutionStep step = as_pupils_read_it(given);
    QList<AnimationCommand> out;
    QString last = last_eq;
    const QString yellow = QStringLiteral("yellow");
    const QString eq = QStringLiteral("eq");
    const QString row = QStringLiteral("step");

    // When a step starts from the line the previous one ended on, that line is not drawn a second
    // time.
    if (!step.equation_before.isEmpty() && step.equation_before != last) {
        if (step.animation == u"write_equation") {
            out.append(
                cmd(Cmd::WRITE, eq, step.equation_before, yellow, 1.0, 0.0, step.explanation));
            out.append(cmd(Cmd::STEP_ROW, row, QStringLiteral("start"), yellow, 0.7));
        } else {
            out.append(cmd(Cmd::TRANSFORM, eq, step.equation_before));
        }
        last = step.equation_before;
    }

    if (!step.explanation.isEmpty()) {
        out.append(cmd(Cmd::SHOW_NOTE, QStringLiteral("text"), step.explanation, yellow, 1.8, 0.0,
                       step.explanation));
    }

    // The operation names in the table differ, so at most one row matches; other operations add
    // nothing here.
    for (const auto& both : BOTH_SIDES) {
        if (step.operation == QLatin1String(both.operation)) {
            out.append(cmd(Cmd::HIGHLIGHT, QStringLiteral("value"), step.value,
                           QString::fromLatin1(both.color), 0.8));
            out.append(cmd(both.command, QString(), step.value));
        }
    }

    if (!step.equation_intermediate.isEmpty() && step.equation_intermediate != last) {
        out.append(cmd(Cmd::TRANSFORM, eq, step.equation_intermediate, yellow, 1.0, 0.5));
        last = step.equation_intermediate;
    }

    // An intermediate line replaces last, so the separate test against equation_before is still
    // needed to drop a result that equals the starting equation.
    if (!step.equation_after.isEmpty() && step.equation_after != last &&
        step.equation_after != step.equation_before) {
        out.append(cmd(Cmd::TRANSFORM, eq, step.equation_after, yellow, 1.0, 0.4));
        // A verify step gets its row further down, and a start row belongs to the write branch
        // above; adding either here could show it twice. The value travels in the row's note.
        if (!step.operation.isEmpty() && step.operation != u"start" &&
            step.operation != u"verify") {
            out.append(
                cmd(Cmd::STEP_ROW, row, step.operation, yellow, 0.7, 0.0, QString(), step.value));
        }
        last = step.equation_after;
    }

    if (step.operation == u"verify") {
        // A check without a resulting equation shows its explanation instead.
        const QString shown =
            step.equation_after.isEmpty() ? step.explanation : step.equation_after;
        out.append(cmd(Cmd::VERIFY, QStringLiteral("check"), shown, QStringLiteral("green"), 1.0,
                       0.0, step.explanation));
        out.append(cmd(Cmd::STEP_ROW, row, QStringLiteral("verify"), yellow, 0.7));
    }

    if (!step.formula.isEmpty()) {
        out.append(cmd(Cmd::SHOW_FORMULA, QStringLiteral("formula"), step.formula, yellow, 1.0, 0.0,
                       step.formula));
    }

    // Does not look at last, so a simplifying step gets this command even when its result was
    // already on the board and no TRANSFORM was added.
    if (is_simplifying(step.operation) && !step.equation_after.isEmpty()) {
        out.append(cmd(Cmd::SIMPLIFY, eq, step.equation_after));
    }
    return {out, last};
}

}  // namespace qirvano::animation
