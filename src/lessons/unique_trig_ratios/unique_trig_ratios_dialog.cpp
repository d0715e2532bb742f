// The single-ratio lesson window: layout, the staged presentation and the narration.
#include "lessons/unique_trig_ratios/unique_trig_ratios_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/lesson_widgets.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_common/read_aloud.h"
#include "lessons/unique_trig_ratios/fraction_widget.h"
#include "ui/lesson_host.h"
#include "ui/theme_utils.h"

namespace qirvano::unique_ratios {

namespace {

// Runs the lesson window around one accepted expression. _solve reads the field, checks the shape
// and the angle bounds, and stores the result in _active_data; _render_solution then creates all
// the cards at once and hides all but the first. A repeating timer calls _advance_presentation,
// which uses _phase to reveal more cards and, from the third stage on, hands _pending_board to the
// board. The narration also draws on _active_data but runs separately from the stages. An empty
// _active_data makes both play and narration go through _solve first.
const QString VOICE_IDLE = QStringLiteral("🔊 التعليق الصوتي");
const QString PAUSE = QStringLiteral("⏸ إيقاف");
const QString RESUME = QStringLiteral("▶ متابعة");
const QString READY = QStringLiteral("جاهز للشرح");


}  // namespace

// The examples read as جا 39°, جتا 30°, ظا 65° and جتا 120°. They cover both cosine signs and the
// short tangent form with 1 in place of ظا45.
const QStringList& UniqueTrigRatiosDialog::EXAMPLES() {
    static const QStringList examples{
        QStringLiteral("جا15 جتا24 + جتا15 جا24"), QStringLiteral("جتا50 جتا20 + جا50 جا20"),
        QStringLiteral("(1+ظا20)/(1-ظا20)"), QStringLiteral("جتا75 جتا45 - جا75 جا45")};
    return examples;
}

// Creates no widgets; the member pointers to them are set in _build_ui, which has to run before
// the other methods are used.
UniqueTrigRatiosDialog::UniqueTrigRatiosDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}) {}

// The order inside matters in a few places: the field must exist before the example row that
// receives it, the message list before the welcome card, and the voice button before the ReadAloud
// object that takes its pointer.
void UniqueTrigRatiosDialog::_build_ui() {
    // An empty voice name stands for the catalogue's first voice.
    if (voice().name.isEmpty()) {
        kit::VoiceSettings v = voice();
        v.name = kit::default_voice_name();
        set_voice(v);
    }
    setWindowTitle(QStringLiteral("النسب المثلثية بصورة فريدة"));
    resize(1440, 920);
    trig::use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    root->addWidget(trig::centred_label(QStringLiteral("📐 النسب المثلثية بصورة فريدة"),
                            QStringLiteral("font-size:24px;font-weight:900;color:#4F8CFF;"), this));
    root->addWidget(trig::centred_label(
        QStringLiteral("نحوّل التعبير إلى جا أو جتا أو ظا لزاوية واحدة عبر التعرف على القاعدة المناسبة."),
        QStringLiteral("color:#8FA3BD;font-size:14px;"), this));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    _board = new trig::CompoundAngleBoard(this);
    row->addWidget(_board, 3);

    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("UniquePanel"));
    side->setStyleSheet(QStringLiteral(
        "#UniquePanel{background:#0D1930;border:1px solid #2E4A73;border-radius:14px;}"));
    auto* col = new QVBoxLayout(side);
    col->setSpacing(8);
    _rules = trig::centred_label(QStringLiteral("جا أ جتا ب ± جتا أ جا ب ← جا(أ ± ب)\n"
                                                "جتا أ جتا ب ± جا أ جا ب ← جتا(أ ∓ ب)\n"
                                                "وصيغة الظل الكسرية ← ظا(أ ± ب)"),
                                 QStringLiteral("color:#DCE7F7;font-size:15px;font-weight:700;"
                                                "background:transparent;"),
                                 side);
    // The rules the pupil matches the question against stay at their size on a laptop
    // screen too, where the host's shrinking made them 12 px.
    _rules->setProperty(LESSON_TEXT_SIZE_KEPT, true);
    col->addWidget(_rules);

    _input = trig::expression_field(EXAMPLES().first(), side);
    col->addWidget(_input);
    col->addLayout(trig::example_row(EXAMPLES(), _input, this, side, _examples));

    auto* controls = new QHBoxLayout;
    _solve_btn = trig::lesson_button(QStringLiteral("🧮 حوّل واشرح"), side);
    _solve_btn->setObjectName(QStringLiteral("PrimaryButton"));
    _play_btn = trig::lesson_button(QStringLiteral("▶ تشغيل الإلقاء"), side);
    _pause_btn = trig::lesson_button(PAUSE, side);
    // Pause is usable only while a presentation is under way; _start_presentation and
    // _end_presentation switch it and the play button in opposite directions.
    _pause_btn->setEnabled(false);
    _voice_btn = trig::lesson_button(VOICE_IDLE, side);
    _voice_btn->setEnabled(voice().enabled);
    for (QPushButton* b : {_play_btn, _pause_btn, _voice_btn})
        b->setStyleSheet(get_voice_button_style(this));
    controls->addWidget(_solve_btn, 1);
    controls->addWidget(_play_btn);
    controls->addWidget(_pause_btn);
    controls->addWidget(_voice_btn);
    col->addLayout(controls);

    _stage = trig::centred_label(READY,
                     QStringLiteral("color:#86BFFF;background:#132541;font-weight:800;"
                                    "border-radius:8px;padding:6px;"),
                     side);
    col->addWidget(_stage);

    auto* scroll = new QScrollArea(side);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
    auto* holder = new QWidget(scroll);
    holder->setObjectName(QStringLiteral("MessageList"));
    holder->setStyleSheet(QStringLiteral("#MessageList{background:transparent;}"));
    _list = new QVBoxLayout(holder);
    _list->setContentsMargins(18, 14, 18, 14);
    _list->setSpacing(8);
    // This stretch must stay the last item of the list: it pushes the cards to the top, and
    // _message inserts each new card just before it.
    _list->addStretch(1);
    scroll->setWidget(holder);
    col->addWidget(scroll, 1);
    row->addWidget(side, 4);
    root->addLayout(row, 1);

    _message(welcome_card());

    // The stage clock is the window's own: the narration never stops or waits for it.
    _presentation_timer = new QTimer(this);
    // The timer is repeating, so it goes on ticking until the presentation is paused or ended, or
    // the window closes.
    _presentation_timer->setInterval(STAGE_MS);
    connect(_presentation_timer, &QTimer::timeout, this,
            &UniqueTrigRatiosDialog::_advance_presentation);

    _read_aloud = new trig::ReadAloud(new kit::ClipPlaylist(runs(), narration(), clips(),
                                                             make_run_timer(true),
                                                             make_run_timer(true), this),
                                      _voice_btn, VOICE_IDLE, voice().enabled, this);

    connect(_solve_btn, &QPushButton::clicked, this, &UniqueTrigRatiosDialog::_solve);
    connect(_input, &QLineEdit::returnPressed, this, &UniqueTrigRatiosDialog::_solve);
    connect(_play_btn, &QPushButton::clicked, this, &UniqueTrigRatiosDialog::_start_presentation);
    connect(_pause_btn, &QPushButton::clicked, this, &UniqueTrigRatiosDialog::_pause_presentation);
    connect(_voice_btn, &QPushButton::clicked, this, &UniqueTrigRatiosDialog::_play_voice);
}

// Appends one card to the list and to _cards, where its index is the position that _show_until
// compares. A fraction is wrapped in a row with a stretch on both sides to keep it centred, and
// other cards become a word-wrapping label. Card sizes below BODY_TEXT_PX are raised to it, so the
// 13 or 14 given in solution_cards is a wish rather than a guarantee.
void UniqueTrigRatiosDialog::_message(const MessageCard& card) {
    QWidget* w = nullptr;
    if (card.fraction) {
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        h->addWidget(new FractionWidget(card.numerator, card.denominator, holder));
        h->addStretch(1);
        w = holder;
    } else {
        auto* l = new QLabel(trig::numbers_left_to_right(card.text));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setStyleSheet(card.framed
                             ? QStringLiteral("color:%1;font-size:%2px;background:#10203A;border:1px "
                                              "solid #294D7B;border-radius:9px;font-weight:800;"
                                              "padding:7px;")
                                   .arg(card.colour)
                                   .arg(std::max(card.size, kit::BODY_TEXT_PX))
                             : QStringLiteral("color:%1;font-size:%2px;background:transparent;"
                                              "border:none;font-weight:600;padding:3px;")
                                   .arg(card.colour)
                                   .arg(std::max(card.size, kit::BODY_TEXT_PX)));
        w = l;
    }
    // Before the closing stretch.
    _list->insertWidget(_list->count() - 1, w);
    // Shown at once, not on the layout's next turn.
    w->setVisible(true);
    _cards << w;
}

// Deletes the cards at once rather than later, so _cards has to be emptied in the same call or it
// would hold dangling pointers. Deleting a fraction's holder takes the FractionWidget inside it
// along.
void UniqueTrigRatiosDialog::_clear() {
    for (QWidget* w : _cards) {
        _list->removeWidget(w);
        delete w;
    }
    _cards.clear();
}

// The position is inclusive and may exceed the list, in which case every card is shown. Cards past
// it are hidden, not removed, so a replay can start over without rebuilding them.
void UniqueTrigRatiosDialog::_show_until(int last) {
    for (int i = 0; i < _cards.size(); ++i) _cards[i]->setVisible(i <= last);
}

// The board gets no record yet; the new one waits in _pending_board until the third stage, so that
// the picture does not give the answer away early.
void UniqueTrigRatiosDialog::_render_solution(const UniqueRatio& r) {
    _pending_board = board_record(r);
    _board->set_data();
    _clear();
    for (const MessageCard& c : solution_cards(r, _input->text())) _message(c);
    // _message shows each card as it is added, so the ones after the title have to be hidden again
    // here.
    _show_until(0);
}

void UniqueTrigRatiosDialog::_solve() {
    const std::optional<UniqueRatio> r = parse_unique_ratio(_input->text());
    // The bounds are tested only if the text was read, because && stops at an empty r. Both typed
    // angles are tested, but not their total.
    const bool bounded = r && trig::angle_in_bounds(r->a) && trig::angle_in_bounds(r->b);
    // Whatever the answer, the earlier expression's narration and presentation end here:
    // they would speak and reveal what is no longer on the list.
    _stop_voice();
    _clear();
    if (!bounded) {
        _end_presentation();
        _stage->setText(READY);
        // Play and narration then read the field again instead of the earlier expression;
        // the board keeps its picture.
        _active_data.reset();
        // An r that holds a value here means the shape was recognised and an angle was out of
        // bounds, so the two refusals get different cards.
        _message(r ? bound_card() : unrecognised_card());
        return;
    }
    // Must be set before _start_presentation, which calls _solve whenever there is no active
    // expression; without it the two would call each other endlessly.
    _active_data = r;
    _render_solution(*r);
    _start_presentation();
}

// Also serves as replay: with an active expression it starts again from the first stage using the
// existing cards, without reading the field.
void UniqueTrigRatiosDialog::_start_presentation() {
    if (!_active_data) {
        _solve();
        return;
    }
    _presentation_timer->stop();
    _phase = 0;
    _play_btn->setEnabled(false);
    _pause_btn->setEnabled(true);
    _pause_btn->setText(PAUSE);
    // The first stage appears immediately and the timer brings the others. With four stages they
    // show at 0, 1, 2 and 3 intervals, and the tick at 4 intervals ends the presentation.
    _advance_presentation();
    _presentation_timer->start(STAGE_MS);
}

// Shows the stage at _phase and moves on by one. The call that finds no stage left only ends the
// presentation, so the last stage stays up for a full interval before the play button returns.
void UniqueTrigRatiosDialog::_advance_presentation() {
    if (is_closed()) return;
    const QList<PresentationStage>& stages = presentation_stages();
    if (_phase >= stages.size()) {
        _end_presentation();
        return;
    }
    const PresentationStage& stage = stages[_phase];
    _stage->setText(stage.label);
    _show_until(stage.last_card);
    // Each hand-over restarts the board's own reveal: its rays at stage 3, again at stage 4.
    if (_phase >= 2) _board->set_data(_pending_board);
    // Counted up last, because the label, the cards and the board test above all refer to the
    // stage being shown.
    ++_phase;
}

// Leaves the cards and _phase as they are; _start_presentation sets _phase back to 0. The label is
// reset as well, since the presentation may end while paused, when the button reads متابعة.
void UniqueTrigRatiosDialog::_end_presentation() {
    _presentation_timer->stop();
    _play_btn->setEnabled(true);
    _pause_btn->setEnabled(false);
    _pause_btn->setText(PAUSE);
}

// One button both pauses and resumes, with the timer's state telling which. Resuming grants the
// current stage a whole new interval instead of the remainder.
void UniqueTrigRatiosDialog::_pause_presentation() {
    if (_presentation_timer->isActive()) {
        _presentation_timer->stop();
        _pause_btn->setText(RESUME);
    } else {
        _presentation_timer->start(STAGE_MS);
        _pause_btn->setText(PAUSE);
    }
}

// The whole narration is a single line, and the list is empty when no expression has been
// accepted.
QStringList UniqueTrigRatiosDialog::_voice_lines() const {
    if (!_active_data) return {};
    return {voice_sentence(*_active_data)};
}

void UniqueTrigRatiosDialog::_play_voice() {
    // Solving from here also starts the staged presentation. If the text is refused, _active_data
    // stays empty, the list of lines is empty too, and the method returns below.
    if (!_active_data) _solve();
    const QStringList lines = _voice_lines();
    if (lines.isEmpty() || !voice().enabled) return;
    // A second press while the narration is playing stops it instead of starting it over.
    if (_read_aloud->playing()) {
        _stop_voice();
        return;
    }
    _read_aloud->start(begin_run(), lines, voice());
}

// Closes the run opened by begin_run in _play_voice together with the playback. _solve calls it
// each time, even if nothing is playing.
void UniqueTrigRatiosDialog::_stop_voice() {
    end_run();
    _read_aloud->stop();
}

kit::ClipPlaylist* UniqueTrigRatiosDialog::playlist() const { return _read_aloud->playlist(); }

// Stops the stage clock on closing; the is_closed test in _advance_presentation covers a call that
// still arrives afterwards.
void UniqueTrigRatiosDialog::_on_closed() { _presentation_timer->stop(); }

}  // namespace qirvano::unique_ratios
