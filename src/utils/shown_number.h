// The one way a number is written for a pupil to read: whole numbers without ".0", other
// values rounded to six decimal places without trailing zeros, very large and very small
// magnitudes in school form ("1.5 × 10¹⁶"), never a Latin "e". Stored values and answers keep
// their exact forms; this is for the screen, the board and the video. Any thread.
#pragma once

#include <QString>

namespace qirvano::math_text {

struct NumberStyle {
    int max_decimals = 6;
    // From this magnitude up a value is written in school form; below it, written whole.
    double school_form_from = 1e16;
};

// 2.6666666666666665 -> "2.666667", 12.0 -> "12", -0.0 -> "0", 1e6 -> "1000000",
// 1.5e16 -> "1.5 × 10¹⁶", 1.5e-9 -> "1.5 × 10⁻⁹". Infinity is "∞" (with its sign); not a
// number is "غير معرّف".
QString shown_number(double value, const NumberStyle& style = {});

// Every number literal in Western digits of a program-printed text ("x = 2.6666666666666665",
// "5.0**2", "9.00000000000000", "[2e+06, 1e+06]") rewritten by the rule above; everything
// else unchanged. Digits that belong to a name ("x2", "log10") are left alone.
QString shown_numbers_in(const QString& text, const NumberStyle& style = {});

}  // namespace qirvano::math_text
