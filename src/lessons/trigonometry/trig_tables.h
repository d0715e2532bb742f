// The word tables of the trigonometric equations lessons: function words, quadrant ordinals
// and signs, and the diacritised number words the narration reads angles with.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <array>

namespace qirvano::trig {

// The function keys. Cotangent has a word but no solution rules.
enum class TrigFunc { sin, cos, tan, cot };

// The code key: "sin", "cos", "tan", "cot".
QString func_key(TrigFunc f);

// Function words in table order (word, key); the long forms hold their inner space.
const QList<QPair<QString, TrigFunc>>& FUNC_MAP();

// "جا", "جتا", "ظا"; empty for cotangent, which no lesson solves.
QString func_short_word(TrigFunc f);
// "جا⁻¹", "جتا⁻¹", "ظا⁻¹".
QString func_inverse_symbol(TrigFunc f);
// The spoken words "جَا", "جِتَا", "ظَا".
QString func_spoken(TrigFunc f);

// Diacritised ordinals of quadrants 1..4 ("الْأَوَّل" ...); empty outside 1..4.
QString QUADRANTS_AR(int quadrant);

// The signs "موجب" / "سالب" of sine, cosine and tangent in quadrants 1..4.
inline QString sign_positive() { return QStringLiteral("موجب"); }
inline QString sign_negative() { return QStringLiteral("سالب"); }
const std::array<QString, 3>& QUAD_SIGNS(int quadrant);
// The position of a function in a QUAD_SIGNS triple: sine 0, cosine 1, tangent 2; -1 else.
int quad_sign_index(TrigFunc f);

// Number words, fully diacritised: units 0..9 (nominative, accusative), the tenths read after
// the point, 10..19 (both cases), tens 20..90 and hundreds 100..900 (nominative, accusative).
const std::array<QString, 10>& UNITS_NOMINATIVE();
const std::array<QString, 10>& UNITS_ACCUSATIVE();
const std::array<QString, 10>& TENTHS();
const std::array<QString, 10>& TEENS();
const std::array<QPair<QString, QString>, 8>& TENS();
const std::array<QPair<QString, QString>, 9>& HUNDREDS();

}  // namespace qirvano::trig
