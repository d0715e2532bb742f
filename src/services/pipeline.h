// The single entry point that turns one typed problem into a SolvePackage.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "models/records.h"

namespace qirvano::services {

// The four stages of a solve. The default pipeline wires the reader, the classifier, the
// solution engine and the animation generator; tests may put their own in their place.
struct SolveStages {
    std::function<Problem(const QString& text, const QString& hint)> parse;
    std::function<std::pair<QString, QString>(const QString& text, const QString& expression)>
        classify;
    std::function<Solution(const Problem& problem)> solve;
    std::function<AnimationPlan(const Solution& solution)> animate;
};

// The lesson keys that fix a problem's kind whatever the classifier would say.
bool is_lesson_hint(const QString& hint);

// Wall-clock bound of one solve (10000 ms unless changed). A solve that runs past it ends
// with status "error" and an Arabic message. Applies to solves started after the change.
void set_solve_time_limit_ms(int milliseconds);
int solve_time_limit_ms();

class SolvePipeline {
public:
    SolvePipeline();
    explicit SolvePipeline(SolveStages stages);
    ~SolvePipeline();
    SolvePipeline(const SolvePipeline&) = delete;
    SolvePipeline& operator=(const SolvePipeline&) = delete;

    // Never throws: every failure becomes a package with status "error" and a message. A
    // solve cancelled through the calling thread's solve scope (math_engine/solve_budget.h)
    // ends early with an error package that nobody is meant to show.
    SolvePackage solve(const QString& text, const QString& hint = {});

private:
    SolvePackage solve_in_time(const QString& text, const QString& hint);

    struct Owned;
    Owned* owned_ = nullptr;  // the default stages' objects, when this pipeline made them
    SolveStages stages_;
};

}  // namespace qirvano::services
