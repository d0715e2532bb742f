#include "models/records.h"

namespace qirvano {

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
