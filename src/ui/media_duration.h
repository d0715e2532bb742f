// Length of an audio clip, read from its container.
#pragma once

#include <QString>

namespace qirvano {

// The container's duration in seconds; 0.0 when the file cannot be read or gives none.
double clip_duration_seconds(const QString& path);

}  // namespace qirvano
