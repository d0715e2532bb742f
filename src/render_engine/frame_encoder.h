// One ffmpeg child that turns raw frames into an H.264 MP4 file. A writer thread of its own
// feeds the child's input, so drawing the next frame overlaps writing the last one.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace qirvano::render_engine {

// ffmpeg's arguments: raw yuv420p frames (as yuv420p_frame writes them) of the size and rate
// read from `input` ("pipe:0" for the standard input) into an H.264 MP4 file at `output`,
// with the encoder's threads and look-ahead bounded (encoder_threads).
QStringList encoder_arguments(QSize size, int fps, const QString& input, const QString& output);

// The encoder's threads for frames of the size: each holds frames of its own, so larger frames
// get fewer (8 up to 1920 x 1080, 4 at 2560 x 1440, 2 at 3840 x 2160), and never more than the
// encoder would start by itself on this machine.
int encoder_threads(QSize size);

// The frame (of even width and height) in the encoder's own layout: the luma plane, then the
// two chroma planes at half width and height, BT.601 limited range as ffmpeg's own conversion
// writes it. Three eighths of the bytes of the frame itself.
QByteArray yuv420p_frame(const QImage& frame);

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
    // Asked before start(): the child's peak resident memory is watched while it runs (the
    // render benchmark). A pupil's render never asks, and so never polls the child for it.
    void measure_peak_memory() { measure_peak_ = true; }
    // The child's peak resident memory in KiB as last seen before it ended (Linux), or 0 when
    // it was not measured.
    qint64 peak_memory_kib() const { return peak_kib_; }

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
    bool measure_peak_ = false;
    std::atomic<qint64> peak_kib_ = 0;
};

}  // namespace qirvano::render_engine
