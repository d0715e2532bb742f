// The two walking lines of the fixed lessons: a marker that jumps from number to number and
// leaves a bar for every finished jump. WholeNumberLine shows 0 to 10, IntegerNumberLine
// -10 to 10 with everything coloured by sign.
#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QWidget>

#include "lessons/number_line/lesson_board.h"
#include "lessons/number_line/motion_driver.h"

namespace qirvano::number_line {

// One finished jump, kept on the axis.
struct Jump {
    double from = 0.0;
    double to = 0.0;
    QColor colour;
};

// What both lines keep beside the motion: the target number and the finished jumps.
class JumpTrack {
public:
    JumpTrack(int low, int high) : _low(low), _high(high) {}
    // The value truncated to an integer and held to the line's range.
    int clamp(double value) const;
    int target = 0;
    QList<Jump> jumps;
    int low() const { return _low; }
    int high() const { return _high; }

private:
    int _low;
    int _high;
};

class WholeNumberLine : public QWidget, public LessonBoard {
    Q_OBJECT
public:
    explicit WholeNumberLine(QWidget* parent = nullptr);

    Q_INVOKABLE void move_to(double value, bool animate = true);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void stop_animation() override;
    Q_INVOKABLE void rest() override { reset(); }
    Q_INVOKABLE void apply_key(const QVariant& key) override;

    const Motion& motion() const { return _driver->state(); }
    MotionDriver* driver() const { return _driver; }
    int target() const { return _track.target; }
    const QList<Jump>& completed_segments() const { return _track.jumps; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionDriver* _driver;
    JumpTrack _track{0, 10};
};

class IntegerNumberLine : public QFrame, public LessonBoard {
    Q_OBJECT
public:
    explicit IntegerNumberLine(QWidget* parent = nullptr);

    Q_INVOKABLE void move_to(double value, bool animate = true);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void stop_animation() override;
    Q_INVOKABLE void rest() override { reset(); }
    Q_INVOKABLE void apply_key(const QVariant& key) override;

    const Motion& motion() const { return _driver->state(); }
    MotionDriver* driver() const { return _driver; }
    int target() const { return _track.target; }
    const QList<Jump>& completed_segments() const { return _track.jumps; }

    // "#FF7185" below zero, "#38DB9A" above, "#FFD54F" for zero.
    static QColor sign_colour(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionDriver* _driver;
    JumpTrack _track{-10, 10};
};

}  // namespace qirvano::number_line
