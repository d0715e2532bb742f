// The texts of the interval lesson built from a read interval: the written interval, the
// seven-step explanation, the description of each end and the five narration sentences.
#pragma once

#include <QString>
#include <QStringList>

#include "lessons/intervals/interval_reader.h"

namespace qirvano::intervals {

// An end in figures: the short number form, a token unchanged.
QString _fmt_num(const IntervalEnd& end);

// The interval as written, second end first, between a left-to-right embedding and its pop
// mark, so that reading from the right meets the first end first: [3, 7) -> "(7 ، 3]".
QString _interval_text(const IntervalInfo& info);

enum class End { First, Second };

// What is drawn at an end ("دائرة مفتوحة (لا تدخل النقطة في الفترة)"...); empty for a token
// written in letters.
QString _side_text(const IntervalInfo& info, End end);

// The seven steps as rich text, and the first content of the explanation.
QString _build_explanation_html(const IntervalInfo& info);
QString explanation_placeholder_html();

// One sentence per board phase.
QStringList _voice_steps(const IntervalInfo& info);

}  // namespace qirvano::intervals
