#include "ui/media_duration.h"

#include <QFile>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

namespace qirvano {

namespace {

// The container's duration in seconds (0 when it records none), or nothing when the file
// cannot be opened or read.
std::optional<double> container_seconds(const QString& path) {
    AVFormatContext* ctx = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (avformat_open_input(&ctx, native.constData(), nullptr, nullptr) != 0) return std::nullopt;
    double seconds = 0.0;
    if (ctx->duration == AV_NOPTS_VALUE && avformat_find_stream_info(ctx, nullptr) < 0) {
        avformat_close_input(&ctx);
        return std::nullopt;
    }
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
        seconds = static_cast<double>(ctx->duration) / 1000000.0;
    avformat_close_input(&ctx);
    return seconds;
}

}  // namespace

double clip_duration_seconds(const QString& path) { return container_seconds(path).value_or(0.0); }

double narration_clip_ms(const QString& path) {
    const std::optional<double> seconds = container_seconds(path);
    return seconds ? *seconds * 1000.0 : 3000.0;
}

}  // namespace qirvano
