// Number texts in the forms the solutions print them.
#pragma once

#include <QString>
#include <QtGlobal>

namespace qirvano::solver {

// An exact fraction in lowest terms as the library prints it: "10", "-31/3".
QString print_rational(qint64 num, qint64 den);
// A library float of fifteen significant digits: "20.0000000000000", "2.66666666666667".
QString print_float15(double value);
// Python's "%g"-free short form for geometry input: up to six significant digits, no
// trailing zeros ("6", "2.5").
QString print_short(double value);
// Exactly four decimals ("1.0472").
QString print_fixed4(double value);

}  // namespace qirvano::solver
