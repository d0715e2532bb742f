/*
 * Checks how settings travel between an AppSettings value, the JSON file and the credential store.
 * Before a test, init empties an in-memory store, deletes the config folder and clears the
 * captured console lines, so the test starts with no settings file. A test then writes raw bytes
 * or calls save, loads, and compares the result with the file's bytes, the store's entries, the
 * kept copies and the log lines. The active store, the console sink and LOCALAPPDATA are shared by
 * the whole process, so code that redirects them has to put them back, and call
 * paths::reset_for_tests after changing the variable.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "../support/small_disk.h"
#include "core/config.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "platform/credential_store.h"

using namespace qirvano;
using platform::CredentialResult;
using platform::CredentialStatus;

namespace {

// A credential store in memory that can be switched off to play "no store answers".
class FakeStore : public platform::CredentialBackend {
public:
    // Open to the tests, which seed keys and inspect the result here without raising the call
    // count.
    QMap<QString, QString> entries;
    // While false, read, write and remove answer Unavailable before they touch the entries, so
    // keys put in earlier are still there once it is true again.
    bool available = true;
    // Counts reads, writes and removals together, refused ones included, so an unchanged count
    // proves that the store was not asked at all.
    int calls = 0;

    // Keeps "the store does not answer" apart from "the store has no such key". A failed read
    // leaves the key unknown, and a later save must not take that for a key that is empty on
    // purpose.
    CredentialResult read(const QString& entry) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        if (!entries.contains(entry)) return {CredentialStatus::NotFound, {}, {}};
        return {CredentialStatus::Ok, entries.value(entry), {}};
    }
    // An entry of the same name is replaced, which is how a key from an older file ends up in
    // place of the one stored before it.
    CredentialResult write(const QString& entry, const QString& secret) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        entries.insert(entry, secret);
        return {CredentialStatus::Ok, {}, {}};
    }
    CredentialResult remove(const QString& entry) override {
        ++calls;
        if (!available) return {CredentialStatus::Unavailable, {}, QStringLiteral("offline")};
        // QMap::remove returns how many entries went: 1 gives Ok, 0 gives NotFound.
        return {entries.remove(entry) ? CredentialStatus::Ok : CredentialStatus::NotFound, {}, {}};
    }
};

// The exact bytes expected from saving default settings: key order, two-space indent, 1.0 rather
// than 1, Arabic as plain UTF-8, and no newline after the closing brace. A new setting or a
// changed default has to be entered here as well.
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

// Makes the folder first because init has deleted it. A failing QVERIFY returns from this helper
// alone: the test is marked as failed, but its caller runs on.
void write_settings(const QByteArray& bytes) {
    QDir().mkpath(paths::config_dir());
    QFile f(paths::settings_file());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are flushed when f is destroyed at the end of the function, so the file is
    // complete before the caller loads it.
    f.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file; where absence itself
// matters, a test asks QFileInfo::exists.
QByteArray read_settings() {
    QFile f(paths::settings_file());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Returns bare file names, not paths, which is the form read_config_file expects. A missing folder
// gives an empty list.
QStringList kept_copies() {
    return QDir(paths::config_dir()).entryList({"settings.json.damaged-*"}, QDir::Files);
}

QByteArray read_config_file(const QString& name) {
    QFile f(paths::config_dir() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Console lines of the logger during a test.
QByteArrayList console_lines;
void capture_console(const QByteArray& line) { console_lines << line; }

}  // namespace

// The store is a member because set_credential_store is given its address, which has to stay valid
// from one test to the next.
class TestConfig : public QObject {
    Q_OBJECT
    FakeStore store;

private slots:
    void initTestCase() { LOGGER.set_console_sink(&capture_console); }
    void init() {
        // Assigning a fresh value resets the entries, the availability and the count, while the
        // address stays the same.
        store = FakeStore{};
        platform::set_credential_store(&store);
        // Takes the damaged copies of earlier tests away too; otherwise the counts taken from
        // kept_copies would include them.
        QDir(paths::config_dir()).removeRecursively();
        console_lines.clear();
    }
    // The registered store is a member of this object, so it is unregistered before the object is
    // destroyed.
    void cleanupTestCase() {
        platform::set_credential_store(nullptr);
        LOGGER.set_console_sink(nullptr);
    }

    void default_file_byte_for_byte() {
        AppSettings{}.save();
        QCOMPARE(read_settings(), DEFAULT_FILE);
    }

    void missing_file_gives_defaults() { QCOMPARE(AppSettings::load(), AppSettings{}); }

    // Three kinds of content are covered: text that does not parse, valid JSON that is not an
    // object, and an object with a key the settings do not know. The same rows serve the test of
    // the kept copy.
    void unusable_content_gives_all_defaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("bad json") << QByteArray("{\"theme\": \"light\",");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("list") << QByteArray("[]");
        QTest::newRow("number") << QByteArray("3");
        QTest::newRow("empty file") << QByteArray("");
        // One unknown key spoils the whole file: the valid "light" and false beside it are dropped
        // too, since the test expects full defaults.
        QTest::newRow("unknown key beside valid ones")
            << QByteArray(R"({"theme": "light", "voice_enabled": false, "colour": "red"})");
        // The bytes ff and fe occur in no valid UTF-8 text, so this row fails on its encoding
        // although its braces and quotes are in order.
        QTest::newRow("not utf-8") << QByteArray("{\"theme\": \"\xff\xfe\"}");
    }
    void unusable_content_gives_all_defaults() {
        QFETCH(QByteArray, content);
        write_settings(content);
        QCOMPARE(AppSettings::load(), AppSettings{});
    }

    // Before the defaults are saved over it, the file is moved beside under a dated name and
    // a warning says so; the defaults' save then finds no file to replace.
    void unusable_content_is_kept_beside_data() { unusable_content_gives_all_defaults_data(); }
    void unusable_content_is_kept_beside() {
        QFETCH(QByteArray, content);
        write_settings(content);
        QCOMPARE(AppSettings::load(), AppSettings{});
        const QStringList kept = kept_copies();
        QCOMPARE(kept.size(), 1);
        // Eight digits, a hyphen and six digits, anchored at both ends, so a single copy has to
        // carry the plain dated name without a further suffix.
        QVERIFY2(QRegularExpression("^settings\\.json\\.damaged-\\d{8}-\\d{6}$")
                     .match(kept.first())
                     .hasMatch(),
                 qPrintable(kept.first()));
        QCOMPARE(read_config_file(kept.first()), content);
        QVERIFY(!QFileInfo::exists(paths::settings_file()));
        QCOMPARE(console_lines.size(), 1);
        // Two blanks: the level is padded to eight characters, which adds one to the seven of
        // WARNING, and another blank separates it from the message.
        QVERIFY(console_lines.first().startsWith("WARNING  "));
        QVERIFY(console_lines.first().contains(kept.first().toUtf8()));

        // Saving after the move must create a new settings file and leave the kept copy as it was.
        AppSettings{}.save();
        QCOMPARE(read_settings(), DEFAULT_FILE);
        QCOMPARE(read_config_file(kept.first()), content);
    }

    // Both loads can fall within the same second, so the second copy must get a name of its own
    // even when the time in it would be equal; otherwise the first copy would be lost.
    void each_damaged_file_gets_its_own_copy() {
        write_settings("{");
        AppSettings::load();
        write_settings("[");
        AppSettings::load();
        const QStringList kept = kept_copies();
        QCOMPARE(kept.size(), 2);
        QStringList contents;
        for (const QString& name : kept) contents << QString::fromUtf8(read_config_file(name));
        // The copies are listed by name, which says nothing about their content, so the contents
        // are sorted: "[" (0x5B) comes before "{" (0x7B).
        contents.sort();
        QCOMPARE(contents, (QStringList{"[", "{"}));
    }

    // A folder at the file's path cannot be read as settings, but it is not damaged content
    // either: load gives defaults and one console line, and moves nothing.
    void a_folder_in_place_of_the_file_is_left_alone() {
        QDir().mkpath(paths::settings_file());
        QCOMPARE(AppSettings::load(), AppSettings{});
        QVERIFY(QFileInfo(paths::settings_file()).isDir());
        QVERIFY(kept_copies().isEmpty());
        QCOMPARE(console_lines.size(), 1);
    }

    // Comparing with a default object that has a single field changed also proves that keys absent
    // from the file keep their defaults.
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

    // Here the damage is limited to single fields, unlike an unknown key, which costs the whole
    // file. The whole number 2 is accepted for the floating-point ui_scale, but 12.5 is refused
    // for the integer video_fps and falls back to 15.
    void value_of_another_type_keeps_the_default() {
        const QByteArray content =
            R"({"voice_enabled": "no", "video_fps": 12.5, "theme": 3, "ui_scale": 2})";
        write_settings(content);
        const AppSettings s = AppSettings::load();
        QCOMPARE(s.voice_enabled, true);
        QCOMPARE(s.video_fps, 15);
        QCOMPARE(s.theme, QStringLiteral("dark"));
        QCOMPARE(s.ui_scale, 2.0);
        // The values replaced by defaults are kept in a copy; the file itself stays.
        const QStringList kept = kept_copies();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(read_config_file(kept.first()), content);
        // The readable values are still in use, so the file is copied rather than moved, and both
        // hold the same bytes.
        QCOMPARE(read_settings(), content);
        QCOMPARE(console_lines.size(), 1);
        // The fields are named in alphabetical order, not in the file's order. An accepted
        // ui_scale would sort between theme and video_fps, so this text also shows that it is not
        // reported.
        QVERIFY(console_lines.first().contains("theme, video_fps, voice_enabled"));
    }

    // A file with few keys counts as sound: a missing key takes its default without a copy or a
    // warning.
    void a_sound_file_is_not_copied() {
        write_settings(R"({"voice_enabled": false})");
        AppSettings::load();
        QVERIFY(kept_copies().isEmpty());
        QVERIFY(console_lines.isEmpty());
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
        // The bytes are checked as well, because a round trip alone would also pass if save and
        // load shared the same mistake.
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
        // The key's name stays in the file with an empty value, so the file has the same shape
        // whether or not a key is set.
        QVERIFY(file.contains("\"deepseek_api_key\": \"\","));
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-deep-123"));
        // The file holds neither key, so equality with s shows that load fetched both from the
        // store.
        QCOMPARE(AppSettings::load(), s);

        // An empty key removes its entry.
        s.openai_api_key.clear();
        // Clearing one key removes that entry alone; the other key is still set and keeps its
        // entry.
        s.save();
        QVERIFY(!store.entries.contains("openai_api_key"));
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-deep-123"));
    }

    // When file and store disagree, the file wins: load gives sk-old-file, and the save then
    // overwrites sk-in-store with it and takes it out of the file.
    void plain_key_of_an_older_file_is_read_then_moved() {
        write_settings(R"({"openai_api_key": "sk-old-file"})");
        store.entries.insert("openai_api_key", "sk-in-store");
        AppSettings s = AppSettings::load();
        QCOMPARE(s.openai_api_key, QStringLiteral("sk-old-file"));
        s.save();
        QVERIFY(!read_settings().contains("sk-old-file"));
        QCOMPARE(store.entries.value("openai_api_key"), QStringLiteral("sk-old-file"));
    }

    // With no store answering, a key an older file holds in clear stays in the file through
    // any number of saves (the start-up saves at once); a new key never reaches the file.
    void plain_key_stays_in_the_file_until_a_store_takes_it() {
        write_settings(R"({"deepseek_api_key": "sk-old-file", "voice_enabled": false})");
        store.available = false;
        AppSettings s = AppSettings::load();
        QCOMPARE(s.deepseek_api_key, QStringLiteral("sk-old-file"));
        // The store refuses the key, so the file has the one lasting copy. Blanking it here, as a
        // save with a working store does, would lose the key at the next load.
        s.save();
        QVERIFY(read_settings().contains("\"deepseek_api_key\": \"sk-old-file\","));
        QCOMPARE(AppSettings::load().deepseek_api_key, QStringLiteral("sk-old-file"));

        // The field now differs from what the file holds. The save must write back the old plain
        // value, not the field's, so the value found in the file has to be remembered apart from
        // the field.
        s.deepseek_api_key = QStringLiteral("sk-typed-new");
        s.openai_api_key = QStringLiteral("sk-typed-other");
        s.save();
        const QByteArray file = read_settings();
        QVERIFY(!file.contains("sk-typed-new") && !file.contains("sk-typed-other"));
        QVERIFY(file.contains("\"deepseek_api_key\": \"sk-old-file\","));
        QVERIFY(file.contains("\"openai_api_key\": \"\","));

        // With the store back, a load and a save complete the move. The typed keys lived in s
        // alone, so the old key is the one that is stored.
        store.available = true;
        AppSettings later = AppSettings::load();
        later.save();
        QVERIFY(!read_settings().contains("sk-old-file"));
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-old-file"));
        QCOMPARE(AppSettings::load().deepseek_api_key, QStringLiteral("sk-old-file"));
    }

    // A deliberate clear outranks the rule that keeps a plain key while no store answers;
    // otherwise the user could not get rid of it.
    void a_plain_key_the_user_clears_leaves_the_file() {
        write_settings(R"({"openai_api_key": "sk-old-file"})");
        store.available = false;
        AppSettings s = AppSettings::load();
        s.openai_api_key.clear();
        s.save();
        QVERIFY(!read_settings().contains("sk-old-file"));
    }

    // Save leaves the field in s as it is, but writes the key nowhere, so a fresh load finds it
    // empty.
    void without_a_store_keys_stay_in_memory_only() {
        store.available = false;
        AppSettings s;
        s.deepseek_api_key = QStringLiteral("sk-memory");
        s.save();  // no throw: the store's absence is only a warning
        QVERIFY(!read_settings().contains("sk-memory"));
        QCOMPARE(s.deepseek_api_key, QStringLiteral("sk-memory"));
        QCOMPARE(AppSettings::load().deepseek_api_key, QString());
    }

    // An empty key normally removes its entry on save. Here it is empty because the read failed,
    // so save must tell "unknown" from "cleared", or a short outage of the store would delete the
    // user's key.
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

    // At start-up the keys stay in the store until they are needed: the first save leaves
    // them there, the first read fetches them, and a second read does not ask again.
    void keys_wait_in_the_store_until_read() {
        store.entries.insert("deepseek_api_key", "sk-stored");
        AppSettings s = AppSettings::load_leaving_keys_in_store();
        QCOMPARE(store.calls, 0);
        QCOMPARE(s.deepseek_api_key, QString());
        s.theme = QStringLiteral("light");
        // The key is empty because it was not fetched yet, so this save must leave the stored
        // entry alone.
        s.save();
        QCOMPARE(store.entries.value("deepseek_api_key"), QStringLiteral("sk-stored"));
        s.read_keys_from_store();
        QCOMPARE(s.deepseek_api_key, QStringLiteral("sk-stored"));
        QCOMPARE(s.openai_api_key, QString());
        // The first read found no openai_api_key. The unchanged count shows that a key known to be
        // absent is not looked up again either.
        const int calls = store.calls;
        s.read_keys_from_store();
        QCOMPARE(store.calls, calls);
    }

    // A plain key of an older file needs no store at start-up, and is what the read keeps.
    void plain_key_of_an_older_file_needs_no_read() {
        write_settings(R"({"openai_api_key": "sk-old-file"})");
        store.entries.insert("openai_api_key", "sk-in-store");
        AppSettings s = AppSettings::load_leaving_keys_in_store();
        QCOMPARE(s.openai_api_key, QStringLiteral("sk-old-file"));
        // The store holds a different value, so a read that overwrote a key already set would show
        // sk-in-store here.
        s.read_keys_from_store();
        QCOMPARE(s.openai_api_key, QStringLiteral("sk-old-file"));
    }

    void save_replaces_the_whole_file() {
        // These 4096 bytes are longer than the default file, so writing over them in place without
        // truncating would leave a tail of x.
        write_settings(QByteArray(4096, 'x'));
        AppSettings{}.save();
        QCOMPARE(read_settings(), DEFAULT_FILE);
        // No temporary file is left beside it.
        QCOMPARE(QDir(paths::config_dir()).entryList(QDir::Files), QStringList{"settings.json"});
    }

    // The settings file of a pupil whose disk is full, or read-only, at start-up (when the
    // window saves the settings it read) stays byte for byte, and the log says so.
    void settings_on_a_disk_that_takes_no_writes_data() {
        QTest::addColumn<bool>("read_only_disk");
        QTest::newRow("full disk") << false;
        QTest::newRow("read-only disk") << true;
    }
    void settings_on_a_disk_that_takes_no_writes() {
        QFETCH(bool, read_only_disk);
        test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        // Runs on an early return from a failed check too. It is declared after disk and so runs
        // before disk is destroyed, when the paths must no longer lead there.
        const auto back = qScopeGuard([&saved] {
            qputenv("LOCALAPPDATA", saved);
            paths::reset_for_tests();
        });
        qputenv("LOCALAPPDATA", disk.path().toUtf8());
        paths::reset_for_tests();
        AppSettings mine;
        mine.theme = QStringLiteral("light");
        mine.ui_scale = 1.25;
        // Saved while the disk still takes writes: this is the file that has to survive the failed
        // save.
        mine.save();
        const QByteArray before = read_settings();
        QVERIFY(before.contains("\"light\""));
        if (read_only_disk)
            QVERIFY(disk.set_read_only(true));
        else
            disk.fill();

        AppSettings started = AppSettings::load();
        QCOMPARE(started, mine);
        started.theme = QStringLiteral("dark");
        // The failure must reach the caller as an exception, with the old file intact, so the next
        // load still gives mine and not the dark theme.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, started.save());
        QCOMPARE(read_settings(), before);
        QCOMPARE(AppSettings::load(), mine);
        // A failed save must not leave a temporary file behind either.
        QCOMPARE(QDir(paths::config_dir()).entryList(QDir::Files), QStringList{"settings.json"});
        QVERIFY(console_lines.join().contains("Settings not saved"));
        QVERIFY(console_lines.join().contains(read_only_disk ? "the folder refuses writing"
                                                             : "the disk is full"));

        if (read_only_disk) QVERIFY(disk.set_read_only(false));
        disk.empty_filler();
        // The same object saves once the disk takes writes again, so a failed save does not spoil
        // it.
        started.save();
        QCOMPARE(AppSettings::load(), started);
    }

    void unwritable_config_folder_is_reported() {
        // A file where the folder should be: mkpath fails even for root.
        const QString blocker = paths::app_data_root() + QStringLiteral("/blocked");
        QDir().mkpath(paths::app_data_root());
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        // The new root lies beneath a plain file, so no folder can be made there. Save throws in
        // that case, while load falls back to the defaults.
        qputenv("LOCALAPPDATA", (blocker + QStringLiteral("/inner")).toUtf8());
        paths::reset_for_tests();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppSettings{}.save());
        QCOMPARE(AppSettings::load(), AppSettings{});
        qputenv("LOCALAPPDATA", saved);
        paths::reset_for_tests();
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
