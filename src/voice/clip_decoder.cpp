#include "voice/clip_decoder.h"

#include <sndfile.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>

#include "core/logging_config.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace qirvano::voice {

namespace {

// The libav libraries and the hundred others they pull in are loaded the first time a clip
// that is not a WAV is decoded, not when the program starts: most sessions never read one
// (eSpeak NG and the offline voice write WAV), and loading them all cost the window about a
// sixth of its start-up.
#define QIRVANO_AV_FUNCTIONS(X)               \
    X(avutil, av_log_set_level)               \
    X(avutil, av_malloc)                      \
    X(avutil, av_free)                        \
    X(avutil, av_freep)                       \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avformat, avio_alloc_context)           \
    X(avformat, avio_context_free)            \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)

struct AvApi {
#define QIRVANO_AV_POINTER(lib, name) decltype(&::name) name = nullptr;
    QIRVANO_AV_FUNCTIONS(QIRVANO_AV_POINTER)
#undef QIRVANO_AV_POINTER
};

// One library by its file name on this platform, of the major version the headers describe
// (the structures read here must be laid out as the library lays them out).
QLibrary* open_av_library(const char* base, int major) {
    auto* lib = new QLibrary();  // kept for the life of the process: its functions stay in use
#if defined(Q_OS_WIN)
    lib->setFileName(QStringLiteral("%1-%2").arg(QLatin1StringView(base)).arg(major));
#else
    lib->setFileNameAndVersion(QLatin1StringView(base), major);
#endif
    if (!lib->load()) {
        LOGGER.warning(
            QStringLiteral("Cannot load %1: %2").arg(QLatin1StringView(base), lib->errorString()));
        delete lib;
        return nullptr;
    }
    return lib;
}

// The libav functions, loaded on the first call from any thread, or nullptr when a library
// or one of its functions is missing (only WAV clips decode then).
const AvApi* av_api() {
    static const std::unique_ptr<const AvApi> api = []() -> std::unique_ptr<const AvApi> {
        // Dependencies first, so each library finds the ones it links against already loaded.
        QLibrary* avutil = open_av_library("avutil", LIBAVUTIL_VERSION_MAJOR);
        QLibrary* swresample =
            avutil ? open_av_library("swresample", LIBSWRESAMPLE_VERSION_MAJOR) : nullptr;
        QLibrary* avcodec =
            swresample ? open_av_library("avcodec", LIBAVCODEC_VERSION_MAJOR) : nullptr;
        QLibrary* avformat =
            avcodec ? open_av_library("avformat", LIBAVFORMAT_VERSION_MAJOR) : nullptr;
        if (!avformat) return nullptr;
        auto loaded = std::make_unique<AvApi>();
        bool whole = true;
#define QIRVANO_AV_RESOLVE(lib, name)                                                         \
    loaded->name = reinterpret_cast<decltype(&::name)>(lib->resolve(#name));                  \
    if (!loaded->name) {                                                                      \
        LOGGER.warning(QStringLiteral("lib" #lib " lacks " #name ": only WAV clips decode")); \
        whole = false;                                                                        \
    }
        QIRVANO_AV_FUNCTIONS(QIRVANO_AV_RESOLVE)
#undef QIRVANO_AV_RESOLVE
        if (!whole) return nullptr;
        // A clip whose length is estimated from its bit rate is normal for the online voice;
        // only errors are worth the log.
        loaded->av_log_set_level(AV_LOG_ERROR);
        return loaded;
    }();
    return api.get();
}

// Clips are read whole into memory (a sentence is a few hundred kilobytes at most). A longer
// WAV is decoded in blocks to count its frames, its samples not kept; anything else past this
// is not a narration clip.
constexpr qint64 MAX_CLIP_BYTES = 24LL * 1024 * 1024;
// The remembered decodings together stay under this many bytes of samples.
constexpr size_t MEMORY_BOUND = 48u * 1024 * 1024;

quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}
quint16 le16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }

// The byte count a WAV's data chunk announces, or -1 when the header gives no usable length
// (the size a streaming writer leaves when it cannot seek back).
qint64 wav_declared_data_bytes(const QByteArray& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
        return -1;
    qint64 at = 12;
    while (at + 8 <= bytes.size()) {
        const char* chunk = bytes.constData() + at;
        const quint32 size = le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (size >= 0x7ffff000u) return -1;
            // Nothing announced but samples follow: a writer that never came back to the size.
            if (size == 0 && at + 8 < bytes.size()) return -1;
            return size;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

// libsndfile reading from the bytes in memory.
struct MemoryFile {
    const QByteArray* bytes;
    sf_count_t at = 0;
};

SF_VIRTUAL_IO memory_io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        return static_cast<MemoryFile*>(user)->bytes->size();
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto* f = static_cast<MemoryFile*>(user);
        const sf_count_t size = f->bytes->size();
        sf_count_t to = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? f->at + offset
                                             : size + offset;
        f->at = std::clamp<sf_count_t>(to, 0, size);
        return f->at;
    };
    io.read = [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
        auto* f = static_cast<MemoryFile*>(user);
        const sf_count_t n = std::min<sf_count_t>(count, f->bytes->size() - f->at);
        if (n <= 0) return 0;
        std::memcpy(ptr, f->bytes->constData() + f->at, size_t(n));
        f->at += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->at; };
    return io;
}

void judge_wav(DecodedClip& clip, const QByteArray& bytes);

std::shared_ptr<DecodedClip> decode_wav(const QByteArray& bytes) {
    MemoryFile file{&bytes};
    SF_VIRTUAL_IO io = memory_io();
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) return nullptr;
    auto clip = std::make_shared<DecodedClip>();
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(sf);
        return nullptr;
    }
    clip->sample_rate = info.samplerate;
    clip->channels = info.channels;
    if (info.frames > 0) clip->samples.reserve(size_t(info.frames) * size_t(info.channels));
    std::vector<short> block(size_t(4096) * size_t(info.channels));
    for (;;) {
        const sf_count_t n = sf_readf_short(sf, block.data(), 4096);
        if (n <= 0) break;
        clip->samples.insert(clip->samples.end(), block.begin(), block.begin() + n * info.channels);
    }
    sf_close(sf);
    clip->frame_count = qint64(clip->samples.size()) / clip->channels;
    judge_wav(*clip, bytes);
    return clip;
}

// A WAV too long to hold: its frames counted in blocks from the file, the samples dropped.
std::shared_ptr<DecodedClip> count_long_wav(const QString& path, const QByteArray& head) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf) return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(sf);
        return nullptr;
    }
    auto clip = std::make_shared<DecodedClip>();
    clip->sample_rate = info.samplerate;
    clip->channels = info.channels;
    std::vector<short> block(size_t(65536) * size_t(info.channels));
    for (;;) {
        const sf_count_t n = sf_readf_short(sf, block.data(), 65536);
        if (n <= 0) break;
        clip->frame_count += n;
    }
    sf_close(sf);
    judge_wav(*clip, head);
    return clip;
}

// libsndfile quietly plays a cut data chunk to the end of the file: the clip is whole when it
// decoded to what the header announced.
void judge_wav(DecodedClip& clip, const QByteArray& bytes) {
    const qint64 declared = wav_declared_data_bytes(bytes);
    const int bytes_per_frame = [&] {
        const int idx = bytes.indexOf("fmt ");
        if (idx < 0 || idx + 24 > bytes.size()) return 0;
        return int(le16(bytes.constData() + idx + 8 + 12));  // block align
    }();
    if (declared < 0 || bytes_per_frame <= 0)
        clip.whole = clip.frames() > 0;
    else
        clip.whole = clip.frames() >= declared / bytes_per_frame;
}

// The MPEG audio frames of the bytes walked by their headers: false when the last frame
// announces more bytes than the file holds, or the walk meets bytes that are neither a frame
// nor a tag.
bool mpeg_frames_complete(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 size = bytes.size();
    qint64 at = 0;
    if (size >= 10 && std::memcmp(p, "ID3", 3) == 0) {
        const qint64 tag = (qint64(p[6] & 0x7f) << 21) | (qint64(p[7] & 0x7f) << 14) |
                           (qint64(p[8] & 0x7f) << 7) | qint64(p[9] & 0x7f);
        at = 10 + tag + ((p[5] & 0x10) ? 10 : 0);
    }
    static const int bitrates[2][3][16] = {
        // MPEG-1: layers I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        // MPEG-2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static const int rates[3] = {44100, 48000, 32000};
    int frames = 0;
    while (at < size) {
        const qint64 left = size - at;
        if (left >= 3 && std::memcmp(p + at, "TAG", 3) == 0) return frames > 0;
        if (left >= 8 && std::memcmp(p + at, "APETAGEX", 8) == 0) return frames > 0;
        if (left >= 6 && std::memcmp(p + at, "LYRICS", 6) == 0) return frames > 0;
        if (left < 4) return false;
        const quint8* h = p + at;
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return false;
        const int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        const int layer = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
        const int bitrate_index = (h[2] >> 4) & 15;
        const int rate_index = (h[2] >> 2) & 3;
        const int padding = (h[2] >> 1) & 1;
        if (version == 1 || layer == 0 || bitrate_index == 0 || bitrate_index == 15 ||
            rate_index == 3)
            return false;
        const bool mpeg1 = version == 3;
        const int kbps = bitrates[mpeg1 ? 0 : 1][3 - layer][bitrate_index];
        const int rate = rates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        qint64 length = 0;
        if (layer == 3)
            length = (12LL * kbps * 1000 / rate + padding) * 4;
        else if (layer == 1 && !mpeg1)
            length = 72LL * kbps * 1000 / rate + padding;
        else
            length = 144LL * kbps * 1000 / rate + padding;
        if (length < 4) return false;
        if (length > left) return false;  // cut inside its last frame
        at += length;
        ++frames;
    }
    return frames > 0;
}

// libavformat reading from the bytes in memory.
struct AvMemory {
    const QByteArray* bytes;
    qint64 at = 0;
};

int av_read(void* opaque, uint8_t* buf, int size) {
    auto* m = static_cast<AvMemory*>(opaque);
    const qint64 n = std::min<qint64>(size, m->bytes->size() - m->at);
    if (n <= 0) return AVERROR_EOF;
    std::memcpy(buf, m->bytes->constData() + m->at, size_t(n));
    m->at += n;
    return int(n);
}

int64_t av_seek(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<AvMemory*>(opaque);
    const qint64 size = m->bytes->size();
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    const qint64 to = whence == SEEK_SET   ? offset
                      : whence == SEEK_CUR ? m->at + offset
                                           : size + offset;
    if (to < 0 || to > size) return -1;
    m->at = to;
    return to;
}

std::shared_ptr<DecodedClip> decode_other(const QByteArray& bytes) {
    const AvApi* av = av_api();
    if (!av) return nullptr;
    AvMemory memory{&bytes};
    constexpr int BUFFER = 32 * 1024;
    auto* buffer = static_cast<unsigned char*>(av->av_malloc(BUFFER));
    AVIOContext* io = av->avio_alloc_context(buffer, BUFFER, 0, &memory, av_read, nullptr, av_seek);
    if (!io) {
        av->av_free(buffer);
        return nullptr;
    }
    AVFormatContext* format = av->avformat_alloc_context();
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = av->av_packet_alloc();
    AVFrame* frame = av->av_frame_alloc();
    std::shared_ptr<DecodedClip> clip;
    bool mpeg = false;
    const auto cleanup = [&] {
        av->av_frame_free(&frame);
        av->av_packet_free(&packet);
        av->swr_free(&swr);
        av->avcodec_free_context(&codec);
        if (format) av->avformat_close_input(&format);
        if (io) av->av_freep(&io->buffer);
        av->avio_context_free(&io);
    };
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (av->avformat_open_input(&format, nullptr, nullptr, nullptr) != 0) {
        format = nullptr;  // freed by the failed open
        cleanup();
        return nullptr;
    }
    if (av->avformat_find_stream_info(format, nullptr) < 0) {
        cleanup();
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    const int stream = av->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder || !(codec = av->avcodec_alloc_context3(decoder)) ||
        av->avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        av->avcodec_open2(codec, decoder, nullptr) < 0 || codec->sample_rate <= 0 ||
        codec->ch_layout.nb_channels <= 0) {
        cleanup();
        return nullptr;
    }
    mpeg = codec->codec_id == AV_CODEC_ID_MP3 || codec->codec_id == AV_CODEC_ID_MP2 ||
           codec->codec_id == AV_CODEC_ID_MP1;
    AVChannelLayout out_layout;
    if (codec->ch_layout.nb_channels == 1)
        out_layout = AV_CHANNEL_LAYOUT_MONO;
    else
        out_layout = AV_CHANNEL_LAYOUT_STEREO;
    if (av->swr_alloc_set_opts2(&swr, &out_layout, AV_SAMPLE_FMT_S16, codec->sample_rate,
                                &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0,
                                nullptr) < 0 ||
        av->swr_init(swr) < 0) {
        cleanup();
        return nullptr;
    }
    clip = std::make_shared<DecodedClip>();
    clip->sample_rate = codec->sample_rate;
    clip->channels = out_layout.nb_channels;
    bool decode_error = false;
    std::vector<qint16> block;
    const auto drain = [&]() {
        for (;;) {
            const int r = av->avcodec_receive_frame(codec, frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) {
                decode_error = true;
                return;
            }
            const int out = av->swr_get_out_samples(swr, frame->nb_samples);
            block.resize(size_t(std::max(out, 0)) * size_t(clip->channels));
            auto* dst = reinterpret_cast<uint8_t*>(block.data());
            const int got =
                av->swr_convert(swr, &dst, out, const_cast<const uint8_t**>(frame->extended_data),
                                frame->nb_samples);
            if (got > 0)
                clip->samples.insert(clip->samples.end(), block.begin(),
                                     block.begin() + got * clip->channels);
            av->av_frame_unref(frame);
        }
    };
    while (av->av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            if (av->avcodec_send_packet(codec, packet) < 0) decode_error = true;
            drain();
        }
        av->av_packet_unref(packet);
    }
    av->avcodec_send_packet(codec, nullptr);
    drain();
    cleanup();
    clip->frame_count = qint64(clip->samples.size()) / clip->channels;
    if (clip->frames() == 0) return nullptr;
    clip->whole = !decode_error && (!mpeg || mpeg_frames_complete(bytes));
    return clip;
}

// Remembered decodings, least recently used first.
struct Memory {
    struct Entry {
        QString key;
        DecodedClipPtr clip;
        size_t bytes;
    };
    std::mutex mutex;
    std::list<Entry> entries;
    QHash<QString, std::list<Entry>::iterator> index;
    size_t bytes = 0;

    DecodedClipPtr find(const QString& key) {
        std::lock_guard lock(mutex);
        const auto it = index.find(key);
        if (it == index.end()) return nullptr;
        entries.splice(entries.end(), entries, *it);
        return (*it)->clip;
    }
    void keep(const QString& key, DecodedClipPtr clip) {
        const size_t size = clip->samples.size() * sizeof(qint16) + 256;
        std::lock_guard lock(mutex);
        if (const auto it = index.find(key); it != index.end()) {
            bytes -= (*it)->bytes;
            entries.erase(*it);
            index.erase(it);
        }
        entries.push_back({key, std::move(clip), size});
        index.insert(key, std::prev(entries.end()));
        bytes += size;
        while (bytes > MEMORY_BOUND && entries.size() > 1) {
            bytes -= entries.front().bytes;
            index.remove(entries.front().key);
            entries.pop_front();
        }
    }
    void forget(const QString& key) {
        std::lock_guard lock(mutex);
        if (const auto it = index.find(key); it != index.end()) {
            bytes -= (*it)->bytes;
            entries.erase(*it);
            index.erase(it);
        }
    }
    void clear() {
        std::lock_guard lock(mutex);
        entries.clear();
        index.clear();
        bytes = 0;
    }
};

Memory& memory() {
    static Memory m;
    return m;
}

std::atomic<qint64> decodings{0};

// The file version a decoding is remembered under: path, size and modification time.
QString version_key(const QFileInfo& info) {
    return info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) +
           QLatin1Char('\n') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

std::shared_ptr<DecodedClip> decode_file(QFile& file, const QFileInfo& info) {
    ++decodings;
    if (info.size() > MAX_CLIP_BYTES) {
        const QByteArray head = file.read(64 * 1024);
        if (!head.startsWith("RIFF")) return nullptr;
        return count_long_wav(file.fileName(), head);
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != info.size()) return nullptr;  // changed while read: next time
    return bytes.startsWith("RIFF") ? decode_wav(bytes) : decode_other(bytes);
}

}  // namespace

DecodedClipPtr decode_clip(const QString& path, bool reread) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QFileInfo info(file);
    if (info.size() <= 0) return nullptr;
    const QString key = version_key(info);
    if (!reread)
        if (DecodedClipPtr known = memory().find(key)) return known;
    std::shared_ptr<DecodedClip> clip = decode_file(file, info);
    if (!clip) {
        memory().forget(key);
        return nullptr;
    }
    memory().keep(key, clip);
    return clip;
}

DecodedClipPtr decode_clip_once(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QFileInfo info(file);
    if (info.size() <= 0) return nullptr;
    return decode_file(file, info);
}

void remember_decoded_clip(const QString& path, DecodedClipPtr clip) {
    const QFileInfo info(path);
    if (!clip || !info.isFile()) return;
    memory().keep(version_key(info), std::move(clip));
}

DecoderCounts decoder_counts() {
    DecoderCounts counts;
    counts.decodings = decodings.load();
    std::lock_guard lock(memory().mutex);
    counts.remembered = qint64(memory().entries.size());
    return counts;
}

void forget_decoded_clips() { memory().clear(); }

}  // namespace qirvano::voice
