// What the geometry lesson tests share: pictures saved for looking at, mouse events sent
// straight to a board, colour checks on a picture and narration clips of known lengths.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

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

// A silent mono WAV file of the length in ms, in the folder; its path.
inline QString write_wav(const QString& dir, const QString& name, int ms) {
    const quint32 rate = 22050;
    const quint32 bytes = rate * 2 * static_cast<quint32>(ms) / 1000;
    QByteArray data("RIFF");
    auto u32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    data.append("data");
    u32(bytes);
    data.append(QByteArray(static_cast<int>(bytes), '\0'));
    QFile f(dir + u'/' + name);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
    return f.fileName();
}

}  // namespace geometry_test
