/*
 * Turns a double into text with six significant digits or four fixed decimals.
 */
#include "solver/numbers.h"

#include "core/text_helpers.h"

namespace qirvano::solver {

QString print_short(double value) { return text::format_g(value, 6); }

QString print_fixed4(double value) { return QString::number(value, 'f', 4); }

}  // namespace qirvano::solver
