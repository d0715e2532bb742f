// Length of a narration clip, from the same decoding that plays it (a clip the voice engine
// has checked is already decoded in memory).
#pragma once

#include <QString>

namespace qirvano {

// The clip's length in seconds; 0.0 when the file cannot be read or decoded.
double clip_duration_seconds(const QString& path);

// A narration clip's length in ms as the lessons time their phases: the decoded length (0 for
// a clip without samples), and 3000 when the file cannot be read or decoded.
double narration_clip_ms(const QString& path);

}  // namespace qirvano
