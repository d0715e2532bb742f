// Reading back what the renderer wrote: ffprobe's facts about a video and chosen frames
// decoded by ffmpeg, for tests that check the encoded file itself.
#pragma once

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace qirvano::test_support {

// Runs ffprobe and ffmpeg as child processes and turns their output into plain values a test can
// compare. probe_video reads facts about the first video stream from JSON, while decode_frames
// turns chosen frames into images; they share no state, and both take the path of the file. Raw
// pixels carry no picture size, so the caller of decode_frames must pass it. have_ffmpeg_tools
// tells whether both programs can be found, so a test can ask before it relies on them.
inline bool have_ffmpeg_tools() {
    return !QStandardPaths::findExecutable("ffmpeg").isEmpty() &&
           !QStandardPaths::findExecutable("ffprobe").isEmpty();
}

struct VideoFacts {
    QString codec;
    QString pixel_format;
    int width = 0;
    int height = 0;
    double fps = 0.0;
    qint64 frames = 0;
    double duration = 0.0;
};

inline std::optional<VideoFacts> probe_video(const QString& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames:"
                            "format=duration",
                            "-of", "json", path});
    // waitForFinished also returns false when ffprobe could not be started, so that case, a run
    // past 60 seconds and a failing exit code all end as nullopt.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonArray streams = root.value("streams").toArray();
    if (streams.isEmpty()) return std::nullopt;
    const QJsonObject s = streams.first().toObject();
    VideoFacts facts;
    facts.codec = s.value("codec_name").toString();
    facts.pixel_format = s.value("pix_fmt").toString();
    facts.width = s.value("width").toInt();
    facts.height = s.value("height").toInt();
    // The rate comes as a fraction: "30000/1001" gives about 29.97. Anything else, or a zero
    // denominator, leaves fps at 0.
    const QStringList rate = s.value("r_frame_rate").toString().split('/');
    if (rate.size() == 2 && rate[1].toDouble() > 0)
        facts.fps = rate[0].toDouble() / rate[1].toDouble();
    // ffprobe writes this count and the duration as JSON strings, so they pass through toString;
    // an absent value becomes 0.
    facts.frames = s.value("nb_frames").toString().toLongLong();
    facts.duration = root.value("format").toObject().value("duration").toString().toDouble();
    return facts;
}

// The frames of the given numbers (from 0, ascending), decoded to RGB.
inline QList<QImage> decode_frames(const QString& path, const QList<int>& numbers, QSize size) {
    QStringList picks;
    // The backslash keeps the comma inside eq(), since a bare comma separates filters. Joined by
    // '+', the terms are non-zero for exactly the wanted frames.
    for (int n : numbers) picks << QStringLiteral("eq(n\\,%1)").arg(n);
    QProcess decode;
    decode.start("ffmpeg", {"-v", "error", "-i", path, "-vf", "select=" + picks.join('+'), "-vsync",
                            "0", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"});
    QByteArray bytes;
    while (decode.state() != QProcess::NotRunning || decode.bytesAvailable() > 0) {
        // One second bounds a single pass, not the whole decode.
        decode.waitForReadyRead(1000);
        bytes += decode.readAllStandardOutput();
        if (decode.state() == QProcess::NotRunning) {
            bytes += decode.readAllStandardOutput();
            break;
        }
    }
    const qsizetype frame_bytes = qsizetype(size.width()) * size.height() * 3;
    QList<QImage> frames;
    // A cut-off last frame is dropped. The copy is needed because the QImage only points into
    // bytes, which dies on return.
    for (qsizetype at = 0; at + frame_bytes <= bytes.size(); at += frame_bytes)
        frames << QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), size.width(),
                         size.height(), size.width() * 3, QImage::Format_RGB888)
                      .copy();
    return frames;
}

}  // namespace qirvano::test_support
