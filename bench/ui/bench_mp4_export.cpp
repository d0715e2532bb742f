// The MP4 export of solutions of 10, 30 and 60 pictures (612 x 720, eSpeak NG narration when it
// is installed): the time of the whole export and the peak resident memory of each ffmpeg
// child. The reference in the same run encodes the same pictures the earlier way, one looped
// image input a picture, so each figure has its before beside it; ffprobe reads the frames
// and the streams' lengths of both videos.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "models/records.h"
#include "ui/mp4_export.h"
#include "ui/step_player.h"
#include "voice/tts.h"

extern char** environ;

using namespace qirvano;

namespace {

enum Encoding { LoopedImages = 0, PictureList = 1 };

// The earlier first run: one looped image input a picture, joined by the concat filter.
QStringList looped_image_arguments(const QStringList& images, const QList<int>& counts, int fps,
                                   const QString& silent_video) {
    QStringList args{QStringLiteral("-y")};
    const QString rate = QString::number(fps);
    for (qsizetype i = 0; i < images.size(); ++i)
        args << "-loop" << "1" << "-t" << QString::number(double(counts[i]) / fps, 'f', 6)
             << "-framerate" << rate << "-threads" << "1" << "-i" << images[i];
    QString filter;
    for (qsizetype i = 0; i < images.size(); ++i) filter += QStringLiteral("[%1:v]").arg(i);
    filter += QStringLiteral("concat=n=%1:v=1:a=0[vout]").arg(images.size());
    args << "-filter_complex" << filter << "-map" << "[vout]" << "-r" << rate << "-threads" << "4"
         << "-rc-lookahead" << "10" << "-pix_fmt" << "yuv420p" << silent_video;
    return args;
}

struct ChildRun {
    double seconds = 0;
    double cpu_seconds = 0;  // the child's user and system time, less swayed by the load
    double peak_mb = 0;      // the child's own peak resident memory (ru_maxrss)
};

// Runs the program with its argument list and reads the child's own peak memory from wait4.
ProcessResult run_measured(const QString& program, const QStringList& args, ChildRun* measured) {
    std::vector<QByteArray> owned{QFile::encodeName(program)};
    for (const QString& a : args) owned.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    if (spawned != 0) return result;
    result.started = true;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    measured->seconds = clock.nsecsElapsed() / 1e9;
    measured->peak_mb = usage.ru_maxrss / 1024.0;
    measured->cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                            usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct Probed {
    double video_frames = 0, video_s = 0, audio_s = 0;
};

// The finished video as ffprobe reads it: frames counted and each stream's length.
Probed probe(const QString& video) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-show_entries",
                   "stream=codec_type,nb_read_frames,duration", "-of", "json", video});
    Probed p;
    if (!ffprobe.waitForFinished(120000)) return p;
    const QJsonObject info = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    for (const QJsonValue& s : info["streams"].toArray()) {
        const double seconds = s["duration"].toString().toDouble();
        if (s["codec_type"].toString() == "video") {
            p.video_frames = s["nb_read_frames"].toString().toDouble();
            p.video_s = seconds;
        } else if (s["codec_type"].toString() == "audio") {
            p.audio_s = seconds;
        }
    }
    return p;
}

Solution solution_of(int steps) {
    Solution s(QStringLiteral("x + 1 = 2"), QStringLiteral("algebra"),
               QStringLiteral("basic_equations"));
    for (int i = 0; i < steps; ++i) {
        SolutionStep step(i + 1, "x + 1 = 2", i + 1 == steps ? "result" : "simplify", {}, {},
                          "x = 1");
        step.explanation = QStringLiteral("الخطوة رقم %1 من الحل").arg(i + 1);
        s.steps.append(step);
    }
    s.final_answer = QStringLiteral("x = 1");
    s.solved = true;
    return s;
}

// Loads the smallest solution that makes at least `pictures` frames.
void load_pictures(StepPlayer& player, int pictures) {
    for (int steps = 1; steps <= pictures; ++steps) {
        player.load_solution(solution_of(steps));
        if (player.frames().size() >= pictures) return;
    }
}

void BM_Mp4Export(benchmark::State& state) {
    const auto encoding = Encoding(state.range(0));
    const int pictures = int(state.range(1));
    const bool narration = voice::espeak_binary().has_value();
    StepPlayer player(false, QStringLiteral("espeak"),
                      QStringLiteral("eSpeak NG - العربية (تركيب صوتي)"));
    player.resize(612, 720);
    load_pictures(player, pictures);

    QTemporaryDir dir;
    ChildRun video, mix;
    double video_peak = 0, mix_peak = 0, video_seconds = 0, video_cpu = 0;
    Mp4ExportConfig* config = mp4_export_config(&player);
    int run = 0;
    config->run_process = [&](const QString& program, const QStringList& args) {
        ChildRun* measured = ++run == 1 ? &video : &mix;
        if (run == 1 && encoding == LoopedImages) {
            // The same pictures, listed beside the list file.
            const QDir temp = QFileInfo(args[args.indexOf("-i") + 1]).dir();
            // The pictures' lengths as the export has them now, stretched to its clips.
            QList<int> intervals;
            for (int i = 0; i < player.frames().size(); ++i)
                intervals.append(player._frame_interval_ms(i));
            const QList<int> counts = export_image_counts(intervals, 15);
            QStringList images;
            for (const QString& name : temp.entryList({"f*.png"}, QDir::Files, QDir::Name))
                images << temp.filePath(name);
            return run_measured(program, looped_image_arguments(images, counts, 15, args.last()),
                                measured);
        }
        return run_measured(program, args, measured);
    };
    player.render_mp4(dir.filePath("warm.mp4"), 15, narration);  // clips into the cache
    int n = 0;
    for (auto _ : state) {
        run = 0;
        player.render_mp4(dir.filePath(QStringLiteral("v%1.mp4").arg(n++)), 15, narration);
        video_peak = std::max(video_peak, video.peak_mb);
        mix_peak = std::max(mix_peak, mix.peak_mb);
        video_seconds += video.seconds;
        video_cpu += video.cpu_seconds;
    }
    const Probed last = probe(dir.filePath(QStringLiteral("v%1.mp4").arg(n - 1)));
    state.counters["video_frames"] = last.video_frames;
    state.counters["video_s"] = last.video_s;
    state.counters["audio_s"] = last.audio_s;
    state.counters["pictures"] = double(player.frames().size());
    state.counters["encoder_peak_MB"] = video_peak;
    state.counters["mix_peak_MB"] = mix_peak;
    state.counters["encode_s"] = video_seconds / double(state.iterations());
    state.counters["encode_cpu_s"] = video_cpu / double(state.iterations());
    state.counters["narrated"] = narration ? 1 : 0;
}
BENCHMARK(BM_Mp4Export)
    ->ArgNames({"list", "pictures"})
    ->ArgsProduct({{LoopedImages, PictureList}, {10, 30, 60}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA")) qputenv("LOCALAPPDATA", home.path().toUtf8());
    QApplication app(argc, argv);
    register_record_metatypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
