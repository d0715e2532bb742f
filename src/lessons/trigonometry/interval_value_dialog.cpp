// The value-in-an-interval practice window.
#include "lessons/trigonometry/interval_value_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trigonometry/trig_dialog_parts.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Builds the practice window and runs its five phases on the board. _solve reads the field, shows
// the working as a native or rich page, hands the kept solutions to the board and starts a run in
// which a timer steps the phases. Narration is prepared meanwhile; once it starts, the callbacks
// of its lines stop the timer and set the phases themselves, so one driver at a time moves the
// board. _phase, _paused and _solved are shared by the buttons, the timer and the narration. The
// run number ties timer and narration to the solve or play that started them.
const QString OVER = QStringLiteral("انتهى الشرح");

// Picks the isolating helper by the kind of text, since tags need different handling from plain
// characters. The label belongs to the parent given, so it goes when that parent is deleted.
QLabel* styled_label(const QString& text, const QString& style, Qt::Alignment align,
                     QWidget* parent) {
    // Drawn right to left: each number keeps its order ("-√3" never "3√-", "1/√2" never "2√/1").
    auto* l = new QLabel(Qt::mightBeRichText(text) ? math_text::isolated_math_html(text)
                                                   : math_text::isolated_math(text),
                         parent);
    l->setAlignment(align);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

}  // namespace

IntervalValueDialog::IntervalValueDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{true, {}, QStringLiteral("edge")}) {}

// Lays out the board beside the controls, then makes the timer and the narration schedule and
// connects them. No equation is solved here: the output starts with a hint, and the board waits
// for _solve.
void IntervalValueDialog::_build_ui() {
    setWindowTitle(QStringLiteral("إيجاد قيمة س من فترة محددة"));
    setMinimumSize(1240, 820);
    resize(1360, 900);
    use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->addWidget(practice_title(QStringLiteral("📐 إيجاد قيمة س من فترة محددة"), this));
    auto* lead = new QLabel(
        QStringLiteral("أوجد قيمة س حيث 0° ≤ س ≤ 360°، مع رسم الحلول على الدائرة المثلثية."), this);
    lead->setAlignment(Qt::AlignCenter);
    lead->setStyleSheet(QStringLiteral("color:#B8CADF; font-size:14px;"));
    root->addWidget(lead);

    auto* row = new QHBoxLayout;
    root->addLayout(row, 1);
    _board = new UnitCircleBoard(this);
    row->addWidget(_board, 3);
    auto* col = new QVBoxLayout;
    row->addLayout(col, 4);

    auto* label = new QLabel(QStringLiteral("المعادلة"), this);
    label->setStyleSheet(QStringLiteral("color:#B8CADF; font-weight:700;"));
    col->addWidget(label);
    // Filled with the first example, so the solve and play buttons have something to work on at
    // once.
    _edit = new QLineEdit(INTERVAL_EXAMPLES()[0], this);
    _edit->setLayoutDirection(Qt::RightToLeft);
    _edit->setStyleSheet(practice_field_style());
    _edit->setMinimumHeight(48);
    connect(_edit, &QLineEdit::returnPressed, this, &IntervalValueDialog::_solve);
    col->addWidget(_edit);

    const PracticeControls c = add_practice_controls(col, this, QStringLiteral("▶ تشغيل"));
    _example_buttons = c.examples;
    // An example button just fills the field; solving waits for the button or the Enter key. The
    // index is copied into the callback, because the loop variable is gone by the time of a click.
    for (int i = 0; i < _example_buttons.size(); ++i)
        connect(_example_buttons[i], &QPushButton::clicked, this,
                [this, i] { _edit->setText(INTERVAL_EXAMPLES()[static_cast<size_t>(i)]); });
    _solve_btn = c.solve;
    connect(_solve_btn, &QPushButton::clicked, this, &IntervalValueDialog::_solve);
    _phase_label = c.phase;
    _play_btn = c.play;
    _pause_btn = c.pause;
    _continue_btn = c.resume;
    _replay_btn = c.replay;
    connect(_play_btn, &QPushButton::clicked, this, &IntervalValueDialog::_play);
    connect(_pause_btn, &QPushButton::clicked, this, &IntervalValueDialog::_pause);
    connect(_continue_btn, &QPushButton::clicked, this, &IntervalValueDialog::_continue);
    connect(_replay_btn, &QPushButton::clicked, this, &IntervalValueDialog::_replay);

    // Two pages share this place: a text browser for rich text and messages, and a plain widget
    // for the native rows with their real fractions.
    _out = new QStackedWidget(this);
    _out->setObjectName(QStringLiteral("IntervalOutput"));
    _out->setStyleSheet(QStringLiteral(
        "#IntervalOutput { background:#0A1225; border:1px solid #2E3A4F; border-radius:10px; "
        "color:#DCE7F7; }"));
    _out_text =
        rich_panel(QStringLiteral("QTextBrowser { background:#0A1225; border:none; color:#DCE7F7; "
                                  "font-size:15px; padding:10px; }"),
                   _out);
    _out_text->setHtml(kit::readable_html(rtl_block(
        QStringLiteral("<span style=\"color:#8FA3BD;\">اختر مثالًا ثم اضغط «اعرض الشرح».</span>"),
        200)));
    _fraction_page = new QWidget(_out);
    _fraction_page->setObjectName(QStringLiteral("IntervalNativePage"));
    // The rule names the object, so the background does not spread to the labels inside, which
    // have colours of their own.
    _fraction_page->setStyleSheet(QStringLiteral("#IntervalNativePage { background:#0A1225; }"));
    _out->addWidget(_out_text);
    _out->addWidget(_fraction_page);
    col->addWidget(_out, 1);

    _timer = make_run_timer(false);
    // The run number the timer sends is not needed by _advance, which works on the current phase.
    connect(_timer, &kit::RunTimer::fired, this, [this](int) { _advance(); });
    _schedule = new NarratedLineSchedule(runs(), clips(), this);
    // The same length as the timer's step, so that a hold in the schedule lasts as long as a
    // silent phase.
    _schedule->set_hold_ms(PHASE_MS);
    // Clips are handed to the schedule as they become ready, but speaking starts from _play_voice,
    // after the narration reports that it has finished preparing.
    connect(narration(), &kit::NarrationRunner::clip_ready, _schedule,
            &NarratedLineSchedule::add_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &IntervalValueDialog::_play_voice);
}

// ---- pages ----

void IntervalValueDialog::_show_html(const QString& html) {
    _out_text->setHtml(kit::readable_html(math_text::isolated_math_html(html)));
    _out->setCurrentWidget(_out_text);
}

// Takes items until the layout is empty; whoever takes an item owns it, hence the delete. Deleting
// a formula row's holder also removes the labels and fractions inside it. Stretches are neither
// widget nor layout and go with the item alone.
void IntervalValueDialog::_clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Plain labels and rows: nothing of theirs is in flight, so they go at once.
        if (QWidget* w = item->widget()) delete w;
        if (QLayout* inner = item->layout()) _clear_layout(inner);
        delete item;
    }
}

// A widget can hold one layout, so it is made at the first use and afterwards emptied and used
// again. Old rows are thus gone before new ones are added.
QVBoxLayout* IntervalValueDialog::_native_page_layout() {
    if (!_fraction_layout) {
        _fraction_layout = new QVBoxLayout(_fraction_page);
        _fraction_layout->setContentsMargins(18, 14, 18, 14);
        _fraction_layout->setSpacing(8);
    } else {
        _clear_layout(_fraction_layout);
    }
    return _fraction_layout;
}

// Stacks numerator, a thin line and denominator in a column. The fixed width makes the line
// equally long in the fractions of a row, whatever their text. The parts are children of the
// column, so they are removed together with it.
QWidget* IntervalValueDialog::_fraction_widget(const QString& numerator, const QString& denominator,
                                               const QString& colour) {
    auto* w = new QWidget(_fraction_page);
    w->setFixedWidth(142);
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(3, 0, 3, 0);
    c->setSpacing(1);
    const QString style = QStringLiteral("color:%1; font-size:18px; font-weight:800;").arg(colour);
    c->addWidget(styled_label(numerator, style, Qt::AlignCenter, w));
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setMaximumHeight(2);
    // The colour is wanted twice, and one arg call fills both places marked %1.
    line->setStyleSheet(
        QStringLiteral("background:%1; color:%1; border:none; min-height:2px;").arg(colour));
    c->addWidget(line);
    c->addWidget(styled_label(denominator, style, Qt::AlignCenter, w));
    return w;
}

QLabel* IntervalValueDialog::_math_text(const QString& text, const QString& colour, int px) {
    return styled_label(
        text, QStringLiteral("color:%1; font-size:%2px; font-weight:900;").arg(colour).arg(px),
        Qt::AlignCenter, _fraction_page);
}

// The parts sit in a holder of their own, so that the reading direction can differ from the
// window's; the stretches at both ends keep them centred.
void IntervalValueDialog::_add_formula_row(QVBoxLayout* page, const QList<FormulaPart>& parts) {
    auto* holder = new QWidget(_fraction_page);
    // Formulas read left to right inside the right-to-left window.
    holder->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(holder);
    row->setSpacing(10);
    row->addStretch(1);
    for (const FormulaPart& p : parts) {
        switch (p.kind) {
            case FormulaPart::Kind::fraction:
                row->addWidget(_fraction_widget(p.numerator, p.denominator, p.colour));
                break;
            case FormulaPart::Kind::big_equals:
                row->addWidget(_math_text(p.text, p.colour, 24));
                break;
            case FormulaPart::Kind::math:
                row->addWidget(_math_text(p.text, p.colour));
                break;
        }
    }
    row->addStretch(1);
    page->addWidget(holder);
}

// Empties the native page, builds one widget per row and then brings the page to the front. The
// row's kind decides size, colour and alignment; the rows themselves carry text and parts.
void IntervalValueDialog::_show_native_rows(const QList<PageRow>& rows) {
    QVBoxLayout* page = _native_page_layout();
    for (const PageRow& r : rows) {
        // Used by the single-label kinds. A formula is built from its parts, and the final text
        // joins its lines again with line breaks for HTML.
        const QString text = r.lines.join(QLatin1Char('\n'));
        switch (r.kind) {
            case PageRow::Kind::title:
                page->addWidget(styled_label(
                    text, QStringLiteral("color:#4F8CFF; font-size:18px; font-weight:900;"),
                    Qt::AlignCenter, _fraction_page));
                break;
            case PageRow::Kind::question:
                page->addWidget(styled_label(
                    text,
                    QStringLiteral(
                        "color:#FFD54F; font-size:16px; font-weight:800; background:#13213C; "
                        "border-radius:7px; padding:6px;"),
                    Qt::AlignCenter, _fraction_page));
                break;
            case PageRow::Kind::step:
                // In a right-to-left window Qt mirrors AlignRight to the left edge; AlignAbsolute
                // stops that and keeps the steps on the right.
                page->addWidget(styled_label(
                    text, QStringLiteral("color:#EDF2FC; font-size:15px; font-weight:800;"),
                    Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, _fraction_page));
                break;
            case PageRow::Kind::formula:
                _add_formula_row(page, r.parts);
                break;
            case PageRow::Kind::note:
                page->addWidget(styled_label(
                    text, QStringLiteral("color:#DCE7F7; font-size:15px; font-weight:700;"),
                    Qt::AlignCenter, _fraction_page));
                break;
            case PageRow::Kind::result:
                page->addWidget(styled_label(
                    text, QStringLiteral("color:#EDF2FC; font-size:18px; font-weight:900;"),
                    Qt::AlignCenter, _fraction_page));
                break;
            case PageRow::Kind::final_text: {
                QStringList escaped;
                // The lines are placed inside HTML for the sake of the line height and include the
                // pupil's answer line, so they are escaped one by one before the break tags go
                // between them.
                for (const QString& line : r.lines) escaped << text::html_escape(line);
                QLabel* l = styled_label(QStringLiteral("<div style=\"line-height:150%;\">") +
                                             escaped.join(QStringLiteral("<br>")) +
                                             QStringLiteral("</div>"),
                                         QStringLiteral("color:#DCE7F7; font-size:15px;"),
                                         Qt::AlignCenter, _fraction_page);
                l->setTextFormat(Qt::RichText);
                page->addWidget(l);
                break;
            }
        }
    }
    // Takes up the spare height, so a short page stays at the top and its rows are not pulled
    // apart.
    page->addStretch(1);
    _out->setCurrentWidget(_fraction_page);
}

// ---- solving and phases ----

void IntervalValueDialog::_solve() {
    // The text is read once and used for both reading and solving, so the page and the board
    // describe the same equation.
    const QString field = _edit->text();
    const std::optional<IntervalProblem> problem = interval_problem(field);
    if (!problem) {
        // The board, the phases and a narration in progress stay as they were.
        _show_html(rtl_block(QStringLiteral("<p style=\"color:#FF8A65;\">") +
                                 interval_unreadable_message() + QStringLiteral("</p>"),
                             200));
        return;
    }
    if (const auto why = value_refusal(problem->eq)) {
        // No angle has the value, or none the screen can tell from a quarter turn: never
        // the nearest end drawn as if it were the answer.
        _show_html(rtl_block(QStringLiteral("<p style=\"color:#FF8A65;\">") + text::html_escape(*why) +
                                 QStringLiteral("</p>"),
                             200));
        return;
    }
    // Stored after both refusals are past, so a refused field leaves the earlier solution in place
    // for _play and the narration.
    _solved = solve_interval(field, *problem);
    // The same test guards interval_native_rows, which gives no rows for a rich-text equation.
    if (interval_page_kind(_solved->key) == IntervalPage::rich)
        _show_html(interval_page_html(*_solved));
    else
        _show_native_rows(interval_native_rows(*_solved));

    // The board gets the equation and the kept solutions; for جتا(س÷2)=1÷√2 that is the 45°
    // solution alone.
    _board->set_data(problem->eq);
    _board->set_solutions(_solved->kept, static_cast<int>(_solved->kept.size()));
    // Zero and not one, because _advance counts up before it shows a phase.
    _phase = 0;
    _paused = false;
    _continue_btn->setEnabled(false);
    // The new run comes before the timer and the narration start, since both are given its number.
    // The schedule is stopped as well, so lines loaded for the previous equation cannot go on
    // changing the phase.
    const int run = begin_run();
    _schedule->stop();
    _timer->start_for(run, PHASE_MS);
    // Called directly so that phase 1 appears at once; waiting for the timer would leave the board
    // unchanged for the first step.
    _advance();
    // Started last: the silent phases are already under way and cover the time the clips take to
    // prepare.
    if (voice().enabled) _start_voice(run);
}

// One silent step, called by the timer and directly at the start of a run. After phase 5 has had
// its time the count reaches 6, the timer stops and the label says the explanation is over, while
// the board keeps its last picture.
void IntervalValueDialog::_advance() {
    ++_phase;
    if (_phase > 5) {
        _timer->stop();
        _phase_label->setText(OVER);
        return;
    }
    _board->begin_step(_phase);
    _show_phase(_phase);
}

void IntervalValueDialog::_show_phase(int phase) {
    _phase_label->setText(QStringLiteral("المرحلة ") + QString::number(phase) +
                          QStringLiteral(" من 5: ") + interval_phase_name(phase));
}

// Needs _solved to be set, which _solve has done by then. The sentences go to the narration and
// the same texts, with their callbacks, to the schedule; the two lists have the same order and
// length, so a clip can be matched to its line.
void IntervalValueDialog::_start_voice(int run) {
    const QList<IntervalVoiceLine> voice_lines = interval_voice_lines(*_solved);
    QList<ScheduleLine> lines;
    QStringList sentences;
    for (const IntervalVoiceLine& v : voice_lines) {
        sentences << v.text;
        // Phase and target are copied for the callback, which runs long after this loop and its
        // list are gone.
        const int phase = v.phase;
        const std::optional<int> target = v.scale_target;
        lines.append({v.text,
                      [this, phase, target] {
                          // The clips carry the phases from here on.
                          _timer->stop();
                          // Set along with the board, so that _play later knows where the
                          // narration had got to.
                          _phase = phase;
                          // The ray target is given before the step begins, so the step starts
                          // with the right number of moved rays. A line without a target clears
                          // the one before it.
                          _board->set_scale_target(target);
                          _board->begin_step(phase);
                          _show_phase(phase);
                      },
                      -1});
    }
    // The lines are loaded before the narration starts, so that an early clip finds them in place.
    // If the narration does not start, the schedule is stopped and the timer carries the phases
    // alone.
    _schedule->load(run, lines);
    if (!narration()->start(run, sentences, voice())) _schedule->stop();
}

void IntervalValueDialog::_play_voice(int run) {
    // Without any clip the timer's phases go on.
    if (_schedule->clip_count() == 0) {
        _schedule->stop();
        return;
    }
    _schedule->start(run, 0);
}

// Counts the preparation and a start still waiting as running, not just a moving timer or a
// sounding clip, so the pause button works in those gaps too.
bool IntervalValueDialog::_running() const {
    return _timer->isActive() || _schedule->playing() || _schedule->start_pending() ||
           narration()->preparing();
}

void IntervalValueDialog::_play() {
    // Before a first successful solve there is nothing to play, so the button solves the field,
    // which also starts the run.
    if (!_board->data() || !_solved) {
        _solve();
        return;
    }
    // While the narration drives the board, a second driver would fight it.
    if (_schedule->playing() || _schedule->start_pending() || narration()->preparing()) return;
    // Playing after the last phase begins again at phase 1: the count stands at 5 after the
    // narration and at 6 after the timer. From an earlier phase it goes on with the next, so 3
    // leads to 4.
    if (_phase >= 5) _phase = 0;
    _paused = false;
    _continue_btn->setEnabled(false);
    // Starts the timer phases alone; a narration is started by _solve, and this path does not ask
    // for one.
    const int run = begin_run();
    _timer->start_for(run, PHASE_MS);
    _advance();
}

void IntervalValueDialog::_pause() {
    // Asked before the timer is stopped, as stopping it could make the run look finished. A second
    // press while paused does nothing.
    if (_paused || !_running()) return;
    _paused = true;
    _timer->stop();
    // Both drivers are held, since a pause may fall before or after the narration has taken over
    // from the timer.
    _schedule->pause();
    _continue_btn->setEnabled(true);
}

void IntervalValueDialog::_continue() {
    if (!_paused) return;
    _paused = false;
    _continue_btn->setEnabled(false);
    // Noted before the schedule resumes, so that the decision rests on the state the pause left
    // behind.
    const bool narrated = _schedule->playing() || _schedule->start_pending();
    // A paused clip or hold goes on; a narration whose start the pause held begins now.
    _schedule->resume();
    if (narrated) return;
    // Continues the current run and does not begin a new one, so a narration still being prepared
    // for it stays valid. The phase on show gets its full time again, not just what was left of
    // it.
    _timer->start_for(current_run(), PHASE_MS);
}

void IntervalValueDialog::_replay() {
    // Solving again starts a new run, which stops the clip; an unreadable field leaves the
    // running narration alone instead of silencing it for good.
    _solve();
}

// Clears the pause flag along with the schedule, because _pause ignores a press while the flag is
// set.
void IntervalValueDialog::_on_closed() {
    _schedule->stop();
    _paused = false;
}

}  // namespace qirvano::trig
