/*
 * Turns sentences into clips by running one worker thread at a time and passing its reports on as
 * this object's own signals. Each start takes a new batch number, which the worker's connections
 * capture; a clip passes only while that number is still the latest and its run is live. stop
 * moves the number on, so late reports fall away without waiting for the thread. The worker comes
 * from a factory that the constructor copies from a shared default.
 */
#include "lessons/kit/narration_runner.h"

#include <QWidget>
#include <exception>

#include "app/voice_gen_worker.h"
#include "core/logging_config.h"

namespace qirvano::kit {

namespace {

NarrationRunner::WorkerFactory& default_factory() {
    static NarrationRunner::WorkerFactory factory;
    return factory;
}

VoiceGenWorker* real_worker(const QStringList& texts, const QString& provider, const QString& voice,
                            QObject* owner) {
    return new VoiceGenWorker(texts, provider, voice, owner);
}

}  // namespace

NarrationRunner::NarrationRunner(RunGuardPtr guard, QWidget* owner)
    : QObject(owner), _guard(std::move(guard)), _owner(owner), _factory(default_factory()) {}

void NarrationRunner::set_worker_factory(WorkerFactory factory) { _factory = std::move(factory); }

void NarrationRunner::set_default_worker_factory(WorkerFactory factory) {
    default_factory() = std::move(factory);
}

bool NarrationRunner::start(int run, const QStringList& sentences, const VoiceSettings& voice) {
    // This comes before the live check, so even a refused start leaves no earlier worker current.
    stop();
    if (!_guard->live(run)) return false;
    VoiceGenWorker* worker = nullptr;
    try {
        worker = _factory ? _factory(sentences, voice.provider, voice.name, _owner)
                          : real_worker(sentences, voice.provider, voice.name, _owner);
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Narration worker could not be made: %1")
                           .arg(QString::fromUtf8(e.what())));
        worker = nullptr;
    }
    if (!worker) return false;

    // The batch number tells this worker from any later one of the same run.
    const int batch = ++_batch;
    connect(worker, &VoiceGenWorker::ready, this,
            [this, run, batch](int index, const QString& path) {
                if (batch == _batch && _guard->live(run)) emit clip_ready(run, index, path);
            });
    connect(worker, &VoiceGenWorker::narration_finished, this, [this, run, batch] {
        // Checked before _preparing changes: the late end of a replaced worker must not mark its
        // successor as done.
        if (batch != _batch) return;
        _preparing = false;
        if (_guard->live(run)) emit narration_finished(run);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    _worker = worker;
    _run = run;
    _preparing = true;
    try {
        worker->start();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Narration worker could not be started: %1")
                           .arg(QString::fromUtf8(e.what())));
        stop();
        // A thread that never ran emits no finished signal, so the connection above would not
        // delete this worker.
        if (!worker->isRunning()) worker->deleteLater();
        return false;
    }
    return true;
}

void NarrationRunner::stop() {
    ++_batch;
    // This only sets a flag that the worker has to look at; the call returns at once and the
    // thread may run on for a while.
    if (_worker) _worker->requestInterruption();
    _worker = nullptr;
    _run = 0;
    _preparing = false;
}

}  // namespace qirvano::kit
