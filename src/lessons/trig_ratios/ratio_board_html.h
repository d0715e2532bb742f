// The smart board of the ratios lesson as rich text: the heading, one card per explanation
// line (done, active in the step's accent colour, or pending) and, at the end, the answer box.
#pragma once

#include <QString>

#include "lessons/trig_ratios/ratio_lessons.h"

namespace qirvano::trig_ratios {

// The board at step k: -1 no card active, 0 .. n-1 card k active, n every card done and the
// final answer shown. Card i carries the anchor "card<i>" the panel scrolls to,
// the answer box the anchor "answer".
QString board_step_html(const RatioLesson& lesson, int k, const QString& accent);

// The red message a tab shows for what it cannot read.
QString reading_error_html(const QString& message);

}  // namespace qirvano::trig_ratios
