// The texts of the inequality lesson: the interval of a record, the inequality and the
// interval as spoken, the nine narration sentences, the phase captions, the rules and summary
// pages, and the value range of the board.
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

#include "lessons/intervals/inequality_reader.h"

namespace qirvano::intervals {

// How the record's number i is written: its written form ("4/3") or its short decimal.
QString written_number(const InequalityRecord& record, int i);

// "(-∞ ، 4)", "[-2.5 ، ∞)", "[-2 ، 3)", "(4/3 ، ∞)"; empty for a compound record.
QString _interval_from_data(const InequalityRecord& record);

// "س < 4" -> "سين أصغر من أربعة".
QString inequality_to_speech(const QString& text);

// "من أربعة إلى ما لا نهاية", "من سالب ما لا نهاية إلى أربعة", "من ... إلى ...".
QString interval_to_speech(const InequalityRecord& record);

// One sentence per board phase, then the record's closing sentence.
QStringList _build_voice_texts(const InequalityRecord& record);

// The caption of a phase (clamped to 1..8).
QString _animation_caption(int phase);

// The first phase's caption for a record: an inequality typed as more than a bound is solved
// first, and says so (and that a negative divisor turns the relation round).
QString _reading_caption(const InequalityRecord& record);

QString _rules_html();
QString _summary_html();

// The axis range for a record: a single bound 5 units from one end and 11 from the other,
// the longer side the solution side; two bounds with 5 units beyond each.
QPair<double, double> board_range(const InequalityRecord& record);

}  // namespace qirvano::intervals
