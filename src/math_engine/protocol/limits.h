// Bounds on the size of the mathematics this program works on, shared by the maths layer and
// its algebra workers, and the pupil's message when one is passed.
#pragma once

#include <cstddef>

namespace qirvano::math_protocol {

// Terms an expansion may produce (estimated before it is done).
constexpr std::size_t kMaxExpansionTerms = 10000;
// Nodes of an answer from the algebra library; a larger one is refused, not rebuilt.
constexpr std::size_t kMaxAnswerNodes = 200000;

// UTF-8 text of the refusal.
constexpr const char* kTooLargeMessage = "التعبير أكبر من أن يُحسب هنا: الناتج يتجاوز عشرة آلاف حد";
// UTF-8 text of the refusal of a number past what a double holds ("1e999", 400 digits).
constexpr const char* kNotFiniteMessage = "العدد كبير جدا ولا يمكن الحساب به";

}  // namespace qirvano::math_protocol
