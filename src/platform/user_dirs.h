// Where the operating system keeps per-user data, program resources and fonts.
#pragma once

#include <QString>
#include <QStringList>

namespace qirvano::platform {

// The value of an environment variable, empty when unset.
QString env_value(const char* name);
// Per-user root when LOCALAPPDATA is not set: %USERPROFILE%\AppData\Local\QIRVANO on
// Windows, the XDG data home (~/.local/share/QIRVANO) elsewhere.
QString default_user_data_root();
// Resource folder of an installed program whose executable lives in exe_dir.
QString installed_resource_dir(const QString& exe_dir);
// System font folders: %WINDIR%\Fonts on Windows, the standard font folders elsewhere.
QStringList system_font_dirs();

}  // namespace qirvano::platform
