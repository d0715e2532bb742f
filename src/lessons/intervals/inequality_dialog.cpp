/*
 * Builds the lesson's three pages and plays the accepted inequality through phases 1 to 8. A timed
 * playback loops through _advance_phase and _on_anim_timer_tick. A narrated one first collects
 * clip paths in _on_voice_ready, then alternates _play_next_voice and _on_clip_ended. Both draw
 * through _show_phase and count with the zero-based _play_idx, so index 0 belongs to phase 1.
 * _start_playback needs _current_data to be set, and its run number travels with the timers, the
 * narration and the clips.
 */
#include "lessons/intervals/inequality_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_texts.h"
#include "lessons/intervals/lesson_inputs.h"
#include "lessons/kit/text_sizes.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

// The narration has nine texts for these eight phases; the ninth is spoken while phase 8 stays on
// the board.
constexpr int LAST_PHASE = 8;
// Phase 1 shows at once, so phase 8 comes after seven waits, 14 seconds, and the unpaused timed
// playback ends 1.5 seconds later.
constexpr int PHASE_MS = 2000;
// The wait before the next phase when the play button ends a pause. The time already spent on the
// phase is not counted, neither here nor when the pause button resumes with PHASE_MS.
constexpr int RESUME_BY_PLAY_MS = 1800;
constexpr int STOP_AFTER_LAST_MS = 1500;

const QString CONTROL_STYLE = QStringLiteral(
    "QPushButton{background:#232C3F;border:1px solid #2E3A4F;border-radius:8px;padding:6px "
    "14px;font-size:12px;font-weight:700;color:#B8CADF;}QPushButton:hover{border-color:#4F8CFF;"
    "color:#EDF2FC;}");

QLabel* centred_line(const QString& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

// Creates no widgets: the page, label and button pointers stay null until _build_ui has run, so
// the operations and accessors that use them need it first.
InequalityDialog::InequalityDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{true, {}, QStringLiteral("edge")}) {}

void InequalityDialog::_build_ui() {
    setWindowTitle(QStringLiteral("المتباينات"));
    setMinimumSize(900, 680);
    // Must be read before the pages are made, because _make_practice_page ends with
    // _switch_at_rest, which uses it to enable or disable the voice switch.
    _voice_at_build = voice().enabled;
    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    _pages = new QStackedWidget(this);
    // The order fixes the page numbers the buttons jump to: 0 rules, 1 practice, 2 summary.
    _pages->addWidget(_make_rules_page());
    _pages->addWidget(_make_practice_page());
    _pages->addWidget(_make_summary_page());
    root->addWidget(_pages, 1);

    _anim_timer = make_run_timer();
    _stop_timer = make_run_timer(true);
    connect(_anim_timer, &kit::RunTimer::fired, this, &InequalityDialog::_on_anim_timer_tick);
    connect(_stop_timer, &kit::RunTimer::fired, this, [this](int) { _finish(); });
    connect(narration(), &kit::NarrationRunner::clip_ready, this,
            &InequalityDialog::_on_voice_ready);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &InequalityDialog::_on_voice_finished);
    // The clip's own index is dropped, since _play_idx already says which text was playing.
    connect(clips(), &kit::ClipPlayer::clip_ended, this,
            [this](int run, int) { _on_clip_ended(run); });
    // An unplayable clip counts as a missing one: the narration ends at its phase.
    connect(clips(), &kit::ClipPlayer::clip_failed, this, [this](int, int) { _finish(); });
}

// Shared by the rules and summary pages. Following links is switched off so that a click cannot
// replace the page's content.
QTextBrowser* InequalityDialog::_make_page_browser(const QString& html) {
    auto* browser = new QTextBrowser(this);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setLayoutDirection(Qt::RightToLeft);
    // The widget's layout direction does not set the document's default text direction. The option
    // is a copy, so it has to be written back to take effect.
    QTextOption option = browser->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    browser->document()->setDefaultTextOption(option);
    browser->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:#0A1225;border:none;color:#EDF2FC;font-size:16px;}"));
    browser->setHtml(kit::readable_html(math_text::isolated_math_html(html)));
    return browser;
}

QWidget* InequalityDialog::_make_rules_page() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    _rules = _make_page_browser(_rules_html());
    layout->addWidget(_rules, 1);
    _start = make_button(QStringLiteral("بدء التطبيق"), page, QStringLiteral("PrimaryButton"));
    layout->addWidget(_start, 0, Qt::AlignHCenter);
    // Page 1 is the practice page; starting the lesson does not start a playback.
    connect(_start, &QPushButton::clicked, this, [this] { _pages->setCurrentIndex(1); });
    return page;
}

QWidget* InequalityDialog::_make_summary_page() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    _summary = _make_page_browser(_summary_html());
    layout->addWidget(_summary, 1);
    _back =
        make_button(QStringLiteral("🔙 العودة إلى التطبيق"), page, QStringLiteral("PrimaryButton"));
    layout->addWidget(_back, 0, Qt::AlignHCenter);
    // Only the visible page changes; a playback and the board keep their state while the summary
    // is shown.
    connect(_back, &QPushButton::clicked, this, [this] { _pages->setCurrentIndex(1); });
    return page;
}

// Lays out the board, the three text lines, the input and the controls from top to bottom. Widgets
// are created before the calls that use them: _input before the symbol keys, _voice_switch before
// _switch_at_rest.
QWidget* InequalityDialog::_make_practice_page() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(6);

    auto* title = new QLabel(QStringLiteral("📚 تمثيل المتباينات والفترات على خط الأعداد"), page);
    title->setObjectName(QStringLiteral("CardTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    _board = new InequalityBoard(page);
    layout->addWidget(_board, 1);
    _inequality_line =
        centred_line(QStringLiteral("font-size:22px;font-weight:900;color:#FFFFFF;"), page);
    _interval_line =
        centred_line(QStringLiteral("font-size:18px;font-weight:700;color:#69F0AE;"), page);
    _caption = centred_line(QStringLiteral("color:#8FA3BD;font-size:13px;"), page);
    layout->addWidget(_inequality_line);
    layout->addWidget(_interval_line);
    layout->addWidget(_caption);

    auto* input_row = new QHBoxLayout;
    _input = make_input_box(page);
    _submit = make_button(QStringLiteral("✏️ اعرض"), page);
    _submit->setStyleSheet(QStringLiteral(
        "QPushButton{background:#232C3F;border:1px solid #2E3A4F;border-radius:8px;padding:8px "
        "18px;font-size:13px;font-weight:700;color:#B8CADF;}QPushButton:hover{border-color:"
        "#4F8CFF;color:#EDF2FC;}"));
    input_row->addWidget(_input, 1);
    input_row->addWidget(_submit);
    layout->addLayout(input_row);
    layout->addWidget(
        make_format_line(QStringLiteral("اكتب سؤال مثل: "), QStringLiteral("س < 4"), page));
    // Each comparison sign is paired with its mirror image, because right-to-left text draws "<"
    // as ">" and "≤" as "≥". Infinity has no mirrored form, so its pairs repeat the same text.
    layout->addLayout(make_symbol_keys(_input,
                                       {{QStringLiteral(">"), QStringLiteral("<")},
                                        {QStringLiteral("<"), QStringLiteral(">")},
                                        {QStringLiteral("≤"), QStringLiteral("≥")},
                                        {QStringLiteral("≥"), QStringLiteral("≤")},
                                        {QStringLiteral("∞"), QStringLiteral("∞")},
                                        {QStringLiteral("-∞"), QStringLiteral("-∞")}},
                                       page, &_keys));
    _counter = centred_line(QStringLiteral("color:#8FA3BD;font-size:12px;"), page);
    layout->addWidget(_counter);

    auto* controls = new QHBoxLayout;
    _play = make_button(QStringLiteral("▶ تشغيل"), page);
    _pause = make_button(QStringLiteral("⏸ إيقاف"), page);
    _replay = make_button(QStringLiteral("↺ إعادة"), page);
    _summary_button = make_button(QStringLiteral("📋 ملخص"), page);
    for (QPushButton* b : {_play, _pause, _replay, _summary_button}) {
        b->setStyleSheet(CONTROL_STYLE);
        controls->addWidget(b);
    }
    controls->addStretch();
    // Made without a label; _switch_at_rest gives it one below.
    _voice_switch = make_button(QString(), page);
    // Styled once: the host scales the window's style sheets to the screen, and styling the
    // switch again at every rest would undo that for it alone.
    _voice_switch->setStyleSheet(get_voice_button_style(this));
    controls->addWidget(_voice_switch);
    layout->addLayout(controls);
    // Sets the switch's first label and enabled state, so it has to come after the switch is made.
    _switch_at_rest();

    connect(_submit, &QPushButton::clicked, this, &InequalityDialog::_on_user_input);
    connect(_input, &QLineEdit::returnPressed, this, &InequalityDialog::_on_user_input);
    connect(_play, &QPushButton::clicked, this, &InequalityDialog::_play_current);
    connect(_pause, &QPushButton::clicked, this, &InequalityDialog::_pause_playback);
    connect(_replay, &QPushButton::clicked, this, &InequalityDialog::_replay_current);
    connect(_summary_button, &QPushButton::clicked, this, [this] { _pages->setCurrentIndex(2); });
    connect(_voice_switch, &QPushButton::clicked, this, &InequalityDialog::_toggle_voice);
    return page;
}

// Reads the box and either explains a refusal in the caption or installs the new record and plays
// it. A refusal returns before anything else is touched, so the earlier inequality, its drawing
// and its playback stay as they were.
void InequalityDialog::_on_user_input() {
    // Pasted text often carries direction marks; what is kept and spoken is the text alone.
    const QString typed = math_text::clean_input(_input->text()).trimmed();
    // An empty box is ignored without a message.
    if (typed.isEmpty()) return;
    std::optional<InequalityRecord> record = parse_inequality(typed);
    if (!record) {
        // The specific reason is looked up only after parsing has failed; an empty reason falls
        // back to the general message about the form.
        const QString reason = inequality_refusal(typed);
        _caption->setText(math_text::isolated_math(reason.isEmpty()
                                                       ? QStringLiteral("⚠️ صيغة غير صحيحة — "
                                                                        "راجع الصيغة المكتوبة أسفل "
                                                                        "صندوق الإدخال.")
                                                       : reason));
        return;
    }
    // Ends the old playback before the board and _current_data change, as the phase steps read the
    // current record.
    _stop_playback();
    // The text as typed is what the first narrated sentence reads out; a solved form stays apart
    // in solved.
    record->inequality = typed;
    // Empty for a mixed chain reduced to one bound, in which case phase 8 leaves the interval line
    // blank.
    record->interval = _interval_from_data(*record);
    record->voice.clear();
    _board->set_data(record);
    // What was typed and the form it solves to, in the order of the right-to-left line.
    _inequality_line->setText(record->solved.isEmpty()
                                  ? math_text::isolated_math(typed)
                                  : math_text::isolated_math(typed) + QStringLiteral("  ،  أي  ") +
                                        math_text::isolated_math(record->solved));
    // Removes the previous answer, so the new interval appears first at phase 8.
    _set_interval(QString());
    _counter->setText(QStringLiteral("إدخال المستخدم"));
    // Clears a refusal message left by an earlier attempt.
    _caption->clear();
    // Has to be stored before _start_playback, which dereferences it without a check.
    _current_data = record;
    _start_playback();
}

// Does nothing until an inequality has been accepted. A paused playback resumes; otherwise it
// starts again from phase 1.
void InequalityDialog::_play_current() {
    if (_current_data) _start_playback();
}

void InequalityDialog::_replay_current() {
    if (_current_data) _start_playback();
}

// Resumes a paused playback, or stops whatever runs and begins a new run from the blank board at
// phase 0. Without voice, phase 1 is shown immediately; with voice, the board waits until
// _on_voice_finished. Callers check that _current_data is set.
void InequalityDialog::_start_playback() {
    if (_playing && _paused) {
        _resume(RESUME_BY_PLAY_MS);
        return;
    }
    _stop_playback();
    const int run = begin_run();
    _playing = true;
    _paused = false;
    _play_idx = 0;
    // Has to follow _stop_playback, which clears the list.
    _voice_texts = _build_voice_texts(*_current_data);
    _voice_paths.clear();
    _board->begin_step(0);
    // Fixed for the whole playback, so _resume picks the clip or the timer it started with even if
    // the voice setting is toggled meanwhile.
    _narrated = voice().enabled;
    if (!_narrated) {
        _advance_phase(run);
        return;
    }
    // The switch shows that clips are being prepared and is locked meanwhile; _on_voice_finished
    // or _stop_playback puts it back.
    _voice_switch->setText(QStringLiteral("⏳ جاري التحضير…"));
    _voice_switch->setEnabled(false);
    if (!narration()->start(run, _voice_texts, voice())) {
        // No worker: as when none of its clips came, the board stays blank.
        _switch_at_rest();
        _playing = false;
    }
}

// Returns the playback state to its start and ends the run. The board, the caption and
// _current_data are left alone, so the last drawing stays visible until a new playback or record
// replaces it.
void InequalityDialog::_stop_playback() {
    _playing = false;
    _paused = false;
    _play_idx = 0;
    end_run();
    _voice_paths.clear();
    _voice_texts.clear();
    // The stop may interrupt the preparation of clips, when the switch is still locked with its
    // waiting label.
    _switch_at_rest();
}

// Works as a toggle: the first press holds the playback, the second resumes it with a full phase
// wait.
void InequalityDialog::_pause_playback() {
    // Only a playback in progress pauses; a finished one has nothing to hold.
    if (!_playing) return;
    if (_paused) {
        _resume(PHASE_MS);
        return;
    }
    // Both the timer and the clip player are told to hold, so this step need not know which of
    // them drives the playback.
    _paused = true;
    _anim_timer->stop();
    clips()->pause();
}

// Continues with whichever source drives this playback. The wait in timer_ms matters to a timed
// one alone; a narrated one goes on with its clip.
void InequalityDialog::_resume(int timer_ms) {
    _paused = false;
    if (_narrated)
        clips()->resume();
    else
        _anim_timer->start_for(current_run(), timer_ms);
}

// Marks the playback as over but keeps the board, the texts and _play_idx, so the phase last
// reached stays on show. The timer is stopped too, because a resume during phase 8 can have
// started it while _stop_timer was still counting.
void InequalityDialog::_finish() {
    _anim_timer->stop();
    _playing = false;
    _paused = false;
}

// Shows the phase after _play_idx and arms the next wait. Index 0 shows phase 1 and starts
// _anim_timer; index 7 shows phase 8 and starts _stop_timer, which ends in _finish.
void InequalityDialog::_advance_phase(int run) {
    const int phase = _play_idx + 1;
    if (phase > LAST_PHASE) {
        _finish();
        return;
    }
    _show_phase(phase);
    if (phase < LAST_PHASE)
        _anim_timer->start_for(run, PHASE_MS);
    else
        _stop_timer->start_for(run, STOP_AFTER_LAST_MS);
}

void InequalityDialog::_on_anim_timer_tick(int run) {
    // A tick arriving during a pause must not move the index, or a phase would be skipped on
    // resuming.
    if (_paused) return;
    ++_play_idx;
    _advance_phase(run);
}

// The one place where both kinds of playback change the picture, so board and caption stay in
// step. Phase 1 takes its caption from the record because it may have to mention solving; phase 8
// also reveals the interval.
void InequalityDialog::_show_phase(int phase) {
    _board->begin_step(phase);
    _caption->setText(phase == 1 ? _reading_caption(*_current_data) : _animation_caption(phase));
    if (phase == LAST_PHASE) _set_interval(_current_data->interval);
}

// The right-to-left mark U+200F stands first, so the line's direction does not depend on the
// characters of the interval. Empty text leaves just the mark.
void InequalityDialog::_set_interval(const QString& text) {
    // The interval reads left to right as one piece, its brackets with it.
    _interval_line->setText(QChar(0x200F) + (text.isEmpty() ? text : math_text::isolated(text)));
}

// Keyed by text index, so a clip that never arrives leaves a gap that _play_next_voice can detect.
void InequalityDialog::_on_voice_ready(int, int index, const QString& path) {
    _voice_paths.insert(index, path);
}

void InequalityDialog::_on_voice_finished(int run) {
    _switch_at_rest();
    // No clip at all ends the playback with the board still at phase 0.
    if (_voice_paths.isEmpty()) {
        _finish();
        return;
    }
    _play_idx = 0;
    _paused = false;
    _play_next_voice(run);
}

// Shows the phase before looking for its clip, so a missing clip still gets its drawing: without
// clip 3, phase 4 appears and the playback ends there. Index 8, the closing sentence, would give
// phase 9 and is held at 8.
void InequalityDialog::_play_next_voice(int run) {
    if (_play_idx < _voice_texts.size()) _show_phase(std::min(_play_idx + 1, LAST_PHASE));
    // Without its clip the narration ends at this phase.
    if (!_voice_paths.contains(_play_idx) ||
        !clips()->play(run, _play_idx, _voice_paths[_play_idx]))
        _finish();
}

// Moves to the next text, or ends the playback once the index has passed the last one.
void InequalityDialog::_on_clip_ended(int run) {
    ++_play_idx;
    if (_play_idx < _voice_texts.size()) {
        _play_next_voice(run);
        return;
    }
    _switch_at_rest();
    _finish();
}

// Flips the setting on a copy and stores it. The next playback reads it; _narrated of the present
// one is not changed here.
void InequalityDialog::_toggle_voice() {
    kit::VoiceSettings v = voice();
    v.enabled = !v.enabled;
    set_voice(v);
    _switch_at_rest();
}

// The label follows the current setting, but the switch can be pressed only if voice was on when
// the window was built. A window built with voice off keeps it disabled.
void InequalityDialog::_switch_at_rest() {
    _voice_switch->setText(voice().enabled ? QStringLiteral("🔊 الصوت") : QStringLiteral("🔇 الصوت"));
    _voice_switch->setEnabled(_voice_at_build);
}

}  // namespace qirvano::intervals
