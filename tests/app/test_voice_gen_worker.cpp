// The narration protocol: ready per produced file in order, exactly one end signal, also after
// interruption or failure, with stand-in engines behind a real voice engine.
#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/voice_gen_worker.h"
#include "core/paths.h"
#include "support/wav_files.h"
#include "voice/tts.h"

using namespace qirvano;
using namespace qirvano::voice;

namespace {

// Writes a usable file unless the sentence is "silent"; runs a hook before each sentence.
class ScriptedSynth : public SpeechSynthesizer {
public:
    explicit ScriptedSynth(std::function<void(const QString&)> hook) : hook_(std::move(hook)) {}
    void synthesize(const QString& sentence, const QString&, const QString& out) override {
        if (hook_) hook_(sentence);
        if (sentence.startsWith(QLatin1String("silent"))) throw std::runtime_error("no audio");
        test_support::write_silent_wav(out, 100);
    }

private:
    std::function<void(const QString&)> hook_;
};

VoiceGenWorker::EngineFactory scripted(std::function<void(const QString&)> hook = {}) {
    return [hook]() {
        VoiceBackends b;
        b.espeak = std::make_unique<ScriptedSynth>(hook);
        b.espeak_available = true;
        return std::make_unique<VoiceEngine>(true, std::move(b));
    };
}

struct Run {
    QList<int> indices;
    QStringList paths;
    int ends = 0;
};

// Starts the worker and collects what reaches this (the GUI) thread, without ever waiting on
// the thread itself. Every signal is received through this thread's event loop (the worker
// object lives here, so the connections are queued): nothing the test reads is written by
// the worker's thread.
Run run(VoiceGenWorker& worker) {
    Run r;
    bool thread_ended = false;
    QObject::connect(&worker, &VoiceGenWorker::ready, &worker, [&](int i, const QString& p) {
        QVERIFY2(r.ends == 0, "ready after the end signal");
        r.indices << i;
        r.paths << p;
    });
    QObject::connect(&worker, &VoiceGenWorker::narration_finished, &worker, [&] { ++r.ends; });
    QObject::connect(&worker, &QThread::finished, &worker, [&] { thread_ended = true; });
    worker.start();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(thread_ended, 20000); }();
    QCoreApplication::processEvents();
    return r;
}

}  // namespace

class TestVoiceGenWorker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QDir(QDir(paths::cache_dir()).filePath("voice")).removeRecursively(); }

    void protocol_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("indices");
        QTest::newRow("no sentences") << QStringList{} << QList<int>{};
        QTest::newRow("all spoken") << QStringList{"أ", "ب", "ج"} << QList<int>{0, 1, 2};
        QTest::newRow("second gives no file")
            << QStringList{"د", "silent ه", "و"} << QList<int>{0, 2};
        QTest::newRow("empty sentence gives no file") << QStringList{"", "ز"} << QList<int>{1};
    }
    void protocol() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, indices);
        VoiceGenWorker worker(texts, "edge", VOICE_NAMES[18]);
        worker.set_engine_factory(scripted());
        const Run r = run(worker);
        QCOMPARE(r.indices, indices);
        QCOMPARE(r.ends, 1);
        for (const QString& p : r.paths) QVERIFY(QFileInfo::exists(p));
    }

    void interruption_before_the_next_sentence() {
        const QStringList texts{"قطع ١", "قطع ٢", "قطع ٣", "قطع ٤", "قطع ٥"};
        VoiceGenWorker worker(texts, "edge", VOICE_NAMES[18]);
        std::atomic<int> spoken{0};
        worker.set_engine_factory(scripted([&](const QString& s) {
            ++spoken;
            if (s == texts[1]) worker.requestInterruption();  // during the second sentence
        }));
        const Run r = run(worker);
        QCOMPARE(r.indices, (QList<int>{0, 1}));
        QCOMPARE(spoken.load(), 2);
        QCOMPARE(r.ends, 1);
    }

    void failing_engine_warns_and_ends() {
        VoiceGenWorker worker({"أ", "ب"}, "edge", VOICE_NAMES[18]);
        worker.set_engine_factory(
            []() -> std::unique_ptr<VoiceEngine> { throw std::runtime_error("engine broke"); });
        const Run r = run(worker);
        QVERIFY(r.indices.isEmpty());
        QCOMPARE(r.ends, 1);
        QFile log(QDir(paths::log_dir()).filePath("app.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(
            "| WARNING  | dunevale | Voice generation failed: engine broke"));
    }

    void cached_sentence_answered_again() {
        VoiceGenWorker first({"مكرر"}, "edge", VOICE_NAMES[18]);
        first.set_engine_factory(scripted());
        const Run a = run(first);
        std::atomic<int> calls{0};  // counted on the worker's thread
        VoiceGenWorker second({"مكرر"}, "edge", VOICE_NAMES[18]);
        second.set_engine_factory(scripted([&](const QString&) { ++calls; }));
        const Run b = run(second);
        QCOMPARE(b.paths, a.paths);
        QCOMPARE(calls.load(), 0);
    }

    void arguments_held() {
        VoiceGenWorker worker({"أ"});
        QCOMPARE(worker.provider(), "edge");
        QVERIFY(worker.voice().isEmpty());
        QCOMPARE(worker.texts(), QStringList{"أ"});
    }
};

QTEST_GUILESS_MAIN(TestVoiceGenWorker)
#include "test_voice_gen_worker.moc"
