#include "render_engine/frame_encoder.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>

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

int encoder_threads(QSize size) {
    constexpr qint64 FULL_HD = 1920 * 1080;
    const qint64 pixels = std::max<qint64>(1, qint64(size.width()) * size.height());
    const int by_size = static_cast<int>(std::clamp<qint64>(8 * FULL_HD / pixels, 2, 8));
    // x264 by itself starts one and a half threads a core.
    const int own = std::max(1, QThread::idealThreadCount() * 3 / 2);
    return std::min(by_size, own);
}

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
            QStringLiteral("yuv420p"),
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
            // Unbounded, x264 starts a thread and more per core, each with frames of its own:
            // over a gigabyte at 1440p on a many-core machine.
            QStringLiteral("-threads"),
            QString::number(encoder_threads(size)),
            QStringLiteral("-rc-lookahead"),
            QStringLiteral("10"),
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

QByteArray yuv420p_frame(const QImage& frame) {
    const QImage rgb = frame.format() == QImage::Format_RGB32 ||
                               frame.format() == QImage::Format_ARGB32
                           ? frame
                           : frame.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int cw = w / 2;
    const int ch = h / 2;
    QByteArray out(qsizetype(w) * h + 2 * qsizetype(cw) * ch, Qt::Uninitialized);
    auto* y_plane = reinterpret_cast<uchar*>(out.data());
    uchar* u_plane = y_plane + qsizetype(w) * h;
    uchar* v_plane = u_plane + qsizetype(cw) * ch;
    // BT.601 in 8-bit fixed point, limited range: the coefficients and rounding of the usual
    // integer formulas, within one step of ffmpeg's own conversion.
    for (int row = 0; row < h; ++row) {
        const auto* px = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        uchar* y = y_plane + qsizetype(row) * w;
        for (int x = 0; x < w; ++x) {
            const int r = qRed(px[x]), g = qGreen(px[x]), b = qBlue(px[x]);
            y[x] = static_cast<uchar>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    for (int row = 0; row < ch; ++row) {
        const auto* top = reinterpret_cast<const QRgb*>(rgb.constScanLine(2 * row));
        const auto* bottom = reinterpret_cast<const QRgb*>(rgb.constScanLine(2 * row + 1));
        uchar* u = u_plane + qsizetype(row) * cw;
        uchar* v = v_plane + qsizetype(row) * cw;
        for (int x = 0; x < cw; ++x) {
            // The mean of the four pixels the chroma sample stands for.
            const QRgb a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            const int r = (qRed(a) + qRed(b) + qRed(c) + qRed(d) + 2) >> 2;
            const int g = (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d) + 2) >> 2;
            const int bl = (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d) + 2) >> 2;
            u[x] = static_cast<uchar>(((-38 * r - 74 * g + 112 * bl + 128) >> 8) + 128);
            v[x] = static_cast<uchar>(((112 * r - 94 * g - 18 * bl + 128) >> 8) + 128);
        }
    }
    return out;
}

namespace {

// The child's "VmHWM" (peak resident memory) in KiB, 0 where it cannot be read.
qint64 peak_resident_kib(qint64 pid) {
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
#else
    Q_UNUSED(pid);
#endif
    return 0;
}

}  // namespace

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

    // A still stretch of the video is the same image over and over: it is converted once.
    qint64 converted_key = -1;
    QByteArray converted;
    const qsizetype frame_bytes = qsizetype(size_.width()) * size_.height() * 3 / 2;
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
        if (frame.size() != size_ || size_.width() % 2 || size_.height() % 2) {
            fail(QStringLiteral("a frame of the wrong size reached the encoder"));
            break;
        }
        if (frame.cacheKey() != converted_key) {
            converted = yuv420p_frame(frame);
            converted_key = frame.cacheKey();
        }
        if (process.write(converted.constData(), frame_bytes) < 0 ||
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
    if (measure_peak_) peak_kib_ = peak_resident_kib(process.processId());
    process.closeWriteChannel();
    if (measure_peak_) {
        // The peak is read while the child still runs (its account goes with it).
        while (!process.waitForFinished(20) && process.state() != QProcess::NotRunning)
            peak_kib_ = std::max<qint64>(peak_kib_, peak_resident_kib(process.processId()));
    } else {
        process.waitForFinished(-1);
    }
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit) {
        fail(child_message(QStringLiteral("ffmpeg did not finish")));
        return;
    }
    if (process.exitCode() != 0)
        fail(child_message(QStringLiteral("ffmpeg ended with code %1").arg(process.exitCode())));
}

}  // namespace qirvano::render_engine
