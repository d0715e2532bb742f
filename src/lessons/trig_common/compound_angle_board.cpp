// Painting and revealing the compound angle board.
#include "lessons/trig_common/compound_angle_board.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "lessons/trig_common/circle_geometry.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_common/trig_format.h"
#include "utils/math_text.h"

namespace qirvano::trig {

// Joins the name, both angles and the sign, so "sin", 60, "+" and 30 give "sin(60 + 30)". The
// resulting angle is left to its ray label.
QString compound_board_title(const CompoundBoardRecord& r) {
    return r.name + QStringLiteral("(") + math_text::shown_number(r.a) + QStringLiteral(" ") +
           r.sign + QStringLiteral(" ") + math_text::shown_number(r.b) + QStringLiteral(")");
}

QString compound_ray_label(const QString& letter, double degrees) {
    return letter + QStringLiteral(" = ") + math_text::shown_number(degrees) + QStringLiteral("°");
}

// The stage counts the rays already shown, so the caption names the one about to appear: stage 0
// announces the first ray while none is drawn. Stage 3 has nothing left to announce and gives an
// empty string.
QString compound_stage_caption(int stage) {
    switch (stage) {
        case 0:
            return QStringLiteral("نوضح الزاوية أ");
        case 1:
            return QStringLiteral("نوضح الزاوية ب");
        case 2:
            return QStringLiteral("نوضح الزاوية الناتجة");
        default:
            return QString();
    }
}

CompoundAngleBoard::CompoundAngleBoard(QWidget* parent) : QWidget(parent) {
    setMinimumSize(430, 350);
    _reveal_timer = new QTimer(this);
    // Each timeout reveals one ray and _advance_reveal starts the timer again, which lets the
    // first wait differ from the later ones.
    _reveal_timer->setSingleShot(true);
    connect(_reveal_timer, &QTimer::timeout, this, &CompoundAngleBoard::_advance_reveal);
}

// Keeps a copy of the record and begins the reveal again from no rays, even when an earlier reveal
// is still under way.
void CompoundAngleBoard::set_data(const CompoundBoardRecord& record) {
    _data = record;
    _reveal_timer->stop();
    _reveal_stage = 0;
    _reveal_timer->start(FIRST_RAY_MS);
    update();
}

// The overload without a record empties the board: the pending reveal is cancelled and paintEvent
// shows the hint in place of the rays.
void CompoundAngleBoard::set_data() {
    _data.reset();
    _reveal_timer->stop();
    _reveal_stage = 0;
    update();
}

void CompoundAngleBoard::_advance_reveal() {
    if (!_data) return;
    _reveal_stage = std::min(_reveal_stage + 1, 3);
    update();
    // Stages run 0, 1, 2, 3, and the timer is not started again at 3, so a finished board stays
    // still until new data comes.
    if (_reveal_stage < 3) _reveal_timer->start(NEXT_RAY_MS);
}

void CompoundAngleBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::RightToLeft);
    const double w = width();
    const double h = height();
    p.fillRect(rect(), QColor("#0A1225"));
    p.setPen(QPen(QColor("#2E3A4F"), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, w - 3, h - 3), 14, 14);

    // The centre lies 15 px below the middle, which leaves more room for the title above the
    // circle.
    const QPointF c(w / 2, h / 2 + 15);
    const double r = 0.3 * std::min(w, h);
    p.setPen(QPen(QColor("#4F8CFF"), 3));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor("#5F7B9C"), 2));
    p.drawLine(QPointF(int(c.x() - r - 28), int(c.y())), QPointF(int(c.x() + r + 28), int(c.y())));
    p.drawLine(QPointF(int(c.x()), int(c.y() - r - 28)), QPointF(int(c.x()), int(c.y() + r + 28)));

    if (!_data) {
        p.setPen(QColor("#8FA3BD"));
        p.setFont(board_font(14, false));
        // Beside the circle, never across its axes.
        const double below = c.y() + r + 32;
        // The hint goes below the circle if at least 26 px remain there, otherwise above it. At
        // 430 by 350 the centre is at y 190 and the radius is 105, so below is 327 and only 15 px
        // remain; the hint then takes a 45 px band at the top.
        const QRectF hint = h - below - 8 >= 26 ? QRectF(8, below, w - 16, h - below - 8)
                                                : QRectF(8, 8, w - 16, std::max(26.0, c.y() - r - 40));
        p.drawText(hint, Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("اكتب زاويتين لرؤية التركيب على الدائرة"));
        return;
    }

    struct Ray {
        double degrees;
        const char* colour;
        QString letter;
        // The lowest reveal stage at which the ray is drawn; it stays visible at later stages.
        int stage;
    };
    // The third angle is taken from the record as given, not computed here from a, b and the sign.
    // Rays are painted in this order, so a later one covers an earlier one where they coincide.
    const Ray rays[] = {
        {_data->a, "#FFD54F", QStringLiteral("أ"), 1},
        {_data->b, "#B39DDB", QStringLiteral("ب"), 2},
        // The sum's or the difference's own sign: "أ ± ب" would name both.
        {_data->angle, "#69F0AE",
         _data->sign == QStringLiteral("+") ? QStringLiteral("أ + ب") : QStringLiteral("أ − ب"), 3},
    };
    p.setFont(board_font(12, true));
    for (const Ray& ray : rays) {
        if (_reveal_stage < ray.stage) continue;
        const QColor colour(ray.colour);
        // Beyond a turn or below 0 the ray stands where the remainder lies.
        const QPointF end = point_on_circle(c, r, reduce_degrees(ray.degrees));
        p.setPen(QPen(colour, 4));
        p.drawLine(c, end);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(end, 6, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(colour);
        // The label reads right to left (its letter first, on the right) and stands to the
        // right of the ray's end, its baseline 8 px above it.
        const QString label = numbers_left_to_right(compound_ray_label(ray.letter, ray.degrees));
        const QFontMetricsF fm(p.font());
        const QRectF box(end.x() + 8, end.y() - 8 - fm.ascent(), fm.horizontalAdvance(label) + 2,
                         fm.height());
        // The painter's right-to-left direction would mirror a plain AlignLeft; AlignAbsolute
        // keeps the text at the box's left edge, next to the ray's end.
        p.drawText(box, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop, label);
    }

    if (_reveal_stage < 3) {
        p.setPen(QColor("#8FA3BD"));
        p.setFont(board_font(11, true));
        p.drawText(QRectF(12, h - 42, w - 24, 26), Qt::AlignCenter,
                   compound_stage_caption(_reveal_stage));
    }
    // Drawn after the rays, so the title stays on top where a ray or label reaches it, and it is
    // shown from stage 0 on.
    p.setPen(QColor("#DCE7F7"));
    p.setFont(board_font(16, true));
    p.drawText(QRectF(14, 30, w - 28, 28), Qt::AlignCenter,
               numbers_left_to_right(compound_board_title(*_data)));
}

}  // namespace qirvano::trig
