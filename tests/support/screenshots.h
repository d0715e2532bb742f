// Saves offscreen grabs of windows and boards for a person to look at: into the folder named
// by QIRVANO_SCREENSHOTS (the test folders set it), nothing when it is unset.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace qirvano::test_support {

// The grab is returned so that tests can also look at its pixels.
inline QPixmap save_screenshot(QWidget* widget, const QString& name) {
    const QPixmap shot = widget->grab();
    const QString folder = qEnvironmentVariable("QIRVANO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return shot;
}

}  // namespace qirvano::test_support
