// The three narration settings of a lesson window, taken from its parent when the parent
// holds the application's settings, else from the lesson's own defaults.
#pragma once

#include <QString>

class QWidget;

namespace qirvano::kit {

struct VoiceSettings {
    bool enabled = false;
    QString name;
    QString provider = QStringLiteral("edge");
};

// The parent's voice_enabled, voice_name and voice_provider when the parent itself holds
// settings (the main window does); the defaults otherwise. Only the direct parent counts: a
// practice window built by a lesson runs with its own defaults.
VoiceSettings read_voice_settings(const QWidget* parent, const VoiceSettings& defaults);

// The first voice of the catalogue, which an empty voice name stands for.
QString default_voice_name();

}  // namespace qirvano::kit
