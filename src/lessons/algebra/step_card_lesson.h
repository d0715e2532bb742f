// The one mechanism behind the three step-card lessons (determinants, laws of exponents,
// product rule): numbered cards appended to a right-to-left panel one at a time, either on a
// repeating timer after every solve or replay, or one per narration clip once the pupil
// presses the voice button; with pause, resume and stop, and the board advanced with each
// card. Each lesson supplies its solver, its sentences, its board and its card bodies, and
// lays the shared controls out in its own window.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "lessons/algebra/step_card_params.h"
#include "lessons/algebra/step_cards.h"
#include "lessons/kit/lesson_dialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace qirvano::algebra {

class StepCardLesson : public kit::LessonDialog {
    Q_OBJECT
public:
    const StepCardParams& params() const { return _params; }
    QLabel* status_label() const { return _status; }
    QTextBrowser* step_panel() const { return _steps; }
    QPushButton* solve_button() const { return _solve_button; }
    QPushButton* replay_button() const { return _replay_button; }
    QPushButton* voice_button() const { return _voice; }
    QPushButton* pause_button() const { return _pause; }
    QPushButton* stop_button() const { return _stop; }
    kit::RunTimer* card_timer() const { return _timer; }
    // The mark-up the panel holds: every card appended so far, or a lesson's message.
    const QString& panel_html() const { return _panel_html; }
    int next_card() const { return _step; }
    int cards_shown() const { return _cards_appended; }
    bool voice_playing() const { return _voice_playing; }
    bool voice_paused() const { return _voice_paused; }

protected:
    StepCardLesson(QWidget* parent, const StepCardParams& params);

    // Makes the shared controls and wires them; a lesson's _build_ui calls it first and then
    // places them in its layout.
    void _make_controls();
    // The solve, replay, voice, pause and stop buttons side by side.
    QHBoxLayout* _control_row() const;

    // What each lesson supplies.
    virtual void _solve() = 0;
    virtual bool _has_solution() const = 0;
    // True when the solution in hand was read from another text than the one on screen:
    // replay and the voice button then solve what the pupil sees first.
    virtual bool _solution_is_stale() const { return false; }
    virtual StepCards _cards() const = 0;
    virtual QStringList _voice_lines() const = 0;
    // The card body; by default the equation, HTML-escaped.
    virtual QString _card_body(int index) const;
    // The board shows the current solution at stage 0 (its prompt without one).
    virtual void _board_show_solution() {}
    // The board's stage for card index.
    virtual void _board_reveal(int card) { Q_UNUSED(card); }

    void _on_closed() override;

    // The operations of the card sequence and of narration.
    void _replay();
    void _advance();
    void _show_step(int index);
    void _play_voice();
    void _pause_or_resume_voice();
    void _stop_voice_by_user();
    void _stop_voice_playback();
    void _set_panel(const QString& html);
    void _set_status(const QString& text);

private:
    void _remember_voice_clip(int run, int index, const QString& path);
    void _start_voice_playlist(int run);
    void _play_voice_step();
    void _on_clip_end(int run, int index);
    void _finish_voice();
    void _idle_voice_controls();

    const StepCardParams _params;
    QLabel* _status = nullptr;
    QTextBrowser* _steps = nullptr;
    QPushButton* _solve_button = nullptr;
    QPushButton* _replay_button = nullptr;
    QPushButton* _voice = nullptr;
    QPushButton* _pause = nullptr;
    QPushButton* _stop = nullptr;
    kit::RunTimer* _timer = nullptr;

    QString _panel_html;
    int _step = 0;
    int _cards_appended = 0;
    QSet<int> _shown;
    QHash<int, QString> _voice_paths;
    int _voice_index = 0;
    int _voice_count = 0;
    bool _voice_playing = false;
    bool _voice_paused = false;
};

}  // namespace qirvano::algebra
