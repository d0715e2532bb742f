#include "voice/piper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "core/errors.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "voice/piper_download.h"
#include "voice/synthesizer.h"

#ifdef QIRVANO_HAVE_ESPEAK_LIB
#include <espeak-ng/speak_lib.h>

#include <QLibrary>
#endif
#include <sndfile.h>
#ifdef QIRVANO_HAVE_ONNXRUNTIME
// The library is loaded when the first voice model is, not with the program (it is large and
// most sessions never use the offline voice): the C++ interface is handed its table then.
#define ORT_API_MANUAL_INIT
#include <onnxruntime_cxx_api.h>
#undef ORT_API_MANUAL_INIT

#include <QCoreApplication>
#include <QLibrary>
#endif

namespace qirvano::voice {

namespace {

#ifdef QIRVANO_HAVE_ESPEAK_LIB
// The eSpeak NG library keeps its state in globals: one caller at a time, process-wide.
std::mutex& espeak_mutex() {
    static std::mutex m;
    return m;
}

// The eSpeak NG functions the phonemizer calls, from the library loaded on first use (with
// its sound output libraries it is not worth loading for a session without the offline voice);
// nullptr when it cannot be loaded. Called under espeak_mutex.
struct EspeakApi {
    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_SetVoiceByName) set_voice_by_name = nullptr;
    decltype(&::espeak_TextToPhonemes) text_to_phonemes = nullptr;
};

const EspeakApi* espeak_api() {
    static const std::unique_ptr<const EspeakApi> api = []() -> std::unique_ptr<const EspeakApi> {
        auto* lib = new QLibrary();  // kept loaded: its state lives for the process
#if defined(Q_OS_WIN)
        lib->setFileName(QStringLiteral("libespeak-ng"));
#else
        lib->setFileNameAndVersion(QStringLiteral("espeak-ng"), 1);
#endif
        auto loaded = std::make_unique<EspeakApi>();
        if (lib->load()) {
            loaded->initialize =
                reinterpret_cast<decltype(&::espeak_Initialize)>(lib->resolve("espeak_Initialize"));
            loaded->set_voice_by_name = reinterpret_cast<decltype(&::espeak_SetVoiceByName)>(
                lib->resolve("espeak_SetVoiceByName"));
            loaded->text_to_phonemes = reinterpret_cast<decltype(&::espeak_TextToPhonemes)>(
                lib->resolve("espeak_TextToPhonemes"));
        }
        if (loaded->initialize && loaded->set_voice_by_name && loaded->text_to_phonemes)
            return loaded;
        LOGGER.warning(QStringLiteral("The eSpeak NG library could not be loaded: %1")
                           .arg(lib->errorString()));
        delete lib;
        return nullptr;
    }();
    return api.get();
}

// The bundled data folder when there is a usable one, else the library's own.
QByteArray espeak_data_path() {
    const QDir dir(
        QDir(paths::resource_root()).filePath(QStringLiteral("vendor/espeak-ng/espeak-ng-data")));
    if (!dir.exists() || dir.isEmpty()) return {};
    // The library wants the folder that contains espeak-ng-data.
    return QFile::encodeName(QFileInfo(dir.absolutePath()).absolutePath());
}
#endif

#ifdef QIRVANO_HAVE_ONNXRUNTIME
// ONNX Runtime's function table, loaded on the first call from any thread; nullptr when the
// library is nowhere to be found.
const OrtApi* onnxruntime_api() {
    static const OrtApi* const api = []() -> const OrtApi* {
        // Beside the program (a copy that brings its own), where the system keeps its
        // libraries, and where the build found it.
        QStringList candidates;
#if defined(Q_OS_WIN)
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/onnxruntime.dll")
                   << QStringLiteral("onnxruntime.dll");
#elif defined(Q_OS_MACOS)
        candidates << QCoreApplication::applicationDirPath() +
                          QStringLiteral("/libonnxruntime.1.dylib")
                   << QStringLiteral("libonnxruntime.1.dylib");
#else
        candidates << QCoreApplication::applicationDirPath() +
                          QStringLiteral("/libonnxruntime.so.1")
                   << QStringLiteral("libonnxruntime.so.1");
#endif
#ifdef QIRVANO_ONNXRUNTIME_LIBRARY
        candidates << QStringLiteral(QIRVANO_ONNXRUNTIME_LIBRARY);
#endif
        QString errors;
        for (const QString& name : candidates) {
            auto* lib = new QLibrary(name);  // kept loaded: the sessions use it to the end
            if (!lib->load()) {
                errors += QStringLiteral("\n  ") + lib->errorString();
                delete lib;
                continue;
            }
            using GetApiBase = const OrtApiBase* (*)();
            const auto get_base = reinterpret_cast<GetApiBase>(lib->resolve("OrtGetApiBase"));
            const OrtApiBase* base = get_base ? get_base() : nullptr;
            const OrtApi* table = base ? base->GetApi(ORT_API_VERSION) : nullptr;
            if (table) {
                Ort::InitApi(table);
                return table;
            }
            errors += QStringLiteral("\n  %1: no interface of version %2")
                          .arg(name)
                          .arg(ORT_API_VERSION);
        }
        LOGGER.warning(QStringLiteral("ONNX Runtime could not be loaded:") + errors);
        return nullptr;
    }();
    return api;
}

Ort::Env& ort_env() {
    if (!onnxruntime_api()) throw failure(QStringLiteral("the ONNX Runtime library is missing"));
    static Ort::Env env(ORT_LOGGING_LEVEL_ERROR, "qirvano");
    return env;
}
#endif

float read_float(const QJsonObject& obj, const char* key, float fallback) {
    const auto v = obj.value(QLatin1String(key));
    return v.isDouble() ? static_cast<float>(v.toDouble()) : fallback;
}

}  // namespace

bool piper_available() {
#if defined(QIRVANO_HAVE_ONNXRUNTIME) && defined(QIRVANO_HAVE_ESPEAK_LIB)
    return true;
#else
    return false;
#endif
}

PiperConfig parse_piper_config(const QByteArray& json) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        throw ValueError(QStringLiteral("voice configuration is not a JSON object: ") +
                         error.errorString());
    const auto root = doc.object();
    PiperConfig c;
    const auto audio = root.value(QStringLiteral("audio")).toObject();
    const int rate = audio.value(QStringLiteral("sample_rate")).toInt(c.sample_rate);
    if (rate <= 0 || rate > 384000) throw ValueError(QStringLiteral("bad sample rate"));
    c.sample_rate = rate;
    const auto espeak = root.value(QStringLiteral("espeak")).toObject();
    const QString voice = espeak.value(QStringLiteral("voice")).toString();
    if (!voice.isEmpty()) c.espeak_voice = voice;
    const auto inference = root.value(QStringLiteral("inference")).toObject();
    c.noise_scale = read_float(inference, "noise_scale", c.noise_scale);
    c.length_scale = read_float(inference, "length_scale", c.length_scale);
    c.noise_w = read_float(inference, "noise_w", c.noise_w);
    c.num_speakers = root.value(QStringLiteral("num_speakers")).toInt(1);
    const auto map = root.value(QStringLiteral("phoneme_id_map")).toObject();
    if (map.isEmpty()) throw ValueError(QStringLiteral("voice configuration has no phoneme map"));
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto code_points = it.key().toUcs4();
        if (code_points.size() != 1 || !it.value().isArray()) continue;
        std::vector<int64_t> ids;
        for (const auto& id : it.value().toArray()) {
            if (!id.isDouble() || id.toDouble() < 0)
                throw ValueError(QStringLiteral("bad phoneme id in the voice configuration"));
            ids.push_back(static_cast<int64_t>(id.toDouble()));
        }
        c.phoneme_id_map[code_points.front()] = std::move(ids);
    }
    return c;
}

QStringList phonemize(const QString& text, const QString& espeak_voice) {
#ifdef QIRVANO_HAVE_ESPEAK_LIB
    std::lock_guard lock(espeak_mutex());
    const EspeakApi* espeak = espeak_api();
    if (!espeak) throw failure(QStringLiteral("the eSpeak NG library is missing"));
    static bool initialised = false;
    if (!initialised) {
        const QByteArray data = espeak_data_path();
        if (espeak->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, data.isEmpty() ? nullptr : data.data(),
                              espeakINITIALIZE_DONT_EXIT) < 0)
            throw failure(QStringLiteral("the eSpeak NG library cannot start"));
        initialised = true;
    }
    const QByteArray voice = espeak_voice.toUtf8();
    if (espeak->set_voice_by_name(voice.constData()) != EE_OK)
        throw failure(QStringLiteral("eSpeak NG has no voice ") + espeak_voice);
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    const void* cursor = begin;
    QStringList clauses;
    while (cursor != nullptr) {
        const char* start = static_cast<const char*>(cursor);
        const char* phonemes =
            espeak->text_to_phonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!phonemes) break;
        QString clause = QString::fromUtf8(phonemes).trimmed();
        if (clause.isEmpty()) continue;
        // The library drops the clause's closing punctuation; the voices were trained with it
        // and use it for the clause's final intonation.
        const char* end = cursor ? static_cast<const char*>(cursor) : begin + utf8.size();
        static const QString marks = QStringLiteral(".,;:!?\u060C\u061B\u061F");
        static const QString plain = QStringLiteral(".,;:!?,;?");
        QString source = QString::fromUtf8(start, end - start).trimmed();
        // Before the last clause the library has already read one character of the next.
        if (cursor && !source.isEmpty() && !marks.contains(source.back()))
            source = text::cp_mid(source, 0, text::cp_length(source) - 1).trimmed();
        if (!source.isEmpty()) {
            const auto at = marks.indexOf(source.back());
            if (at >= 0) clause += plain[at];
        }
        clauses << clause;
    }
    return clauses;
#else
    Q_UNUSED(text);
    Q_UNUSED(espeak_voice);
    throw failure(QStringLiteral("built without the eSpeak NG library"));
#endif
}

std::vector<int64_t> phoneme_ids(const QString& phonemes, const PiperConfig& config) {
    const auto& map = config.phoneme_id_map;
    auto append = [&](char32_t symbol, std::vector<int64_t>& out) {
        const auto it = map.find(symbol);
        if (it == map.end()) return false;
        out.insert(out.end(), it->second.begin(), it->second.end());
        return true;
    };
    std::vector<int64_t> ids;
    append(U'^', ids);
    append(U'_', ids);
    for (const char32_t cp : phonemes.toUcs4()) {
        if (append(cp, ids)) append(U'_', ids);
    }
    append(U'$', ids);
    return ids;
}

struct PiperVoice::Impl {
    PiperConfig config;
#ifdef QIRVANO_HAVE_ONNXRUNTIME
    std::unique_ptr<Ort::Session> session;
    bool wants_sid = false;
#endif
};

PiperVoice::PiperVoice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PiperVoice::~PiperVoice() = default;

const PiperConfig& PiperVoice::config() const { return impl_->config; }

std::unique_ptr<PiperVoice> PiperVoice::load(const QString& model_path,
                                             const QString& config_path) {
    QFile file(config_path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("cannot read ") + config_path);
    auto impl = std::make_unique<Impl>();
    impl->config = parse_piper_config(file.readAll());
#ifdef QIRVANO_HAVE_ONNXRUNTIME
    Ort::Env& env = ort_env();  // loads the library first
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
#ifdef _WIN32
    const std::wstring path = model_path.toStdWString();
#else
    const QByteArray path = QFile::encodeName(model_path);
#endif
    impl->session = std::make_unique<Ort::Session>(env, path.data(), options);
    Ort::AllocatorWithDefaultOptions allocator;
    bool has_input = false, has_lengths = false, has_scales = false, has_output = false;
    for (size_t i = 0; i < impl->session->GetInputCount(); ++i) {
        const std::string name = impl->session->GetInputNameAllocated(i, allocator).get();
        has_input |= name == "input";
        has_lengths |= name == "input_lengths";
        has_scales |= name == "scales";
        impl->wants_sid |= name == "sid";
    }
    for (size_t i = 0; i < impl->session->GetOutputCount(); ++i)
        has_output |=
            std::string(impl->session->GetOutputNameAllocated(i, allocator).get()) == "output";
    if (!has_input || !has_lengths || !has_scales || !has_output)
        throw failure(QStringLiteral("the model is not a Piper voice model"));
#else
    Q_UNUSED(model_path);
    throw failure(QStringLiteral("built without ONNX Runtime"));
#endif
    return std::unique_ptr<PiperVoice>(new PiperVoice(std::move(impl)));
}

std::vector<float> PiperVoice::infer(const std::vector<int64_t>& ids) {
#ifdef QIRVANO_HAVE_ONNXRUNTIME
    if (ids.empty()) return {};
    auto memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    std::vector<int64_t> input = ids;
    const int64_t input_shape[] = {1, static_cast<int64_t>(input.size())};
    int64_t length = static_cast<int64_t>(input.size());
    const int64_t one_shape[] = {1};
    const auto& c = impl_->config;
    float scales[] = {c.noise_scale, c.length_scale, c.noise_w};
    const int64_t scales_shape[] = {3};
    int64_t sid = 0;

    std::vector<Ort::Value> values;
    std::vector<const char*> names = {"input", "input_lengths", "scales"};
    values.push_back(
        Ort::Value::CreateTensor<int64_t>(memory, input.data(), input.size(), input_shape, 2));
    values.push_back(Ort::Value::CreateTensor<int64_t>(memory, &length, 1, one_shape, 1));
    values.push_back(Ort::Value::CreateTensor<float>(memory, scales, 3, scales_shape, 1));
    if (impl_->wants_sid) {
        names.push_back("sid");
        values.push_back(Ort::Value::CreateTensor<int64_t>(memory, &sid, 1, one_shape, 1));
    }
    const char* output_names[] = {"output"};
    auto outputs = impl_->session->Run(Ort::RunOptions{nullptr}, names.data(), values.data(),
                                       values.size(), output_names, 1);
    if (outputs.empty() || !outputs[0].IsTensor())
        throw failure(QStringLiteral("the model gave no audio tensor"));
    const auto info = outputs[0].GetTensorTypeAndShapeInfo();
    if (info.GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
        throw failure(QStringLiteral("the model's audio is not floating point"));
    const float* data = outputs[0].GetTensorData<float>();
    return std::vector<float>(data, data + info.GetElementCount());
#else
    Q_UNUSED(ids);
    throw failure(QStringLiteral("built without ONNX Runtime"));
#endif
}

std::vector<AudioChunk> PiperVoice::synthesize(const QString& text) {
    std::vector<AudioChunk> chunks;
    for (const QString& clause : phonemize(text, impl_->config.espeak_voice)) {
        auto samples = infer(phoneme_ids(clause, impl_->config));
        if (samples.empty()) continue;
        chunks.push_back({std::move(samples), impl_->config.sample_rate});
    }
    return chunks;
}

void write_wav(const QString& path, const std::vector<float>& samples, int sample_rate) {
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
#ifdef _WIN32
    SNDFILE* file = sf_wchar_open(path.toStdWString().c_str(), SFM_WRITE, &info);
#else
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
#endif
    if (!file)
        throw failure(QStringLiteral("cannot write WAV: ") +
                      QString::fromUtf8(sf_strerror(nullptr)));
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    const QString error = QString::fromUtf8(sf_strerror(file));
    sf_close(file);
    if (written != frames) throw failure(QStringLiteral("WAV write failed: ") + error);
}

QStringList piper_model_dirs() {
    return {QDir(paths::resource_root()).filePath(QStringLiteral("vendor/piper_voices")),
            QDir(paths::cache_dir()).filePath(QStringLiteral("piper_voices"))};
}

PiperSynthesizer::PiperSynthesizer(VoiceConfig config) : config_(std::move(config)) {}
PiperSynthesizer::~PiperSynthesizer() = default;

namespace {

// Downloads that failed in this process, by model address: without a network every sentence
// would try again (a warning and a failed connection each), and a network that never answers
// would hold each sentence for the stall limit. A later start tries again.
std::mutex failed_downloads_mutex;
QSet<QString> failed_downloads;

}  // namespace

std::optional<QString> PiperSynthesizer::ensure_model(const QString& voice_id) {
    const QStringList dirs = piper_model_dirs();
    for (const QString& dir : dirs) {
        const QDir d(dir);
        if (QFileInfo::exists(d.filePath(voice_id + QStringLiteral(".onnx"))) &&
            QFileInfo::exists(d.filePath(voice_id + QStringLiteral(".onnx.json"))))
            return dir;
    }
    const QString downloads = dirs.back();
    if (!QFileInfo::exists(QDir(downloads).filePath(voice_id + QStringLiteral(".onnx")))) {
        const QString address = config_.piper_base_url + QLatin1Char('|') + voice_id;
        {
            std::lock_guard lock(failed_downloads_mutex);
            if (failed_downloads.contains(address)) return std::nullopt;
        }
        try {
            download_piper_voice(voice_id, downloads, config_);
        } catch (const std::exception& e) {
            {
                std::lock_guard lock(failed_downloads_mutex);
                // Another thread may have failed meanwhile: one warning per process.
                if (failed_downloads.contains(address)) return std::nullopt;
                failed_downloads.insert(address);
            }
            LOGGER.warning(QStringLiteral("piper download %1 failed: %2")
                               .arg(voice_id, QString::fromUtf8(e.what())));
            return std::nullopt;
        }
    }
    return downloads;
}

void PiperSynthesizer::synthesize(const QString& sentence, const QString& voice_id,
                                  const QString& out_path) {
    auto it = voices_.find(voice_id);
    if (it == voices_.end()) {
        const auto dir = ensure_model(voice_id);
        if (!dir) throw QuietFailure();
        const QDir d(*dir);
        const QString model = d.filePath(voice_id + QStringLiteral(".onnx"));
        const QString config = d.filePath(voice_id + QStringLiteral(".onnx.json"));
        if (!QFileInfo::exists(model) || !QFileInfo::exists(config)) throw QuietFailure();
        it = voices_.emplace(voice_id, PiperVoice::load(model, config)).first;
    }
    const auto chunks = it->second->synthesize(sentence);
    if (chunks.empty()) throw QuietFailure();
    std::vector<float> samples;
    for (const auto& chunk : chunks)
        samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
    write_wav(out_path, samples, chunks.front().sample_rate);
}

}  // namespace qirvano::voice
