// The written, step-by-step explanation of a trigonometric equation, as right-to-left HTML
// pieces joined with nothing between them (the caller wraps them in its block).
#pragma once

#include <QList>
#include <QString>

#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

inline constexpr const char* AMBER = "#FFD54F";
inline constexpr const char* POSITIVE_GREEN = "#69F0AE";
inline constexpr const char* NEGATIVE_ORANGE = "#FF8A65";
inline constexpr const char* MUTED_TEXT = "#8FA3BD";

// The colour a solution is drawn and written in: green for a value >= 0, else orange.
QString solution_colour(const TrigSolution& s);

QString build_detailed_explanation(const TrigEquation& eq, const QList<TrigSolution>& sols);

}  // namespace qirvano::trig
