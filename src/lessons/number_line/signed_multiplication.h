// Multiplying two signed integers: the board notation of signed numbers, the sign rule,
// the coloured equation's tokens and the steps of the lesson.
#pragma once

#include <QList>
#include <QString>

#include "lessons/number_line/lesson_step.h"

namespace qirvano::number_line {

// Digits then sign, so the sign stands right of its number on the right-to-left board:
// -8 -> "8−", 9 -> "9+", 0 -> "0".
QString visual_factor(long long value);
// The factors in board notation joined by " × " between two right-to-left marks.
QString display_expression(const QList<int>& factors);
// "سالب", "موجب" or "صفر".
QString spoken_sign(long long value);
// The colour of a sign: negative "#FF7185", positive "#37D997", zero "#FFD54F".
QString factor_colour(long long value);

// One coloured token of an equation, in reading order.
struct ColouredToken {
    QString text;
    QString colour;
    bool operator==(const ColouredToken&) const = default;
};

// For each factor its sign (when not zero) and digits, "×" between factors, "=", then the
// product's sign (when not zero) and digits.
QList<ColouredToken> coloured_equation_tokens(const QList<int>& factors);

// The row of the sign-rule table that the factors' signs select (0 to 3: (+,+), (−,−),
// (+,−), (−,+)), or -1 when a factor is zero.
int sign_rule_row(int first, int second);

// Steps keyed by the stage words "start", "sign", "multiply" and "finish"; one "finish"
// step when a factor is zero. No answer box.
BuiltLesson multiplication_lesson(int first, int second);

}  // namespace qirvano::number_line
