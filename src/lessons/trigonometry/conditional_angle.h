// The angle-from-conditions solver: every angle of an open interval where a ratio has a
// given value and, optionally, a second ratio a given sign.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "lessons/trigonometry/trig_tables.h"

namespace qirvano::trig {

// The widest interval solved: four turns. Wider (or infinite) intervals are refused, since
// their answers would crowd the board and the narration.
inline constexpr double CONDITIONAL_MAX_WIDTH = 1440.0;

struct ConditionalAnswer {
    double theta = 0.0;     // the reference angle of |value|
    QList<double> answers;  // ascending; empty when none qualifies
};

// The quadrant of an angle for the sign test, from the angle reduced into [0, 360):
// 0 < r < 90 is the first; else r < 180 the second (0° and 90° count as second); r < 270
// the third; else the fourth.
int conditional_quadrant(double angle);

// Throws ValueError with the Arabic message the practice window shows: lower not below
// upper, an interval wider than four turns or unbounded, a value that is not finite, a sine
// or cosine value outside [-1, 1], in this order.
ConditionalAnswer solve_conditional_angle(TrigFunc func, double value, double lower, double upper,
                                          std::optional<TrigFunc> other_func,
                                          const QString& other_sign);

QString interval_order_message();
QString interval_width_message();
// A value text that is neither a decimal number nor ±√3.
QString value_unreadable_message();

}  // namespace qirvano::trig
