// Two counts per subtree, the smaller one holds. Counting choices: a product of sums of t1,
// t2, ... terms has at most t1*t2*... terms, a power b**n of a sum of t terms at most
// C(n + t - 1, t - 1). Counting degrees: every term is a number times powers of the
// expression's k bases (its symbols, and every function or fractional power taken as one
// more base), so a part of total degree at most D has at most C(D + k, k) terms once
// multiplied out: (x + 1)**60 has 61, (x + y + z + 1)**60 about forty thousand.
#include "math_engine/term_estimate.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/errors.h"
#include "math_engine/expr_node.h"
#include "math_engine/protocol/limits.h"

namespace qirvano::math {

namespace {

constexpr double kHuge = 1e300;

// C(n + k, k) through logarithms, so that large counts do not overflow.
double binomial(double n, double k) {
    const double log_value = std::lgamma(n + k + 1) - std::lgamma(n + 1) - std::lgamma(k + 1);
    return log_value > 690 ? kHuge : std::round(std::exp(log_value));
}

struct Size {
    double terms = 1;
    double degree = 0;
};

bool is_whole_power(const Expr& e) {
    if (!e.is_pow()) return false;
    const Expr& x = e.args()[1];
    return x.is_integer() && x.rational_value() > 0 && x.rational_value().get_num().fits_slong_p();
}

void collect_bases(const Expr& e, std::unordered_set<Expr, ExprHash>& bases) {
    if (is_numeric_kind(e.kind()) || e.is_boolean()) return;
    if (e.is_add() || e.is_mul() || e.is_relational() || is_whole_power(e)) {
        for (const Expr& a : e.args())
            if (!is_numeric_kind(a.kind())) collect_bases(a, bases);
        return;
    }
    bases.insert(e);
}

class Estimator {
public:
    explicit Estimator(double bases) : bases_(bases) {}

    Size size(const Expr& e) const {
        Size s = raw(e);
        s.terms = std::min(s.terms, binomial(s.degree, bases_));
        return s;
    }

private:
    Size raw(const Expr& e) const {
        if (is_numeric_kind(e.kind()) || e.is_boolean()) return {1, 0};
        if (e.is_add() || e.is_relational()) {
            Size out{0, 0};
            for (const Expr& a : e.args()) {
                const Size s = size(a);
                out.terms = std::min(kHuge, out.terms + s.terms);
                out.degree = std::max(out.degree, s.degree);
            }
            return out;
        }
        if (e.is_mul()) {
            Size out{1, 0};
            for (const Expr& a : e.args()) {
                const Size s = size(a);
                out.terms = std::min(kHuge, out.terms * s.terms);
                out.degree = std::min(kHuge, out.degree + s.degree);
            }
            return out;
        }
        if (is_whole_power(e)) {
            const Size b = size(e.args()[0]);
            const double n =
                static_cast<double>(e.args()[1].rational_value().get_num().get_si());
            return {binomial(n, b.terms - 1), std::min(kHuge, n * b.degree)};
        }
        return {1, 1};  // a base of its own
    }

    double bases_;
};

}  // namespace

double expanded_terms_bound(const Expr& e) {
    std::unordered_set<Expr, ExprHash> bases;
    collect_bases(e, bases);
    return Estimator(static_cast<double>(bases.size())).size(e).terms;
}

void require_expandable(const Expr& e) {
    if (expanded_terms_bound(e) > static_cast<double>(math_protocol::kMaxExpansionTerms))
        throw ValueError(QString::fromUtf8(math_protocol::kTooLargeMessage));
}

}  // namespace qirvano::math
