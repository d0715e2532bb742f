/*
 * Finds a window's narration settings by casting its parent to SettingsHolder at run time; a null
 * parent fails the cast too and gives the defaults.
 */
#include "lessons/kit/voice_settings.h"

#include <QWidget>

#include "core/config.h"
#include "ui/theme_utils.h"
#include "voice/tts.h"

namespace qirvano::kit {

VoiceSettings read_voice_settings(const QWidget* parent, const VoiceSettings& defaults) {
    const auto* holder = dynamic_cast<const SettingsHolder*>(parent);
    if (!holder) return defaults;
    const AppSettings& s = holder->app_settings();
    // Filled by position, so the order must stay that of the struct: enabled, name, provider.
    return VoiceSettings{s.voice_enabled, s.voice_name, s.voice_provider};
}

QString default_voice_name() { return voice::DEFAULT_VOICE_DISPLAY; }

}  // namespace qirvano::kit
