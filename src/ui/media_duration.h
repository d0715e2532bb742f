// Length of an audio clip, read from its container.
#pragma once

#include <QString>

namespace qirvano {

// The container's duration in seconds; 0.0 when the file cannot be read or gives none.
double clip_duration_seconds(const QString& path);

// A narration clip's length in ms as the lessons time their phases: the container's duration,
// 0 when it records none, and 3000 when the file cannot be opened or read.
double narration_clip_ms(const QString& path);

}  // namespace qirvano
