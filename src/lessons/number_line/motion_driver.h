// Runs the motion model on a board's own 16 ms frame timer (a child of the board, so the
// close policy stops it) and tells the board when to repaint and when a move has arrived.
#pragma once

#include <QObject>

#include "lessons/number_line/motion.h"

class QTimer;

namespace qirvano::number_line {

class MotionDriver : public QObject {
    Q_OBJECT
public:
    MotionDriver(double base_increment, double flash_decay, QObject* board);

    const Motion& state() const { return _motion; }
    // Starts an animated move from where the marker stands.
    void move_to(double destination);
    // No move takes more frames than this from then on (0: no bound). A lesson that speaks
    // a sentence for each number sets it so that the marker is there while it is spoken.
    void set_longest_move(int frames) { _longest_move = frames; }
    // Puts the marker at the value at once, with the timer stopped.
    void place(double value);
    // Freezes the picture where it stands: timer stopped, no move running; a flash keeps
    // its present strength.
    void freeze();
    // Stops the timer and puts everything back: marker at the value, progress as given, no
    // move and no flash.
    void rest_at(double value, double progress);
    // The destination of the move in progress (or of the last one).
    void set_destination(double to) { _motion.to = to; }

    // One frame (the timer calls it; tests and benchmarks drive it by hand).
    void advance_frame();
    bool timer_active() const;
    QTimer* timer() const { return _timer; }

signals:
    void arrived(double from, double to);
    void changed();

private:
    Motion _motion;
    double _base_increment;
    double _flash_decay;
    int _longest_move = 0;
    QTimer* _timer;
};

}  // namespace qirvano::number_line
