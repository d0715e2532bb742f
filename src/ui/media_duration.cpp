#include "ui/media_duration.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

namespace qirvano {

double clip_duration_seconds(const QString& path) {
    AVFormatContext* ctx = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (avformat_open_input(&ctx, native.constData(), nullptr, nullptr) != 0) return 0.0;
    double seconds = 0.0;
    if (ctx->duration == AV_NOPTS_VALUE) avformat_find_stream_info(ctx, nullptr);
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
        seconds = static_cast<double>(ctx->duration) / 1000000.0;
    avformat_close_input(&ctx);
    return seconds;
}

}  // namespace qirvano
