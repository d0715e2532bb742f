// The diacritised narration lines of a trigonometric equation, in speaking order. The unit
// circle board's reveal schedule mirrors this list line for line.
#pragma once

#include <QStringList>

#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

// The argument spoken: "اثْنَا سِينْ" for 2س, "سِينْ عَلَى اثْنَيْنِ" for س÷2, else "سِينْ".
QString spoken_argument(const QString& arg);

QStringList build_voice_solution(const TrigEquation& eq);

}  // namespace qirvano::trig
