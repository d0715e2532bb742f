// The angle sketch's tables: ray moves, card colours, arcs and captions by lesson and stage.
#include "lessons/trig_ratios/sketch_plan.h"

#include <cmath>

#include "lessons/trig_ratios/ratio_tables.h"

namespace qirvano::trig_ratios {

namespace {

// Turns a SketchLesson and a card index, or the ray's present angle, into plain values for
// painting: a ray move, a colour, arcs and captions. Nothing here keeps state, so the result
// depends on the arguments alone. The functions split lessons along similar lines (a full turn or
// more, a negative angle, a ratio) and number their stages alike, so the move made at a stage fits
// the arc and colour given for it. A changed stage threshold in one function has to be matched in
// the others.
const QString BLUE = QStringLiteral("#4F8CFF");
const QString GOLD = QStringLiteral("#FFD54F");
const QString GREEN = QStringLiteral("#69F0AE");
const QString RED = QStringLiteral("#FF5D73");
const QString CYAN = QStringLiteral("#4DD0E1");

QString degrees_label(double v) { return _number(v) + QStringLiteral("°"); }

SketchArc plain(double offset, double from, double to, const QString& colour) {
    return {1.0, offset, from, to, colour, QString()};
}

SketchArc labelled(double scale, double from, double to, const QString& colour,
                   const QString& label) {
    return {scale, 0.0, from, to, colour, label};
}

// True when the ray turns to 180 or 360 first and to the angle afterwards, which needs basic to be
// 90 or more.
bool ratio_with_turn(const SketchLesson& l) {
    return l.kind == SketchKind::Ratio && l.given >= 0 && primary_angle(l.basic) != 0;
}

}  // namespace

// Expects a principal angle in [0, 360). The gap between the result and basic is then the
// reference angle: 210 gives 180 and a gap of 30, 300 gives 360 and a gap of 60.
double primary_angle(double basic) {
    if (basic < 90) return 0;
    if (basic < 270) return 180;
    return 360;
}

double nearest_half_turn(double degrees) {
    const double m = 180.0 * std::round(degrees / 180.0);
    // For -70 the rounding yields -0.0, which compares equal to zero and is returned as a plain
    // 0.0.
    return m == 0.0 ? 0.0 : m;
}

// Targets are absolute angles, not increments: 420 sweeps to 360 and then to 420. A stage without
// a move of its own returns Keep.
RayMove reveal_move(const SketchLesson& l, int stage) {
    switch (l.kind) {
        case SketchKind::None:
            return {};
        case SketchKind::Angle:
            if (l.given >= 360) {
                if (stage == 1) return {RayMove::Sweep, 360, 3200};
                if (stage == 2) return {RayMove::Sweep, l.given, 1700};
            } else if (l.given >= 0) {
                if (stage >= 1) return {RayMove::Sweep, l.given, 1800};
            } else {
                if (stage == 1) return {RayMove::Sweep, l.given, 1700};
                // -70 and 290 share a terminal ray, so the ray is put at basic without a sweep.
                if (stage == 2) return {RayMove::Place, l.basic, 0};
            }
            return {};
        case SketchKind::Ratio: {
            if (l.given < 0) {
                if (stage == 1) return {RayMove::Sweep, l.given, 2600};
                // On to the horizontal axis nearest the ray, where its reference angle ends
                // (-70 turns back to 0, -160 on to -180).
                if (stage == 2) return {RayMove::Sweep, nearest_half_turn(l.given), 1700};
                return {};
            }
            const double primary = primary_angle(l.basic);
            // With basic 210 the ray goes to 180 here and on to 210 at stage 2; with 300 it goes
            // to 360 and then back by 60; with 40 it goes straight there and stage 2 has no move.
            if (stage == 1) return {RayMove::Sweep, primary == 0 ? l.basic : primary, 2600};
            if (stage == 2 && primary != 0) return {RayMove::Sweep, l.basic, 1700};
            return {};
        }
    }
    return {};
}

QString step_color(const SketchLesson& l, int stage) {
    if (l.kind == SketchKind::Angle && l.given >= 360) {
        if (stage == 1) return BLUE;
        if (stage == 2) return GOLD;
        return GREEN;
    }
    if (l.kind == SketchKind::Angle && l.given < 0) {
        if (stage == 1) return RED;
        if (stage == 2) return CYAN;
        return GREEN;
    }
    if (l.kind == SketchKind::Ratio && l.given < 0) {
        if (stage == 1) return RED;
        if (stage == 2) return GOLD;
        // Cyan begins at the stage where sketch_captions first shows the principal angle and θ: 4
        // for a negative angle, 5 for the others.
        if (stage >= 4) return CYAN;
        return BLUE;
    }
    if (l.kind == SketchKind::Ratio) {
        if (stage == 1) return BLUE;
        if (stage == 2) return GOLD;
        if (stage >= 5) return CYAN;
        return BLUE;
    }
    return BLUE;
}

QList<SketchArc> sketch_arcs(const SketchLesson& l, double ray) {
    const int s = l.stage;
    if (s < 1) return {};
    if (l.kind == SketchKind::Angle && l.given >= 360) {
        if (s == 1)
            return {plain(8, 0, ray, BLUE), labelled(0.56, 0, ray, BLUE, QStringLiteral("360°"))};
        // The first turn is now fixed at 360 and only the second arc follows the ray; for 420 its
        // badge reads 60° from the start of the sweep.
        return {plain(8, 0, 360, BLUE), plain(15, 360, ray, GOLD),
                labelled(0.56, 0, 360, BLUE, QStringLiteral("360°")),
                labelled(0.74, 360, ray, GOLD, degrees_label(l.given - 360))};
    }
    if (l.kind == SketchKind::Angle && l.given < 0) {
        if (s == 1) return {plain(8, 0, ray, RED), labelled(0.6, 0, ray, RED, degrees_label(l.given))};
        return {plain(8, 0, l.given, RED), plain(15, 0, l.basic, CYAN),
                labelled(0.58, 0, l.given, RED, degrees_label(l.given)),
                labelled(0.77, 0, l.basic, CYAN, degrees_label(l.basic))};
    }
    if (l.kind == SketchKind::Ratio && l.given < 0) {
        const QString given = degrees_label(std::fabs(l.given));
        if (s == 1) return {plain(8, 0, ray, RED), labelled(0.57, 0, ray, RED, given)};
        // This badge is measured to the moving ray, so it grows during the sweep: for -160 it
        // reaches 20° when the ray stops at -180.
        return {plain(8, 0, l.given, RED), plain(15, l.given, ray, GOLD),
                labelled(0.57, 0, l.given, RED, given),
                labelled(0.76, l.given, ray, GOLD, degrees_label(std::fabs(ray - l.given)))};
    }
    if (ratio_with_turn(l)) {
        const double primary = primary_angle(l.basic);
        const QString first = degrees_label(primary);
        if (s == 1) return {plain(8, 0, ray, BLUE), labelled(0.57, 0, ray, BLUE, first)};
        return {plain(8, 0, primary, BLUE), plain(15, primary, ray, GOLD),
                labelled(0.57, 0, primary, BLUE, first),
                labelled(0.76, primary, ray, GOLD, degrees_label(std::fabs(l.basic - primary)))};
    }
    return {};
}

bool arcs_under_ray(const SketchLesson& l) { return l.kind == SketchKind::Angle; }

double painted_arc_end(double from, double to) {
    // The direction is kept when a long arc is cut: 0 to 800 ends at 360, 0 to -800 at -360.
    if (std::fabs(to - from) <= 360.0) return to;
    return to > from ? from + 360.0 : from - 360.0;
}

int arc_segments(double from, double to) {
    // Measuring the cut arc keeps the count between 2 and 180: a span of 90 gives 45, a span of 3
    // gives 1 and is raised to 2.
    const double span = std::fabs(painted_arc_end(from, to) - from);
    return std::max(2, static_cast<int>(std::floor(span / 2.0)));
}

SketchCaptions sketch_captions(const SketchLesson& l, double ray) {
    SketchCaptions c;
    const int s = l.stage;
    if (l.kind == SketchKind::Angle) {
        if (s >= 2 && std::fabs(l.given) >= 360)
            c.banner = QStringLiteral("اكتملت دورة 360° (") +
                       (l.given > 0 ? QStringLiteral("عكس عقارب الساعة")
                                    : QStringLiteral("مع عقارب الساعة")) +
                       QStringLiteral(")");
        // 420 gets this caption from stage 4, 165 and -70 from stage 3.
        if (s >= (l.given >= 360 ? 4 : 3))
            c.principal = QStringLiteral("الزاوية الأساسية = ") + degrees_label(l.basic);
    } else if (l.kind == SketchKind::Ratio) {
        if (s >= (l.given < 0 ? 4 : 5)) {
            c.principal = QStringLiteral("الزاوية الأساسية = ") + degrees_label(l.basic);
            c.theta = QStringLiteral("θ = ") + degrees_label(l.reference);
            // θ is measured from the nearer side of the horizontal axis: 210 dashes to 180, 300 to
            // 0.
            c.dashed_to_180 = !(l.basic <= 90 || l.basic >= 270);
        }
    }
    c.ray = QStringLiteral("قيمة الشعاع: ") + degrees_label(ray);
    return c;
}

}  // namespace qirvano::trig_ratios
