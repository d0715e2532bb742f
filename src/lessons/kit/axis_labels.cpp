#include "lessons/kit/axis_labels.h"

#include <algorithm>
#include <cmath>

namespace qirvano::kit {

namespace {

// The smallest 1, 2 or 5 times a power of ten that is at least the given step.
double nice_step(double at_least) {
    if (!(at_least > 1)) return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(at_least)));
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0})
            if (m * power >= at_least) return m * power;
        power *= 10;
    }
}

}  // namespace

QList<double> axis_ticks(double xmin, double xmax, int max_count) {
    max_count = std::max(max_count, 2);
    const double lo = std::trunc(xmin);
    const double hi = std::trunc(xmax);
    QList<double> ticks;
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    // Halves keep the width finite for bounds near the largest double.
    const double half_span = hi / 2 - lo / 2;
    double step = nice_step(half_span / ((max_count - 1) / 2.0));
    double first = std::ceil(lo / step);
    double last = std::floor(hi / step);
    // Ties of rounding at the edges: one step wider when the count still overshoots.
    while (last - first + 1 > max_count) {
        step = nice_step(step * 1.5);
        first = std::ceil(lo / step);
        last = std::floor(hi / step);
    }
    // Counted by index: near the largest doubles first + 1 may equal first.
    const int count = static_cast<int>(last - first) + 1;
    for (int i = 0; i < count; ++i) {
        const double v = (first + i) * step;
        ticks.append(v == 0 ? 0.0 : v);
    }
    return ticks;
}

int labels_that_fit(double room, double label_width, double gap, int max_count) {
    const double each = std::max(1.0, label_width + gap);
    const double fitting = std::floor(std::max(1.0, room) / each) + 1;
    return static_cast<int>(std::clamp(fitting, 1.0, static_cast<double>(max_count)));
}

}  // namespace qirvano::kit
