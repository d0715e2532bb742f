// The operating system's own speech synthesiser, writing one sentence to an audio file.
#pragma once

#include <QString>

namespace qirvano::platform {

// Speaks text into the file at path. On Windows the SAPI5 default voice writes a WAV stream
// there; where no system synthesiser can write a file (Linux) it gives false. On false, error
// holds why.
bool system_speech_to_file(const QString& text, const QString& path, QString* error);

}  // namespace qirvano::platform
