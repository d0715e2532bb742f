/*
 * Plays one narration clip at a time on a backend that is made at the first play and then reused.
 * play() records the run and index and starts the file; the backend's signals come back through
 * _on_end and _on_invalid, which pass that tag on only while the guard counts the run as live.
 * Both ignore signals while _active is false, so a stopped clip reports nothing. Standard
 * exceptions from the backend's playback calls are logged here instead of reaching the caller.
 */
#include "lessons/kit/clip_player.h"

#include <QTimer>
#include <exception>

#include "core/logging_config.h"

namespace qirvano::kit {

namespace {

NarrationAudioFactory& default_factory() {
    static NarrationAudioFactory factory;
    return factory;
}

void log_failure(const char* what, const std::exception& e) {
    LOGGER.warning(QStringLiteral("Narration clip %1 failed: %2")
                       .arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
}

}  // namespace

ClipPlayer::ClipPlayer(RunGuardPtr guard, QObject* parent)
    : QObject(parent), _guard(std::move(guard)), _factory(default_factory()) {
    _arm_timer = new QTimer(this);
    _arm_timer->setSingleShot(true);
    connect(_arm_timer, &QTimer::timeout, this, [this] { _armed = true; });
}

void ClipPlayer::set_audio_factory(NarrationAudioFactory factory) { _factory = std::move(factory); }

void ClipPlayer::set_default_audio_factory(NarrationAudioFactory factory) {
    default_factory() = std::move(factory);
}

NarrationAudio* ClipPlayer::_backend() {
    // The QPointer turns null when the backend is deleted, so the next play makes a new one.
    if (_audio) return _audio;
    NarrationAudio* audio = nullptr;
    try {
        audio = _factory ? _factory(this) : make_narration_audio(this);
    } catch (const std::exception& e) {
        log_failure("player", e);
        return nullptr;
    }
    if (!audio) return nullptr;
    if (audio->parent() != this) audio->setParent(this);
    connect(audio, &NarrationAudio::clip_ended, this, &ClipPlayer::_on_end);
    connect(audio, &NarrationAudio::clip_invalid, this, &ClipPlayer::_on_invalid);
    _audio = audio;
    return audio;
}

bool ClipPlayer::play(int run, int index, const QString& path) {
    // The backend is stopped below, just before the new source.
    _active = false;
    _paused = false;
    _arm_timer->stop();
    if (!_guard->live(run) || path.isEmpty()) return false;
    NarrationAudio* audio = _backend();
    if (!audio) return false;
    _run = run;
    _index = index;
    _source = path;
    // Set before the backend is touched, because _on_invalid drops a failure signalled from inside
    // the calls below while _active is false; such a failure arrives as clip_failed although
    // play() returns true.
    _active = true;
    // With a guard of 300 ms, an end at 120 ms finds _armed false and is dropped; with 0 the clip
    // is armed at once.
    _armed = _end_guard_ms <= 0;
    if (!_armed) _arm_timer->start(_end_guard_ms);
    try {
        audio->stop();
        audio->set_source(path);
        audio->play();
    } catch (const std::exception& e) {
        log_failure("start", e);
        _active = false;
        _arm_timer->stop();
        return false;
    }
    return true;
}

void ClipPlayer::stop() {
    const bool had_clip = _active || _paused;
    // Cleared before the backend stops, so an end it signals while stopping is ignored.
    _active = false;
    _paused = false;
    _arm_timer->stop();
    if (!had_clip || !_audio) return;
    try {
        _audio->stop();
    } catch (const std::exception& e) {
        log_failure("stop", e);
    }
}

void ClipPlayer::pause() {
    if (!_active || _paused || !_audio) return;
    _paused = true;
    try {
        _audio->pause();
    } catch (const std::exception& e) {
        log_failure("pause", e);
    }
}

void ClipPlayer::resume() {
    if (!_active || !_paused || !_audio || !_guard->live(_run)) return;
    _paused = false;
    try {
        _audio->play();
    } catch (const std::exception& e) {
        log_failure("resume", e);
    }
}

void ClipPlayer::_on_end() {
    if (!_active || !_armed) return;
    // Cleared before the signal, since a slot may start the next clip from it and clearing
    // afterwards would switch that clip off.
    _active = false;
    if (_guard->live(_run)) emit clip_ended(_run, _index);
}

void ClipPlayer::_on_invalid() {
    if (!_active) return;
    _active = false;
    _arm_timer->stop();
    if (_guard->live(_run)) emit clip_failed(_run, _index);
}

}  // namespace qirvano::kit
