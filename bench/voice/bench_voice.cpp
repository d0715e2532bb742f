// Narration costs: a repeated sentence answered from the cache (also for the default voice
// offline), and one eSpeak NG sentence.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "voice/cache.h"
#include "voice/local_engines.h"
#include "voice/tts.h"

using namespace qirvano::voice;

namespace {

const QString SENTENCE = QStringLiteral("نطرح ثلاثة من الطرفين فيصبح اثنين سينْ يساوي أربعة");

void BM_CacheHit(benchmark::State& state) {
    VoiceEngine engine(true);
    if (!engine.speak(SENTENCE, VOICE_NAMES[18])) {
        state.SkipWithError("no eSpeak NG to fill the cache");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.speak(SENTENCE, VOICE_NAMES[18]));
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

// The default (online) voice without a network, the sentence already cached by the last
// engine of its chain: the refused probe is remembered for 5 s and the offline voice's failed
// download for the run, so each sentence is a few file checks.
void BM_OfflineDefaultVoiceCacheHit(benchmark::State& state) {
    qputenv("QIRVANO_VOICE_PROBE_HOST", "127.0.0.1");
    qputenv("QIRVANO_VOICE_PROBE_PORT", "9");
    qputenv("QIRVANO_PIPER_BASE_URL", "http://127.0.0.1:9/piper-voices");
    VoiceEngine engine(true);
    if (!engine.speak(SENTENCE, DEFAULT_VOICE_DISPLAY)) {
        state.SkipWithError("no offline voice to fill the cache");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.speak(SENTENCE, DEFAULT_VOICE_DISPLAY));
}
BENCHMARK(BM_OfflineDefaultVoiceCacheHit)->Unit(benchmark::kMicrosecond);

void BM_EspeakSentence(benchmark::State& state) {
    const auto program = espeak_binary();
    if (!program) {
        state.SkipWithError("espeak-ng is not installed");
        return;
    }
    EspeakSynthesizer synth(*program);
    QTemporaryDir dir;
    const QString out = dir.filePath("bench.wav");
    for (auto _ : state) synth.synthesize(SENTENCE, QStringLiteral("ar"), out);
}
BENCHMARK(BM_EspeakSentence)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Keep the benchmark's cache out of the developer's own per-user folder.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA")) qputenv("LOCALAPPDATA", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
