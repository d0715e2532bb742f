// Two bounds, the smaller one counts. Counting choices: a product of sums of t1, t2, ...
// terms has at most t1*t2*... terms, a power b**n of a sum of t terms at most
// C(n + t - 1, t - 1). Counting exponents: every term is a number times powers of some
// bases, so each result term has, per base, an exponent within the range the factors allow;
// (x + 1)**60 has 61 terms, not more, however its terms are counted.
#include "math_engine/term_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "math_engine/expr_node.h"

namespace qirvano::math {

namespace {

constexpr double kHuge = 1e300;

// Exponent range of each base over the terms of one factor; false when a term's factor has
// no whole exponent to count (it is then its own base).
struct Range {
    double low = 0;
    double high = 0;
};
using Ranges = std::unordered_map<Expr, Range, ExprHash>;

// The bases and whole exponents of one term.
std::vector<std::pair<Expr, double>> powers_of(const Expr& term) {
    std::vector<std::pair<Expr, double>> out;
    for (const Expr& f : mul_factors(term)) {
        if (is_numeric_kind(f.kind())) continue;
        const Expr x = f.exponent();
        if (f.is_pow() && x.is_integer() && x.rational_value().get_num().fits_slong_p())
            out.emplace_back(f.base(), static_cast<double>(x.rational_value().get_num().get_si()));
        else
            out.emplace_back(f, 1.0);
    }
    return out;
}

// Per base, the lowest and highest exponent among the terms of a sum (a base missing from
// a term has exponent 0 there).
Ranges ranges_of(const Expr& sum) {
    const ExprList terms = add_terms(sum);
    Ranges ranges;
    for (const Expr& t : terms)
        for (const auto& [base, e] : powers_of(t)) {
            auto it = ranges.find(base);
            if (it == ranges.end()) {
                ranges.emplace(base, Range{std::min(0.0, e), std::max(0.0, e)});
            } else {
                it->second.low = std::min(it->second.low, e);
                it->second.high = std::max(it->second.high, e);
            }
        }
    return ranges;
}

double times(double a, double b) { return std::min(kHuge, a * b); }

}  // namespace

double product_terms_bound(const ExprList& factors) {
    double choices = 1;
    Ranges total;
    for (const Expr& f : factors) {
        choices = times(choices, static_cast<double>(add_terms(f).size()));
        for (const auto& [base, r] : ranges_of(f)) {
            Range& t = total[base];
            t.low += r.low;
            t.high += r.high;
        }
    }
    double exponents = 1;
    for (const auto& [base, r] : total) exponents = times(exponents, r.high - r.low + 1);
    return std::min(choices, exponents);
}

double power_terms_bound(const Expr& base, long n) {
    const double t = static_cast<double>(add_terms(base).size());
    const double nn = static_cast<double>(n);
    // C(n + t - 1, t - 1) through logarithms, so that large counts do not overflow.
    const double log_choices =
        std::lgamma(nn + t) - std::lgamma(nn + 1) - std::lgamma(t);
    const double choices = log_choices > 690 ? kHuge : std::round(std::exp(log_choices));
    double exponents = 1;
    for (const auto& [b, r] : ranges_of(base)) exponents = times(exponents, nn * (r.high - r.low) + 1);
    return std::min(choices, exponents);
}

}  // namespace qirvano::math
