// The inequality lesson's board: its bound or bounds on a number line whose range follows
// them, drawn in eight phases (background, axis, numbers, circles, direction, shading,
// arrow, and the interval, which the dialog writes below the board).
#pragma once

#include <QList>
#include <optional>

#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/phase_board.h"

namespace qirvano::intervals {

// The labelled ticks of an axis from xmin to xmax: every whole number from the whole part
// of xmin to that of xmax when there are at most max_count of them, otherwise the multiples
// of the smallest step of 2, 5 or 10 times a power of ten that leaves at most max_count.
QList<double> axis_ticks(double xmin, double xmax, int max_count = 21);

class InequalityBoard : public PhaseBoard {
    Q_OBJECT
public:
    explicit InequalityBoard(QWidget* parent = nullptr);

    // Shows the record (or none) at phase 0; a record sets the range from its bounds, none
    // keeps the range.
    void set_data(const std::optional<InequalityRecord>& record);
    // The close policy's reset hook: no record.
    Q_INVOKABLE void set_data() { set_data(std::nullopt); }

    const std::optional<InequalityRecord>& data() const { return _data; }
    double xmin() const { return _xmin; }
    double xmax() const { return _xmax; }

    // The pixel position of a value, held a little outside the board.
    double px(double value) const;
    // The ticks labelled at the board's width: at most 21, and as many as leave room for
    // their labels side by side.
    QList<double> ticks() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<InequalityRecord> _data;
    double _xmin = -10.0;
    double _xmax = 10.0;
};

}  // namespace qirvano::intervals
