#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include "core/config.h"
#include "core/paths.h"
#include "platform/credential_store.h"

using namespace qirvano;
using platform::CredentialResult;
using platform::CredentialStatus;

namespace {

// A credential store in memory that can be switched off to play "no store answers".
class FakeStore : public platform::CredentialBackend {
public:
    QMap<QString, QString> entries;
    bool available = true;
    int calls = 0;

    CredentialResult read(const QString& entry) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        if (!entries.contains(entry)) return {CredentialStatus::NotFound, {}, {}};
        return {CredentialStatus::Ok, entries.value(entry), {}};
    }
    CredentialResult write(const QString& entry, const QString& secret) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        entries.insert(entry, secret);
        return {CredentialStatus::Ok, {}, {}};
    }
    CredentialResult remove(const QString& entry) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        return {entries.remove(entry) ? CredentialStatus::Ok : CredentialStatus::NotFound, {}, {}};
    }
};

const QByteArray DEFAULT_FILE = R"json({
  "language": "ar",
  "theme": "dark",
  "ui_scale": 1.0,
  "animation_speed": 1.0,
  "video_quality": "ultra_low",
  "video_fps": 15,
  "ai_provider": "offline",
  "deepseek_api_key": "",
  "openai_api_key": "",
  "ai_model": "deepseek-chat",
  "voice_enabled": true,
  "voice_provider": "edge",
  "voice_name": "أ. حامد (السعودية - فصحى احترافي)",
  "explanation_level": "متوسط",
  "input_numerals": "auto",
  "ocr_engine": "none",
  "export_format": "mp4"
})json";

void write_settings(const QByteArray& bytes) {
    QDir().mkpath(paths::config_dir());
    QFile f(paths::settings_file());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray read_settings() {
    QFile f(paths::settings_file());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

class TestConfig : public QObject {
    Q_OBJECT
    FakeStore store;

private slots:
    void init() {
        store = FakeStore{};
        platform::set_credential_store(&store);
        QFile::remove(paths::settings_file());
    }
    void cleanupTestCase() { platform::set_credential_store(nullptr); }

    void default_file_byte_for_byte() {
        AppSettings{}.save();
        QCOMPARE(read_settings(), DEFAULT_FILE);
    }

    void missing_file_gives_defaults() { QCOMPARE(AppSettings::load(), AppSettings{}); }

    void unusable_content_gives_all_defaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("bad json") << QByteArray("{\"theme\": \"light\",");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("list") << QByteArray("[]");
        QTest::newRow("number") << QByteArray("3");
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("unknown key beside valid ones")
            << QByteArray(R"({"theme": "light", "voice_enabled": false, "colour": "red"})");
        QTest::newRow("not utf-8") << QByteArray("{\"theme\": \"\xff\xfe\"}");
    }
    void unusable_content_gives_all_defaults() {
        QFETCH(QByteArray, content);
        write_settings(content);
        QCOMPARE(AppSettings::load(), AppSettings{});
    }

    void present_keys_set_their_fields() {
        write_settings(R"({"voice_enabled": false})");
        AppSettings expected;
        expected.voice_enabled = false;
        QCOMPARE(AppSettings::load(), expected);

        write_settings(R"({"theme": "light", "animation_speed": 1.75, "video_fps": 30,
                           "voice_name": "سلمى"})");
        const AppSettings s = AppSettings::load();
        QCOMPARE(s.theme, QStringLiteral("light"));
        QCOMPARE(s.animation_speed, 1.75);
        QCOMPARE(s.video_fps, 30);
        QCOMPARE(s.voice_name, QStringLiteral("سلمى"));
        QCOMPARE(s.language, QStringLiteral("ar"));
    }

    void value_of_another_type_keeps_the_default() {
        write_settings(R"({"voice_enabled": "no", "video_fps": 12.5, "theme": 3, "ui_scale": 2})");
        const AppSettings s = AppSettings::load();
        QCOMPARE(s.voice_enabled, true);
        QCOMPARE(s.video_fps, 15);
        QCOMPARE(s.theme, QStringLiteral("dark"));
        QCOMPARE(s.ui_scale, 2.0);
    }

    void save_and_load_round_trip() {
        AppSettings s;
        s.language = QStringLiteral("en");
        s.ui_scale = 1.25;
        s.animation_speed = 0.5;
        s.video_fps = 60;
        s.voice_enabled = false;
        s.explanation_level = QStringLiteral("مدرس");
        s.ai_model = QStringLiteral("quote \" back\\slash\nnew line\ttab\x01");
        s.save();
        QCOMPARE(AppSettings::load(), s);
        const QByteArray file = read_settings();
        QVERIFY(
            file.contains("\"ai_model\": \"quote \\\" back\\\\slash\\nnew line\\ttab\\u0001\""));
        QVERIFY(file.contains("\"ui_scale\": 1.25,"));
        QVERIFY(file.contains("\"animation_speed\": 0.5,"));
        QVERIFY(file.contains("\"explanation_level\": \"مدرس\""));
        QVERIFY(!file.endsWith('\n'));
    }

    void keys_go_to_the_store_never_the_file() {
        AppSettings s;
        s.deepseek_api_key = QStringLiteral("sk-deep-123");
        s.openai_api_key = QStringLiteral("sk-open-456");
        s.save();
        const QByteArray file = read_settings();
        QVERIFY(!file.contains("sk-deep-123"));
        QVERIFY(!file.contains("sk-open-456"));
        QVERIFY(file.contains("\"deepseek_api_key\": \"\","));
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-deep-123"));
        QCOMPARE(AppSettings::load(), s);

        // An empty key removes its entry.
        s.openai_api_key.clear();
        s.save();
        QVERIFY(!store.entries.contains("openai_api_key"));
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-deep-123"));
    }

    void plain_key_of_an_older_file_is_read_then_moved() {
        write_settings(R"({"openai_api_key": "sk-old-file"})");
        store.entries.insert("openai_api_key", "sk-in-store");
        AppSettings s = AppSettings::load();
        QCOMPARE(s.openai_api_key, QStringLiteral("sk-old-file"));
        s.save();
        QVERIFY(!read_settings().contains("sk-old-file"));
        QCOMPARE(store.entries.value("openai_api_key"), QStringLiteral("sk-old-file"));
    }

    void without_a_store_keys_stay_in_memory_only() {
        store.available = false;
        AppSettings s;
        s.deepseek_api_key = QStringLiteral("sk-memory");
        s.save();  // no throw: the store's absence is only a warning
        QVERIFY(!read_settings().contains("sk-memory"));
        QCOMPARE(s.deepseek_api_key, QStringLiteral("sk-memory"));
        QCOMPARE(AppSettings::load().deepseek_api_key, QString());
    }

    void an_unread_entry_is_not_removed_by_an_empty_key() {
        store.entries.insert("deepseek_api_key", "sk-keep");
        store.available = false;
        AppSettings s = AppSettings::load();  // the read fails: the key is unknown
        QCOMPARE(s.deepseek_api_key, QString());
        store.available = true;  // the store answers again before the save
        s.save();
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-keep"));
        QCOMPARE(AppSettings::load().deepseek_api_key, QStringLiteral("sk-keep"));
    }

    void save_replaces_the_whole_file() {
        write_settings(QByteArray(4096, 'x'));
        AppSettings{}.save();
        QCOMPARE(read_settings(), DEFAULT_FILE);
        // No temporary file is left beside it.
        QCOMPARE(QDir(paths::config_dir()).entryList(QDir::Files), QStringList{"settings.json"});
    }

    void unwritable_config_folder_is_reported() {
        // A file where the folder should be: mkpath fails even for root.
        const QString blocker = paths::app_data_root() + QStringLiteral("/blocked");
        QDir().mkpath(paths::app_data_root());
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", (blocker + QStringLiteral("/inner")).toUtf8());
        paths::reset_for_tests();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppSettings{}.save());
        QCOMPARE(AppSettings::load(), AppSettings{});
        qputenv("LOCALAPPDATA", saved);
        paths::reset_for_tests();
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
