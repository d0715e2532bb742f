// The product-rule lesson's solver: a typed function of س read, split into the two factors
// أ and ب when it is a product (or differentiated directly, as the chain rule, when it is
// not), the step cards with their role colours, and the narration.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/algebra/step_cards.h"
#include "math_engine/expr.h"

namespace qirvano::algebra {

enum class DerivativeRoute { Product, Chain };

struct DerivativeSolution {
    DerivativeRoute kind = DerivativeRoute::Chain;
    math::Expr expr;        // the function as read
    math::Expr derivative;  // d/dx, simplified
    math::Expr factored;    // the derivative factorised
    // The product route only: the two factors (a constant factor goes into a) and their
    // simplified derivatives.
    math::Expr a, b, da, db;
    StepCards steps;
};

// The typed text ("ص = س³(س + 2)²") as the reader takes it.
QString normalise_derivative_text(const QString& text);
// Why the typed function cannot be read, in the words the window shows, when the reason is
// one the pupil can mend: a number too large or too long, Latin letters (only x and sqrt
// are names here). Empty otherwise.
QString derivative_question_problem(const QString& text);
// The function, or nothing when it cannot be read, holds no س, holds a problem above or is
// not a finite value.
std::optional<math::Expr> parse_derivative_question(const QString& text);
// A value as the pupil reads it: س, √س, superscript powers, " × " and " ÷ ", U+2212.
QString derivative_display(const math::Expr& value);

std::optional<DerivativeSolution> solve_derivative_product(const QString& text);

// The body mark-up of card index: role-coloured pieces on the product route, the step's
// text in its colour on the chain route.
QString derivative_card_body(const DerivativeSolution& solution, int index);
// Cards shown on the board at card index (from 0).
int derivative_board_stage(DerivativeRoute route, int index);

// Five sentences on the product route, four on the chain route.
QStringList derivative_voice_lines(const DerivativeSolution& solution);

}  // namespace qirvano::algebra
