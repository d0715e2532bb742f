#include "ui/mp4_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/whole_file.h"
#include "ui/board_fx.h"
#include "ui/media_duration.h"
#include "ui/step_player.h"
#include "voice/tts.h"

namespace qirvano {

namespace {

const QString NO_FRAMES_MESSAGE =
    QStringLiteral("لا توجد خطوات شرح جاهزة لتصدير الفيديو. اعرض الحل أولًا ثم أعد التصدير.");

// Repaints and other queued work go on; the pupil's clicks and keys wait for the export.
void keep_painting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Where the export writes, as the pupil is told about it.
enum class ExportFolder { Temporary, Exports };

[[noreturn]] void throw_write_error(ExportFolder folder, WriteFailure kind,
                                    const QString& log_text) {
    const QString where = folder == ExportFolder::Exports
                              ? QStringLiteral("في مجلد الفيديوهات المصدّرة")
                              : QStringLiteral("في المجلد المؤقت لتحضير الفيديو");
    QString why;
    switch (kind) {
        case WriteFailure::DiskFull:
            why = QStringLiteral("لأن القرص ممتلئ. أفرغ بعض المساحة ثم أعد التصدير.");
            break;
        case WriteFailure::ReadOnly:
            why = QStringLiteral("لأن المجلد لا يقبل الكتابة.");
            break;
        case WriteFailure::Other:
            why = QStringLiteral("لخطأ في الكتابة. حاول التصدير مرة أخرى.");
            break;
    }
    throw ExportWriteError(log_text,
                           QStringLiteral("تعذّر حفظ الفيديو ") + where + QLatin1Char(' ') + why);
}

// Puts a finished file at the destination in one step: a failure leaves no partial file there.
void place_file(const QString& source, const QString& destination) {
    try {
        copy_file_whole(source, destination);
    } catch (const FileWriteError& e) {
        throw_write_error(ExportFolder::Exports, e.kind(), QString::fromUtf8(e.what()));
    }
}

// A file of the export in the temporary folder, whole or not at all.
void save_temporary_file(const QString& path, const QByteArray& bytes) {
    try {
        write_file_whole(path, bytes);
    } catch (const FileWriteError& e) {
        throw_write_error(ExportFolder::Temporary, e.kind(), QString::fromUtf8(e.what()));
    }
}

void save_frame(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw ValueError(QStringLiteral("Cannot encode the frame image ") + path);
    save_temporary_file(path, png);
}

// ffmpeg failed writing into the temporary folder: a full or refusing disk is said as such.
void check_encoder_room(const QString& output, const QByteArray& error_output) {
    const bool no_room = error_output.contains("No space left on device");
    const WriteFailure kind = no_room ? WriteFailure::DiskFull : judge_write_failure(output, 0);
    if (kind != WriteFailure::Other)
        throw_write_error(ExportFolder::Temporary, kind,
                          QStringLiteral("ffmpeg cannot write %1: %2")
                              .arg(output, QString::fromUtf8(error_output)));
}

QString seconds_text(double seconds, int decimals) {
    return QString::number(seconds, 'f', decimals);
}

}  // namespace

QList<int> export_image_counts(const QList<int>& intervals_ms, int fps) {
    QList<int> counts;
    counts.reserve(intervals_ms.size());
    for (int ms : intervals_ms)
        counts.append(std::max(1, static_cast<int>(text::round_half_even(ms / 1000.0 * fps))));
    return counts;
}

namespace {

// The image reader times each picture on its own clock of 25 a second, and the concat reader
// rounds every start to that clock: starts written at the export's rate (1/15 s, 1/30 s) would
// move by up to half a frame. So the list counts images as if 25 made a second, exact on that
// clock, and the video filter stretches the clock to the export's rate.
constexpr int LIST_CLOCK = 25;

}  // namespace

QString concat_quoted(const QString& name) {
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) ||
        name.contains(QChar(0)))
        throw ValueError(QStringLiteral("A picture name with a line break: ") + name);
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QByteArray picture_list(const QStringList& names, const QList<int>& counts) {
    QString list = QStringLiteral("ffconcat version 1.0\n");
    for (qsizetype i = 0; i < names.size(); ++i) {
        // count / 25 s in hundredths, written exactly.
        static_assert(100 % LIST_CLOCK == 0);
        const long long hundredths = 100LL * counts.value(i, 1) / LIST_CLOCK;
        list += QStringLiteral("file ") + concat_quoted(names[i]) +
                QStringLiteral("\nduration %1.%2\n")
                    .arg(hundredths / 100)
                    .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    }
    if (!names.isEmpty()) list += QStringLiteral("file ") + concat_quoted(names.last()) + u'\n';
    return list.toUtf8();
}

QStringList silent_video_arguments(const QString& list_file, int images, int fps,
                                   const QString& silent_video) {
    // Every picture is decoded once, by one reader: memory stays that of one input however
    // many pictures there are (an input a picture cost about 7 MB each). The fps filter fills
    // the frames between pictures; the output's own rate conversion (-r), given one frame a
    // picture, would start each picture a frame early.
    return {QStringLiteral("-y"),
            QStringLiteral("-f"),
            QStringLiteral("concat"),
            QStringLiteral("-threads"),
            QStringLiteral("1"),
            QStringLiteral("-i"),
            list_file,
            QStringLiteral("-vf"),
            QStringLiteral("settb=AVTB,setpts=PTS*%1/%2,fps=%2").arg(LIST_CLOCK).arg(fps),
            QStringLiteral("-frames:v"),
            QString::number(images),
            QStringLiteral("-threads"),
            QStringLiteral("4"),
            QStringLiteral("-rc-lookahead"),
            QStringLiteral("10"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"),
            silent_video};
}

QList<AudioSegment> narration_segments(const QList<int>& frame_steps, const QList<int>& counts,
                                       int fps, const QMap<int, QString>& clips,
                                       const QHash<int, double>& lengths) {
    QHash<int, double> step_start_ms;
    long long images_before = 0;
    for (qsizetype i = 0; i < frame_steps.size(); ++i) {
        if (!step_start_ms.contains(frame_steps[i]))
            step_start_ms.insert(frame_steps[i], double(images_before) / fps * 1000.0);
        images_before += counts.value(i, 1);
    }
    const double video_seconds = double(images_before) / fps;

    QList<AudioSegment> segments;
    double previous_end_ms = 0.0;
    for (auto it = clips.constBegin(); it != clips.constEnd(); ++it) {
        const double start = std::trunc(step_start_ms.value(it.key(), 0.0));
        const double gap = std::max(0.0, (start - previous_end_ms) / 1000.0);
        if (gap > 0.01) segments.append({true, gap, {}});
        segments.append({false, 0.0, it.value()});
        previous_end_ms =
            start + std::max(lengths.value(it.key(), MIN_CLIP_SECONDS), MIN_CLIP_SECONDS) * 1000.0;
    }
    const double tail = std::max(0.0, video_seconds - previous_end_ms / 1000.0);
    if (tail > 0.01) segments.append({true, tail, {}});
    return segments;
}

QStringList audio_mix_arguments(const QString& silent_video, const QList<AudioSegment>& segments,
                                const QString& output) {
    QStringList args{QStringLiteral("-y"), QStringLiteral("-i"), silent_video};
    for (const AudioSegment& s : segments) {
        if (s.silence)
            args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t")
                 << seconds_text(s.seconds, 3) << QStringLiteral("-i")
                 << QStringLiteral("anullsrc=r=44100:cl=stereo");
        else
            args << QStringLiteral("-i") << s.path;
    }
    QString filter;
    for (qsizetype i = 0; i < segments.size(); ++i) filter += QStringLiteral("[%1:a]").arg(i + 1);
    filter += QStringLiteral("concat=n=%1:v=0:a=1[outa]").arg(segments.size());
    args << QStringLiteral("-filter_complex") << filter << QStringLiteral("-map")
         << QStringLiteral("0:v:0") << QStringLiteral("-map") << QStringLiteral("[outa]")
         << QStringLiteral("-c:v") << QStringLiteral("copy") << QStringLiteral("-c:a")
         << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("192k") << output;
    return args;
}

QString export_video_name(const QDateTime& when) {
    return QStringLiteral("dunevale_") + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".mp4");
}

QString unique_export_path(const QString& folder, const QDateTime& when) {
    const QDir dir(folder);
    const QString name = export_video_name(when);
    QString path = dir.filePath(name);
    const QString stem = name.chopped(4);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part"));
         ++n)
        path = dir.filePath(stem + QStringLiteral("_%1.mp4").arg(n));
    return path;
}

ProcessResult run_process_responsive(const QString& program, const QStringList& args) {
    ProcessResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    if (!process.waitForStarted(30000)) {
        result.error_output = process.errorString().toUtf8();
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    while (!process.waitForFinished(40)) {
        if (process.state() == QProcess::NotRunning) break;
        keep_painting();
    }
    result.error_output = process.readAllStandardError();
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

Mp4ExportConfig* mp4_export_config(StepPlayer* player) {
    auto* config = player->findChild<Mp4ExportConfig*>(QString(), Qt::FindDirectChildrenOnly);
    if (!config) config = new Mp4ExportConfig(player);
    return config;
}

void StepPlayer::render_mp4(const QString& output_path, int fps, bool narration) {
    if (_frames.isEmpty()) throw ValueError(NO_FRAMES_MESSAGE);
    if (fps <= 0) throw ValueError(QStringLiteral("The frame rate must be positive"));
    Mp4ExportConfig* config = mp4_export_config(this);
    auto report = [config](ExportStage stage, int done, int total) {
        if (config->progress) config->progress(stage, done, total);
    };
    config->last_runs.clear();

    // Removed when the export ends, on every path.
    QTemporaryDir temp(QDir::temp().filePath(QStringLiteral("qirvano_export_XXXXXX")));
    if (!temp.isValid())
        throw_write_error(ExportFolder::Temporary,
                          judge_write_failure(QDir::temp().filePath(QStringLiteral("x")), 0),
                          QStringLiteral("Cannot create a temporary folder in %1: %2")
                              .arg(QDir::tempPath(), temp.errorString()));

    // Playback pauses for the export, so that showing frames plays no narration and nothing
    // moves the player while frames are captured. Afterwards the player stands, paused, on
    // the frame that was current, with its controls saying so.
    if (_playing) toggle_play();
    _timer->stop();
    _playing = false;
    _awaiting_voice_step.reset();
    _autoplay = false;
    struct Restore {
        StepPlayer* p;
        int frame;
        int elapsed;
        ~Restore() {
            p->_frame = frame;
            p->_elapsed = elapsed;
            p->_seeking_timeline = true;
            p->_show_frame(p->_frame);
            p->_seeking_timeline = false;
            p->_finish_transition();
            p->_update_slider();
        }
    } restore{this, _frame, _elapsed};

    const QList<BoardFrame> frames = _frames;
    const int frame_count = static_cast<int>(frames.size());

    QMap<int, QString> clips;
    if (narration) {
        std::unique_ptr<voice::VoiceEngine> engine =
            config->voice_engine ? config->voice_engine() : voice::get_voice_engine(true);
        QSet<int> wanted;
        for (const BoardFrame& f : frames)
            if (!f.voice_text.isEmpty()) wanted.insert(f.step_index);
        int done = 0;
        for (const BoardFrame& f : frames) {
            if (clips.contains(f.step_index) || f.voice_text.isEmpty() || !engine) continue;
            report(ExportStage::Narration, done, static_cast<int>(wanted.size()));
            keep_painting();
            const std::optional<QString> file = engine->speak(f.voice_text, _voice_name);
            if (file && QFileInfo::exists(*file)) clips.insert(f.step_index, *file);
            ++done;
        }
    }

    const auto read_length = config->clip_duration
                                 ? config->clip_duration
                                 : std::function<double(const QString&)>(clip_duration_seconds);
    _voice_durations.clear();
    QHash<int, double> lengths;
    for (auto it = clips.constBegin(); it != clips.constEnd(); ++it) {
        double seconds = 0.0;
        try {
            seconds = read_length(it.value());
        } catch (const std::exception&) {
            seconds = 0.0;
        }
        if (!std::isfinite(seconds) || seconds < 0) seconds = 0.0;
        seconds = std::max(seconds, MIN_CLIP_SECONDS);
        _voice_durations.insert(it.key(), seconds);
        lengths.insert(it.key(), seconds);
    }

    QList<int> intervals;
    QList<int> frame_steps;
    for (int i = 0; i < frame_count; ++i) {
        intervals.append(_frame_interval_ms(i));
        frame_steps.append(frames[i].step_index);
    }
    const QList<int> counts = export_image_counts(intervals, fps);

    const QString program = paths::find_ffmpeg(config->ffmpeg_location);
    if (program.isEmpty()) throw ValueError(QStringLiteral("The ffmpeg program was not found"));
    const ProcessRunner run =
        config->run_process ? config->run_process : ProcessRunner(run_process_responsive);

    QStringList names;
    for (int i = 0; i < frame_count; ++i) {
        // Each picture shows its own moment: the slider, the time and the strip's marker of
        // frame i, not those of where the player stood before the export.
        _frame = i;
        _elapsed = 0;
        _show_frame(i);
        keep_painting();
        _finish_transition();
        _strip->finish_slide();
        _update_slider();
        keep_painting();
        QImage image = grab().toImage();
        // The H.264 encoder takes only even picture sizes.
        const int w = std::max(2, image.width() & ~1);
        const int h = std::max(2, image.height() & ~1);
        if (image.width() != w || image.height() != h) image = image.copy(0, 0, w, h);
        names.append(QStringLiteral("f%1.png").arg(i, 4, 10, QChar(u'0')));
        save_frame(image, temp.filePath(names.last()));
        report(ExportStage::Frames, i + 1, frame_count);
    }

    report(ExportStage::Encoding, 0, 1);
    const QString silent = temp.filePath(QStringLiteral("video_no_audio.mp4"));
    // The list names the pictures relative to its own folder, so the temporary folder's path,
    // whatever the pupil's account or system called it, never appears inside it.
    const QString list_file =
        QFileInfo(temp.filePath(QStringLiteral("pictures.ffconcat"))).absoluteFilePath();
    save_temporary_file(list_file, picture_list(names, counts));
    long long images = 0;
    for (int n : counts) images += n;
    const QStringList first = silent_video_arguments(list_file, int(images), fps, silent);
    config->last_runs.append(first);
    const ProcessResult encoded = run(program, first);
    if (!encoded.started)
        throw ValueError(QStringLiteral("The ffmpeg program could not be started: ") +
                         QString::fromUtf8(encoded.error_output));
    if (encoded.exit_code != 0) check_encoder_room(silent, encoded.error_output);
    if (encoded.exit_code != 0)
        throw ValueError(QStringLiteral("ffmpeg failed: ") +
                         QString::fromUtf8(encoded.error_output));

    if (!clips.isEmpty()) {
        report(ExportStage::Sound, 0, 1);
        // The mix is written inside the temporary folder and only moved to the output path
        // once it has succeeded, so a failed mix leaves no damaged file behind.
        const QString mixed = temp.filePath(QStringLiteral("video_with_audio.mp4"));
        const QStringList second = audio_mix_arguments(
            silent, narration_segments(frame_steps, counts, fps, clips, lengths), mixed);
        config->last_runs.append(second);
        const ProcessResult mix = run(program, second);
        if (mix.started && mix.exit_code == 0 && QFileInfo(mixed).size() > 0) {
            place_file(mixed, output_path);
            return;
        }
        LOGGER.warning(QStringLiteral("Audio concat failed, exporting video-only: %1")
                           .arg(QString::fromUtf8(mix.error_output)));
    }
    place_file(silent, output_path);
}

}  // namespace qirvano
