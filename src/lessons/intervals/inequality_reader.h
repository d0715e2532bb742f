// The inequality the pupil types in the letter س ("س < 4", "-2 ≤ س < 3"), read into its
// bounds, their circles and the side the solutions lie on.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qirvano::intervals {

enum class Direction {
    Right,    // the solutions lie above the bound
    Left,     // below it
    Between,  // between two bounds
};

struct InequalityRecord {
    QString inequality;  // as typed, trimmed
    QList<double> nums;  // the bound, or the two bounds in typed order
    QList<bool> open;    // per number: excluded (a strict relation), an open circle
    Direction direction = Direction::Right;
    bool compound = false;  // a mixed chain reduced to one bound
    QString interval;       // the interval text; empty for a compound record
    QString voice;          // a closing narration sentence; empty for typed input
};

// The typed inequality, or nothing. Blanks and invisible direction marks do not count;
// numbers are an optional "-" (or U+2212), digits of any script and an optional fraction. "س" with
// one relation and a number, or a number, a relation, "س", a relation and a number. Not read: a
// minus sign other than "-", other letters, infinity, a number of more than fifteen digits, two
// upper bounds from the left ("7 > س > 3"), a range whose first bound lies above its second ("7 < س
// < 3") and a bound too large to be finite.
std::optional<InequalityRecord> parse_inequality(const QString& text);

// Why a typed inequality is refused, when the pupil can be told more than that its form is
// wrong: a bound with too many digits, or a range whose first bound lies above its second
// (the message gives it the right way round). Empty otherwise.
QString inequality_refusal(const QString& text);

}  // namespace qirvano::intervals
