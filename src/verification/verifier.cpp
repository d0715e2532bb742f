/*
 * Judges answers to algebra, calculus and numeric problems and returns a verdict text with an
 * optional detail. The two calculus checks share a template that applies the inverse operation to
 * the answer and examines what is left after subtracting the function. The equation check reads
 * the solution into symbol and value pairs, substitutes them and compares the sides. In these
 * symbolic checks an exception becomes a failed result, worded differently from a wrong answer.
 */
#include "verification/verifier.h"

#include <cmath>
#include <exception>

#include "core/errors.h"
#include "core/logging_config.h"
#include "core/text_helpers.h"
#include "math_engine/cas.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"

namespace qirvano::verification {

using math::Expr;

namespace {

const QString kArrow = QStringLiteral("  \u2190  ");

QString error_text(const std::exception& e) {
    if (const auto* v = dynamic_cast<const ValueError*>(&e)) return v->message();
    return QString::fromUtf8(e.what());
}

// Zero or free of every symbol: an antiderivative is fixed only up to a constant.
bool constant_difference(const Expr& difference) {
    // Truth values and relations can be free of symbols too, so they are ruled out first;
    // otherwise a bare true or false would count as a constant. Any symbol left over, even one
    // other than the variable, fails the test.
    return difference.is_zero() || (!difference.is_boolean() && !difference.is_relational() &&
                                    math::free_symbols(difference).empty());
}

// Checks a calculus answer by undoing it: undo(answer, x) must come back to the function up to a
// constant. The messages are for a pass, a fail and an answer that could not be checked.
template <typename Undo>
VerificationResult check_by_undoing(const QString& function, const QString& answer,
                                    const QString& var, Undo undo, const QString& right,
                                    const QString& wrong, const QString& unchecked) {
    try {
        const Expr x = Expr::symbol(var);
        const Expr f = math::parse_expr_robust(function);
        const Expr a = math::parse_expr_robust(answer);
        // For the function x**2 + 5 and the derivative 2*x, undo gives x**2 and the difference is
        // -5, which passes. Without simplify, terms that cancel could still hold x and fail a
        // right answer.
        const bool passed = constant_difference(math::cas::simplify(undo(a, x) - f));
        return {passed, passed ? right : wrong};
    } catch (const std::exception& e) {
        return {false, unchecked, error_text(e)};
    }
}

}  // namespace

std::vector<std::pair<Expr, Expr>> _parse_solution(const QString& text,
                                                   const math::ExprList& symbols) {
    std::vector<std::pair<Expr, Expr>> out;
    // Replaces in place, so each symbol appears once: "x = 1, y = 2, x = 3" gives x = 3, then y =
    // 2.
    auto put = [&](const Expr& symbol, const Expr& value) {
        for (auto& entry : out) {
            if (entry.first.equals(symbol)) {
                entry.second = value;
                return;
            }
        }
        out.emplace_back(symbol, value);
    };
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString piece = raw.trimmed();
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            const QString name = piece.left(eq).trimmed();
            put(Expr::symbol(name), math::parse_strict(piece.mid(eq + 1).trimmed()));
        } else if (symbols.size() == 1) {
            // A bare value belongs to the sole symbol; with none or several the piece is dropped
            // without an error.
            put(symbols.front(), math::parse_strict(piece));
        }
    }
    return out;
}

VerificationResult verify_equation(const QString& equation, const QString& solution) {
    try {
        const Expr eq = math::parse_equation(equation);
        const math::ExprList symbols = math::variables_in(eq);
        const auto values = _parse_solution(solution, symbols);
        // Reached when no piece has an equals sign and the equation does not have exactly one
        // symbol, such as a bare "4" for x + y = 3.
        if (values.empty())
            return {false, QStringLiteral("لا يمكن التحقق: لم يتم التعرف على الحل")};
        // A decided equation has no sides to show the substitution on.
        if (eq.kind() != math::Kind::Equality)
            throw ValueError(QStringLiteral("the equation %1 has no sides to substitute into")
                                 .arg(math::to_str(eq)));
        const QString written =
            math::to_str(eq.lhs()) + QStringLiteral(" = ") + math::to_str(eq.rhs());
        const Expr substituted = math::subs(eq, math::Substitution(values.begin(), values.end()));
        bool passed = false;
        QString detail;
        if (substituted.is_boolean()) {
            passed = substituted.is_true();
            detail = written + kArrow + math::to_str(substituted);
        } else if (substituted.kind() == math::Kind::Equality) {
            // Equal sides can be written differently, so their simplified difference decides. A
            // symbol without a value stays in: x = 1 in x + y = 3 leaves y - 2, which is not zero,
            // so the check fails.
            passed = math::cas::simplify(substituted.lhs() - substituted.rhs()).is_zero();
            detail = written + kArrow + math::to_str(substituted.lhs()) + QStringLiteral(" = ") +
                     math::to_str(substituted.rhs());
        } else {
            throw ValueError(QStringLiteral("the substituted equation is no longer an equation"));
        }
        return {
            passed,
            passed ? QStringLiteral("\u2713 الحل صحيح") : QStringLiteral("\u2717 الحل غير صحيح"),
            detail};
    } catch (const std::exception& e) {
        const QString message = error_text(e);
        LOGGER.warning(QStringLiteral("verify_equation failed: ") + message);
        return {false, QStringLiteral("تعذر التحقق من الحل"), message};
    }
}

VerificationResult verify_derivative(const QString& function, const QString& derivative,
                                     const QString& var) {
    const QString right = QStringLiteral("\u2713 التحقق من الاشتقاق صحيح");
    const VerificationResult back = check_by_undoing(
        function, derivative, var,
        [](const Expr& d, const Expr& x) { return math::cas::integrate(d, x); }, right,
        QStringLiteral("\u2717 الاشتقاق غير صحيح"), QStringLiteral("تعذر التحقق من الاشتقاق"));
    if (back.passed) return back;
    // Integrating back can fail (sin(x)/x) or come back in another form than the function
    // (sign(u)*u for Abs(u)); a derivative that is the function's own, term for term, is
    // right all the same. Only a tick is taken from this second look.
    try {
        const Expr x = Expr::symbol(var);
        const Expr f = math::parse_expr_robust(function);
        const Expr d = math::parse_expr_robust(derivative);
        // No constant is forgiven here, since a derivative is unique: for x**2 the answer 2*x + 1
        // leaves -1 and gets no tick.
        if (math::cas::simplify(math::cas::diff(f, x) - d).is_zero()) return {true, right};
    } catch (const std::exception&) {
    }
    // An exception in the second look ends here too, so the caller gets the first look's verdict
    // and detail.
    return back;
}

VerificationResult verify_integral(const QString& function, const QString& antiderivative,
                                   const QString& var) {
    return check_by_undoing(
        function, antiderivative, var,
        [](const Expr& big_f, const Expr& x) { return math::cas::diff(big_f, x); },
        QStringLiteral("\u2713 التحقق من التكامل صحيح"), QStringLiteral("\u2717 التكامل غير صحيح"),
        QStringLiteral("تعذر التحقق من التكامل"));
}

// The tolerance is absolute and the comparison strict: 0.1 + 0.2 against 0.3 is off by about
// 5.6e-17 and passes at the default, while a tolerance of 0 rejects even equal numbers. A NaN on
// either side fails.
VerificationResult verify_numeric(NumericValue result, NumericValue expected, double tolerance) {
    if (std::abs(result.value - expected.value) < tolerance)
        return {true, QStringLiteral("\u2713 النتيجة صحيحة")};
    // The form follows the type the caller passed, not the value: an int 2 shows as 2, a double
    // 2.0 goes through float_repr.
    const QString shown = expected.integral
                              ? QString::number(static_cast<long long>(expected.value))
                              : text::float_repr(expected.value);
    return {false,
            QStringLiteral("\u2717 النتيجة غير صحيحة (متوقع ") + shown + QStringLiteral(")")};
}

}  // namespace qirvano::verification
