/*
 * Paints a question's two bounds, the answers lit so far and a marker that moves to the latest
 * one. configure sets the question and clears the lit answers; reveal lights the front of the
 * answer list and sends the motion driver to the last lit one, and apply_key turns a lesson key
 * into such an index. The driver's changed signal requests repaints. paintEvent and tick_labels
 * share _axis, so scale and baseline cannot drift apart between them.
 */
#include "lessons/number_line/question_number_line.h"

#include <QPainter>
#include <algorithm>

#include "lessons/number_line/board_paint.h"

namespace qirvano::number_line {

namespace {

constexpr double NUMBER_POINTS = 13;
constexpr double NUMBER_DROP = 45;

}  // namespace

QuestionNumberLine::QuestionNumberLine(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(485);
    _driver = new MotionDriver(QUESTION_MOVE_INCREMENT, FLASH_DECAY, this);
    _driver->set_longest_move(QUESTION_LONGEST_MOVE_FRAMES);
    connect(_driver, &MotionDriver::changed, this, qOverload<>(&QWidget::update));
}

void QuestionNumberLine::configure(int low, int high, bool include_ends,
                                   const QList<int>& answers) {
    _low = low;
    _high = high;
    _include_ends = include_ends;
    _answers = answers;
    // Names belong to one question, so name_numbers has to be called after configure; names given
    // before it are dropped here.
    _named.clear();
    _visible = 0;
    _target = low;
    _driver->place(low);
}

void QuestionNumberLine::reveal(int index) {
    if (_answers.isEmpty() || index < 0 || index >= _answers.size()) return;
    // Index 2 lights answers 0, 1 and 2, so the count is 3; revealing an earlier index shrinks the
    // lit part again.
    _visible = index + 1;
    _target = _answers[index];
    _driver->move_to(_target);
}

void QuestionNumberLine::stop_animation() { _driver->freeze(); }

void QuestionNumberLine::rest() {
    // configure clears the names, so they are copied first and put back after. QWidget::update
    // only schedules painting, so a repaint requested in between already finds them restored.
    const QList<int> named = _named;
    configure(_low, _high, _include_ends, QList<int>(_answers));
    _named = named;
}

void QuestionNumberLine::name_numbers(const QList<int>& numbers) {
    _named = numbers;
    update();
}

void QuestionNumberLine::apply_key(const QVariant& key) {
    // An invalid key would convert to 0 and light the first answer, so it is filtered out before
    // the conversion.
    if (key.isValid()) reveal(key.toInt());
}

QuestionNumberLine::Axis QuestionNumberLine::_axis() const {
    const ShownRange range = shown_range();
    Axis a;
    a.left = 62;
    a.y = 0.62 * height();
    // The right margin of 62 is repeated in paintEvent for the end of the axis; the max avoids
    // dividing by zero when the range is a single number.
    a.unit = (width() - 62 - a.left) / std::max(1, range.high - range.low);
    return a;
}

QList<int> QuestionNumberLine::always_labelled() const {
    QList<int> numbers{_low, _high};
    // Names that repeat or equal a bound are added once: bounds 2 and 9 with names 5, 9, 5 give 2,
    // 9, 5.
    for (int n : _named)
        if (!numbers.contains(n)) numbers << n;
    return numbers;
}

QList<TickLabel> QuestionNumberLine::tick_labels() const {
    const ShownRange range = shown_range();
    const Axis a = _axis();
    return number_line::tick_labels(range.low, range.high, a.left, a.unit, a.y + NUMBER_DROP,
                                    board_font(NUMBER_POINTS, true), always_labelled());
}

void QuestionNumberLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p, this);
    const int w = width();
    const int h = height();
    paint_board_frame(p, w, h);

    const ShownRange range = shown_range();
    const Axis geometry = _axis();
    const double left = geometry.left;
    const double right = w - 62;
    const double y = geometry.y;
    const double unit = geometry.unit;
    const auto x_of = [left, unit, &range](double v) { return left + (v - range.low) * unit; };

    centred_text(p, QRectF(16, 34, w - 32, 29), QStringLiteral("نرسم الحل على خط الأعداد"),
                 board_font(17, true), QColor(QStringLiteral("#4F8CFF")));
    centred_text(p, QRectF(16, 68, w - 32, 22),
                 QStringLiteral("تظهر الإجابات واحدةً واحدةً بلون مضيء."), board_font(11, false),
                 QColor(QStringLiteral("#9DB2CC")));

    // A faint dark blue band behind the bounds, in whichever order they stand.
    const double band_left = std::min(x_of(_low), x_of(_high));
    const double band_right = std::max(x_of(_low), x_of(_high));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0x1D, 0x4E, 0x89, 72));
    p.drawRoundedRect(QRectF(band_left, y - 29, band_right - band_left, 58), 18, 18);

    axis(p, left - 12, right + 12, y, 4, right + 22, left - 22, 12, 8);
    range_ticks(p, range.low, range.high, left, unit, y, NUMBER_POINTS, NUMBER_DROP,
                always_labelled());

    const QColor gold(QStringLiteral("#FFD54F"));
    const QColor hollow(QStringLiteral("#0A1225"));
    for (int bound : {_low, _high})
        disc(p, QPointF(x_of(bound), y), 9, _include_ends ? gold : hollow, gold, 3);

    // Answers are drawn after the bounds and larger, so an answer that is also a bound covers the
    // bound's disc; the marker comes later still and stays on top.
    for (int i = 0; i < _visible && i < _answers.size(); ++i)
        disc(p, QPointF(x_of(_answers[i]), y), 12, QColor(QStringLiteral("#00D991")),
             QColor(QStringLiteral("#F2FFF9")), 2);

    const Motion& m = _driver->state();
    const QPointF marker(x_of(m.value), y);
    const QColor cyan(QStringLiteral("#2DD4FF"));
    glow(p, marker, 34, cyan);
    disc(p, marker, 9, cyan, QColor(QStringLiteral("#F4FAFF")), 3);
    flash_ring(p, marker, m.flash);
}

}  // namespace qirvano::number_line
