// The steps of the two fixed walks along the number line: whole numbers and integers.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::number_line {

struct FixedStep {
    int target;      // where the marker goes
    QString shown;   // the card's text
    QString spoken;  // the narrator's sentence, with diacritics to guide the voice
};

const QList<FixedStep>& whole_number_steps();
const QList<FixedStep>& integer_steps();

}  // namespace qirvano::number_line
