// Draws a scene's frames: objects at rest are painted once into a cached layer over the
// background, and only the objects that move are painted again for each frame.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <vector>

#include "render_engine/scene.h"

namespace qirvano::render_engine {

// Frames of a scene with this many frames a second: frame k shows the moment k ÷ fps.
qint64 frame_count(Micros duration, int fps);
inline double frame_time_us(qint64 frame, int fps) { return frame * 1e6 / fps; }

// How much of one glyph a write-on has shown at a reveal of the whole text (0 to 1); the
// glyphs start one after another in reading order and overlap a little.
double glyph_reveal(double reveal, int order, int count);

class FramePainter {
public:
    FramePainter(const Scene& scene, QSize size, QColor background);

    // The picture at a moment, 32 bits a pixel with the bytes in blue, green, red, alpha
    // order. While nothing moves it shares the cached layer (no copy is made).
    QImage frame_at(double t_us);

    // Pixels per scene unit, and a scene point in pixels.
    double pixels_per_unit() const { return ppu_; }
    QPointF to_pixels(QPointF point) const;

private:
    void paint(QPainter& painter, const SceneObject& object, const Pose& pose) const;
    void paint_outline(QPainter& painter, const SceneObject& object, const Pose& pose) const;

    const Scene& scene_;
    QSize size_;
    QColor background_;
    double ppu_;
    std::vector<double> events_;  // every moment at which an object starts or stops moving
    qsizetype layer_epoch_ = -1;
    QImage layer_;
};

}  // namespace qirvano::render_engine
