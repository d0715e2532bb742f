// The numbers of the arcs and sectors lesson: reading them from the pupil's question, the
// school law of the arc length (π taken as 22/7), and the limits of the values.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qirvano::geometry {

// The largest radius the lesson draws and speaks: beyond it the figure only leaves the view.
inline constexpr double MAX_RADIUS = 1e6;

// The numbers of the question, in order, after every blank is removed ("7 45" is 745; a comma
// or "٫" between digits separates two numbers; "1e3" is one number). Nothing when one of them
// cannot be read: not finite, or longer than a double holds.
std::optional<QList<double>> question_numbers(const QString& question);

// 2 × 22/7 × r.
double _circumference(double r);
// The arc length of the written solution and its narration: θ ÷ 360 × 2 × 22/7 × r.
double explanation_arc_length(double r, double theta_deg);

// A radius as the board keeps it: 0 to MAX_RADIUS. An angle: 0 to 360.
double clamp_radius(double r);
double clamp_angle(double theta_deg);

}  // namespace qirvano::geometry
