// How the geometry lessons read the numbers a pupil types: digits of any script, only finite
// values.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qirvano::geometry {

// The text as a decimal number ("3", "-2.5", ".5", "+4", digits of any script), or nothing.
// A value that is not finite ("inf", "nan", a digit run too long for a double) is no number.
std::optional<double> read_finite_number(const QString& text);

// Every signed number of the text, left to right and without overlap: an optional sign, any
// digits, an optional point and at least one digit ("3-4" holds 3 and -4, "2٫5" holds 2 and 5).
// A run too long to be finite is left out.
QList<double> signed_numbers_in(const QString& text);

}  // namespace qirvano::geometry
