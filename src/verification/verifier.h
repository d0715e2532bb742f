// Symbolic checks of answers: a solution by substitution, a derivative by integrating it
// back, an antiderivative by differentiating it, a number against the expected one. Every
// check reports its own failures as a failed result; none throws.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "math_engine/expr.h"

namespace qirvano::verification {

struct VerificationResult {
    VerificationResult(bool passed_, QString message_ = QString(), QString detail_ = QString())
        : passed(passed_), message(std::move(message_)), detail(std::move(detail_)) {}

    bool passed;
    // Arabic verdict shown to the pupil.
    QString message;
    // The substituted equation, or the error's text; for logs only.
    QString detail;
};

// A number as the caller wrote it: whole numbers print without a decimal part in the
// verdict ("2"), other values as floats print ("2.5", "0.3").
struct NumericValue {
    NumericValue(int v) : value(v), integral(true) {}  // NOLINT(google-explicit-constructor)
    NumericValue(long long v) : value(static_cast<double>(v)), integral(true) {}  // NOLINT
    NumericValue(long v) : value(static_cast<double>(v)), integral(true) {}       // NOLINT
    NumericValue(double v) : value(v), integral(false) {}  // NOLINT(google-explicit-constructor)
    double value;
    bool integral;
};

VerificationResult verify_equation(const QString& equation, const QString& solution);
VerificationResult verify_derivative(const QString& function, const QString& derivative,
                                     const QString& var = QStringLiteral("x"));
VerificationResult verify_integral(const QString& function, const QString& antiderivative,
                                   const QString& var = QStringLiteral("x"));
VerificationResult verify_numeric(NumericValue result, NumericValue expected,
                                  double tolerance = 1e-09);

// Reads "x = 4, y = 2.5" (or a bare "4" when the equation has one symbol) into symbol and
// exact value pairs; a later piece for one name replaces the earlier one. Throws
// ValueError when a value cannot be read.
std::vector<std::pair<math::Expr, math::Expr>> _parse_solution(const QString& text,
                                                               const math::ExprList& symbols);

}  // namespace qirvano::verification
