// Shared helpers of the engine's tests: problems built by hand and steps as one-line texts.
#pragma once

#include <QStringList>

#include "models/records.h"
#include "solver/solution_engine.h"

namespace qirvano::testing {

inline Problem make_problem(const QString& expression, const QString& type = "algebra",
                            const QString& sub_type = {}, const QString& raw = {},
                            const QString& language = "ar") {
    Problem p;
    p.raw_text = raw.isEmpty() ? expression : raw;
    p.normalized = expression;
    p.expression = expression;
    p.problem_type = type;
    p.sub_type = sub_type;
    p.language = language;
    p.parsed_successfully = true;
    return p;
}

// op | before | between | after | value | explanation | highlights | note | formula | animation
inline QString describe(const SolutionStep& s) {
    return QStringList{s.operation, s.equation_before, s.equation_intermediate, s.equation_after,
                       s.value,     s.explanation,     s.highlight.join(u';'),  s.note,
                       s.formula,   s.animation}
        .join(QStringLiteral(" | "));
}

inline QStringList describe(const Solution& solution) {
    QStringList out;
    for (const auto& s : solution.steps) out << describe(s);
    return out;
}

inline bool numbered_from_one(const Solution& solution) {
    for (qsizetype i = 0; i < solution.steps.size(); ++i) {
        if (solution.steps[i].step != i + 1) return false;
    }
    return true;
}

}  // namespace qirvano::testing
