// The board of the questions and ordering lessons: the question's bounds on a stretch of the
// axis chosen from them, and a marker that visits the answers one by one and lights each.
#pragma once

#include <QList>
#include <QWidget>

#include "lessons/number_line/board_paint.h"
#include "lessons/number_line/lesson_board.h"
#include "lessons/number_line/line_ranges.h"
#include "lessons/number_line/motion_driver.h"

namespace qirvano::number_line {

class QuestionNumberLine : public QWidget, public LessonBoard {
    Q_OBJECT
public:
    explicit QuestionNumberLine(QWidget* parent = nullptr);

    Q_INVOKABLE void configure(int low, int high, bool include_ends, const QList<int>& answers);
    // Lights the answers up to the index and moves the marker to that answer; an index
    // without an answer is ignored.
    Q_INVOKABLE void reveal(int index);
    Q_INVOKABLE void stop_animation() override;
    // Numbers of the question that are always labelled under their ticks, besides the two
    // bounds (the ordering lesson's numbers); configure forgets them, rest keeps them.
    void name_numbers(const QList<int>& numbers);
    // The last configuration again.
    Q_INVOKABLE void rest() override;
    // The key is a position in the answer list.
    Q_INVOKABLE void apply_key(const QVariant& key) override;

    const Motion& motion() const { return _driver->state(); }
    MotionDriver* driver() const { return _driver; }
    int low() const { return _low; }
    int high() const { return _high; }
    bool include_ends() const { return _include_ends; }
    const QList<int>& answers() const { return _answers; }
    int visible() const { return _visible; }
    int target() const { return _target; }
    ShownRange shown_range() const { return question_range(_low, _high); }
    // The bounds and the named numbers.
    QList<int> always_labelled() const;
    // The numbers under the ticks at the board's present size, as they are painted.
    QList<TickLabel> tick_labels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Axis {
        double left = 0;
        double unit = 1;
        double y = 0;
    };
    Axis _axis() const;

    MotionDriver* _driver;
    int _low = 0;
    int _high = 10;
    bool _include_ends = false;
    QList<int> _answers;
    QList<int> _named;
    int _visible = 0;  // the answers lit so far: always the first ones
    int _target = 0;
};

}  // namespace qirvano::number_line
