// Reading typed mathematics into expressions, and the small symbolic services the solution
// engine, the verifier and the lessons build on. Also compiles as C++17.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "math_engine/expr.h"

namespace qirvano::math {

// Reads pupil text ("2x^2 − 3x", "x²+1", "√(16)", "0.25x") into an expression: signs and
// superscripts normalised, implied products made explicit, decimals exact. Throws
// qirvano::ValueError("تعذر تحليل التعبير: " + text) when the text cannot be read.
Expr parse_expr_robust(const QString& text);

// Reads "lhs = rhs" (split at the first "=") or a bare expression set equal to 0. The
// equality may come back already decided (True/False). Throws ValueError like
// parse_expr_robust, naming the side that failed.
Expr parse_equation(const QString& text);

// Strict reading for typed answers: no implied products, multi-letter names are single
// symbols, decimals exact, the reserved names pi, E, I, oo. Throws ValueError on bad text.
Expr parse_strict(const QString& text);

// The plain symbols of an expression or equality, in alphabetical order.
ExprList variables_in(const Expr& e);

// Every "-"? digits ("." digits)? of the text, digits of any script, as floats in order.
std::vector<double> extract_numbers(const QString& text);

// Descriptive statistics of a non-empty list of numbers.
struct StatisticsResult {
    double mean = 0.0;
    double median = 0.0;
    std::optional<double> mode;  // most frequent repeated value, first seen on a tie; none
                                 // when no value repeats
    double variance = 0.0;       // variance of the whole data (divisor n); 0.0 below two
    double std_dev = 0.0;        // its square root; 0.0 below two values
    int n = 0;
};
// Throws ValueError on an empty list, and with an Arabic message on a value that is not
// finite (a number too large for a double was read as infinity).
StatisticsResult statistics(const std::vector<double>& values);

// Exact geometry: the inputs are turned into exact rationals first (2.5 is 5/2); an input that
// is not finite throws ValueError with an Arabic message.
Expr rectangle_area(double length, double width);
Expr rectangle_perimeter(double length, double width);
Expr pythagorean_hypotenuse(double a, double b);
Expr pythagorean_leg(double hypotenuse, double other);
Expr circle_area(double r);
Expr circle_circumference(double r);

}  // namespace qirvano::math

#include "math_engine/cas_wrappers.h"
