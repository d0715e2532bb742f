// The scripted narration fakes installed as the defaults of every lesson window made while
// this rig lives, also windows that tests do not build themselves (opened from the catalogue).
#pragma once

#include "lessons/kit/clip_player.h"
#include "lessons/kit/narration_runner.h"
#include "support/fake_narration.h"

namespace qirvano::test_support {

class LessonNarration : public FakeNarration {
public:
    LessonNarration() {
        kit::NarrationRunner::set_default_worker_factory(worker_factory());
        kit::ClipPlayer::set_default_audio_factory(audio_factory());
    }
    ~LessonNarration() {
        kit::NarrationRunner::set_default_worker_factory({});
        kit::ClipPlayer::set_default_audio_factory({});
    }
};

}  // namespace qirvano::test_support
