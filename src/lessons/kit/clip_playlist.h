// A narration playlist that waits for all of its clips: it collects the clips of one run,
// starts a short delay after the last one is in, then plays them in order, each clip driving
// one step of the lesson (a board phase) for its length. When the worker ends with clips
// missing, the clips there are still play and each missing one is a timed step, so a lesson
// never waits for ever.
#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>

#include "lessons/kit/clip_player.h"
#include "lessons/kit/narration_runner.h"
#include "lessons/kit/run_guard.h"
#include "lessons/kit/run_timer.h"

namespace qirvano::kit {

class ClipPlaylist : public QObject {
    Q_OBJECT
public:
    // A clip's length in ms (the real one reads the file: 3000 when unreadable, 0 when it
    // records no duration).
    using LengthReader = std::function<double(const QString& path)>;

    // The timers are the lesson's own single-shot run timers (make_run_timer(true)), so that
    // a new run and the close stop them: one for the delayed start, one for missing clips.
    ClipPlaylist(RunGuardPtr guard, NarrationRunner* narration, ClipPlayer* clips,
                 RunTimer* start_timer, RunTimer* gap_timer, QObject* parent);

    void set_start_delay_ms(int ms) { _start_delay_ms = ms; }
    // How long a step without a clip (missing, or unplayable) lasts.
    void set_missing_clip_ms(int ms) { _missing_clip_ms = ms; }
    void set_length_reader(LengthReader reader) { _length_reader = std::move(reader); }

    // Forgets the previous batch and starts the narration of the sentences for the run.
    // False when no worker could start: nothing will come, the lesson runs without it.
    bool prepare(int run, const QStringList& sentences, const VoiceSettings& voice);
    // Plays the batch of the run from its first step (also again while it plays or after it
    // ended). Nothing happens for another run, a run no longer live or an empty batch.
    void play(int run);
    // Forgets the batch; nothing of it plays or is counted any more.
    void clear();

    int run() const { return _run; }
    int size() const { return static_cast<int>(_sentences.size()); }
    int clip_count() const { return static_cast<int>(_paths.size()); }
    const QMap<int, QString>& paths() const { return _paths; }
    double length_ms(int index) const { return _lengths.value(index, 0.0); }
    // Every clip is in, or the worker ended: the batch can play.
    bool ready() const { return _ready; }
    bool playing() const { return _playing; }
    // The step playing, or -1.
    int index() const { return _index; }

signals:
    // The batch can play (all clips in, or the worker ended without some); playback starts
    // after the delay.
    void batch_ready(int run);
    // Step index begins: its clip's length, or 0 for a step without a clip.
    void step_started(int run, int index, double length_ms, bool has_clip);
    // The last step ended.
    void finished(int run);

private:
    bool _mine(int run) const { return run == _run && _guard->live(run); }
    void _on_clip(int run, int index, const QString& path);
    void _on_worker_end(int run);
    void _make_ready();
    void _step(int index);
    void _next(int run);

    RunGuardPtr _guard;
    NarrationRunner* _narration;
    ClipPlayer* _clips;
    RunTimer* _start_timer;
    RunTimer* _gap_timer;
    LengthReader _length_reader;
    int _start_delay_ms = 200;
    int _missing_clip_ms = 3000;

    int _run = 0;
    QStringList _sentences;
    QMap<int, QString> _paths;
    QMap<int, double> _lengths;
    bool _ready = false;
    bool _playing = false;
    int _index = -1;
};

}  // namespace qirvano::kit
