/*
 * Narrates a list of sentences step by step. prepare() hands them to the narration runner,
 * _on_clip gathers the clips by index, and _make_ready announces the batch and starts the delay
 * that leads to play(). From there _step and _next walk the indices until finished is emitted. A
 * step with a playable clip moves on when the player reports its end, any other when the gap timer
 * fires, and callbacks that carry a run are checked with _mine first.
 */
#include "lessons/kit/clip_playlist.h"

#include "ui/media_duration.h"

namespace qirvano::kit {

ClipPlaylist::ClipPlaylist(RunGuardPtr guard, NarrationRunner* narration, ClipPlayer* clips,
                           RunTimer* start_timer, RunTimer* gap_timer, QObject* parent)
    : QObject(parent),
      _guard(std::move(guard)),
      _narration(narration),
      _clips(clips),
      _start_timer(start_timer),
      _gap_timer(gap_timer),
      _length_reader(narration_clip_ms) {
    _start_timer->setSingleShot(true);
    _gap_timer->setSingleShot(true);
    connect(_narration, &NarrationRunner::clip_ready, this, &ClipPlaylist::_on_clip);
    connect(_narration, &NarrationRunner::narration_finished, this, &ClipPlaylist::_on_worker_end);
    connect(_start_timer, &RunTimer::fired, this, &ClipPlaylist::play);
    connect(_gap_timer, &RunTimer::fired, this, &ClipPlaylist::_next);
    connect(_clips, &ClipPlayer::clip_ended, this, [this](int run, int index) {
        // The index must match too: a late end from a step already left would otherwise skip a
        // sentence.
        if (_mine(run) && _playing && index == _index) _next(run);
    });
    // An unplayable clip counts as missing: its step lasts the gap time.
    connect(_clips, &ClipPlayer::clip_failed, this, [this](int run, int index) {
        if (_mine(run) && _playing && index == _index) _gap_timer->start_for(run, _missing_clip_ms);
    });
}

void ClipPlaylist::clear() {
    _start_timer->stop();
    _gap_timer->stop();
    _run = 0;
    _sentences.clear();
    _paths.clear();
    _lengths.clear();
    _ready = false;
    _playing = false;
    _index = -1;
}

bool ClipPlaylist::prepare(int run, const QStringList& sentences, const VoiceSettings& voice) {
    clear();
    // Stored before the runner starts, because _on_clip tests each clip's run against it.
    _run = run;
    _sentences = sentences;
    if (sentences.isEmpty() || !_narration->start(run, sentences, voice)) {
        _run = 0;
        _sentences.clear();
        return false;
    }
    return true;
}

void ClipPlaylist::_on_clip(int run, int index, const QString& path) {
    if (!_mine(run) || _ready || index < 0 || index >= size()) return;
    // Keyed by index, so clips may arrive in any order and gaps stay visible to _step.
    _paths.insert(index, path);
    _lengths.insert(index, _length_reader ? _length_reader(path) : 0.0);
    if (clip_count() == size()) _make_ready();
}

void ClipPlaylist::_on_worker_end(int run) {
    // A worker that ended with clips missing would otherwise leave the batch waiting for ever.
    if (_mine(run) && !_ready) _make_ready();
}

void ClipPlaylist::_make_ready() {
    _ready = true;
    emit batch_ready(_run);
    _start_timer->start_for(_run, _start_delay_ms);
}

void ClipPlaylist::play(int run) {
    if (!_mine(run) || !_ready || _sentences.isEmpty()) return;
    // A pending start would begin the pass a second time and a pending gap would cut step 0 short.
    _start_timer->stop();
    _gap_timer->stop();
    _clips->stop();
    _playing = true;
    _step(0);
}

void ClipPlaylist::_step(int index) {
    // Copied because a slot on step_started may call clear() or prepare(), which change _run.
    const int run = _run;
    _index = index;
    const auto path = _paths.constFind(index);
    const bool has_clip = path != _paths.constEnd();
    emit step_started(run, index, has_clip ? length_ms(index) : 0.0, has_clip);
    // The lesson may have moved on inside its slot (a new run, a close).
    if (!_mine(run) || _index != index) return;
    if (!has_clip || !_clips->play(run, index, *path)) _gap_timer->start_for(run, _missing_clip_ms);
}

void ClipPlaylist::_next(int run) {
    if (!_mine(run) || !_playing) return;
    // With three sentences, indices 0 and 1 step on; at index 2 the test 3 < 3 fails and the pass
    // ends.
    if (_index + 1 < size()) {
        _step(_index + 1);
        return;
    }
    // Reset before the signal, so a slot on finished can call play() again; _ready and the clips
    // are kept for that.
    _playing = false;
    _index = -1;
    emit finished(run);
}

}  // namespace qirvano::kit
