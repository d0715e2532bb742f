// How the intervals and inequalities lessons read and write numbers: a typed decimal in any
// script, the short and the plain written forms, and a number as the narration says it.
#pragma once

#include <QString>
#include <optional>

namespace qirvano::intervals {

// A typed decimal: an optional sign, digits of any script, an optional fraction and, when
// allowed, an exponent ("2.5", "-٣", ".5", "1e3"). A text that does not read, reads as a
// number too large to be finite or holds more digits than a field takes, gives nothing.
std::optional<double> read_decimal(const QString& text, bool allow_exponent = true);

// A number as the pupil reads it on screen: "3", "2.5", "1000000", never "1e+06".
QString short_number(double value);

// A whole value as its whole number ("4", "1000000"), any other as its shortest decimal
// text ("2.5"); so is a whole value from 10^16 on, whose last digits a double no longer holds
// ("1e+20").
QString plain_decimal(double value);

// The interval lesson's spoken end: a whole number in words, a negative one as "سالب " and the
// words of its magnitude, magnitudes from 100 on in digits ("سالب 150"); any other number as
// its shortest decimal text.
QString interval_spoken_number(double value);

// The inequality lesson's spoken number: a whole value strictly between -100 and 100 in
// words ("سالب " before a negative), any other value in the plain decimal form ("-150").
QString inequality_spoken_number(double value);

}  // namespace qirvano::intervals
