// The node behind Expr, shared by the tree walkers of this folder (not for other modules).
#pragma once

#include "math_engine/expr.h"

namespace qirvano::math {

struct Node {
    Kind kind = Kind::Integer;
    mpq_class q;          // Integer, Rational
    double f = 0.0;       // Float
    int dps = 15;         // Float
    QString name;         // Symbol, Function
    ExprList args;        // Add, Mul, Pow, Function, relations
    std::size_t hash = 0;
};

// True for the kinds that take part in numeric coefficient arithmetic (literals and the
// infinities): these are folded together by sums and products.
bool is_numeric_kind(Kind k);

// Builds a node as given, without any rule (the caller guarantees canonical form).
Expr make_raw(Kind kind, ExprList args, const QString& name = QString());

}  // namespace qirvano::math
