// Painting and revealing the unit circle board.
#include "lessons/trigonometry/unit_circle_board.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/circle_geometry.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/trig_explanation.h"
#include "utils/math_text.h"

namespace qirvano::trig {

namespace {

// Colour carries meaning on the board: yellow marks the reference angle, green and orange mark
// solutions whose positive flag is true or false, and violet appears only in the glow of phase 3.
const QColor BG_TOP("#070D1F");
const QColor CIRCLE("#4F8CFF");
const QColor AXIS("#5F7B9C");
const QColor GRID_TEXT("#8FA3BD");
const QColor RULE_TEXT("#EDF2FC");
const QColor REF_COLOR("#FFD54F");
const QColor POS_COLOR("#69F0AE");
const QColor NEG_COLOR("#FF8A65");
const QColor AURA_VIOLET("#B39DDB");

// The dot at a ray's end, and the ring round an end a doubled or halved angle divides.
constexpr double RAY_END = 6;
// Both sizes are radii. They also tell the handle rectangles apart later: one at most 12 wide is a
// ray's end, one 52 wide is a ring.
constexpr double DIVIDED_RING = 26;

// Whether the segment passes through the rectangle (either end inside, or it crosses an edge).
bool segment_meets_rect(const QLineF& line, const QRectF& box) {
    if (box.contains(line.p1()) || box.contains(line.p2())) return true;
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    // BoundedIntersection means the crossing lies within both segments. A crossing of their
    // endless extensions must not count, or a ray pointing away from the box would seem to hit it.
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& e) {
        return line.intersects(e, nullptr) == QLineF::BoundedIntersection;
    });
}

// Clamped because the callers compute alpha from the pulse, and QColor accepts only 0 to 255.
QColor with_alpha(QColor c, int alpha) {
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QFont sized(const QFont& base, double points, bool bold) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Numbers and formulas read left to right whatever the widget's direction.
void draw_ltr(QPainter& p, const QRectF& box, int flags, const QString& text) {
    // The direction is put back afterwards, since the step lines painted with the same painter
    // rely on it being right to left.
    const Qt::LayoutDirection before = p.layoutDirection();
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(box, flags, text);
    p.setLayoutDirection(before);
}

}  // namespace

// State flows one way through the board. set_data solves the equation and resets everything;
// begin_step or set_steps_visible fixes how many step lines show; _update_reveal turns that number
// into visible rays; _update_scale decides how many base rays should move to their divided angle.
// Painting only reads the result, so a method that changes state ends by asking for an update.
UnitCircleBoard::UnitCircleBoard(QWidget* parent) : QWidget(parent) {
    setMinimumSize(520, 440);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont f = font();
    f.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic")});
    setFont(f);

    // One animation serves all the rays, which therefore move one after another. _scale_index
    // names the ray in motion, and -1 means that none is.
    _scale_anim = new QVariantAnimation(this);
    _scale_anim->setStartValue(0.0);
    _scale_anim->setEndValue(1.0);
    _scale_anim->setDuration(SCALE_MOVE_MS);
    _scale_anim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_scale_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // A value that arrives while no ray is moving is dropped; it would otherwise overwrite the
        // resting progress of 1.
        if (_scale_index < 0) return;
        _scale_progress = v.toDouble();
        update();
    });
    connect(_scale_anim, &QVariantAnimation::finished, this, &UnitCircleBoard::_on_scale_finished);

    _pulse_anim = new QVariantAnimation(this);
    _pulse_anim->setStartValue(0.0);
    _pulse_anim->setEndValue(1.0);
    _pulse_anim->setDuration(PULSE_MS);
    _pulse_anim->setEasingCurve(QEasingCurve::InOutSine);
    // A few beats draw the eye to the phase; an endless pulse would keep a core busy while
    // the pupil reads a board on which nothing changes.
    _pulse_anim->setLoopCount(PULSE_BEATS);
    connect(_pulse_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Folds one run from 0 to 1 into a beat that rises and falls: 0 gives 0, 0.25 gives 0.5,
        // 0.5 gives 1, and 1 gives 0 again. Each loop therefore starts and ends dark, without a
        // jump.
        _pulse = 1.0 - std::fabs(2.0 * v.toDouble() - 1.0);
        update();
    });
    connect(_pulse_anim, &QVariantAnimation::finished, this, [this] {
        _pulse = 0.0;
        update();
    });
}

// Returns the board to phase 0 for whatever _data now holds, or to an empty circle without data.
// The solutions come first because the number of base rays is computed from their count.
void UnitCircleBoard::_reset() {
    _sols = _data ? solutions_for(*_data) : QList<TrigSolution>{};
    _phase = 0;
    _shown = 0;
    _steps.clear();
    _steps_visible = 0;
    _ext_visible = 0;
    _base_n = _data ? base_count(static_cast<int>(_sols.size()), _data->scale) : 0;
    _ext_reveal = NO_HEADING;
    _div_reveal = NO_HEADING;
    // A stopped move never counts as completed: every ray goes back to its first angle.
    _scale_anim->stop();
    _scale_completed = 0;
    _scale_target = 0;
    _scale_index = -1;
    _scale_progress = 1.0;
    _manual_scale_target.reset();
    _pulse_anim->stop();
    _pulse = 0.0;
    update();
}

void UnitCircleBoard::set_data(const TrigEquation& eq) {
    _data = eq;
    _reset();
}

// The form without an argument takes the equation away and leaves the bare circle and its names.
void UnitCircleBoard::set_data() {
    _data.reset();
    _reset();
}

// Ends the pulse alone. A ray on its way to its divided angle keeps moving.
void UnitCircleBoard::stop_animation() {
    _pulse_anim->stop();
    _pulse = 0.0;
    update();
}

// Replaces the solved angles with the caller's list, in which the first base_n entries are base
// rays and the rest extended ones. Clamping base_n to the list's size keeps that split inside the
// list. The visible counts stay as they are until the next begin_step or set_steps_visible.
void UnitCircleBoard::set_solutions(const QList<TrigSolution>& sols, int base_n) {
    _sols = sols;
    _base_n = std::clamp(base_n, 0, static_cast<int>(sols.size()));
    update();
}

// Moves to a phase and rebuilds the step lines from the current data and solutions. Without a
// count the phase decides how many lines show; with one the caller decides, as the narration does.
// The count is clamped, so 1000 against 9 lines shows 9.
void UnitCircleBoard::begin_step(int phase, std::optional<int> count) {
    _phase = std::clamp(phase, 0, 5);
    const BoardSteps built = build_board_steps(_data, _sols);
    _steps = built.lines;
    _ext_reveal = built.ext_reveal;
    _div_reveal = built.div_reveal;
    // A pulse that is already beating is not restarted, so quick phase changes do not make the
    // glow jump.
    if (phase > 0 && _pulse_anim->state() != QAbstractAnimation::Running) _pulse_anim->start();
    // Without lines there is nothing to count, and _steps_visible keeps its value.
    if (!_steps.isEmpty()) {
        const int total = static_cast<int>(_steps.size());
        _steps_visible = count ? std::clamp(*count, 0, total) : lines_for_phase(total, phase);
    }
    _update_reveal();
    update();
}

void UnitCircleBoard::set_steps_visible(int count) {
    _steps_visible = std::clamp(count, 0, static_cast<int>(_steps.size()));
    _update_reveal();
    update();
}

// A number given here overrides the target derived from the visible steps until an empty value
// hands control back. Negative numbers count as 0.
void UnitCircleBoard::set_scale_target(std::optional<int> count) {
    if (count)
        _manual_scale_target = std::max(0, *count);
    else
        _manual_scale_target.reset();
    _update_scale();
    update();
}

QList<int> UnitCircleBoard::_build_reveal_schedule() const {
    // Counted on the lines the equation gives, so that a caller may read it before the phase
    // change that builds them.
    const int lines = static_cast<int>(build_board_steps(_data, _sols).lines.size());
    return build_reveal_schedule(_data, _sols, lines);
}

int UnitCircleBoard::scale_target() const { return _scale_target; }

// Translates visible lines into visible rays, base rays first and extended ones after them. It
// must run after each change of _steps_visible, _steps or the reveal markers, because painting
// reads only the stored counts.
void UnitCircleBoard::_update_reveal() {
    const double scale = _data ? _data->scale : 1.0;
    _shown = base_rays_shown(_steps_visible, _base_n);
    _ext_visible = extended_rays_shown(_steps_visible, scale, _ext_reveal,
                                       static_cast<int>(_sols.size()), _base_n);
    _update_scale();
}

void UnitCircleBoard::_update_scale() {
    const double scale = _data ? _data->scale : 1.0;
    _scale_target = _manual_scale_target ? *_manual_scale_target
                                         : scale_target_for(_data.has_value(), _steps_visible,
                                                            scale, _div_reveal, _base_n);
    // A move in progress is left to finish. _on_scale_finished then looks at the target again, so
    // a target raised meanwhile is still reached.
    if (_scale_index < 0) _start_next_move();
}

void UnitCircleBoard::_start_next_move() {
    // Only base rays move, and never back: a lowered target leaves finished moves alone.
    if (!_data || _data->scale == 1) return;
    // The target is capped by the number of base rays: with 2 base rays and a target of 5, moves
    // stop after the second.
    if (_scale_completed >= std::min(_scale_target, _base_n)) return;
    // Rays move in list order, so the number already completed is also the index of the next one.
    // The index has to be set before start(), because the value handler ignores changes while it
    // is -1.
    _scale_index = _scale_completed;
    _scale_progress = 0.0;
    _scale_anim->stop();
    _scale_anim->start();
}

void UnitCircleBoard::_on_scale_finished() {
    if (_scale_index < 0) return;
    // Counted before the next move is started, since _start_next_move takes its index from this
    // number. With a target of 2, ray 0 arrives, the count becomes 1, and ray 1 sets off.
    _scale_completed = _scale_index + 1;
    _scale_index = -1;
    _scale_progress = 1.0;
    _start_next_move();
    update();
}

// Gives the angle at which ray i stands right now: divided once its move is complete, in between
// during the move, undivided before it. With an angle of 60 and a scale of 2 the end is 30, and
// halfway through the ray stands at 45. A scale of 0 leaves the angle unchanged, and an index
// outside the list gives 0.
double UnitCircleBoard::drawn_angle(int i) const {
    if (i < 0 || i >= _sols.size()) return 0.0;
    const double angle = _sols[i].angle;
    const double scale = _data ? _data->scale : 1.0;
    const double final_angle = scale != 0 ? angle / scale : angle;
    if (i < _scale_completed) return final_angle;
    if (i == _scale_index) return angle + (final_angle - angle) * _scale_progress;
    return angle;
}

// The reference ray shows from phase 2 until the first base ray starts to move, and does not
// return afterwards unless the board is reset.
bool UnitCircleBoard::reference_ray_visible() const {
    return _data && _phase >= 2 && _scale_completed == 0 && _scale_index < 0;
}

// Width is 45% of the board, held between 330 and 470: a board 1000 wide gives 450, one 600 wide
// gives 330. Row height is held between 22 and 29: 14 rows on a height of 400 get floor(348 / 14)
// = 24 each, and the panel is 14 × 24 + 28 = 364 high. max(1, rows) prevents a division by zero.
QRectF UnitCircleBoard::side_panel_rect(int rows) const {
    const double w = width();
    const double h = height();
    const double panel_w = std::min(470.0, std::max(330.0, std::floor(0.45 * w)));
    const double row_h = std::max(22.0, std::min(29.0, std::floor((h - 52) / std::max(1, rows))));
    return QRectF(w - 18 - panel_w, 18, panel_w, rows * row_h + 28);
}

// The one source of the circle's place and size. Painting, handle_rects and circle_radius all ask
// here, so they agree for the same board size and steps.
UnitCircleBoard::CircleFrame UnitCircleBoard::circle_frame() const {
    const double w = width();
    const double h = height();
    CircleFrame f{QPointF(w / 2.0, h / 2.0), std::min(w, h) / 2.0 - (_conditional() ? 88.0 : 70.0)};
    // A doubled or halved angle lists its divisions at the top left: the circle keeps the
    // middle then, and only its labels keep clear of the step panel.
    if (_conditional() || _steps.isEmpty() || (_data && _data->scale != 1)) return f;
    // The step panel, at the size it reaches with every step, takes the top right corner;
    // the circle with its ray labels moves left of it when the board is wide enough, so that
    // no ray's tip or label is ever under the panel.
    const QRectF panel = side_panel_rect(static_cast<int>(_steps.size()));
    constexpr double LABEL_ROOM = 96;
    // The square that the circle and its ray labels can reach. If it misses the panel, the circle
    // may keep the middle.
    const QRectF reach(f.centre.x() - f.radius - LABEL_ROOM, f.centre.y() - f.radius - LABEL_ROOM,
                       2 * (f.radius + LABEL_ROOM), 2 * (f.radius + LABEL_ROOM));
    if (!reach.intersects(panel)) return f;
    const double room = panel.left() - 12;  // the width left of the panel
    const double below = h - panel.bottom() - 12;
    // Compares a place left of the panel with one below it. On a board of 1300 × 600 the radius is
    // 230, the panel begins at 812 and the room is 800; half of it less 96 is 304, so the circle
    // keeps 230 and moves its centre from x = 650 to 400.
    const double r_left = std::min(f.radius, room / 2.0 - LABEL_ROOM);
    const double r_below = std::min(f.radius, below / 2.0 - LABEL_ROOM);
    if (r_left >= r_below && r_left >= 0.5 * f.radius)
        return {QPointF(room / 2.0, h / 2.0), r_left};
    // A place is taken only if it keeps at least half the full radius. If neither does, the circle
    // stays large in the middle and label placement has to work round the panel.
    if (r_below >= 0.5 * f.radius)
        return {QPointF(w / 2.0, panel.bottom() + 12 + below / 2.0), r_below};
    return f;
}

double UnitCircleBoard::circle_radius() const { return circle_frame().radius; }

void UnitCircleBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter starts in the application's direction; the step lines are right to left.
    p.setLayoutDirection(layoutDirection());
    const CircleFrame frame = circle_frame();
    const QPointF c = frame.centre;
    const double r = frame.radius;

    // Labels are collected anew in each picture, since placement avoids those already set. Kept
    // from the last picture, they would push the labels away from their own earlier places.
    _ray_labels.clear();
    _ray_label_texts.clear();
    // Handles and circle texts are measured before anything is painted, because the reference
    // number and the ray labels look for free places among them.
    _handles = _handle_rects(c, r);
    const QList<CircleText> texts = circle_texts(c, r);
    _circle_texts = _circle_text_rects(texts);
    p.fillRect(rect(), BG_TOP);
    _paint_circle(p, c, r, texts);
    // In phases 0 and 1 only the circle, its axes and its names appear.
    if (!_data || _phase <= 1) return;
    _paint_reference(p, c, r);
    // Later layers cover earlier ones: the translucent quadrant fill lies over the reference ray,
    // the solution rays lie over the fill, and the text panels come last.
    _paint_quadrants(p, c, r);
    _paint_rays(p, c, r);
    _paint_division_panel(p);
    if (_conditional())
        _paint_conditional_panels(p);
    else
        _paint_side_panel(p);
}

void UnitCircleBoard::_paint_circle(QPainter& p, QPointF c, double r,
                                    const QList<CircleText>& texts) const {
    // The glow's colour follows the phase: yellow up to phase 2, violet in phase 3, green from
    // phase 4.
    const QColor phase_colour = _phase <= 2 ? REF_COLOR : _phase == 3 ? AURA_VIOLET : POS_COLOR;
    // The lower bound of 1 keeps the gradient's radius positive when the board is so small that r
    // drops to 0 or below.
    const double aura = std::max(1.32 * r, 1.0);
    QRadialGradient glow(c, aura);
    glow.setColorAt(0.0, with_alpha(phase_colour, 18 + static_cast<int>(std::floor(18 * _pulse))));
    glow.setColorAt(0.72, QColor(0, 0, 0, 0));
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 1.32 * r, 1.32 * r);

    p.setBrush(Qt::NoBrush);
    // At rest the circle has alpha 210 and a width of 3; at the top of a beat it reaches 255 and
    // 3.8.
    p.setPen(QPen(with_alpha(CIRCLE, 210 + static_cast<int>(std::floor(45 * _pulse))),
                  3 + 0.8 * _pulse));
    p.drawEllipse(c, r, r);

    p.setPen(QPen(AXIS, 2));
    p.drawLine(QPointF(c.x() - r - 15, c.y()), QPointF(c.x() + r + 15, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r - 15), QPointF(c.x(), c.y() + r + 15));

    for (const CircleText& t : texts) {
        p.setFont(sized(font(), t.points, true));
        p.setPen(t.rule ? RULE_TEXT : GRID_TEXT);
        p.drawText(t.box, Qt::AlignCenter, t.text);
    }
}

// Describes the names without painting them, so that the same list serves painting and measuring.
// dx and dy are fractions of the radius from the centre, and a negative dy lies above it because
// screen y grows downwards.
QList<UnitCircleBoard::CircleText> UnitCircleBoard::circle_texts(QPointF c, double r) const {
    QList<CircleText> out;
    const struct {
        double dx, dy;
        const char16_t* name;
    } names[] = {{0.5, -0.8, u"الربع الأول"},
                 {-0.8, -0.8, u"الربع الثاني"},
                 {-0.8, 0.55, u"الربع الثالث"},
                 {0.5, 0.55, u"الربع الرابع"}};
    // The names at the body size, each box wide enough for its whole name.
    const QFontMetricsF name_metrics(sized(font(), kit::BODY_TEXT_PT, true));
    for (const auto& n : names) {
        const QString name = QString::fromUtf16(n.name);
        const double w = name_metrics.horizontalAdvance(name) + 8;
        const double h = name_metrics.height() + 2;
        const QPointF centre(c.x() + n.dx * r + 35, c.y() + n.dy * r + 8);
        out << CircleText{QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h), name,
                          kit::BODY_TEXT_PT, false};
    }
    out << CircleText{QRectF(c.x() + 0.36 * r, c.y() - 0.42 * r, 70, 20), QStringLiteral("θ"), 15,
                      true};
    // Each rule is one piece of mathematics read left to right: 180 − θ, never θ − 180.
    const struct {
        double dx, dy;
        const char16_t* rule;
    } rules[] = {{-0.86, -0.42, u"180 − θ"}, {-0.86, 0.26, u"180 + θ"}, {0.36, 0.26, u"360 − θ"}};
    for (const auto& rl : rules)
        out << CircleText{QRectF(c.x() + rl.dx * r, c.y() + rl.dy * r, 110, 20),
                          math_text::isolated_math(QString::fromUtf16(rl.rule)), 15, true};
    return out;
}

// Measures the text itself and not its box. A rule's box is 110 wide and partly empty, and
// reserving all of it would take places that a ray label could use.
QList<QRectF> UnitCircleBoard::_circle_text_rects(const QList<CircleText>& texts) const {
    QList<QRectF> out;
    for (const CircleText& t : texts)
        out << QFontMetricsF(sized(font(), t.points, true))
                   .boundingRect(t.box, Qt::AlignCenter, t.text);
    return out;
}

void UnitCircleBoard::_paint_ray(QPainter& p, QPointF c, double r, double angle,
                                 const QColor& colour, double width) const {
    // The line runs from the centre to the rim, with its dot centred on the rim. handle_rects
    // reports that dot with the same RAY_END, so the two have to change together.
    const QPointF end = point_on_circle(c, r, angle);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, end);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(end, RAY_END, RAY_END);
    p.setBrush(Qt::NoBrush);
}

void UnitCircleBoard::_paint_ray_label(QPainter& p, QPointF c, double r, double angle,
                                       const QColor& colour, bool counter_clockwise, bool extended,
                                       const LabelObstacles& obstacles) const {
    // The label's text is also its key. Angles of 30 and 390 end at the same point but read
    // differently, so each gets a label; two rays with the same text share one place.
    const QString text = angle_decimals(angle) + QStringLiteral("°");
    // A ray drawn twice in one picture (an extended ray under the reference) keeps one label.
    const qsizetype seen = _ray_label_texts.indexOf(text);
    const QRectF box =
        seen >= 0 ? _ray_labels[seen]
                  : _place_ray_label(c, r, angle, text, counter_clockwise, extended, obstacles);
    if (seen < 0) {
        _ray_labels.append(box);
        _ray_label_texts.append(text);
    }
    p.setFont(sized(font(), 12, true));
    p.setPen(colour);
    draw_ltr(p, box, Qt::AlignCenter, text);
}

UnitCircleBoard::LabelObstacles UnitCircleBoard::_label_obstacles() const {
    // The step panel, the division list and the conditional practice's panels: no label goes
    // over them.
    LabelObstacles out;
    out.panel = !_conditional() && !_steps.isEmpty()
                    ? side_panel_rect(static_cast<int>(_steps.size()))
                    : QRectF();
    // A panel that is absent yields an empty rectangle, which intersects nothing and so takes no
    // place from the labels.
    out.divisions = _division_panel_rect();
    out.conditional_panels = conditional_panel_rects();
    return out;
}

QRectF UnitCircleBoard::_place_ray_label(QPointF c, double r, double angle, const QString& text,
                                         bool counter_clockwise, bool extended,
                                         const LabelObstacles& obstacles) const {
    // Must be the font _paint_ray_label draws with, or the box found here would not fit the text.
    const QFontMetricsF fm(sized(font(), 12, true));
    const double w = fm.horizontalAdvance(text) + 10;
    const double h = std::max(22.0, fm.height() + 4);
    const QRectF inside = QRectF(rect()).adjusted(4, 4, -4, -4);
    auto box_at = [&](QPointF at) {
        QRectF b(at.x() - w / 2, at.y() - h / 2, w, h);
        // Pushes the box back onto the board. The inner max keeps the upper limit from falling
        // below the lower one when the label is larger than the board, a case std::clamp does not
        // allow.
        b.moveLeft(
            std::clamp(b.left(), inside.left(), std::max(inside.left(), inside.right() - w)));
        b.moveTop(std::clamp(b.top(), inside.top(), std::max(inside.top(), inside.bottom() - h)));
        return b;
    };
    // The panels and the circle's own names are taken too: no label goes over them.
    auto meets = [&](const QList<QRectF>& rects, const QRectF& b) {
        return std::any_of(rects.begin(), rects.end(),
                           [&](const QRectF& o) { return o.intersects(b); });
    };
    // The rays drawn now: a label across one would hide the line it names.
    auto crosses_a_ray = [&](const QRectF& b) {
        return std::any_of(_handles.begin(), _handles.end(), [&](const QRectF& h) {
            // A ring marks where a ray was, not a ray drawn there now.
            return h.width() <= 2 * RAY_END && segment_meets_rect(QLineF(c, h.center()), b);
        });
    };
    // A place is taken if it meets a panel, an earlier label, a handle, a name on the circle, or
    // the line of a ray drawn now.
    auto taken = [&](const QRectF& b) {
        return b.intersects(obstacles.panel) || b.intersects(obstacles.divisions) ||
               meets(obstacles.conditional_panels, b) || meets(_ray_labels, b) ||
               meets(_handles, b) || meets(_circle_texts, b) || crosses_a_ray(b);
    };
    const QPointF end = point_on_circle(c, r, angle);
    // A label nearer another ray's end than its own would name the wrong ray.
    auto by_its_own_ray = [&](const QRectF& b) {
        const double own = QLineF(b.center(), end).length();
        // The ray's own end is among the handles too, at exactly the distance own. The margin of 1
        // keeps it from ruling out its own label.
        return std::none_of(_handles.begin(), _handles.end(), [&](const QRectF& h) {
            return h.width() <= 2 * RAY_END && QLineF(b.center(), h.center()).length() < own - 1;
        });
    };
    // The label stands beside the ray's end, on the side the caller asks for. When that place
    // is taken (a handle, a ray, another label, a name on the circle, a panel, the board's
    // edge) the side turns round the end a step at a time, outwards first, and then the label
    // moves one step further from the end: it stays as close to its own ray as the board
    // allows, and nearer to it than to any other.
    const double side = counter_clockwise ? 90.0 : -90.0;
    const double first = 22.0 + (extended ? 18.0 : 0.0);
    // The first pass insists that the label is nearest to its own ray. The second drops that
    // demand but still refuses taken places. Each pass tries 61 distances with 24 directions, 1464
    // places at most.
    for (const bool near_its_own : {true, false}) {
        for (double d = first; d <= first + 240; d += 4) {
            for (int turn = 0; turn < 24; ++turn) {
                const double towards = turn * 15.0;
                // For a ray at 30° labelled counter-clockwise the directions run 120°, 105°, 90°
                // and so on, reaching 30°, straight outwards, at turn 6. A clockwise label starts
                // at -60° and comes to the same 30°.
                const double dir = angle + side - (counter_clockwise ? towards : -towards);
                const QRectF b = box_at(point_at(end, dir, d));
                if (!taken(b) && (!near_its_own || by_its_own_ray(b))) return b;
            }
        }
    }
    // With no free place left, the label is drawn at its first position and may overlap something,
    // so the ray does not go unnamed.
    return box_at(point_at(end, angle + side, first));
}

// Draws the reference ray, its number between the ray and the horizontal axis, and a caption along
// the bottom edge.
void UnitCircleBoard::_paint_reference(QPainter& p, QPointF c, double r) const {
    if (!reference_ray_visible()) return;
    const double ref = _data->ref;
    _paint_ray(p, c, r, ref, REF_COLOR, 4);
    // At half a degree or less there is no gap to write in, so the number is left out.
    if (std::fabs(ref) > 0.5) {
        const QFont arc_font = sized(font(), 11, true);
        const QString text = angle_decimals(std::fabs(ref), 0) + QStringLiteral("°");
        const double w = QFontMetricsF(arc_font).horizontalAdvance(text) + 8;
        // Between the two rays of the angle, far enough out that neither ray (nor its glow)
        // runs through the number: 89.9999° is wider than the gap near the centre.
        const double half = std::min(std::fabs(ref), 180.0) / 2.0;
        const double clearance = std::hypot(w / 2, 10.0) + 8;
        // The closer to the centre, the narrower the gap, so the distance grows as the angle
        // shrinks. For 30° and a text 32 wide the clearance is about 26.9, and divided by sin 15°
        // it gives about 104. With r = 230 that lies within the limits of 76.4 and 184.
        const double nearest = std::clamp(clearance / std::sin(half * std::numbers::pi / 180.0),
                                          0.28 * r + 12, 0.8 * r);
        // ... and clear of the circle's own names (θ, the rules) when the circle leaves room.
        auto box_at = [&](double d) {
            const QPointF at = point_at(c, std::fabs(ref) / 2.0, d);
            return QRectF(at.x() - w / 2, at.y() - 10, w, 20);
        };
        QRectF box = box_at(nearest);
        // Moves outwards in steps of 4 until the number meets none of the circle's texts. If every
        // step meets one, the nearest place stays.
        for (double d = nearest; d <= 0.85 * r; d += 4) {
            const QRectF b = box_at(d);
            if (std::none_of(_circle_texts.begin(), _circle_texts.end(),
                             [&](const QRectF& t) { return t.intersects(b); })) {
                box = b;
                break;
            }
        }
        p.setFont(arc_font);
        p.setPen(REF_COLOR);
        draw_ltr(p, box, Qt::AlignCenter, text);
    }
    // Left out when _conditional() is true, since that layout puts its lower step panel at the
    // bottom edge.
    if (!_conditional()) {
        p.setFont(sized(font(), 13, true));
        p.setPen(REF_COLOR);
        p.drawText(QRectF(c.x() - r - 40, height() - 40, 2 * r + 80, 26), Qt::AlignCenter,
                   math_text::isolated_math(QStringLiteral("الزاوية المرجعية θ = ") +
                                            angle_decimals(ref) + QStringLiteral("°")));
    }
}

void UnitCircleBoard::_paint_quadrants(QPainter& p, QPointF c, double r) const {
    if (_phase < 3 || _sols.isEmpty()) return;
    const QList<int> quadrants =
        _conditional() ? _data->conditional_quadrants : _sols.first().quadrants;
    // The first solution's sign colours every shaded quadrant. An alpha of 40 lets the ray and the
    // names beneath show through.
    const QColor fill = with_alpha(_sols.first().positive ? POS_COLOR : NEG_COLOR, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt measures pies in sixteenths of a degree, counter-clockwise from the right. Quadrant 2
    // starts at 90 × 16 = 1440 and spans another 1440.
    for (int q : quadrants) p.drawPie(box, (q - 1) * 90 * 16, 90 * 16);
    p.setBrush(Qt::NoBrush);
}

// Computes the handles from the present size and state, not from the last painting, so it is valid
// before the board has been painted.
QList<QRectF> UnitCircleBoard::handle_rects() const {
    const CircleFrame f = circle_frame();
    return _handle_rects(f.centre, f.radius);
}

// Lists a square for each ray end and each ring on the board now. Its conditions repeat those of
// _paint_reference and _paint_rays: if they drift apart, labels avoid things that are not drawn or
// cover things that are.
QList<QRectF> UnitCircleBoard::_handle_rects(QPointF c, double r) const {
    QList<QRectF> out;
    if (!_data || _phase <= 1) return out;
    auto square = [&](double angle, double radius) {
        const QPointF at = point_on_circle(c, r, angle);
        return QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
    };
    if (reference_ray_visible()) out << square(_data->ref, RAY_END);
    if (_phase < (_conditional() ? 3 : 4)) return out;
    for (int i = 0; i < _shown && i < _sols.size(); ++i) out << square(drawn_angle(i), RAY_END);
    // Extended rays follow the base rays in _sols, so the j-th one sits at _base_n + j.
    for (int j = 0; j < _ext_visible && _base_n + j < _sols.size(); ++j)
        out << square(_sols[_base_n + j].angle, RAY_END);
    // Rings stay at the undivided angles, so they mark where a ray started while the ray itself
    // moves on.
    if (_data->scale != 1 && _steps_visible > _div_reveal)
        for (int i = 0; i < _shown + _ext_visible && i < _sols.size(); ++i)
            out << square(_sols[i].angle, DIVIDED_RING);
    return out;
}

void UnitCircleBoard::_paint_rays(QPainter& p, QPointF c, double r) const {
    if (_phase < (_conditional() ? 3 : 4)) return;
    // The rings go under the rays and every label over both, so that no ray is drawn across
    // a label painted before it.
    if (_data->scale != 1 && _steps_visible > _div_reveal) {
        p.setPen(Qt::NoPen);
        p.setBrush(with_alpha(POS_COLOR, 70));
        for (int i = 0; i < _shown + _ext_visible && i < _sols.size(); ++i)
            p.drawEllipse(point_on_circle(c, r, _sols[i].angle), DIVIDED_RING, DIVIDED_RING);
        p.setBrush(Qt::NoBrush);
    }
    const int base = std::min(_shown, static_cast<int>(_sols.size()));
    // Takes the smaller of what is wanted and what exists: with 4 solutions, 2 of them base rays,
    // and 5 extended rays asked for, 2 are drawn.
    const int ext = std::clamp(static_cast<int>(_sols.size()) - _base_n, 0, _ext_visible);
    auto colour_of = [](const TrigSolution& s) { return s.positive ? POS_COLOR : NEG_COLOR; };
    for (int i = 0; i < base; ++i) _paint_ray(p, c, r, drawn_angle(i), colour_of(_sols[i]), 5);
    for (int j = 0; j < ext; ++j) {
        const TrigSolution& s = _sols[_base_n + j];
        _paint_ray(p, c, r, s.angle, colour_of(s), 5);
    }
    // The panels keep their places through one picture: they are measured once for every label.
    const LabelObstacles obstacles = _label_obstacles();
    // Even rays try the counter-clockwise side first and odd ones the clockwise side, which keeps
    // neighbouring labels apart from the start.
    for (int i = 0; i < base; ++i)
        _paint_ray_label(p, c, r, drawn_angle(i), colour_of(_sols[i]), i % 2 == 0, false,
                         obstacles);
    for (int j = 0; j < ext; ++j) {
        const TrigSolution& s = _sols[_base_n + j];
        _paint_ray_label(p, c, r, s.angle, colour_of(s), j % 2 == 0, true, obstacles);
    }
}

// Writes one row of the division list. A scale above 1 is written as a division, and a smaller one
// as a multiplication by 2. At scale 0.5 an angle of 60 therefore reads as 60 times 2, and the
// quotient 60 / 0.5 gives the same 120.
QString UnitCircleBoard::_division_line(int i) const {
    const TrigSolution& s = _sols[i];
    const bool divide = _data->scale > 1;
    const QString op = divide ? QStringLiteral("÷") : QStringLiteral("×");
    const QString divisor = QString::number(divide ? whole_scale(_data->scale) : 2);
    return angle_decimals(s.angle) + QStringLiteral("° ") + op + QStringLiteral(" ") + divisor +
           QStringLiteral(" = ") + angle_decimals(s.angle / _data->scale) + QStringLiteral("°");
}

// One row for each visible ray, or 0 while there is no division to show. The panel's rectangle and
// its painting both start from this number, so they appear together.
int UnitCircleBoard::_division_rows() const {
    if (!_data || _phase <= 1 || _data->scale == 1 || _steps_visible <= _div_reveal) return 0;
    return std::min(_shown + _ext_visible, static_cast<int>(_sols.size()));
}

QRectF UnitCircleBoard::_division_panel_rect() const {
    const int rows = _division_rows();
    if (rows <= 0) return {};
    const QFontMetricsF fm(sized(font(), 13, true));
    double widest = 170;
    for (int i = 0; i < rows; ++i) widest = std::max(widest, fm.horizontalAdvance(_division_line(i)));
    // Wide enough for the longest row, because labels must avoid the text even where it runs past
    // its nominal 170. With short rows the panel is 18 + 170 + 4 = 192 wide and ends at x = 220.
    return QRectF(28, 20, 46 - 28 + widest + 4, 30.0 * rows);
}

void UnitCircleBoard::_paint_division_panel(QPainter& p) const {
    const int rows = _division_rows();
    if (rows <= 0) return;
    p.setFont(sized(font(), 13, true));
    for (int i = 0; i < rows; ++i) {
        const QColor colour = _sols[i].positive ? POS_COLOR : NEG_COLOR;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Row i begins at y = 20 + 30i and is 30 high, so its dot is centred at 35 + 30i: 35, 65,
        // 95.
        p.drawEllipse(QPointF(34, 35 + 30 * i), 5, 5);
        p.setBrush(Qt::NoBrush);
        p.setPen(colour);
        // Never cut: "468.90° ÷ 2 = 234.45°" is wider than the row's box at this size.
        draw_ltr(p, QRectF(46, 20 + 30 * i, 170, 30),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, _division_line(i));
    }
}

// Draws the steps shown so far, the newest one highlighted. The panel is sized for the visible
// steps and grows with them, whereas circle_frame reserves room for all of them.
void UnitCircleBoard::_paint_side_panel(QPainter& p) const {
    const int n = std::min(_steps_visible, static_cast<int>(_steps.size()));
    if (n <= 0) return;
    const QRectF panel = side_panel_rect(n);
    const double panel_w = panel.width();
    // Recovered from the rectangle by taking off the 28 of padding that side_panel_rect added, so
    // the rule for row height is written in one place.
    const double row_h = (panel.height() - 28) / n;

    p.setPen(QPen(QColor("#30445F"), 1));
    p.setBrush(with_alpha(QColor("#0B1528"), 232));
    p.drawRoundedRect(panel, 14, 14);
    p.setPen(QPen(with_alpha(QColor("#607A9C"), 118 + static_cast<int>(std::floor(28 * _pulse))), 2,
                  Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(panel.right() - 10, panel.top() + 14),
               QPointF(panel.right() - 10, panel.bottom() - 14));

    p.setFont(sized(font(), 10.8, true));
    for (int i = 0; i < n; ++i) {
        const bool current = i == n - 1;
        const QRectF row(panel.left() + 10, panel.top() + 14 + i * row_h, panel_w - 24, row_h - 3);
        if (current) {
            p.setPen(QPen(QColor("#557A9F"), 1));
            p.setBrush(with_alpha(QColor("#152842"), 225));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 5));
        }
        p.drawRoundedRect(row, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(current ? with_alpha(QColor("#789BB8"), 205)
                           : with_alpha(QColor("#506985"), 112));
        const double dot = current ? 3.6 : 2.4;
        p.drawEllipse(QPointF(panel.right() - 13, row.center().y()), dot, dot);
        p.setBrush(Qt::NoBrush);
        p.setPen(i == 0 ? QColor("#B9D9CF") : i == 1 ? QColor("#BCD6F2") : QColor("#D8E2EE"));
        const QRectF text_box(panel.left() + 18, row.top(), panel_w - 34, row.height());
        // AlignAbsolute is needed because the painter runs right to left, where a plain AlignRight
        // would be mirrored to the left.
        p.drawText(text_box, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                   math_text::isolated_math(_steps[i]));
    }
}

// Splits the visible steps into the first two at the top of the board and the rest at the bottom.
// The result is empty when _conditional() is false or no step shows.
QList<QRectF> UnitCircleBoard::conditional_panel_rects() const {
    QList<QRectF> out;
    const int n = std::min(_steps_visible, static_cast<int>(_steps.size()));
    if (!_conditional() || n <= 0) return out;
    const double w = width();
    const double h = height();
    auto panel = [&](int count, double y) {
        if (count <= 0) return;
        const double panel_h = count * 22 + 12;
        // Keeps the panel 6 away from the edges. Five steps on a height of 440 put three rows at
        // the bottom: 78 high, wanted at y = 358, moved up to 440 - 78 - 6 = 356.
        y = std::clamp(y, 6.0, std::max(6.0, h - panel_h - 6));
        out << QRectF(18, y, w - 36, panel_h);
    };
    panel(std::min(2, n), 8);
    // With one or two steps the count is 0 or less, and no second panel is added.
    panel(n - 2, h - 82);
    return out;
}

void UnitCircleBoard::_paint_conditional_panels(QPainter& p) const {
    const QList<QRectF> panels = conditional_panel_rects();
    if (panels.isEmpty()) return;
    p.setFont(sized(font(), 10.5, true));
    const double w = width();
    for (int index = 0; index < panels.size(); ++index) {
        const QRectF box = panels[index];
        // The second panel continues with step 2, because the first one holds steps 0 and 1.
        const int first = index == 0 ? 0 : 2;
        // Reads the row count back from the height: (56 - 12) / 22 = 2. Rounding protects the
        // number from small floating-point errors.
        const int count = static_cast<int>(std::lround((box.height() - 12) / 22));
        // Only the last row of the lower panel is highlighted, so no row stands out until a third
        // step appears.
        const bool last_is_current = index == 1;
        p.setPen(QPen(QColor("#30445F"), 1));
        p.setBrush(with_alpha(QColor("#0B1528"), 235));
        p.drawRoundedRect(box, 10, 10);
        for (int k = 0; k < count; ++k) {
            const double top = box.top() + 6 + 22 * k;
            const bool current = last_is_current && k == count - 1;
            if (current) {
                p.setPen(QPen(QColor("#557A9F"), 1));
                p.setBrush(QColor("#152842"));
                p.drawRoundedRect(QRectF(26, top, w - 52, 20), 6, 6);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(current ? QColor("#FFFFFF") : QColor("#D8E2EE"));
            p.drawText(QRectF(34, top, w - 68, 22),
                       Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                       math_text::isolated_math(_steps[first + k]));
        }
    }
}

}  // namespace qirvano::trig
