// An inequality of the first degree in س as a pupil writes it in school ("2س + 3 > 7",
// "3 - س ≤ 2س + 9", "س/2 أكبر من أو يساوي 1", "-1 < 2س + 3 ≤ 7"), solved exactly in fractions
// to the form the number line draws: "س > 2", "-2 < س ≤ 2".
#pragma once

#include <QString>
#include <optional>

#include "lessons/intervals/inequality_reader.h"

namespace qirvano::intervals {

// The typed text with the words and two-sign forms of the relations as their signs ("أكبر من
// أو يساوي" and ">=" as "≥", "أصغر من" as "<" ...), digits Western, blanks removed.
QString relation_signs_of(const QString& text);

struct LinearReading {
    std::optional<InequalityRecord> record;  // solved; `solved` and `written` filled
    QString refusal;                         // why not, for the pupil; empty with a record
};

// Reads and solves the typed inequality. A text that is no inequality in س at all gives
// neither a record nor a reason.
LinearReading read_linear_inequality(const QString& text);

}  // namespace qirvano::intervals
