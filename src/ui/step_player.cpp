/*
 * Plays a solution as a row of board frames driven by a timer, with one narration clip per step
 * kept on the same timeline. load_solution makes the frames, shows the first and starts a worker
 * thread; as each clip arrives, its length resets the timing of that step's frames. _frame and
 * _elapsed hold the playback position, and the slider, the time label and the offset into a clip
 * are worked out from them. _tick moves the position on and waits when the next step's clip is
 * still being made. The controls set the position first, then show the frame, then seek the voice.
 */
#include "ui/step_player.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/voice_gen_worker.h"
#include "core/logging_config.h"
#include "core/text_helpers.h"
#include "ui/board_fx.h"
#include "ui/lesson_lifecycle.h"
#include "ui/media_duration.h"
#include "utils/math_text.h"

namespace qirvano {

namespace {

const QString ACCENT = QStringLiteral("#4F8CFF");
const QString ACCENT2 = QStringLiteral("#7C5CFF");
const QString TEXT = QStringLiteral("#EDF2FC");
const QString MUTED = QStringLiteral("#7A95B8");

const QString PLAY_TEXT = QStringLiteral("▶ تشغيل");
const QString PAUSE_TEXT = QStringLiteral("⏸ إيقاف مؤقت");
const QString WAIT_TEXT = QStringLiteral("⏳ تجهيز الصوت…");

// The worker used unless set_narration_worker_factory puts another in its place; the player
// becomes its parent.
QThread* default_worker(const QStringList& texts, const QString& provider, const QString& voice,
                        QObject* parent) {
    return new VoiceGenWorker(texts, provider, voice, parent);
}

QString what_of(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// Shares a step's time among its frames by weight, with MIN_FRAME_MS as the least for each.
// Suppose that floor were 1000, the total 6000 and the weights 1, 1 and 10: the plain shares are
// 500, 500 and 5000, so the first two are pinned at 1000 and the third gets the remaining 4000.
QList<int> step_frame_intervals(const QList<double>& weights, double clip_seconds) {
    const int n = static_cast<int>(weights.size());
    QList<int> out;
    if (n == 0) return out;
    // With a clip the step lasts as long as the clip plus a pause after it. With no known length
    // it gets BASE_FRAME_MS for each frame, still shared out by weight.
    const double total =
        clip_seconds > 0 ? (clip_seconds + TAIL_PAUSE_S) * 1000.0 : double(BASE_FRAME_MS) * n;
    // When the total cannot give every frame more than the floor, all of them keep the floor, and
    // the step may then run longer than its clip.
    QList<double> alloc(n, double(MIN_FRAME_MS));
    if (total > double(MIN_FRAME_MS) * n) {
        QList<double> w;
        // Raising small, zero and negative weights to 0.1 keeps the sum above zero and gives every
        // frame some share.
        for (double x : weights) w.append(std::max(x, 0.1));
        QList<bool> free(n, true);
        double rest = total;
        // Each pass either pins at least one more frame or hands out the final shares and leaves,
        // so the loop ends after at most a pass for each frame and one more.
        while (true) {
            double sum = 0;
            int free_count = 0;
            for (int i = 0; i < n; ++i)
                if (free[i]) sum += w[i], ++free_count;
            // Guards the division by sum when no frame is left free.
            if (free_count == 0) break;
            bool pinned = false;
            for (int i = 0; i < n; ++i) {
                if (free[i] && rest * w[i] / sum < MIN_FRAME_MS) {
                    free[i] = false;
                    alloc[i] = MIN_FRAME_MS;
                    pinned = true;
                }
            }
            if (!pinned) {
                for (int i = 0; i < n; ++i)
                    if (free[i]) alloc[i] = rest * w[i] / sum;
                break;
            }
            // Counted afresh from the total, since the pinned frames of earlier passes have to be
            // taken off as well as the new ones.
            rest = total;
            for (int i = 0; i < n; ++i)
                if (!free[i]) rest -= MIN_FRAME_MS;
        }
    }
    // The rounding error of one frame is passed to the next, so the whole milliseconds add up to
    // the step's time. Three frames of 1000.4 become 1000, 1001 and 1000, which is 3001 for
    // 3001.2; rounding each alone would give 3000.
    double carry = 0;
    for (double a : alloc) {
        const double value = a + carry;
        int interval = static_cast<int>(text::round_half_even(value));
        carry = value - interval;
        // No frame may have an empty span, or the searches that map a position to a frame would
        // pass over it.
        out.append(std::max(interval, 1));
    }
    return out;
}

QString _fmt_time(double ms) {
    // Rounds to whole seconds, a half going to the even one, and shows a negative time as 0:00.
    // 65400 ms gives "1:05" and 2500 ms gives "0:02"; minutes run on past 59, so 3661000 ms gives
    // "61:01".
    const long long s = std::max(0LL, static_cast<long long>(text::round_half_even(ms / 1000.0)));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar(u'0'));
}

CtrlButton::CtrlButton(const QString& text, const QString& tooltip, Kind kind, QWidget* parent)
    : QPushButton(text, parent) {
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    // Clicking a button does not take the keyboard focus away from whatever holds it.
    setFocusPolicy(Qt::NoFocus);
    switch (kind) {
        case Kind::Primary:
            setFixedSize(126, 46);
            // Must equal the side padding in the style sheet below, because fit_texts adds it to
            // the measured text; the plain kind pairs 5 with its own sheet in the same way.
            _side_padding = 8;
            setStyleSheet(
                QStringLiteral(
                    "QPushButton { border: 1px solid #91C5FF; border-radius: 14px; "
                    "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); "
                    "color: white; font-size: 15px; font-weight: 800; padding: 0 8px; }"
                    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                    "stop:0 #5C8FFF, stop:1 #B15CFF); border-color: #D2E7FF; }"
                    "QPushButton:pressed { background: %2; border-color: %2; }"
                    "QPushButton:disabled { background: #1B3153; border-color: #2A466C; color: "
                    "#6D819C; }")
                    .arg(ACCENT, ACCENT2));
            break;
        case Kind::Plain:
            setFixedSize(76, 46);
            _side_padding = 5;
            setStyleSheet(
                QStringLiteral(
                    "QPushButton { border: 1px solid #365B94; border-radius: 12px; "
                    "background: rgba(20,38,70,0.92); color: %1; font-size: 13px; font-weight: "
                    "700; "
                    "padding: 0 5px; }"
                    "QPushButton:hover { background: #223E6D; color: %2; border-color: #78B6FF; }"
                    "QPushButton:pressed { background: %3; border-color: %3; color: white; }"
                    "QPushButton:disabled { background: #121E31; border-color: #273D5D; color: "
                    "#60718B; }")
                    .arg(MUTED, TEXT, ACCENT));
            break;
        case Kind::Narration:
            setFixedSize(56, 46);
            setStyleSheet(
                QStringLiteral(
                    // No padding: the application's button padding would leave the glyph a
                    // sliver of the 56 px.
                    "QPushButton { background: rgba(30,50,90,0.7); color: %1; font-size: 19px; "
                    "border: 1px solid #365B94; border-radius: 12px; padding: 0px; }"
                    "QPushButton:hover { background: #223E6D; border-color: #78B6FF; }")
                    .arg(MUTED));
            break;
    }
    // Kept as the width to return to when show_sign_only brings the words back.
    _least_width = width();
}

// Switches between the full caption and its sign alone. The sign is the last word that does not
// begin with a letter, so it is found on either side of the Arabic word; a caption without one
// stays whole.
void CtrlButton::show_sign_only(bool sign_only) {
    // Taken on the first call, while the button still shows its full caption; once only the sign
    // is on it the words could not be recovered from text().
    if (_words.isEmpty()) _words = text();
    QString sign = _words;
    for (const QString& part : _words.split(u' ', Qt::SkipEmptyParts))
        if (!part[0].isLetter()) sign = part;
    const QString shown = sign_only ? sign : _words;
    if (shown == text()) return;
    setText(shown);
    // A sign alone stands in a square button, as the narration button does.
    setFixedWidth(sign_only ? height() : std::max(_least_width, 1));
    // fit_texts can only widen a button, so the width set just before is what lets it shrink.
    fit_texts({shown});
}

// Widens the button to hold the longest of the texts, so that changing between them later does not
// shift its neighbours. With a padding of 8 a text of 100 needs 124 and leaves a 126 wide button
// as it is, while one of 120 widens it to 144.
void CtrlButton::fit_texts(const QStringList& texts) {
    ensurePolished();  // the style sheet's font decides the widths
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    // Both side paddings, the border and a little air for the glyphs' overhang.
    setFixedWidth(std::max(width(), widest + 2 * _side_padding + 2 + 6));
}

StepPlayer::StepPlayer(bool voice_enabled, const QString& voice_provider, const QString& voice_name,
                       QWidget* parent)
    : QWidget(parent),
      _voice_enabled(voice_enabled),
      _voice_name(voice_name),
      _voice_provider(voice_provider),
      _worker_factory(default_worker),
      _audio_factory(make_narration_audio),
      _duration_reader(clip_duration_seconds) {
    // The widgets come first, since set_enabled touches the buttons and the slider. They stay
    // disabled until load_solution has something to play.
    _build_ui();
    set_enabled(false);
    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &StepPlayer::_tick);
}

StepPlayer::~StepPlayer() {
    // A narration thread still running must outlive the player: destroying it would abort.
    release_running_threads(this);
}

void StepPlayer::set_narration_worker_factory(NarrationWorkerFactory factory) {
    // Takes effect the next time narration is generated; a worker already running is not replaced.
    _worker_factory = std::move(factory);
}
void StepPlayer::set_narration_audio_factory(NarrationAudioFactory factory) {
    // The audio object is made once, on first need, so a factory set after that has no effect on
    // it.
    _audio_factory = std::move(factory);
}
void StepPlayer::set_clip_duration_reader(ClipDurationReader reader) {
    // An empty reader is allowed: each clip then counts as having an unknown length.
    _duration_reader = std::move(reader);
}

// Builds from the top down: the board with its counter, badge, step strip, text views and
// explanation, then the slider row, then the dock of buttons.
void StepPlayer::_build_ui() {
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    // The column around the player gives the air; every pixel of width here is one the solve
    // page beside it must do without on a laptop screen.
    outer->setContentsMargins(0, 0, 0, 0);

    _board = new AnimatedBoard(this);
    _board->setObjectName(QStringLiteral("Board"));
    _board->setLayoutDirection(Qt::RightToLeft);
    auto* inner = new QVBoxLayout(_board);
    inner->setContentsMargins(20, 14, 20, 14);
    inner->setSpacing(6);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    _counter = new QLabel(_board);
    _counter->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600; "
                                           "letter-spacing: .3px; background: transparent;")
                                .arg(MUTED));
    _badge = new QLabel(_board);
    top->addWidget(_counter);
    top->addStretch();
    top->addWidget(_badge);
    inner->addLayout(top);
    _set_badge({}, ACCENT, true);

    auto* line = new QFrame(_board);
    line->setFrameShape(QFrame::NoFrame);
    line->setMaximumHeight(1);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #2A4A8A;"));
    inner->addWidget(line);

    _strip = new StepStrip(_board);
    inner->addWidget(_strip);

    _stack = new QStackedWidget(_board);
    _stack->setStyleSheet(QStringLiteral("background: transparent;"));
    // Two views with the same setup, used in turn: _show_frame fills the hidden one and brings it
    // to the front.
    for (auto*& v : _views) {
        v = new QTextBrowser(_stack);
        v->setReadOnly(true);
        // A link in a frame's HTML must not load another document in place of the board.
        v->setOpenLinks(false);
        v->setOpenExternalLinks(false);
        v->setFrameShape(QFrame::NoFrame);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        v->setLayoutDirection(Qt::RightToLeft);
        v->viewport()->setAutoFillBackground(false);
        v->setStyleSheet(QStringLiteral(
            "QTextBrowser { background: transparent; border: none; }"
            "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
            "QScrollBar::handle:vertical { background: #2A4070; border-radius: 4px; "
            "min-height: 26px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
        _stack->addWidget(v);
    }
    inner->addWidget(_stack, 1);

    _explanation = new QLabel(_board);
    _explanation->setAlignment(Qt::AlignCenter);
    _explanation->setWordWrap(true);
    _explanation->setLayoutDirection(Qt::RightToLeft);
    _explanation->setStyleSheet(QStringLiteral(
        "color: #FFD54F; font-size: 15px; font-weight: 600; background: rgba(255,213,79,0.07); "
        "border: 1px solid rgba(255,213,79,0.2); border-radius: 12px; padding: 10px 14px;"));
    _explanation->hide();
    inner->addWidget(_explanation);
    outer->addWidget(_board, 1);

    auto* slider_row = new QHBoxLayout();
    slider_row->setContentsMargins(4, 0, 4, 0);
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setRange(0, 1);
    // The slider runs right to left with the page; Qt's style sheets still name the part left
    // of the handle the sub-page, so the played part (right of the handle) is the add-page.
    _slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { height: 6px; background: rgba(42,64,130,0.55); "
            "border-radius: 3px; }"
            "QSlider::handle:horizontal { width: 15px; height: 15px; margin: -5px 0; "
            "background: %1; border: 2px solid #0A1225; border-radius: 8px; }"
            "QSlider::sub-page:horizontal { background: transparent; }"
            "QSlider::add-page:horizontal { background: %1; border-radius: 3px; }")
            .arg(ACCENT));
    // sliderMoved is sent only while the user drags. The setValue calls in _update_slider do not
    // raise it, so playback does not feed back into seeking.
    connect(_slider, &QSlider::sliderMoved, this, &StepPlayer::_on_slider_move);
    _time_label = new QLabel(QStringLiteral("0 / 0"), this);
    _time_label->setMinimumWidth(52);
    _time_label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(MUTED));
    slider_row->addWidget(_slider, 1);
    slider_row->addWidget(_time_label);
    outer->addLayout(slider_row);

    auto* dock = new QFrame(this);
    dock->setObjectName(QStringLiteral("PlaybackDock"));
    dock->setStyleSheet(
        QStringLiteral("#PlaybackDock { background: #0E1B31; "
                       "border: 1px solid #294D86; border-radius: 18px; }"));
    dock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(dock);
    // The buttons are as wide as their texts in the face the application's sheet draws them
    // with; the gaps between them stay narrow, so the row fits the column that the page and
    // the sidebar leave at 1366 px.
    row->setSpacing(4);
    row->setContentsMargins(5, 8, 5, 8);
    using K = CtrlButton::Kind;
    _btn_prev = new CtrlButton(QStringLiteral("⏮ السابق"), QStringLiteral("الخطوة السابقة"),
                               K::Plain, dock);
    _btn_play = new CtrlButton(PLAY_TEXT, QStringLiteral("تشغيل الشرح"), K::Primary, dock);
    _btn_next = new CtrlButton(QStringLiteral("التالي ⏭"), QStringLiteral("الخطوة التالية"),
                               K::Plain, dock);
    _btn_stop = new CtrlButton(QStringLiteral("⏹ إيقاف"), QStringLiteral("إيقاف الشرح"),
                               K::Plain, dock);
    _btn_replay =
        new CtrlButton(QStringLiteral("↺ إعادة"), QStringLiteral("إعادة الشرح"), K::Plain, dock);
    _btn_voice = new CtrlButton({}, QStringLiteral("تفعيل/تعطيل الصوت"), K::Narration, dock);
    // Measured for its three captions at once, so going from play to pause to waiting does not
    // move the row.
    _btn_play->fit_texts({PLAY_TEXT, PAUSE_TEXT, WAIT_TEXT});
    for (CtrlButton* b : {_btn_prev, _btn_next, _btn_stop, _btn_replay}) b->fit_texts({b->text()});
    _btn_voice->fit_texts({QStringLiteral("🔊"), QStringLiteral("🔇")});
    for (QPushButton* b : {_btn_prev, _btn_play, _btn_next, _btn_stop, _btn_replay, _btn_voice})
        row->addWidget(b);
    connect(_btn_prev, &QPushButton::clicked, this, &StepPlayer::prev_step);
    connect(_btn_play, &QPushButton::clicked, this, &StepPlayer::toggle_play);
    connect(_btn_next, &QPushButton::clicked, this, &StepPlayer::next_step);
    connect(_btn_stop, &QPushButton::clicked, this, &StepPlayer::stop);
    connect(_btn_replay, &QPushButton::clicked, this, &StepPlayer::replay);
    connect(_btn_voice, &QPushButton::clicked, this, &StepPlayer::toggle_voice);
    // The height is fixed from the size hint, which is right only after all the buttons are in the
    // row.
    dock->setFixedHeight(dock->sizeHint().height());
    outer->addWidget(dock, 0, Qt::AlignHCenter);
    _set_voice_glyph();
}

void StepPlayer::set_compact(bool compact) {
    if (compact == _compact) return;
    // Measured before the captions shrink. While compact, full_least_width gives this figure, so a
    // caller can tell whether the full row would fit again; the present minimum would be too small
    // for that.
    if (compact) _full_least_width = minimumSizeHint().width();
    _compact = compact;
    for (CtrlButton* b : {_btn_prev, _btn_next, _btn_stop, _btn_replay}) b->show_sign_only(compact);
}

int StepPlayer::full_least_width() const {
    return _compact ? _full_least_width : minimumSizeHint().width();
}

QList<QPushButton*> StepPlayer::playback_buttons() const {
    // The narration button is left out, so set_enabled does not touch it and the voice can be
    // switched with no solution loaded.
    return {_btn_prev, _btn_play, _btn_next, _btn_stop, _btn_replay};
}

QTextBrowser* StepPlayer::visible_view() const {
    // The cast holds because only the two text browsers are ever added to the stack.
    return static_cast<QTextBrowser*>(_stack->currentWidget());
}

bool StepPlayer::timer_running() const { return _timer->isActive(); }

void StepPlayer::_set_badge(const QString& text, const QString& color, bool idle) {
    _badge->setText(text);
    // Two digits are appended to the colour for the border, so it has to be given as six-digit hex
    // such as #4F8CFF, not as a name.
    _badge->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; letter-spacing: .4px; "
                                         "padding: 4px 16px; border-radius: 14px; color: %1; "
                                         "border: 1px solid %2; background: %3;")
                              .arg(color,
                                   color + (idle ? QStringLiteral("44") : QStringLiteral("55")),
                                   idle ? QStringLiteral("rgba(15,30,70,0.8)")
                                        : QStringLiteral("rgba(15,30,70,0.85)")));
}

void StepPlayer::_set_voice_glyph() {
    _btn_voice->setText(_voice_enabled ? QStringLiteral("🔊") : QStringLiteral("🔇"));
}

void StepPlayer::set_enabled(bool flag) {
    for (QPushButton* b : playback_buttons()) b->setEnabled(flag);
    _slider->setEnabled(flag);
}

// This order links clips to steps: narration texts are sent in it, and _on_voice_ready uses it to
// turn a clip's index back into a step. For steps 0, 1 and 3, index 2 is step 3.
QList<int> StepPlayer::_steps_in_order_of_appearance() const {
    QList<int> order;
    QSet<int> seen;
    for (const BoardFrame& f : _frames)
        if (!seen.contains(f.step_index)) {
            seen.insert(f.step_index);
            order.append(f.step_index);
        }
    return order;
}

void StepPlayer::load_solution(const Solution& solution, bool autoplay) {
    // Only a wish at this point. Playback begins when the first step's clip arrives, or at once if
    // narration is off.
    _autoplay = autoplay;
    _frames = solution_to_frames(&solution);
    _frame = 0;
    _playing = false;
    _elapsed = 0;
    _last_voiced_step = -1;

    // The counter counts the steps as the board's own caption and the page's timeline do: by
    // their places in the solution, so "الخطوة 3 / 7" never sits beside "3/8".
    _total_steps = static_cast<int>(solution.steps.size());

    QList<QPair<QString, QString>> pills;
    const QList<int> appearance = _steps_in_order_of_appearance();
    for (int step : appearance) {
        // The search cannot fail, as the step numbers were collected from these same frames. The
        // first frame of a step decides its pill.
        const auto it = std::find_if(_frames.begin(), _frames.end(),
                                     [step](const BoardFrame& f) { return f.step_index == step; });
        if (step == 0)
            pills.append({QStringLiteral("◎"), op_color(QStringLiteral("start"))});
        else if (it->is_final)
            pills.append({QStringLiteral("✓"), op_color(QStringLiteral("final"))});
        else
            pills.append({QString::number(step), it->color()});
    }
    _strip->set_steps(pills);
    _step_order = appearance;
    std::sort(_step_order.begin(), _step_order.end());

    set_enabled(true);
    _slider->setRange(0, static_cast<int>(std::max<qint64>(total_duration_ms(), 1)));
    // _playing is false here, so the frame appears without sound; narration is started last, once
    // the frames and the slider are ready for its results.
    _show_frame(0);
    _update_slider();
    _start_voice_generation();
}

// ---- timing ----

QList<int> StepPlayer::_step_frame_intervals(int step) const {
    // Worked out anew on each call, so a clip length that has just arrived counts at once
    // everywhere. A step without one gives 0.0 and falls back to the base timing.
    QList<double> weights;
    for (const BoardFrame& f : _frames)
        if (f.step_index == step) weights.append(f.weight);
    return step_frame_intervals(weights, _voice_durations.value(step, 0.0));
}

int StepPlayer::_frame_interval_ms(int index) const {
    if (index < 0 || index >= _frames.size()) return 2600;
    const int step = _frames[index].step_index;
    // Finds the frame's place within its own step, which picks its share of the step's time. With
    // frames of steps 0, 1, 1 and 2, index 2 is at place 1 of step 1.
    int position = 0;
    for (int i = 0; i < index; ++i)
        if (_frames[i].step_index == step) ++position;
    return _step_frame_intervals(step).value(position, 2600);
}

int StepPlayer::_current_interval_ms(int step) const {
    const QList<int> intervals = _step_frame_intervals(step);
    return intervals.isEmpty() ? 2600 : intervals.first();
}

qint64 StepPlayer::total_duration_ms() const {
    // The total is not fixed: it changes as clips arrive and their steps are timed anew.
    qint64 sum = 0;
    for (int i = 0; i < _frames.size(); ++i) sum += _frame_interval_ms(i);
    return sum;
}

qint64 StepPlayer::_frame_start_ms(int index) const {
    // An index past the end gives the length of the whole timeline.
    qint64 start = 0;
    for (int i = 0; i < index && i < _frames.size(); ++i) start += _frame_interval_ms(i);
    return start;
}

qint64 StepPlayer::_timeline_position() const {
    if (_frames.isEmpty()) return 0;
    // The elapsed time is capped at the frame's length, which may have become shorter since it was
    // counted. A frame that starts at 3000 and lasts 2000 gives 5000 for an elapsed 2500, not a
    // point inside the next frame.
    const qint64 pos = _frame_start_ms(_frame) + std::min(_elapsed, _frame_interval_ms(_frame));
    return std::min(pos, total_duration_ms());
}

void StepPlayer::_update_slider() {
    if (_frames.isEmpty()) return;
    const qint64 total = total_duration_ms();
    const qint64 pos = _timeline_position();
    // The range is set every time because the total moves with the clip lengths. It goes before
    // setValue, which would clamp the position to the old range.
    _slider->setRange(0, static_cast<int>(std::max<qint64>(total, 1)));
    _slider->setValue(static_cast<int>(pos));
    _time_label->setText(_fmt_time(double(pos)) + QStringLiteral(" / ") + _fmt_time(double(total)));
}

// ---- showing ----

void StepPlayer::_show_frame(int index) {
    // Draws a frame without moving the position. Callers set _frame and _elapsed beforehand,
    // because the narration started from here reads its offset from them.
    if (index < 0 || index >= _frames.size()) return;
    const BoardFrame& f = _frames[index];
    // Whichever view is hidden gets the new frame, and the visible one becomes the outgoing one.
    QTextBrowser* incoming = _views[_stack->currentWidget() == _views[0] ? 1 : 0];
    QTextBrowser* outgoing = _views[_stack->currentWidget() == _views[0] ? 0 : 1];
    // Isolated as it is drawn, never in the frame itself: the frames are the timeline's record,
    // and a right-to-left card would otherwise show "-3" as "3-" and tear "س³/3" apart.
    incoming->setHtml(math_text::isolated_math_html(f.equation));
    if (!f.value.trimmed().isEmpty()) incoming->setToolTip(QStringLiteral("العملية: ") + f.value);

    if (!f.explanation.isEmpty()) {
        _explanation->setText(math_text::isolated_math(f.explanation));
        _explanation->show();
    } else {
        _explanation->clear();
        _explanation->hide();
    }

    const QString op_lbl = op_label(f.op_type);
    const QString phase_lbl = PHASE_LABELS.value(f.phase);
    if (!op_lbl.isEmpty() || !phase_lbl.isEmpty()) {
        QStringList parts;
        // Empty parts are skipped and a repeated one is shown once, for example when the symbol
        // and the label are the same text.
        for (const QString& p : {f.symbol(), op_lbl, phase_lbl})
            if (!p.isEmpty() && !parts.contains(p)) parts.append(p);
        _set_badge(parts.join(QStringLiteral("  ·  ")), f.color(), false);
    } else {
        _badge->clear();
    }

    // Step 0 is the problem itself and has no number. For the others, left-to-right marks around
    // the numbers keep "3 / 7" from turning round in the Arabic line.
    if (f.step_index == 0)
        _counter->setText(QStringLiteral("المسألة"));
    else if (f.is_final)
        _counter->setText(QStringLiteral("✓  الإجابة النهائية"));
    else
        _counter->setText(QStringLiteral("الخطوة \u200E%1 / %2\u200E")
                              .arg(f.step_index)
                              .arg(std::max(_total_steps, 1)));

    _board->set_accent(f.color());
    // The strip gets a place and not a step number: with steps 0, 1 and 3, step 3 is at place 2.
    _strip->set_current(static_cast<int>(_step_order.indexOf(f.step_index)));

    // Cross-fade between the two views.
    if (_fade_out) _fade_out->stop();
    // Fades still running are stopped before their effects go, since setGraphicsEffect deletes the
    // effect a view had. They were started with DeleteWhenStopped, so stopping also disposes of
    // them.
    if (_fade_in) _fade_in->stop();
    auto* out_fx = new QGraphicsOpacityEffect(outgoing);
    auto* in_fx = new QGraphicsOpacityEffect(incoming);
    outgoing->setGraphicsEffect(out_fx);
    incoming->setGraphicsEffect(in_fx);
    // Made fully transparent before it comes to the front, or the new frame would flash at full
    // strength ahead of its fade.
    in_fx->setOpacity(0.0);
    _stack->setCurrentWidget(incoming);
    // A frame taller than the view is shown from its end.
    incoming->verticalScrollBar()->setValue(incoming->verticalScrollBar()->maximum());
    // The document may finish its layout only on the next turn of the event loop.
    QTimer::singleShot(0, incoming, [incoming] {
        // The view is also the context of this timer call, so the call is dropped if the view is
        // destroyed first.
        incoming->verticalScrollBar()->setValue(incoming->verticalScrollBar()->maximum());
    });
    _fade_out = new QPropertyAnimation(out_fx, "opacity", this);
    _fade_out->setDuration(180);
    _fade_out->setStartValue(1.0);
    _fade_out->setEndValue(0.0);
    _fade_out->setEasingCurve(QEasingCurve::OutCubic);
    _fade_in = new QPropertyAnimation(in_fx, "opacity", this);
    _fade_in->setDuration(320);
    _fade_in->setStartValue(0.0);
    _fade_in->setEndValue(1.0);
    _fade_in->setEasingCurve(QEasingCurve::InOutCubic);
    _fade_out->start(QAbstractAnimation::DeleteWhenStopped);
    _fade_in->start(QAbstractAnimation::DeleteWhenStopped);

    emit step_changed(f.step_index);
    // Silent while paused. During a slider move it is silent too, because _on_slider_move seeks
    // the voice itself once the frame is shown.
    if (_voice_enabled && _playing && !_seeking_timeline) _play_voice(f.step_index);
    // _tick compares against this stored copy, so _on_voice_ready has to refresh it when the
    // current step's clip arrives.
    _interval = _frame_interval_ms(index);
}

// Jumps both fades to their end, so no view is left half transparent.
void StepPlayer::_finish_transition() {
    for (QPointer<QPropertyAnimation>* a : {&_fade_out, &_fade_in}) {
        if (!*a) continue;
        auto* fx = qobject_cast<QGraphicsOpacityEffect*>((*a)->targetObject());
        // Target and end value are read before stop(), which ends the life of a DeleteWhenStopped
        // animation.
        const double end = (*a)->endValue().toDouble();
        (*a)->stop();
        if (fx) fx->setOpacity(end);
    }
}

// ---- playback ----

void StepPlayer::play() {
    if (_frames.isEmpty()) return;
    // Playing from the last frame starts over from the first, and forgetting the voiced step lets
    // the narration begin again as well.
    if (_frame >= _frames.size() - 1) {
        _frame = 0;
        _elapsed = 0;
        _last_voiced_step = -1;
    }
    // Set before _show_frame, which looks at it to decide whether to speak.
    _playing = true;
    _show_frame(_frame);
    // Needed after a pause: the step is already marked as voiced, so _play_voice skips it, and
    // this call is what resumes the clip at the right offset.
    if (_voice_enabled) _seek_voice_to_timeline(_timeline_position(), true);
    _btn_play->setText(PAUSE_TEXT);
    _interval = _frame_interval_ms(_frame);
    _board->start_pulse();
    _timer->start(TICK_MS);
}

void StepPlayer::toggle_play() {
    // Pausing keeps _frame and _elapsed, so play() carries on from there. While waiting for a clip
    // _playing is still true, so the button pauses then too, and the clip's arrival does not
    // restart the timer.
    if (_playing) {
        _timer->stop();
        _playing = false;
        _pause_voice();
        _btn_play->setText(PLAY_TEXT);
        _board->stop_pulse();
    } else {
        play();
    }
}

void StepPlayer::stop() {
    _timer->stop();
    _playing = false;
    // Without this, a clip that arrives after the stop could still match an awaited step.
    _awaiting_voice_step.reset();
    // Forgetting the voiced step lets the first step be spoken again on the next play. With
    // _playing already false, the _show_frame below stays silent.
    _stop_voice(true);
    _btn_play->setText(PLAY_TEXT);
    _board->stop_pulse();
    _frame = 0;
    _elapsed = 0;
    _show_frame(0);
    _update_slider();
}

void StepPlayer::replay() {
    stop();
    play();
}

void StepPlayer::clear() {
    _timer->stop();
    _playing = false;
    _awaiting_voice_step.reset();
    _btn_play->setText(PLAY_TEXT);
    _board->stop_pulse();
    // This only asks the thread to end. Dropping the pointer makes the player ignore any signals
    // it still sends, and the thread deletes itself when it finishes.
    if (_voice_worker) _voice_worker->requestInterruption();
    _voice_worker = nullptr;
    _voice_worker_running = false;
    _stop_voice(true);
    // Only the paths and lengths are forgotten; the clip files are not removed here.
    _voice_paths.clear();
    _voice_durations.clear();
    _autoplay = false;
    _frames.clear();
    _frame = 0;
    _elapsed = 0;
    _interval = 0;
    _total_steps = 0;
    _strip->set_steps({});
    _step_order.clear();
    _slider->setRange(0, 1);
    _slider->setValue(0);
    _time_label->setText(QStringLiteral("0 / 0"));
    _badge->clear();
    _counter->clear();
    _explanation->clear();
    _explanation->hide();
    // Settles the fades before the views are emptied, so the next frame does not start from a
    // half-faded view.
    _finish_transition();
    for (QTextBrowser* v : _views) {
        v->clear();
        v->setToolTip({});
        v->verticalScrollBar()->setValue(0);
    }
    _stack->setCurrentWidget(_views[0]);
    _board->set_accent(ACCENT);
}

void StepPlayer::next_step() {
    // Moves by one frame, not by a whole step, so a step drawn in several frames takes several
    // presses. On the last frame nothing happens.
    if (_frame + 1 >= _frames.size()) return;
    ++_frame;
    _elapsed = 0;
    _show_frame(_frame);
    _update_slider();
    // The clip is moved along even while paused, but it sounds only if playback is running.
    if (_voice_enabled) _seek_voice_to_timeline(_timeline_position(), _playing);
}

void StepPlayer::prev_step() {
    // Goes to the start of the frame before, however far the current one has run.
    if (_frame <= 0 || _frames.isEmpty()) return;
    --_frame;
    _elapsed = 0;
    _show_frame(_frame);
    _update_slider();
    if (_voice_enabled) _seek_voice_to_timeline(_timeline_position(), _playing);
}

void StepPlayer::jump_to_step(int step) {
    if (_frames.isEmpty()) return;
    // Lands on the first frame whose step is the wanted one or later, and on the last frame if
    // there is none. With frames of steps 0, 1, 1 and 3, asking for 2 shows step 3, and so does
    // asking for 9.
    int target = static_cast<int>(_frames.size()) - 1;
    for (int i = 0; i < _frames.size(); ++i)
        if (_frames[i].step_index >= step) {
            target = i;
            break;
        }
    _frame = target;
    _elapsed = 0;
    _show_frame(_frame);
    _update_slider();
    if (_voice_enabled) _seek_voice_to_timeline(_timeline_position(), _playing);
}

void StepPlayer::_tick() {
    if (_frames.isEmpty()) {
        _timer->stop();
        return;
    }
    // Time is counted in ticks, not read from a clock, so it stands still whenever the timer is
    // stopped.
    _elapsed += TICK_MS;
    if (_elapsed < _interval) {
        _update_slider();
        return;
    }
    _elapsed = 0;
    // At the end the position stays on the last frame, from which play() starts over. finished()
    // goes out only after the player is idle, so a slot may safely start it again.
    if (_frame >= _frames.size() - 1) {
        _timer->stop();
        _playing = false;
        _btn_play->setText(PLAY_TEXT);
        _board->stop_pulse();
        _update_slider();
        emit finished();
        return;
    }
    const int next_step_index = _frames[_frame + 1].step_index;
    // Waits only at the border between two steps, and only while a running worker may still
    // deliver the missing clip. If the worker has ended, the step is shown without narration.
    // _playing stays true during the wait, which tells the later handlers that the timer may be
    // restarted.
    if (_voice_enabled && next_step_index != _frames[_frame].step_index &&
        !_voice_paths.contains(next_step_index) && _voice_worker && _voice_worker_running) {
        _awaiting_voice_step = next_step_index;
        _timer->stop();
        _btn_play->setText(WAIT_TEXT);
        _update_slider();
        return;
    }
    ++_frame;
    _show_frame(_frame);
    _update_slider();
}

void StepPlayer::_on_slider_move(int value) {
    if (_frames.isEmpty()) return;
    const qint64 total = total_duration_ms();
    // Turns a slider value into a frame and the time within it. For frames of 2000 and 3000 ms,
    // 1999 is in the first, 2000 begins the second, and 4500 is 2500 ms into the second.
    const qint64 v = std::clamp<qint64>(value, 0, total);
    qint64 start = 0;
    int target = static_cast<int>(_frames.size()) - 1;
    qint64 target_start = -1;
    for (int i = 0; i < _frames.size(); ++i) {
        const int iv = _frame_interval_ms(i);
        if (v < start + iv) {
            target = i;
            target_start = start;
            break;
        }
        start += iv;
    }
    // Reached when the value equals the total, which lies in no frame's span. With the same
    // frames, 5000 gives the last frame, a start of 2000 and an elapsed time of 3000.
    if (target_start < 0) target_start = start - _frame_interval_ms(target);
    _frame = target;
    _elapsed = static_cast<int>(v - target_start);
    // Keeps _show_frame from starting the voice, since the exact seek follows below.
    _seeking_timeline = true;
    _show_frame(_frame);
    _seeking_timeline = false;
    _update_slider();
    if (_voice_enabled) _seek_voice_to_timeline(v, _playing);
}

// ---- narration ----

void StepPlayer::_start_voice_generation() {
    if (!_voice_enabled || _frames.isEmpty()) {
        // With narration off there is no clip to wait for, so the wish to autoplay is carried out
        // right away.
        if (!_frames.isEmpty() && _autoplay) {
            _autoplay = false;
            play();
        }
        return;
    }
    // Clips of an earlier run are dropped, which puts every step back on the base timing until its
    // new clip arrives.
    _voice_paths.clear();
    _voice_durations.clear();
    QStringList texts;
    for (int step : _steps_in_order_of_appearance()) {
        const auto it = std::find_if(_frames.begin(), _frames.end(),
                                     [step](const BoardFrame& f) { return f.step_index == step; });
        // A step is spoken with its first frame's voice text, or with the explanation when that is
        // empty. Empty texts are sent as well, since leaving one out would shift the index of
        // every later clip.
        texts.append(it->voice_text.isEmpty() ? it->explanation : it->voice_text);
    }
    QThread* worker =
        _worker_factory ? _worker_factory(texts, _voice_provider, _voice_name, this) : nullptr;
    // From here on this is the only worker whose clips are accepted; those of an earlier one fail
    // the sender check.
    _voice_worker = worker;
    _voice_worker_running = worker != nullptr;
    if (!worker) {
        // No narration can be made: behave as a batch that ended without clips.
        emit all_voice_ready();
        _autoplay = false;
        if (_awaiting_voice_step && _playing) _end_voice_wait();
        return;
    }
    // Connected by name because the factory returns a plain QThread, which declares no ready
    // signal. A worker must have ready(int, QString) with exactly these types, and the compiler
    // does not check it.
    connect(worker, SIGNAL(ready(int, QString)), this, SLOT(_on_voice_ready(int, QString)));
    // The narration worker names its own end signal narration_finished(); a worker without
    // one ends with the thread's finished().
    if (worker->metaObject()->indexOfSignal("narration_finished()") >= 0)
        connect(worker, SIGNAL(narration_finished()), this, SLOT(_on_voice_finished()));
    else
        connect(worker, SIGNAL(finished()), this, SLOT(_on_voice_finished()));
    // The thread object removes itself when it ends. The connections are all made before start(),
    // so no early signal is lost.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void StepPlayer::_end_voice_wait() {
    // Undoes what _tick did to wait: the awaited step, the caption and the stopped timer. Callers
    // first check that a step is awaited and that playback was not paused meanwhile.
    _awaiting_voice_step.reset();
    _btn_play->setText(PAUSE_TEXT);
    _timer->start(TICK_MS);
}

void StepPlayer::_on_voice_ready(int index, const QString& path) {
    // A clip from a replaced or dropped worker belongs to other texts, and its index would point
    // to the wrong step.
    if (sender() != _voice_worker.data() || !_voice_worker) return;
    double seconds = 0.0;
    try {
        seconds = _duration_reader ? _duration_reader(path) : 0.0;
    } catch (const std::exception&) {
        seconds = 0.0;
    }
    // A length that is unreadable, negative or not a number becomes 0, meaning unknown: the clip
    // is still played, and its step keeps the base timing.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0.0;
    const QList<int> appearance = _steps_in_order_of_appearance();
    if (index < 0 || index >= appearance.size()) return;
    const int step = appearance[index];
    _voice_paths.insert(step, path);
    _voice_durations.insert(step, seconds);
    if (_frame < _frames.size() && _frames[_frame].step_index == step) {
        // The new length has changed the current frame's time, so the copy that _tick uses is
        // renewed.
        _interval = _frame_interval_ms(_frame);
        if (_pending_voice_seek) {
            _pending_voice_seek.reset();
            // Seeks to where the timeline stands now, not to the position noted earlier, because
            // playback may have moved on in the meantime.
            _seek_voice_to_timeline(_timeline_position(), _playing);
        }
    }
    _update_slider();
    // Autoplay waits for the first step's clip alone; the others are made while playback runs, and
    // _tick waits for any that is late.
    if (_autoplay && !_playing && !_frames.isEmpty() && step == _frames[0].step_index) {
        _autoplay = false;
        play();
    } else if (_awaiting_voice_step && *_awaiting_voice_step == step && _playing) {
        _end_voice_wait();
    }
}

void StepPlayer::_on_voice_finished() {
    emit all_voice_ready();
    if (sender() != _voice_worker.data() || !_voice_worker) return;
    // Once this is false _tick no longer waits for missing clips. A step awaited at this moment
    // never got one, so playback is released and goes on without it.
    _voice_worker_running = false;
    _autoplay = false;
    if (_awaiting_voice_step && _playing) _end_voice_wait();
}

NarrationAudio* StepPlayer::_audio() {
    // Made on first use. If the factory gives nothing, the next call tries again.
    if (!_voice_player && _audio_factory) _voice_player = _audio_factory(this);
    return _voice_player;
}

void StepPlayer::_play_voice(int step) {
    // Later frames of a step already being spoken leave its clip running; without the check each
    // frame would seek it again.
    if (_voice_enabled && step != _last_voiced_step)
        _seek_voice_to_timeline(_timeline_position(), _playing);
}

void StepPlayer::_seek_voice_to_timeline(qint64 position, bool play) {
    // Finds the frame at the position, goes back to where its step begins and uses the distance
    // from there as the offset into the clip. For frames of 2000, 3000 and 4000 ms with steps 0, 1
    // and 1, position 6000 is in the third; step 1 begins at 2000, so the offset is 4000.
    if (!_voice_enabled || _frames.isEmpty()) return;
    const qint64 pos = std::clamp<qint64>(position, 0, total_duration_ms());
    int frame = static_cast<int>(_frames.size()) - 1;
    qint64 start = 0;
    for (int i = 0; i < _frames.size(); ++i) {
        const int iv = _frame_interval_ms(i);
        if (pos < start + iv) {
            frame = i;
            break;
        }
        start += iv;
    }
    const int step = _frames[frame].step_index;
    int first = frame;
    while (first > 0 && _frames[first - 1].step_index == step) --first;
    const qint64 offset = pos - _frame_start_ms(first);
    if (!_voice_paths.contains(step)) {
        // The clip is not there yet. The note makes _on_voice_ready seek again if this step is
        // still showing when the clip arrives.
        _pending_voice_seek = std::make_pair(step, pos);
        return;
    }
    _pending_voice_seek.reset();
    NarrationAudio* audio = _audio();
    if (!audio) return;
    try {
        const double seconds = _voice_durations.value(step, 0.0);
        const qint64 length_ms = static_cast<qint64>(seconds * 1000.0);
        audio->stop();
        audio->set_source(_voice_paths.value(step));
        // A step lasts longer than its clip, so an offset in the closing pause is held at the
        // clip's end. With an unknown length the offset is passed on unchanged.
        audio->set_position(seconds > 0 ? std::min(offset, length_ms) : offset);
        _last_voiced_step = step;
        // In the pause after the clip nothing is played, or the end could be heard again. A clip
        // of unknown length is played whatever the offset.
        if (play && (seconds <= 0 || seconds * 1000.0 > double(offset)))
            audio->play();
        else
            audio->pause();
    } catch (const std::exception& e) {
        // A failure in the audio is logged and goes no further, so the board keeps playing without
        // sound.
        LOGGER.warning(QStringLiteral("voice timeline seek failed: %1").arg(what_of(e)));
    }
}

void StepPlayer::_pause_voice() {
    if (!_voice_player) return;
    try {
        _voice_player->pause();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("voice pause failed: %1").arg(what_of(e)));
    }
}

void StepPlayer::_stop_voice(bool forget_voiced) {
    if (_voice_player) {
        try {
            _voice_player->stop();
        } catch (const std::exception& e) {
            LOGGER.warning(QStringLiteral("voice stop failed: %1").arg(what_of(e)));
        }
    }
    // Otherwise a clip that arrives later would act on a seek from before the stop.
    _pending_voice_seek.reset();
    if (forget_voiced) _last_voiced_step = -1;
}

void StepPlayer::toggle_voice() {
    _voice_enabled = !_voice_enabled;
    _set_voice_glyph();
    if (_voice_enabled) {
        // Switching the voice on must not start playback by itself when the first clip arrives.
        _autoplay = false;
        _last_voiced_step = -1;
        // Clips already made are used again, even if only some have arrived; new ones are
        // requested only when there are none.
        if (!_voice_paths.isEmpty())
            _seek_voice_to_timeline(_timeline_position(), _playing);
        else
            _start_voice_generation();
    } else {
        // The worker is left running and its clips are still stored, so switching back on can use
        // them.
        _pause_voice();
    }
}

void StepPlayer::set_voice_settings(bool enabled, const QString& voice_name) {
    const bool changed = enabled != _voice_enabled || voice_name != _voice_name;
    _voice_enabled = enabled;
    _voice_name = voice_name;
    _set_voice_glyph();
    // Another voice needs every clip made anew, unlike toggle_voice, which keeps them. If nothing
    // changed and the voice is on, the clips and any sound playing are left alone.
    if (changed && _voice_enabled) {
        _stop_voice(true);
        _autoplay = false;
        _start_voice_generation();
    } else if (!_voice_enabled) {
        _stop_voice(true);
    }
}

}  // namespace qirvano
