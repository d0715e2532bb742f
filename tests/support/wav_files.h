// Silent WAV files of known lengths, for tests that read clip durations from real files.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qirvano::test_support {

// A 22050 Hz mono 16-bit WAV of the length in ms at the path; the path.
inline QString write_silent_wav(const QString& path, int ms) {
    const quint32 rate = 22050;
    const quint32 bytes = rate * 2 * static_cast<quint32>(ms) / 1000;
    QByteArray data("RIFF");
    auto u32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + bytes);
    data.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    data.append("data");
    u32(bytes);
    data.append(QByteArray(static_cast<int>(bytes), '\0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
    return path;
}

}  // namespace qirvano::test_support
