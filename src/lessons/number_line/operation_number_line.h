// The board of the addition and subtraction lesson: one curved arrow travelling from the
// start number to the result, with the move written over it.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "lessons/number_line/board_paint.h"
#include "lessons/number_line/lesson_board.h"
#include "lessons/number_line/line_ranges.h"
#include "lessons/number_line/motion_driver.h"

namespace qirvano::number_line {

class OperationNumberLine : public QWidget, public LessonBoard {
    Q_OBJECT
public:
    explicit OperationNumberLine(QWidget* parent = nullptr);

    Q_INVOKABLE void configure(int start, int result, const QString& caption,
                               const QString& colour);
    Q_INVOKABLE void begin_move();
    // Marker back at the start, no arc.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void stop_animation() override;
    Q_INVOKABLE void rest() override { reset(); }
    // "move" starts the walk; the other keys leave the board as it is.
    Q_INVOKABLE void apply_key(const QVariant& key) override;

    const Motion& motion() const { return _driver->state(); }
    MotionDriver* driver() const { return _driver; }
    int start() const { return _start; }
    int result() const { return _result; }
    const QString& caption() const { return _caption; }
    QColor colour() const { return _colour; }
    ShownRange shown_range() const { return operation_range(_start, _result); }
    // The numbers under the ticks at the board's present size (the start and the result
    // always among them), as they are painted.
    QList<TickLabel> tick_labels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _paint(QPainter& p);

    MotionDriver* _driver;
    int _start = 0;
    int _result = 0;
    QString _caption;
    QColor _colour{QStringLiteral("#FFB536")};
};

}  // namespace qirvano::number_line
