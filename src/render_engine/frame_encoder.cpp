#include "render_engine/frame_encoder.h"

#include <QProcess>
#include <QThread>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qirvano::render_engine {

namespace {

// Frames waiting for the writer; enough to keep both threads busy, few enough that a 4k
// render holds little memory.
constexpr std::size_t QUEUE_LENGTH = 4;
// A child that takes no input for this long is taken as hung.
constexpr int STALL_MS = 120000;

}  // namespace

QStringList encoder_arguments(QSize size, int fps, const QString& input, const QString& output) {
    const QString rate = QString::number(fps);
    return {QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-nostats"),
            QStringLiteral("-y"),
            QStringLiteral("-f"),
            QStringLiteral("rawvideo"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("bgra"),
            QStringLiteral("-video_size"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            QStringLiteral("-framerate"),
            rate,
            QStringLiteral("-i"),
            input,
            QStringLiteral("-an"),
            QStringLiteral("-c:v"),
            QStringLiteral("libx264"),
            QStringLiteral("-preset"),
            QStringLiteral("veryfast"),
            QStringLiteral("-tune"),
            QStringLiteral("animation"),
            QStringLiteral("-crf"),
            QStringLiteral("20"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"),
            QStringLiteral("-r"),
            rate,
            QStringLiteral("-movflags"),
            QStringLiteral("+faststart"),
            QStringLiteral("-f"),
            QStringLiteral("mp4"),
            output};
}

FrameEncoder::FrameEncoder(QString program, QSize size, int fps, QString output)
    : program_(std::move(program)),
      size_(size),
      arguments_(encoder_arguments(size, fps, QStringLiteral("pipe:0"), output)) {}

FrameEncoder::~FrameEncoder() {
    if (!writer_) return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        if (!failure_) failure_ = QStringLiteral("the render was abandoned");
    }
    changed_.notify_all();
    writer_->wait();
}

bool FrameEncoder::start(QString* error) {
    // The child belongs to the writer thread from start to end: a QProcess may only be used
    // by the thread it lives in.
    writer_.reset(QThread::create([this] { write_frames(); }));
    writer_->start();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_ || failure_.has_value(); });
    if (failure_) {
        if (error) *error = *failure_;
        return false;
    }
    return true;
}

bool FrameEncoder::push(const QImage& frame) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < QUEUE_LENGTH || failure_.has_value(); });
    if (failure_) return false;
    queue_.push_back(frame);
    changed_.notify_all();
    return true;
}

bool FrameEncoder::finish(QString* error) {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    writer_->wait();
    std::lock_guard lock(mutex_);
    if (failure_) {
        if (error) *error = *failure_;
        return false;
    }
    return true;
}

void FrameEncoder::write_frames() {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
#if defined(Q_OS_LINUX) && defined(F_SETPIPE_SZ)
    // A frame is megabytes; the default 64 KiB pipe makes ffmpeg read it in many small
    // pieces. A larger pipe (the system may refuse; then the default stays) saves about a
    // fifth of the encode time.
    process.setChildProcessModifier([] { ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20); });
#endif
    process.start(program_, arguments_);
    auto fail = [this](const QString& why) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = why;
        changed_.notify_all();
    };
    auto child_message = [&process](const QString& fallback) {
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return said.isEmpty() ? fallback : said;
    };
    if (!process.waitForStarted(30000)) {
        fail(QStringLiteral("ffmpeg could not be started: ") + process.errorString());
        return;
    }
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    changed_.notify_all();

    const qsizetype frame_bytes = qsizetype(size_.width()) * size_.height() * 4;
    while (true) {
        QImage frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty() || failure_) break;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        if (frame.size() != size_ || frame.sizeInBytes() != frame_bytes) {
            fail(QStringLiteral("a frame of the wrong size reached the encoder"));
            break;
        }
        if (process.write(reinterpret_cast<const char*>(frame.constBits()), frame_bytes) < 0 ||
            process.state() == QProcess::NotRunning) {
            fail(child_message(QStringLiteral("ffmpeg stopped before the last frame")));
            break;
        }
        while (process.bytesToWrite() > 0) {
            if (process.waitForBytesWritten(STALL_MS)) continue;
            fail(child_message(process.state() == QProcess::NotRunning
                                   ? QStringLiteral("ffmpeg stopped before the last frame")
                                   : QStringLiteral("ffmpeg stopped taking frames")));
            break;
        }
        // At this log level ffmpeg speaks only of errors, and after a failed write (a full
        // drive) it would go on encoding to the end: its first word ends the encode.
        if (const QByteArray said = process.readAllStandardError().trimmed(); !said.isEmpty()) {
            fail(QString::fromUtf8(said));
            break;
        }
        std::lock_guard lock(mutex_);
        if (failure_) break;
    }

    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        failed = failure_.has_value();
    }
    if (failed) {
        process.kill();
        process.waitForFinished(30000);
        return;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        fail(child_message(QStringLiteral("ffmpeg did not finish")));
        return;
    }
    if (process.exitCode() != 0)
        fail(child_message(QStringLiteral("ffmpeg ended with code %1").arg(process.exitCode())));
}

}  // namespace qirvano::render_engine
