// The straight line through two points and the Arabic text of its equation, shared by the
// two-point line lesson and the linear-graph lesson.
#pragma once

#include <QString>
#include <optional>

namespace qirvano::geometry {

struct SlopeIntercept {
    double m = 0.0;  // slope
    double c = 0.0;  // y-intercept
};

// Slope and intercept of the line through both points; nothing for a vertical line (the x
// values less than 1e-9 apart). A slope or intercept within 1e-9 of zero is zero, so float
// residue never shows as "-0" or "8.88178e-16".
std::optional<SlopeIntercept> equation_from_points(double x1, double y1, double x2, double y2);

// "ص = 2س + 1", "ص = -س - 2", "ص = 3", or "س = 2" for a vertical line; six significant digits.
QString format_equation(double m, double c, std::optional<double> vertical_x = std::nullopt);

}  // namespace qirvano::geometry
