// What the step lesson asks of its board: a rest picture to return to at the start of a
// run, the step action of a step's key, and a freeze of the board's own animation.
#pragma once

#include <QVariant>

namespace qirvano::number_line {

class LessonBoard {
public:
    virtual ~LessonBoard() = default;
    // Back to the lesson's starting picture (the last configuration, or the empty board).
    virtual void rest() = 0;
    // What the board shows at a step with this key.
    virtual void apply_key(const QVariant& key) = 0;
    // Freezes the board's own animation where it stands (also a reset hook of the close
    // policy, so each board declares it Q_INVOKABLE).
    virtual void stop_animation() = 0;
};

}  // namespace qirvano::number_line
