// The base of every lesson window: built in two phases (so that a derived class's _build_ui
// runs, also in a class derived from another lesson), owning its narration runner, clip
// player and run-bound timers, with one place where everything stops when it closes.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <exception>
#include <utility>

#include "lessons/kit/clip_player.h"
#include "lessons/kit/narration_runner.h"
#include "lessons/kit/run_guard.h"
#include "lessons/kit/run_timer.h"
#include "lessons/kit/voice_settings.h"

class QCloseEvent;

namespace qirvano::kit {

class LessonDialog : public QDialog {
    Q_OBJECT
public:
    // Builds a lesson window: constructs T, then runs its _build_ui. Every lesson window is
    // made through here (the registry's factories, the tests).
    template <class T, class... Args>
    static T* create(QWidget* parent, Args&&... args) {
        T* dialog = new T(parent, std::forward<Args>(args)...);
        try {
            static_cast<LessonDialog*>(dialog)->_complete_construction();
        } catch (...) {
            delete dialog;
            throw;
        }
        return dialog;
    }

    ~LessonDialog() override;

    // Closing by any road (accept, reject, Esc, close()) sets the closed latch, stops every
    // run, timer, clip and animation of the window and asks its narration threads to stop.
    void done(int result) override;

    bool is_closed() const { return _runs->closed(); }
    const VoiceSettings& voice() const { return _voice; }
    NarrationRunner* narration() const { return _narration; }
    ClipPlayer* clips() const { return _clips; }
    const RunGuardPtr& runs() const { return _runs; }
    // The run in progress, or a number no live run holds.
    int current_run() const { return _runs->current(); }
    bool run_live(int run) const { return _runs->live(run); }

protected:
    // Reads the voice settings from the parent, with the lesson's defaults, and lays the
    // window out right to left. The layout itself comes in _build_ui.
    LessonDialog(QWidget* parent, const VoiceSettings& voice_defaults);

    // The second phase of construction; a derived lesson may override its base lesson's.
    virtual void _build_ui() = 0;
    // Runs once when the window closes, after the kit has stopped its own parts; a lesson
    // stops here what the kit does not know (its boards' animations, its own state).
    virtual void _on_closed() {}

    // Ends the run in progress (narration, clip, run timers) and begins a new one.
    int begin_run();
    // Ends the run in progress without a new one.
    void end_run();
    // A run-bound timer owned by the window; begin_run and end_run stop it.
    RunTimer* make_run_timer(bool single_shot = false);

    // Changes the voice settings (a lesson with its own narration switch).
    void set_voice(const VoiceSettings& voice) { _voice = voice; }

    void closeEvent(QCloseEvent* event) override;

private:
    void _complete_construction();
    void _stop_parts();
    void _shut_down();

    RunGuardPtr _runs;
    VoiceSettings _voice;
    NarrationRunner* _narration;
    ClipPlayer* _clips;
    QList<QPointer<RunTimer>> _timers;
    bool _shut = false;
};

}  // namespace qirvano::kit
