// Builds an interval or inequality window for the tests under a parent that holds settings
// (narration on or off), with the scripted narration worker and audio installed.
#pragma once

#include <QWidget>

#include "core/config.h"
#include "lessons/kit/lesson_dialog.h"
#include "support/lesson_narration.h"
#include "ui/theme_utils.h"

namespace qirvano::test_support {

class SettingsWindow : public QWidget, public SettingsHolder {
public:
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

template <class Dialog>
struct WindowRig {
    LessonNarration fakes;
    SettingsWindow parent;
    Dialog* dialog = nullptr;

    explicit WindowRig(bool narration) {
        parent.settings.voice_enabled = narration;
        dialog = kit::LessonDialog::create<Dialog>(&parent);
    }
    ~WindowRig() { delete dialog; }

    FakeNarrationWorker* worker() const { return fakes.worker(); }
    FakeNarrationAudio* audio() const { return fakes.audio(); }
    QStringList played() const { return audio() ? audio()->played() : QStringList(); }
    // The clips of the current worker for the indices, at once.
    void deliver(std::initializer_list<int> indices) {
        for (int i : indices) worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
    }
};

}  // namespace qirvano::test_support
