// Render time per second of video of the three-step linear solution at "low" and "medium",
// beside the time ffmpeg alone takes to encode the same raw frames read from a file, and the
// time of drawing the frames alone; and the encoder child's peak memory at each quality.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "animation/generator.h"
#include "core/paths.h"
#include "render_engine/board_tables.h"
#include "render_engine/frame_encoder.h"
#include "render_engine/frame_painter.h"
#include "render_engine/renderer.h"
#include "render_engine/scenes.h"

using namespace qirvano;
using namespace qirvano::render_engine;

namespace {

// Steps are written by hand, so no solver runs and each benchmark gets the same lesson. The
// equation each step leaves is the one the next begins with: subtracting 5 from 3*x + 5 = 20
// leaves 3*x = 15, and dividing by 3 leaves x = 5.
AnimationPlan three_step_plan() {
    Solution s(QStringLiteral("حل المعادلة 3س + 5 = 20"), QStringLiteral("algebra"));
    SolutionStep start(1, "3*x + 5 = 20", "start");
    start.animation = "write_equation";
    start.explanation = QStringLiteral("لدينا المعادلة");
    SolutionStep subtract(2, "3*x + 5 = 20", "subtract", "5", {}, "3*x = 15");
    subtract.explanation = QStringLiteral("نطرح 5 من الطرفين");
    SolutionStep divide(3, "3*x = 15", "divide", "3", {}, "x = 5");
    divide.explanation = QStringLiteral("نقسم الطرفين على 3");
    s.steps << start << subtract << divide;
    s.final_answer = "x = 5";
    s.verification = QStringLiteral("بالتعويض: 3·5 + 5 = 20");
    s.verification_ok = true;
    return animation::AnimationGenerator().generate(s);
}

// Indexed by state.range(0), so the order here must match the Arg() values below: 0 is low, 1
// medium, 2 high. An Arg(3) would read past the end.
const QString QUALITIES[] = {QStringLiteral("low"), QStringLiteral("medium"),
                             QStringLiteral("high")};

double video_seconds(const Scene& scene) { return to_seconds(scene.clock()); }

// Seconds of work per second of video: the inverse of the video seconds made a second.
void report(benchmark::State& state, double seconds_of_video) {
    // The value is the video length of one iteration; the library multiplies it by the iterations,
    // divides by the elapsed time and inverts the result. Three iterations of a 20 s video taking
    // 30 s give 20 * 3 / 30 = 2, shown as 0.5.
    state.counters["s_per_video_s"] =
        benchmark::Counter(seconds_of_video, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    state.SetLabel(QUALITIES[state.range(0)].toStdString());
}

// One painter serves the whole scene and the frames come in rising order. Each time is worked out
// from the index k, not by adding a frame length, so rounding cannot build up over a long video.
template <typename Use>
void each_frame(const Scene& scene, QSize size, int fps, Use use) {
    FramePainter painter(scene, size, QColor(BACKGROUND));
    const qint64 frames = frame_count(scene.clock(), fps);
    for (qint64 k = 0; k < frames; ++k) use(painter.frame_at(frame_time_us(k, fps)));
}

void BM_RenderPlan(benchmark::State& state) {
    const QString quality = QUALITIES[state.range(0)];
    const AnimationPlan plan = three_step_plan();
    for (auto _ : state) {
        if (!render_plan(plan, "ar", quality, std::nullopt,
                         QStringLiteral("bench_%1").arg(quality)))
            state.SkipWithError("the render failed");
    }
    // The length comes from a scene built again after the loop, outside the timing.
    report(state, video_seconds(build_scene_class(plan).construct()));
}
BENCHMARK(BM_RenderPlan)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_DrawFramesOnly(benchmark::State& state) {
    const Quality q = quality_entry(QUALITIES[state.range(0)]);
    const QSize size(frame_width(q.height), q.height);
    const AnimationPlan plan = three_step_plan();
    for (auto _ : state) {
        // The scene is built inside the loop, so its construction counts in the time along with
        // the painting.
        each_frame(build_scene_class(plan).construct(), size, q.fps,
                   [](const QImage& frame) { benchmark::DoNotOptimize(frame.constBits()); });
    }
    report(state, video_seconds(build_scene_class(plan).construct()));
}
BENCHMARK(BM_DrawFramesOnly)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The same frames written to a raw file first (not timed), then ffmpeg alone encodes them
// with the renderer's own arguments.
void BM_FfmpegAloneFromFile(benchmark::State& state) {
    const Quality q = quality_entry(QUALITIES[state.range(0)]);
    const QSize size(frame_width(q.height), q.height);
    const Scene scene = build_scene_class(three_step_plan()).construct();
    QTemporaryDir dir;
    const QString raw = dir.filePath("frames.yuv");
    {
        // The inner block ends the file's life before ffmpeg starts: the destructor flushes and
        // closes it, so the encoder reads every frame. The file is large: yuv420p takes 1.5 bytes
        // a pixel, so one 1280 x 720 frame is 1,382,400 bytes.
        QFile out(raw);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the raw frames");
            return;
        }
        each_frame(scene, size, q.fps,
                   [&out](const QImage& frame) { out.write(yuv420p_frame(frame)); });
    }
    const QString program = paths::find_ffmpeg();
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(program, encoder_arguments(size, q.fps, raw, dir.filePath("out.mp4")));
        // The -1 waits without limit, where the default gives up after 30 seconds. A program that
        // cannot start makes the wait return false and ends in the same error.
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
    }
    report(state, video_seconds(scene));
}
// The encoding happens in a child process, whose work this thread's CPU time would miss, so the
// rate has to rest on wall time.
BENCHMARK(BM_FfmpegAloneFromFile)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The frames drawn and handed to the encoder as the renderer does, reporting the encoder
// child's peak resident memory (MB) at each quality: 1280 x 720, 1920 x 1080, 2560 x 1440.
void BM_EncoderPeakMemory(benchmark::State& state) {
    const Quality q = quality_entry(QUALITIES[state.range(0)]);
    const QSize size(frame_width(q.height), q.height);
    const AnimationPlan plan = three_step_plan();
    QTemporaryDir dir;
    qint64 peak_kib = 0;
    for (auto _ : state) {
        FrameEncoder encoder(paths::find_ffmpeg(), size, q.fps, dir.filePath("out.mp4"));
        // Requested before start(); the figure is read only after finish(), once all the frames
        // have been encoded.
        encoder.measure_peak_memory();
        QString error;
        if (!encoder.start(&error)) {
            state.SkipWithError("ffmpeg did not start");
            return;
        }
        each_frame(build_scene_class(plan).construct(), size, q.fps,
                   [&encoder](const QImage& frame) { encoder.push(frame); });
        if (!encoder.finish(&error)) {
            state.SkipWithError("the encode failed");
            return;
        }
        // Keeps the largest peak of the iterations, not the last or the mean.
        peak_kib = std::max(peak_kib, encoder.peak_memory_kib());
    }
    // A plain counter without rate flags, so it is shown as it stands: 524288 KiB appears as 512.
    state.counters["peak_MB"] = peak_kib / 1024.0;
    state.counters["threads"] = encoder_threads(size);
    report(state, video_seconds(build_scene_class(plan).construct()));
}
BENCHMARK(BM_EncoderPeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object, which picks its platform plugin on construction;
    // offscreen needs no display. The temporary directory is declared before the application too,
    // so it is deleted after it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("LOCALAPPDATA", home.path().toUtf8());
    // Takes Qt's own options out of argv before the benchmark library parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
