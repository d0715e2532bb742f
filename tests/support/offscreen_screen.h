// Gives the offscreen platform a screen of the size QIRVANO_SCREEN names ("1366x768"), so a
// test sees a window as the lesson host lays it out on such a screen. Make it before the
// application object and keep it while the application lives: the platform reads its
// configuration file at start, one file of this process's own.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace qirvano::test_support {

class OffscreenScreen {
public:
    // The size asked for, or fallback when QIRVANO_SCREEN is unset; an empty or unreadable
    // size leaves the platform's own screen.
    explicit OffscreenScreen(const QString& fallback = {}) {
        const QStringList wh = qEnvironmentVariable("QIRVANO_SCREEN", fallback).split(u'x');
        const QSize asked(wh.value(0).toInt(), wh.value(1).toInt());
        if (asked.isEmpty() || !_dir.isValid()) return;
        QFile file(_dir.filePath(QStringLiteral("screen.json")));
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%1,"
                                  "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,"
                                  "\"dpr\":1}]}")
                       .arg(asked.width())
                       .arg(asked.height())
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + QFile::encodeName(file.fileName()));
        _size = asked;
    }

    // The screen's size, empty when the platform keeps its own.
    QSize size() const { return _size; }
    // "1366x768", or "default" for the platform's own screen: for the names of pictures.
    QString tag() const {
        return _size.isEmpty() ? QStringLiteral("default")
                               : QStringLiteral("%1x%2").arg(_size.width()).arg(_size.height());
    }

private:
    QTemporaryDir _dir;
    QSize _size;
};

// Shows `window` as an ordinary (not maximised) window of `size` on its screen and lets its
// layouts settle; returns what keeps it from being drawn at that size, empty when it is. A
// screen smaller than the size is a fault too: the window would hang over its edge, and
// whatever the program fits to the screen would be fitted to a smaller one.
inline QString show_at(QWidget* window, const QSize& size) {
    window->showNormal();
    window->resize(size);
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QScreen* screen = window->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.width() < size.width() || room.height() < size.height())
        return QStringLiteral("the screen is %1x%2, smaller than %3x%4")
            .arg(room.width()).arg(room.height()).arg(size.width()).arg(size.height());
    if (window->size() != size)
        return QStringLiteral("the window is %1x%2, not %3x%4")
            .arg(window->width()).arg(window->height()).arg(size.width()).arg(size.height());
    return {};
}

}  // namespace qirvano::test_support
