// The read-aloud button of the compound angle lessons.
#include "lessons/trig_common/read_aloud.h"

#include <QPushButton>

#include "lessons/kit/clip_playlist.h"

namespace qirvano::trig {

// Ties one button to a playlist: start() shows the preparing state and hands over the lines, and
// the playlist's signals then change the caption. A step with a clip turns it into the stop
// button, and the end of the batch, an empty batch, a refused start or stop() brings the idle
// state back.
ReadAloud::ReadAloud(kit::ClipPlaylist* playlist, QPushButton* button, const QString& idle_caption,
                     bool usable, QObject* parent)
    : QObject(parent), _playlist(playlist), _button(button), _idle(idle_caption), _usable(usable) {
    _playlist->set_start_delay_ms(0);
    // Nothing follows the read-aloud: a missing clip is passed over at once.
    _playlist->set_missing_clip_ms(0);
    connect(_playlist, &kit::ClipPlaylist::batch_ready, this, [this](int) {
        if (_playlist->clip_count() == 0) show_idle();
    });
    connect(_playlist, &kit::ClipPlaylist::step_started, this,
            [this](int, int, double, bool has_clip) {
                // A step without a clip leaves the button as it was, so the stop caption does not
                // appear before there is sound.
                if (!has_clip) return;
                _button->setEnabled(true);
                _button->setText(QStringLiteral("⏹ إيقاف الصوت"));
            });
    connect(_playlist, &kit::ClipPlaylist::finished, this, [this](int) { show_idle(); });
}

bool ReadAloud::playing() const { return _playlist->playing(); }

void ReadAloud::start(int run, const QStringList& lines, const kit::VoiceSettings& voice) {
    // The preparing state is set before the call, so that the idle state written after a refusal
    // is the one that stays.
    _button->setEnabled(false);
    _button->setText(QStringLiteral("⏳ جاري التحضير…"));
    if (!_playlist->prepare(run, lines, voice)) show_idle();
}

void ReadAloud::stop() {
    _playlist->clear();
    show_idle();
}

void ReadAloud::show_idle() {
    _button->setText(_idle);
    _button->setEnabled(_usable);
}

}  // namespace qirvano::trig
