#include "ui/narration_audio.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace qirvano {

MediaNarrationAudio::MediaNarrationAudio(QObject* parent) : NarrationAudio(parent) {
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(this);
    _player->setAudioOutput(_output);
    connect(
        _player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (_pending_position >= 0 &&
                (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
                _player->setPosition(_pending_position);
                _pending_position = -1;
            }
            if (status == QMediaPlayer::EndOfMedia) emit clip_ended();
            if (status == QMediaPlayer::InvalidMedia) emit clip_invalid();
        });
}

void MediaNarrationAudio::stop() { _player->stop(); }

void MediaNarrationAudio::set_source(const QString& path) {
    _pending_position = -1;
    _player->setSource(QUrl::fromLocalFile(path));
}

void MediaNarrationAudio::set_position(qint64 ms) {
    const auto status = _player->mediaStatus();
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
        status == QMediaPlayer::EndOfMedia)
        _player->setPosition(ms);
    else
        _pending_position = ms;
}

void MediaNarrationAudio::play() { _player->play(); }

void MediaNarrationAudio::pause() { _player->pause(); }

}  // namespace qirvano
