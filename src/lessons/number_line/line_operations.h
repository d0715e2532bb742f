// Adding and subtracting on the number line: the walk from the first number to the result,
// its caption and colour, and the three steps that explain it.
#pragma once

#include <QString>
#include <QStringList>

#include "lessons/number_line/lesson_step.h"

namespace qirvano::number_line {

// "+" (addition, index 0) and "−" (U+2212, subtraction).
const QStringList& operation_items();

struct LineOperation {
    int start = 0;
    int result = 0;
    bool to_the_right = true;
    QString caption;  // the sign of the move, a blank and the number of steps: "+ 4", "− 5"
    QString colour;
    BuiltLesson texts;  // keys: "start", "move", "finish"
};

LineOperation line_operation(int first, int operation_index, int second);

}  // namespace qirvano::number_line
