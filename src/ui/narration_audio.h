// The one clip player of narration (the step player and every lesson): clips decoded by the
// voice library and played through an audio sink on a thread of its own, behind a small
// interface so that tests can hand in a recording fake.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "voice/clip_decoder.h"

class QTimer;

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
    // The loaded clip cannot be played (missing, unreadable, no audio that decodes).
    void clip_invalid();
};

using NarrationAudioFactory = std::function<NarrationAudio*(QObject* parent)>;

// The real clip player, a child of parent.
NarrationAudio* make_narration_audio(QObject* parent);

namespace detail {
class SinkHost;
struct ReplyChannel;
}  // namespace detail

// Plays decoded clips. The caller's thread only decodes (a clip the voice engine has just
// checked is already decoded in memory) and posts to the sink's thread; it never waits for
// it. The clip's end comes from this object's own clock (its length after the sink started),
// so a sink that stops answering ends the clip on time all the same and the next clip gets a
// fresh sink thread. Without a sound device, or when the sink fails, the clip plays silently
// for its length.
class SinkNarrationAudio : public NarrationAudio {
    Q_OBJECT
public:
    explicit SinkNarrationAudio(QObject* parent = nullptr);
    ~SinkNarrationAudio() override;

    void stop() override;
    void set_source(const QString& path) override;
    void set_position(qint64 ms) override;
    void play() override;
    void pause() override;

    // A clip is playing (started, neither paused, stopped nor ended).
    bool playing() const { return _running; }
    // The loaded clip's length in ms, 0 when none is loaded.
    double length_ms() const { return _clip ? _clip->duration_ms() : 0.0; }
    // Where the clip is, in ms from its start.
    qint64 position_ms() const;
    // The clip plays on the clock alone (no sound device, a failed or unanswering sink).
    bool silent() const { return _silent; }

    // Keeps the sink thread of the next clip busy until *release turns true, as a sound
    // server that stops answering would.
    static void occupy_sink_thread_for_tests(std::shared_ptr<std::atomic<bool>> release);

private:
    enum class Reply { Started, NoDevice, Failed };
    void _start();
    void _halt_sink();
    void _on_reply(quint64 serial, Reply reply);
    void _check_end();
    void _finish();
    qint64 _remaining_ms() const;

    quint64 _id;
    std::shared_ptr<detail::ReplyChannel> _channel;
    std::shared_ptr<detail::SinkHost> _host;  // the sink thread of the clip under way
    QTimer* _end_timer;
    QString _source;
    voice::DecodedClipPtr _clip;
    quint64 _serial = 0;
    qint64 _offset_ms = 0;  // where the clip (re)starts
    bool _running = false;
    bool _awaiting_start = false;
    bool _silent = false;
    QElapsedTimer _clock;  // since the sink started (or the silent run began)

    friend struct detail::ReplyChannel;
};

}  // namespace qirvano
