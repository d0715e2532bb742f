// How the geometry lessons read the numbers a pupil types: digits of any script, exponent
// forms as one number, only finite values of a length a double holds; and how they show one.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qirvano::geometry {

// The text as a decimal number ("3", "-2.5", ".5", "+4", "1e3", digits of any script, the
// minus sign U+2212, the Arabic decimal separator), or nothing. A value that is not finite
// ("inf", "1e999") or has more digits than a double holds is no number.
std::optional<double> read_finite_number(const QString& text);

// Every signed number of the text, left to right and without overlap: an optional sign, any
// digits, an optional point and at least one digit ("3-4" holds 3 and -4, "2٫5" holds 2 and 5),
// a number in exponent form ("1e3") as one number. Direction marks are dropped first. Nothing
// when one of the numbers cannot be read (not finite, or longer than a double holds): the
// window says so rather than reading the rest of the text as if it were not there.
std::optional<QList<double>> signed_numbers_in(const QString& text);

// The value rounded to two decimals (half to even) and shown as the lessons show numbers.
QString two_decimals(double v);

}  // namespace qirvano::geometry
