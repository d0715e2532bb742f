// The offline neural voice: a Piper voice model (ONNX) with its JSON configuration. Text
// becomes IPA phonemes through the eSpeak NG library, phonemes become ids through the
// configuration's map, the model turns ids into samples, and libsndfile writes the WAV file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "voice/synthesizer.h"
#include "voice/voice_config.h"

namespace qirvano::voice {

// Whether this build carries ONNX Runtime (and so the offline neural voice).
bool piper_available();

struct PiperConfig {
    int sample_rate = 22050;
    QString espeak_voice = QStringLiteral("ar");
    float noise_scale = 0.667f;
    float length_scale = 1.0f;
    float noise_w = 0.8f;
    int num_speakers = 1;
    std::unordered_map<char32_t, std::vector<int64_t>> phoneme_id_map;
};

// Reads a voice's configuration; throws ValueError when it is not one.
PiperConfig parse_piper_config(const QByteArray& json);

// IPA phonemes of the text in the eSpeak NG voice, one entry per clause. Throws on failure.
QStringList phonemize(const QString& text, const QString& espeak_voice);

// Ids of one clause: the start id and a pad, each known phoneme's ids followed by a pad, then
// the end id. Phonemes missing from the map are skipped.
std::vector<int64_t> phoneme_ids(const QString& phonemes, const PiperConfig& config);

struct AudioChunk {
    std::vector<float> samples;
    int sample_rate = 0;
};

// A loaded voice. Loading throws when the model or its configuration cannot be used.
class PiperVoice {
public:
    static std::unique_ptr<PiperVoice> load(const QString& model_path, const QString& config_path);
    ~PiperVoice();

    const PiperConfig& config() const;
    // One chunk per clause that has phonemes.
    std::vector<AudioChunk> synthesize(const QString& text);
    // The model's answer for one id sequence.
    std::vector<float> infer(const std::vector<int64_t>& ids);

private:
    struct Impl;
    explicit PiperVoice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Mono 16-bit PCM WAV, samples beyond [-1, 1] clipped rather than wrapped. Throws on failure.
void write_wav(const QString& path, const std::vector<float>& samples, int sample_rate);

// vendor/piper_voices in the resource folder (read only), then CACHE_DIR/piper_voices.
QStringList piper_model_dirs();

// Voice models for the voice engine: found in the model folders or downloaded, loaded once
// per id and kept for the synthesiser's life.
class PiperSynthesizer : public SpeechSynthesizer {
public:
    explicit PiperSynthesizer(VoiceConfig config);
    ~PiperSynthesizer() override;
    void synthesize(const QString& sentence, const QString& voice_id,
                    const QString& out_path) override;

    // The folder holding both files of the voice, downloading them when the download folder
    // lacks the model; none when the download failed (already logged).
    std::optional<QString> ensure_model(const QString& voice_id);

private:
    VoiceConfig config_;
    std::map<QString, std::unique_ptr<PiperVoice>> voices_;
};

}  // namespace qirvano::voice
