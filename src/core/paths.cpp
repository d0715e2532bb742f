/*
 * Works out where the program finds its resources and keeps its files. Three root folders are
 * settled together on first need, from the environment, the source tree and the platform, and the
 * folder functions append fixed names to them. A later change of the environment therefore has no
 * effect until the roots are reset. Asking for a folder's name does not create it; ensure_dirs()
 * does that. The font, ffmpeg and damaged-copy lookups test the disk anew with each call.
 */
#include "core/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/user_dirs.h"

#ifndef QIRVANO_SOURCE_ROOT
#define QIRVANO_SOURCE_ROOT ""
#endif

namespace qirvano::paths {

namespace {

struct Roots {
    QString resource;
    QString app_data;
    QString animation_media;
};

std::mutex roots_mutex;
// Empty until the first lookup; filled and emptied under roots_mutex.
std::optional<Roots> roots;

// A development run is one whose source tree is still where the build found it.
bool is_development_run(QString* source_root) {
    const QString src = QString::fromUtf8(QIRVANO_SOURCE_ROOT);
    // Without the empty check the probe would look for /src/core/paths.cpp at the top of the file
    // system. On false the caller's string is left untouched.
    if (!src.isEmpty() && QFileInfo::exists(src + QStringLiteral("/src/core/paths.cpp"))) {
        *source_root = QDir::cleanPath(src);
        return true;
    }
    return false;
}

const Roots& fixed_roots() {
    std::lock_guard lock(roots_mutex);
    if (!roots) {
        Roots r;
        QString source_root;
        const bool dev = is_development_run(&source_root);
        if (dev) {
            r.resource = source_root;
        } else {
            // With no application object the current folder stands in, and the answer is kept: in
            // an installed run, a first lookup made before QCoreApplication exists fixes that
            // folder.
            const QString exe_dir = QCoreApplication::instance()
                                        ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
            r.resource = platform::installed_resource_dir(exe_dir);
        }
        // An explicit per-user root always wins, so tests and portable setups can isolate it.
        const QString local = platform::env_value("LOCALAPPDATA");
        if (!local.isEmpty())
            r.app_data = QDir::cleanPath(local + QStringLiteral("/QIRVANO"));
        else if (dev)
            r.app_data = r.resource;
        else
            r.app_data = platform::default_user_data_root();
        const QString media = platform::env_value("DUNEVALE_AI_MEDIA");
        // Spelled out because cache_dir() would call fixed_roots() again, and the same thread
        // would then lock roots_mutex twice.
        r.animation_media = media.isEmpty() ? r.app_data + QStringLiteral("/cache/animation_media")
                                            : QDir::cleanPath(media);
        // Stored only when complete: if a step above throws, roots stays empty and the next call
        // starts over.
        roots = r;
    }
    return *roots;
}

}  // namespace

QString resource_root() { return fixed_roots().resource; }
QString project_root() { return resource_root(); }
QString app_data_root() { return fixed_roots().app_data; }
QString data_dir() { return app_data_root() + QStringLiteral("/data"); }
QString config_dir() { return app_data_root() + QStringLiteral("/config"); }
QString log_dir() { return app_data_root() + QStringLiteral("/logs"); }
QString cache_dir() { return app_data_root() + QStringLiteral("/cache"); }
QString media_dir() { return app_data_root() + QStringLiteral("/media"); }
QString export_dir() { return app_data_root() + QStringLiteral("/exports"); }
QString render_dir() { return cache_dir() + QStringLiteral("/renders"); }
QString animation_media_dir() { return fixed_roots().animation_media; }
QString db_path() { return data_dir() + QStringLiteral("/dunevale_ai.db"); }
QString settings_file() { return config_dir() + QStringLiteral("/settings.json"); }

void ensure_dirs() {
    for (const QString& dir : {data_dir(), config_dir(), log_dir(), cache_dir(), media_dir(),
                               render_dir(), export_dir(), animation_media_dir()}) {
        // mkpath also succeeds for a folder that already exists, so repeated calls do no harm. The
        // first failure ends the loop, and folders made before it stay.
        if (!QDir().mkpath(dir))
            throw std::runtime_error("cannot create folder " + dir.toStdString());
    }
}

QStringList font_dirs() {
    QStringList dirs{resource_root() + QStringLiteral("/fonts")};
    dirs += platform::system_font_dirs();
    return dirs;
}

QStringList font_candidates(const QStringList& names) {
    return font_candidates_in(font_dirs(), names);
}

QStringList font_candidates_in(const QStringList& dirs, const QStringList& names) {
    QStringList found;
    // Folders are the outer loop, so folder order outweighs name order: arial.ttf in the program's
    // own fonts folder comes before Amiri-Regular.ttf in a system folder, and arabic_font() and
    // math_font() take the first hit.
    for (const QString& dir : dirs)
        for (const QString& name : names) {
            const QString path = dir + QLatin1Char('/') + name;
            if (QFileInfo(path).isFile()) found.append(path);
        }
    return found;
}

std::optional<QString> arabic_font() {
    const QStringList found = font_candidates(
        {QStringLiteral("Amiri-Regular.ttf"), QStringLiteral("Amiri Quran Regular.ttf"),
         QStringLiteral("NotoNaskhArabic-Regular.ttf"), QStringLiteral("Cairo-Regular.ttf"),
         QStringLiteral("Scheherazade-Regular.ttf"), QStringLiteral("tradbdo.ttf"),
         QStringLiteral("arial.ttf")});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

std::optional<QString> math_font() {
    const QStringList found =
        font_candidates({QStringLiteral("cmmi10.ttf"), QStringLiteral("DejaVuSansMono.ttf"),
                         QStringLiteral("consola.ttf"), QStringLiteral("arial.ttf")});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QString damaged_copy_name(const QString& path, const QStringList& side_suffixes) {
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A name also counts as taken when it exists with one of the side suffixes added, so files
    // that belong together can be kept under one free name.
    const auto taken = [&](const QString& name) {
        if (QFileInfo::exists(name)) return true;
        return std::any_of(side_suffixes.begin(), side_suffixes.end(),
                           [&](const QString& suffix) { return QFileInfo::exists(name + suffix); });
    };
    QString name = base;
    // Copies made within the same second get a number: with base and base-2 taken, the result is
    // base-3. The name is only chosen, not reserved.
    for (int n = 2; taken(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

QString find_ffmpeg(const QString& fixed_location) {
    // A given location that is not a file falls through to the search of PATH, which yields an
    // empty string when nothing is found.
    if (!fixed_location.isEmpty() && QFileInfo(fixed_location).isFile()) return fixed_location;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

void reset_for_tests() {
    std::lock_guard lock(roots_mutex);
    // The next lookup reads the environment and probes the source tree again.
    roots.reset();
}

}  // namespace qirvano::paths
