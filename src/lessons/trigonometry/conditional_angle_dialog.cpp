// The angle-from-conditions practice window.
#include "lessons/trigonometry/conditional_angle_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trigonometry/trig_dialog_parts.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Builds the practice window and runs its five-phase lesson. A solve reads the three fields, shows
// the written explanation, hands the result to the board and starts a run, which shows the first
// phase at once and leaves the later ones to the timer until the narration takes over. Both
// drivers share _phase: the timer counts it up, while a narrated sentence sets it to its own
// number and stops the timer. The run number ties the timer, the schedule and the narration to one
// start. _build_ui has to come first, since it creates the widgets, the timer and the schedule
// that the playback methods use.
const QString VOICE_ON = QStringLiteral("🔊 الشرح الصوتي");
const QString VOICE_OFF = QStringLiteral("🔇 الشرح الصوتي");
const QString OVER = QStringLiteral("انتهى الشرح");

QLabel* field_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:#B8CADF; font-weight:700;"));
    return l;
}

}  // namespace

// The widget pointers stay null until _build_ui runs, so no slot may be called before then.
ConditionalAngleDialog::ConditionalAngleDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{true, {}, QStringLiteral("edge")}) {}

void ConditionalAngleDialog::_build_ui() {
    setWindowTitle(QStringLiteral("إيجاد الزاوية حسب الشروط"));
    resize(1240, 820);
    use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->addWidget(practice_title(QStringLiteral("📐 إيجاد الزاوية حسب الشروط"), this));
    auto* note =
        new QLabel(QStringLiteral("اكتب النسبة، ثم الفترة، ثم إشارة النسبة الأخرى. تُستبعد كل "
                                  "الزوايا التي لا تحقق الشروط."),
                   this);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#8FA3BD; font-size:14px;"));
    root->addWidget(note);

    auto* row = new QHBoxLayout;
    root->addLayout(row, 1);
    _board = new UnitCircleBoard(this);
    _board->setMinimumSize(430, 360);
    _board->setMaximumHeight(560);
    row->addWidget(_board, 3);

    auto* col = new QVBoxLayout;
    row->addLayout(col, 4);
    const QString field_style = practice_field_style();
    col->addWidget(field_label(QStringLiteral("النسبة المعطاة"), this));
    _equation = new QLineEdit(QStringLiteral("جا = 0.5"), this);
    col->addWidget(_equation);
    _root_button = lesson_button(QStringLiteral("√  إدراج جذر تربيعي"), this);
    _root_button->setStyleSheet(amber_button_style(QStringLiteral("7px")));
    // insert replaces any selected text, and the focus goes back to the field so that the 3 can be
    // typed right after the sign. √3, with or without a sign, is the one root that
    // read_practice_value accepts.
    connect(_root_button, &QPushButton::clicked, this, [this] {
        _equation->insert(QStringLiteral("√"));
        _equation->setFocus();
    });
    col->addWidget(_root_button);
    col->addWidget(field_label(QStringLiteral("الفترة"), this));
    _interval = new QLineEdit(QStringLiteral("0 < θ < 360"), this);
    col->addWidget(_interval);
    col->addWidget(field_label(QStringLiteral("الشرط الإضافي (اختياري)"), this));
    _condition = new QLineEdit(QStringLiteral("جتا موجب"), this);
    col->addWidget(_condition);
    for (QLineEdit* f : {_equation, _interval, _condition}) {
        f->setStyleSheet(field_style);
        f->setMinimumHeight(44);
        f->setLayoutDirection(Qt::RightToLeft);
        connect(f, &QLineEdit::returnPressed, this, &ConditionalAngleDialog::_solve);
    }

    const PracticeControls c = add_practice_controls(col, this, QStringLiteral("▶ تشغيل الشرح"));
    _sample_buttons = c.examples;
    // The button's position doubles as the sample index; _load_sample ignores an index from 4 up.
    for (int i = 0; i < _sample_buttons.size(); ++i)
        connect(_sample_buttons[i], &QPushButton::clicked, this, [this, i] { _load_sample(i); });
    _solve_button = c.solve;
    connect(_solve_button, &QPushButton::clicked, this, &ConditionalAngleDialog::_solve);
    _phase_label = c.phase;
    _play_button = c.play;
    _pause_button = c.pause;
    _continue_button = c.resume;
    _replay_button = c.replay;
    connect(_play_button, &QPushButton::clicked, this, &ConditionalAngleDialog::_start_animation);
    connect(_pause_button, &QPushButton::clicked, this, &ConditionalAngleDialog::_pause_animation);
    connect(_continue_button, &QPushButton::clicked, this,
            &ConditionalAngleDialog::_continue_animation);
    connect(_replay_button, &QPushButton::clicked, this,
            &ConditionalAngleDialog::_restart_animation);

    _voice_button = lesson_button(voice().enabled ? VOICE_ON : VOICE_OFF, this);
    _voice_button->setStyleSheet(kit::at_least_body_size(get_voice_button_style(this)));
    // Read once here: later toggles change voice().enabled but leave this flag as it is.
    _voice_available = voice().enabled;
    _voice_button->setEnabled(_voice_available);
    connect(_voice_button, &QPushButton::clicked, this, &ConditionalAngleDialog::_toggle_voice);
    col->addWidget(_voice_button);

    _output = rich_panel(
        QStringLiteral("QTextBrowser { background:#0A1225; border:1px solid #2E3A4F; "
                       "border-radius:10px; color:#DCE7F7; font-size:15px; padding:10px; }"),
        this);
    _output->setHtml(kit::readable_html(rtl_block(
        QStringLiteral("<span style=\"color:#8FA3BD;\">اكتب المعطيات أو اختر مثالًا، ثم اضغط "
                       "«اعرض الشرح».</span>"),
        190)));
    col->addWidget(_output, 1);

    _anim_timer = make_run_timer(false);
    // One start_for has to give repeated ticks, because _advance_animation does not start the
    // timer again and stops it itself after phase 5.
    connect(_anim_timer, &kit::RunTimer::fired, this, [this](int) { _advance_animation(); });
    _schedule = new NarratedLineSchedule(runs(), clips(), this);
    _schedule->set_hold_ms(SKIP_MS);
    // Clips are collected as they become ready, but playing them waits for narration_finished; the
    // timer carries the phases meanwhile.
    connect(narration(), &kit::NarrationRunner::clip_ready, _schedule,
            &NarratedLineSchedule::add_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &ConditionalAngleDialog::_on_voice_ready_to_play);
    connect(_schedule, &NarratedLineSchedule::finished, this,
            &ConditionalAngleDialog::_on_narration_over);
}

// Only fills the fields. The previous result, its board and its playback stay until the user
// solves.
void ConditionalAngleDialog::_load_sample(int index) {
    if (index < 0 || index >= 4) return;
    const ConditionalSample& s = CONDITIONAL_SAMPLES()[static_cast<size_t>(index)];
    _equation->setText(s.equation);
    _interval->setText(s.interval);
    _condition->setText(s.condition);
}

// The text is escaped because the format message holds a < of its own, which has to appear as text
// and not as markup.
void ConditionalAngleDialog::_show_message(const QString& text) {
    // The format message lines its parts up with double blanks: they are kept.
    _output->setHtml(kit::readable_html(
        rtl_block(QStringLiteral("<p style=\"color:#FF8A65; white-space:pre-wrap;\">") +
                      text::html_escape(text) + QStringLiteral("</p>"),
                  190)));
}

// Solves into a local and assigns _solved only on success, so after a failed attempt the play and
// replay buttons still work on the last question that was solved.
void ConditionalAngleDialog::_solve() {
    ConditionalSolved solved;
    try {
        solved = solve_conditional_fields(_equation->text(), _interval->text(), _condition->text());
    } catch (const ValueError& e) {
        // The board, the phases and a narration in progress stay as they were.
        _show_message(e.message());
        return;
    }
    _solved = solved;
    _output->setHtml(
        kit::readable_html(math_text::isolated_math_html(conditional_explanation_html(solved))));
    // _start_animation returns to the beginning only from phase 5 up; without this reset a new
    // question solved during phase 3 would open at phase 4.
    _anim_timer->stop();
    _phase = 0;
    _pause_button->setText(QStringLiteral("⏸ إيقاف"));
    // The board needs its data before _start_animation, which returns at once when there is none.
    _board->set_data(conditional_board_record(solved));
    _board->set_solutions(conditional_answer_records(solved),
                          static_cast<int>(solved.answers.size()));
    _board->begin_step(1);
    _phase_label->setText(QStringLiteral("المرحلة 1 من 5: المعطى"));
    _start_animation();
}

// Goes on with the phase after the current one: pressed during phase 2 it shows phase 3, and from
// 5 or 6 it begins again at 1. With narration on, the first clip then sets the phase back to 1.
void ConditionalAngleDialog::_start_animation() {
    if (!_board->data() || !_solved) return;
    if (_phase >= 5) _phase = 0;
    _is_paused = false;
    _continue_button->setEnabled(false);
    // Each start is a run of its own: the timer, the narration and any wait of an earlier
    // one end here.
    const int run = begin_run();
    _schedule->stop();
    // An earlier run may have left the button disabled with its preparing text.
    _set_voice_button(voice().enabled ? VOICE_ON : VOICE_OFF, _voice_available);
    // The first phase is shown directly and the ticks bring the rest: from 0, phase 2 comes after
    // 2400 ms, phase 5 after 9600 ms and the closing text after 12000 ms.
    _anim_timer->start_for(run, PHASE_MS);
    _advance_animation();
    if (voice().enabled) _start_voice_animation(run);
}

// The value 6 stands for finished; the board keeps the drawing of phase 5.
void ConditionalAngleDialog::_advance_animation() {
    ++_phase;
    if (_phase > 5) {
        _anim_timer->stop();
        _phase_label->setText(OVER);
        return;
    }
    _show_phase();
}

// Draws _phase without changing it, so the timer and the narration can both use it.
void ConditionalAngleDialog::_show_phase() {
    const bool with_condition = _solved && _solved->question.other.has_value();
    const int answers = _solved ? static_cast<int>(_solved->answers.size()) : 0;
    _board->begin_step(_phase, conditional_step_lines(_phase, with_condition, answers));
    _phase_label->setText(QStringLiteral("المرحلة ") + QString::number(_phase) +
                          QStringLiteral(" من 5: ") + conditional_phase_name(_phase));
}

// Sentence i belongs to phase i + 1. conditional_voice_lines gives five sentences for a solved
// question, which keeps that number within 1 to 5.
void ConditionalAngleDialog::_start_voice_animation(int run) {
    const QStringList sentences = _solved ? conditional_voice_lines(*_solved) : QStringList{};
    if (sentences.isEmpty()) return;
    QList<ScheduleLine> lines;
    for (int i = 0; i < sentences.size(); ++i) {
        lines.append({sentences[i],
                      [this, i] {
                          // The clips drive the phases from here on.
                          _anim_timer->stop();
                          // Set, not counted up: the timer may already be at phase 4 when the
                          // first clip plays, and the lesson then goes back to phase 1.
                          _phase = i + 1;
                          _show_phase();
                      },
                      -1});
    }
    // The lines are loaded before the narration starts, so that the first clip finds them in
    // place.
    _schedule->load(run, lines);
    // When the narration does not start, the timer is still running and carries the phases alone.
    if (!narration()->start(run, sentences, voice())) {
        _schedule->stop();
        return;
    }
    _set_voice_button(QStringLiteral("⏳ تحضير الشرح…"), false);
}

void ConditionalAngleDialog::_on_voice_ready_to_play(int run) {
    // Restored before the clip count is looked at, so the button comes back even when no clip was
    // made.
    _set_voice_button(voice().enabled ? VOICE_ON : VOICE_OFF, _voice_available);
    // Without any clip the timer's phases simply go on.
    if (_schedule->clip_count() == 0) {
        _schedule->stop();
        return;
    }
    // While paused the start waits for "▶ استمرار".
    _schedule->start(run, 0);
}

void ConditionalAngleDialog::_on_narration_over(int) {
    // The same finished value that the timer reaches, so the next play begins at phase 1.
    _phase = 6;
    _phase_label->setText(OVER);
}

// Preparation counts as running: the timer may have passed phase 5 while the clips are still being
// made, and a pause has to be accepted then too.
bool ConditionalAngleDialog::_running() const {
    return _anim_timer->isActive() || _schedule->playing() || _schedule->start_pending() ||
           narration()->preparing();
}

// Holds the timer and the schedule only; clips still being prepared go on being prepared.
void ConditionalAngleDialog::_pause_animation() {
    // Nothing is running (no question yet, or the lesson is over): nothing to hold.
    if (_is_paused || !_running()) return;
    _is_paused = true;
    _anim_timer->stop();
    _schedule->pause();
    _continue_button->setEnabled(true);
    _phase_label->setText(QStringLiteral("متوقف عند المرحلة ") + QString::number(_phase) +
                          QStringLiteral(" من 5"));
}

void ConditionalAngleDialog::_continue_animation() {
    if (!_is_paused) return;
    _is_paused = false;
    _continue_button->setEnabled(false);
    // Read before resume(), so that it describes the schedule as the pause left it.
    const bool narrated = _schedule->playing() || _schedule->start_pending();
    // A paused clip or skip goes on; a narration whose start the pause held begins now.
    _schedule->resume();
    if (narrated) return;
    if (narration()->preparing()) {
        _phase_label->setText(QStringLiteral("جارٍ استكمال تجهيز الصوت…"));
        return;
    }
    // The phase gets a full 2400 ms again, however long it was shown before the pause. The run
    // number is kept because this is not a new start.
    _anim_timer->start_for(current_run(), PHASE_MS);
}

// Unlike play, which goes on from the current phase, replay clears _phase first: pressed during
// phase 3 it shows phase 1.
void ConditionalAngleDialog::_restart_animation() {
    if (!_board->data() || !_solved) return;
    _anim_timer->stop();
    _phase = 0;
    _is_paused = false;
    _continue_button->setEnabled(false);
    _start_animation();
}

// The new setting is read at the next _start_animation; this method itself starts and stops no
// narration.
void ConditionalAngleDialog::_toggle_voice() {
    if (!_voice_available) return;
    kit::VoiceSettings v = voice();
    v.enabled = !v.enabled;
    set_voice(v);
    _set_voice_button(v.enabled ? VOICE_ON : VOICE_OFF, true);
}

void ConditionalAngleDialog::_set_voice_button(const QString& text, bool enabled) {
    _voice_button->setText(text);
    _voice_button->setEnabled(enabled);
    _voice_button->setStyleSheet(kit::at_least_body_size(get_voice_button_style(this)));
}

void ConditionalAngleDialog::_on_closed() {
    _schedule->stop();
    // With the flag cleared, a late _continue_animation returns at once.
    _is_paused = false;
}

}  // namespace qirvano::trig
