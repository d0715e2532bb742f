// What every lesson window gets when it closes: its background work stops at once, without
// waiting for anything and without touching the close itself.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace qirvano {

// Stops the timers, animations and media players among the dialog's Qt descendants and asks
// its threads to stop (nothing is waited for). With reset_visuals, the boards' reset hooks
// stop_animation(), set_data(none), set_angle(0.0), clear_points(), clear_line() and
// clear_geometry() are then called by name (they are Q_INVOKABLE) on the dialog and each
// descendant widget that offers them.
void stop_lesson_runtime(QWidget* dialog, bool reset_visuals = true);

// For an owner about to be destroyed: every thread among its descendants that still runs is
// taken out of its ownership, disconnected from it, asked to stop and deleted once it has
// ended (destroying a running thread aborts the program). Threads that have ended stay and
// go with the owner.
void release_running_threads(QObject* owner);

// True while a thread among the object's descendants still runs.
bool has_running_threads(const QObject* owner);

// Installed on the application: applies stop_lesson_runtime without the visual reset to any
// dialog that receives a Close event, then lets the event go on.
class LessonRuntimeFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qirvano
