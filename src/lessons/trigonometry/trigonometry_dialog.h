// The lesson window "الدوال والنسب المثلثية": an introduction with the method, the quadrant
// rules and the sign table, and an application page where a typed equation is explained in
// full and played on the unit circle in five phases, narrated line by line or, without
// narration, one phase every 2600 ms. It opens the two practice windows.
#pragma once

#include <QStringList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trigonometry/trig_equation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace qirvano::trig {

class NarratedLineSchedule;
class UnitCircleBoard;

// Connects one typed equation to three views: the board, the caption with its phase line, and the
// written explanation. Input is checked first, then shown at phase 1, then played. A playback
// belongs to one run number and follows one route, timer or narrated. The flags and _mode below
// describe its state and are changed only by the playback methods and _on_closed, all from Qt
// slots or callbacks.
class TrigonometryDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    // Also handed to the schedule as its hold time, so a change here affects both routes.
    static constexpr int PHASE_MS = 2600;
    // How long a timer playback still counts as playing once phase 5 is on the board.
    static constexpr int FINAL_HOLD_MS = 1500;

    explicit TrigonometryDialog(QWidget* parent);

    // What the window is doing, for its controls and its tests.
    enum class Mode { none, timer, narrated };
    // Keeps its value during a pause, so a mode other than none does not prove that something is
    // moving; ask playing() for that.
    Mode mode() const { return _mode; }
    bool playing() const { return _playing; }
    bool paused() const { return _paused; }
    bool preparing() const { return _preparing; }
    int play_index() const { return _play_idx; }
    const std::optional<TrigEquation>& current() const { return _current_data; }
    const QStringList& voice_texts() const { return _voice_texts; }

    QStackedWidget* stack() const { return _stack; }
    QWidget* intro_page() const { return _intro_page; }
    QWidget* app_page() const { return _app_page; }
    QTextBrowser* intro() const { return _intro; }
    UnitCircleBoard* board() const { return _board; }
    QLabel* caption() const { return _eq_label; }
    QLabel* phase_label() const { return _phase_label; }
    QLineEdit* edit() const { return _edit; }
    QPushButton* show_button() const { return _btn_show; }
    QTextBrowser* explanation() const { return _expl; }
    QPushButton* play_button() const { return _btn_play; }
    QPushButton* pause_button() const { return _btn_pause; }
    QPushButton* replay_button() const { return _btn_replay; }
    QPushButton* voice_button() const { return _voice_btn; }
    QPushButton* start_button() const { return _btn_start; }
    QPushButton* intro_conditions_button() const { return _btn_intro_conditions; }
    QPushButton* intro_interval_button() const { return _btn_intro_interval; }
    QPushButton* conditions_button() const { return _btn_conditions; }
    QList<QPushButton*> keypad() const { return _keys; }
    NarratedLineSchedule* schedule() const { return _schedule; }
    kit::RunTimer* anim_timer() const { return _anim_timer; }
    kit::RunTimer* final_hold_timer() const { return _final_hold; }

    // The introduction page's text.
    static QString _intro_html();

public slots:
    void _on_user_input();
    void _play_current();
    void _pause_playback();
    void _replay_current();
    void _toggle_voice();
    void _open_conditions();
    void _open_interval_values();

protected:
    void _build_ui() override;
    void _on_closed() override;

private:
    QWidget* _build_intro_page();
    QWidget* _build_app_page();
    template <class Practice>
    void _open_practice_dialog();

    void _show_data(const TrigEquation& eq);
    void _show_final_answer(const TrigEquation& eq);
    // With replace_running false the call does nothing while a playback is running.
    void _start_playback(bool replace_running);
    void _stop_playback();
    void _advance_phase(int run);
    void _on_anim_timer_tick(int run);
    void _on_final_hold(int run);
    void _on_voice_finished(int run);
    void _show_voice_line(int index);
    void _on_narration_over(int run);
    void _reset_voice_button();
    void _set_phase_text(int phase);

    // Empty until the first equation is accepted. Refused input never overwrites it.
    std::optional<TrigEquation> _current_data;
    // Counts from 0. On the timer route it is the phase minus one; under narration it is the
    // line's index, which may go past 4 while the phase stays at 5.
    int _play_idx = 0;
    // _playing and _paused are never true together, and both are false when the window is idle.
    bool _playing = false;
    bool _paused = false;
    // True from a successful narration start until the worker reports its end. It can be true
    // while paused, since preparation goes on through a pause.
    bool _preparing = false;
    Mode _mode = Mode::none;
    // Filled when a playback starts and cleared by _stop_playback. After a playback ends by itself
    // the texts remain readable.
    QStringList _voice_texts;

    // Raw pointers, null until _build_ui has run. The widgets live in Qt's parent tree under this
    // window, so nothing here deletes them.
    QStackedWidget* _stack = nullptr;
    QWidget* _intro_page = nullptr;
    QWidget* _app_page = nullptr;
    QTextBrowser* _intro = nullptr;
    UnitCircleBoard* _board = nullptr;
    QLabel* _eq_label = nullptr;
    QLabel* _phase_label = nullptr;
    QLineEdit* _edit = nullptr;
    QPushButton* _btn_show = nullptr;
    QLabel* _format_lbl = nullptr;
    QTextBrowser* _expl = nullptr;
    QPushButton* _btn_play = nullptr;
    QPushButton* _btn_pause = nullptr;
    QPushButton* _btn_replay = nullptr;
    QPushButton* _voice_btn = nullptr;
    QPushButton* _btn_start = nullptr;
    QPushButton* _btn_intro_conditions = nullptr;
    QPushButton* _btn_intro_interval = nullptr;
    QPushButton* _btn_conditions = nullptr;
    QList<QPushButton*> _keys;
    NarratedLineSchedule* _schedule = nullptr;
    kit::RunTimer* _anim_timer = nullptr;
    kit::RunTimer* _final_hold = nullptr;
};

}  // namespace qirvano::trig
