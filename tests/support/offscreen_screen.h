// Gives the offscreen platform a screen of the size QIRVANO_SCREEN names ("1366x768"), so a
// test sees a window as the lesson host lays it out on such a screen. Make it before the
// application object and keep it while the application lives: the platform reads its
// configuration file at start, one file of this process's own.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

}  // namespace qirvano::test_support
