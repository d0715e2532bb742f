// What the geometry board tests share: pictures saved for looking at, mouse events sent
// straight to a board, and colour checks on a picture.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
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

// Types the text one key event per character, as a keyboard does; any script, blanks
// included (QTest::keyClicks knows only ASCII keys).
inline void type_text(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const int key = c == u' ' ? Qt::Key_Space : c.isDigit() && c.unicode() < 128
                                                        ? Qt::Key_0 + c.digitValue()
                                                        : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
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

}  // namespace geometry_test
