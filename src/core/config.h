// The user's settings, stored as one JSON object in config/settings.json.
#pragma once

#include <QString>

namespace qirvano {

struct AppSettings {
    QString language = QStringLiteral("ar");
    QString theme = QStringLiteral("dark");
    double ui_scale = 1.0;
    double animation_speed = 1.0;
    QString video_quality = QStringLiteral("ultra_low");
    int video_fps = 15;
    QString ai_provider = QStringLiteral("offline");
    QString deepseek_api_key;
    QString openai_api_key;
    QString ai_model = QStringLiteral("deepseek-chat");
    bool voice_enabled = true;
    QString voice_provider = QStringLiteral("edge");
    QString voice_name = QStringLiteral("أ. حامد (السعودية - فصحى احترافي)");
    QString explanation_level = QStringLiteral("متوسط");
    QString input_numerals = QStringLiteral("auto");
    QString ocr_engine = QStringLiteral("none");
    QString export_format = QStringLiteral("mp4");

    bool operator==(const AppSettings&) const = default;

    // The settings of settings_file(), or all defaults (missing file, bad JSON, a foreign key).
    static AppSettings load();
    // Replaces settings_file() as a whole; throws std::runtime_error when it cannot be written.
    void save() const;
};

}  // namespace qirvano
