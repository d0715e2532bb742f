// What the angle sketch does at each explanation card, as plain data: how its ray moves, the
// accent colour of the card, the arcs and badges it draws and which captions it shows. The
// sketch widget only paints these; the tables are tested without it.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::trig_ratios {

enum class SketchKind { None, Angle, Ratio };

// The lesson the sketch draws: the typed angle, its principal angle and (ratio lessons) its
// reference angle; the active card's index (-1 before the first, the card count at the end).
struct SketchLesson {
    SketchKind kind = SketchKind::None;
    int stage = -1;
    double given = 0.0;
    double basic = 0.0;
    double reference = 0.0;
};

// 0 below 90, 180 below 270, 360 otherwise: the axis a ratio lesson turns to first.
double primary_angle(double basic);
// The multiple of 180 nearest to the angle (ties away from zero): the horizontal axis a
// negative angle's reference angle is measured from.
double nearest_half_turn(double degrees);

// How the ray moves when a card becomes active.
struct RayMove {
    enum Kind { Keep, Sweep, Place };
    Kind kind = Keep;
    double target = 0.0;
    int ms = 0;
    bool operator==(const RayMove&) const = default;
};
RayMove reveal_move(const SketchLesson& lesson, int stage);

// The accent colour of a card index: the card and the path drawn for it share it.
QString step_color(const SketchLesson& lesson, int stage);

// One arc: radius = scale * R + offset, from one angle to another (either way round), in its
// colour; a labelled arc carries a badge with its label.
struct SketchArc {
    double scale = 0.0;
    double offset = 0.0;
    double from = 0.0;
    double to = 0.0;
    QString colour;
    QString label;  // empty: a plain arc
    bool operator==(const SketchArc&) const = default;
};
// The arcs of the lesson at its stage with the ray where it stands, plain arcs first.
QList<SketchArc> sketch_arcs(const SketchLesson& lesson, double ray);
// The arc drawn under the ray (angle lessons) or over it (ratio lessons).
bool arcs_under_ray(const SketchLesson& lesson);
// The points of an arc's polyline: one segment per 2 degrees, at least 2, and never more than
// one turn (a longer arc paints as one turn: every point of the circle is on it already).
int arc_segments(double from, double to);
double painted_arc_end(double from, double to);

// The texts the sketch shows at its stage; empty when hidden.
struct SketchCaptions {
    QString banner;     // a whole turn completed
    QString principal;  // "الزاوية الأساسية = …°"
    QString theta;      // "θ = …°" beside the dashed reference line
    bool dashed_to_180 = false;  // the dashed line points to 180 (else to 0)
    QString ray;        // "قيمة الشعاع: …°", always
};
SketchCaptions sketch_captions(const SketchLesson& lesson, double ray);

}  // namespace qirvano::trig_ratios
