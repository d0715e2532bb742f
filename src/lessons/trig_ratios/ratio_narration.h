// The narration of a ratios lesson: the opening, one sentence per card and the answer, each
// card in its spoken form (the board's compact symbols read as words).
#pragma once

#include <QString>
#include <QStringList>

#include "lessons/trig_ratios/ratio_lessons.h"

namespace qirvano::trig_ratios {

// The spoken form of a card or result text.
QString _spoken_math(const QString& text);

// The opening, "الخطوة n. " with each spoken card, and the spoken answer: cards + 2 sentences.
QStringList narration_lines(const RatioLesson& lesson);

}  // namespace qirvano::trig_ratios
