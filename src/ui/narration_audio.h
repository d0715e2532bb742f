// The audio output narration clips play through: one Qt media player with its own audio
// output, both children of the object that asks for it, behind a small interface so that
// tests can hand in a recording fake.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

namespace qirvano {

class NarrationAudio : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void stop() = 0;
    virtual void set_source(const QString& path) = 0;
    virtual void set_position(qint64 ms) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;

signals:
    // The loaded clip played to its end.
    void clip_ended();
    // The loaded clip cannot be played (unreadable, unknown format, no backend for it).
    void clip_invalid();
};

using NarrationAudioFactory = std::function<NarrationAudio*(QObject* parent)>;

// Plays clips through Qt Multimedia. A position asked for before the clip has loaded is
// applied once it has, since the backend drops seeks on media it has not opened yet.
class MediaNarrationAudio : public NarrationAudio {
    Q_OBJECT
public:
    explicit MediaNarrationAudio(QObject* parent = nullptr);
    void stop() override;
    void set_source(const QString& path) override;
    void set_position(qint64 ms) override;
    void play() override;
    void pause() override;

    QMediaPlayer* media_player() const { return _player; }

private:
    QMediaPlayer* _player;
    QAudioOutput* _output;
    qint64 _pending_position = -1;
};

}  // namespace qirvano
