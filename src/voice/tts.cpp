/*
 * Turns a sentence and a voice's display name into the path of an audio file in the narration
 * cache. VoiceEngine::speak looks the name up in the catalogue and tries that voice's engine,
 * then, for online and Piper voices, the fallbacks in order. The speak_ methods reuse a cached
 * file that counts; otherwise run_synthesis has the engine write a temporary file and commits it
 * to the cache. An empty result means "try the next engine", and from speak itself it means no
 * audio. The engines belong to the VoiceEngine through its backends, while the network probe's
 * result is shared by the whole process under a mutex.
 */
#include "voice/tts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <chrono>
#include <exception>
#include <mutex>

#include "core/logging_config.h"
#include "core/paths.h"
#include "platform/system_voice.h"
#include "voice/cache.h"
#include "voice/edge_client.h"
#include "voice/local_engines.h"
#include "voice/piper.h"
#include "voice/voice_config.h"

namespace qirvano::voice {

namespace {

// Each entry holds the display name, the engine and the engine's own voice id. The engine string
// must be one that speak branches on, or the voice stays silent. The list is built on first call,
// so names() and default_display() can use it during static initialisation.
const QList<VoiceEntry>& catalog() {
    static const QList<VoiceEntry> entries = [] {
        // The left-to-right mark keeps the hyphen and the Latin voice id after the Arabic text in
        // reading order. It is part of the display name, so resolve_voice needs it to match.
        const QString lrm = QString(QChar(0x200E));
        const QString piper = QStringLiteral("كريم (الأردن - Piper)") + lrm + QStringLiteral(" - ");
        return QList<VoiceEntry>{
            {QStringLiteral("أ. حامد (السعودية - فصحى احترافي)"), "edge", "ar-SA-HamedNeural"},
            {QStringLiteral("أ. زريا (السعودية - فصحى)"), "edge", "ar-SA-ZariyahNeural"},
            {QStringLiteral("أ. حمدان (الإمارات)"), "edge", "ar-AE-HamdanNeural"},
            {QStringLiteral("أ. شاكر (مصر)"), "edge", "ar-EG-ShakirNeural"},
            {QStringLiteral("أ. تيم (الأردن)"), "edge", "ar-JO-TaimNeural"},
            {QStringLiteral("أ. ليث (سوريا)"), "edge", "ar-SY-LaithNeural"},
            {QStringLiteral("أ. علي (البحرين)"), "edge", "ar-BH-AliNeural"},
            {QStringLiteral("أ. معاذ (قطر)"), "edge", "ar-QA-MoazNeural"},
            {QStringLiteral("أ. عبدالله (عُمان)"), "edge", "ar-OM-AbdullahNeural"},
            {QStringLiteral("أ. فهد (الكويت)"), "edge", "ar-KW-FahedNeural"},
            {QStringLiteral("أ. رامي (لبنان)"), "edge", "ar-LB-RamiNeural"},
            {QStringLiteral("أ. فاطمة (الإمارات)"), "edge", "ar-AE-FatimaNeural"},
            {QStringLiteral("أ. سلوى (مصر)"), "edge", "ar-EG-SalmaNeural"},
            {QStringLiteral("أ. أماني (سوريا)"), "edge", "ar-SY-AmanyNeural"},
            {QStringLiteral("أ. مريم (اليمن)"), "edge", "ar-YE-MaryamNeural"},
            {QStringLiteral("أ. هدى (السعودية)"), "edge", "ar-SA-HodaNeural"},
            {piper + QStringLiteral("ar_JO-kareem-low"), "piper", "ar_JO-kareem-low"},
            {piper + QStringLiteral("ar_JO-kareem-medium"), "piper", "ar_JO-kareem-medium"},
            {QStringLiteral("eSpeak NG - العربية (تركيب صوتي)"), "espeak", "ar"},
            {QStringLiteral("sysvoice (SAPI5 - النظام الافتراضي)"), "sysvoice", "default"},
        };
    }();
    return entries;
}

const QStringList& names() {
    static const QStringList list = [] {
        QStringList out;
        for (const auto& e : catalog()) out << e.display;
        return out;
    }();
    return list;
}

// The first catalogue entry is the default, so reordering the list changes which voice speaks when
// none is chosen.
const QString& default_display() {
    static const QString name = catalog().front().display;
    return name;
}

// The voice used when an online voice gives nothing. It is also a catalogue entry, and both routes
// reach speak_piper with the same id, so they share cached files.
const QString& fallback_piper() {
    static const QString id = QStringLiteral("ar_JO-kareem-low");
    return id;
}

// Matches failure(), which stores its description as UTF-8.
QString what_of(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The probe's memory, shared by every engine of the process. A small lock keeps the pair
// consistent; it is never held while connecting.
struct NetworkState {
    std::mutex mutex;
    // Needed beside the time: the clock's starting point is arbitrary, so an unset time could look
    // recent and pass for a real probe.
    bool probed = false;
    std::chrono::steady_clock::time_point when{};
    bool available = false;
};

NetworkState& network_state() {
    static NetworkState state;
    return state;
}

// Moves a freshly written temporary file into the cache; whatever happens, the temporary name
// is gone afterwards.
std::optional<QString> run_synthesis(SpeechSynthesizer& synth, const QString& sentence,
                                     const QString& voice_id, const QString& target,
                                     const std::function<void(const QString&)>& report) {
    // The engine writes to a temporary name so that an interrupted or failed synthesis does not
    // leave a partial file under the cache name.
    const QString tmp = temp_path_for(target);
    try {
        synth.synthesize(sentence, voice_id, tmp);
    } catch (const QuietFailure&) {
        // This handler must stay ahead of the std::exception one. QuietFailure derives from
        // std::runtime_error, so the other order would report a failure its engine has already
        // logged.
        QFile::remove(tmp);
        return std::nullopt;
    } catch (const std::exception& e) {
        QFile::remove(tmp);
        report(what_of(e));
        return std::nullopt;
    }
    // A failed commit counts as a failed engine: the result is empty and the chain moves on.
    if (commit_temp(tmp, target)) return target;
    return std::nullopt;
}

// The download folder of the offline voices, made once per process on first use (not at
// load time, so the per-user root is not fixed before the program has set it up).
void ensure_piper_download_dir() {
    static const bool ready = [] {
        return QDir().mkpath(QDir(paths::cache_dir()).filePath(QStringLiteral("piper_voices")));
    }();
    (void)ready;
}

}  // namespace

// These references are bound during this unit's static initialisation, so static initialisers in
// other source files must not read them.
const QList<VoiceEntry>& VOICE_CATALOG = catalog();
const QStringList& VOICE_NAMES = names();
const QString& DEFAULT_VOICE_DISPLAY = default_display();
const QString& FALLBACK_PIPER_VOICE = fallback_piper();

// The comparison is exact, and an unknown name gives none; speak then uses the default voice.
std::optional<VoiceEntry> resolve_voice(const QString& display) {
    for (const auto& e : catalog())
        if (e.display == display) return e;
    return std::nullopt;
}

// The search runs once per process and its result is kept, even when nothing was found, so a
// program installed later is noticed only after a restart. The copy in the resource folder comes
// before one on the search path.
std::optional<QString> espeak_binary() {
    static const std::optional<QString> found = []() -> std::optional<QString> {
        const QStringList candidates = {
            QDir(paths::resource_root()).filePath(QStringLiteral("vendor/espeak-ng/espeak-ng.exe")),
            QStringLiteral("espeak-ng"), QStringLiteral("espeak-ng.exe")};
        for (const auto& c : candidates) {
            const QString looked = QStandardPaths::findExecutable(c);
            const QString path = looked.isEmpty() ? c : looked;
            if (QFileInfo(path).isFile()) return path;
        }
        return std::nullopt;
    }();
    return found;
}

// Tells whether a TCP connection can be opened, and remembers either answer for 5 seconds. A probe
// stored at 0 s still answers at 4.9 s; at 5 s the next call connects again. Remembering failures
// matters most: offline, the wait of up to 1.5 s is not repeated for every sentence.
bool edge_service_available(const QString& host, int port) {
    auto& state = network_state();
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(state.mutex);
        if (state.probed && now - state.when < std::chrono::milliseconds(5000))
            return state.available;
    }
    bool available = false;
    {
        // waitForConnected blocks the calling thread and needs no event loop. The lock is free
        // meanwhile, so two threads may probe at once; the last to finish sets the shared answer.
        QTcpSocket socket;
        socket.connectToHost(host, static_cast<quint16>(port));
        available = socket.waitForConnected(1500);
        socket.abort();
    }
    std::lock_guard lock(state.mutex);
    state.probed = true;
    // The clock is read again because connecting takes time: reusing now after a 1.5 s wait would
    // leave only 3.5 s of the 5 s.
    state.when = std::chrono::steady_clock::now();
    state.available = available;
    return available;
}

bool edge_service_available() {
    const auto config = load_voice_config();
    return edge_service_available(config.probe_host, config.probe_port);
}

void reset_network_state_for_tests() {
    auto& state = network_state();
    std::lock_guard lock(state.mutex);
    // Clearing this flag is enough to force a new probe; the old time is not read while it is
    // false.
    state.probed = false;
    state.available = false;
}

VoiceBackends VoiceBackends::standard() {
    VoiceBackends b;
    const auto config = load_voice_config();
    b.online_available = [] { return edge_service_available(); };
    // The online client is only described here and gets built on first use by online_client. The
    // lambda outlives this function, so it holds its own copy of the configuration.
    b.make_online = [config]() -> std::unique_ptr<SpeechSynthesizer> {
        return std::make_unique<EdgeVoiceClient>(config);
    };
    // Without ONNX Runtime piper stays null, which speak_piper takes as "no engine".
    if (piper_available()) b.piper = std::make_unique<PiperSynthesizer>(config);
    const auto program = espeak_binary();
    b.espeak_available = program.has_value();
    if (program) b.espeak = std::make_unique<EspeakSynthesizer>(*program);
    b.sysvoice = std::make_unique<SystemVoiceSynthesizer>();
    return b;
}

VoiceEngine::VoiceEngine(bool enabled) : VoiceEngine(enabled, VoiceBackends::standard()) {}

VoiceEngine::VoiceEngine(bool enabled, VoiceBackends backends)
    : enabled_(enabled), cache_dir_(narration_cache_dir()), backends_(std::move(backends)) {
    ensure_piper_download_dir();
}

VoiceEngine::~VoiceEngine() = default;

// The tag must tell engines and voices apart, or one voice would play another's file. The online
// voices, for example, use "edge" followed by the voice id, as in "edgear-SA-HamedNeural".
QString VoiceEngine::cache_path(const QString& sentence, const QString& tag,
                                const QString& ext) const {
    return QDir(cache_dir_).filePath(cache_file_name(sentence, tag, ext));
}

// Gives none when the engine is disabled, the sentence is empty or no engine in the chain
// delivers. A std::exception raised on the way is logged here and also becomes none, so callers
// need only check the result.
std::optional<QString> VoiceEngine::speak(const QString& sentence, const QString& voice) {
    try {
        if (!enabled_ || sentence.isEmpty()) return std::nullopt;
        std::optional<VoiceEntry> entry;
        if (!voice.isEmpty()) entry = resolve_voice(voice);
        // The default name comes from the catalogue itself, so this lookup succeeds and entry can
        // be dereferenced below.
        if (!entry) entry = resolve_voice(DEFAULT_VOICE_DISPLAY);

        std::optional<QString> out;
        if (entry->engine == QLatin1String("edge")) {
            // Without a connection speak_edge is not entered, so its cached files are not
            // consulted either and the offline voices answer.
            const bool online = backends_.online_available && backends_.online_available();
            if (online) out = speak_edge(sentence, entry->engine_voice);
            if (!out) out = speak_piper(sentence, FALLBACK_PIPER_VOICE);
            if (!out) out = speak_espeak(sentence);
            if (!out) out = speak_sysvoice(sentence);
        } else if (entry->engine == QLatin1String("piper")) {
            out = speak_piper(sentence, entry->engine_voice);
            if (!out) out = speak_espeak(sentence);
            if (!out) out = speak_sysvoice(sentence);
        } else if (entry->engine == QLatin1String("espeak")) {
            // The last two engines have no fallback: when the chosen one fails, the result is
            // none.
            out = speak_espeak(sentence);
        } else if (entry->engine == QLatin1String("sysvoice")) {
            out = speak_sysvoice(sentence);
        }
        return out;
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("voice synthesis failed: ") + what_of(e));
        return std::nullopt;
    }
}

// Builds the client on the first call and keeps it. A failed attempt is remembered too, so this
// engine does not try again, even if the service becomes reachable later.
SpeechSynthesizer* VoiceEngine::online_client() {
    if (online_) return online_.get();
    if (online_unavailable_) return nullptr;
    try {
        if (backends_.make_online) online_ = backends_.make_online();
    } catch (const std::exception& e) {
        LOGGER.debug(QStringLiteral("netvoice client unavailable: ") + what_of(e));
    }
    // Covers a missing factory, one that threw and one that returned null.
    if (!online_) online_unavailable_ = true;
    return online_.get();
}

std::optional<QString> VoiceEngine::speak_edge(const QString& sentence, const QString& voice_id) {
    SpeechSynthesizer* client = online_client();
    if (!client) return std::nullopt;
    const QString target =
        cache_path(sentence, QStringLiteral("edge") + voice_id, QStringLiteral(".mp3"));
    if (cache_file_counts(target)) return target;
    return run_synthesis(*client, sentence, voice_id, target, [&](const QString& error) {
        // The callback runs only inside run_synthesis, so capturing voice_id by reference is
        // sound. speak goes on to Piper after this failure.
        LOGGER.debug(QStringLiteral("netvoice voice %1 failed: %2").arg(voice_id, error));
    });
}

std::optional<QString> VoiceEngine::speak_piper(const QString& sentence, const QString& voice_id) {
    const QString target =
        cache_path(sentence, QStringLiteral("piper") + voice_id, QStringLiteral(".wav"));
    // The cache is checked before the engine, so files made earlier still play in a build without
    // Piper.
    if (cache_file_counts(target)) return target;
    if (!backends_.piper) return std::nullopt;
    return run_synthesis(*backends_.piper, sentence, voice_id, target, [](const QString& error) {
        LOGGER.warning(QStringLiteral("piper synthesis failed: ") + error);
    });
}

std::optional<QString> VoiceEngine::speak_espeak(const QString& sentence) {
    // Here the engine must exist before the cache is looked at, unlike in speak_piper.
    if (!backends_.espeak_available || !backends_.espeak) {
        LOGGER.warning(QStringLiteral("espeak-ng binary not found"));
        return std::nullopt;
    }
    // The tag carries no voice id because the voice is fixed to "ar" below; supporting a second
    // voice means adding its id to the tag.
    const QString target = cache_path(sentence, QStringLiteral("espeak"), QStringLiteral(".wav"));
    if (cache_file_counts(target)) return target;
    return run_synthesis(*backends_.espeak, sentence, QStringLiteral("ar"), target,
                         [](const QString& error) {
                             LOGGER.warning(QStringLiteral("espeak synthesis failed: ") + error);
                         });
}

// Last in the chains that reach it, so an empty result here leaves the sentence without audio. As
// with Piper, a cached file is used even when there is no engine.
std::optional<QString> VoiceEngine::speak_sysvoice(const QString& sentence) {
    const QString target = cache_path(sentence, QStringLiteral("sysvoice"), QStringLiteral(".mp3"));
    if (cache_file_counts(target)) return target;
    auto report = [](const QString& error) {
        LOGGER.warning(QStringLiteral("sysvoice failed: ") + error);
    };
    if (!backends_.sysvoice) {
        report(QStringLiteral("no system speech synthesiser"));
        return std::nullopt;
    }
    return run_synthesis(*backends_.sysvoice, sentence, QStringLiteral("default"), target, report);
}

// Makes a new engine on each call, owned by the caller; engines made this way still share the
// network probe's memory and the cached espeak lookup.
std::unique_ptr<VoiceEngine> get_voice_engine(bool enabled) {
    return std::make_unique<VoiceEngine>(enabled);
}

}  // namespace qirvano::voice
