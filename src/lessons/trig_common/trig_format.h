// The number formats every trigonometry lesson writes angles and values in.
#pragma once

#include <QString>

namespace qirvano::trig {

// Fixed point with the given decimals, rounded on the exact binary value as printf does:
// 30 -> "30.00", 54.445 -> "54.45" or "54.44" as the double lies, -0.001 -> "-0.00".
// Non-finite values give "inf", "-inf" or "nan".
QString fixed_decimals(double value, int decimals);

// Computed angles: two decimals ("30.00").
inline QString two_decimals(double value) { return fixed_decimals(value, 2); }

// Values typed by the pupil, shown back: at most six significant digits, no trailing zeros
// (0.8934 stays 0.8934, 1/3 gives 0.333333, 2.0 gives 2).
QString short_form(double value);

}  // namespace qirvano::trig
