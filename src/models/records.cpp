/*
 * Decides whether a solution's last step merely repeats its answer, and registers the record types
 * with Qt's meta-type system.
 */
#include "models/records.h"

namespace qirvano {

bool last_step_repeats_answer(const Solution& solution) {
    if (solution.steps.isEmpty()) return false;
    const SolutionStep& last = solution.steps.last();
    if (last.operation != u"result" && last.operation != u"final") return false;
    auto bare = [](const QString& text) {
        QString out;
        for (QChar c : text)
            if (!c.isSpace()) out += c;
        return out;
    };
    const QString answer = bare(solution.final_answer);
    if (answer.isEmpty()) return false;
    // The latest form the step holds is compared: after, else intermediate, else before.
    const QString stated = bare(!last.equation_after.isEmpty()          ? last.equation_after
                                : !last.equation_intermediate.isEmpty() ? last.equation_intermediate
                                                                        : last.equation_before);
    // The "=" keeps a longer number from matching: for the answer "2", "x=2" ends with "=2" but
    // "x=12" does not.
    return stated == answer || stated.endsWith(u'=' + answer);
}

void register_record_metatypes() {
    qRegisterMetaType<Problem>();
    qRegisterMetaType<SolutionStep>();
    qRegisterMetaType<Solution>();
    qRegisterMetaType<AnimationCommand>();
    qRegisterMetaType<AnimationPlan>();
    qRegisterMetaType<VoiceSegment>();
    qRegisterMetaType<SolvePackage>();
}

}  // namespace qirvano
