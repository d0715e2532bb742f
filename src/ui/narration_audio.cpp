#include "ui/narration_audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/logging_config.h"

namespace qirvano {

namespace detail {

// Where the sink thread's answers go: the player, while it lives. Posting holds the lock so
// that the player cannot be destroyed between the check and the post.
struct ReplyChannel {
    std::mutex mutex;
    SinkNarrationAudio* receiver = nullptr;

    void post(quint64 serial, int reply) {
        std::lock_guard lock(mutex);
        if (!receiver) return;
        SinkNarrationAudio* to = receiver;
        QMetaObject::invokeMethod(
            to, [to, serial, reply] { to->_on_reply(serial, SinkNarrationAudio::Reply(reply)); },
            Qt::QueuedConnection);
    }
};

namespace {

// The sinks of one thread, one a player, fed in push mode by this thread's own timer (Qt
// 6.4's PulseAudio sink in pull mode stops asking for data part way through a clip now and
// then). Lives and dies on the sink thread.
class SinkWorker : public QObject {
public:
    enum { Started, NoDevice, Failed };

    struct Playing {
        std::unique_ptr<QAudioSink> sink;
        QIODevice* out = nullptr;  // the sink's, while it plays
        voice::DecodedClipPtr clip;
        qint64 next = 0;  // the next byte of the clip's samples to hand over
        qint64 end = 0;
        qint64 padding = 0;  // bytes of silence still to follow the samples
        bool handed_over = false;  // samples and silence written: the sink holds the rest
        QElapsedTimer done_by;     // since handed over
        qint64 done_after_ms = 0;
        quint64 serial = 0;
        std::shared_ptr<ReplyChannel> channel;
    };

    SinkWorker() {
        _feed = new QTimer(this);
        _feed->setInterval(10);
        _feed->setTimerType(Qt::PreciseTimer);
        QObject::connect(_feed, &QTimer::timeout, this, [this] { _feed_all(); });
        _sexton = new QTimer(this);
        _sexton->setInterval(500);
        QObject::connect(_sexton, &QTimer::timeout, this, [this] {
            while (!_graveyard.empty() && _graveyard.front().since.elapsed() >= 1000)
                _graveyard.erase(_graveyard.begin());
            if (_graveyard.empty()) _sexton->stop();
        });
    }

    void start(quint64 owner, const std::shared_ptr<ReplyChannel>& channel, quint64 serial,
               const voice::DecodedClipPtr& clip, qint64 first_frame) {
        stop(owner);
        auto& slot = _playing[owner];
        slot = std::make_shared<Playing>();
        Playing& p = *slot;
        p.serial = serial;
        p.channel = channel;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            channel->post(serial, NoDevice);
            return;
        }
        QAudioFormat format;
        format.setSampleRate(clip->sample_rate);
        format.setChannelCount(clip->channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            channel->post(serial, NoDevice);
            return;
        }
        p.sink = std::make_unique<QAudioSink>(device, format);
        p.clip = clip;
        const qint64 frame_bytes = qint64(clip->channels) * qint64(sizeof(qint16));
        p.next = std::clamp<qint64>(first_frame, 0, clip->frames()) * frame_bytes;
        p.end = clip->frames() * frame_bytes;
        p.out = p.sink->start();
        if (!p.out || p.sink->error() != QAudio::NoError ||
            p.sink->state() == QAudio::StoppedState) {
            p.out = nullptr;
            _bury(std::move(p.sink));
            channel->post(serial, Failed);
            return;
        }
        // A sound server starts a stream once its buffer is full: silence after the samples
        // pushes a clip shorter than the buffer, and the end of any clip, out to the speaker.
        p.padding = std::max<qint64>(p.sink->bufferSize(), format.bytesForDuration(300000));
        channel->post(serial, Started);
        _feed_one(p);
        if (!_feed->isActive()) _feed->start();
    }

    void stop(quint64 owner) {
        const auto it = _playing.find(owner);
        if (it == _playing.end()) return;
        Playing& p = *it->second;
        p.serial = 0;
        p.out = nullptr;
        _bury(std::move(p.sink));
        p.clip.reset();
    }

    // The clip's time is up: its sink plays out what it still holds (the end of the clip,
    // then silence) and goes, while the next clip may already start on a sink of its own.
    void retire(quint64 owner) {
        const auto it = _playing.find(owner);
        if (it == _playing.end() || !it->second->sink) return;
        it->second->serial = 0;  // nothing more is reported for it
        _retiring.push_back(std::move(it->second));
        _playing.erase(it);
        if (!_feed->isActive()) _feed->start();
    }

    void forget(quint64 owner) {
        stop(owner);
        _playing.erase(owner);
    }

private:
    // Hands the sink what it has room for; true while the clip has more to hand over.
    bool _feed_one(Playing& p) {
        if (!p.out || !p.sink || p.handed_over) return false;
        if (p.sink->error() != QAudio::NoError && p.sink->error() != QAudio::UnderrunError) {
            p.out = nullptr;
            p.handed_over = true;
            p.done_by.start();
            if (p.serial) p.channel->post(p.serial, Failed);
            return false;
        }
        const auto* data = reinterpret_cast<const char*>(p.clip->samples.data());
        qint64 room = p.sink->bytesFree();
        while (room > 0 && p.next < p.end) {
            const qint64 wrote = p.out->write(data + p.next, std::min(room, p.end - p.next));
            if (wrote <= 0) break;
            p.next += wrote;
            room -= wrote;
        }
        static const QByteArray silence(4096, '\0');
        while (room > 0 && p.next >= p.end && p.padding > 0) {
            const qint64 wrote = p.out->write(silence.constData(),
                                              std::min({room, p.padding, qint64(silence.size())}));
            if (wrote <= 0) break;
            p.padding -= wrote;
            room -= wrote;
        }
        if (p.next < p.end || p.padding > 0) return true;
        // Nobody is told: the clip's end comes from the player's clock, which a sink that
        // stops answering cannot hold up. What the sink still holds plays out within its
        // buffer's length.
        p.handed_over = true;
        p.done_by.start();
        p.done_after_ms = p.sink->format().durationForBytes(p.sink->bufferSize()) / 1000 + 100;
        return false;
    }

    void _feed_all() {
        // Held by copies: a sink call may run this thread's queued commands, which change
        // the lists.
        std::vector<std::shared_ptr<Playing>> feeding;
        for (const auto& [owner, p] : _playing) feeding.push_back(p);
        bool more = false;
        for (const auto& p : feeding) more = _feed_one(*p) || more;
        const std::vector<std::shared_ptr<Playing>> retiring = _retiring;
        for (const auto& p : retiring) {
            _feed_one(*p);
            if (p->handed_over && p->done_by.elapsed() >= p->done_after_ms) {
                p->out = nullptr;
                _bury(std::move(p->sink));
                _retiring.erase(std::remove(_retiring.begin(), _retiring.end(), p),
                                _retiring.end());
            } else {
                more = true;
            }
        }
        if (!more) _feed->stop();
    }

    std::unordered_map<quint64, std::shared_ptr<Playing>> _playing;
    std::vector<std::shared_ptr<Playing>> _retiring;
    // Stopped sinks wait a while before they are destroyed: the sound server's thread may
    // still call into a sink stopped a moment ago.
    struct Buried {
        std::unique_ptr<QAudioSink> sink;
        QElapsedTimer since;
    };
    std::vector<Buried> _graveyard;
    QTimer* _sexton;

    void _bury(std::unique_ptr<QAudioSink> sink) {
        if (!sink) return;
        sink->stop();
        Buried b{std::move(sink), {}};
        b.since.start();
        _graveyard.push_back(std::move(b));
        if (!_sexton->isActive()) _sexton->start();
    }  // clips whose time is up, playing out their sink
    QTimer* _feed;
};

}  // namespace

// One sink thread. Replaced when it stops answering: the stuck thread is left to itself
// (destroying a running thread would abort the program) and never waited for.
class SinkHost {
public:
    SinkHost() {
        _thread = new QThread;
        _thread->setObjectName(QStringLiteral("narration sink"));
        _worker = new SinkWorker;
        _worker->moveToThread(_thread);
        SinkWorker* worker = _worker;
        // The sinks are made, used and destroyed on the sink thread only.
        QObject::connect(_thread, &QThread::finished, _thread, [worker] { delete worker; },
                         Qt::DirectConnection);
        _thread->start();
    }
    ~SinkHost() {
        if (_stuck) return;  // left running, never destroyed
        _thread->quit();
        if (_thread->wait(2000))
            delete _thread;
    }
    SinkHost(const SinkHost&) = delete;
    SinkHost& operator=(const SinkHost&) = delete;

    template <typename F>
    void post(F&& f) {
        QMetaObject::invokeMethod(_worker, [worker = _worker, f = std::forward<F>(f)] { f(*worker); },
                                  Qt::QueuedConnection);
    }

    void mark_stuck() { _stuck = true; }
    bool stuck() const { return _stuck; }

    // The thread new clips start on.
    static std::shared_ptr<SinkHost> current() {
        auto& slot = current_slot();
        if (!slot || slot->stuck()) {
            if (slot && slot->stuck())
                LOGGER.warning(QStringLiteral("narration sink stopped answering; a new one starts"));
            slot = std::make_shared<SinkHost>();
            static const bool cleanup = [] {
                // Before the application's objects (and the audio backend's) go away.
                qAddPostRoutine([] { current_slot().reset(); });
                return true;
            }();
            (void)cleanup;
        }
        return slot;
    }

private:
    static std::shared_ptr<SinkHost>& current_slot() {
        static std::shared_ptr<SinkHost> slot;
        return slot;
    }

    QThread* _thread;
    SinkWorker* _worker;
    std::atomic<bool> _stuck{false};
};

}  // namespace detail

namespace {

// How long the sink thread has to start a clip before it counts as stuck.
constexpr int START_ANSWER_MS = 3000;

std::atomic<quint64> next_player_id{1};

}  // namespace

NarrationAudio* make_narration_audio(QObject* parent) { return new SinkNarrationAudio(parent); }

void SinkNarrationAudio::occupy_sink_thread_for_tests(std::shared_ptr<std::atomic<bool>> release) {
    detail::SinkHost::current()->post([release](detail::SinkWorker&) {
        while (!release->load()) QThread::msleep(10);
    });
}

SinkNarrationAudio::SinkNarrationAudio(QObject* parent)
    : NarrationAudio(parent),
      _id(next_player_id++),
      _channel(std::make_shared<detail::ReplyChannel>()) {
    _channel->receiver = this;
    _end_timer = new QTimer(this);
    _end_timer->setSingleShot(true);
    _end_timer->setTimerType(Qt::PreciseTimer);
    connect(_end_timer, &QTimer::timeout, this, &SinkNarrationAudio::_check_end);
}

SinkNarrationAudio::~SinkNarrationAudio() {
    {
        std::lock_guard lock(_channel->mutex);
        _channel->receiver = nullptr;
    }
    if (_host) _host->post([id = _id](detail::SinkWorker& w) { w.forget(id); });
}

qint64 SinkNarrationAudio::position_ms() const {
    const qint64 length = qint64(length_ms());
    if (!_running || _awaiting_start) return std::min(_offset_ms, length);
    return std::min(_offset_ms + _clock.elapsed(), length);
}

qint64 SinkNarrationAudio::_remaining_ms() const {
    return std::max<qint64>(0, qint64(length_ms()) - _offset_ms);
}

void SinkNarrationAudio::_halt_sink() {
    ++_serial;
    _end_timer->stop();
    _awaiting_start = false;
    // A stuck thread is told too: should it ever wake, it stops what it plays.
    if (_host) _host->post([id = _id](detail::SinkWorker& w) { w.stop(id); });
}

void SinkNarrationAudio::stop() {
    const bool was_running = _running;
    _running = false;
    _offset_ms = 0;
    if (was_running || _awaiting_start) _halt_sink();
    else ++_serial;
}

void SinkNarrationAudio::set_source(const QString& path) {
    stop();
    _source = path;
    _clip = path.isEmpty() ? nullptr : voice::decode_clip(path);
    if (!_clip) {
        const quint64 serial = _serial;
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == _serial) emit clip_invalid();
            },
            Qt::QueuedConnection);
    }
}

void SinkNarrationAudio::set_position(qint64 ms) {
    const qint64 to = std::clamp<qint64>(ms, 0, qint64(length_ms()));
    if (!_running) {
        _offset_ms = to;
        return;
    }
    _halt_sink();
    _offset_ms = to;
    _start();
}

void SinkNarrationAudio::play() {
    if (!_clip || _running) return;
    if (_offset_ms >= qint64(length_ms())) _offset_ms = 0;  // played to its end: from the top
    _running = true;
    _start();
}

void SinkNarrationAudio::pause() {
    if (!_running) return;
    _offset_ms = position_ms();
    _running = false;
    _halt_sink();
}

void SinkNarrationAudio::_start() {
    const quint64 serial = ++_serial;
    _silent = false;
    _clock.start();
    if (!QCoreApplication::instance() || _clip->samples.empty()) {
        _silent = true;
        _end_timer->start(int(_remaining_ms()));
        return;
    }
    _host = detail::SinkHost::current();
    _awaiting_start = true;
    const qint64 first_frame = _offset_ms * _clip->sample_rate / 1000;
    _host->post([id = _id, channel = _channel, serial, clip = _clip,
                 first_frame](detail::SinkWorker& w) { w.start(id, channel, serial, clip, first_frame); });
    _end_timer->start(START_ANSWER_MS);
}

void SinkNarrationAudio::_on_reply(quint64 serial, Reply reply) {
    if (serial != _serial || !_running) return;
    switch (reply) {
        case Reply::Started:
            if (!_awaiting_start) return;
            _awaiting_start = false;
            _clock.start();
            _end_timer->start(int(_remaining_ms()));
            return;
        case Reply::NoDevice:
        case Reply::Failed:
            if (reply == Reply::Failed)
                LOGGER.warning(QStringLiteral("narration sink failed on %1; the clip plays silently")
                                   .arg(_source));
            // The time since play() counts: the clip ends when it would have.
            _awaiting_start = false;
            _silent = true;
            _check_end();
            return;
    }
}

void SinkNarrationAudio::_check_end() {
    if (!_running) return;
    const qint64 remaining = _remaining_ms();
    const qint64 elapsed = _clock.elapsed();
    if (_awaiting_start) {
        // The sink thread never answered: it is left behind, the clip plays on the clock.
        if (_host) _host->mark_stuck();
        _awaiting_start = false;
        _silent = true;
    }
    if (elapsed < remaining) {
        _end_timer->start(int(remaining - elapsed));
        return;
    }
    _finish();
}

void SinkNarrationAudio::_finish() {
    _running = false;
    _offset_ms = qint64(length_ms());
    ++_serial;
    _end_timer->stop();
    _awaiting_start = false;
    if (_host) _host->post([id = _id](detail::SinkWorker& w) { w.retire(id); });
    emit clip_ended();
}

}  // namespace qirvano
