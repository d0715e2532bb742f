// A small animation scene: text objects and outlines on one clock, with the animations the
// solution board plays (write-on, draw-on, fade in and out, move and scale, morph) and waits.
// Building a scene only records what happens when; FramePainter draws it.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "render_engine/text_shape.h"

namespace qirvano::render_engine {

// The scene clock counts whole microseconds, so that sums of the plan's durations are exact.
using Micros = std::int64_t;
// Seconds as microseconds; a negative or not finite time counts as 0.
Micros to_micros(double seconds);
inline double to_seconds(Micros us) { return static_cast<double>(us) / 1e6; }

// Where and how an object stands at one moment. Scene units, y up.
struct Pose {
    QPointF centre;
    double sx = 1.0;
    double sy = 1.0;
    double opacity = 1.0;
    double reveal = 1.0;  // how much of a write-on or draw-on has happened, 0 to 1
};

enum class Ease { Linear, Smooth };

struct Segment {
    Micros begin = 0;
    Micros end = 0;
    Pose from;
    Pose to;
    Ease ease = Ease::Smooth;
};

struct SceneObject {
    QString role;  // what the board uses it for ("title", "preview", "row 2 badge", ...)
    TextShape shape;
    QColor colour;         // the one colour, or the gradient's left end
    QColor colour_to;      // the gradient's right end (the same colour: no gradient)
    bool outline = false;  // a rectangle drawn as a line instead of a text
    QRectF outline_rect;   // around the origin, scene units
    double line_width = 0.0;
    Micros shown = std::numeric_limits<Micros>::max();
    Micros hidden = std::numeric_limits<Micros>::max();
    std::vector<Segment> segments;  // in time order, never overlapping
    Pose pose;                      // the pose at the end of everything recorded so far

    bool visible_at(double t_us) const { return t_us >= shown && t_us < hidden; }
    // The pose at a moment; `moving` tells whether an animation is under way then.
    Pose pose_at(double t_us, bool* moving = nullptr) const;
    // The outline box of the object's own shape (before its pose).
    QRectF local_box() const { return outline ? outline_rect : shape.box; }
};

class Scene {
public:
    using Id = int;

    // Objects join the scene off screen; an animation that shows them puts them on.
    Id add_text(TextShape shape, QColor colour, QColor colour_to, const QString& role);
    Id add_outline(QRectF rect, QColor colour, double line_width, const QString& role);

    // Moves or scales an object before it is shown, without animation.
    void place(Id id, QPointF centre);
    void set_scale(Id id, double scale);

    // The object's box in scene units (y up) at its latest pose.
    QRectF box(Id id) const;
    QPointF centre(Id id) const { return objects_[id].pose.centre; }
    double scale(Id id) const { return objects_[id].pose.sx; }

    // Each of these plays its animation from the clock and moves the clock past it.
    void write(Id id, double seconds);
    void draw_on(Id id, double seconds);
    void fade_in(Id id, double seconds, QPointF shift);
    void fade_out(Id id, double seconds);
    void move_scale(Id id, QPointF centre, double factor, double seconds);
    void scale_by(Id id, double factor, double seconds);
    // The first object turns into the second one (already placed) over the run time: the
    // two cross-fade while each moves and stretches over the other's box.
    void morph(Id from, Id to, double seconds);
    void wait(double seconds);

    // Animations that run side by side: begin each one, then play them together.
    void begin_change(Id id, const Pose& to);
    void begin_hide(Id id, const Pose& to);
    void play(double seconds, Ease ease = Ease::Smooth);
    // Forgets animations begun but not played (a command that failed half way).
    void drop_unplayed() { pending_.clear(); }

    Micros clock() const { return clock_; }
    const std::vector<SceneObject>& objects() const { return objects_; }
    const SceneObject& object(Id id) const { return objects_[id]; }
    void set_role(Id id, const QString& role) { objects_[id].role = role; }
    // The last object of a role, or -1.
    Id find(const QString& role) const;

private:
    struct Pending {
        Id id;
        Pose from;
        Pose to;
        bool show;
        bool hide;
    };
    void begin_show(Id id, const Pose& from);

    std::vector<SceneObject> objects_;
    std::vector<Pending> pending_;
    Micros clock_ = 0;
};

}  // namespace qirvano::render_engine
