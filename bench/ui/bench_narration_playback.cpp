// Narration clips loaded and played one after another through the real clip player while twelve
// busy threads load every core, as on a pupil's laptop doing other work: how long each load
// takes from the player being handed the clip to the clip's end, and how many loads take over
// 2 s beyond the clip's own length (a window frozen that long is a fault the pupil sees).
// A watchdog ends the run when one load makes no progress for 20 s and reports where.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "ui/narration_audio.h"

using namespace qirvano;

namespace {

constexpr int RATE = 22050;

// A 16-bit mono WAV of `ms` milliseconds holding a tone whose pitch depends on seed, so that
// no two clips are the same file.
QByteArray wav_bytes(int ms, int seed) {
    const int frames = RATE * ms / 1000;
    QByteArray data;
    data.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<qint16>(8000 * std::sin(i * (0.05 + seed * 1e-5)));
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    QByteArray out = "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                     u32(RATE) + u32(RATE * 2) + u16(2) + u16(16) + "data" + u32(data.size());
    return out + data;
}

struct Stress {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit Stress(int n) {
        for (int i = 0; i < n; ++i)
            threads.emplace_back([this] {
                volatile double x = 1.0;
                while (!stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 10000; ++k) x = x * 1.0000001 + 1e-9;
            });
    }
    ~Stress() {
        stop = true;
        for (auto& t : threads) t.join();
    }
};

// Ends the process when the load under way has made no progress for 20 s: a hang never
// returns, so the figures so far are all the run can give.
struct Watchdog {
    std::atomic<int> load{-1};
    std::atomic<long long> since_ms{0};
    std::atomic<int> over_2s{0};
    std::atomic<bool> stop{false};
    std::thread thread;
    static long long now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    Watchdog() {
        thread = std::thread([this] {
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const int at = load;
                if (at >= 0 && now_ms() - since_ms > 20000) {
                    std::fprintf(stderr,
                                 "STALL: load %d made no progress for 20 s (%d loads done, %d of "
                                 "them over 2 s)\n",
                                 at, at, over_2s.load());
                    std::fflush(stderr);
                    std::_Exit(3);
                }
            }
        });
    }
    ~Watchdog() {
        stop = true;
        thread.join();
    }
};

// range(0): clips loaded; range(1): busy threads beside the player.
void BM_NarrationClipLoadsUnderLoad(benchmark::State& state) {
    const int clips = int(state.range(0));
    const int clip_ms = 20;
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < clips; ++i) {
        const QString path = dir.filePath(QStringLiteral("clip_%1.wav").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the clips");
            return;
        }
        f.write(wav_bytes(clip_ms, i));
        paths << path;
    }
    for (auto _ : state) {
        NarrationAudio* audio = make_narration_audio(nullptr);
        QEventLoop loop;
        bool ended = false;
        bool invalid = false;
        QObject::connect(audio, &NarrationAudio::clip_ended, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QObject::connect(audio, &NarrationAudio::clip_invalid, &loop, [&] {
            invalid = true;
            loop.quit();
        });
        Stress stress(int(state.range(1)));
        Watchdog watchdog;
        std::vector<double> ms;
        ms.reserve(clips);
        int failed = 0;
        for (int i = 0; i < clips; ++i) {
            watchdog.since_ms = Watchdog::now_ms();
            watchdog.load = i;
            QElapsedTimer clock;
            clock.start();
            ended = invalid = false;
            audio->stop();
            audio->set_source(paths[i]);
            audio->set_position(0);
            audio->play();
            if (!ended && !invalid) loop.exec();
            const double took = double(clock.nsecsElapsed()) / 1e6;
            if (invalid) ++failed;
            ms.push_back(took);
            if (took - clip_ms > 2000) ++watchdog.over_2s;
        }
        watchdog.load = -1;
        delete audio;
        std::sort(ms.begin(), ms.end());
        state.counters["loads"] = clips;
        state.counters["over_2s"] = watchdog.over_2s.load();
        state.counters["failed"] = failed;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["max_ms"] = ms.back();
    }
}
BENCHMARK(BM_NarrationClipLoadsUnderLoad)
    ->Args({10000, 12})
    ->Args({1000, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
