// The interval lesson's board: a real number line from -10 to 10 on which an interval is
// drawn in five phases (axis, ends, circles, shading, written interval).
#pragma once

#include <optional>

#include "lessons/intervals/interval_reader.h"
#include "lessons/intervals/phase_board.h"

namespace qirvano::intervals {

class NumberLine : public PhaseBoard {
    Q_OBJECT
public:
    explicit NumberLine(QWidget* parent = nullptr);

    // Shows the interval at phase 0.
    void set_interval(const IntervalInfo& info);
    // No interval, phase 0, nothing drawn but the background.
    void clear();

    const std::optional<IntervalInfo>& info() const { return _info; }

    // Where a value lies on a board of this width (unclamped).
    static double value_x(double value, double width);
    // Where an end is drawn: an infinite first end at -10, an infinite second end at 10.
    double end_x(const IntervalEnd& end, bool first) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IntervalInfo> _info;
};

}  // namespace qirvano::intervals
