/*
 * Draws one circular sector and lets it be made by three clicks, by dragging its points, by typing
 * into a value card or by numbers from outside. Points are kept in board units with y upwards;
 * scale, to_pixel and to_board translate them to and from the widget. Clicks and drags derive
 * radius and angle from the points, while set_input_values derives the points from radius and
 * angle; both report through arc_updated. Painting also records where the value cards lie, and the
 * next mouse press is tested against those rectangles. The stored angle, sign and middle direction
 * matter above 180°, where the two rays alone would describe the smaller sector.
 */
#include "lessons/geometry/surface_plane.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/lesson_numbers.h"
#include "lessons/geometry/plane_paint.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

using namespace surface_area;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double EPS = 1e-9;

// Angle of the ray in radians. On board points, whose y grows upwards, a growing angle turns
// counterclockwise.
double direction(QPointF from, QPointF to) { return std::atan2(to.y() - from.y(), to.x() - from.x()); }
// Brings an angle difference into the range -π to π, the shorter way round: 270° becomes -90°.
// Every sweep taken from two rays is therefore at most half a turn.
double normalized(double d) { return std::atan2(std::sin(d), std::cos(d)); }
double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
QPointF polar(QPointF centre, double r, double angle) {
    return {centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle)};
}
double radians(double deg) { return deg * PI / 180.0; }
double degrees(double rad) { return rad * 180.0 / PI; }

// A value card: its text box (24 px high, centred at the point) grown by 7 px across and 4 px
// up and down; what a press must hit.
QRectF card_rect(QPointF centre, double text_width) {
    return QRectF(centre.x() - text_width / 2, centre.y() - 12, text_width, 24).adjusted(-7, -4, 7, 4);
}

const char* const EDITOR_STYLE =
    "QLineEdit{background:#13213C;border:2px solid #E87A00;border-radius:6px;padding:2px 6px;"
    "font-size:14px;font-weight:700;color:#DCE7F7;}";

}  // namespace

SurfacePlane::SurfacePlane(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held, and the hover ring and the hand
    // cursor would not react.
    setMouseTracking(true);
    setMinimumSize(620, 560);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRectF SurfacePlane::figure_area() const {
    // The board above the hint line, less a margin for the handles and their letters.
    const double bottom = height() - 48.0;
    return QRectF(FIT_MARGIN_PX, 8 + FIT_MARGIN_PX, width() - 2 * FIT_MARGIN_PX,
                  bottom - 8 - 2 * FIT_MARGIN_PX);
}

// Its top lies 44 px above the lower edge, while the board area ends at 48 px; change the two
// together or the figure may run under the hint.
QRectF SurfacePlane::hint_rect() const { return QRectF(16, height() - 44, width() - 32, 30); }

// Pixels per board unit. It depends on the widget's size and _view_radius but not on the current
// radius, so dragging a point does not change the scale under the pointer.
double SurfacePlane::scale() const {
    const double side = std::min(width(), height());
    // Every radius the lesson's r box allows stays on the board and clear of the hint line,
    // also on the low board of a laptop screen.
    const QRectF area = figure_area();
    const double fits_box = std::min(area.width(), area.height()) / (2 * LARGEST_BOX_RADIUS);
    // Aims at 18 px or more per unit, but the limit that lets the largest radius fit wins over
    // that, and the result does not drop below 1 px, so to_board never divides by zero.
    const double whole_box = std::max(1.0, std::min(std::max(18.0, side / (2 * UNITS_X)), fits_box));
    // A sector given by its numbers is shown at a size the pupil can read, not as a speck in
    // the room kept for the largest radius.
    if (_view_radius >= LARGEST_BOX_RADIUS) return whole_box;
    // Makes a circle of the view radius fill the shorter side. With 400 px and a view radius of 4
    // that is 400 / 8 = 50 px per unit, so a sector of radius 3 reaches 150 px from its centre.
    return std::max(whole_box, std::min(area.width(), area.height()) / (2 * _view_radius));
}

// The board's origin sits in the middle of the figure area, and y changes sign because pixels
// count downwards. The clamp keeps a point far outside from handing enormous coordinates to the
// painter.
QPointF SurfacePlane::to_pixel(QPointF board) const {
    const double s = scale();
    const QPointF c = figure_area().center();
    const double x = c.x() + board.x() * s;
    const double y = c.y() - board.y() * s;
    return {std::clamp(x, -PIXEL_LIMIT, PIXEL_LIMIT), std::clamp(y, -PIXEL_LIMIT, PIXEL_LIMIT)};
}

// Undoes to_pixel, apart from its clamp. Both must use the same scale and centre, or a dragged
// point would jump away from the pointer.
QPointF SurfacePlane::to_board(QPointF pixel) const {
    const double s = scale();
    const QPointF c = figure_area().center();
    return {(pixel.x() - c.x()) / s, (c.y() - pixel.y()) / s};
}

// Returns to the state before the first click. The signal is sent after the reset, so a listener
// that asks for the radius or angle already gets zero.
void SurfacePlane::clear_geometry() {
    close_editor();
    _center.reset();
    _pt_a.reset();
    _pt_b.reset();
    _r = _theta_deg = _length = 0;
    _sector_mid_angle = 0;
    _sweep_sign = 1;
    _step = 0;
    _drag = _hover = Handle::None;
    _view_radius = LARGEST_BOX_RADIUS;
    emit geometry_cleared();
    update();
}

// Derives angle and length from the three points, which must all be set, with _r already up to
// date. A at 170° and B at -170° differ by -340°, which normalizes to +20°: a narrow sector
// counterclockwise from A.
void SurfacePlane::arc_from_points() {
    const double a0 = direction(*_center, *_pt_a);
    const double diff = normalized(direction(*_center, *_pt_b) - a0);
    // When both rays coincide there is no side to read, so the last sign and middle direction stay
    // and a later typed angle opens the sector where it was.
    if (std::fabs(diff) > EPS) {
        _sweep_sign = diff > 0 ? 1 : -1;
        _sector_mid_angle = a0 + diff / 2;
    }
    _theta_deg = degrees(std::fabs(diff));
    _length = _r * std::fabs(diff);
    emit arc_updated(_r, _theta_deg, _length);
}

// Draws the sector for a given radius and angle, from whatever state the board is in: a missing
// centre is put at the origin, and missing points are created. An existing sector keeps its middle
// direction, so a new angle opens or closes it evenly on both sides.
void SurfacePlane::set_input_values(double r, double theta_deg) {
    if (!_center) _center = QPointF(0, 0);
    // A sector wider than 180° keeps its own side: its rays alone would name the other one.
    const bool was_wide = _pt_a && _pt_b && _theta_deg > 180 + EPS;
    _r = clamp_radius(r);
    _theta_deg = clamp_angle(theta_deg);
    _length = _r * radians(_theta_deg);
    // The view steps up with the radius (so a larger radius still looks larger) and stays
    // while the pupil clicks or drags: a point never moves away from the pointer.
    _view_radius = LARGEST_BOX_RADIUS;
    // Takes the first step that holds the radius: 3 is viewed at 4 and 8 at 8, while anything
    // above 8 keeps the view for the largest radius.
    for (const double step : {2.0, 4.0, 8.0})
        if (_r <= step) {
            _view_radius = step;
            break;
        }
    if (_pt_a && _pt_b) {
        const double a0 = direction(*_center, *_pt_a);
        const double diff = normalized(direction(*_center, *_pt_b) - a0);
        // The rays of a 270° sector are 90° apart on the opposite side, so reading them here would
        // flip it. The stored sign and middle are used instead; moving the centre leaves both
        // valid.
        if (!was_wide && std::fabs(diff) > EPS) {
            _sweep_sign = diff > 0 ? 1 : -1;
            _sector_mid_angle = a0 + diff / 2;
        }
    } else if (_pt_a) {
        // With only point A placed, its ray becomes the middle of the new sector, and A itself
        // moves to one edge.
        _sector_mid_angle = direction(*_center, *_pt_a);
    } else {
        _sector_mid_angle = 0;
    }
    // Half the sweep to each side of the middle, with A first in the direction of the sign. A
    // middle of 0°, an angle of 90° and a positive sign put A at -45° and B at +45°.
    const double half = _sweep_sign * radians(_theta_deg) / 2;
    _pt_a = polar(*_center, _r, _sector_mid_angle - half);
    _pt_b = polar(*_center, _r, _sector_mid_angle + half);
    // The figure is complete, so the next click on the empty board starts a new one.
    _step = 3;
    emit arc_updated(_r, _theta_deg, _length);
    update();
}

// Signed sweep from A to B in radians, or 0 while a point is missing. For 270° with a positive
// sign the rays give only -90°, so a wide sector uses its stored angle and sign.
double SurfacePlane::painted_sweep() const {
    if (!_center || !_pt_a || !_pt_b) return 0;
    if (_theta_deg > 180 + EPS) return _sweep_sign * radians(_theta_deg);
    return normalized(direction(*_center, *_pt_b) - direction(*_center, *_pt_a));
}

// Compares in pixels, so the grab area keeps its size at every scale. Where handles overlap the
// centre wins, then A, then B.
SurfacePlane::Handle SurfacePlane::handle_at(QPointF pixel) const {
    const std::pair<Handle, const std::optional<QPointF>*> order[] = {
        {Handle::O, &_center}, {Handle::A, &_pt_a}, {Handle::B, &_pt_b}};
    for (const auto& entry : order) {
        if (!*entry.second) continue;
        if (distance(to_pixel(**entry.second), pixel) <= HANDLE_R) return entry.first;
    }
    return Handle::None;
}

// One step of drawing: centre, then A, which fixes the radius, then B. Nothing is reported before
// B is placed. A click closer to the centre than MIN_CLICK is ignored and leaves the step
// unchanged, since it gives no usable direction.
void SurfacePlane::click_board(QPointF board) {
    switch (_step) {
        case 0:
            _center = board;
            _step = 1;
            break;
        case 1:
            if (distance(board, *_center) <= MIN_CLICK) return;
            _pt_a = board;
            _r = distance(board, *_center);
            _step = 2;
            break;
        case 2:
            if (distance(board, *_center) <= MIN_CLICK) return;
            // Only the direction of the click counts; B is put on the circle through A.
            _pt_b = polar(*_center, _r, direction(*_center, board));
            _step = 3;
            arc_from_points();
            break;
        // A click after a finished sector becomes the centre of a new one, so the next step is 1
        // and not 0.
        default:
            _center = board;
            _pt_a.reset();
            _pt_b.reset();
            _r = _theta_deg = _length = 0;
            _step = 1;
            break;
    }
    update();
}

// A press is offered to the value cards first, then to the handles, and only then counts as a
// click on the board. An open editor is closed before that, so text not confirmed with Enter is
// dropped.
void SurfacePlane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    close_editor();
    const QPointF pos = event->position();
    // The card painted last lies on top where cards overlap: it is the one the press meets.
    for (const QString& key : {QStringLiteral("L"), QStringLiteral("theta"), QStringLiteral("r")}) {
        const auto it = _label_rects.constFind(key);
        if (it != _label_rects.constEnd() && it.value().contains(pos)) {
            open_editor(key);
            return;
        }
    }
    const Handle h = handle_at(pos);
    if (h != Handle::None) {
        _drag = h;
        update();
        return;
    }
    click_board(to_board(pos));
}

// Reports the values after a drag. Without B there is a radius but no angle yet. Moving the whole
// figure keeps a sector wider than 180°; in the other case the angle is read from the rays again
// and is at most 180°.
void SurfacePlane::report_after_move(bool keep_wide_angle) {
    if (!_pt_a) return;
    if (!_pt_b) {
        emit arc_updated(_r, 0, 0);
    } else if (keep_wide_angle && _theta_deg > 180 + EPS) {
        emit arc_updated(_r, _theta_deg, _length);
    } else {
        arc_from_points();
    }
}

void SurfacePlane::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    const QPointF board = to_board(pos);
    switch (_drag) {
        // The three points shift by the same amount, so radius, angle and middle direction do not
        // change.
        case Handle::O: {
            const QPointF delta = board - *_center;
            _center = board;
            if (_pt_a) _pt_a = *_pt_a + delta;
            if (_pt_b) _pt_b = *_pt_b + delta;
            report_after_move(true);
            break;
        }
        // A may go anywhere and sets the radius. B keeps its direction and slides to the new
        // circle; at a radius of practically zero it stays where it is, or its direction would be
        // lost.
        case Handle::A:
            _pt_a = board;
            _r = distance(*_center, board);
            if (_pt_b && _r > EPS) _pt_b = polar(*_center, _r, direction(*_center, *_pt_b));
            report_after_move(false);
            break;
        // B moves only along the circle, so dragging it changes the angle and leaves the radius
        // alone.
        case Handle::B:
            if (_pt_a) {
                _pt_b = polar(*_center, _r, direction(*_center, board));
                arc_from_points();
            }
            break;
        // Hover is looked up only while nothing is dragged, so passing over another handle during
        // a drag does not light it up.
        case Handle::None: {
            _hover = handle_at(pos);
            bool on_card = false;
            for (const QRectF& r : _label_rects) on_card = on_card || r.contains(pos);
            setCursor(on_card ? Qt::PointingHandCursor : Qt::ArrowCursor);
            break;
        }
    }
    update();
}

void SurfacePlane::mouseReleaseEvent(QMouseEvent*) { _drag = Handle::None; }

void SurfacePlane::leaveEvent(QEvent*) {
    _hover = Handle::None;
    update();
}

// Puts a line edit over the pressed card. It is made once and then reused, so returnPressed is
// connected a single time. The key is kept because commit_editor needs to know which value the
// text stands for.
void SurfacePlane::open_editor(const QString& key) {
    if (!_editor) {
        _editor = new QLineEdit(this);
        _editor->setObjectName(QStringLiteral("SectorValueEditor"));
        _editor->setAlignment(Qt::AlignCenter);
        _editor->setStyleSheet(QString::fromLatin1(EDITOR_STYLE));
        connect(_editor, &QLineEdit::returnPressed, this, &SurfacePlane::commit_editor);
    }
    _editing_key = key;
    // Slightly larger than the card, so that the card's border does not show around the field.
    const QRectF card = _label_rects.value(key).adjusted(-4, -4, 4, 4);
    _editor->setGeometry(QRect(static_cast<int>(card.x()), static_cast<int>(card.y()),
                               static_cast<int>(card.width()), static_cast<int>(card.height())));
    const double value = key == QStringLiteral("r")       ? _r
                         : key == QStringLiteral("theta") ? _theta_deg
                                                          : _length;
    _editor->setText(QString::number(value, 'f', 2));  // a field to type in: two decimals
    _editor->show();
    _editor->raise();
    _editor->selectAll();
    _editor->setFocus();
}

// Also forgets the key, so commit_editor has to copy it before calling this.
void SurfacePlane::close_editor() {
    if (_editor) _editor->hide();
    _editing_key.clear();
}

// Turns the typed text into a new sector. A comma is accepted as the decimal sign, and text that
// is not a finite number closes the editor and changes nothing.
void SurfacePlane::commit_editor() {
    const QString key = _editing_key;
    QString text = _editor->text().trimmed();
    text.replace(u',', u'.');
    const std::optional<double> value = read_finite_number(text);
    close_editor();
    if (!value) return;
    double r = _r;
    double theta = _theta_deg;
    if (key == QStringLiteral("r")) {
        r = std::max(0.0, *value);
    } else if (key == QStringLiteral("theta")) {
        // A new length keeps the radius and changes the angle: a length of 3 at radius 2 is 1.5
        // rad, or 85.94°. Only with a radius of zero is the radius derived instead, from the
        // angle.
        theta = clamp_angle(*value);
    } else if (r > EPS) {
        theta = clamp_angle(degrees(*value / r));
    } else if (theta > EPS) {
        r = *value / radians(theta);
    }
    set_input_values(r, theta);
}

void SurfacePlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(CANVAS));
    p.setPen(QPen(QColor(CANVAS_EDGE), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    // Filled again by paint_figure. Clearing it first keeps a card that is no longer drawn from
    // catching a press.
    _label_rects.clear();
    if (_center) {
        // The centre goes on top of the rays, which all start there.
        paint_figure(p);
        paint_centre(p);
    }
    static const QString hints[] = {
        QStringLiteral("📍 انقر على نقطة الأصل م"),
        QStringLiteral("① انقر لتحديد النقطة أ (نصف القطر نق)"),
        QStringLiteral("② انقر لتحديد النقطة ب (الزاوية المركزية θ)"),
        QStringLiteral("✔️ القوس مرسوم — انقر بالزر الأيسر على طول القوس أو الزاوية أو نصف "
                       "القطر، ثم اكتب القيمة واضغط مفتاح الإدخال")};
    paint_text(p, hint_rect(), hints[std::clamp(_step, 0, 3)], board_font(this, 13, true),
               QColor(MUTED), Qt::AlignCenter, true);
}

void SurfacePlane::paint_figure(QPainter& p) {
    // Until B exists the second ray is drawn along the first, so a single line is seen.
    if (!_pt_a) return;
    const QPointF o = to_pixel(*_center);
    const QPointF a = to_pixel(*_pt_a);
    p.setPen(QPen(QColor(RAY_A), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o, a);
    p.setPen(QPen(QColor(RAY_B), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o, _pt_b ? to_pixel(*_pt_b) : a);

    // With B missing or a tiny radius there is no room for an arc and its cards, so only the rays
    // and handles appear and no value can be pressed.
    if (!_pt_b || _r <= 0.12) {
        paint_handle(p, *_pt_a, QColor(RAY_A), QStringLiteral("أ"), Handle::A);
        if (_pt_b) paint_handle(p, *_pt_b, QColor(RAY_B), QStringLiteral("ب"), Handle::B);
        return;
    }
    const double a0 = direction(*_center, *_pt_a);
    const double diff = painted_sweep();
    // About 40 segments per radian and at least 24, so a wide arc stays round: 90° gives 62
    // segments, a full turn 251.
    const int n = std::max(24, static_cast<int>(std::fabs(diff) * 40));
    QPolygonF arc;
    for (int i = 0; i <= n; ++i) arc << to_pixel(polar(*_center, _r, a0 + diff * i / n));

    QPolygonF sector;
    // Running from the centre along the arc and back closes the outline, which also holds for
    // sectors wider than 180°.
    sector << o << arc << o;
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(QColor(SECTOR_FILL), 77));
    p.drawPolygon(sector);
    p.setBrush(Qt::NoBrush);
    // The wide glow has to be drawn before the narrow arc, or it would cover it.
    for (const auto& [color, width] :
         {std::pair{QColor(ARC_GLOW), 10.0}, std::pair{QColor(ARC), 4.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(arc);
    }
    // The small angle arc takes 30% of the radius, up to 36 px. It is computed in pixels, hence
    // the minus before the sine.
    const double mark = std::min(0.3 * _r * scale(), 36.0);
    QPolygonF angle_mark;
    for (int i = 0; i <= n; ++i) {
        const double t = a0 + diff * i / n;
        angle_mark << QPointF(o.x() + mark * std::cos(t), o.y() - mark * std::sin(t));
    }
    p.setPen(QPen(QColor(ORIGIN_EDGE), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPolyline(angle_mark);

    paint_handle(p, *_pt_a, QColor(RAY_A), QStringLiteral("أ"), Handle::A);
    paint_handle(p, *_pt_b, QColor(RAY_B), QStringLiteral("ب"), Handle::B);

    const double mid = a0 + diff / 2;
    const QPointF along = a - o;
    const double len = std::hypot(along.x(), along.y());
    const QPointF u = len > 0 ? along / len : QPointF(0, 0);
    // A unit step at right angles to ray A, away from the sector. With A pointing right and a
    // positive sweep the sector lies above, and this points down the screen.
    const QPointF away = diff >= 0 ? QPointF(-u.y(), u.x()) : QPointF(u.y(), -u.x());
    // Each card starts where it names its value and moves on, along its own direction, until
    // it leaves the centre handle and the cards placed before it clear.
    const QRectF centre_zone = centre_rect();
    QList<QRectF> placed{centre_zone};
    auto clear_spot = [&](QPointF at, double text_width, QPointF direction) {
        auto blocked = [&](QPointF c) {
            const QRectF card = card_rect(c, text_width);
            return std::any_of(placed.begin(), placed.end(),
                               [&](const QRectF& r) { return r.intersects(card); });
        };
        // Moves 2 px at a time for at most 400 px, so the loop ends even if no free spot is found
        // or the direction is zero.
        for (int moved = 0; moved < 400 && blocked(at); moved += 2) at += 2 * direction;
        placed << card_rect(at, text_width);
        return at;
    };
    const QPointF outward(std::cos(mid), -std::sin(mid));
    // Order matters: each card avoids those placed before it, so the angle gets the spot nearest
    // its own place, then the length, then the radius. The widths must match those given to
    // paint_value_card below.
    const QPointF theta_at = clear_spot(to_pixel(polar(*_center, 0.26 * _r, mid)), 124, outward);
    const QPointF length_at = clear_spot(to_pixel(polar(*_center, 0.82 * _r, mid)), 164, outward);
    const QPointF radius_at = clear_spot((o + a) / 2 + 44 * away, 156, away);
    // Painted as radius, angle, length; mousePressEvent tests the same keys in reverse, so a
    // change of order here has to be made there too.
    paint_value_card(p, QStringLiteral("r"), radius_at, 156,
                     QStringLiteral("نق = ") + two_decimals(_r) + QStringLiteral(" سم"),
                     QColor(RAY_A));
    paint_value_card(p, QStringLiteral("theta"), theta_at, 124,
                     QStringLiteral("θ = ") + two_decimals(_theta_deg) + QStringLiteral("°"),
                     QColor(ORIGIN_EDGE));
    paint_value_card(p, QStringLiteral("L"), length_at, 164,
                     QStringLiteral("طول القوس = ") + two_decimals(_length) +
                         QStringLiteral(" سم"),
                     QColor(ARC_LABEL));
}

void SurfacePlane::paint_value_card(QPainter& p, const QString& key, QPointF centre,
                                    double text_width, const QString& text,
                                    const QColor& color) {
    const QRectF box(centre.x() - text_width / 2, centre.y() - 12, text_width, 24);
    // The same rectangle that clear_spot tested for overlap, so the card painted, the space kept
    // free and the area that takes a press agree.
    const QRectF card = card_rect(centre, text_width);
    paint_card(p, card, 9, QColor("#111D35"), QColor("#38527A"), 1);
    paint_card(p, card.adjusted(1, 1, -1, -1), 8, Qt::transparent, color, 2);
    paint_text(p, box, text, board_font(this, 12, true), QColor("#F4F8FF"), Qt::AlignCenter,
               true);
    _label_rects.insert(key, card);
}

void SurfacePlane::paint_handle(QPainter& p, QPointF board, const QColor& color,
                                const QString& letter, Handle which) const {
    const QPointF c = to_pixel(board);
    QRadialGradient glow(c, 15);
    glow.setColorAt(0, with_alpha(color, 170));
    glow.setColorAt(1, with_alpha(color, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 15, 15);
    p.restore();
    paint_ringed_dot(p, c, 18, color, QColor(HANDLE_RING), 3);
    // The ring marks the handle under the pointer and stays on the one being dragged.
    if (_hover == which || _drag == which) {
        p.save();
        p.setPen(QPen(QColor(HOVER), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 11, 11);
        p.restore();
    }
    paint_text(p, QRectF(c.x() + 10, c.y() - 14, 90, 22), letter, board_font(this, 12, true),
               color, Qt::AlignLeft | Qt::AlignVCenter);
}

// The room the centre takes up, as the first obstacle for the value cards. Its letter part repeats
// the text box in paint_centre, so the two must be changed together.
QRectF SurfacePlane::centre_rect() const {
    if (!_center) return {};
    const QPointF c = to_pixel(*_center);
    // The handle's grab circle and the letter beside it.
    return QRectF(c.x() - HANDLE_R, c.y() - HANDLE_R, 2 * HANDLE_R, 2 * HANDLE_R)
        .united(QRectF(c.x() + 14, c.y() - 14, 46, 24));
}

// Needs a centre to be set, which paintEvent checks. The dots are painted from the largest to the
// smallest, since a later one covers what lies beneath.
void SurfacePlane::paint_centre(QPainter& p) const {
    const QPointF c = to_pixel(*_center);
    paint_halo(p, c, 20, QColor(ORIGIN), 136.0 / 255.0);
    paint_ringed_dot(p, c, 16, QColor(ORIGIN), QColor(ORIGIN_EDGE), 2);
    paint_ringed_dot(p, c, 6, QColor(HANDLE_RING), QColor(ORIGIN_EDGE), 2);
    if (_hover == Handle::O || _drag == Handle::O) {
        p.save();
        p.setPen(QPen(QColor(HOVER), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 12, 12);
        p.restore();
    }
    paint_text(p, QRectF(c.x() + 14, c.y() - 14, 46, 24), QStringLiteral("م"),
               board_font(this, 13, true), QColor(ORIGIN_EDGE), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace qirvano::geometry
