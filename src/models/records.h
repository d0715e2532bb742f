// Plain records that carry one solve from the Arabic reader to the board and the animator.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace qirvano {

// The problem as read from the pupil's text.
struct Problem {
    QString raw_text;
    QString normalized;
    QString language = QStringLiteral("ar");
    QString problem_type = QStringLiteral("algebra");
    QString sub_type;
    QStringList variables;
    QStringList operations;
    QString expression;
    std::optional<std::pair<double, double>> limits;
    bool parsed_successfully = false;
    QString error;
    // The inline lesson whose key fixed the sub-type, empty for a problem typed freely: a
    // lesson keeps its own solver route, free text may be tried by the next one.
    QString lesson_hint;

    bool operator==(const Problem&) const = default;
};

// One numbered teaching step. The first six fields may be given by position.
struct SolutionStep {
    int step = 0;
    QString equation_before;
    QString operation;
    QString value;
    QString equation_intermediate;
    QString equation_after;
    QString explanation;
    QStringList highlight;
    QString note;
    QString warning;
    QString formula;
    QString animation = QStringLiteral("generic");

    SolutionStep() = default;
    SolutionStep(int step_, QString before, QString op, QString value_ = {},
                 QString intermediate = {}, QString after = {})
        : step(step_),
          equation_before(std::move(before)),
          operation(std::move(op)),
          value(std::move(value_)),
          equation_intermediate(std::move(intermediate)),
          equation_after(std::move(after)) {}

    bool operator==(const SolutionStep&) const = default;
};

// The complete explained solution.
struct Solution {
    QString problem;
    QString problem_type;
    QString sub_type;
    QString language = QStringLiteral("ar");
    QList<SolutionStep> steps;
    QString final_answer;
    QString verification;
    bool verification_ok = false;
    QString method;
    QStringList alternative_methods;
    QString error;
    bool solved = false;

    Solution() = default;
    Solution(QString problem_, QString type_, QString sub_type_ = {})
        : problem(std::move(problem_)),
          problem_type(std::move(type_)),
          sub_type(std::move(sub_type_)) {}

    bool operator==(const Solution&) const = default;
};

// True when the solution's last step only states its final answer again ("x = 2, 3" for the
// answer "x = 2, 3", "f'(x) = 3*x**2" for "3*x**2"): where the answer is framed at the end,
// that step draws no row of its own, so the answer shows once.
bool last_step_repeats_answer(const Solution& solution);

// One instruction of the animation command set.
struct AnimationCommand {
    QString command;
    QString target;
    QString value;
    QString color = QStringLiteral("#FFFF00");
    double duration = 1.0;
    double wait = 0.0;
    QString voice_text;
    QString note;

    bool operator==(const AnimationCommand&) const = default;
};

// The ordered plan of one solution.
struct AnimationPlan {
    QList<AnimationCommand> commands;
    double total_duration = 0.0;

    bool operator==(const AnimationPlan&) const = default;
};

// One timed narration sentence.
struct VoiceSegment {
    QString text;
    double start_time = 0.0;
    double duration = 0.0;

    bool operator==(const VoiceSegment&) const = default;
};

// The result of one solve through the pipeline.
struct SolvePackage {
    std::optional<Problem> problem;
    std::optional<Solution> solution;
    std::optional<AnimationPlan> animation_plan;
    std::optional<QString> video_path;
    QString status = QStringLiteral("idle");
    QString message;

    bool operator==(const SolvePackage&) const = default;
};

// Registers the records with Qt's meta-type system so they cross queued signals.
void register_record_metatypes();

}  // namespace qirvano

Q_DECLARE_METATYPE(qirvano::Problem)
Q_DECLARE_METATYPE(qirvano::SolutionStep)
Q_DECLARE_METATYPE(qirvano::Solution)
Q_DECLARE_METATYPE(qirvano::AnimationCommand)
Q_DECLARE_METATYPE(qirvano::AnimationPlan)
Q_DECLARE_METATYPE(qirvano::VoiceSegment)
Q_DECLARE_METATYPE(qirvano::SolvePackage)
