// Turns one narration sentence into one cached audio file: the voice catalogue, the
// reachability probe of the online service and VoiceEngine with its fixed fallback chain.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "voice/synthesizer.h"

namespace qirvano::voice {

struct VoiceEntry {
    QString display;       // the label of the settings dialog; the voice_name setting holds it
    QString engine;        // "edge", "piper", "espeak" or "sysvoice"
    QString engine_voice;  // the engine's own voice id
    bool operator==(const VoiceEntry&) const = default;
};

extern const QList<VoiceEntry>& VOICE_CATALOG;
extern const QStringList& VOICE_NAMES;
extern const QString& DEFAULT_VOICE_DISPLAY;
// The Piper voice the online voices fall back to.
extern const QString& FALLBACK_PIPER_VOICE;

// The entry whose display is exactly the name, or none.
std::optional<VoiceEntry> resolve_voice(const QString& display);

// The eSpeak NG program, looked for once: the bundled copy in the resource folder, then
// "espeak-ng" and "espeak-ng.exe" on the search path.
std::optional<QString> espeak_binary();

// Whether the online service answers: a TCP connection (1.5 s limit) to the probe host of
// the voice configuration, remembered for 5 s across the process.
bool edge_service_available();
bool edge_service_available(const QString& host, int port);
void reset_network_state_for_tests();

// The engines a VoiceEngine speaks through. A null engine gives no file.
struct VoiceBackends {
    std::function<bool()> online_available;
    // Builds the online client on first use; null or a throw means it cannot be loaded, and
    // the engine does not try again.
    std::function<std::unique_ptr<SpeechSynthesizer>()> make_online;
    std::unique_ptr<SpeechSynthesizer> piper;
    // The eSpeak NG program is required before even a cached file is handed out.
    std::unique_ptr<SpeechSynthesizer> espeak;
    bool espeak_available = false;
    std::unique_ptr<SpeechSynthesizer> sysvoice;

    // The real engines of this machine.
    static VoiceBackends standard();
};

class VoiceEngine {
public:
    explicit VoiceEngine(bool enabled = true);
    VoiceEngine(bool enabled, VoiceBackends backends);
    ~VoiceEngine();
    VoiceEngine(const VoiceEngine&) = delete;
    VoiceEngine& operator=(const VoiceEngine&) = delete;

    bool enabled() const { return enabled_; }
    const QString& cache_dir() const { return cache_dir_; }

    // Path of an existing audio file of more than 500 bytes holding the sentence, or none.
    // Never throws.
    std::optional<QString> speak(const QString& sentence, const QString& voice = {});

    // One engine each, cache included; none when it gives no file.
    std::optional<QString> speak_edge(const QString& sentence, const QString& voice_id);
    std::optional<QString> speak_piper(const QString& sentence, const QString& voice_id);
    std::optional<QString> speak_espeak(const QString& sentence);
    std::optional<QString> speak_sysvoice(const QString& sentence);

    QString cache_path(const QString& sentence, const QString& tag, const QString& ext) const;

private:
    SpeechSynthesizer* online_client();

    bool enabled_;
    QString cache_dir_;
    VoiceBackends backends_;
    std::unique_ptr<SpeechSynthesizer> online_;
    bool online_unavailable_ = false;
};

// A new engine; engines are never shared.
std::unique_ptr<VoiceEngine> get_voice_engine(bool enabled = true);

}  // namespace qirvano::voice
