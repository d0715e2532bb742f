// The ratios and reference angle lesson window: its layout, the two tabs' actions, the board
// and the narrated or silent presentation of a lesson.
#include "lessons/trig_ratios/trig_ratios_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/lesson_widgets.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trig_ratios/angle_sketch.h"
#include "lessons/trig_ratios/ratio_board_html.h"
#include "lessons/trig_ratios/ratio_narration.h"
#include "ui/theme_utils.h"

namespace qirvano::trig_ratios {

namespace {

// Builds the lesson window and takes one lesson at a time from the typed question to the final
// answer. A solve slot reads the field, gives the angles to the sketch and calls _animate_board,
// which stores the lesson in _last and starts a run. The schedule then calls _render_board_step
// for one step after another, paced by narration clips, or by fixed holds when the voice is off,
// fails to start or yields no clips. The run number ties worker results to the present lesson,
// while _chain and _preparing record its phase.
const QString VOICE_ON = QStringLiteral("🔊 الشرح الصوتي: مفعّل");
const QString VOICE_OFF = QStringLiteral("🔇 الشرح الصوتي: متوقف");
const QString PREPARING = QStringLiteral("⏳ جارٍ تحضير شرح المعلّم…");


}  // namespace

TrigRatiosDialog::TrigRatiosDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{true, {}, QStringLiteral("edge")}) {}

// Creates the widgets first and connects them last, because the connections use the tab, sketch,
// voice button and schedule pointers set on the way.
void TrigRatiosDialog::_build_ui() {
    setWindowTitle(QStringLiteral("النسب المثلثية والزاوية الأساسية"));
    setMinimumSize(1160, 760);
    resize(1280, 840);
    trig::use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    root->addWidget(trig::centred_label(
        QStringLiteral("📐 النسب المثلثية والزاوية الأساسية — رياضيات ثاني ثانوي"),
        QStringLiteral("font-size:22px;font-weight:900;color:#4F8CFF;"), this));
    root->addWidget(trig::centred_label(
        QStringLiteral("اختر نوع السؤال ثم اكتب القياس أو النسبة، وستظهر الخطوات كما في تمارين "
                       "الكتاب."),
        QStringLiteral("color:#8FA3BD;font-size:14px;"), this));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("SketchCard"));
    card->setStyleSheet(QStringLiteral(
        "#SketchCard{background:#0A1225;border:1px solid #2E3A4F;border-radius:14px;}"));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->addWidget(trig::centred_label(
        QStringLiteral("الدائرة المثلثية"),
        QStringLiteral("color:#DCE7F7;font-size:16px;font-weight:800;background:transparent;"),
        card));
    _sketch = new AngleSketch(card);
    card_layout->addWidget(_sketch, 1);
    row->addWidget(card, 2);  // first in reading order: on the right

    _tabs = new QTabWidget(this);
    _tabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab{padding:8px 18px;font-size:15px;font-weight:800;}"
        "QTabBar::tab:selected{background:#4F8CFF;color:#FFFFFF;}"));
    _angle = _build_tab(_tabs, QStringLiteral("1  الزاوية الأساسية"),
                        QStringLiteral("أوجد الزاوية الأساسية"),
                        QStringLiteral("مثال: 420 أو -70 أو 560°"), QStringLiteral("احسب"),
                        {QStringLiteral("420"), QStringLiteral("-70"), QStringLiteral("560")});
    _ratio = _build_tab(_tabs, QStringLiteral("2  قيمة النسبة"),
                        QStringLiteral("أوجد قيمة نسبة مثلثية"),
                        QStringLiteral("مثال: جا 210 أو ظتا 230 أو قا 350"),
                        QStringLiteral("أوجد القيمة"),
                        {QStringLiteral("جا 210"), QStringLiteral("ظتا 230"), QStringLiteral("قا 350")});
    row->addWidget(_tabs, 5);
    root->addLayout(row, 1);

    root->addWidget(trig::centred_label(
        QStringLiteral("أمثلة سريعة: 165°، 250°، 306°، −70°، 420°  |  جا 210°، جتا 142°، ظا 123°"),
        QStringLiteral("color:#FFD54F;background:rgba(255,213,79,20);border:1px solid "
                       "rgba(255,213,79,70);border-radius:10px;padding:8px;font-size:14px;"
                       "font-weight:700;"),
        this));

    _voice_btn = trig::lesson_button(voice().enabled ? VOICE_ON : VOICE_OFF, this);
    _voice_btn->setStyleSheet(get_voice_button_style(this));
    auto* voice_row = new QHBoxLayout;
    voice_row->addStretch(1);
    voice_row->addWidget(_voice_btn);
    voice_row->addStretch(1);
    root->addLayout(voice_row);

    _schedule = new trig::NarratedLineSchedule(runs(), clips(), this);
    _schedule->set_hold_ms(HOLD_MS);
    // The gate lets the schedule ask whether the ray is still sweeping, so that a step is not
    // replaced while its movement is under way. It is polled every SWEEP_POLL_MS.
    _schedule->set_advance_gate([this] { return _sketch->sweeping(); }, SWEEP_POLL_MS);

    connect(_angle.run, &QPushButton::clicked, this, &TrigRatiosDialog::_solve_angle);
    connect(_angle.field, &QLineEdit::returnPressed, this, &TrigRatiosDialog::_solve_angle);
    connect(_ratio.run, &QPushButton::clicked, this, &TrigRatiosDialog::_solve_ratio);
    connect(_ratio.field, &QLineEdit::returnPressed, this, &TrigRatiosDialog::_solve_ratio);
    // The replay buttons pass their own tab's panel, which _replay_board compares with the panel
    // of the last lesson.
    connect(_angle.replay, &QPushButton::clicked, this, [this] { _replay_board(_angle.panel); });
    connect(_ratio.replay, &QPushButton::clicked, this, [this] { _replay_board(_ratio.panel); });
    connect(_voice_btn, &QPushButton::clicked, this, &TrigRatiosDialog::_toggle_voice);
    // Clips go straight from the narration worker into the schedule; _on_worker_end later decides
    // from their count whether the narration or the silent chain presents the lesson.
    connect(narration(), &kit::NarrationRunner::clip_ready, _schedule,
            &trig::NarratedLineSchedule::add_clip);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &TrigRatiosDialog::_on_worker_end);
    // Both chains end here, so visual_chain() and audio_chain() turn false once the last line is
    // done.
    connect(_schedule, &trig::NarratedLineSchedule::finished, this,
            [this](int) { _chain = Chain::None; });
}

// Builds one tab page and returns its widget pointers by value. The widgets belong to the page
// through Qt parenting, so copying a Tab copies no widget. The run and replay buttons are left
// unconnected for _build_ui, which knows the slot for each tab.
TrigRatiosDialog::Tab TrigRatiosDialog::_build_tab(QTabWidget* tabs, const QString& label,
                                                   const QString& heading,
                                                   const QString& placeholder,
                                                   const QString& run_text,
                                                   const QStringList& examples) {
    Tab t;
    auto* page = new QWidget(tabs);
    auto* col = new QVBoxLayout(page);
    col->setSpacing(8);
    col->addWidget(trig::centred_label(heading,
                                 QStringLiteral("color:#FFD54F;font-size:18px;font-weight:900;"),
                                 page));
    auto* input_row = new QHBoxLayout;
    t.field = new QLineEdit(page);
    t.field->setPlaceholderText(placeholder);
    t.field->setMinimumHeight(48);
    t.field->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#121D36;border:1px solid #385180;border-radius:9px;color:#FFFFFF;"
        "padding:8px;font-size:17px;}"));
    t.run = trig::lesson_button(run_text, page);
    t.run->setMinimumHeight(48);
    t.run->setStyleSheet(QStringLiteral(
        "QPushButton{background:#4F8CFF;color:#FFFFFF;border:none;border-radius:9px;"
        "padding:8px 22px;font-size:16px;font-weight:800;}"));
    input_row->addWidget(t.field, 1);
    input_row->addWidget(t.run);
    col->addLayout(input_row);

    auto* example_row = new QHBoxLayout;
    for (const QString& e : examples) {
        QPushButton* b = trig::lesson_button(e, page);
        b->setStyleSheet(get_symbol_button_style(this));
        b->setMinimumHeight(34);
        // The lambda copies the field pointer because t is a local that is gone by the time a
        // button is clicked. A click only fills the field and focuses it; solving still takes the
        // run button or Enter.
        QLineEdit* field = t.field;
        connect(b, &QPushButton::clicked, this, [field, e] {
            field->setText(e);
            field->setFocus();
        });
        example_row->addWidget(b);
        t.examples << b;
    }
    example_row->addStretch(1);
    col->addLayout(example_row);

    t.panel = trig::rich_panel(
        QStringLiteral("QTextBrowser{background:#091225;border:1px solid #2E3A4F;"
                       "border-radius:10px;color:#DCE7F7;font-size:15px;padding:10px;}"),
        page);
    col->addWidget(t.panel, 1);
    t.replay = trig::lesson_button(QStringLiteral("↺ إعادة شرح الخطوات على الصبورة"), page);
    t.replay->setStyleSheet(get_voice_button_style(this));
    col->addWidget(t.replay, 0, Qt::AlignHCenter);
    tabs->addTab(page, label);
    return t;
}

// Shows a reading error in the panel in place of a lesson. _last is left alone, so the replay
// button of the earlier lesson's tab can still bring that lesson back.
void TrigRatiosDialog::_reject(QTextBrowser* panel, const QString& message) {
    // The lesson in progress ends: its next step would paint the board over the message.
    end_run();
    _schedule->stop();
    _sketch->stop_sweep();
    _chain = Chain::None;
    // A run ended during preparation no longer passes the run_live check in _on_worker_end, so the
    // voice button has to be enabled again here.
    if (_preparing) _show_voice_idle();
    panel->setHtml(kit::readable_html(reading_error_html(message)));
}

void TrigRatiosDialog::_solve_angle() {
    const LessonReading r = angle_lesson(_angle.field->text());
    if (!r.lesson) {
        _reject(_angle.panel, r.error);
        return;
    }
    // The sketch gets its lesson before _animate_board, which at once renders step -1 through the
    // sketch's reveal and step_color.
    _sketch->set_lesson(SketchKind::Angle, r.lesson->given, r.lesson->basic);
    _animate_board(_angle.panel, *r.lesson);
}

void TrigRatiosDialog::_solve_ratio() {
    const LessonReading r = ratio_lesson(_ratio.field->text());
    if (!r.lesson) {
        _reject(_ratio.panel, r.error);
        return;
    }
    // Unlike an angle lesson, a ratio lesson also passes the reference angle, which the sketch's θ
    // caption needs.
    _sketch->set_lesson(SketchKind::Ratio, r.lesson->given, r.lesson->basic, r.lesson->reference);
    _animate_board(_ratio.panel, *r.lesson);
}

// Shared by both solve slots and the replay. _last is set first, since rendering, narration and
// the silent chain read the lesson from it.
void TrigRatiosDialog::_animate_board(QTextBrowser* panel, const RatioLesson& lesson) {
    _last = Shown{panel, lesson};
    _render_board_step(-1);
    _start_voice_narration();
}

// Shows one step on the sketch and the board together: for a lesson of 4 cards, k = -1 shows no
// active card, 0 to 3 a card and 4 the answer. It does nothing until a lesson has been stored.
void TrigRatiosDialog::_render_board_step(int k) {
    if (!_last) return;
    _board_step = k;
    _sketch->reveal(k);
    _last->panel->setHtml(
        kit::readable_html(board_step_html(_last->lesson, k, _sketch->step_color(k))));
    // Scrolling comes after setHtml because the anchors belong to the document just set. Step -1
    // has no anchor to go to.
    const int n = static_cast<int>(_last->lesson.cards.size());
    if (k >= n)
        _last->panel->scrollToAnchor(QStringLiteral("answer"));
    else if (k >= 0)
        _last->panel->scrollToAnchor(QStringLiteral("card%1").arg(k));
}

QStringList TrigRatiosDialog::_narration_lines() const {
    if (!_last) return {};
    return narration_lines(_last->lesson);
}

// Starts a new run for the lesson in _last, with narration if it is enabled. The board does not
// advance while clips are being prepared; it stays at step -1 until _on_worker_end.
void TrigRatiosDialog::_start_voice_narration() {
    // Whatever the old run was doing stops here: its worker, clip, holds and waits.
    const int run = begin_run();
    _schedule->stop();
    _chain = Chain::None;
    const QStringList sentences = _narration_lines();
    if (!voice().enabled) {
        _show_voice_idle();
        _start_visual_chain(run);
        return;
    }
    QList<trig::ScheduleLine> lines;
    // Sentence i is paired with step i - 1: sentence 0 introduces the board with no active card,
    // sentence 1 goes with card 0. narration_lines has to keep this order for speech and board to
    // match.
    for (int i = 0; i < sentences.size(); ++i)
        lines.append({sentences[i], [this, i] { _render_board_step(i - 1); }, -1});
    // The lines are loaded before the worker starts, as its clips are delivered to this schedule.
    // If the start fails, _start_visual_chain loads its own lines under the same run.
    _schedule->load(run, lines);
    if (!narration()->start(run, sentences, voice())) {
        _show_voice_idle();
        _start_visual_chain(run);
        return;
    }
    _preparing = true;
    _voice_btn->setText(PREPARING);
    _voice_btn->setEnabled(false);
}

// Handles the end of clip preparation, not of playback. A result from an ended run is ignored, and
// so is a second signal for the same run, because _show_voice_idle clears _preparing.
void TrigRatiosDialog::_on_worker_end(int run) {
    if (!run_live(run) || !_preparing) return;
    _show_voice_idle();
    // Without a single clip the lesson is shown silently. With at least one, the narrated lines
    // play from the first.
    if (_schedule->clip_count() == 0) {
        _start_visual_chain(run);
        return;
    }
    _chain = Chain::Audio;
    _schedule->start(run, 0);
}

void TrigRatiosDialog::_start_visual_chain(int run) {
    if (!_last) return;
    // Each stage shows its step, waits for the sketch's sweep to end (the gate), then stays
    // HOLD_MS more: a line that only shows (held 0 ms) and a line that only waits.
    QList<trig::ScheduleLine> lines;
    const int n = static_cast<int>(_last->lesson.cards.size());
    // The stages cover steps -1 to n. With 3 cards that is 5 lines that show and 4 that wait, 9 in
    // all; the final answer gets no wait because nothing follows it.
    for (int s = 0; s <= n + 1; ++s) {
        lines.append({QString(), [this, s] { _render_board_step(s - 1); }, 0});
        if (s <= n) lines.append({QString(), {}, HOLD_MS});
    }
    _schedule->load(run, lines);
    _chain = Chain::Visual;
    _schedule->start(run, 0);
}

// Ends the preparing state on the button, whatever ended it: finished clips, a failed start, a
// rejected input or a new silent lesson.
void TrigRatiosDialog::_show_voice_idle() {
    _preparing = false;
    _voice_btn->setText(voice().enabled ? VOICE_ON : VOICE_OFF);
    _voice_btn->setEnabled(true);
}

// Changes the setting that _start_voice_narration reads at its next start; nothing here stops or
// restarts the lesson on show. The button is disabled during preparation, so the preparing text is
// not overwritten from here.
void TrigRatiosDialog::_toggle_voice() {
    kit::VoiceSettings v = voice();
    v.enabled = !v.enabled;
    set_voice(v);
    _voice_btn->setText(v.enabled ? VOICE_ON : VOICE_OFF);
}

void TrigRatiosDialog::_replay_board(QTextBrowser* panel) {
    // Only the panel that holds the last lesson can replay it. The sketch keeps just one lesson,
    // the one set together with _last, so replaying another panel would pair the board with the
    // wrong angle.
    if (!_last || _last->panel != panel) return;
    // _animate_board assigns _last again, so it is given a copy rather than a reference into the
    // object being replaced.
    const Shown again = *_last;
    _animate_board(again.panel, again.lesson);
}

// Stops what would go on changing the board after closing: the scheduled steps and the ray's
// sweep. The lesson in _last is kept.
void TrigRatiosDialog::_on_closed() {
    _schedule->stop();
    _sketch->stop_sweep();
    _chain = Chain::None;
    _preparing = false;
}

}  // namespace qirvano::trig_ratios
