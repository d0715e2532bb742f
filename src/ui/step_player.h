// The solve page's player: a solution's frame timeline shown on the painted board with a
// cross-fade, a seek slider, playback controls and step-by-step narration.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "models/records.h"
#include "ui/frame_timeline.h"
#include "ui/narration_audio.h"

class QLabel;
class QSlider;
class QStackedWidget;
class QTextBrowser;

class QTimer;
class QPropertyAnimation;

namespace qirvano {

class AnimatedBoard;
class StepStrip;

inline constexpr int MIN_FRAME_MS = 900;
inline constexpr int BASE_FRAME_MS = 2200;
inline constexpr double TAIL_PAUSE_S = 0.9;
inline constexpr int TICK_MS = 40;

// Whole-millisecond intervals of one step's frames: the step lasts its clip plus the tail
// pause (BASE_FRAME_MS a frame without a clip), shared by weight, no frame under MIN_FRAME_MS.
QList<int> step_frame_intervals(const QList<double>& weights, double clip_seconds);
// "m:ss" of a time in milliseconds, whole seconds rounded half to even.
QString _fmt_time(double ms);

// Builds the narration worker of one batch: a thread with the signals ready(int, QString)
// and narration_finished() (or finished()), parented to the given object; nullptr when
// narration cannot be made.
using NarrationWorkerFactory = std::function<QThread*(
    const QStringList& texts, const QString& provider, const QString& voice, QObject* parent)>;
using ClipDurationReader = std::function<double(const QString& path)>;

// The playback buttons of the dock.
class CtrlButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Plain, Primary, Narration };
    CtrlButton(const QString& text, const QString& tooltip, Kind kind, QWidget* parent = nullptr);
    // Widens the button (never below its own size) until each of the texts it shows fits whole.
    void fit_texts(const QStringList& texts);
    // Shows the sign of the button's text alone ("⏮" of "⏮ السابق"), narrower, or its whole
    // text again; the tooltip keeps the words.
    void show_sign_only(bool sign_only);

private:
    int _side_padding = 0;
    int _least_width = 0;
    QString _words;
};

class StepPlayer : public QWidget {
    Q_OBJECT
public:
    explicit StepPlayer(bool voice_enabled = false,
                        const QString& voice_provider = QStringLiteral("edge"),
                        const QString& voice_name = {}, QWidget* parent = nullptr);
    ~StepPlayer() override;

    void set_narration_worker_factory(NarrationWorkerFactory factory);
    void set_narration_audio_factory(NarrationAudioFactory factory);
    void set_clip_duration_reader(ClipDurationReader reader);

    void load_solution(const Solution& solution, bool autoplay = false);
    void set_enabled(bool flag);
    void play();
    void toggle_play();
    void stop();
    void replay();
    void clear();
    void next_step();
    void prev_step();
    void jump_to_step(int step);
    void toggle_voice();
    void set_voice_settings(bool enabled, const QString& voice_name);
    // For a column too narrow for the step buttons' words: they show their signs alone.
    void set_compact(bool compact);
    bool is_compact() const { return _compact; }
    // The player's least width with the step buttons' words shown.
    int full_least_width() const;
    qint64 total_duration_ms() const;
    // Writes the timeline as an MP4 video with its narration; defined by the export module.
    void render_mp4(const QString& output_path, int fps = 15, bool narration = true);

    // Timing queries (the export uses them too).
    int _frame_interval_ms(int index) const;
    QList<int> _step_frame_intervals(int step) const;
    int _current_interval_ms(int step) const;
    qint64 _timeline_position() const;

    // One timer period; the timer calls it, tests call it directly.
    void _tick();
    // The pupil dragging the slider to a value.
    void _on_slider_move(int value);
    // Shows a frame without changing the current index, as playback and the export do.
    void _show_frame(int index);
    void _finish_transition();

    // State.
    const QList<BoardFrame>& frames() const { return _frames; }
    int current_frame() const { return _frame; }
    bool is_playing() const { return _playing; }
    int elapsed() const { return _elapsed; }
    int interval() const { return _interval; }
    bool voice_enabled() const { return _voice_enabled; }
    const QString& voice_name() const { return _voice_name; }
    const QHash<int, QString>& voice_paths() const { return _voice_paths; }
    QHash<int, double>& voice_durations() { return _voice_durations; }
    int last_voiced_step() const { return _last_voiced_step; }
    QThread* voice_worker() const { return _voice_worker.data(); }
    std::optional<std::pair<int, qint64>> pending_voice_seek() const { return _pending_voice_seek; }
    std::optional<int> awaiting_voice_step() const { return _awaiting_voice_step; }
    bool autoplay_wished() const { return _autoplay; }
    int total_steps() const { return _total_steps; }
    const QList<int>& step_order() const { return _step_order; }
    bool timer_running() const;

    // Parts of the widget.
    AnimatedBoard* board() const { return _board; }
    StepStrip* strip() const { return _strip; }
    QTextBrowser* visible_view() const;
    QTextBrowser* view(int i) const { return _views[i]; }
    QLabel* counter_label() const { return _counter; }
    QLabel* badge_label() const { return _badge; }
    QLabel* explanation_label() const { return _explanation; }
    QLabel* time_label() const { return _time_label; }
    QSlider* slider() const { return _slider; }
    QPushButton* play_button() const { return _btn_play; }
    QPushButton* voice_button() const { return _btn_voice; }
    QList<QPushButton*> playback_buttons() const;

signals:
    void step_changed(int step);
    void finished();
    void all_voice_ready();

private slots:
    void _on_voice_ready(int index, const QString& path);
    void _on_voice_finished();

private:
    void _build_ui();
    void _start_voice_generation();
    void _play_voice(int step);
    void _seek_voice_to_timeline(qint64 position, bool play);
    void _pause_voice();
    void _stop_voice(bool forget_voiced);
    void _update_slider();
    void _set_voice_glyph();
    void _set_badge(const QString& text, const QString& color, bool idle);
    void _end_voice_wait();
    QList<int> _steps_in_order_of_appearance() const;
    qint64 _frame_start_ms(int index) const;
    NarrationAudio* _audio();

    QList<BoardFrame> _frames;
    int _frame = 0;
    bool _playing = false;
    int _elapsed = 0;
    int _interval = 0;
    bool _voice_enabled;
    QString _voice_name;
    QString _voice_provider;
    QHash<int, QString> _voice_paths;
    QHash<int, double> _voice_durations;
    int _last_voiced_step = -1;
    QPointer<QThread> _voice_worker;
    bool _voice_worker_running = false;
    NarrationAudio* _voice_player = nullptr;
    std::optional<std::pair<int, qint64>> _pending_voice_seek;
    std::optional<int> _awaiting_voice_step;
    bool _seeking_timeline = false;
    bool _autoplay = false;
    int _total_steps = 0;
    QList<int> _step_order;
    bool _compact = false;
    int _full_least_width = 0;

    NarrationWorkerFactory _worker_factory;
    NarrationAudioFactory _audio_factory;
    ClipDurationReader _duration_reader;

    QTimer* _timer = nullptr;
    AnimatedBoard* _board = nullptr;
    StepStrip* _strip = nullptr;
    QLabel* _counter = nullptr;
    QLabel* _badge = nullptr;
    QStackedWidget* _stack = nullptr;
    QTextBrowser* _views[2] = {nullptr, nullptr};
    QLabel* _explanation = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _time_label = nullptr;
    CtrlButton* _btn_prev = nullptr;
    CtrlButton* _btn_play = nullptr;
    CtrlButton* _btn_next = nullptr;
    CtrlButton* _btn_stop = nullptr;
    CtrlButton* _btn_replay = nullptr;
    CtrlButton* _btn_voice = nullptr;
    QPointer<QPropertyAnimation> _fade_out;
    QPointer<QPropertyAnimation> _fade_in;
};

}  // namespace qirvano
