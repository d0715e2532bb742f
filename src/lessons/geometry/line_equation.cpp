/*
 * Works out slope and intercept from two points and writes the equation as Arabic text, leaving
 * out a coefficient of 1 and a zero intercept.
 */
#include "lessons/geometry/line_equation.h"

#include <cmath>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

constexpr double EPS = 1e-9;

double without_residue(double v) { return std::fabs(v) < EPS ? 0.0 : v; }

}  // namespace

// The vertical test comes before the division, which would otherwise divide by zero or nearly so.
// The points (1, 1) and (3, 5) give m = 4 / 2 = 2 and c = 1 - 2 · 1 = -1.
std::optional<SlopeIntercept> equation_from_points(double x1, double y1, double x2, double y2) {
    if (std::fabs(x2 - x1) < EPS) return std::nullopt;
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    return SlopeIntercept{without_residue(m), without_residue(c)};
}

QString format_equation(double m, double c, std::optional<double> vertical_x) {
    const auto format_g = [](double v) { return math_text::shown_number(v); };
    // A signed zero is still zero: never "ص = -0".
    if (m == 0) m = 0.0;
    if (c == 0) c = 0.0;
    // Tested before the slope, so a vertical line's m and c never matter.
    if (vertical_x) return QStringLiteral("س = ") + format_g(*vertical_x);
    if (m == 0) return QStringLiteral("ص = ") + format_g(c);
    QString out;
    if (m == 1)
        out = QStringLiteral("ص = س");
    else if (m == -1)
        out = QStringLiteral("ص = -س");
    else
        out = QStringLiteral("ص = ") + format_g(m) + QStringLiteral("س");
    // The sign is written as a spaced operator, so the number after it must be positive: c = -3
    // adds " - 3".
    if (c > 0)
        out += QStringLiteral(" + ") + format_g(c);
    else if (c < 0)
        out += QStringLiteral(" - ") + format_g(std::fabs(c));
    return out;
}

}  // namespace qirvano::geometry
