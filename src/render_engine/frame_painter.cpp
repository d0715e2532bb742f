/*
 * Turns a scene and a moment into a picture. The constructor gathers the times at which objects
 * appear, vanish, or start or end a segment, and these cut the timeline into epochs. For each
 * request frame_at finds the epoch, repaints the cached layer of resting objects only if the epoch
 * has changed, then paints the moving objects over a copy of it. Text is filled glyph by glyph
 * while it is being written on, and outlines are stroked along their perimeter.
 */
#include "render_engine/frame_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "render_engine/board_tables.h"

namespace qirvano::render_engine {

// Format_RGB32 keeps its bytes in blue, green, red, alpha order only on little-endian
// machines; the encoder is told "bgra".
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "frames are handed over as BGRA bytes");

// Rounds up, so a started frame counts: 1500000 µs at 30 fps gives 45 frames, 1 µs more gives 46.
// A scene of no length still gets one frame.
qint64 frame_count(Micros duration, int fps) {
    if (fps <= 0) return 0;
    const qint64 frames = (duration * fps + 999999) / 1000000;
    return std::max<qint64>(1, frames);
}

double glyph_reveal(double reveal, int order, int count) {
    if (reveal >= 1.0) return 1.0;
    if (reveal <= 0.0 || count <= 0) return 0.0;
    // Each glyph takes a share of the time, a few glyphs are under way at once.
    const double share = std::clamp(3.0 / count, 0.05, 1.0);
    // The starts are spread so that the last glyph ends exactly at reveal 1. With 10 glyphs the
    // share is 0.3 and the last starts at 0.7; up to three glyphs have share 1 and all start
    // together. A single glyph would divide by zero here.
    const double start = count > 1 ? order * (1.0 - share) / (count - 1) : 0.0;
    return std::clamp((reveal - start) / share, 0.0, 1.0);
}

// The scene is held by reference and must outlive the painter.
FramePainter::FramePainter(const Scene& scene, QSize size, QColor background)
    : scene_(scene), size_(size), background_(background), ppu_(size.height() / FRAME_HEIGHT) {
    for (const SceneObject& o : scene.objects()) {
        events_.push_back(static_cast<double>(o.shown));
        events_.push_back(static_cast<double>(o.hidden));
        for (const Segment& s : o.segments) {
            events_.push_back(static_cast<double>(s.begin));
            events_.push_back(static_cast<double>(s.end));
        }
    }
    std::sort(events_.begin(), events_.end());
    events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
}

// The scene's origin is the middle of the frame and its y axis points up, so y is negated: (0, 0)
// lands on (960, 540) at 1920 x 1080.
QPointF FramePainter::to_pixels(QPointF point) const {
    return QPointF(size_.width() / 2.0 + point.x() * ppu_, size_.height() / 2.0 - point.y() * ppu_);
}

QImage FramePainter::frame_at(double t_us) {
    // Between two events the same objects rest in the same poses, so one layer serves.
    const qsizetype epoch =
        std::upper_bound(events_.begin(), events_.end(), t_us) - events_.begin();
    std::vector<std::pair<const SceneObject*, Pose>> moving;
    if (epoch != layer_epoch_) {
        // layer_epoch_ starts at -1, which no index equals, so the first call always paints the
        // layer.
        layer_ = QImage(size_, QImage::Format_RGB32);
        layer_.fill(background_);
        QPainter p(&layer_);
        p.setRenderHint(QPainter::Antialiasing);
        for (const SceneObject& o : scene_.objects()) {
            if (!o.visible_at(t_us)) continue;
            bool in_motion = false;
            const Pose pose = o.pose_at(t_us, &in_motion);
            if (!in_motion) paint(p, o, pose);
        }
        layer_epoch_ = epoch;
    }
    for (const SceneObject& o : scene_.objects()) {
        if (!o.visible_at(t_us)) continue;
        bool in_motion = false;
        const Pose pose = o.pose_at(t_us, &in_motion);
        if (in_motion) moving.emplace_back(&o, pose);
    }
    if (moving.empty()) return layer_;
    QImage frame = layer_.copy();
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving objects land above all resting ones, whatever their order in the scene.
    for (const auto& [object, pose] : moving) paint(p, *object, pose);
    return frame;
}

void FramePainter::paint(QPainter& p, const SceneObject& o, const Pose& pose) const {
    if (pose.opacity <= 0.0 || pose.reveal <= 0.0) return;
    if (o.outline) {
        paint_outline(p, o, pose);
        return;
    }
    if (o.shape.glyphs.empty()) return;
    p.save();
    const QPointF at = to_pixels(pose.centre);
    p.translate(at);
    p.scale(pose.sx * ppu_, pose.sy * ppu_);
    p.setPen(Qt::NoPen);
    QBrush brush(o.colour);
    if (o.colour_to != o.colour) {
        // Spans the whole text's box, so glyphs filled one by one still share a single gradient.
        QLinearGradient gradient(o.shape.box.left(), 0.0, o.shape.box.right(), 0.0);
        gradient.setColorAt(0.0, o.colour);
        gradient.setColorAt(1.0, o.colour_to);
        brush = QBrush(gradient);
    }
    if (pose.reveal >= 1.0) {
        p.setOpacity(pose.opacity);
        p.fillPath(o.shape.whole, brush);
    } else {
        const int count = static_cast<int>(o.shape.glyphs.size());
        for (const Glyph& g : o.shape.glyphs) {
            const double a = glyph_reveal(pose.reveal, g.order, count);
            if (a <= 0.0) continue;
            p.setOpacity(pose.opacity * a);
            p.fillPath(g.path, brush);
        }
    }
    p.restore();
}

void FramePainter::paint_outline(QPainter& p, const SceneObject& o, const Pose& pose) const {
    // Drawn on clockwise from the top left corner.
    const QRectF r = o.outline_rect;
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                               r.topLeft()};
    const double perimeter = 2.0 * (r.width() + r.height());
    double left = std::clamp(pose.reveal, 0.0, 1.0) * perimeter;
    QPainterPath path(corners[0]);
    // Spends the revealed length edge by edge: a 4 by 2 rectangle at reveal 0.5 has 6 to draw, the
    // top edge and then the right one.
    for (int i = 0; i < 4 && left > 0.0; ++i) {
        const QPointF a = corners[i];
        const QPointF b = corners[i + 1];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double part = std::min(left, length);
        path.lineTo(length > 0 ? a + (b - a) * (part / length) : b);
        left -= part;
    }
    p.save();
    p.translate(to_pixels(pose.centre));
    p.scale(pose.sx * ppu_, pose.sy * ppu_);
    p.setOpacity(pose.opacity);
    // The width is in scene units, as the painter is already scaled.
    QPen pen(o.colour, o.line_width);
    pen.setJoinStyle(Qt::MiterJoin);
    // The path returns to its first corner without being closed, so no join forms there; the
    // square caps fill that corner.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

}  // namespace qirvano::render_engine
