// The narration thread: turns a list of sentences into cached audio files with one voice
// engine and reports each file as soon as it exists.
//
// Protocol, as every caller relies on it:
//  - ready(i, path) for each sentence i whose audio file exists, in increasing order of i and
//    at most once per index; a sentence without a file sends nothing.
//  - narration_finished() exactly once, after the last ready, also when the run had no
//    sentences, was interrupted or failed. It is the worker's own end signal, emitted from
//    inside run(); it is deliberately not called "finished" so that it cannot be mistaken for
//    (or hidden by) QThread::finished, which still fires after run() returns and suits
//    deleteLater.
//  - requestInterruption() takes effect before the next sentence: the sentence in hand is
//    finished (and still reported), no further one is started. Nothing waits for the thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

namespace qirvano {

namespace voice {
class VoiceEngine;
}

class VoiceGenWorker : public QThread {
    Q_OBJECT

public:
    using EngineFactory = std::function<std::unique_ptr<voice::VoiceEngine>()>;

    // The provider is held and not used: the voice name alone chooses the engine.
    VoiceGenWorker(QStringList texts, QString provider = QStringLiteral("edge"), QString voice = {},
                   QObject* parent = nullptr);
    ~VoiceGenWorker() override;

    const QStringList& texts() const { return texts_; }
    const QString& provider() const { return provider_; }
    const QString& voice() const { return voice_; }

    // Replaces the engine the run makes (tests give one with stand-in engines). Set it before
    // start().
    void set_engine_factory(EngineFactory factory);

signals:
    void ready(int index, const QString& path);
    void narration_finished();

protected:
    void run() override;

private:
    QStringList texts_;
    QString provider_;
    QString voice_;
    EngineFactory factory_;
};

}  // namespace qirvano
