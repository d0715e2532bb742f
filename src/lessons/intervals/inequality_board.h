// The inequality lesson's board: its bound or bounds on a number line whose range follows
// them, drawn in eight phases (background, axis, numbers, circles, direction, shading,
// arrow, and the interval, which the dialog writes below the board).
#pragma once

#include <QList>
#include <optional>

#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/phase_board.h"
#include "lessons/kit/axis_labels.h"

namespace qirvano::intervals {

using kit::axis_ticks;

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
