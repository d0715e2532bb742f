// The trigonometric equations lesson window.
#include "lessons/trigonometry/trigonometry_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trigonometry/conditional_angle_dialog.h"
#include "lessons/trigonometry/interval_value_dialog.h"
#include "lessons/trigonometry/trig_dialog_parts.h"
#include "lessons/trigonometry/trig_explanation.h"
#include "lessons/trigonometry/trig_narration.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "ui/lesson_host.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// These two texts show the narration setting as it stands, not the action a click would take.
// _reset_voice_button picks between them from voice().enabled.
const QString VOICE_ON = QStringLiteral("🔊 الصوت");
const QString VOICE_OFF = QStringLiteral("🔇 الصوت");
const QString PREPARING = QStringLiteral("⏳ جاري التحضير…");
const QString FORMAT_WARNING = QStringLiteral(
    "⚠️ صيغة غير صحيحة — راجع الصيغة المكتوبة أسفل "
    "صندوق "
    "الإدخال.");
const QString FIRST_PHASE = QStringLiteral("المرحلة 1: المعادلة");
const QString OVER = QStringLiteral("انتهى الشرح");

}  // namespace

// Only hands the base class its voice defaults. No widget exists yet: the pointers handed out by
// the accessors stay null until _build_ui has run.
TrigonometryDialog::TrigonometryDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{true, {}, QStringLiteral("edge")}) {}

// Builds both pages first and the playback machinery after them. The page builders connect buttons
// to slots that use _schedule and the timers, which is fine because a click can arrive only once
// this method has returned and the window takes events.
void TrigonometryDialog::_build_ui() {
    setWindowTitle(QStringLiteral("الدوال والنسب المثلثية"));
    setMinimumSize(1240, 820);
    resize(1360, 900);
    use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    _stack = new QStackedWidget(this);
    root->addWidget(_stack);
    _intro_page = _build_intro_page();
    _app_page = _build_app_page();
    _stack->addWidget(_intro_page);
    _stack->addWidget(_app_page);
    _stack->setCurrentWidget(_intro_page);

    // Two routes drive the five phases. The schedule plays narrated lines and calls back for each
    // one, while _anim_timer and _final_hold step the phases when there is no narration. The
    // schedule gets the same 2600 ms that the timer route spends on a phase.
    _schedule = new NarratedLineSchedule(runs(), clips(), this);
    _schedule->set_hold_ms(PHASE_MS);
    _anim_timer = make_run_timer(true);
    _final_hold = make_run_timer(true);
    connect(_anim_timer, &kit::RunTimer::fired, this, &TrigonometryDialog::_on_anim_timer_tick);
    connect(_final_hold, &kit::RunTimer::fired, this, &TrigonometryDialog::_on_final_hold);
    // Clips go straight from the narration worker to the schedule as they become ready. The
    // playback itself begins in _on_voice_finished, and _on_narration_over closes it after the
    // last line.
    connect(narration(), &kit::NarrationRunner::clip_ready, _schedule,
            &NarratedLineSchedule::add_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &TrigonometryDialog::_on_voice_finished);
    connect(_schedule, &NarratedLineSchedule::finished, this,
            &TrigonometryDialog::_on_narration_over);
}

// Static and free of window state, so the text can be built without a dialog. Both tables go
// through the row helper, which takes its cells in reading order with the rightmost first and
// reverses them itself; callers must not reverse them again.
QString TrigonometryDialog::_intro_html() {
    const QString cell = QStringLiteral(" style=\"padding:8px; border:1px solid #2E3A4F;\"");
    const QString shaded = QStringLiteral(" style=\"background:#1B2540;\"");
    // Qt lays rich-text table columns out left to right whatever the text direction, so each
    // row is written from its last cell to its first: the first cell stands on the right.
    auto row = [&](const QStringList& cells, bool shade, const QString& tag) {
        QString r = QStringLiteral("<tr") + (shade ? shaded : QString()) + QStringLiteral(">");
        for (qsizetype i = cells.size() - 1; i >= 0; --i)
            r += QStringLiteral("<") + tag + cell + QStringLiteral(">") + cells[i] +
                 QStringLiteral("</") + tag + QStringLiteral(">");
        return r + QStringLiteral("</tr>");
    };
    // Colours a sign by comparing it with sign_positive(), so whatever text differs from that one
    // gets the orange of a negative value.
    auto sign_text = [](const QString& sign) {
        const QString colour =
            sign == sign_positive() ? QStringLiteral("#69F0AE") : QStringLiteral("#FF8A65");
        return QStringLiteral("<span style=\"color:") + colour + QStringLiteral(";\">") + sign +
               QStringLiteral("</span>");
    };
    // The %1 is the table's width in pixels, filled in by arg() for each of the two tables.
    const QString table_open = QStringLiteral(
        "<table align=\"center\" width=\"%1\" cellspacing=\"0\" cellpadding=\"8\" border=\"1\" "
        "style=\"border-collapse:collapse; border-color:#2E3A4F;\">");

    QString html =
        QStringLiteral("<table align=\"center\" width=\"760\"><tr><td align=\"center\">");
    html += QStringLiteral("<h2 style=\"color:#4F8CFF;\">الدوال والنسب المثلثية</h2>");
    html += QStringLiteral("<p>عند حل أي معادلة مثلثية نتبع:</p>");
    html += QStringLiteral("<table align=\"center\" width=\"460\"><tr><td align=\"right\"><ol>");
    html +=
        QStringLiteral("<li>نوجد الزاوية المرجعية <b>θ</b> (بين 0° و 90°) بالآلة الحاسبة.</li>");
    html += QStringLiteral("<li>نحدد الأرباع حسب إشارة الدالة.</li>");
    html += QStringLiteral("<li>نطبق قاعدة كل ربع.</li>");
    html += QStringLiteral("</ol></td></tr></table>");

    html += QStringLiteral("<h3 style=\"color:#FFD54F;\">قواعد الأرباع</h3>");
    html += table_open.arg(430);
    const QString quadrant_names[] = {QStringLiteral("الربع الأول"), QStringLiteral("الربع الثاني"),
                                      QStringLiteral("الربع الثالث"),
                                      QStringLiteral("الربع الرابع")};
    // Quadrants count from 1 while the array counts from 0, hence q - 1. Even rows are shaded, so
    // quadrants 2 and 4 stand out from 1 and 3.
    for (int q = 1; q <= 4; ++q)
        html += row({quadrant_names[q - 1],
                     QStringLiteral("<b>") + formula_text(q) + QStringLiteral("</b>")},
                    q % 2 == 0, QStringLiteral("td"));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3 style=\"color:#FFD54F;\">جدول الإشارات</h3>");
    html += table_open.arg(460);
    html += row({QStringLiteral("الربع"), QStringLiteral("جا"), QStringLiteral("جتا"),
                 QStringLiteral("ظا")},
                true, QStringLiteral("th"));
    const QString ordinals[] = {QStringLiteral("الأول"), QStringLiteral("الثاني"),
                                QStringLiteral("الثالث"), QStringLiteral("الرابع")};
    for (int q = 1; q <= 4; ++q) {
        QStringList cells{ordinals[q - 1]};
        // The signs are appended in the order QUAD_SIGNS returns them, so that order has to match
        // the heading row above: sine, cosine, tangent.
        for (const QString& sign : QUAD_SIGNS(q)) cells << sign_text(sign);
        html += row(cells, q % 2 == 0, QStringLiteral("td"));
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral(
        "<p style=\"color:#8FA3BD;\">الجيب موجب في الربعين الأول والثاني، جيب التمام موجب في "
        "الأول والرابع، والظل موجب في الأول والثالث.</p>");
    html += QStringLiteral("</td></tr></table>");
    return rtl_block(html, 200);
}

// Lays out the method text with three buttons below it. The text takes all the spare height
// through its stretch of 1, and the buttons keep their own size.
QWidget* TrigonometryDialog::_build_intro_page() {
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    _intro =
        rich_panel(QStringLiteral("QTextBrowser { border:none; background:#0A1225; color:#EDF2FC; "
                                  "font-size:16px; }"),
                   page);
    _intro->setFrameShape(QFrame::NoFrame);
    _intro->setHtml(kit::readable_html(_intro_html()));
    col->addWidget(_intro, 1);

    _btn_start = lesson_button(QStringLiteral("بدء التطبيق"), page);
    _btn_intro_conditions = lesson_button(QStringLiteral("📌 إيجاد الزاوية حسب الشروط"), page);
    _btn_intro_interval = lesson_button(QStringLiteral("📌 إيجاد قيمة س من فترة محددة"), page);
    for (QPushButton* b : {_btn_start, _btn_intro_conditions, _btn_intro_interval}) {
        b->setObjectName(QStringLiteral("PrimaryButton"));
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    connect(_btn_start, &QPushButton::clicked, this,
            [this] { _stack->setCurrentWidget(_app_page); });
    // Uses the same slot as the button on the application page, so both ways in pause a running
    // playback first. The interval practice below has its button on this page alone.
    connect(_btn_intro_conditions, &QPushButton::clicked, this,
            &TrigonometryDialog::_open_conditions);
    connect(_btn_intro_interval, &QPushButton::clicked, this,
            &TrigonometryDialog::_open_interval_values);
    return page;
}

// The board takes the whole width (its step panel stands beside the circle) and every pixel
// of height the page has left; what is typed, its keys, the playback and the explanation share
// one row below it, so that on a laptop screen the circle is still large enough to read.
QWidget* TrigonometryDialog::_build_app_page() {
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    col->setSpacing(6);

    // The title stays centred; the practice button stands at the row's far (left) end.
    auto* head = new QGridLayout;
    auto* title = new QLabel(QStringLiteral("📐 الدوال والنسب المثلثية على الدائرة المثلثية"), page);
    title->setObjectName(QStringLiteral("CardTitle"));
    title->setAlignment(Qt::AlignCenter);
    // Title and button share cell (0, 0). In separate columns the button's width would push the
    // title off the middle of the window.
    head->addWidget(title, 0, 0, Qt::AlignCenter);
    _btn_conditions = lesson_button(QStringLiteral("إيجاد الزاوية حسب الشروط"), page);
    _btn_conditions->setStyleSheet(amber_button_style(QStringLiteral("6px 14px")));
    connect(_btn_conditions, &QPushButton::clicked, this, &TrigonometryDialog::_open_conditions);
    // AlignAbsolute keeps the button at the physical left; without it Qt mirrors AlignLeft to the
    // right in a right-to-left window.
    head->addWidget(_btn_conditions, 0, 0, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    col->addLayout(head);

    _board = new UnitCircleBoard(page);
    // Lowered from the board's own minimum so that the whole page fits the window's first
    // size (900 high); the board takes every pixel the window has beyond that.
    _board->setMinimumHeight(280);
    col->addWidget(_board, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    auto* work = new QVBoxLayout;
    work->setSpacing(6);
    bottom->addLayout(work, 1);  // first: on the right, where the pupil starts reading

    _eq_label = new QLabel(page);
    _eq_label->setAlignment(Qt::AlignCenter);
    _eq_label->setStyleSheet(QStringLiteral("font-size:22px; font-weight:900; color:#FFFFFF;"));
    work->addWidget(_eq_label);
    // This label serves as the message line as well as the phase line: _on_user_input writes its
    // format warning and its refusals here. Such texts can be long, hence the word wrap.
    _phase_label = new QLabel(page);
    _phase_label->setAlignment(Qt::AlignCenter);
    _phase_label->setWordWrap(true);
    _phase_label->setStyleSheet(QStringLiteral("color:#8FA3BD; font-size:13px;"));
    work->addWidget(_phase_label);

    auto* input_row = new QHBoxLayout;
    _edit = new QLineEdit(page);
    _edit->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left field AlignLeft without AlignAbsolute means the leading edge, so the text
    // starts at the right.
    _edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _edit->setMinimumHeight(54);
    _edit->setPlaceholderText(QString());
    _btn_show = lesson_button(QStringLiteral("✏️ اعرض"), page);
    input_row->addWidget(_edit, 1);
    input_row->addWidget(_btn_show);
    work->addLayout(input_row);
    connect(_edit, &QLineEdit::returnPressed, this, &TrigonometryDialog::_on_user_input);
    connect(_btn_show, &QPushButton::clicked, this, &TrigonometryDialog::_on_user_input);

    _format_lbl = new QLabel(QStringLiteral("اكتب السؤال مثل: جاس=0.5"), page);
    _format_lbl->setWordWrap(true);
    _format_lbl->setAlignment(Qt::AlignCenter);
    _format_lbl->setStyleSheet(QStringLiteral(
        "font-size:13px; font-weight:600; color:#B8CADF; background:#232C3F; padding:4px;"));
    work->addWidget(_format_lbl);

    auto* keys = new QHBoxLayout;
    keys->addStretch(1);
    for (const QString& symbol :
         {QStringLiteral("جا"), QStringLiteral("جتا"), QStringLiteral("ظا"), QStringLiteral("±"),
          QStringLiteral("س"), QStringLiteral("÷"), QStringLiteral("="), QStringLiteral(".")}) {
        QPushButton* key = lesson_button(symbol, page);
        key->setFixedSize(50, 38);
        key->setStyleSheet(get_symbol_button_style(this));
        key->setToolTip(QStringLiteral("إدراج ") + symbol);
        // The symbol is captured by value because the loop variable is gone by the time of a
        // click. insert() works at the cursor and replaces a selection, and giving the focus back
        // lets the pupil go on typing between key clicks.
        connect(key, &QPushButton::clicked, this, [this, symbol] {
            _edit->insert(symbol);
            _edit->setFocus();
        });
        keys->addWidget(key);
        _keys << key;
    }
    keys->addStretch(1);
    work->addLayout(keys);

    auto* controls = new QHBoxLayout;
    _btn_play = lesson_button(QStringLiteral("▶ تشغيل"), page);
    _btn_pause = lesson_button(QStringLiteral("⏸ إيقاف"), page);
    _btn_replay = lesson_button(QStringLiteral("↺ إعادة"), page);
    for (QPushButton* b : {_btn_play, _btn_pause, _btn_replay}) {
        b->setStyleSheet(QStringLiteral("font-size:12px; font-weight:700;"));
        controls->addWidget(b);
    }
    controls->addStretch(1);
    // Takes its first text from the setting in force when the page is built. From then on
    // _reset_voice_button and the preparing branch of _start_playback keep it up to date.
    _voice_btn = lesson_button(voice().enabled ? VOICE_ON : VOICE_OFF, page);
    _voice_btn->setStyleSheet(kit::at_least_body_size(get_voice_button_style(this)));
    controls->addWidget(_voice_btn);
    work->addLayout(controls);
    work->addStretch(1);

    _expl =
        rich_panel(QStringLiteral("QTextBrowser { border:none; background:#0A1225; color:#DCE7F7; "
                                  "font-size:14px; }"),
                   page);
    _expl->setFrameShape(QFrame::NoFrame);
    // The Ignored policy below drops the browser's own height wish, so this minimum is what keeps
    // the explanation from shrinking to nothing.
    _expl->setMinimumHeight(200);
    // As high as the column beside it, never higher: the explanation scrolls, and the circle
    // keeps the height.
    _expl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    bottom->addWidget(_expl, 1);
    col->addLayout(bottom);

    connect(_btn_play, &QPushButton::clicked, this, &TrigonometryDialog::_play_current);
    connect(_btn_pause, &QPushButton::clicked, this, &TrigonometryDialog::_pause_playback);
    connect(_btn_replay, &QPushButton::clicked, this, &TrigonometryDialog::_replay_current);
    connect(_voice_btn, &QPushButton::clicked, this, &TrigonometryDialog::_toggle_voice);
    return page;
}

// ---- reading and showing ----

void TrigonometryDialog::_on_user_input() {
    // Return and the show button both end here. The input passes three gates in order: empty text
    // is ignored without a message, text that does not parse gets the format warning, and a value
    // without a usable angle gets its own reason. Each of them returns before _current_data
    // changes, so a refused entry leaves the previous equation on the board and any playback
    // running.
    const QString text = _edit->text().trimmed();
    if (text.isEmpty()) return;
    const std::optional<TrigEquation> eq = parse_trig_equation(text);
    if (!eq) {
        _phase_label->setText(FORMAT_WARNING);
        return;
    }
    if (const auto why = value_refusal(*eq)) {
        // No angle has such a sine or cosine, or none that the screen can tell from a quarter
        // turn: say so, and leave the lesson as it was.
        _phase_label->setText(math_text::isolated_math(*why));
        return;
    }
    // From here on the equation is accepted. It has to be stored before _start_playback, which
    // builds the narration from _current_data and returns at once when that is empty.
    _current_data = eq;
    _show_final_answer(*eq);
    _stack->setCurrentWidget(_app_page);
    _show_data(*eq);
    // A new equation replaces whatever plays, so that the board and the narration never
    // describe different equations.
    _start_playback(true);
}

// Puts the board, the caption and the explanation on one equation at phase 1. It touches neither
// the run nor _play_idx, which is why _replay_current can call it in the middle of a playback.
void TrigonometryDialog::_show_data(const TrigEquation& eq) {
    _board->set_data(eq);
    _eq_label->setText(math_text::isolated_math(eq.input.trimmed()));
    // Must follow set_data, which resets the board to phase 0 and clears its step lines;
    // begin_step builds the lines for the new equation.
    _board->begin_step(1);
    _phase_label->setText(FIRST_PHASE);
    _show_final_answer(eq);
}

// Solves the equation again with solutions_for, the same function the board uses in its reset, so
// the written explanation and the drawn rays rest on the same angles.
void TrigonometryDialog::_show_final_answer(const TrigEquation& eq) {
    _expl->setHtml(
        kit::readable_html(rtl_block(build_detailed_explanation(eq, solutions_for(eq)), 200)));
}

void TrigonometryDialog::_set_phase_text(int phase) {
    _phase_label->setText(QStringLiteral("المرحلة ") + QString::number(phase) +
                          QStringLiteral(" من 5"));
}

// ---- playback ----

void TrigonometryDialog::_play_current() {
    // Passing false makes a click during a running playback do nothing. After a pause _playing is
    // false, so this button starts again from phase 1, whereas the pause button is the one that
    // resumes.
    if (!_current_data) return;
    _start_playback(false);
}

// Starts a playback from the beginning under a new run number, which the timers and the schedule
// carry along. It tries narration first when the voice is on and falls back to the timer. With
// replace_running false a running playback is left alone; with true it is replaced.
void TrigonometryDialog::_start_playback(bool replace_running) {
    if (!_current_data) return;
    if (_playing && !replace_running) return;
    // Has to come before the state below is set: it clears _voice_texts, _playing and _play_idx
    // and ends the old run.
    _stop_playback();
    const int run = begin_run();
    _playing = true;
    _play_idx = 0;
    _voice_texts = build_voice_solution(*_current_data);

    if (voice().enabled) {
        QList<ScheduleLine> lines;
        // One schedule line per narration text. The index is captured by value, so each callback
        // still knows its own line when it is called later.
        for (int i = 0; i < _voice_texts.size(); ++i)
            lines.append({_voice_texts[i], [this, i] { _show_voice_line(i); }, -1});
        // Loaded before the narration starts, so that a clip arriving through clip_ready finds the
        // lines it belongs to.
        _schedule->load(run, lines);
        if (narration()->start(run, _voice_texts, voice())) {
            // The method ends here with the board still at phase 1. _on_voice_finished takes over
            // when the worker is done, and until then the disabled button keeps the voice setting
            // from being switched during preparation.
            _mode = Mode::narrated;
            _preparing = true;
            _voice_btn->setText(PREPARING);
            _voice_btn->setEnabled(false);
            _voice_btn->setStyleSheet(kit::at_least_body_size(get_voice_button_style(this)));
            return;
        }
        // No narration could be started: the phases run on their timer instead.
        _schedule->stop();
    }
    // Reached with the voice off as well as after a failed start. The first phase is shown at
    // once, and the timer is armed inside _advance_phase.
    _mode = Mode::timer;
    _advance_phase(run);
}

// Brings the window back to idle from any state, including the middle of preparation. Resetting
// the button matters there, since preparation leaves it disabled. _current_data stays, so the same
// equation can be played again.
void TrigonometryDialog::_stop_playback() {
    _playing = false;
    _paused = false;
    _preparing = false;
    _play_idx = 0;
    _mode = Mode::none;
    _schedule->stop();
    _voice_texts.clear();
    end_run();
    _reset_voice_button();
}

void TrigonometryDialog::_reset_voice_button() {
    // Usable whenever nothing is being prepared, whichever way narration is set.
    _voice_btn->setText(voice().enabled ? VOICE_ON : VOICE_OFF);
    _voice_btn->setEnabled(true);
    _voice_btn->setStyleSheet(kit::at_least_body_size(get_voice_button_style(this)));
}

// Shows the phase that _play_idx points to and arms the timer for what follows. Index 0 is phase
// 1; phases 1 to 4 last 2600 ms each and phase 5 is held for 1500 ms, so an unpaused timer
// playback takes 4 × 2600 + 1500 = 11900 ms.
void TrigonometryDialog::_advance_phase(int run) {
    const int phase = _play_idx + 1;
    // An ordinary pass ends in _on_final_hold instead. This branch is reached when a pause in
    // phase 5 is resumed: the phase timer fires, _play_idx goes from 4 to 5, and phase 6 means the
    // end.
    if (phase > 5) {
        _playing = false;
        _mode = Mode::none;
        _phase_label->setText(OVER);
        return;
    }
    _board->begin_step(phase);
    _set_phase_text(phase);
    if (phase == 5) {
        _show_final_answer(*_current_data);
        _final_hold->start_for(run, FINAL_HOLD_MS);
    } else {
        _anim_timer->start_for(run, PHASE_MS);
    }
}

void TrigonometryDialog::_on_anim_timer_tick(int run) {
    // A tick counts only for a timer playback that is still running. One that comes after a pause,
    // after closing or under narration must not move the phase.
    if (!_playing || _mode != Mode::timer) return;
    ++_play_idx;
    _advance_phase(run);
}

void TrigonometryDialog::_on_final_hold(int) {
    // Bound to the playback that reached phase 5: a later one has another run.
    _anim_timer->stop();
    _playing = false;
    _mode = Mode::none;
}

void TrigonometryDialog::_on_voice_finished(int run) {
    _preparing = false;
    _reset_voice_button();
    if (_schedule->clip_count() == 0) {
        // Nothing to hear: the playback is over and the board stays at phase 1.
        _schedule->stop();
        _playing = false;
        _paused = false;
        _mode = Mode::none;
        return;
    }
    _play_idx = 0;
    _schedule->start(run, 0);
}

// Called by the schedule for each line to bring the board in step with the voice. Lines map to
// phases one to one up to the fifth, and later lines stay in phase 5: index 2 gives phase 3, index
// 6 gives phase 5.
void TrigonometryDialog::_show_voice_line(int index) {
    _play_idx = index;
    const int phase = std::min(index + 1, 5);
    const QList<int> schedule = _board->_build_reveal_schedule();
    // A line beyond the reveal schedule asks for 1000 steps, which begin_step cuts down to the
    // number there are, so everything is shown.
    const int count = index < schedule.size() ? schedule[index] : 1000;
    // One call: the phase's own share of lines never starts a ray's move.
    _board->begin_step(phase, count);
    _set_phase_text(phase);
    if (phase >= 5) _show_final_answer(*_current_data);
}

void TrigonometryDialog::_on_narration_over(int) {
    _reset_voice_button();
    _playing = false;
    _paused = false;
    _mode = Mode::none;
}

// Works as a toggle: the first click pauses and the next one resumes. _mode survives the pause,
// and that is how the resuming half knows whether to wake the timer or the schedule.
void TrigonometryDialog::_pause_playback() {
    if (_playing) {
        _playing = false;
        _paused = true;
        if (_mode == Mode::timer) {
            _anim_timer->stop();
            _final_hold->stop();
        } else {
            // Holds the clip, a held line, or the start that the worker's end would bring.
            _schedule->pause();
        }
        return;
    }
    if (!_paused) return;  // nothing loaded or the playback is over: nothing to resume
    _paused = false;
    _playing = true;
    // The timer does not remember how much of the phase had passed, so a resumed phase gets its
    // full 2600 ms again.
    if (_mode == Mode::timer)
        _anim_timer->start_for(current_run(), PHASE_MS);
    else
        _schedule->resume();
}

void TrigonometryDialog::_replay_current() {
    // _play_idx is left alone. With index 2 the board was in phase 3; it falls back to phase 1 and
    // the next tick shows phase 4.
    if (!_current_data) return;
    // The board starts over; a running playback goes on with its next phase or line.
    _show_data(*_current_data);
}

// Changes the setting for the next playback. A running one keeps its route, because
// voice().enabled is read for that choice only in _start_playback.
void TrigonometryDialog::_toggle_voice() {
    kit::VoiceSettings v = voice();
    v.enabled = !v.enabled;
    set_voice(v);
    _reset_voice_button();
}

// ---- practice windows ----

template <class Practice>
void TrigonometryDialog::_open_practice_dialog() {
    // One voice at a time: the lesson's own playback waits while a practice window is open.
    if (_playing) _pause_playback();
    // A guarded pointer, because exec() runs its own event loop and the practice window may be
    // destroyed inside it. The pointer is then null and the deletion below is skipped. The lesson
    // stays paused afterwards until the pupil resumes it.
    QPointer<Practice> practice = kit::LessonDialog::create<Practice>(this);
    fit_through_lesson_host(practice);
    practice->exec();
    if (practice) practice->deleteLater();
}

void TrigonometryDialog::_open_conditions() { _open_practice_dialog<ConditionalAngleDialog>(); }

void TrigonometryDialog::_open_interval_values() { _open_practice_dialog<IntervalValueDialog>(); }

// Clears the state flags as well as stopping the schedule, so a timer tick that still arrives
// meets _playing false and returns without touching the board.
void TrigonometryDialog::_on_closed() {
    _schedule->stop();
    _playing = false;
    _paused = false;
    _preparing = false;
    _mode = Mode::none;
}

}  // namespace qirvano::trig
