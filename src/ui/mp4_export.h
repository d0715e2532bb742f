// Writing the step player's timeline as an MP4 video with its narration: the image counts,
// the two ffmpeg argument lists, the sound track's segments and the export's settings.
// StepPlayer::render_mp4 (defined in mp4_export.cpp) runs the export itself.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/errors.h"

namespace qirvano {

class StepPlayer;
namespace voice {
class VoiceEngine;
}

inline constexpr double MIN_CLIP_SECONDS = 1.0;

// An export that could not be written: message() is for the log, pupil_text() tells the
// pupil in Arabic which folder refused the video and why.
class ExportWriteError : public ValueError {
public:
    ExportWriteError(const QString& log_text, const QString& pupil_text)
        : ValueError(log_text), pupil_text_(pupil_text) {}
    const QString& pupil_text() const { return pupil_text_; }

private:
    QString pupil_text_;
};

// Images per frame: interval ÷ 1000 × fps, rounded half to even, at least 1.
QList<int> export_image_counts(const QList<int>& intervals_ms, int fps);

// A name as a line of ffmpeg's concat list reads it: in single quotes, each quote written
// as '\''. A name with a line break cannot be written so and is refused (ValueError).
QString concat_quoted(const QString& name);

// The list of pictures that ffmpeg's concat reader turns into the video: per picture its file
// (a plain name in the list's own folder, read with the reader's default safe mode) and how
// long it stands, counted in images; the last picture once more, as the reader needs it to
// keep the last duration.
QByteArray picture_list(const QStringList& names, const QList<int>& counts);

// First run: the picture list read as one input and encoded into the silent video of exactly
// `images` frames at fps, with one decoding thread and the encoder's threads and look-ahead
// bounded.
QStringList silent_video_arguments(const QString& list_file, int images, int fps,
                                   const QString& silent_video);

// One piece of the sound track: silence of a length, or a clip.
struct AudioSegment {
    bool silence = false;
    double seconds = 0.0;  // silence only
    QString path;          // clip only
    bool operator==(const AudioSegment&) const = default;
};

// The sound track that follows the picture: per frame its step index and image count; the
// clips by step and their recorded lengths (seconds, at least MIN_CLIP_SECONDS).
QList<AudioSegment> narration_segments(const QList<int>& frame_steps, const QList<int>& counts,
                                       int fps, const QMap<int, QString>& clips,
                                       const QHash<int, double>& lengths);

// Second run: the silent video with the segments laid under it, written to `output`.
QStringList audio_mix_arguments(const QString& silent_video, const QList<AudioSegment>& segments,
                                const QString& output);

// "dunevale_" + local time as %Y%m%d_%H%M%S + ".mp4".
QString export_video_name(const QDateTime& when);
// A path in the folder that no file holds yet: the time's name, or, when an export of the
// same second exists already, the name with "_2", "_3", … before ".mp4".
QString unique_export_path(const QString& folder, const QDateTime& when);

struct ProcessResult {
    bool started = false;
    int exit_code = -1;
    QByteArray error_output;
};
// Runs a program with an argument list (never through a shell) and waits for it.
using ProcessRunner = std::function<ProcessResult(const QString& program, const QStringList& args)>;
// The standard runner: QProcess, with the GUI's events (user input excluded) processed while
// it waits, so the window keeps painting.
ProcessResult run_process_responsive(const QString& program, const QStringList& args);

enum class ExportStage { Narration, Frames, Encoding, Sound };

// How a player exports; a child object of the player (mp4_export_config makes it on first
// use). Tests replace the engine, the runner or the duration reader.
class Mp4ExportConfig : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(ExportStage stage, int done, int total)> progress;
    QString ffmpeg_location;
    std::function<std::unique_ptr<voice::VoiceEngine>()> voice_engine;
    ProcessRunner run_process;
    std::function<double(const QString& path)> clip_duration;
    // Arguments of the runs of the last export (first the silent video, then the mix).
    QList<QStringList> last_runs;
};

Mp4ExportConfig* mp4_export_config(StepPlayer* player);

}  // namespace qirvano
