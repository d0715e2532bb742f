// The practice window "إيجاد الزاوية حسب الشروط": a ratio's value, an open interval and an
// optional sign of a second ratio give every angle that satisfies them, explained in short
// numbered steps and drawn on a conditional unit circle in five phases, narrated once the
// clips are ready and carried by a 2400 ms phase timer until then (or without narration).
#pragma once

#include <QList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trigonometry/conditional_practice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace qirvano::trig {

class NarratedLineSchedule;
class UnitCircleBoard;

class ConditionalAngleDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    static constexpr int PHASE_MS = 2400;
    static constexpr int SKIP_MS = 1200;

    explicit ConditionalAngleDialog(QWidget* parent);

    int phase() const { return _phase; }
    bool is_paused() const { return _is_paused; }
    const std::optional<ConditionalSolved>& solved() const { return _solved; }

    UnitCircleBoard* board() const { return _board; }
    QLineEdit* equation_field() const { return _equation; }
    QLineEdit* interval_field() const { return _interval; }
    QLineEdit* condition_field() const { return _condition; }
    QLabel* phase_label() const { return _phase_label; }
    QPushButton* solve_button() const { return _solve_button; }
    QPushButton* root_button() const { return _root_button; }
    QList<QPushButton*> sample_buttons() const { return _sample_buttons; }
    QPushButton* play_button() const { return _play_button; }
    QPushButton* pause_button() const { return _pause_button; }
    QPushButton* continue_button() const { return _continue_button; }
    QPushButton* replay_button() const { return _replay_button; }
    QPushButton* voice_button() const { return _voice_button; }
    QTextBrowser* output() const { return _output; }
    kit::RunTimer* anim_timer() const { return _anim_timer; }
    NarratedLineSchedule* schedule() const { return _schedule; }

public slots:
    void _solve();
    void _load_sample(int index);
    void _start_animation();
    void _pause_animation();
    void _continue_animation();
    void _restart_animation();
    void _toggle_voice();

protected:
    void _build_ui() override;
    void _on_closed() override;

private:
    void _advance_animation();
    void _show_phase();
    void _start_voice_animation(int run);
    void _on_voice_ready_to_play(int run);
    void _on_narration_over(int run);
    void _show_message(const QString& text);
    void _set_voice_button(const QString& text, bool enabled);
    bool _running() const;

    int _phase = 0;
    bool _is_paused = false;
    // Narration was on when the window opened; off from the start it cannot be turned on.
    bool _voice_available = true;
    std::optional<ConditionalSolved> _solved;

    UnitCircleBoard* _board = nullptr;
    QLineEdit* _equation = nullptr;
    QLineEdit* _interval = nullptr;
    QLineEdit* _condition = nullptr;
    QLabel* _phase_label = nullptr;
    QPushButton* _solve_button = nullptr;
    QPushButton* _root_button = nullptr;
    QList<QPushButton*> _sample_buttons;
    QPushButton* _play_button = nullptr;
    QPushButton* _pause_button = nullptr;
    QPushButton* _continue_button = nullptr;
    QPushButton* _replay_button = nullptr;
    QPushButton* _voice_button = nullptr;
    QTextBrowser* _output = nullptr;
    kit::RunTimer* _anim_timer = nullptr;
    NarratedLineSchedule* _schedule = nullptr;
};

}  // namespace qirvano::trig
