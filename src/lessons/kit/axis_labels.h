// Which ticks of a number line get a number under them: as many as their labels leave room
// for at the board's width, at round steps, so that no label runs into the next.
#pragma once

#include <QList>

namespace qirvano::kit {

// The labelled ticks of an axis from xmin to xmax: every whole number from the whole part
// of xmin to that of xmax when there are at most max_count of them, otherwise the multiples
// of the smallest step of 2, 5 or 10 times a power of ten that leaves at most max_count.
QList<double> axis_ticks(double xmin, double xmax, int max_count = 21);

// How many labels of the given width fit side by side in room with the gap between them
// (at least one, at most max_count).
int labels_that_fit(double room, double label_width, double gap, int max_count = 21);

}  // namespace qirvano::kit
