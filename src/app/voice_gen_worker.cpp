/*
 * Speaks a list of sentences in order on a separate thread and announces the files by sentence
 * index. The engine is made inside run(), by the factory if one is set. An exception ends the loop
 * and is logged, and the end signal follows outside the try.
 */
#include "app/voice_gen_worker.h"

#include <QFileInfo>
#include <exception>

#include "core/logging_config.h"
#include "voice/tts.h"

namespace qirvano {

VoiceGenWorker::VoiceGenWorker(QStringList texts, QString provider, QString voice, QObject* parent)
    : QThread(parent),
      texts_(std::move(texts)),
      provider_(std::move(provider)),
      voice_(std::move(voice)) {}

VoiceGenWorker::~VoiceGenWorker() = default;

void VoiceGenWorker::set_engine_factory(EngineFactory factory) { factory_ = std::move(factory); }

void VoiceGenWorker::run() {
    try {
        // The engine belongs to this run and this thread alone.
        std::unique_ptr<voice::VoiceEngine> engine =
            factory_ ? factory_() : std::make_unique<voice::VoiceEngine>(true);
        // A factory may return null; throwing sends that case through the same log and end signal.
        if (!engine) throw std::runtime_error("no voice engine");
        for (int i = 0; i < texts_.size(); ++i) {
            if (isInterruptionRequested()) break;
            const auto path = engine->speak(texts_[i], voice_);
            // The index is the place in texts_, so gaps can occur: with no file for sentence 1 of
            // three, receivers see 0 and 2.
            if (path && QFileInfo(*path).isFile()) emit ready(i, *path);
        }
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Voice generation failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        LOGGER.warning(QStringLiteral("Voice generation failed: unknown error"));
    }
    emit narration_finished();
}

}  // namespace qirvano
