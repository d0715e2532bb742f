// Plans the renderer's tests play: single commands and the generator's three-step linear
// solution.
#pragma once

#include <QList>
#include <QString>

#include "animation/commands.h"
#include "animation/generator.h"
#include "models/records.h"

namespace qirvano::test_support {

// The total adds each command's duration and the wait after it: 1.0 + 0.5 and 0.7 + 0.0 make 2.2.
// An empty list gives a plan of length zero.
inline AnimationPlan plan_of(const QList<AnimationCommand>& commands) {
    AnimationPlan plan;
    plan.commands = commands;
    for (const AnimationCommand& c : commands) plan.total_duration += c.duration + c.wait;
    return plan;
}

// Fixes the colour to yellow; a test that names no times gets one second and no wait.
inline AnimationCommand command(const QString& name, const QString& target = {},
                                const QString& value = {}, double duration = 1.0, double wait = 0.0,
                                const QString& note = {}) {
    return animation::cmd(name, target, value, QStringLiteral("yellow"), duration, wait, {}, note);
}

// 3x + 5 = 20 solved in three steps, the final answer and a confirmed check.
inline AnimationPlan three_step_linear_plan(
    const QString& problem = QStringLiteral("حل المعادلة 3س + 5 = 20")) {
    Solution s(problem, QStringLiteral("algebra"));
    SolutionStep start(1, QStringLiteral("3*x + 5 = 20"), QStringLiteral("start"));
    start.animation = QStringLiteral("write_equation");
    start.explanation = QStringLiteral("لدينا المعادلة");
    // Each step starts from the equation the one before it reached: 3*x = 15 ends this step and
    // opens the next. The empty argument is the intermediate equation, left out in both.
    SolutionStep subtract(2, QStringLiteral("3*x + 5 = 20"), QStringLiteral("subtract"),
                          QStringLiteral("5"), {}, QStringLiteral("3*x = 15"));
    subtract.explanation = QStringLiteral("نطرح 5 من الطرفين");
    SolutionStep divide(3, QStringLiteral("3*x = 15"), QStringLiteral("divide"),
                        QStringLiteral("3"), {}, QStringLiteral("x = 5"));
    divide.explanation = QStringLiteral("نقسم الطرفين على 3");
    s.steps << start << subtract << divide;
    s.final_answer = QStringLiteral("x = 5");
    s.verification = QStringLiteral("بالتعويض: 3·5 + 5 = 20 ✓");
    s.verification_ok = true;
    // The commands and times come from the real generator, so they change whenever it does.
    return animation::AnimationGenerator().generate(s);
}

}  // namespace qirvano::test_support
