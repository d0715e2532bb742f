/*
 * Runs the dialog in which a circular sector is described by a drawing board, three number boxes
 * and a typed question, all showing the same radius, angle and arc length. Edits in the boxes go
 * through _recalc to the board; the board answers with arc_updated, which writes the boxes, the
 * result line and the explanation. A question is read as numbers, radius first and angle second,
 * and takes the same road through the board. The _updating flag keeps box changes made by code
 * from being taken for typing. The read-aloud speaks the values last explained, through a playlist
 * whose signals drive the text of the read button.
 */
#include "lessons/geometry/surface_area_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "core/text_helpers.h"
#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/arc_words.h"
#include "lessons/geometry/lesson_buttons.h"
#include "lessons/geometry/lesson_numbers.h"
#include "ui/number_spin_boxes.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

constexpr double PI = std::numbers::pi;
// Held as UTF-8 bytes, so it must go through QString::fromUtf8 where it is shown; _build_ui and
// _show_read_idle share it so that the resting text of the button is the same in both.
const char* const READ_IDLE = "🔊 قراءة الشرح";

QString unreadable_number_message() {
    return QStringLiteral(
        "⚠️ في السؤال عدد لا يمكن قراءته: طويل جدًا أو لا نهائي. اكتب "
        "القيم "
        "بأرقام أقل، مثل: نصف قطره 7 وزاويته 45.");
}

// The limits are passed in from the radius box, so the message follows the box if its range
// changes.
QString radius_bound_message(double low, double high) {
    return QStringLiteral("⚠️ نصف القطر في هذا الدرس من ") +
           math_text::shown_number(low) + QStringLiteral(" إلى ") + math_text::shown_number(high) +
           QStringLiteral(" سم؛ اكتب نصف قطر في هذا المدى.");
}

}  // namespace

SurfaceAreaDialog::SurfaceAreaDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}) {}

// Creates the widgets from top to bottom and connects them at the end. The signal handlers use the
// widgets without null checks, so a connection must not be able to fire before the widgets it
// touches exist.
void SurfaceAreaDialog::_build_ui() {
    setWindowTitle(QStringLiteral("مساحات السطوح — الأقواس والقطاعات"));
    setMinimumSize(1280, 900);
    resize(1440, 1040);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("📐 مساحات السطوح — الأقواس والقطاعات"), this);
    heading->setStyleSheet(QStringLiteral("font-size:19px;font-weight:800;color:#4F8CFF;"));
    heading->setAlignment(Qt::AlignCenter);
    root->addWidget(heading);
    auto* instruction = new QLabel(
        QStringLiteral("الطريقة الأسهل: اكتب نصف القطر والزاوية في الأسفل ثم اضغط «رسم بالقيم "
                       "المدخلة». ويمكنك أيضًا الرسم بالنقر: المركز، ثم أ، ثم ب."),
        this);
    instruction->setStyleSheet(QStringLiteral("color:#8FA3BD;font-size:14px;"));
    instruction->setAlignment(Qt::AlignCenter);
    instruction->setWordWrap(true);
    root->addWidget(instruction);

    auto* question_row = new QHBoxLayout;
    _question = new QTextEdit(this);
    _question->setAcceptRichText(false);
    _question->setPlaceholderText(QStringLiteral("✍️ اكتب السؤال هنا…"));
    _question->setMaximumHeight(56);
    _question->setStyleSheet(QStringLiteral(
        "QTextEdit{background:#0E1830;border:1px solid #2E3A4F;border-radius:10px;padding:6px "
        "10px;color:#DCE7F7;font-size:14px;}QTextEdit:focus{border-color:#4F8CFF;}"));
    _generate_btn = lesson_button(QStringLiteral("📄 توليد الشرح"), this, ButtonLook::Primary);
    question_row->addWidget(_question, 1);
    question_row->addWidget(_generate_btn);
    root->addLayout(question_row);

    auto* hint = new QLabel(QStringLiteral("طريقة كتابة السؤال: مثال: أوجد طول القوس في قطاع "
                                           "دائري نصف قطره 7 سم وزاويته 45°"),
                            this);
    hint->setStyleSheet(
        QStringLiteral("color:#8FA3BD;font-size:12px;font-weight:600;padding:0 8px;"));
    // AlignAbsolute keeps the hint at the physical right edge; without it the right-to-left
    // direction set on the next line would mirror AlignRight to the left.
    hint->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    hint->setLayoutDirection(Qt::RightToLeft);
    root->addWidget(hint);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* holder = new QWidget(splitter);
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    _plane = new SurfacePlane(holder);
    _plane->setMinimumHeight(300);
    holder_layout->addWidget(_plane);
    _expl = new TheoryExplanationPanel(splitter);
    splitter->addWidget(holder);
    splitter->addWidget(_expl);
    // Index 0 is the board and index 1 the explanation, in the order they were added; extra width
    // is shared 3 to 2.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({820, 520});
    root->addWidget(splitter, 1);

    auto* actions = new QHBoxLayout;
    _apply_btn =
        lesson_button(QStringLiteral("📥 تطبيق قيم الرسم على السؤال"), this, ButtonLook::Primary);
    _read_btn = lesson_button(QString::fromUtf8(READ_IDLE), this, ButtonLook::Primary);
    actions->addWidget(_apply_btn);
    actions->addWidget(_read_btn);
    actions->addStretch(1);
    root->addLayout(actions);

    auto* card = new QFrame(this);
    card->setStyleSheet(
        QStringLiteral("QFrame{background:#0E1830;border:1px solid #2E3A4F;border-radius:14px;}"));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setSpacing(8);
    _manual_cb = new QCheckBox(QStringLiteral("🔓 التحكم اليدوي بالقيم"), card);
    _manual_cb->setStyleSheet(QStringLiteral("color:#DCE7F7;font-size:13px;font-weight:600;"));
    _manual_cb->setChecked(true);
    card_layout->addWidget(_manual_cb);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    // Builds one captioned box and adds it to the row. It captures locals by reference, so it may
    // be used only inside this function. The range is set before the first value because a spin
    // box clamps a value to the range it has at that moment.
    auto make_field = [&](const QString& caption, double low, double high, double step,
                          double first) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* label = new QLabel(caption, card);
        label->setStyleSheet(QStringLiteral("color:#8FA3BD;font-size:12px;font-weight:600;"));
        auto* box = new AnyDigitDoubleSpinBox(card);
        box->setDecimals(2);
        box->setRange(low, high);
        box->setSingleStep(step);
        box->setValue(first);
        box->setFixedHeight(36);
        box->setStyleSheet(QStringLiteral(
            "QDoubleSpinBox{background:#13213C;border:1px solid #38527A;border-radius:8px;"
            "padding:4px 8px;color:#DCE7F7;font-size:15px;font-weight:700;}"
            "QDoubleSpinBox:focus{border-color:#4F8CFF;}"));
        column->addWidget(label);
        column->addWidget(box);
        fields->addLayout(column);
        return box;
    };
    _spin_r =
        make_field(QStringLiteral("نصف القطر نق"), 0.1, surface_area::LARGEST_BOX_RADIUS, 0.5, 3);
    _spin_theta = make_field(QStringLiteral("الزاوية المركزية θ°"), 0, 360, 5, 90);
    // 4.71 is the arc for the other two first values: 3 × 90 × π / 180 = 4.712, at the two
    // decimals the box holds. The three must be changed together, here and in _reset_boxes.
    _spin_len = make_field(QStringLiteral("طول القوس ل"), 0, 90, 0.5, 4.71);
    fields->addStretch(1);
    card_layout->addLayout(fields);
    _result = new QLabel(card);
    _result->setStyleSheet(QStringLiteral(
        "color:#0E9AA7;font-size:16px;font-weight:700;padding:10px;"
        "background:rgba(14,154,167,0.08);border:1px solid rgba(14,154,167,0.3);"
        "border-radius:10px;"));
    _result->setAlignment(Qt::AlignCenter);
    _result->setWordWrap(true);
    _result->setTextFormat(Qt::RichText);
    card_layout->addWidget(_result);
    root->addWidget(card);

    auto* bottom = new QHBoxLayout;
    _draw_btn = lesson_button(QStringLiteral("🎨 رسم بالقيم المدخلة"), this);
    _clear_btn = lesson_button(QStringLiteral("🗑 مسح"), this);
    auto* close_btn = lesson_button(QStringLiteral("إغلاق"), this, ButtonLook::Primary);
    bottom->addWidget(_draw_btn);
    bottom->addWidget(_clear_btn);
    bottom->addStretch(1);
    bottom->addWidget(close_btn);
    root->addLayout(bottom);

    _playlist = new kit::ClipPlaylist(runs(), narration(), clips(), make_run_timer(true),
                                      make_run_timer(true), this);
    _playlist->set_start_delay_ms(200);
    // The board does not move with the read-aloud: a missing clip is only skipped.
    _playlist->set_missing_clip_ms(0);

    connect(_generate_btn, &QPushButton::clicked, this, &SurfaceAreaDialog::_generate_explanation);
    connect(_apply_btn, &QPushButton::clicked, this, &SurfaceAreaDialog::_load_example);
    connect(_read_btn, &QPushButton::clicked, this, &SurfaceAreaDialog::_on_read_explanation);
    connect(_draw_btn, &QPushButton::clicked, this, &SurfaceAreaDialog::_apply_inputs);
    connect(_clear_btn, &QPushButton::clicked, this, &SurfaceAreaDialog::_on_clear);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(_manual_cb, &QCheckBox::toggled, this, &SurfaceAreaDialog::_toggle_manual);
    // Connected after the boxes received their first values, so filling them does not start
    // _recalc while the result label is still missing. The lambda tells _recalc which box was
    // edited, as that decides which value is derived.
    connect(_spin_r, &QDoubleSpinBox::valueChanged, this, [this] { _recalc(Changed::Radius); });
    connect(_spin_theta, &QDoubleSpinBox::valueChanged, this, [this] { _recalc(Changed::Angle); });
    connect(_spin_len, &QDoubleSpinBox::valueChanged, this, [this] { _recalc(Changed::Length); });
    connect(_plane, &SurfacePlane::arc_updated, this, &SurfaceAreaDialog::_on_arc_updated);
    connect(_plane, &SurfacePlane::geometry_cleared, this,
            &SurfaceAreaDialog::_on_geometry_cleared);
    connect(_playlist, &kit::ClipPlaylist::batch_ready, this, [this](int) { _show_read_idle(); });
    // _on_read_explanation disables the button while the sound is prepared; the first step that
    // plays enables it again, so that a press can start the reading over.
    connect(_playlist, &kit::ClipPlaylist::step_started, this, [this](int, int, double, bool) {
        _read_btn->setText(QStringLiteral("⏹ جاري التشغيل…"));
        _read_btn->setEnabled(true);
    });
    connect(_playlist, &kit::ClipPlaylist::finished, this, [this](int) { _show_read_idle(); });

    _result->setText(math_text::isolated_math_html(
        QStringLiteral("📍 انقر على المركز والنقطتين أ و ب، أو أدخل القيم")));
    // The check box was ticked before its signal was connected, so the matching enabled state is
    // applied by hand.
    _toggle_manual(true);
}

void SurfaceAreaDialog::_show_read_idle() {
    _read_btn->setText(QString::fromUtf8(READ_IDLE));
    _read_btn->setEnabled(true);
}

// Locks only typing and the draw button. The board, the question and its buttons keep working, and
// they still write the boxes, since setValue also works on a disabled box.
void SurfaceAreaDialog::_toggle_manual(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{_spin_r, _spin_theta, _spin_len, _draw_btn})
        w->setEnabled(on);
}

// Writes all three boxes as one step. Each setValue may emit valueChanged; with _updating set,
// _recalc returns at once and does not derive one box from a half-written trio. The flag is
// cleared at the end whatever it was before, so this must not be called from within another
// guarded stretch. The boxes clamp to their ranges and round to two decimals.
void SurfaceAreaDialog::_set_boxes(double r, double theta_deg, double L) {
    _updating = true;
    _spin_r->setValue(r);
    _spin_theta->setValue(theta_deg);
    _spin_len->setValue(L);
    _updating = false;
}

// The same sector as the first values in _build_ui: the arc is 3π/2, shown as 4.71.
void SurfaceAreaDialog::_reset_boxes() { _set_boxes(3, 90, 3 * PI / 2); }

// Keeps L = r × θ × π / 180 true after one box is edited. An edited length changes the angle and
// leaves the radius alone: r = 3 and L = 6 give 6 / 3 × 180 / π = 114.59°. An edited angle or
// radius changes the length instead. The division needs r above zero, which the radius box's
// minimum of 0.1 ensures.
void SurfaceAreaDialog::_recalc(Changed changed) {
    if (_updating) return;
    _updating = true;
    const double r = _spin_r->value();
    const double theta = _spin_theta->value();
    const double L = _spin_len->value();
    if (changed == Changed::Length) {
        _spin_theta->setValue(L / r * 180 / PI);
    } else if (changed == Changed::Radius && theta == 0 && L > 1e-9) {
        // With an angle of zero the formula below would wipe out a length that is still in its
        // box, so a new radius keeps the length and derives the angle from it.
        _spin_theta->setValue(L / r * 180 / PI);
    } else {
        _spin_len->setValue(r * theta * PI / 180);
    }
    // Must be cleared before the board is called: its arc_updated leads back to _set_boxes, which
    // runs its own guarded stretch.
    _updating = false;
    // Typing moves the figure only once the centre and point A are on the board. Before that the
    // values wait in the boxes until the draw button sends them.
    if (_plane->center() && _plane->point_a())
        _plane->set_input_values(_spin_r->value(), _spin_theta->value());
    _refresh_result();
}

// Reads the boxes and not the board, so the line agrees with the rounded numbers beside it. The
// area is half of r² times the angle in radians: r = 3 and θ = 90 give 0.5 × 9 × 1.5708 = 7.07.
void SurfaceAreaDialog::_refresh_result() {
    const double r = _spin_r->value();
    const double theta = _spin_theta->value();
    const double L = _spin_len->value();
    const double area = 0.5 * r * r * theta * PI / 180;
    _result->setText(math_text::isolated_math_html(
        QStringLiteral("🔶 نصف القطر <b style='color:#1B6FD8;'>نق = ") + two_decimals(r) +
        QStringLiteral("</b>  &nbsp;·&nbsp;  الزاوية المركزية <b "
                       "style='color:#8B5CF6;'>θ = ") +
        two_decimals(theta) + QStringLiteral("°</b><br>طول القوس <b style='color:#E87A00;'>ل = ") +
        two_decimals(L) +
        QStringLiteral("</b>  &nbsp;·&nbsp;  مساحة القطاع <b style='color:#2F9E44;'>= "
                       "½ نق² θ = ") +
        two_decimals(area) + QStringLiteral("</b>")));
}

// Prefers the board, whose radius is not rounded to two decimals. Zero there means that no radius
// has been set yet, and then the box counts.
double SurfaceAreaDialog::_radius_in_use() const {
    return _plane->radius() > 0 ? _plane->radius() : _spin_r->value();
}

// The same choice for the angle. It is made separately, so a board with a radius but no angle yet
// gives its own radius together with the angle from the box.
double SurfaceAreaDialog::_angle_in_use() const {
    return _plane->theta_deg() > 0 ? _plane->theta_deg() : _spin_theta->value();
}

// The one place that fills the panel. It records the values with it, so the read-aloud cannot
// drift from the text on show; call this instead of the panel directly.
void SurfaceAreaDialog::_explain(double r, double theta_deg) {
    _explained = std::pair{r, theta_deg};
    _expl->show_explanation(r, theta_deg, _question->toPlainText());
}

// The board clamps the values and emits arc_updated before it returns, so the boxes and the
// explanation already follow the drawn sector when the result line is refreshed.
void SurfaceAreaDialog::_apply_inputs() {
    _plane->set_input_values(_spin_r->value(), _spin_theta->value());
    _refresh_result();
}

// Reached for each change of the board that reports an arc, including every move of a drag. Boxes
// get values rounded to two decimals while the explanation gets the full ones. The rounding makes
// no feedback loop, because _set_boxes silences _recalc.
void SurfaceAreaDialog::_on_arc_updated(double r, double theta_deg, double L) {
    _set_boxes(text::round_half_even(r, 2), text::round_half_even(theta_deg, 2),
               text::round_half_even(L, 2));
    _refresh_result();
    _explain(r, theta_deg);
}

// The explanation panel and _explained are left as they are, so a reading after a clear still
// speaks the text on show.
void SurfaceAreaDialog::_on_geometry_cleared() {
    _reset_boxes();
    _result->setText(math_text::isolated_math_html(QStringLiteral("—")));
}

// clear_geometry emits geometry_cleared, which already resets the boxes and the line; doing it
// again here ends in the same state.
void SurfaceAreaDialog::_on_clear() {
    _plane->clear_geometry();
    _reset_boxes();
    _result->setText(math_text::isolated_math_html(QStringLiteral("—")));
}

// Explains the sector of the question, or the one in use when the question holds fewer than two
// numbers. A missing result means a number that cannot be read and stops before anything changes;
// an empty list only means that the question has no numbers.
void SurfaceAreaDialog::_generate_explanation() {
    const std::optional<QList<double>> read = question_numbers(_question->toPlainText());
    if (!read) {
        _result->setText(math_text::isolated_math_html(unreadable_number_message()));
        return;
    }
    const QList<double>& numbers = *read;
    double r = 0;
    double theta = 0;
    if (numbers.size() >= 2) {
        // A radius is never negative and never beyond what the board draws.
        r = clamp_radius(numbers[0]);
        theta = clamp_angle(numbers[1]);
    } else {
        r = _radius_in_use();
        theta = _angle_in_use();
    }
    // An empty question gets a sentence with the values in use. This has to come before _explain,
    // which hands the question text to the panel.
    if (_question->toPlainText().trimmed().isEmpty())
        _question->setPlainText(QStringLiteral("أوجد طول القوس في قطاع دائري نصف قطره ") +
                                _fmt_num(r) + QStringLiteral(" وزاويته ") + _fmt_num(theta));
    // The pupil's own sector is drawn beside its explanation, when the board can hold it.
    const bool drawable =
        numbers.size() >= 2 && r >= _spin_r->minimum() && r <= _spin_r->maximum() && theta > 0;
    // Boxes first, then the board, whose arc_updated writes the boxes again and explains once. The
    // _explain call further down is still needed for sectors that are not drawn and for values
    // taken from the board or boxes.
    if (drawable) {
        _set_boxes(r, theta, r * theta * PI / 180);
        _plane->set_input_values(r, theta);
    } else if (numbers.size() >= 2) {
        // An earlier sector beside this explanation would be taken for its figure.
        _plane->clear_geometry();
    }
    _explain(r, theta);
    QString done = QStringLiteral("📄 تم توليد الشرح للقيم: نق = ") + _fmt_num(r) +
                   QStringLiteral(" سم، θ = ") + _fmt_num(theta) + QStringLiteral("°");
    if (numbers.size() >= 2 && !drawable)
        done += r > _spin_r->maximum() || r < _spin_r->minimum()
                    ? QStringLiteral(" — ويُرسم القطاع لنصف قطر من ") +
                          math_text::shown_number(_spin_r->minimum()) + QStringLiteral(" إلى ") +
                          math_text::shown_number(_spin_r->maximum()) + QStringLiteral(" سم")
                    : QStringLiteral(" — لا قطاع يُرسم لزاوية صفر");
    // Set last on purpose: arc_updated and geometry_cleared both write this label while the board
    // is being changed above.
    _result->setText(math_text::isolated_math_html(done));
}

// Puts the question's numbers into the boxes and the board, then explains them. Unlike
// _generate_explanation it needs at least one number, and a radius above the box's maximum is
// refused before anything is changed.
void SurfaceAreaDialog::_load_example() {
    const std::optional<QList<double>> read = question_numbers(_question->toPlainText());
    if (!read) {
        _result->setText(math_text::isolated_math_html(unreadable_number_message()));
        return;
    }
    const QList<double>& numbers = *read;
    if (numbers.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("تنبيه"),
                                 QStringLiteral("اكتب السؤال مع القيم أولاً (مثال: نصف قطره 7 "
                                                "وزاويته 45)، ثم اضغط تطبيق."));
        return;
    }
    const double r = clamp_radius(numbers[0]);
    if (r > _spin_r->maximum()) {
        // The box and the board would show two different radii.
        _result->setText(math_text::isolated_math_html(
            radius_bound_message(_spin_r->minimum(), _spin_r->maximum())));
        return;
    }
    // A question with only a radius gets a right angle: "7" alone gives r = 7 and θ = 90, with an
    // arc of 7 × 90 × π / 180 = 11.00.
    const double theta = clamp_angle(numbers.size() >= 2 ? numbers[1] : 90.0);
    _set_boxes(r, theta, r * theta * PI / 180);
    _plane->set_input_values(r, theta);
    // The board must hold the values by now: with a single number in the question,
    // _generate_explanation ignores it and takes radius and angle from the board.
    _generate_explanation();
    // Replaces the message that _generate_explanation has just left in the same label.
    _result->setText(math_text::isolated_math_html(QStringLiteral("📥 طُبّقت القيم من السؤال: نق = ") +
                                                   _fmt_num(r) + QStringLiteral(" سم، θ = ") +
                                                   _fmt_num(theta) + QStringLiteral("°")));
}

// Starts the reading from the beginning, also when one is already playing. The sentences are built
// before the voice setting is checked, so voice_texts() is up to date even when the sound is off.
void SurfaceAreaDialog::_on_read_explanation() {
    const int run = begin_run();  // a playing narration stops here
    // What is read is the explanation on show; without one, the board's or the boxes' values.
    const double r = _explained ? _explained->first : _radius_in_use();
    const double theta = _explained ? _explained->second : _angle_in_use();
    _steps_voice_texts = build_voice_steps(r, theta, explanation_arc_length(r, theta));
    _playlist->clear();
    if (!voice().enabled) {
        _read_btn->setText(QStringLiteral("🔇 الصوت معطل (فعّله من الإعدادات)"));
        return;
    }
    // Disabled during preparation so that a second press cannot start another batch. The
    // playlist's signals enable it again; if prepare reports false, the line below restores it at
    // once.
    _read_btn->setEnabled(false);
    _read_btn->setText(QStringLiteral("⏳ جاري تحضير الصوت…"));
    if (!_playlist->prepare(run, _steps_voice_texts, voice())) _show_read_idle();
}

}  // namespace qirvano::geometry
