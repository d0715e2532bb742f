// Builds number-line lesson windows for the tests, under a parent that carries settings (with
// narration on or off) or none, with the scripted narration fakes installed.
#pragma once

#include <QWidget>
#include <memory>

#include "core/config.h"
#include "lessons/kit/lesson_dialog.h"
#include "support/lesson_narration.h"
#include "ui/theme_utils.h"

namespace qirvano::test_support {

class SettingsParent : public QWidget, public SettingsHolder {
public:
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

template <class Dialog>
struct LessonRig {
    LessonNarration fakes;
    SettingsParent parent;
    Dialog* dialog = nullptr;

    explicit LessonRig(bool narration, const QString& voice_name = {}) {
        parent.settings.voice_enabled = narration;
        parent.settings.voice_name = voice_name;
        dialog = kit::LessonDialog::create<Dialog>(&parent);
    }
    ~LessonRig() { delete dialog; }

    FakeNarrationWorker* worker() const { return fakes.worker(); }
    FakeNarrationAudio* audio() const { return fakes.audio(); }
    // Every clip of the current worker, at once.
    void deliver_all(int count) {
        for (int i = 0; i < count; ++i) worker()->deliver_now(i, QStringLiteral("/c%1.wav").arg(i));
    }
};

}  // namespace qirvano::test_support
