#include "lessons/kit/lesson_dialog.h"

#include <QCloseEvent>

#include "lessons/kit/text_sizes.h"
#include "ui/lesson_host.h"
#include "ui/lesson_lifecycle.h"

namespace qirvano::kit {

LessonDialog::LessonDialog(QWidget* parent, const VoiceSettings& voice_defaults)
    : QDialog(parent),
      _runs(std::make_shared<RunGuard>()),
      _voice(read_voice_settings(parent, voice_defaults)) {
    setLayoutDirection(Qt::RightToLeft);
    // On a laptop screen the host scales the window down: its texts stay readable.
    setProperty(LESSON_TEXT_FLOOR_PX, BODY_TEXT_PX);
    _narration = new NarrationRunner(_runs, this);
    _clips = new ClipPlayer(_runs, this);
}

LessonDialog::~LessonDialog() {
    // Destroying a running thread aborts the program: a narration worker still speaking is
    // let go, asked to stop and deletes itself when it ends.
    release_running_threads(this);
}

void LessonDialog::_complete_construction() {
    _build_ui();
    // No text a pupil must read is smaller than the program's body size.
    keep_texts_readable(this);
}

int LessonDialog::begin_run() {
    _stop_parts();
    return _runs->begin();
}

void LessonDialog::end_run() {
    _stop_parts();
    _runs->end();
}

RunTimer* LessonDialog::make_run_timer(bool single_shot) {
    auto* timer = new RunTimer(_runs, this, single_shot);
    _timers.append(timer);
    return timer;
}

void LessonDialog::_stop_parts() {
    _narration->stop();
    _clips->stop();
    for (const QPointer<RunTimer>& t : _timers)
        if (t) t->stop();
}

void LessonDialog::_shut_down() {
    if (_shut) return;
    _shut = true;
    _runs->close();
    _stop_parts();
    stop_lesson_runtime(this, false);
    _on_closed();
}

void LessonDialog::done(int result) {
    _shut_down();
    QDialog::done(result);
}

void LessonDialog::closeEvent(QCloseEvent* event) {
    // A visible dialog's close goes on to reject() and so to done(); a hidden one's does not.
    _shut_down();
    QDialog::closeEvent(event);
}

}  // namespace qirvano::kit
