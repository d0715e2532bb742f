// Our own reader of mathematics text into Expr, with the precedence of the usual
// programming notation: "**" binds tighter than a unary minus and groups to the right
// (-x**2 is -(x**2), 2**3**2 is 2**9). It never evaluates anything but the tree's own rules.
#pragma once

#include <QString>
#include <QStringList>

#include "math_engine/expr.h"

namespace qirvano::math {

struct ReaderOptions {
    // Juxtaposed factors multiply ("2 x", ")(") and a function name applies to the operand
    // that follows it without brackets ("sin x").
    bool implicit_products = false;
    // Multi-letter names that are not functions split into one-letter symbols ("ab" is a*b).
    bool split_names = false;
    // Extra constant names of the strict reading (pi, oo, zoo, nan). Function names (sqrt,
    // cbrt, log, ln, sin ... arctan, exp, abs, and the library's asin, atan, Abs, sinh ...)
    // are read in every mode.
    bool library_names = false;
    // Longest text and deepest nesting (brackets, signs, exponents) accepted.
    int max_length = 16000;
    int max_depth = 200;
};

// The names of the functions the reader knows, as pupils type them and as the algebra
// library prints them (asin, atan, Abs, sinh, sign ...), longest first. Any thread.
const QStringList& function_names();

// Reads text into an expression; throws qirvano::ValueError with a short reason otherwise.
Expr read_expr(const QString& text, const ReaderOptions& options);

}  // namespace qirvano::math
