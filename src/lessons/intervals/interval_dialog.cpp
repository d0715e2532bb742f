/*
 * Turns typed text into a drawn, explained and spoken interval. Drawing parses the input, hands
 * the result to the board and the explanation, and keeps it in _last_info for the narration and
 * for later resizing. The board then advances by timer when voice is off; when voice is on, the
 * narration moves it: clips are collected by sentence index, a short delay follows, and the end of
 * each clip starts the next sentence and phase. begin_run gives the number that timers, narration
 * and clips carry, so it comes before any of them is started.
 */
#include "lessons/intervals/interval_dialog.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/text_helpers.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_texts.h"
#include "lessons/intervals/lesson_inputs.h"
#include "lessons/kit/text_sizes.h"
#include "ui/theme_utils.h"
#include "utils/arabic_display.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

const QChar RLM(0x200F);
const QString HINT = QStringLiteral("اكتب الفترة في المربع ثم اضغط زر ارسم الفترة.");
const QString VOICE_REST = QStringLiteral("🔊 شغّل الصوت");
constexpr int PHASE_MS = 2400;
constexpr int VOICE_START_MS = 200;

}  // namespace

IntervalDialog::IntervalDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}) {}

void IntervalDialog::_build_ui() {
    setWindowTitle(QStringLiteral("الفترات"));
    setMinimumSize(820, 620);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    auto* input_row = new QHBoxLayout;
    _input = make_input_box(this);
    _draw = make_button(QStringLiteral("🎨 ارسم الفترة"), this, QStringLiteral("PrimaryButton"));
    _clear = make_button(QStringLiteral("🗑 مسح"), this);
    input_row->addWidget(_input, 1);
    input_row->addWidget(_draw);
    input_row->addWidget(_clear);
    root->addLayout(input_row);

    root->addWidget(
        make_format_line(QStringLiteral("أدخل الفترة هكذا: "), QStringLiteral("(2 ، 5]"), this));
    root->addLayout(make_symbol_keys(_input,
                                     {{QStringLiteral("("), QStringLiteral(")")},
                                      {QStringLiteral(")"), QStringLiteral("(")},
                                      {QStringLiteral("["), QStringLiteral("]")},
                                      {QStringLiteral("]"), QStringLiteral("[")},
                                      {QStringLiteral("∞"), QStringLiteral("∞")},
                                      {QStringLiteral("-∞"), QStringLiteral("-∞")},
                                      {QStringLiteral("،"), QStringLiteral("،")}},
                                     this, &_keys));

    _hint = new QLabel(HINT, this);
    _hint->setStyleSheet(QStringLiteral("color:#8FA3BD;"));
    _hint->setWordWrap(true);
    root->addWidget(_hint);

    // The board above the explanation where the window is tall enough for both, side by side
    // where it is not (a laptop screen), so that the explanation always shows whole.
    _body = new QBoxLayout(QBoxLayout::TopToBottom);
    _body->setSpacing(10);
    _board = new NumberLine(this);
    // The board must stay item 0 of _body and the card item 1, because _fit_explanation sets their
    // stretch by index.
    _body->addWidget(_board, 1);
    root->addLayout(_body, 1);

    auto* card = new QFrame(this);
    _card = card;
    card->setObjectName(QStringLiteral("Card"));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(14, 12, 14, 12);
    card_layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("📚 شرح الفترة خطوة بخطوة"), card);
    title->setObjectName(QStringLiteral("CardTitle"));
    _voice_button = make_button(VOICE_REST, card);
    _voice_button->setToolTip(QStringLiteral("تشغيل الشرح الصوتي للخطوات"));
    _voice_button->setStyleSheet(get_voice_button_style(this));
    _voice_button->setEnabled(voice().enabled);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(_voice_button);
    card_layout->addLayout(header);

    _explanation = new QTextBrowser(card);
    _explanation->setOpenLinks(false);
    _explanation->setOpenExternalLinks(false);
    _explanation->setLayoutDirection(Qt::RightToLeft);
    QTextOption option = _explanation->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setTextDirection(Qt::RightToLeft);
    _explanation->document()->setDefaultTextOption(option);
    _explanation->setFrameShape(QFrame::NoFrame);
    _explanation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _explanation->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The same 180 is the lower bound in the stacked case of _fit_explanation, so a short
    // explanation does not shrink the box.
    _explanation->setMinimumHeight(180);
    _explanation->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:transparent;border:none;color:#DCE7F7;font-size:14px;}"));
    _explanation->setHtml(kit::readable_html(explanation_placeholder_html()));
    card_layout->addWidget(_explanation);
    _body->addWidget(card);

    auto* close_row = new QHBoxLayout;
    _close = make_button(QStringLiteral("إغلاق"), this, QStringLiteral("PrimaryButton"));
    close_row->addStretch();
    close_row->addWidget(_close);
    root->addLayout(close_row);

    // Ticks repeatedly until _on_anim_timer_tick stops it at the last phase.
    _anim_timer = make_run_timer();
    _voice_start_timer = make_run_timer(true);

    // textChanged also fires when the text is set by code, unlike textEdited, so text that was not
    // typed by hand gets the same spacing and leading mark.
    connect(_input, &QLineEdit::textChanged, this, &IntervalDialog::_on_edit_text_edited);
    connect(_input, &QLineEdit::returnPressed, this, &IntervalDialog::_on_draw);
    connect(_draw, &QPushButton::clicked, this, &IntervalDialog::_on_draw);
    connect(_clear, &QPushButton::clicked, this, &IntervalDialog::_on_clear);
    connect(_voice_button, &QPushButton::clicked, this, &IntervalDialog::_play_narration);
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(_anim_timer, &kit::RunTimer::fired, this, [this](int) { _on_anim_timer_tick(); });
    connect(_voice_start_timer, &kit::RunTimer::fired, this, &IntervalDialog::_play_next_voice);
    connect(narration(), &kit::NarrationRunner::clip_ready, this, &IntervalDialog::_on_voice_ready);
    connect(narration(), &kit::NarrationRunner::narration_finished, this,
            &IntervalDialog::_on_voice_finished);
    connect(clips(), &kit::ClipPlayer::clip_ended, this,
            [this](int run, int) { _on_clip_ended(run); });
    // An unplayable clip counts as a missing one: the narration ends at its phase.

    _input->setFocus();
}

// Respaces the text and keeps one RLM in front of it, without losing the pupil's place. The mark
// is taken off before spacing and put back afterwards, so cursor positions are shifted by one
// between the box and the body: with the mark present, cursor 3 in the box is position 2 in the
// body.
void IntervalDialog::_on_edit_text_edited() {
    const QString text = _input->text();
    const bool marked = text.startsWith(RLM);
    const QString body = marked ? text.mid(1) : text;
    const QString spaced = arabic_display::space_out_math(body);
    const int shift = marked ? 1 : 0;
    if (spaced != body) {
        // The cursor is remapped in code points while QLineEdit counts UTF-16 units, hence the
        // conversion here and the reverse one below. max covers a cursor standing before the mark,
        // where 0 - 1 would be negative.
        const qsizetype old_pos =
            text::utf16_to_cp_index(body, std::max(0, _input->cursorPosition() - shift));
        const qsizetype new_pos =
            std::min(arabic_display::_remap_cursor(body, spaced, old_pos), text::cp_length(spaced));
        // setText would emit textChanged and enter this slot again; it also moves the cursor to
        // the end, so the position is set afterwards.
        const QSignalBlocker block(_input);
        _input->setText((marked ? QString(RLM) : QString()) + spaced);
        _input->setCursorPosition(static_cast<int>(text::cp_to_utf16_index(spaced, new_pos)) +
                                  shift);
    }
    // Reached with an unmarked text, for example the first character typed into an empty box or
    // the empty text left by clear(). The cursor moves one place on to stay behind the same
    // character.
    if (!_input->text().startsWith(RLM)) {
        const int cursor = _input->cursorPosition();
        const QSignalBlocker block(_input);
        _input->setText(RLM + _input->text());
        _input->setCursorPosition(cursor + 1);
    }
}

void IntervalDialog::_on_draw() {
    const std::optional<IntervalInfo> info = _normalise_interval(_input->text());
    if (!info) {
        // Refused input returns before begin_run, so the previous drawing and a narration in
        // progress are left alone. An empty reason means no specific message applies, and the
        // general one is shown.
        const QString reason = interval_refusal(_input->text());
        _hint->setText(math_text::isolated_math(reason.isEmpty()
                                                    ? QStringLiteral("⚠️ صيغة غير صحيحة — راجع "
                                                                     "الصيغة المكتوبة أسفل "
                                                                     "الصندوق.")
                                                    : reason));
        return;
    }
    // A new drawing owns the board: an earlier narration's worker and clip stop with it.
    const int run = begin_run();
    _board->set_interval(*info);
    _last_info = info;
    // The board leaves phase 0 at once, so the axis appears with the press of the button rather
    // than after the first timer tick.
    _board->begin_step(1);
    _hint->setText(QStringLiteral("✅ تم رسم الفترة على خط الأعداد — اضغط 🔊 للشرح الصوتي."));
    _explanation->setHtml(
        kit::readable_html(math_text::isolated_math_html(_build_explanation_html(*info))));
    _fit_explanation();
    _reset_narration();
    // With voice off the remaining phases follow by timer: phase 2 after 2400 ms, phase 5 after
    // four ticks, about 9.6 seconds. With voice on, the board waits at phase 1 for the narration.
    if (!voice().enabled) _anim_timer->start_for(run, PHASE_MS);
}

void IntervalDialog::_fit_explanation() {
    // The whole explanation, down to its closing "إذن الفترة هي …", shows without scrolling:
    // the box takes the height of its text, under the board when both fit, beside it when not.
    layout()->activate();
    QTextDocument* document = _explanation->document();
    // Measuring below changes the text width of the very document on display, so the present width
    // is kept and restored at the end.
    const qreal shown_width = document->textWidth();
    const int frame = _explanation->height() - _explanation->viewport()->height();
    // What the card needs around the text, sideways and in height: margins, header and spacing. It
    // is taken from the current geometry, which is why the layout is activated first.
    const int chrome_w = _card->width() - _explanation->viewport()->width();
    const int chrome_h = _card->height() - _explanation->height();
    const auto text_height = [&](int width) {
        document->setTextWidth(std::max(100, width));
        return static_cast<int>(std::ceil(document->size().height())) + frame + 2;
    };
    // The sizes just read belong to the present arrangement, so the available room and width must
    // be worked out for that arrangement before the direction changes.
    const bool stacked_now = _body->direction() == QBoxLayout::TopToBottom;
    // The body's room: both heights when stacked, the taller when side by side.
    const int room = stacked_now ? _board->height() + _body->spacing() + _card->height()
                                 : std::max(_board->height(), _card->height());
    const int body_width =
        stacked_now ? _card->width() : _board->width() + _body->spacing() + _card->width();
    const int stacked = text_height(body_width - chrome_w);
    // The board counts with its minimum height, since it can give up the rest. With minimum 280,
    // spacing 10, chrome 60 and a text of 220 the need is 570: a room of 570 keeps the stack, one
    // of 569 puts the two side by side.
    if (_board->minimumHeight() + _body->spacing() + chrome_h + stacked <= room) {
        _body->setDirection(QBoxLayout::TopToBottom);
        _body->setStretch(0, 1);
        _body->setStretch(1, 0);
        _explanation->setMinimumHeight(std::max(180, stacked));
    } else {
        _body->setDirection(QBoxLayout::LeftToRight);
        _body->setStretch(0, 1);
        _body->setStretch(1, 1);
        // The card gets half the width unless that would push the board below its minimum. With a
        // minimum of 640 and spacing 10, a body of 1000 leaves the card min(350, 495) = 350, and a
        // body of 1300 gives min(650, 645) = 645.
        const int card_width = std::min(body_width - _body->spacing() - _board->minimumWidth(),
                                        (body_width - _body->spacing()) / 2);
        // The cap at the available room keeps a long text from forcing the window taller; text
        // beyond it is reached by the vertical scroll bar.
        _explanation->setMinimumHeight(
            std::min(std::max(180, text_height(card_width - chrome_w)), room - chrome_h));
    }
    document->setTextWidth(shown_width);
    _card->layout()->activate();
    layout()->activate();
}

void IntervalDialog::resizeEvent(QResizeEvent* event) {
    LessonDialog::resizeEvent(event);
    // The box does not exist before _build_ui, and the placeholder shown without a drawing is not
    // fitted.
    if (_explanation && _last_info) _fit_explanation();
}

void IntervalDialog::_on_clear() {
    end_run();
    // This fires textChanged when the box held text, and the slot puts the mark back, so the box
    // ends up holding the RLM alone.
    _input->clear();
    _board->clear();
    _last_info.reset();
    _hint->setText(HINT);
    _reset_narration();
    _explanation->setHtml(kit::readable_html(explanation_placeholder_html()));
}

void IntervalDialog::_on_anim_timer_tick() {
    // min keeps the step within the board's five phases.
    const int next = std::min(_board->phase() + 1, 5);
    _board->begin_step(next);
    if (next == 5) _anim_timer->stop();
}

void IntervalDialog::_play_narration() {
    if (!voice().enabled) return;
    // The drawn interval takes precedence over text typed since, so the speech matches what the
    // board shows.
    std::optional<IntervalInfo> info = _last_info;
    if (!info) info = _normalise_interval(_input->text());
    if (!info) return;
    const int run = begin_run();
    _voice_texts = _voice_steps(*info);
    // Clips are looked up by index alone, so those of an earlier interval must go before new ones
    // arrive.
    _voice_paths.clear();
    _play_idx = 0;
    _voice_button->setText(QStringLiteral("⏳ جاري التحضير…"));
    _voice_button->setEnabled(false);
    // The button was disabled for the preparation. If nothing was started it is restored here;
    // otherwise _on_voice_finished does it.
    if (!narration()->start(run, _voice_texts, voice())) _voice_button_at_rest();
}

void IntervalDialog::_on_voice_ready(int, int index, const QString& path) {
    // Keyed by sentence index, so the order of arrival does not matter and a missing clip shows as
    // a missing key.
    _voice_paths.insert(index, path);
}

void IntervalDialog::_on_voice_finished(int run) {
    _voice_button_at_rest();
    // With no clip at all the board stays at its present phase.
    if (_voice_paths.isEmpty()) return;
    _play_idx = 0;
    _voice_start_timer->start_for(run, VOICE_START_MS);
}

void IntervalDialog::_play_next_voice(int run) {
    if (_play_idx >= _voice_texts.size()) return;
    // Sentences count from 0 and phases from 1: index 2 speaks over phase 3. The phase is shown
    // before the clip is looked up, so it appears even when the clip is missing.
    _board->begin_step(_play_idx + 1);
    // Without its clip the narration ends at this phase.
    if (_voice_paths.contains(_play_idx)) clips()->play(run, _play_idx, _voice_paths[_play_idx]);
}

void IntervalDialog::_on_clip_ended(int run) {
    ++_play_idx;
    if (_play_idx < _voice_texts.size()) {
        _play_next_voice(run);
        return;
    }
    // After the last sentence the board rests on the complete drawing, whatever the number of
    // sentences.
    _board->begin_step(5);
    _voice_button_at_rest();
}

void IntervalDialog::_reset_narration() {
    _voice_paths.clear();
    _voice_texts.clear();
    _play_idx = 0;
    _voice_button_at_rest();
}

void IntervalDialog::_voice_button_at_rest() {
    _voice_button->setText(VOICE_REST);
    _voice_button->setEnabled(voice().enabled);
}

}  // namespace qirvano::intervals
