// Playing a narrated line schedule: clips, holds, the advance gate, pause and resume.
#include "lessons/trig_common/narrated_line_schedule.h"

namespace qirvano::trig {

// Steps through the lines of one run, where each line ends by its clip ending or by its hold timer
// firing. Both ends lead to the same advance step, which first asks the gate and then plays the
// next line, until the index passes the last line and finished is emitted. The expected order is
// load, then add_clip as clips arrive, then start. Handlers compare the run, and for clips the
// index too, with the current ones, so a late signal moves nothing.
NarratedLineSchedule::NarratedLineSchedule(kit::RunGuardPtr runs, kit::ClipPlayer* clips,
                                           QObject* parent)
    : QObject(parent), _runs(std::move(runs)), _clips_player(clips) {
    _hold_timer = new kit::RunTimer(_runs, this, true);
    _gate_timer = new kit::RunTimer(_runs, this, true);
    connect(_hold_timer, &kit::RunTimer::fired, this, [this](int run) {
        if (run == _run && _playing && !_paused) _advance();
    });
    connect(_gate_timer, &kit::RunTimer::fired, this, [this](int run) {
        if (run == _run && _playing && !_paused) _advance();
    });
    connect(_clips_player, &kit::ClipPlayer::clip_ended, this,
            &NarratedLineSchedule::_on_clip_ended);
    connect(_clips_player, &kit::ClipPlayer::clip_failed, this,
            &NarratedLineSchedule::_on_clip_failed);
}

void NarratedLineSchedule::set_advance_gate(std::function<bool()> busy, int poll_ms) {
    _busy = std::move(busy);
    _poll_ms = poll_ms;
}

// The stop must come before the new run number is stored: it compares the player's run with the
// old number to decide whether the sounding clip belongs to this schedule. It also clears a pause,
// so only a pause made after loading delays the start.
void NarratedLineSchedule::load(int run, QList<ScheduleLine> lines) {
    stop();
    _run = run;
    _lines = std::move(lines);
}

// The clip is looked up once, when its line starts, so a path added later does not replace a hold
// already under way. A second path for the same line replaces the first.
void NarratedLineSchedule::add_clip(int run, int index, const QString& path) {
    if (run != _run || index < 0 || index >= _lines.size() || path.isEmpty()) return;
    _clips.insert(index, path);
}

QStringList NarratedLineSchedule::texts() const {
    QStringList out;
    for (const ScheduleLine& l : _lines) out << l.text;
    return out;
}

void NarratedLineSchedule::start(int run, int from) {
    if (run != _run || !_runs->live(run)) return;
    if (_paused) {
        _start_pending = true;
        _pending_from = from;
        return;
    }
    _playing = true;
    _start_pending = false;
    _index = from;
    _play_line();
}

void NarratedLineSchedule::_play_line() {
    if (!_runs->live(_run)) return;
    _hold_left_ms = -1;
    _gate_waiting = false;
    // An empty schedule, or a start at its size, ends here at once and still emits finished.
    if (_index >= _lines.size()) {
        _playing = false;
        emit finished(_run);
        return;
    }
    // Copies are taken because the action or a listener can change both members; comparing them
    // afterwards shows whether this line is still the current one.
    const int run = _run;
    const int index = _index;
    if (_lines[index].action) _lines[index].action();
    emit line_started(run, index);
    // The action or a listener may have stopped, paused or replaced this run meanwhile.
    if (!_playing || run != _run || index != _index || !_runs->live(run)) return;
    const QString path = _clips.value(index);
    if (!path.isEmpty() && _clips_player->play(run, index, path)) {
        // A pause made by the action came before the clip existed, so the clip is paused here and
        // resume() can find it.
        if (_paused) _clips_player->pause();
        return;
    }
    _hold_line();
}

void NarratedLineSchedule::_hold_line() {
    // A hold of 0 is a real value and moves on without delay; only a negative one falls back to
    // the schedule's hold, 2600 ms unless set otherwise.
    const int hold = _lines[_index].hold_ms >= 0 ? _lines[_index].hold_ms : _hold_ms;
    if (_paused) {
        _hold_left_ms = hold;
        return;
    }
    _hold_timer->start_for(_run, hold);
}

void NarratedLineSchedule::_advance() {
    // With a poll of 80 ms and a board busy for 200 ms, the gate is asked again after about 80,
    // 160 and 240 ms, and the last look lets the line change.
    if (_busy && _busy()) {
        _gate_waiting = true;
        _gate_timer->start_for(_run, _poll_ms);
        return;
    }
    _gate_waiting = false;
    ++_index;
    _play_line();
}

void NarratedLineSchedule::_on_clip_ended(int run, int index) {
    if (!_playing || run != _run || index != _index) return;
    _advance();
}

void NarratedLineSchedule::_on_clip_failed(int run, int index) {
    // A clip that cannot be played counts as missing: the line is held instead.
    if (!_playing || run != _run || index != _index) return;
    _hold_line();
}

void NarratedLineSchedule::pause() {
    if (_paused) return;
    _paused = true;
    if (!_playing) return;
    if (_clips_player->active() && _clips_player->run() == _run) _clips_player->pause();
    if (_hold_timer->isActive()) {
        // Clamped because -1 in this field means that no hold was interrupted. A hold of 2600 ms
        // paused after 1000 ms keeps about 1600 ms.
        _hold_left_ms = std::max(0, _hold_timer->remainingTime());
        _hold_timer->stop();
    }
    // The waiting flag stays set, so resume() knows that it has to ask the gate again.
    _gate_timer->stop();
}

void NarratedLineSchedule::resume() {
    if (!_paused) return;
    _paused = false;
    // A delayed start goes first, since no line is under way then. Otherwise the branches below
    // continue whichever of clip, hold or gate was interrupted.
    if (_start_pending) {
        start(_run, _pending_from);
        return;
    }
    if (!_playing || !_runs->live(_run)) return;
    if (_clips_player->paused() && _clips_player->run() == _run) {
        _clips_player->resume();
    } else if (_hold_left_ms >= 0) {
        const int left = _hold_left_ms;
        _hold_left_ms = -1;
        _hold_timer->start_for(_run, left);
    } else if (_gate_waiting) {
        _advance();
    }
}

void NarratedLineSchedule::stop() {
    // The player is shared, so it is stopped only while it holds this run's clip.
    if (_playing && _clips_player->run() == _run) _clips_player->stop();
    _hold_timer->stop();
    _gate_timer->stop();
    _lines.clear();
    _clips.clear();
    _index = -1;
    _playing = false;
    _paused = false;
    _start_pending = false;
    _hold_left_ms = -1;
    _gate_waiting = false;
}

}  // namespace qirvano::trig
