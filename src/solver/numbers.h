// Number texts in the forms the geometry steps print their inputs and results.
#pragma once

#include <QString>

namespace qirvano::solver {

// Up to six significant digits, no trailing zeros ("6", "2.5", "60").
QString print_short(double value);
// Exactly four decimals ("1.0472").
QString print_fixed4(double value);

}  // namespace qirvano::solver
