// Reading an Arabic "draw the graph of" problem: the line ص = mس + c and the domain of س.
#pragma once

#include <QString>
#include <optional>

#include "lessons/geometry/line_equation.h"

namespace qirvano::geometry {

struct LinearProblem {
    double slope = 0.0;
    double intercept = 0.0;
    double domain_start = -3.0;  // never above domain_end
    double domain_end = 3.0;
};

struct Domain {
    double start = 0.0;
    double end = 0.0;
};

// Western digits, x for س and y for ص (inside words too), "-" for U+2212 and U+2013.
QString _normalize(const QString& text);
// Slope and intercept of a right-hand side such as "2x - x + 0.5x + 3"; nothing when a piece
// is neither an x term nor a signed number.
std::optional<SlopeIntercept> _parse_rhs(const QString& rhs);
// "من a إلى b" or "a ≤ x ≤ b" of a normalised text, smaller number first.
std::optional<Domain> _parse_domain(const QString& normalized);

// The line and domain of the problem (domain −3 to 3 when none is written), or nothing when
// no readable equation ص = … is in it or a number of it is too large to be finite.
std::optional<LinearProblem> parse_linear_problem(const QString& text);

}  // namespace qirvano::geometry
