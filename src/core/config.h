// The user's settings, stored as one JSON object in config/settings.json.
#pragma once

#include <QByteArray>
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
    // Never throws. The API keys come from the credential store unless the file holds them.
    static AppSettings load();
    // The same without asking the credential store (on some desktops a round trip to another
    // process): the keys the file does not hold stay empty, and a save leaves them in the
    // store, until read_keys_from_store() has read them.
    static AppSettings load_leaving_keys_in_store();
    // Fills the empty API keys from the credential store; never throws.
    void read_keys_from_store();
    // Replaces settings_file() as a whole; throws std::runtime_error when it cannot be written
    // (FileWriteError for the file itself: a full disk or a folder that refuses writing), and
    // then the old file is left as it was.
    // The API keys go to the system credential store; the file holds them as empty texts.
    void save() const;
    // The file's text: every field in declaration order, indented by two, keys left empty.
    QByteArray to_json() const;
};

}  // namespace qirvano
