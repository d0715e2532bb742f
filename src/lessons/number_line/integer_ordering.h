// Ordering the pupil's own integers: the reader of the typed list, and the steps, question
// and answer texts of the lesson.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "lessons/number_line/lesson_step.h"

namespace qirvano::number_line {

// "من الأصغر إلى الأكبر" (ascending, index 0) and "من الأكبر إلى الأصغر".
const QStringList& order_items();

// The integers of a typed list in typed order: separated by blanks, "," "،" ";" "؛", digits
// of any script, "-" or U+2212 for minus, U+200F ignored. Throws ValueError with the Arabic
// message of the first rule broken (no number; not an integer; fewer than two; beyond ±20).
QList<int> parse_integers(const QString& text);

// Whether the typed piece is a whole number: an optional "-" and Western or Arabic-Indic
// digits (the list field's test before it adds the comma).
bool is_typed_whole_number(const QString& piece);

struct OrderingLesson {
    QList<int> source;
    QList<int> ordered;
    BuiltLesson texts;  // keys: positions in the ordered list, or none
};

OrderingLesson ordering_lesson(const QList<int>& source, int order_index);

}  // namespace qirvano::number_line
