// The trigonometric equation record, its reader and its solution angles by the quadrant
// rules. Angles are in degrees; nothing here keeps state.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "lessons/trigonometry/trig_tables.h"

namespace qirvano::trig {

// One equation ratio(argument) = value(s), as read from the pupil's text.
struct TrigEquation {
    QString input;  // the text as handed to the reader, shown as the caption
    TrigFunc func = TrigFunc::sin;
    QString arg;           // the argument as typed, spaces removed, brackets kept; may be empty
    double scale = 1.0;    // 1, 2 or 0.5: the multiplier of س in the argument
    QList<double> values;  // v, or v and -v for "±v"
    double ref = 0.0;      // θ: the reference angle of the first value, 0..90
    // Records of the conditional practice switch the board to its conditional layout and
    // name the quadrants it shades.
    bool conditional = false;
    QList<int> conditional_quadrants;
};

// One solution angle of the argument (of 2س, not of س).
struct TrigSolution {
    double angle = 0.0;
    QList<int> quadrants;  // the two quadrants where the function has the value's sign
    bool positive = true;  // the value behind it is >= 0
    int formula_q = 1;     // the quadrant rule used, also the base angle's quadrant
    QString formula_text;
};

// "س = θ", "س = 180° − θ", "س = 180° + θ", "س = 360° − θ" for rules 1..4.
QString formula_text(int rule);

// Reads "جا س = 0.5", "جتا 2س = -0.3239", "ظا (س÷2) = 0.4348", "ظا س = ±1.546"; nothing when
// the text is not such an equation. Refused as well, since no lesson can solve them soundly:
// a cotangent, an argument other than س, 2س or س÷2 (a multiplier such as 0, 3 or 10^9, or
// anything after the variable, would be solved as another equation), and a value that is
// not finite.
std::optional<TrigEquation> parse_trig_equation(const QString& text);

// True when a sine or cosine value lies beyond ±1: such an equation has no solution, and
// the lessons say so instead of solving it as ±1.
bool value_out_of_range(const TrigEquation& eq);
// "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1."
QString range_message();

// The largest tangent value and the smallest value other than zero that the lessons solve:
// past them the angle lies nearer a quarter turn than six decimals show, and would be written
// as 90° or 0°, angles that have no such ratio.
inline constexpr double TAN_VALUE_LIMIT = 1e8;
inline constexpr double SMALLEST_VALUE = 1e-8;

// Why no lesson solves the ratio at this value, or nothing when one can: a sine or cosine
// beyond ±1 (range_message), a tangent beyond ±TAN_VALUE_LIMIT, a value other than zero
// below SMALLEST_VALUE.
std::optional<QString> value_refusal(TrigFunc func, double value);
// The first refusal among the equation's values.
std::optional<QString> value_refusal(const TrigEquation& eq);

// The inverse of the function for |v| in degrees (sine and cosine values clamped to 1); the
// quarter turns of the ends (جا⁻¹ 1, جتا⁻¹ 0, جتا⁻¹ 1) come out exact.
double reference_angle(TrigFunc func, double v);

// Every solution: the base angles in [0, 360] by the quadrant rules, then for a scale of 2
// their copies one turn further on.
QList<TrigSolution> solutions_for(const TrigEquation& eq);

// True for an angle on an axis of the circle (a multiple of 90°): it lies between two
// quadrants, in none of them.
bool on_an_axis(double angle);
// True when every solution lies on an axis (جا س = 1, جتا س = -1, ظا س = 0).
bool all_on_axes(const QList<TrigSolution>& solutions);

// How many solutions at the head of the list are base solutions.
int base_count(int solution_count, double scale);

// The scale as a whole multiplier for the further turns (2 for 2س, else 1).
int whole_scale(double scale);

// The argument as the pupil sees it: the typed argument, or "س" when none was typed.
QString argument_label(const TrigEquation& eq);

}  // namespace qirvano::trig
