// The fully vocalised number words of the arcs and sectors lesson and its three narration
// sentences (law, substitution, answer).
#pragma once

#include <QString>
#include <QStringList>

namespace qirvano::geometry {

enum class ArCase { Nominative, Accusative, Genitive };

// The lesson's short written number: a whole value without a point, otherwise at most four
// decimals without trailing zeros (45, 5.5, 5.4978, 2).
QString _fmt_num(double v);

// The words of a whole number (rounded half to even) in a case, agreeing with a feminine
// counted noun when fem is set. Thousands, millions and milliards are spoken too; a value past
// the milliards, or not finite, is written in digits.
QString _ar_int(double n, ArCase grammatical_case = ArCase::Nominative, bool fem = false);

// A non-negative decimal: the whole part in the accusative, " فَاصِلَةَ ", then each decimal
// digit in turn.
QString _ar_decimal(double v, bool fem = false);

// The counted noun for a value rounded half to even: singular for 1, dual for 2, plural for 3
// to 10, singular otherwise.
QString _ar_unit(double value, const QString& singular, const QString& dual,
                 const QString& plural);

// A calculated value rounded for the ear, masculine accusative, with "تَقْرِيبًا " where the
// rounding changed it.
QString _ar_approx(double v);

// The law, the substitution and the answer for radius r (cm), angle theta_deg and arc length L.
QStringList build_voice_steps(double r, double theta_deg, double L);

}  // namespace qirvano::geometry
