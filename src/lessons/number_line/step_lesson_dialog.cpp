/*
 * Runs a lesson as a list of steps, each a board key with a text, moved on either by a timer or by
 * the ends of narration clips. _build_ui lays out the widgets and wires the signals; build() takes
 * new steps from the subclass and hands over to start_run(), which opens a run and picks voice or
 * timer. Both modes advance through next_step(), while _index, _voice_driven and _voice_started
 * hold where the run stands. stop() comes before a new run begins, so that the old timer and clips
 * do not move the new one. A voice run that lacks a clip falls back to the timer.
 */
#include "lessons/number_line/step_lesson_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "utils/math_text.h"

namespace qirvano::number_line {

namespace {

// A card's text for drawing: mathematics keeps its reading order ("الناتج: -15 − 7 = -22"
// never shows "22-"). A stretch between two right-to-left marks is the signed lesson's board
// notation, written to be read right to left ("5+ × 4−"): it is kept in a right-to-left
// isolate so that it reads as before.
QString shown_in_card(const QString& text) {
    constexpr QChar RLM(0x200F);
    QString out;
    qsizetype from = 0;
    for (;;) {
        // Marks are taken in pairs. With marks at 3 and 9, characters 0 to 2 go through
        // isolated_math, 4 to 8 go into the right-to-left isolate, and the search resumes at 10.
        const qsizetype open = text.indexOf(RLM, from);
        // A mark without a partner also gives -1, so it ends the loop and stays in the tail that
        // is handled after it.
        const qsizetype close = open < 0 ? -1 : text.indexOf(RLM, open + 1);
        if (close < 0) break;
        out += math_text::isolated_math(text.mid(from, open - from)) + RLM + QChar(math_text::RLI) +
               text.mid(open + 1, close - open - 1) + QChar(math_text::PDI) + RLM;
        from = close + 1;
    }
    return out + math_text::isolated_math(text.mid(from));
}

const QString FIXED_PROMPT = QStringLiteral("اضغط «تشغيل الشرح» لبدء الحركة على خط الأعداد.");
const QString FIXED_PREPARING = QStringLiteral("جاري تحضير الشرح الصوتي…");
const QString BUILDER_PREPARING = QStringLiteral("جاري تحضير الشرح…");

// The style selects by object name because QLabel derives from QFrame: a plain QFrame rule would
// also draw the border around the labels inside. The frame's object name must therefore equal the
// name passed here.
QString strip_style(const QString& name) {
    return QStringLiteral(
               "QFrame#%1{background:#0E1830;border:1px solid #2E3A4F;"
               "border-radius:14px;}")
        .arg(name);
}

QLabel* centred_label(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

// The record is moved into _config, so the body reads _config and not the parameter. No widgets
// are made here, because _build_ui needs the subclass's _make_board, and a virtual call during
// this constructor would not reach it.
StepLessonDialog::StepLessonDialog(QWidget* parent, StepLessonConfig config)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}),
      _config(std::move(config)) {
    // The fixed lessons speak with the catalogue's first voice when none is set; the builder
    // lessons pass the empty name on and the voice engine resolves it to that same voice.
    if (_config.family == LessonFamily::Fixed && voice().name.isEmpty()) {
        kit::VoiceSettings v = voice();
        v.name = kit::default_voice_name();
        set_voice(v);
    }
    setWindowTitle(_config.window_title);
    setMinimumSize(_config.minimum_size);
    resize(_config.initial_size);
}

QString StepLessonDialog::question_style(int padding_px) {
    return QStringLiteral(
               "background:#14213B;color:#DCEBFF;border:1px solid #35517E;"
               "border-radius:10px;padding:%1px;font-size:16px;font-weight:700;")
        .arg(padding_px);
}

QString StepLessonDialog::question_error_style() {
    return QStringLiteral(
        "background:#3A1922;color:#FFD6DD;border:1px solid #E85D75;"
        "border-radius:10px;padding:11px;font-size:16px;font-weight:700;");
}

void StepLessonDialog::add_captioned(QBoxLayout* strip, const QString& caption, QWidget* input,
                                     int stretch) {
    auto* column = new QVBoxLayout;
    column->addWidget(centred_label(caption, QStringLiteral("color:#AFC2DA;font-size:12px;"),
                                    input->parentWidget()));
    column->addWidget(input);
    strip->addLayout(column, stretch);
}

// Makes one button of the bottom control row. The build button is made separately in _build_ui,
// with its own height and parent.
QPushButton* StepLessonDialog::_button(const QString& text, bool primary) {
    auto* button = new QPushButton(text, this);
    button->setMinimumHeight(40);
    // Return in an input must not press a lesson button.
    button->setAutoDefault(false);
    if (primary) button->setObjectName(QStringLiteral("PrimaryButton"));
    if (_config.family == LessonFamily::Fixed) button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Must run before any of the run methods, since they use _timer, _board, _step_text and _counter
// without a null check. _question and _build_button are made for builder lessons only.
void StepLessonDialog::_build_ui() {
    const bool fixed = _config.family == LessonFamily::Fixed;
    auto* root = new QVBoxLayout(this);
    if (fixed)
        root->setContentsMargins(18, 18, 18, 18);
    else
        root->setContentsMargins(18, 16, 18, 16);
    root->setSpacing(10);

    root->addWidget(centred_label(
        _config.title,
        QStringLiteral("font-size:%1px;font-weight:800;color:#4F8CFF;").arg(_config.title_px),
        this));
    root->addWidget(centred_label(_config.subtitle,
                                  fixed ? QStringLiteral("color:#8FA3BD;font-size:14px;")
                                        : QStringLiteral("color:#9DB2CC;font-size:14px;"),
                                  this));

    if (!fixed) {
        auto* strip = new QFrame(this);
        strip->setObjectName(_config.builder_name);
        strip->setStyleSheet(strip_style(_config.builder_name));
        // Constructing the layout on the frame lets _add_inputs find its parent widget through
        // strip->parentWidget().
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(_config.builder_spacing);
        // The inputs go in before the build button, so the button comes last in reading order.
        _add_inputs(row);
        _build_button = new QPushButton(QStringLiteral("✨ اعرض الشرح"), strip);
        _build_button->setObjectName(QStringLiteral("PrimaryButton"));
        _build_button->setMinimumHeight(48);
        _build_button->setAutoDefault(false);
        row->addWidget(_build_button);
        connect(_build_button, &QPushButton::clicked, this, &StepLessonDialog::build);
        root->addWidget(strip);

        _question = centred_label(_config.question_prompt,
                                  question_style(_config.question_padding_px), this);
        _question->setWordWrap(_config.question_word_wrap);
        root->addWidget(_question);
    }

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    _board_widget = _make_board();
    // The board must be both a QWidget for the layout and a LessonBoard for the steps. The cast
    // yields null when the second is lacking, and the throw then comes before any signal is
    // connected.
    _board = dynamic_cast<LessonBoard*>(_board_widget);
    if (!_board) throw ValueError(QStringLiteral("A number-line lesson needs a lesson board"));
    // Stretch 4 here against 2 for the card shares the width about two to one, as far as the
    // card's minimum width allows.
    body->addWidget(_board_widget, 4);

    auto* card = new QFrame(this);
    card->setObjectName(_config.card_name);
    card->setStyleSheet(strip_style(_config.card_name));
    card->setMinimumWidth(_config.card_min_width);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    column->addWidget(centred_label(_config.card_heading,
                                    QStringLiteral("color:#FFD54F;font-size:18px;font-weight:800;"),
                                    card));
    _step_text = new QLabel(_config.step_prompt, card);
    _step_text->setWordWrap(true);
    // Right in a right-to-left window means the reading start: AlignRight alone would be
    // mirrored to the left.
    _step_text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    _step_text->setStyleSheet(
        fixed ? QStringLiteral("color:#DCE7F7;font-size:17px;line-height:1.8;")
              : QStringLiteral("color:#E5F0FF;font-size:17px;line-height:1.8;"));
    column->addWidget(_step_text);
    _counter = centred_label(QString(),
                             fixed ? QStringLiteral("color:#39E69C;font-size:14px;font-weight:700;")
                                   : QStringLiteral("color:#35E5A0;font-weight:700;"),
                             card);
    column->addWidget(_counter);
    column->addStretch();
    if (fixed) {
        auto* definition = centred_label(
            _config.definition,
            QStringLiteral("background:#13213C;color:#B8CADF;border-radius:10px;padding:12px;"
                           "font-size:14px;"),
            card);
        definition->setWordWrap(true);
        column->addWidget(definition);
    } else if (_config.answer_box) {
        _answer = centred_label(
            _config.answer_prompt,
            QStringLiteral("background:#123144;color:#5EF0B2;border:1px solid #00B981;"
                           "border-radius:10px;padding:12px;font-size:%1px;font-weight:800;")
                .arg(_config.answer_px),
            card);
        _answer->setWordWrap(_config.answer_word_wrap);
        column->addWidget(_answer);
    }
    body->addWidget(card, 2);
    // Stretch 1 gives spare height to the board and the card, not to the title or the buttons.
    root->addLayout(body, 1);

    auto* controls = new QHBoxLayout;
    // A negative value leaves the layout's spacing untouched.
    if (_config.control_spacing >= 0) controls->setSpacing(_config.control_spacing);
    _play = _button(fixed ? QStringLiteral("▶ تشغيل الشرح") : QStringLiteral("▶ تشغيل"), true);
    _pause = _button(QStringLiteral("⏸ إيقاف"), false);
    _replay = _button(QStringLiteral("↻ إعادة"), false);
    _close = _button(QStringLiteral("إغلاق"), true);
    controls->addWidget(_play);
    controls->addWidget(_pause);
    controls->addWidget(_replay);
    controls->addStretch();
    controls->addWidget(_close);
    root->addLayout(controls);

    connect(_play, &QPushButton::clicked, this, &StepLessonDialog::start_run);
    connect(_pause, &QPushButton::clicked, this, &StepLessonDialog::stop);
    // Replay in a fixed lesson only returns to the idle state and waits for play; in a builder
    // lesson it starts the same steps again at once.
    if (fixed)
        connect(_replay, &QPushButton::clicked, this, &StepLessonDialog::reset_lesson);
    else
        connect(_replay, &QPushButton::clicked, this, &StepLessonDialog::start_run);
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);

    _timer = make_run_timer();
    // The signal's argument is dropped, so a tick simply means one step forward. next_step()
    // itself stops the timer after the last step.
    connect(_timer, &kit::RunTimer::fired, this, [this](int) { next_step(); });
    connect(narration(), &kit::NarrationRunner::clip_ready, this, &StepLessonDialog::_on_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &StepLessonDialog::_on_worker_end);
    connect(clips(), &kit::ClipPlayer::clip_ended, this, &StepLessonDialog::_on_clip_ended);
    connect(clips(), &kit::ClipPlayer::clip_failed, this, &StepLessonDialog::_on_clip_failed);

    if (fixed)
        _show_counter(0);
    else
        _counter->setText(QStringLiteral("المرحلة 0"));
}

// spoken needs one sentence per step in the same order, because a clip's index is used as a step
// index. With fewer sentences the set of clips would not become complete, and the run would fall
// back to the timer.
void StepLessonDialog::set_fixed_steps(const QList<LessonStep>& steps, const QStringList& spoken) {
    _steps = steps;
    _fixed_spoken = spoken;
    // Before _build_ui there is no counter yet; _build_ui then shows the total itself from the
    // stored steps.
    if (_counter) _show_counter(0);
}

QStringList StepLessonDialog::spoken_sentences() const {
    if (_config.family == LessonFamily::Fixed) return _fixed_spoken;
    QStringList texts;
    // The plain step texts are spoken, without the direction characters that shown_in_card adds
    // for display.
    for (const LessonStep& s : _steps) texts << s.text;
    return texts;
}

void StepLessonDialog::_show_counter(int step) {
    _counter->setText(QStringLiteral("المرحلة %1 من %2").arg(step).arg(_steps.size()));
}

void StepLessonDialog::_apply_step_key(const QVariant& key) { _board->apply_key(key); }

// Leaves _index and the text on show as they are, so pause freezes the current step. Play does not
// resume from there: start_run sets _index back to -1 and begins with the first step.
void StepLessonDialog::stop() {
    _timer->stop();
    if (_config.pause_stops_board) _board->stop_animation();
    // The clip, the worker and every run timer of the run stop; nothing the worker still
    // reports is used.
    end_run();
}

void StepLessonDialog::reset_lesson() {
    stop();
    // next_step() increments before it reads, so -1 makes step 0 the next one.
    _index = -1;
    _board->rest();
    _step_text->setText(FIXED_PROMPT);
    _show_counter(0);
}

// Ends the current run before the inputs are read, so even a refused input leaves the lesson
// stopped. On success the new steps replace the old ones and start playing at once.
void StepLessonDialog::build() {
    if (is_closed()) return;
    stop();
    std::optional<BuiltLesson> lesson;
    try {
        lesson = _make_lesson();
    } catch (const ValueError& e) {
        // The last built lesson, if any, stays as it is.
        _question->setStyleSheet(question_error_style());
        _question->setText(shown_in_card(e.message()));
        return;
    }
    // Leaves the earlier steps and question in place. It also keeps build() and start_run() from
    // calling each other without end, since start_run() calls build() when _steps is empty.
    if (!lesson || lesson->steps.isEmpty()) return;
    _steps = lesson->steps;
    _question->setStyleSheet(question_style(_config.question_padding_px));
    _question->setText(shown_in_card(lesson->question));
    // Negative numbers keep their sign on the left inside the right-to-left card.
    if (_answer) _answer->setText(shown_in_card(lesson->answer));
    start_run();
}

void StepLessonDialog::start_run() {
    if (is_closed()) return;
    const bool fixed = _config.family == LessonFamily::Fixed;
    // Play before the first build acts as the build button; build() comes back here once it has
    // steps.
    if (!fixed && _steps.isEmpty()) {
        build();
        return;
    }
    if (fixed) {
        reset_lesson();
    } else {
        stop();
        _index = -1;
        _board->rest();
        _show_counter(0);
        _step_text->setText(BUILDER_PREPARING);
    }
    // The number is taken after stop() has ended the previous run. It goes to the narration and to
    // the timer, and the clip handlers pass it on.
    const int run = begin_run();
    // Paths left from the last run would count towards the complete set that _on_clip waits for,
    // and old audio could play with new steps.
    _voice_paths.clear();
    _voice_started = false;
    // When narration starts, no step is shown yet: _on_clip shows the first one when every clip is
    // there, or _on_worker_end does when the worker finishes without them.
    if (voice().enabled && narration()->start(run, spoken_sentences(), voice())) {
        _voice_driven = true;
        if (fixed) _step_text->setText(FIXED_PREPARING);
        return;
    }
    _voice_driven = false;
    // The first step appears at once and the timer brings the others. With 5 steps at 4200 ms, the
    // fourth tick shows the last step after 16.8 s, and the fifth finds nothing left and stops the
    // timer.
    next_step();
    _timer->start_for(run, _config.step_interval_ms);
}

void StepLessonDialog::next_step() {
    if (is_closed()) return;
    ++_index;
    if (_index >= _steps.size()) {
        // Held at the step count, so further calls do not push it higher. With 3 steps _index runs
        // 0, 1, 2 and then stays at 3.
        _index = _steps.size();
        _timer->stop();
        return;
    }
    const LessonStep& step = _steps[_index];
    // Goes through the virtual method, so a lesson with its own kind of keys can translate them
    // before the board sees them.
    _apply_step_key(step.key);
    _step_text->setText(shown_in_card(step.text));
    _show_counter(_index + 1);
}

// Collects the audio paths by step index, so clips may arrive in any order. Playback begins only
// when each step has its path; with 3 steps, clips 0 and 2 alone start nothing, and clip 1 then
// starts the run.
void StepLessonDialog::_on_clip(int run, int index, const QString& path) {
    if (index < 0 || index >= _steps.size()) return;
    _voice_paths.insert(index, path);
    // In timer mode, or once playback has begun, the path is only stored.
    if (!_voice_driven || _voice_started) return;
    for (int i = 0; i < _steps.size(); ++i)
        if (!_voice_paths.contains(i)) return;
    _voice_started = true;
    // Starting again from -1 puts step 0 on show together with clip 0; from here on the step index
    // and the clip index move in pairs.
    _index = -1;
    next_step();
    _play_clip(run, 0);
}

void StepLessonDialog::_on_worker_end(int run) {
    // If the full set had arrived, _voice_started would be true and the clips already drive the
    // run, so the end of the worker changes nothing.
    if (!_voice_driven || _voice_started) return;
    // A sentence without audio: the run goes on by the step timer from the first step.
    next_step();
    _go_on_by_timer(run);
}

void StepLessonDialog::_play_clip(int run, int index) {
    // Keeps an empty step list from asking for clip 0.
    if (index >= _steps.size()) return;
    // When the clip cannot be started the run stays on the step on show.
    clips()->play(run, index, _voice_paths.value(index));
}

void StepLessonDialog::_on_clip_ended(int run, int index) {
    // The end of a clip is what moves a voice run. With 3 steps, the end of clip 1 shows step 2
    // and plays clip 2; the end of clip 2 gives 3 and stops the chain.
    const int next = index + 1;
    if (next >= _steps.size()) return;  // the last step stays on show
    next_step();
    _play_clip(run, next);
}

void StepLessonDialog::_on_clip_failed(int run, int index) {
    Q_UNUSED(index);
    // A clip the player cannot play counts as missing: the run goes on by the timer from the
    // step on show.
    _go_on_by_timer(run);
}

void StepLessonDialog::_go_on_by_timer(int run) {
    // Clearing the flag first makes _on_clip merely store any path that still arrives, so clips
    // cannot restart a run that the timer now drives.
    _voice_driven = false;
    _timer->start_for(run, _config.step_interval_ms);
}

}  // namespace qirvano::number_line
