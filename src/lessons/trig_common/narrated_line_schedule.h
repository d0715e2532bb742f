// A narrated line schedule on the lesson kit: the lines of one run, each with what the board
// shows while it is spoken, played one after another once the narration worker has ended.
// A line's clip plays to its end; a line without a clip (or with one that cannot be played)
// is held for its hold time instead, so a missing clip never stops the lesson. An optional
// gate keeps the step to the next line waiting while the board is still busy (a sweep).
// Pausing holds the clip, the hold or the gate, and also a start that comes while paused.
//
// Everything is bound to the run it was loaded for: its timers are run-bound children, the
// clip player drops ends of other runs, and nothing of it runs once the window has closed.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "lessons/kit/clip_player.h"
#include "lessons/kit/run_guard.h"
#include "lessons/kit/run_timer.h"

namespace qirvano::trig {

struct ScheduleLine {
    QString text;
    // What the board shows while the line is spoken; run when the line starts.
    std::function<void()> action;
    // How long the line stays without a clip; below 0: the schedule's hold.
    int hold_ms = -1;
};

class NarratedLineSchedule : public QObject {
    Q_OBJECT
public:
    // The timers are children of this object, which is a child of the lesson window (so
    // that the window's close policy stops them).
    NarratedLineSchedule(kit::RunGuardPtr runs, kit::ClipPlayer* clips, QObject* parent);

    void set_hold_ms(int ms) { _hold_ms = ms; }
    int hold_ms() const { return _hold_ms; }
    // While busy() is true the step to the next line waits, looking again every poll_ms.
    void set_advance_gate(std::function<bool()> busy, int poll_ms = 80);

    // The lines of a new run, with no clip yet and nothing playing.
    void load(int run, QList<ScheduleLine> lines);
    // A clip the worker made for line `index` of the run (other runs are ignored).
    void add_clip(int run, int index, const QString& path);
    // Plays from line `from` while the run is live. While paused, the start waits for
    // resume().
    void start(int run, int from = 0);
    void pause();
    void resume();
    // Forgets the lines: nothing plays or waits any more.
    void stop();

    QStringList texts() const;
    int size() const { return static_cast<int>(_lines.size()); }
    int run() const { return _run; }
    int clip_count() const { return static_cast<int>(_clips.size()); }
    bool has_clip(int index) const { return _clips.contains(index); }
    // The line being spoken (or held), -1 before the start.
    int current() const { return _index; }
    // Started and not yet over (paused or not).
    bool playing() const { return _playing; }
    bool paused() const { return _paused; }
    // A start came while paused and waits for resume().
    bool start_pending() const { return _start_pending; }
    bool holding() const { return _hold_timer->isActive(); }
    // The timers, for tests to fire tick by tick.
    kit::RunTimer* hold_timer() const { return _hold_timer; }
    kit::RunTimer* gate_timer() const { return _gate_timer; }

signals:
    void line_started(int run, int index);
    // After the last line; the board keeps what the last line showed.
    void finished(int run);

private:
    void _play_line();
    void _hold_line();
    void _advance();
    void _on_clip_ended(int run, int index);
    void _on_clip_failed(int run, int index);

    kit::RunGuardPtr _runs;
    kit::ClipPlayer* _clips_player;
    kit::RunTimer* _hold_timer;
    kit::RunTimer* _gate_timer;
    std::function<bool()> _busy;
    int _poll_ms = 80;
    int _hold_ms = 2600;

    QList<ScheduleLine> _lines;
    QHash<int, QString> _clips;
    int _run = 0;
    int _index = -1;
    bool _playing = false;
    bool _paused = false;
    bool _start_pending = false;
    int _pending_from = 0;
    int _hold_left_ms = -1;      // a hold interrupted by a pause
    bool _gate_waiting = false;  // the step to the next line waits for the gate
};

}  // namespace qirvano::trig
