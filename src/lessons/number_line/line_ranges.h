// The stretch of the axis the question and operation lines show for their numbers.
#pragma once

namespace qirvano::number_line {

struct ShownRange {
    int low = 0;
    int high = 10;
    bool operator==(const ShownRange&) const = default;
};

// At least 0..10 on the side of each bound, two units beyond the bounds, within -20..20 and
// at least 8 units wide.
ShownRange question_range(int low, int high);

// Three units beyond the start and the result, at least 8 units wide. Not held to -20..20:
// a sum of two numbers up to 20 can reach 40, and its marker must stay on the axis.
ShownRange operation_range(double start, double result);

}  // namespace qirvano::number_line
