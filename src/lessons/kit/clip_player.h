// Plays a lesson window's narration clips, one at a time, on the program's one clip player
// (a descendant of the window, where the close policy finds it). Every
// clip is tagged with its run and index, and its end is reported with that tag; nothing
// starts for a run that is no longer live or after the window has closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "lessons/kit/run_guard.h"
#include "ui/narration_audio.h"

class QTimer;

namespace qirvano::kit {

class ClipPlayer : public QObject {
    Q_OBJECT
public:
    ClipPlayer(RunGuardPtr guard, QObject* parent);

    // Stops what plays and plays the clip as (run, index). False when the run is not live or
    // the clip cannot be set or started; nothing then plays.
    bool play(int run, int index, const QString& path);
    // Stops the clip; its end is never reported.
    void stop();
    void pause();
    // Plays a paused clip on, while its run is live.
    void resume();

    // A clip is loaded and has neither ended, failed nor been stopped.
    bool active() const { return _active; }
    bool paused() const { return _paused; }
    int run() const { return _run; }
    int index() const { return _index; }
    QString source() const { return _source; }

    // An end reported sooner than this after a start is ignored: some backends still report
    // the end of the clip they played before. 0 (the default) accepts every end.
    void set_end_guard_ms(int ms) { _end_guard_ms = ms; }

    // The audio backend, made on the first play (the real one is make_narration_audio's).
    NarrationAudio* audio() const { return _audio.data(); }
    void set_audio_factory(NarrationAudioFactory factory);
    // The backend of every player made from now on that is given none of its own (tests of
    // windows they do not build themselves). An empty factory restores the real one.
    static void set_default_audio_factory(NarrationAudioFactory factory);

signals:
    void clip_ended(int run, int index);
    // The clip cannot be played: the lesson counts it as missing.
    void clip_failed(int run, int index);

private:
    NarrationAudio* _backend();
    void _on_end();
    void _on_invalid();

    RunGuardPtr _guard;
    NarrationAudioFactory _factory;
    QPointer<NarrationAudio> _audio;
    QTimer* _arm_timer;
    int _end_guard_ms = 0;
    bool _armed = false;
    bool _active = false;
    bool _paused = false;
    int _run = 0;
    int _index = -1;
    QString _source;
};

}  // namespace qirvano::kit
