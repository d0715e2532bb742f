// What the geometry lesson tests share: pictures saved for looking at, mouse events sent
// straight to a board, colour checks on a picture and narration clips of known lengths.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "support/wav_files.h"

namespace geometry_test {

// Pictures land beside the test program in screens/.
inline QString screens_dir() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(dir);
    return dir;
}

inline QImage shot(QWidget* widget, const QString& name) {
    QCoreApplication::processEvents();  // pending layout requests first
    const QImage image = widget->grab().toImage();
    image.save(screens_dir() + u'/' + name + QStringLiteral(".png"));
    return image;
}

// A mouse move with the given buttons held, delivered as the window system would.
inline void move_to(QWidget* widget, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void drag(QWidget* widget, QPointF from, QPointF to, int steps = 4) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= steps; ++i)
        move_to(widget, from + (to - from) * i / steps, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

// Whether a pixel of the picture is close to the colour (each channel within tolerance).
inline bool near_colour(const QImage& image, QPointF at, const QColor& colour,
                        int tolerance = 40) {
    const QColor c = image.pixelColor(at.toPoint());
    return std::abs(c.red() - colour.red()) <= tolerance &&
           std::abs(c.green() - colour.green()) <= tolerance &&
           std::abs(c.blue() - colour.blue()) <= tolerance;
}

// Whether any pixel of the rectangle is close to the colour.
inline bool holds_colour(const QImage& image, const QRect& area, const QColor& colour,
                         int tolerance = 40) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (near_colour(image, QPointF(x, y), colour, tolerance)) return true;
    return false;
}

// A silent WAV clip of the length in ms, in the folder; its path.
inline QString write_wav(const QString& dir, const QString& name, int ms) {
    return qirvano::test_support::write_silent_wav(dir + u'/' + name, ms);
}

}  // namespace geometry_test
