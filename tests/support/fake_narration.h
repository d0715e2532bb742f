// Scriptable stand-ins for narration: a worker thread whose clips and end come on command
// (from its own thread, queued as the real worker's are, or at once on the caller's thread),
// a recording audio backend whose clips end or break on command, and a rig that hands them
// to the step player, to lesson windows and to windows the catalogue opens.
#pragma once

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>

#include "app/voice_gen_worker.h"
#include "ui/narration_audio.h"

namespace qirvano::test_support {

class FakeNarrationWorker : public VoiceGenWorker {
    Q_OBJECT
public:
    FakeNarrationWorker(const QStringList& texts, const QString& provider, const QString& voice,
                        QObject* parent);
    ~FakeNarrationWorker() override;

    // Sent from the worker's own thread: receivers get them queued, in this order, once the
    // GUI thread processes events. finish() ends the thread after its signal.
    void deliver(int index, const QString& path);
    void finish();
    // Ends the thread without any signal.
    void release();

    // Sent at once on the calling thread (a direct call of the receivers).
    void deliver_now(int index, const QString& path) { emit ready(index, path); }
    void finish_now() { emit narration_finished(); }

    // Waits until the thread has ended (true) or the time is up.
    bool wait_done(int ms = 10000) { return wait(ms); }

    // Like the real worker, an interruption ends the run with narration_finished sent from
    // the thread; turn it off to keep the thread waiting for commands.
    std::atomic<bool> finish_on_interruption{true};

    // Whether an interruption was asked for. Unlike isInterruptionRequested() it stays true
    // after the thread has ended on it, so a test can ask without racing the thread's end.
    bool was_interrupted() const { return isInterruptionRequested() || _saw_interruption; }

protected:
    void run() override;

private:
    QMutex _mutex;
    std::atomic<bool> _saw_interruption{false};
    QList<std::function<bool()>> _commands;  // true: the run ends after it
};

// Records every call in order ("stop", "source <path>", "position <ms>", "play", "pause");
// with fail set each call throws, as a broken backend might.
class FakeNarrationAudio : public NarrationAudio {
    Q_OBJECT
public:
    using NarrationAudio::NarrationAudio;
    QStringList log;
    QString source;
    bool playing = false;
    bool fail = false;

    void stop() override;
    void set_source(const QString& path) override;
    void set_position(qint64 ms) override;
    void play() override;
    void pause() override;

    // The loaded clip plays to its end, or turns out unplayable.
    void end_clip() { emit clip_ended(); }
    void break_clip() { emit clip_invalid(); }
    // The calls that started clips, in order: the sources played.
    QStringList played() const;

private:
    void record(const QString& what);
};

// Makes the fakes and keeps them: hand worker_factory() and audio_factory() to whatever
// builds narration (lesson_narration.h installs them for every lesson window). Its end
// releases every worker still running and waits for it.
class FakeNarration {
public:
    FakeNarration() = default;
    ~FakeNarration();
    FakeNarration(const FakeNarration&) = delete;
    FakeNarration& operator=(const FakeNarration&) = delete;

    QList<QPointer<FakeNarrationWorker>> workers;
    QList<QPointer<FakeNarrationAudio>> audios;
    QList<QStringList> batches;  // the sentences of each worker made, in order

    FakeNarrationWorker* worker() const { return workers.isEmpty() ? nullptr : workers.last(); }
    FakeNarrationAudio* audio() const { return audios.isEmpty() ? nullptr : audios.last(); }

    FakeNarrationWorker* make_worker(const QStringList& texts, const QString& provider,
                                     const QString& voice, QObject* parent);
    FakeNarrationAudio* make_audio(QObject* parent);

    auto worker_factory() {
        return [this](const QStringList& texts, const QString& provider, const QString& voice,
                      QObject* parent) { return make_worker(texts, provider, voice, parent); };
    }
    auto audio_factory() {
        return [this](QObject* parent) -> NarrationAudio* { return make_audio(parent); };
    }
    // With fail_workers set the factory makes no worker, as when narration cannot start.
    bool fail_workers = false;
};

}  // namespace qirvano::test_support
