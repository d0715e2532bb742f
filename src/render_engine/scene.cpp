/*
 * Records animations as timed pose segments on each object, so a moment can later be evaluated
 * without replaying the build. The begin_ calls queue start and end poses; play stamps the whole
 * queue with one time span, appends the segments and moves the clock to its end. Ids index
 * objects_, which is only appended to, so they stay valid. An object's pose runs ahead of
 * playback: it holds the last recorded target, and the next animation starts from it.
 */
#include "render_engine/scene.h"

#include <algorithm>
#include <cmath>

namespace qirvano::render_engine {

namespace {

// Longer than any plan could mean; keeps the microsecond count far from overflowing.
constexpr double LONGEST_SECONDS = 1e7;

// Smooth follows 3p² - 2p³, which starts and stops at zero speed: a quarter of the way through,
// progress is 0.15625, and at one half it is 0.5.
double eased(double progress, Ease ease) {
    const double p = std::clamp(progress, 0.0, 1.0);
    return ease == Ease::Linear ? p : p * p * (3.0 - 2.0 * p);
}

Pose between(const Pose& a, const Pose& b, double f) {
    auto mix = [f](double x, double y) { return x + (y - x) * f; };
    Pose p;
    p.centre = QPointF(mix(a.centre.x(), b.centre.x()), mix(a.centre.y(), b.centre.y()));
    p.sx = mix(a.sx, b.sx);
    p.sy = mix(a.sy, b.sy);
    p.opacity = mix(a.opacity, b.opacity);
    p.reveal = mix(a.reveal, b.reveal);
    return p;
}

}  // namespace

Micros to_micros(double seconds) {
    // NaN and infinities must go before the rounding, which has no meaningful integer for them.
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return std::llround(std::min(seconds, LONGEST_SECONDS) * 1e6);
}

Pose SceneObject::pose_at(double t_us, bool* moving) const {
    if (moving) *moving = false;
    if (segments.empty()) return pose;
    // Finds the first segment that begins after t_us, so the one before it is the latest begun.
    // The search relies on segments being sorted by begin.
    const auto after = std::upper_bound(
        segments.begin(), segments.end(), t_us,
        [](double t, const Segment& s) { return t < static_cast<double>(s.begin); });
    if (after == segments.begin()) return segments.front().from;
    const Segment& s = *(after - 1);
    // Holds the end pose through any gap before the next segment. It also catches zero-length
    // segments, so the division below never has a zero divisor.
    if (t_us >= static_cast<double>(s.end)) return s.to;
    if (moving) *moving = true;
    const double progress =
        (t_us - static_cast<double>(s.begin)) / static_cast<double>(s.end - s.begin);
    return between(s.from, s.to, eased(progress, s.ease));
}

Scene::Id Scene::add_text(TextShape shape, QColor colour, QColor colour_to, const QString& role) {
    SceneObject o;
    o.role = role;
    o.shape = std::move(shape);
    o.colour = colour;
    o.colour_to = colour_to;
    objects_.push_back(std::move(o));
    return static_cast<Id>(objects_.size() - 1);
}

Scene::Id Scene::add_outline(QRectF rect, QColor colour, double line_width, const QString& role) {
    SceneObject o;
    o.role = role;
    o.outline = true;
    // The shape is kept around the origin and its position goes into the pose, so scaling
    // stretches it about its own centre.
    o.outline_rect = rect.translated(-rect.center());
    o.pose.centre = QPointF(rect.center().x(), rect.center().y());
    o.colour = colour;
    o.colour_to = colour;
    o.line_width = line_width;
    objects_.push_back(std::move(o));
    return static_cast<Id>(objects_.size() - 1);
}

void Scene::place(Id id, QPointF centre) { objects_[id].pose.centre = centre; }

void Scene::set_scale(Id id, double scale) {
    objects_[id].pose.sx = scale;
    objects_[id].pose.sy = scale;
}

QRectF Scene::box(Id id) const {
    const SceneObject& o = objects_[id];
    const QRectF local = o.local_box();
    const QPointF c = o.pose.centre;
    // Local boxes have y down and the scene has y up, so the edges swap: with centre y 2, scale 1
    // and local y from -1 to 0.5, the result spans 1.5 to 3. Its top() is therefore the lower edge
    // on screen.
    return QRectF(QPointF(c.x() + local.left() * o.pose.sx, c.y() - local.bottom() * o.pose.sy),
                  QPointF(c.x() + local.right() * o.pose.sx, c.y() - local.top() * o.pose.sy));
}

Scene::Id Scene::find(const QString& role) const {
    for (auto i = static_cast<Id>(objects_.size()) - 1; i >= 0; --i)
        if (objects_[i].role == role) return i;
    return -1;
}

// The object's present pose is the target, so it must be placed and scaled before this call.
void Scene::begin_show(Id id, const Pose& from) {
    pending_.push_back({id, from, objects_[id].pose, true, false});
}

void Scene::begin_change(Id id, const Pose& to) {
    pending_.push_back({id, objects_[id].pose, to, false, false});
    objects_[id].pose = to;
}

void Scene::begin_hide(Id id, const Pose& to) {
    pending_.push_back({id, objects_[id].pose, to, false, true});
    objects_[id].pose = to;
}

void Scene::play(double seconds, Ease ease) {
    const Micros end = clock_ + to_micros(seconds);
    for (const Pending& p : pending_) {
        SceneObject& o = objects_[p.id];
        o.segments.push_back({clock_, end, p.from, p.to, ease});
        // A repeated show keeps the earliest time, while a hide takes effect only once its
        // animation has ended.
        if (p.show) o.shown = std::min(o.shown, clock_);
        if (p.hide) o.hidden = end;
        o.pose = p.to;
    }
    pending_.clear();
    clock_ = end;
}

void Scene::write(Id id, double seconds) {
    Pose from = objects_[id].pose;
    from.reveal = 0.0;
    begin_show(id, from);
    play(seconds, Ease::Linear);
}

void Scene::draw_on(Id id, double seconds) {
    Pose from = objects_[id].pose;
    from.reveal = 0.0;
    begin_show(id, from);
    play(seconds, Ease::Smooth);
}

void Scene::fade_in(Id id, double seconds, QPointF shift) {
    Pose from = objects_[id].pose;
    // With y up, a shift of (0, 0.1) starts the object 0.1 below its place and lets it rise.
    from.centre -= shift;
    from.opacity = 0.0;
    begin_show(id, from);
    play(seconds);
}

void Scene::fade_out(Id id, double seconds) {
    Pose to = objects_[id].pose;
    to.opacity = 0.0;
    begin_hide(id, to);
    play(seconds);
}

void Scene::move_scale(Id id, QPointF centre, double factor, double seconds) {
    Pose to = objects_[id].pose;
    to.centre = centre;
    to.sx *= factor;
    to.sy *= factor;
    begin_change(id, to);
    play(seconds);
}

void Scene::scale_by(Id id, double factor, double seconds) {
    move_scale(id, objects_[id].pose.centre, factor, seconds);
}

void Scene::morph(Id from, Id to, double seconds) {
    const QRectF a = box(from);
    const QRectF b = box(to);
    // An empty text has no box to stretch over: it only fades.
    const double rx = a.width() > 0 && b.width() > 0 ? b.width() / a.width() : 1.0;
    const double ry = a.height() > 0 && b.height() > 0 ? b.height() / a.height() : 1.0;

    // Both end poses are worked out before begin_hide, which overwrites the pose that arriving
    // reads. For widths 4 and 2, rx is 0.5: the old object shrinks to half while the new one
    // starts at double width.
    Pose leaving = objects_[from].pose;
    leaving.centre = objects_[to].pose.centre;
    leaving.sx *= rx;
    leaving.sy *= ry;
    leaving.opacity = 0.0;
    Pose arriving = objects_[to].pose;
    arriving.centre = objects_[from].pose.centre;
    arriving.sx /= rx;
    arriving.sy /= ry;
    arriving.opacity = 0.0;

    begin_hide(from, leaving);
    begin_show(to, arriving);
    play(seconds);
}

void Scene::wait(double seconds) { clock_ += to_micros(seconds); }

}  // namespace qirvano::render_engine
