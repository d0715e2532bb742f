// The small interface each of the four speech engines sits behind, so the voice engine's
// chain, cache and logging can be exercised with stand-ins.
#pragma once

#include <QString>
#include <stdexcept>

namespace qirvano::voice {

// A failure that its engine has already reported; the chain moves on without a second line.
class QuietFailure : public std::runtime_error {
public:
    QuietFailure() : std::runtime_error("quiet failure") {}
};

// The exception an engine throws: its description, as UTF-8.
inline std::runtime_error failure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
    // Writes the sentence spoken in the engine's voice voice_id to out_path, a temporary file
    // that the caller moves into the cache. Throws std::exception with a description on failure.
    virtual void synthesize(const QString& sentence, const QString& voice_id,
                            const QString& out_path) = 0;
};

}  // namespace qirvano::voice
