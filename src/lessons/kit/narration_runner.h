// The narration of a lesson window: one VoiceGenWorker at a time, each bound to the run it
// was started for. Clips and the end of any other worker, of an older run, or arriving after
// the window has closed are dropped here, so a lesson's slots only ever see its current run.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "app/voice_gen_worker.h"
#include "lessons/kit/run_guard.h"
#include "lessons/kit/voice_settings.h"

class QWidget;

namespace qirvano::kit {

class NarrationRunner : public QObject {
    Q_OBJECT
public:
    // Builds the worker of one batch, parented to the given owner; nullptr when none can be
    // made. Tests hand in scripted fakes.
    using WorkerFactory = std::function<VoiceGenWorker*(
        const QStringList& texts, const QString& provider, const QString& voice, QObject* owner)>;

    // The workers become children of the owner (the lesson window), where the close policy
    // finds them.
    NarrationRunner(RunGuardPtr guard, QWidget* owner);

    // Stops the current worker and starts one for the sentences, bound to the run. False when
    // the run is not live or no worker could be made or started: the lesson then plays
    // without narration.
    bool start(int run, const QStringList& sentences, const VoiceSettings& voice);
    // Asks the current worker to stop and forgets it; nothing it still reports is passed on.
    // The worker deletes itself once its thread has ended.
    void stop();

    // The current worker, or nullptr.
    VoiceGenWorker* worker() const { return _worker.data(); }
    // The run of the current worker (0 without one).
    int run() const { return _run; }
    // A current worker has not reported its end yet.
    bool preparing() const { return _preparing; }

    void set_worker_factory(WorkerFactory factory);
    // The factory of every runner made from now on that is given none of its own (tests of
    // windows they do not build themselves, such as those opened from the catalogue). An
    // empty factory restores the real worker.
    static void set_default_worker_factory(WorkerFactory factory);

signals:
    // Queued from the worker's thread; only for the current worker of a live run.
    void clip_ready(int run, int index, const QString& path);
    void narration_finished(int run);

private:
    RunGuardPtr _guard;
    QWidget* _owner;
    WorkerFactory _factory;
    QPointer<VoiceGenWorker> _worker;
    int _run = 0;
    int _batch = 0;
    bool _preparing = false;
};

}  // namespace qirvano::kit
