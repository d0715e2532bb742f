/*
 * Widens the numbers of a lesson into the stretch of axis to draw, with room at both ends and a
 * minimum width.
 */
#include "lessons/number_line/line_ranges.h"

#include <algorithm>
#include <cmath>

namespace qirvano::number_line {

ShownRange question_range(int low, int high) {
    int lo = std::min(low < 0 ? -10 : 0, low - 2);
    int hi = std::max(high > 0 ? 10 : 0, high + 2);
    lo = std::max(-20, lo);
    hi = std::min(20, hi);
    // Bounds 0 and 0 have given -2 to 2 so far; this stretches them to -2 to 6.
    if (hi - lo < 8) hi = std::min(20, lo + 8);
    return {lo, hi};
}

ShownRange operation_range(double start, double result) {
    const int lo = static_cast<int>(std::trunc(std::min(start, result))) - 3;
    int hi = static_cast<int>(std::trunc(std::max(start, result))) + 3;
    if (hi - lo < 8) hi = lo + 8;
    return {lo, hi};
}

}  // namespace qirvano::number_line
