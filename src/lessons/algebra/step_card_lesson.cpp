// The step-card sequence and its narration.
#include "lessons/algebra/step_card_lesson.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "core/text_helpers.h"
#include "lessons/algebra/lesson_styles.h"
#include "lessons/kit/text_sizes.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

namespace {

// Shows a solution card by card, paced either by a repeating timer or by the ends of narration
// clips. A replay starts a run, rewinds _step and lets _advance append cards as the timer fires.
// The voice button starts a run too, gathers clip paths by index while narration is prepared, then
// plays them in order, turning to the next card before a clip starts. Both paths meet in
// _show_step, which extends the panel and moves the board. Signals carry a run number, so results
// from a run that has ended are dropped. _make_controls must come first, since it creates the
// widgets.
const QString kPauseText = QStringLiteral("⏸ إيقاف مؤقت");
const QString kResumeText = QStringLiteral("▶ متابعة الشرح");
// The clip player ignores an end reported this soon after a clip starts: some backends
// still report the end of the clip they played before.
constexpr int kClipEndGuardMs = 120;

}  // namespace

// Keeps its own copy of the parameters, so they stay fixed for the life of the window. The control
// pointers remain null until the lesson calls _make_controls.
StepCardLesson::StepCardLesson(QWidget* parent, const StepCardParams& params)
    : LessonDialog(parent, kit::VoiceSettings{true, QString(), QStringLiteral("edge")}),
      _params(params) {}

void StepCardLesson::_make_controls() {
    _status = new QLabel(this);
    _status->setWordWrap(true);
    _steps = new QTextBrowser(this);
    _steps->setOpenLinks(false);
    _steps->setOpenExternalLinks(false);
    _steps->setLayoutDirection(Qt::RightToLeft);

    _solve_button = lesson_button(QStringLiteral("🧮 حل وشرح متحرك"), this);
    _solve_button->setObjectName(QStringLiteral("PrimaryButton"));
    _replay_button = lesson_button(QStringLiteral("↻ إعادة الحركة"), this);
    _voice = lesson_button(_params.voice_idle, this);
    _pause = lesson_button(kPauseText, this);
    _stop = lesson_button(QStringLiteral("⏹ إيقاف"), this);
    const QString sheet =
        _params.theme_voice_style ? get_voice_button_style(this) : FIXED_VOICE_BUTTON_SHEET;
    for (QPushButton* b : {_voice, _pause, _stop}) b->setStyleSheet(sheet);
    // With narration disabled in the settings the voice button stays grey. Pause and stop start
    // disabled because they act on a run that does not exist yet.
    _voice->setEnabled(voice().enabled);
    _pause->setEnabled(false);
    _stop->setEnabled(false);

    connect(_solve_button, &QPushButton::clicked, this, [this] { _solve(); });
    connect(_replay_button, &QPushButton::clicked, this, &StepCardLesson::_replay);
    connect(_voice, &QPushButton::clicked, this, &StepCardLesson::_play_voice);
    connect(_pause, &QPushButton::clicked, this, &StepCardLesson::_pause_or_resume_voice);
    connect(_stop, &QPushButton::clicked, this, &StepCardLesson::_stop_voice_by_user);

    _timer = make_run_timer(false);
    connect(_timer, &kit::RunTimer::fired, this, [this](int) { _advance(); });
    clips()->set_end_guard_ms(kClipEndGuardMs);
    connect(narration(), &kit::NarrationRunner::clip_ready, this,
            &StepCardLesson::_remember_voice_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &StepCardLesson::_start_voice_playlist);
    connect(clips(), &kit::ClipPlayer::clip_ended, this, &StepCardLesson::_on_clip_end);
    // A clip that cannot be played counts as missing: the run ends there.
    connect(clips(), &kit::ClipPlayer::clip_failed, this, [this](int run, int index) {
        if (run_live(run) && _voice_playing && index == _voice_index) _finish_voice();
    });
}

// Needs _make_controls to have run, because the button pointers are null before it. The row has no
// parent: the caller must add it to a layout, which then owns it.
QHBoxLayout* StepCardLesson::_control_row() const {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {_solve_button, _replay_button, _voice, _pause, _stop}) row->addWidget(b);
    return row;
}

// step_card_html inserts the body as it is and escapes the title only, so an override must return
// finished mark-up. An index outside the list gives an empty card and so an empty body.
QString StepCardLesson::_card_body(int index) const {
    return text::html_escape(_cards().value(index).equation);
}

void StepCardLesson::_set_panel(const QString& html) {
    // The mark-up is stored before the isolates are added. _show_step appends the next card to
    // this stored text, so wrapping happens once per redraw and does not pile up.
    _panel_html = html;
    // Mathematics keeps its reading order in the right-to-left panel ("3² × 3⁴", "-¹⁹⁄₁₂").
    _steps->setHtml(kit::readable_html(math_text::isolated_math_html(html)));
}

void StepCardLesson::_set_status(const QString& text) {
    _status->setText(math_text::isolated_math(text));
}

void StepCardLesson::_replay() {
    if (_has_solution() && _solution_is_stale()) {
        _solve();  // a solve that reads replays on its own
        return;
    }
    if (!_has_solution()) {
        if (_params.replay_solves) _solve();
        return;
    }
    // Narration stops before the new run begins, so a clip still playing cannot go on turning
    // cards during the replay.
    _stop_voice_playback();
    const int run = begin_run();
    _step = 0;
    // _shown must be emptied along with the panel: under tick_guard a card still listed there
    // would be skipped and the replay would stay blank.
    _shown.clear();
    _set_panel(QString());
    _board_show_solution();
    _set_status(_params.status_start);
    _timer->start_for(run, _params.card_interval_ms);
    // Shows the first card at once instead of after a full interval. At 1450 ms the cards appear
    // at about 0, 1450 and 2900 ms.
    _advance();
}

void StepCardLesson::_advance() {
    // Under tick_guard the timer yields to narration, both while clips are being prepared and
    // while they play, so a tick cannot run ahead of the voice.
    if (_params.tick_guard && (_voice_playing || narration()->preparing())) return;
    if (!_has_solution()) return;
    const StepCards cards = _cards();
    // The end is noticed one tick after the last card. With four cards, the call that finds _step
    // at 4 stops the timer and replaces the last title with the completion status.
    if (_step >= cards.size()) {
        _timer->stop();
        _set_status(_params.status_complete);
        return;
    }
    _show_step(_step);
    ++_step;
}

void StepCardLesson::_show_step(int index) {
    if (_params.tick_guard && _shown.contains(index)) return;
    const StepCards cards = _cards();
    if (index < 0 || index >= cards.size()) return;
    const StepCard& card = cards[index];
    _set_panel(_panel_html + step_card_html(index, card, _card_body(index), _params.body));
    // Never reset, so it counts over the life of the window: three cards shown and then replayed
    // in full give 6.
    ++_cards_appended;
    _set_status(card.title);
    _board_reveal(index);
    _shown.insert(index);
}

void StepCardLesson::_play_voice() {
    if (!_has_solution() || _solution_is_stale()) _solve();
    // Tested again because _solve may have failed and left no solution, or an outdated one. The
    // solve happens even when narration is disabled.
    if (!_has_solution() || _solution_is_stale() || !voice().enabled) return;
    _stop_voice_playback();
    // Without reset_on_first_clip the panel empties now. With it, the cards already on screen stay
    // readable while the clips are prepared.
    if (!_params.reset_on_first_clip) {
        _step = 0;
        _shown.clear();
        _set_panel(QString());
        _board_show_solution();
    }
    const int run = begin_run();
    _voice_paths.clear();
    _voice_index = 0;
    const QStringList lines = _voice_lines();
    // Counts sentences, not clips received, so a missing clip in the middle is still met as a gap
    // by _play_voice_step.
    _voice_count = static_cast<int>(lines.size());
    _voice->setEnabled(false);
    _voice->setText(_params.voice_preparing);
    _pause->setEnabled(false);
    _stop->setEnabled(true);
    if (!narration()->start(run, lines, voice())) _finish_voice();
}

void StepCardLesson::_remember_voice_clip(int run, int index, const QString& path) {
    if (run != current_run()) return;
    _voice_paths.insert(index, path);
}

void StepCardLesson::_start_voice_playlist(int run) {
    if (run != current_run()) return;
    if (_voice_paths.isEmpty()) {
        // No clip at all: back to idle, without the end-of-run status.
        _idle_voice_controls();
        return;
    }
    // _shown is not cleared on this path. That matters only under tick_guard, which
    // PRODUCT_RULE_CARDS, the set that turns reset_on_first_clip on, leaves off.
    if (_params.reset_on_first_clip) {
        _step = 0;
        _board_show_solution();
        _set_panel(QString());
    }
    _voice_playing = true;
    _voice_paused = false;
    _voice->setText(_params.voice_playing);
    _voice->setEnabled(false);
    _pause->setText(kPauseText);
    _pause->setEnabled(true);
    _stop->setEnabled(true);
    _play_voice_step();
}

void StepCardLesson::_play_voice_step() {
    if (!_voice_playing) return;
    // A missing index yields an empty path. If clips 0, 1 and 3 arrived, 0 and 1 play and the run
    // ends at 2.
    const QString path = _voice_paths.value(_voice_index);
    if (path.isEmpty()) {
        // The run plays the clips before the first missing one and ends there.
        _finish_voice();
        return;
    }
    // _advance would return at once here, since tick_guard blocks it while _voice_playing is set.
    // The card is therefore shown by clip index, and _step is moved past it by hand.
    if (_params.tick_guard) {
        _show_step(_voice_index);
        _step = _voice_index + 1;
    } else {
        _advance();
    }
    if (!clips()->play(current_run(), _voice_index, path)) _finish_voice();
}

void StepCardLesson::_on_clip_end(int run, int index) {
    // The index test lets a clip count once: after clip 0 ends _voice_index is 1, so a repeated
    // report for 0 is ignored.
    if (!run_live(run) || !_voice_playing || index != _voice_index) return;
    ++_voice_index;
    if (_voice_index < _voice_count)
        _play_voice_step();
    else
        _finish_voice();
}

void StepCardLesson::_idle_voice_controls() {
    _voice_playing = false;
    _voice_paused = false;
    _voice->setText(_params.voice_idle);
    _voice->setEnabled(voice().enabled);
    _pause->setText(kPauseText);
    _pause->setEnabled(false);
    _stop->setEnabled(false);
}

// Shared by the normal end, a missing or unplayable clip and a narration that would not start, so
// the end-of-run status appears in all of these cases.
void StepCardLesson::_finish_voice() {
    _idle_voice_controls();
    if (!_params.status_run_end.isEmpty()) _set_status(_params.status_run_end);
}

void StepCardLesson::_pause_or_resume_voice() {
    if (!clips()->active() || !_voice_playing) return;
    if (_voice_paused) {
        clips()->resume();
        _voice_paused = false;
        _pause->setText(kPauseText);
        if (!_params.status_resume.isEmpty()) _set_status(_params.status_resume);
    } else {
        clips()->pause();
        _voice_paused = true;
        _pause->setText(kResumeText);
        if (!_params.status_pause.isEmpty()) _set_status(_params.status_pause);
    }
}

void StepCardLesson::_stop_voice_playback() {
    // Ends the run: its worker is asked to stop and its clip stops; anything it still sends
    // carries an old run number.
    end_run();
    _idle_voice_controls();
}

void StepCardLesson::_stop_voice_by_user() {
    _stop_voice_playback();
    if (!_params.status_stop.isEmpty()) _set_status(_params.status_stop);
}

// Clears the flags without touching the widgets. A clip end that arrives late then finds
// _voice_playing false and starts nothing.
void StepCardLesson::_on_closed() {
    _voice_playing = false;
    _voice_paused = false;
}

}  // namespace qirvano::algebra
