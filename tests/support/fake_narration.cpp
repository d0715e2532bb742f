/*
 * Runs the scripted narration worker, the recording audio and the rig that creates both. A test's
 * calls append commands to a mutex-guarded list, and the worker thread takes them out and runs
 * them in order, so their signals come from that thread. A command's return value decides whether
 * the thread goes on. The audio logs its calls, from which played() rebuilds the clips started.
 */
#include "support/fake_narration.h"

#include <QMutexLocker>

namespace qirvano::test_support {

FakeNarrationWorker::FakeNarrationWorker(const QStringList& texts, const QString& provider,
                                         const QString& voice, QObject* parent)
    : VoiceGenWorker(texts, provider, voice, parent) {}

// The thread must end before the members run() uses are destroyed; destroying a running QThread
// aborts the program.
FakeNarrationWorker::~FakeNarrationWorker() {
    release();
    wait();
}

void FakeNarrationWorker::deliver(int index, const QString& path) {
    QMutexLocker lock(&_mutex);
    _commands.append([this, index, path] {
        emit ready(index, path);
        return false;
    });
}

void FakeNarrationWorker::finish() {
    QMutexLocker lock(&_mutex);
    _commands.append([this] {
        emit narration_finished();
        return true;
    });
}

void FakeNarrationWorker::release() {
    QMutexLocker lock(&_mutex);
    _commands.append([] { return true; });
}

void FakeNarrationWorker::run() {
    for (;;) {
        QList<std::function<bool()>> todo;
        {
            // The lock covers just the swap, so a directly connected receiver may queue more
            // commands without deadlocking.
            QMutexLocker lock(&_mutex);
            todo.swap(_commands);
        }
        // A command returning true ends the thread at once, dropping whatever was queued behind
        // it.
        for (const auto& command : todo)
            if (command()) return;
        if (finish_on_interruption && isInterruptionRequested()) {
            _saw_interruption = true;
            emit narration_finished();
            return;
        }
        msleep(1);
    }
}

void FakeNarrationAudio::record(const QString& what) {
    // Throwing before the log entry means a failed call leaves log, source and playing as they
    // were.
    if (fail) throw std::runtime_error("backend gone");
    log << what;
}

void FakeNarrationAudio::stop() {
    record(QStringLiteral("stop"));
    playing = false;
}

void FakeNarrationAudio::set_source(const QString& path) {
    record(QStringLiteral("source ") + path);
    source = path;
}

void FakeNarrationAudio::set_position(qint64 ms) { record(QStringLiteral("position %1").arg(ms)); }

void FakeNarrationAudio::play() {
    record(QStringLiteral("play"));
    playing = true;
}

void FakeNarrationAudio::pause() {
    record(QStringLiteral("pause"));
    playing = false;
}

QStringList FakeNarrationAudio::played() const {
    QStringList out;
    QString last;
    for (const QString& entry : log) {
        // The source persists between plays, so replaying a clip lists it again; a play before any
        // source adds an empty string.
        if (entry.startsWith(QStringLiteral("source "))) last = entry.mid(7);
        if (entry == QStringLiteral("play")) out << last;
    }
    return out;
}

FakeNarration::~FakeNarration() {
    for (const QPointer<FakeNarrationWorker>& w : workers) {
        if (!w) continue;
        w->release();
        w->wait();
    }
}

FakeNarrationWorker* FakeNarration::make_worker(const QStringList& texts, const QString& provider,
                                                const QString& voice, QObject* parent) {
    // A refused request leaves workers and batches untouched, keeping their indexes matched.
    if (fail_workers) return nullptr;
    auto* worker = new FakeNarrationWorker(texts, provider, voice, parent);
    workers << worker;
    batches << texts;
    return worker;
}

FakeNarrationAudio* FakeNarration::make_audio(QObject* parent) {
    auto* audio = new FakeNarrationAudio(parent);
    audios << audio;
    return audio;
}

}  // namespace qirvano::test_support
