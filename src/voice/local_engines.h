// The two engines that run on this machine without a model: the eSpeak NG program and the
// operating system's own speech synthesiser.
#pragma once

#include <QString>

#include "voice/synthesizer.h"

namespace qirvano::voice {

// Runs the eSpeak NG program once per sentence as a child process with an argument list; the
// sentence itself is written to its standard input.
class EspeakSynthesizer : public SpeechSynthesizer {
public:
    explicit EspeakSynthesizer(QString program, int timeout_ms = 30000);
    void synthesize(const QString& sentence, const QString& voice_id,
                    const QString& out_path) override;

    // The arguments of one run: the Arabic voice, the output file and standard input as the
    // text, which holds a text of any length and one that starts with "-".
    static QStringList arguments(const QString& out_path);
    // "espeak-ng-data" beside the program, when it exists and holds something: an existing
    // but empty data folder breaks the program, a missing one is harmless.
    QString data_folder() const;

private:
    QString program_;
    int timeout_ms_;
};

class SystemVoiceSynthesizer : public SpeechSynthesizer {
public:
    void synthesize(const QString& sentence, const QString& voice_id,
                    const QString& out_path) override;
};

}  // namespace qirvano::voice
