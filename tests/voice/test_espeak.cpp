// The eSpeak NG engine: the real program where it is installed, and stand-in programs for the
// exit status, the time limit and the data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/paths.h"
#include "voice/cache.h"
#include "voice/local_engines.h"
#include "voice/tts.h"

using namespace qirvano;
using namespace qirvano::voice;

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in program in its own folder: records its data path, arguments and standard input
// beside itself.
QString fake_program(const QTemporaryDir& dir, const QByteArray& tail) {
    const QString path = dir.filePath("espeak-ng");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "printf '%s' \"${ESPEAK_DATA_PATH-unset}\" > \"$here/env.txt\"\n"
        "printf '%s\\n' \"$@\" > \"$here/args.txt\"\n"
        "cat > \"$here/stdin.txt\"\n"
        "head -c 1000 /dev/zero > \"$4\"\n" +
        tail);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

std::unique_ptr<VoiceEngine> engine_with(std::unique_ptr<SpeechSynthesizer> espeak) {
    VoiceBackends b;
    b.espeak = std::move(espeak);
    b.espeak_available = true;
    return std::make_unique<VoiceEngine>(true, std::move(b));
}

}  // namespace

class TestEspeak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QDir(QDir(paths::cache_dir()).filePath("voice")).removeRecursively();
        qunsetenv("ESPEAK_DATA_PATH");
    }

    void arguments_never_hold_the_text() {
        QCOMPARE(EspeakSynthesizer::arguments("/o.wav"),
                 (QStringList{"-v", "ar", "-w", "/o.wav", "--stdin"}));
    }

    // The narration of a long expansion is longer than one program argument may be; the text
    // reaches the program whole, through its standard input.
    void text_goes_through_standard_input_data() {
        QTest::addColumn<QString>("sentence");
        QTest::newRow("short") << QStringLiteral("خمسة زائد ثلاثة");
        QTest::newRow("starts with an option") << QStringLiteral("-v en");
        QTest::newRow("longer than an argument may be")
            << QStringLiteral("سينْ أس خمسة وعشرين زائد ").repeated(8000);
        QTest::newRow("two lines") << QStringLiteral("السطر الأول\nالسطر الثاني");
    }
    void text_goes_through_standard_input() {
        QFETCH(QString, sentence);
        QTemporaryDir dir;
        const QString program = fake_program(dir, "exit 0\n");
        EspeakSynthesizer espeak(program);
        espeak.synthesize(sentence, {}, dir.filePath("out.wav"));
        QCOMPARE(QString::fromUtf8(read_all(dir.filePath("stdin.txt"))), sentence);
        QCOMPARE(QString::fromUtf8(read_all(dir.filePath("args.txt"))),
                 "-v\nar\n-w\n" + dir.filePath("out.wav") + "\n--stdin\n");
        QCOMPARE(QFileInfo(dir.filePath("out.wav")).size(), 1000);
    }

    void real_program_data() {
        QTest::addColumn<QString>("sentence");
        QTest::newRow("arabic") << QStringLiteral("خمسة زائد ثلاثة يساوي ثمانية");
        QTest::newRow("starts with a dash") << QStringLiteral("--version");
        QTest::newRow("dash then words") << QStringLiteral("-س يساوي اثنين");
        QTest::newRow("longer than an argument may be")
            << QStringLiteral("س زائد ص ").repeated(9000);
    }
    void real_program() {
        QFETCH(QString, sentence);
        const auto program = espeak_binary();
        if (!program) QSKIP("espeak-ng is not installed");
        // The longest sentence is hours of speech (a WAV of about 280 MB, five seconds of work
        // on an idle machine, several times that on a busy one): the program gets far more
        // time than the half minute a pupil's sentence is given, which time_limit_kills covers.
        auto engine = engine_with(std::make_unique<EspeakSynthesizer>(*program, 240000));
        const auto path = engine->speak(sentence, VOICE_NAMES[18]);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(sentence, "espeak", ".wav"));
        QFile wav(*path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QVERIFY(wav.read(4) == "RIFF");
        QVERIFY(wav.size() > 500);
        wav.close();
        // Not kept in the cache: the disk is shared with every other test.
        QFile::remove(*path);
    }

    // The real engines with no network: the probe says no, the Piper voice cannot be
    // fetched, and eSpeak NG speaks.
    void offline_default_voice_reaches_espeak() {
        if (!espeak_binary()) QSKIP("espeak-ng is not installed");
        reset_network_state_for_tests();
        VoiceEngine engine(true);
        const QString sentence = QStringLiteral("بدون شبكة");
        const auto path = engine.speak(sentence, DEFAULT_VOICE_DISPLAY);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), cache_file_name(sentence, "espeak", ".wav"));
    }

    void exit_status_checked() {
        QTemporaryDir dir;
        const QString program = fake_program(dir, "exit 3\n");
        auto engine = engine_with(std::make_unique<EspeakSynthesizer>(program));
        const QString sentence = QStringLiteral("جملة تفشل");
        QVERIFY(!engine->speak_espeak(sentence));
        QVERIFY(!QFileInfo::exists(engine->cache_path(sentence, "espeak", ".wav")));
        QVERIFY(QDir(engine->cache_dir()).entryList({"*.part-*"}, QDir::Files).isEmpty());
        const QByteArray log = read_all(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY(log.contains("espeak synthesis failed: espeak-ng exited with code 3"));
    }

    void time_limit_kills() {
        QTemporaryDir dir;
        const QString program = fake_program(dir, "exec sleep 20\n");
        auto engine = engine_with(std::make_unique<EspeakSynthesizer>(program, 300));
        QVERIFY(!engine->speak_espeak(QStringLiteral("جملة بطيئة")));
        const QByteArray log = read_all(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY(log.contains("espeak synthesis failed: no result within"));
    }

    void system_voice_here() {
#ifdef Q_OS_WIN
        QSKIP("the Windows synthesiser is exercised on Windows only");
#else
        VoiceBackends b;
        b.sysvoice = std::make_unique<SystemVoiceSynthesizer>();
        VoiceEngine engine(true, std::move(b));
        QVERIFY(!engine.speak(QStringLiteral("جملة النظام"), VOICE_NAMES[19]));
        QVERIFY(QDir(engine.cache_dir()).entryList({"*.mp3*"}, QDir::Files).isEmpty());
        const QByteArray log = read_all(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY(log.contains("| WARNING  | dunevale | sysvoice failed: "));
#endif
    }

    void data_folder_data() {
        QTest::addColumn<int>("folder");  // 0 missing, 1 empty, 2 with data
        QTest::addColumn<bool>("set");
        QTest::newRow("missing") << 0 << false;
        QTest::newRow("empty") << 1 << false;
        QTest::newRow("present") << 2 << true;
    }
    void data_folder() {
        QFETCH(int, folder);
        QFETCH(bool, set);
        QTemporaryDir dir;
        const QString program = fake_program(dir, "exit 0\n");
        const QString data = dir.filePath("espeak-ng-data");
        if (folder >= 1) QDir().mkpath(data);
        if (folder == 2) QFile(data + "/phontab").open(QIODevice::WriteOnly);
        EspeakSynthesizer synth(program);
        const QString out = dir.filePath("out.wav");
        synth.synthesize(QStringLiteral("جملة"), "ar", out);
        QCOMPARE(read_all(dir.filePath("env.txt")), set ? data.toUtf8() : QByteArray("unset"));
        QCOMPARE(read_all(dir.filePath("args.txt")), ("-v\nar\n-w\n" + out + "\n--stdin\n").toUtf8());
        QCOMPARE(QString::fromUtf8(read_all(dir.filePath("stdin.txt"))), QStringLiteral("جملة"));
    }
};

QTEST_GUILESS_MAIN(TestEspeak)
#include "test_espeak.moc"
