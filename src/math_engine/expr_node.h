// The node behind Expr, shared by the tree walkers of this folder (not for other modules).
#pragma once

#include "math_engine/expr.h"

namespace qirvano::math {

struct Node {
    Kind kind = Kind::Integer;
    mpq_class q;     // Integer, Rational
    double f = 0.0;  // Float
    int dps = 15;    // Float
    QString name;    // Symbol, Function
    ExprList args;   // Add, Mul, Pow, Function, relations
    std::size_t hash = 0;
};

// True for the kinds that take part in numeric coefficient arithmetic (literals and the
// infinities): these are folded together by sums and products.
bool is_numeric_kind(Kind k);

// A leading minus that could be taken out: a negative literal, a product with a negative
// coefficient, or a sum with more negative terms than positive ones (on a tie, the sum that
// sorts after its negation: 1 - x is -(x - 1), x - 1 stays).
bool could_extract_minus_sign(const Expr& e);

// Builds a node as given, without any rule (the caller guarantees canonical form).
Expr make_raw(Kind kind, ExprList args, const QString& name = QString());

// Rebuilds a node of the same kind from new children, through the rules; a kind without
// children comes back as it is.
Expr rebuild(const Expr& e, const ExprList& args);

// The name a named constant or truth value is written with (pi, E, I, oo, -oo, zoo, nan,
// True, False); empty for every other kind.
QString constant_name(Kind k);

}  // namespace qirvano::math
