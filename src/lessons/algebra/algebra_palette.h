// Colours the algebra lessons share on their cards, boards and labels.
#pragma once

namespace qirvano::algebra::palette {

inline constexpr const char* BLUE = "#4F8CFF";
inline constexpr const char* GREEN = "#69F0AE";
inline constexpr const char* GOLD = "#FFD54F";
// The violet of the determinants and exponents lessons.
inline constexpr const char* PURPLE = "#C084FC";
// The softer violet of the derivatives in the product-rule lesson.
inline constexpr const char* DERIVATIVE_PURPLE = "#B39DDB";
inline constexpr const char* RULE_ORANGE = "#FF8A65";
inline constexpr const char* MUTED = "#8FA3BD";
// The error texts of the lessons' panels.
inline constexpr const char* WARNING = "#FF8A65";

}  // namespace qirvano::algebra::palette
