// The question about the numbers between two bounds: which numbers answer it, and the
// steps, question and answer texts that explain it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "lessons/number_line/lesson_step.h"

namespace qirvano::number_line {

// The items of the builder's combo boxes; the lesson decides by their texts.
const QStringList& kind_items();       // whole numbers, integers
const QStringList& condition_items();  // between, from-to, greater-and-less
const QStringList& property_items();   // all, even only, odd only

struct QuestionInputs {
    QString kind;
    QString condition;
    int first = 2;
    int second = 7;
    QString property;
};

struct NumberQuestion {
    int low = 0;
    int high = 10;
    bool include_ends = false;
    QList<int> answers;  // ascending
    QString question;    // "أوجد … ." without the "السؤال: " of the question line
};

NumberQuestion work_out_question(const QuestionInputs& inputs);

// The question line, the answer box and the steps (key: an answer value, or none).
BuiltLesson question_lesson(const QuestionInputs& inputs, const NumberQuestion& question);

}  // namespace qirvano::number_line
