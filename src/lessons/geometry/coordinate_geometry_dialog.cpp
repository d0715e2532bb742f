/*
 * Runs the lesson in which a typed point is checked, plotted and explained in eight phases.
 * _add_point parses the text, hands the point to the plane, begins a new run and passes it to
 * _start_narration. From there one of two drivers advances the plane: the playlist, one phase per
 * clip, or the phase timer when narration is off or cannot start. The letter counter and the point
 * list grow together until _on_clear empties both.
 */
#include "lessons/geometry/coordinate_geometry_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "lessons/geometry/lesson_buttons.h"
#include "lessons/geometry/point_field.h"
#include "lessons/geometry/point_reader.h"
#include "lessons/geometry/point_sentences.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

const char* const FIRST_HINT = "اكتب إحداثيات النقطة (س، ص) ثم اضغط إضافة لتظهر في الرسم.";
const char* const VOICE_IDLE = "🔊 شغّل الصوت";

}  // namespace

CoordinateGeometryDialog::CoordinateGeometryDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}) {}

void CoordinateGeometryDialog::_build_ui() {
    setWindowTitle(QStringLiteral("هندسة الإحداثيات"));
    setMinimumSize(760, 600);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    auto* input_row = new QHBoxLayout;
    _input = new QLineEdit(this);
    _input->setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors AlignLeft in a right-to-left widget unless AlignAbsolute is set, so the text sits
    // at the right edge.
    _input->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _input->setMinimumHeight(38);
    new PointFieldFormatter(_input);
    _add_btn = lesson_button(QStringLiteral("➕ إضافة النقطة"), this, ButtonLook::Primary, false);
    _clear_btn = lesson_button(QStringLiteral("🗑 مسح الكل"), this, ButtonLook::Plain, false);
    _voice_btn = lesson_button(QString::fromUtf8(VOICE_IDLE), this, ButtonLook::Plain, false);
    _voice_btn->setToolTip(QStringLiteral("تشغيل الشرح الصوتي للخطوات"));
    _voice_btn->setStyleSheet(get_voice_button_style(this));
    _voice_btn->setEnabled(voice().enabled);
    input_row->addWidget(_input, 1);
    input_row->addWidget(_add_btn);
    input_row->addWidget(_clear_btn);
    input_row->addWidget(_voice_btn);
    root->addLayout(input_row);

    _hint = new QLabel(QString::fromUtf8(FIRST_HINT), this);
    _hint->setStyleSheet(QStringLiteral("color:#8FA3BD;font-size:13px;font-weight:600;"));
    // AlignAbsolute keeps the hint at the right whatever the layout direction is.
    _hint->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    root->addWidget(_hint);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(7);
    auto* caption = new QLabel(QStringLiteral("صيغة السؤال: (2، 4)"), this);
    caption->setStyleSheet(QStringLiteral("color:#4F8CFF;font-size:13px;font-weight:800;"));
    tools->addWidget(caption);
    for (const QString& symbol : {QStringLiteral("("), QStringLiteral("،"), QStringLiteral(")")})
        tools->addWidget(new CoordinateSymbolButton(symbol, _input, this));
    tools->addStretch(1);
    root->addLayout(tools);

    _plane = new CoordinatePlane(this);
    root->addWidget(_plane, 1);

    _points_label = new QLabel(QStringLiteral("النقاط المضافة: —"), this);
    _points_label->setStyleSheet(QStringLiteral("color:#8FA3BD;font-weight:600;"));
    _points_label->setWordWrap(true);
    root->addWidget(_points_label);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close_btn = lesson_button(QStringLiteral("إغلاق"), this, ButtonLook::Primary, false);
    bottom->addWidget(close_btn);
    root->addLayout(bottom);

    _phase_timer = make_run_timer();
    _playlist = new kit::ClipPlaylist(runs(), narration(), clips(), make_run_timer(true),
                                      make_run_timer(true), this);
    _playlist->set_start_delay_ms(200);
    // The same constant paces the phase timer in _start_narration.
    _playlist->set_missing_clip_ms(PHASE_MS);

    connect(_input, &QLineEdit::returnPressed, this, &CoordinateGeometryDialog::_add_point);
    connect(_add_btn, &QPushButton::clicked, this, &CoordinateGeometryDialog::_add_point);
    connect(_clear_btn, &QPushButton::clicked, this, &CoordinateGeometryDialog::_on_clear);
    connect(_voice_btn, &QPushButton::clicked, this, &CoordinateGeometryDialog::_on_voice_button);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(_phase_timer, &kit::RunTimer::fired, this, [this](int) { _next_phase(); });
    // Ends the waiting state set by _start_narration, where the button was disabled while the
    // clips were prepared.
    connect(_playlist, &kit::ClipPlaylist::batch_ready, this, [this](int) { _show_voice_idle(); });
    connect(_playlist, &kit::ClipPlaylist::step_started, this,
            [this](int, int index, double length_ms, bool) {
                // Clip i tells phase i + 1; its length is how long the drawing takes.
                _voice_btn->setText(QStringLiteral("⏹ جاري التشغيل…"));
                _voice_btn->setEnabled(true);
                _plane->begin_step(index + 1, length_ms);
            });
    connect(_playlist, &kit::ClipPlaylist::finished, this, [this](int) { _show_voice_idle(); });
}

// Shared way back from preparing, playing and clearing. The enabled state follows the voice
// setting, so the button stays disabled when narration is off.
void CoordinateGeometryDialog::_show_voice_idle() {
    _voice_btn->setText(QString::fromUtf8(VOICE_IDLE));
    _voice_btn->setEnabled(voice().enabled);
}

// Both checks come before any change of state: a rejected entry uses up no letter, leaves the
// current run going and keeps its text in the field for correction.
void CoordinateGeometryDialog::_add_point() {
    const auto point = _parse_point(_input->text());
    if (!point) {
        _hint->setText(QStringLiteral("⚠️ صيغة غير صحيحة — اكتب النقطة هكذا: (3، 4)"));
        return;
    }
    // A point past the grid would be announced, named and narrated, and drawn nowhere.
    if (std::fabs(point->x) > 10 || std::fabs(point->y) > 10) {
        _hint->setText(math_text::isolated_math(
            QStringLiteral("⚠️ النقطة خارج المستوى: اكتب إحداثيين من -10 إلى 10.")));
        return;
    }
    // Read before the counter goes up, so the first point after opening or clearing takes letter
    // index 0.
    const QString letter = point_letter(_counter);
    const LabelledPoint added{point->x, point->y, point_label(letter, point->x, point->y)};
    ++_counter;
    _points.append(added);
    _plane->set_points(_points);
    // The target must carry the same x, y and label as the list entry, because the plane compares
    // the two to hold back the finished dot while the phases run.
    _plane->prepare_animation(added.x, added.y, added.label);
    _hint->setText(QStringLiteral("✅ تمت إضافة النقطة بنجاح."));
    _sentences = point_sentences(letter, added.x, added.y);

    const int run = begin_run();  // the previous narration, clip and timers stop here
    _start_narration(run);

    QStringList labels;
    for (const LabelledPoint& p : _points) labels << p.label;
    _points_label->setText(math_text::isolated_math(QStringLiteral("النقاط المضافة: ") +
                                                    labels.join(QStringLiteral("، "))));
    _input->clear();
    _input->setFocus();
}

// Narration is tried first, and prepare is not even called when the voice is off. When it returns
// true, the phases wait for the playlist's step_started signals; otherwise the plane starts at
// once and the timer takes over, so only one of the two drives a run.
void CoordinateGeometryDialog::_start_narration(int run) {
    if (voice().enabled && _playlist->prepare(run, _sentences, voice())) {
        _voice_btn->setEnabled(false);
        _voice_btn->setText(QStringLiteral("⏳ جاري التحضير…"));
        return;
    }
    _playlist->clear();
    _show_voice_idle();
    // Without narration (or when none could start) the timer shows the phases.
    _plane->begin_step(1);
    // Phase 1 is already showing, so the first firing brings phase 2 and the seventh phase 8.
    _phase_timer->start_for(run, PHASE_MS);
}

// The phase is read back from the plane instead of being counted here, so the two cannot drift
// apart. Phase 8 is the last, and reaching it stops the timer.
void CoordinateGeometryDialog::_next_phase() {
    const int next = std::min(8, _plane->phase() + 1);
    _plane->begin_step(next);
    if (next >= 8) _phase_timer->stop();
}

// Plays the clips already prepared for the latest point, under the current run. It begins no new
// run, and it does nothing while there are no clips.
void CoordinateGeometryDialog::_on_voice_button() {
    if (!voice().enabled || _playlist->clip_count() == 0) return;
    _playlist->play(current_run());
}

void CoordinateGeometryDialog::_on_clear() {
    _points.clear();
    // Letters start over with the next point, which is only sound because the list is emptied at
    // the same time; otherwise two points would share a letter.
    _counter = 0;
    _plane->clear_points();
    _points_label->setText(math_text::isolated_math(QStringLiteral("النقاط المضافة: —")));
    _hint->setText(QString::fromUtf8(FIRST_HINT));
    end_run();  // a batch still being prepared stops being the current one
    _playlist->clear();
    _sentences.clear();
    _show_voice_idle();
}

}  // namespace qirvano::geometry
