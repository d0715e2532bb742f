// A read-aloud button over a plain playlist: once the worker has made the clips of a batch
// they play in order, a missing or unplayable one passed over; the button reads its idle
// caption, "⏳ جاري التحضير…" (disabled) while the clips are made, and "⏹ إيقاف الصوت" only
// while a clip plays. The lesson's text and board do not follow it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "lessons/kit/voice_settings.h"

class QPushButton;

namespace qirvano::kit {
class ClipPlaylist;
}

namespace qirvano::trig {

class ReadAloud : public QObject {
    Q_OBJECT
public:
    // The playlist is the lesson's own (made with its run-bound timers); usable says whether
    // the button may be pressed when idle (narration on).
    ReadAloud(kit::ClipPlaylist* playlist, QPushButton* button, const QString& idle_caption,
              bool usable, QObject* parent);

    kit::ClipPlaylist* playlist() const { return _playlist; }
    // A batch is playing (also between two clips).
    bool playing() const;
    // Makes and then plays the lines for the run, which the lesson has just begun.
    void start(int run, const QStringList& lines, const kit::VoiceSettings& voice);
    // Forgets the batch and shows the idle button; the lesson ends the run itself.
    void stop();
    void show_idle();

private:
    kit::ClipPlaylist* _playlist;
    QPushButton* _button;
    QString _idle;
    bool _usable;
};

}  // namespace qirvano::trig
