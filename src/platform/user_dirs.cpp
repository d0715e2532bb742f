/*
 * Works out per-user and system folders from environment variables, the home folder and the
 * executable's place. The functions share no state and create nothing; those returning a single
 * path do not promise that it exists, while the Linux font list holds only folders found on disk.
 */
#include "platform/user_dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qirvano::platform {

QString env_value(const char* name) { return qEnvironmentVariable(name); }

QString default_user_data_root() {
#ifdef Q_OS_WIN
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/AppData/Local/QIRVANO"));
#else
    QString base = env_value("XDG_DATA_HOME");
    // A variable that is set but empty is treated like an unset one.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/QIRVANO"));
#endif
}

QString installed_resource_dir(const QString& exe_dir) {
#ifdef Q_OS_WIN
    return QDir::cleanPath(exe_dir);
#else
    // bin/qirvano beside share/qirvano, as an installed Linux program lays it out.
    const QString share = QDir::cleanPath(exe_dir + QStringLiteral("/../share/qirvano"));
    // With the program in /usr/bin this looks for /usr/share/qirvano. Without such a folder,
    // resources are looked for beside the executable.
    return QFileInfo(share).isDir() ? share : QDir::cleanPath(exe_dir);
#endif
}

QStringList system_font_dirs() {
#ifdef Q_OS_WIN
    QString windir = env_value("WINDIR");
    if (windir.isEmpty()) windir = QStringLiteral("C:\\Windows");
    return {QDir::cleanPath(QDir::fromNativeSeparators(windir) + QStringLiteral("/Fonts"))};
#else
    QStringList dirs{QDir::homePath() + QStringLiteral("/.local/share/fonts"),
                     QDir::homePath() + QStringLiteral("/.fonts"),
                     QStringLiteral("/usr/local/share/fonts"), QStringLiteral("/usr/share/fonts")};
    // Debian keeps font files one or two levels down (truetype/noto/...).
    QStringList expanded;
    // Adds each existing root, then its subfolders down to two levels, each parent ahead of its
    // children. Fonts nested deeper are not covered by this list.
    for (const QString& d : dirs) {
        if (!QFileInfo(d).isDir()) continue;
        expanded.append(d);
        QDir top(d);
        for (const QString& sub : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString p1 = d + QLatin1Char('/') + sub;
            expanded.append(p1);
            for (const QString& sub2 : QDir(p1).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                expanded.append(p1 + QLatin1Char('/') + sub2);
        }
    }
    return expanded;
#endif
}

}  // namespace qirvano::platform
