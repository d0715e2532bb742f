// Every folder and file location of the program: the read-only resource folder and the
// per-user data root with its subfolders. Values are fixed on first use.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qirvano::paths {

QString resource_root();  // fonts, assets, vendor (read only)
QString project_root();   // second name for resource_root()
QString app_data_root();  // per-user root
QString data_dir();
QString config_dir();
QString log_dir();
QString cache_dir();
QString media_dir();
QString export_dir();
QString render_dir();
QString animation_media_dir();
QString db_path();
QString settings_file();

// Creates the per-user folders, each with its missing parents. Throws std::runtime_error
// naming the folder that could not be created.
void ensure_dirs();

// Font folders in search order.
QStringList font_dirs();
// Every existing font file among the names: folder order first, then name order.
QStringList font_candidates(const QStringList& names);
// The same search over the given folders.
QStringList font_candidates_in(const QStringList& dirs, const QStringList& names);
std::optional<QString> arabic_font();
std::optional<QString> math_font();

// A free name beside path for keeping a damaged file: path + ".damaged-<yyyyMMdd>-<HHmmss>",
// with "-2", "-3"... when taken. A name counts as taken when it, or it followed by one of the
// side suffixes (a database's "-wal"), exists.
QString damaged_copy_name(const QString& path, const QStringList& side_suffixes = {});

// The ffmpeg program that encodes videos: the fixed location when that file exists, else
// "ffmpeg" on the search path; empty when neither is found.
QString find_ffmpeg(const QString& fixed_location = {});

// Forgets the fixed values so a test can point the roots elsewhere.
void reset_for_tests();

}  // namespace qirvano::paths
