// Maps a solved Solution to an AnimationPlan of the fixed command set, step by step.
#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "models/records.h"

namespace qirvano::animation {

// A plan together with the moment (whole milliseconds) each step starts; entry 0 is 0 and
// there is one entry more than the solution has steps.
struct PlanWithBoundaries {
    AnimationPlan plan;
    QList<int> boundaries;
};

class AnimationGenerator {
public:
    AnimationGenerator() = default;

    // The plan of the solution; total_duration is the sum of durations and waits.
    AnimationPlan generate(const Solution& solution) const;
    PlanWithBoundaries generate_with_boundaries(const Solution& solution) const;

    // The commands of the whole solution and the step boundaries.
    std::pair<QList<AnimationCommand>, QList<int>> _build(const Solution& solution) const;
    // The commands of one step and the equation left on the board after it.
    std::pair<QList<AnimationCommand>, QString> _step_commands(const SolutionStep& step,
                                                               const QString& last_eq) const;
};

}  // namespace qirvano::animation
