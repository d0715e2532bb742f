// One ffmpeg child that turns raw frames into an H.264 MP4 file. A writer thread of its own
// feeds the child's input, so drawing the next frame overlaps writing the last one.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace qirvano::render_engine {

// ffmpeg's arguments: raw BGRA frames of the size and rate read from `input` ("pipe:0" for
// the standard input) into an H.264, yuv420p MP4 file at `output`.
QStringList encoder_arguments(QSize size, int fps, const QString& input, const QString& output);

class FrameEncoder {
public:
    FrameEncoder(QString program, QSize size, int fps, QString output);
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    const QStringList& arguments() const { return arguments_; }

    // Starts the child; false with the reason when it cannot run.
    bool start(QString* error);
    // Hands one frame over, waiting while a few are still queued. False once the child has
    // failed: the frames after that would be lost anyway.
    bool push(const QImage& frame);
    // Closes the child's input and waits for it; false with ffmpeg's own message when the
    // file was not written.
    bool finish(QString* error);

private:
    void write_frames();

    QString program_;
    QSize size_;
    QStringList arguments_;
    std::unique_ptr<QThread> writer_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QImage> queue_;
    bool started_ = false;
    bool closing_ = false;
    bool done_ = false;
    std::optional<QString> failure_;
};

}  // namespace qirvano::render_engine
