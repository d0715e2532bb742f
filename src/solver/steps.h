// Shared pieces of the engine's solvers: the step builder and the error Solution.
#pragma once

#include <QString>
#include <QStringList>

#include "models/records.h"

namespace qirvano::solver {

// Appends steps numbered 1, 2, 3... in the order written.
class StepList {
public:
    SolutionStep& add(const QString& operation, const QString& animation,
                      const QString& explanation, const QString& before = {},
                      const QString& after = {}, const QString& value = {},
                      const QString& intermediate = {}, const QStringList& highlight = {},
                      const QString& note = {}, const QString& formula = {}) {
        SolutionStep s;
        s.step = static_cast<int>(steps_.size()) + 1;
        s.operation = operation;
        s.animation = animation;
        s.explanation = explanation;
        s.equation_before = before;
        s.equation_after = after;
        s.value = value;
        s.equation_intermediate = intermediate;
        s.highlight = highlight;
        s.note = note;
        s.formula = formula;
        steps_.append(s);
        return steps_.last();
    }
    const QList<SolutionStep>& steps() const { return steps_; }
    qsizetype size() const { return steps_.size(); }

private:
    QList<SolutionStep> steps_;
};

inline bool is_arabic(const Problem& problem) { return problem.language == u"ar"; }

inline QString pick(const Problem& problem, const QString& ar, const QString& en) {
    return is_arabic(problem) ? ar : en;
}

// A recognised failure: no steps, the family's type, the Arabic message.
inline Solution error_solution(const Problem& problem, const QString& family,
                               const QString& message) {
    Solution solution(problem.raw_text, family);
    solution.language = problem.language;
    solution.error = message;
    solution.solved = false;
    return solution;
}

// A solved Solution of the family with its steps and answer.
inline Solution solved_solution(const Problem& problem, const QString& family,
                                const StepList& steps, const QString& final_answer) {
    Solution solution(problem.raw_text, family);
    solution.language = problem.language;
    solution.steps = steps.steps();
    solution.final_answer = final_answer;
    solution.solved = !final_answer.isEmpty();
    return solution;
}

}  // namespace qirvano::solver
