// A parent widget that holds the application's settings, as the main window does, so that a
// lesson window built on it reads its narration settings from there.
#pragma once

#include <QWidget>

#include "core/config.h"
#include "ui/theme_utils.h"

namespace qirvano::test_support {

class SettingsParent : public QWidget, public SettingsHolder {
public:
    explicit SettingsParent(bool voice_enabled, const QString& voice_name = QString()) {
        settings.voice_enabled = voice_enabled;
        settings.voice_name = voice_name;
    }
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

}  // namespace qirvano::test_support
