#include "render_engine/video_file.h"

#include <QFile>
#include <QtEndian>
#include <filesystem>
#include <system_error>

#include "core/errors.h"

namespace qirvano::render_engine {

bool mp4_is_complete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    qint64 at = 0;
    bool has_type = false, has_movie = false, has_media = false;
    while (at < size) {
        if (!file.seek(at)) return false;
        const QByteArray head = file.read(16);
        if (head.size() < 8) return false;
        qint64 box = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4, 4);
        if (box == 1) {
            if (head.size() < 16) return false;
            box = static_cast<qint64>(qFromBigEndian<quint64>(head.constData() + 8));
        }
        // A box "to the end of the file" (size 0) is what a writer leaves when it stops
        // before closing the file.
        if (box < 8 || box > size - at) return false;
        has_type |= type == "ftyp";
        has_movie |= type == "moov";
        has_media |= type == "mdat";
        at += box;
    }
    return has_type && has_movie && has_media;
}

void place_video(const QString& source, const QString& destination) {
    namespace fs = std::filesystem;
    const fs::path from = source.toStdU16String();
    const fs::path to = destination.toStdU16String();
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return;
    // Another drive (or a system that will not rename over a file): copy beside the
    // destination first, so the destination's name only ever names a whole file.
    const fs::path part = (destination + QStringLiteral(".part")).toStdU16String();
    fs::remove(part, ec);
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(part, ec);
        throw ValueError(QStringLiteral("Cannot write the video to ") + destination);
    }
    fs::rename(part, to, ec);
    if (ec) {
        fs::remove(to, ec);
        fs::rename(part, to, ec);
    }
    if (ec) {
        fs::remove(part, ec);
        throw ValueError(QStringLiteral("Cannot write the video to ") + destination);
    }
    fs::remove(from, ec);
}

}  // namespace qirvano::render_engine
