// One step of a number-line lesson: a key telling the board what to show, and the text the
// card shows (and, in the lessons built from the pupil's input, the narration speaks).
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace qirvano::number_line {

struct LessonStep {
    // An integer (a target, an answer value or a position), a stage word, or none (invalid).
    QVariant key;
    QString text;
    bool operator==(const LessonStep&) const = default;
};

// What a builder lesson makes of its inputs.
struct BuiltLesson {
    QList<LessonStep> steps;
    QString question;  // the whole question line, "السؤال: " included
    QString answer;    // the answer box, empty for a lesson without one
};

}  // namespace qirvano::number_line
