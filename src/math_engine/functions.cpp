// Function applications and relations, with the values they take at once.
#include <cmath>

#include "core/errors.h"
#include "math_engine/expr.h"
#include "math_engine/expr_node.h"

namespace qirvano::math {

namespace {

// Applies the name without any evaluation. The evaluators below must finish with this, because
// calling Expr::function again from inside them would come straight back to the same evaluator.
Expr apply_raw(const QString& name, const Expr& arg) {
    return make_raw(Kind::Function, {arg}, name);
}

bool minus_sign(const Expr& e) { return could_extract_minus_sign(e); }

// The rational c with e == c*pi, if any.
std::optional<mpq_class> pi_multiple(const Expr& e) {
    // Only three shapes count: pi itself, the integer 0, and a two-factor product with the
    // rational in front, so 3*pi/4 gives 3/4. Something like x*pi or pi**2 gives nullopt.
    if (e.kind() == Kind::Pi) return mpq_class(1);
    // is_zero also accepts 0.0, so is_integer is needed to keep a float from being treated as an
    // exact angle.
    if (e.is_zero() && e.is_integer()) return mpq_class(0);
    if (e.is_mul() && e.args().size() == 2 && e.args()[0].is_rational() &&
        e.args()[1].kind() == Kind::Pi)
        return e.args()[0].rational_value();
    return std::nullopt;
}

// Exact sine of c*pi for c with denominator 1, 2, 3, 4 or 6 (c in [0, 2)).
// Exact sine of c*pi for c with denominator 1, 2, 3, 4, 6 or 12, as a sign and the value of
// the reduced angle in [0, pi/2] (secants and cosecants are the reciprocal of that value).
std::optional<std::pair<int, Expr>> sin_parts(mpq_class c) {
    // reduce into [0, 2)
    mpz_class k = c.get_num() / (2 * c.get_den());
    // GMP division truncates towards zero, so k counts whole turns and a negative c can stay
    // negative; the next line lifts it. 13/6 becomes 1/6, and -1/6 becomes 11/6.
    c -= mpq_class(2 * k);
    if (c < 0) c += 2;
    int sign = 1;
    // The second half turn mirrors the first with the sign flipped: sin((c + 1)*pi) is -sin(c*pi).
    // For 11/6 this leaves 5/6 and sign -1.
    if (c >= 1) {
        c -= 1;
        sign = -1;
    }
    // sin(pi - t) equals sin(t), so 5/6 folds to 1/6. Together with the step above, sin(11*pi/6)
    // comes out as sign -1 and value 1/2.
    if (c > mpq_class(1, 2)) c = 1 - c;
    // c in [0, 1/2]
    const Expr r2 = sqrt(Expr(2)), r3 = sqrt(Expr(3)), r6 = sqrt(Expr(6));
    // The angles are compared as exact fractions, and mpq equality needs both sides in lowest
    // terms. A new entry must therefore be written reduced: 2/4 would not match 1/2.
    const std::pair<mpq_class, Expr> table[] = {
        {mpq_class(0), Expr(0)},
        {mpq_class(1, 12), r6 / Expr(4) - r2 / Expr(4)},
        {mpq_class(1, 6), Expr::rational(1, 2)},
        {mpq_class(1, 4), r2 / Expr(2)},
        {mpq_class(1, 3), r3 / Expr(2)},
        {mpq_class(5, 12), r6 / Expr(4) + r2 / Expr(4)},
        {mpq_class(1, 2), Expr(1)},
    };
    for (const auto& [angle, value] : table)
        if (c == angle) return std::make_pair(sign, value);
    return std::nullopt;
}

// Puts the sign back on the table value; an angle outside the table stays nullopt so that the
// caller can leave the function applied.
std::optional<Expr> sin_table(const mpq_class& c) {
    auto p = sin_parts(c);
    if (!p) return std::nullopt;
    return p->first < 0 ? -p->second : p->second;
}

// Exact tangent of c*pi (period pi), in its own table because the quotient of the sine and
// cosine above would not reduce (tan(pi/12) is 2 - sqrt(3)).
std::optional<Expr> tan_table(mpq_class c) {
    // The period is one multiple of pi here, not two as for the sine, so only the fractional part
    // of c is kept and then lifted into [0, 1).
    mpz_class k = c.get_num() / c.get_den();
    c -= mpq_class(k);
    if (c < 0) c += 1;
    // tan(pi - t) is -tan(t). 1 - c is below 1/2, so the recursion goes one level deep: 7/12 looks
    // up 5/12 and gives -(2 + sqrt(3)).
    if (c > mpq_class(1, 2)) {
        auto v = tan_table(1 - c);
        if (!v) return std::nullopt;
        return v->kind() == Kind::ComplexInfinity ? *v : -*v;
    }
    const Expr r3 = sqrt(Expr(3));
    const std::pair<mpq_class, Expr> table[] = {
        {mpq_class(0), Expr(0)},
        {mpq_class(1, 12), Expr(2) - r3},
        {mpq_class(1, 6), r3 / Expr(3)},
        {mpq_class(1, 4), Expr(1)},
        {mpq_class(1, 3), r3},
        {mpq_class(5, 12), Expr(2) + r3},
        {mpq_class(1, 2), Expr::complex_infinity()},
    };
    for (const auto& [angle, value] : table)
        if (c == angle) return value;
    return std::nullopt;
}

// Uses cos(t) = sin(t + pi/2): for c = 1/3 the sine table is asked for 5/6, which folds to 1/6 and
// gives 1/2.
std::optional<Expr> cos_table(const mpq_class& c) { return sin_table(c + mpq_class(1, 2)); }

Expr eval_float(const QString& name, const Expr& arg) {
    // The raw application is what gets evaluated numerically; the rules would send a float
    // argument back here without end.
    auto v = eval_complex(apply_raw(name, arg));
    int dps = arg.is_float() ? arg.float_dps() : 15;
    // Only a finite real value replaces the function. A complex or infinite result leaves it
    // applied, and a float argument hands its own digit count on to the result.
    if (v && v->imag() == 0 && std::isfinite(v->real())) return Expr::floating(v->real(), dps);
    return apply_raw(name, arg);
}

// Whole multiples of pi inside a sum: sin(x + 2*pi) is sin(x), sin(x + pi) is -sin(x),
// tan(x + pi) is tan(x). Gives the reduced argument and whether the value changes sign.
std::pair<Expr, bool> drop_turns(const QString& name, const Expr& arg) {
    // A bare multiple of pi needs no reduction here, since the value tables reduce their angle
    // themselves.
    if (!arg.is_add()) return {arg, false};
    const bool half_period = name == "tan" || name == "cot";
    ExprList keep;
    bool changed = false, negate = false;
    for (const Expr& t : arg.args()) {
        auto c = pi_multiple(t);
        // Only whole multiples of pi are dropped; a term such as pi/2 stays in the sum. Each odd
        // multiple flips the sign except for tan and cot, so sin(x + 3*pi) keeps x and is negated.
        // The parity test also works for negative multiples.
        if (c && c->get_den() == 1) {
            changed = true;
            if (!half_period && mpz_odd_p(c->get_num_mpz_t())) negate = !negate;
            continue;
        }
        keep.push_back(t);
    }
    if (!changed) return {arg, false};
    return {Expr::add(keep), negate};
}

Expr trig_reduced(const QString& name, const Expr& arg);

// The reciprocal of a signed table value: -1/(sqrt(2)/4 + sqrt(6)/4), zoo for 0.
Expr reciprocal(const std::pair<int, Expr>& v) {
    // csc(0) and sec(pi/2) arrive here with the value 0, which must be caught before the division.
    if (v.second.is_zero()) return Expr::complex_infinity();
    Expr r = Expr(1) / v.second;
    return v.first < 0 ? -r : r;
}

Expr trig(const QString& name, const Expr& arg0) {
    // Whole turns come off first, because what remains may then be a float, a table angle or an
    // argument with a leading minus that trig_reduced can handle.
    auto [arg, negate] = drop_turns(name, arg0);
    Expr v = trig_reduced(name, arg);
    return negate ? -v : v;
}

Expr trig_reduced(const QString& name, const Expr& arg) {
    // Floats are settled before the exact tables, so a float argument gives a float result instead
    // of an exact one.
    if (arg.is_float()) return eval_float(name, arg);
    if (auto c = pi_multiple(arg)) {
        std::optional<Expr> s = sin_table(*c), co = cos_table(*c);
        // Shifting by 1/2 keeps the denominators 1, 2, 3, 4, 6 and 12 among themselves, so sine
        // and cosine are found together or not at all. The tangent table covers the same angles,
        // which is what allows the results below to be dereferenced unchecked.
        if (s && co) {
            if (name == "sin") return *s;
            if (name == "cos") return *co;
            if (name == "tan") return *tan_table(*c);
            // Uses cot(t) = tan(pi/2 - t), so cot(0) reads the table at 1/2 and gives zoo.
            if (name == "cot") return *tan_table(mpq_class(1, 2) - *c);
            if (name == "sec") return reciprocal(*sin_parts(*c + mpq_class(1, 2)));
            if (name == "csc") return reciprocal(*sin_parts(*c));
        }
    }
    // Moves a leading minus out so that both spellings share one tree: cosine and secant are even
    // and drop it, the other four are odd and carry it outside. sin(1 - x) becomes -sin(x - 1).
    // The raw form is enough, since the tables have already been tried.
    if (minus_sign(arg)) {
        Expr pos = -arg;
        if (name == "cos" || name == "sec") return apply_raw(name, pos);
        return -apply_raw(name, pos);
    }
    return apply_raw(name, arg);
}

// Inverse functions at the standard values; nullopt where no exact value is known.
std::optional<Expr> inverse_value(const QString& name, const Expr& x) {
    // Holds the values for arguments that are not negative; inverse_trig derives the negative ones
    // from them. The comparison is structural, so the constants are built through the same rules
    // as x and match only an identical tree.
    Expr pi = Expr::pi();
    const Expr half = Expr::rational(1, 2);
    const Expr r2 = sqrt(Expr(2)) / Expr(2);
    const Expr r3 = sqrt(Expr(3)) / Expr(2);
    const Expr s3 = sqrt(Expr(3));
    const Expr s33 = sqrt(Expr(3)) / Expr(3);
    auto angle = [&](long long p, long long q) { return Expr::rational(p, q) * pi; };
    if (name == "asin") {
        if (x.is_zero()) return Expr(0);
        if (x.equals(half)) return angle(1, 6);
        if (x.equals(r2)) return angle(1, 4);
        if (x.equals(r3)) return angle(1, 3);
        if (x.is_one()) return angle(1, 2);
    } else if (name == "acos") {
        if (x.is_zero()) return angle(1, 2);
        if (x.equals(half)) return angle(1, 3);
        if (x.equals(r2)) return angle(1, 4);
        if (x.equals(r3)) return angle(1, 6);
        if (x.is_one()) return Expr(0);
    } else if (name == "atan") {
        if (x.is_zero()) return Expr(0);
        if (x.equals(s33)) return angle(1, 6);
        if (x.is_one()) return angle(1, 4);
        if (x.equals(s3)) return angle(1, 3);
        if (x.kind() == Kind::Infinity) return angle(1, 2);
    }
    return std::nullopt;
}

Expr inverse_trig(const QString& name, const Expr& x) {
    // Has to come before the table, because is_zero there would also accept 0.0 and return an
    // exact value for a float.
    if (x.is_float()) return eval_float(name, x);
    if (auto v = inverse_value(name, x)) return *v;
    if (minus_sign(x)) {
        Expr pos = -x;
        // asin and atan are odd, while acos(-t) is pi - acos(t): asin(-1/2) is -pi/6 and
        // acos(-1/2) is pi - pi/3.
        if (auto v = inverse_value(name, pos)) {
            if (name == "acos") return Expr::pi() - *v;
            return -*v;
        }
        // Without a known value, acos has no odd or even form to use, so the minus stays inside.
        if (name == "acos") return apply_raw(name, x);
        return -apply_raw(name, pos);
    }
    if (name == "atan" && x.kind() == Kind::NegativeInfinity) return -Expr::pi() / Expr(2);
    return apply_raw(name, x);
}

Expr exp_of(const Expr& x) {
    // exp(0) and exp(1) become 1 and E, so those values have a single tree. The integer test
    // leaves 0.0 to the float branch.
    if (x.is_zero() && x.is_integer()) return Expr(1);
    if (x.is_one()) return Expr::e();
    if (x.is_float()) return eval_float(QStringLiteral("exp"), x);
    if (x.kind() == Kind::Infinity) return Expr::infinity();
    if (x.kind() == Kind::NegativeInfinity) return Expr(0);
    // exp undoes log for whatever stands inside. The opposite direction in log_of is limited to
    // rational exponents, because the logarithm of exp(z) need not be z when z is complex.
    if (x.is_function("log")) return x.args()[0];
    return apply_raw(QStringLiteral("exp"), x);
}

Expr log_of(const Expr& x) {
    if (x.is_one()) return Expr(0);
    if (x.is_zero()) return Expr::complex_infinity();
    if (x.kind() == Kind::E) return Expr(1);
    if (x.kind() == Kind::Infinity) return Expr::infinity();
    // A float that is not positive is not evaluated: 0.0 has already given zoo, and a negative one
    // stays applied.
    if (x.is_float() && x.float_value() > 0) return eval_float(QStringLiteral("log"), x);
    if (x.is_function("exp") && x.args()[0].is_rational()) return x.args()[0];
    // log(1/8) becomes -log(8). The denominator is at least 2 here, so the inner call cannot reach
    // this branch again.
    if (x.kind() == Kind::Rational && x.rational_value().get_num() == 1)
        return -log_of(Expr::integer(mpz_class(x.rational_value().get_den())));
    return apply_raw(QStringLiteral("log"), x);
}

// (a, b) when x is a + b*I with exact rationals and b nonzero.
std::optional<std::pair<mpq_class, mpq_class>> gaussian_parts(const Expr& x) {
    mpq_class re = 0, im = 0;
    for (const Expr& t : add_terms(x)) {
        if (t.is_rational()) {
            re += t.rational_value();
        } else if (t.kind() == Kind::ImaginaryUnit) {
            im += 1;
        } else if (t.is_mul() && t.args().size() == 2 && t.args()[0].is_rational() &&
                   t.args()[1].kind() == Kind::ImaginaryUnit) {
            im += t.args()[0].rational_value();
        } else {
            return std::nullopt;
        }
    }
    // Without an imaginary part there is nothing to do here, and abs_of goes on to its rules for
    // real expressions.
    if (im == 0) return std::nullopt;
    return std::make_pair(re, im);
}

Expr abs_of(const Expr& x) {
    if (x.is_number_literal()) {
        if (x.is_float()) return Expr::floating(std::fabs(x.float_value()), x.float_dps());
        // The global abs is GMP's own; unqualified, the name would find the Expr version of this
        // namespace. The conversion turns GMP's lazy expression into a number.
        return Expr::rational(mpq_class(::abs(x.rational_value())));
    }
    if (x.is_infinite()) return Expr::infinity();
    if (x.kind() == Kind::ImaginaryUnit) return Expr(1);
    if (auto parts = gaussian_parts(x)) {
        // |a + b*I| for exact a and b: Abs(-3 + I) is sqrt(10).
        const Expr a = Expr::rational(parts->first), b = Expr::rational(parts->second);
        return sqrt(a * a + b * b);
    }
    if (x.kind() == Kind::Pi || x.kind() == Kind::E) return x;
    if (x.is_mul()) {
        // Each factor whose absolute value is known leaves the bars: Abs(-2*E*x) is
        // 2*E*Abs(x), Abs((sqrt(3) - 3)*y) is (3 - sqrt(3))*Abs(y).
        ExprList known, unknown;
        // A factor counts as unknown when its own absolute value is still an Abs application. The
        // original factor is stored, not its Abs, so that the unknown ones can share one pair of
        // bars: Abs(-2*x*y) becomes 2*Abs(x*y).
        for (const Expr& f : x.args()) {
            Expr a = abs_of(f);
            if (a.is_function("Abs"))
                unknown.push_back(f);
            else
                known.push_back(a);
        }
        if (!known.empty()) {
            if (unknown.size() == 1) known.push_back(abs_of(unknown[0]));
            if (unknown.size() > 1)
                known.push_back(apply_raw(QStringLiteral("Abs"), Expr::mul(unknown)));
            return Expr::mul(known);
        }
        return apply_raw(QStringLiteral("Abs"), x);
    }
    // Abs(1 - x) and Abs(x - 1) should be one tree. The recursion ends because a sum and its
    // negation do not both report a minus to extract.
    if (could_extract_minus_sign(x) && x.is_add()) return abs_of(-x);
    if (x.is_number()) {
        auto v = eval_complex(x);
        // The numeric value only decides the sign; the result is x or -x in exact form. A value of
        // exactly 0 is excluded because it has no sign to go by.
        if (v && v->imag() == 0 && std::isfinite(v->real()) && v->real() != 0)
            return v->real() > 0 ? x : -x;
    }
    if (x.is_function("Abs")) return x;
    // A negative integer power is taken outside, so Abs(x**-2) becomes Abs(x)**-2. Other powers
    // stay inside the bars.
    if (x.is_pow() && x.args()[1].is_integer() && x.args()[1].is_negative_literal())
        return Expr::pow(abs_of(x.args()[0]), x.args()[1]);
    return apply_raw(QStringLiteral("Abs"), x);
}

}  // namespace

Expr Expr::function(const QString& fname, const ExprList& args) {
    // Checked for every argument and every name before anything is evaluated, so the evaluators
    // below do not meet a truth value or a relation.
    for (const Expr& a : args)
        if (a.is_boolean() || a.is_relational())
            throw ValueError(QStringLiteral("a relation cannot be a function argument"));
    if (args.size() == 1) {
        const Expr& x = args[0];
        if (x.kind() == Kind::NaN) return nan();
        if (fname == "sin" || fname == "cos" || fname == "tan" || fname == "cot" ||
            fname == "sec" || fname == "csc")
            return trig(fname, x);
        if (fname == "asin" || fname == "acos" || fname == "atan") return inverse_trig(fname, x);
        if (fname == "exp") return exp_of(x);
        if (fname == "log") return log_of(x);
        if (fname == "Abs") return abs_of(x);
        if (fname == "sqrt") return sqrt(x);
        if (fname == "cbrt") return cbrt(x);
    }
    // The second argument is the base: log(x, b) becomes log(x)/log(b), each part going through
    // the rules for one argument.
    if (fname == "log" && args.size() == 2) return log_of(args[0]) / log_of(args[1]);
    // Unknown names end here, and so do known ones with an unexpected number of arguments, such as
    // sin with two.
    return make_raw(Kind::Function, args, fname);
}

// These wrappers go through Expr::function, so they evaluate at once just as a call by name does:
// sin(Expr(0)) is the number 0, not an application.
Expr sin(const Expr& x) { return Expr::function(QStringLiteral("sin"), {x}); }
Expr cos(const Expr& x) { return Expr::function(QStringLiteral("cos"), {x}); }
Expr tan(const Expr& x) { return Expr::function(QStringLiteral("tan"), {x}); }
Expr cot(const Expr& x) { return Expr::function(QStringLiteral("cot"), {x}); }
Expr sec(const Expr& x) { return Expr::function(QStringLiteral("sec"), {x}); }
Expr csc(const Expr& x) { return Expr::function(QStringLiteral("csc"), {x}); }
Expr asin(const Expr& x) { return Expr::function(QStringLiteral("asin"), {x}); }
Expr acos(const Expr& x) { return Expr::function(QStringLiteral("acos"), {x}); }
Expr atan(const Expr& x) { return Expr::function(QStringLiteral("atan"), {x}); }
Expr exp(const Expr& x) { return Expr::function(QStringLiteral("exp"), {x}); }
Expr log(const Expr& x) { return Expr::function(QStringLiteral("log"), {x}); }
// The table entry is spelled "Abs"; a lower-case "abs" would count as an unknown name and stay
// unevaluated.
Expr abs(const Expr& x) { return Expr::function(QStringLiteral("Abs"), {x}); }

bool could_extract_minus_sign(const Expr& e) {
    if (e.is_number_literal() || e.kind() == Kind::NegativeInfinity) return e.is_negative_literal();
    // Relies on the numeric coefficient being stored as the first factor of a product.
    if (e.is_mul()) return e.args()[0].is_negative_literal();
    if (e.is_add()) {
        int negative = 0;
        for (const Expr& t : e.args())
            if (could_extract_minus_sign(t)) ++negative;
        // x - y - 1 has two negative terms against one, so the minus comes out; 1 - x has one of
        // each and goes on to the tie-break.
        const int positive = static_cast<int>(e.args().size()) - negative;
        if (positive != negative) return negative > positive;
        // The order of e and -e settles a tie, so just one of the two is chosen. The odd and even
        // functions and abs_of need this to reach one common form.
        return sort_compare(e, -e) < 0;
    }
    return false;
}

// ---- Relations ----

namespace {

// Whether a symbol-free difference is zero: +1 nonzero, 0 zero, -1 unknown.
int decide_zero(const Expr& d) {
    if (d.is_zero()) return 0;
    if (d.is_number_literal()) return 1;
    // Neither nan nor zoo proves anything about the two sides, so the relation is left standing.
    if (d.kind() == Kind::NaN || d.kind() == Kind::ComplexInfinity) return -1;
    if (d.is_infinite()) return 1;
    auto v = eval_complex(d);
    if (!v || !std::isfinite(v->real()) || !std::isfinite(v->imag())) return -1;
    // A numeric value proves a difference nonzero, never zero: rounding can hide a tiny one.
    return std::abs(*v) > 1e-12 ? 1 : -1;
}

}  // namespace

Expr Expr::eq(const Expr& lhs, const Expr& rhs) { return relational(Kind::Equality, lhs, rhs); }

Expr Expr::relational(Kind kind, const Expr& lhs, const Expr& rhs) {
    // Chained relations are refused before a difference is formed, since the arithmetic below is
    // meant for values.
    if (lhs.is_relational() || rhs.is_relational())
        throw ValueError(QStringLiteral("a relation cannot be a side of a relation"));
    if (kind == Kind::Equality || kind == Kind::Unequality) {
        bool want_eq = kind == Kind::Equality;
        // Two truth values are compared directly. A truth value and anything else count as
        // different, which makes an equality False and an unequality True.
        if (lhs.is_boolean() || rhs.is_boolean()) {
            if (lhs.is_boolean() && rhs.is_boolean()) return boolean(lhs.equals(rhs) == want_eq);
            return boolean(!want_eq);
        }
        // Identical trees are settled before subtracting, so oo on both sides does not depend on
        // what oo - oo gives.
        if (lhs.equals(rhs)) return boolean(want_eq);
        Expr d = lhs - rhs;
        if (d.is_number()) {
            int z = decide_zero(d);
            // For 2 and 3 the difference is -1 and z is 1, so an equality becomes False and an
            // unequality True. An unknown z falls through, and the relation is kept with its sides
            // as given.
            if (z >= 0) return boolean((z == 0) == want_eq);
        }
        return make_raw(kind, {lhs, rhs});
    }
    if (lhs.is_boolean() || rhs.is_boolean())
        throw ValueError(QStringLiteral("a truth value cannot be ordered"));
    Expr d = lhs - rhs;
    if (d.is_number()) {
        auto v = eval_complex(d);
        // Complex numbers have no order, so a difference with an imaginary part leaves the
        // relation undecided. An infinite value is let through, because its sign is enough.
        if (v && v->imag() == 0 && !std::isnan(v->real())) {
            double x = v->real();
            // x stands for lhs - rhs, so its comparison with 0 has the same direction as the
            // relation: 2 < 3 tests -1 < 0.
            switch (kind) {
                case Kind::StrictLess:
                    return boolean(x < 0);
                case Kind::LessEqual:
                    return boolean(x <= 0);
                case Kind::StrictGreater:
                    return boolean(x > 0);
                case Kind::GreaterEqual:
                    return boolean(x >= 0);
                default:
                    break;
            }
        }
    }
    return make_raw(kind, {lhs, rhs});
}

}  // namespace qirvano::math
