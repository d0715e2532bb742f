// The number formats every trigonometry lesson writes angles and values in.
#pragma once

#include <QString>

namespace qirvano::trig {

// What the lessons show and speak for a ratio without a value (tan 90°).
inline QString undefined_value_text() { return QStringLiteral("غير معرّفة"); }

// Fixed point with the given decimals, rounded on the exact binary value as printf does:
// 30 -> "30.00", 54.445 -> "54.45" or "54.44" as the double lies, -0.001 -> "-0.00".
// Non-finite values give "inf", "-inf" or "nan".
QString fixed_decimals(double value, int decimals);

// Computed angles: two decimals ("30.00").
inline QString two_decimals(double value) { return fixed_decimals(value, 2); }

// The most decimals an angle is ever written with: the display rule's six.
inline constexpr int ANGLE_MAX_DECIMALS = 6;

// A computed angle with at least `decimals` decimals, and more (up to ANGLE_MAX_DECIMALS)
// where fewer would round it onto a quarter turn it is not: tan 89.999943° exists and tan 90°
// does not, so the angle of ظا س = 1000000 never reads "90.00". 30.000000000000004 stays
// "30.00"; an angle within 1e-9° of a quarter turn is that quarter turn, and so is one that
// six decimals still round onto it (the lessons refuse values whose angle lies that close).
QString angle_decimals(double degrees, int decimals = 2);

// Values typed by the pupil, shown back by the one display rule: at most six decimals, no
// trailing zeros, never a Latin exponent (0.8934 stays 0.8934, 1/3 gives 0.333333, 2.0 gives 2).
QString short_form(double value);

// The same six significant digits written without an exponent, as a pupil reads a number
// (1e+06 is 1000000, 1.23457e+06 is 1234570, 1e-05 is 0.00001).
QString short_form_plain(double value);

}  // namespace qirvano::trig
