// The inequality the pupil types in the letter س ("س < 4", "-2 ≤ س < 3"), read into its
// bounds, their circles and the side the solutions lie on.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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
    // Typed as more than a bound ("2س + 3 > 7"): the solved form the line draws ("س > 2");
    // empty when the pupil typed that form.
    QString solved;
    // Per number, how it is written when no short decimal holds it ("4/3"); a missing or
    // empty entry: the number's decimal form.
    QStringList written;
    bool flipped = false;  // solving divided by a negative number and turned the relation
};

// The typed inequality, or nothing. Blanks and invisible direction marks do not count;
// numbers are an optional "-" (or U+2212), digits of any script and an optional fraction; the
// relations may be written in words ("أكبر من أو يساوي"). "س" with one relation and a number,
// or a number, a relation, "س", a relation and a number, are read as they stand (a mixed chain
// reduced to its tighter bound); any other inequality of the first degree in س is solved
// first (linear_inequality.h). Not read: other letters, infinity, a number of more than
// fifteen digits, a double inequality written from the larger end ("7 > س > 3") or whose first
// bound lies above its second ("7 < س < 3"), and a bound too large to be finite.
std::optional<InequalityRecord> parse_inequality(const QString& text);

// Why a typed inequality is refused, when the pupil can be told more than that its form is
// wrong: a bound with too many digits, a range written the wrong way round (the message gives
// it the right way), an equation, a power of س, another letter, a division by zero, an
// inequality in which س vanishes (every number or none solves it). Empty otherwise.
QString inequality_refusal(const QString& text);

}  // namespace qirvano::intervals
