// Expansion: products of brackets, powers of sums, the square of a two-term sum by its
// formula, and sums of bracket products, one step per partial product, then the terms
// written together and the like terms combined in one colour per family.
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <tuple>

#include "arabic_nlp/variables.h"
#include "core/errors.h"
#include "core/text_helpers.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/steps.h"

namespace qirvano::solver {

using namespace algebra;

namespace {

const QString EXPAND = QStringLiteral("expand");
// Passed by the steps of binomial_square in the argument where the distribution steps pass the
// expression text that their highlights refer to.
const QString SELF_CONTAINED = QStringLiteral("self_contained");
// A power written out as that many equal factors; beyond this the steps would run to pages
// and the repeated expansions would keep the pupil waiting, so the power is expanded at once.
constexpr int MAX_WRITTEN_POWER = 10;

// n counts from 1. Past the eighth name the plain digits are used, so a long product still gets a
// label and the table is not read out of range.
QString bracket_ordinal(int n) {
    static const char* const names[] = {"الأول",  "الثاني", "الثالث", "الرابع",
                                        "الخامس", "السادس", "السابع", "الثامن"};
    if (n >= 1 && n <= 8) return QString::fromUtf8(names[n - 1]);
    return QString::number(n);
}

// The text is taken by value, so the caller's string keeps its stars. Comparisons strip both
// sides, which lets a typed 2x match a printed 2*x.
QString without_stars(QString text) { return text.remove(u'*'); }

// The expression text both routes work on: blanks removed, the left side of an equation.
QString expansion_text(const Problem& problem) {
    // Everything from the first "=" on is dropped: 2(x+1)=6 is read as 2(x+1). Input that starts
    // with "=" leaves an empty text, which read_expansion turns into an error.
    QString text = without_blanks(problem.expression);
    const qsizetype eq = text.indexOf(u'=');
    if (eq >= 0) text = text.left(eq);
    return text;
}

// An expression that is not a sum comes back as a list of one, so callers can loop over the terms
// of 5 and of x+5 in the same way.
math::ExprList terms_of(const Expr& e) {
    return e.is_add() ? math::ordered_terms(e) : math::ExprList{e};
}

// Terms put in the order they stand in their factor's text; offsets inside that text.
struct PlacedTerms {
    math::ExprList terms;
    // Runs parallel to terms: offsets[i] belongs to terms[i], and both lists are read with the
    // same index in emit_distribution.
    QList<qsizetype> offsets;
};

// Two scans are needed. The order is found with the stars removed, so that typed and printed forms
// agree; the offsets are then taken from the text with its stars, because removing them shifts
// positions: in 2*x+3 the 3 stands at index 4, without the star at 3.
PlacedTerms place_terms(const Expr& factor, const QString& factor_text) {
    const math::ExprList library = terms_of(factor);
    QStringList bare;
    for (const Expr& t : library) bare << without_stars(lib(t));
    PlacedTerms placed;
    for (int i : scan_written_order(without_stars(factor_text), bare).order) {
        placed.terms.push_back(library[i]);
    }
    QStringList forms;
    for (const Expr& t : placed.terms) forms << lib(t);
    placed.offsets = scan_written_order(factor_text, forms).offsets;
    return placed;
}

// A numeric coefficient other than ±1 times a rest that is not a number.
bool split_monomial(const Expr& term, Expr& coefficient, Expr& rest) {
    // For 3x this gives 3 and x and answers true; x, -x and 5 answer false. Except for a sum, the
    // two outputs are overwritten even when the answer is false, so read them only after true.
    if (term.is_add()) return false;
    std::tie(coefficient, rest) = math::as_coeff_mul(term);
    if (!coefficient.is_number_literal() || rest.is_number()) return false;
    return !coefficient.is_one() && !coefficient.is_minus_one();
}

// Writes the steps of one distribution of outer over inner; returns the partial products
// in teaching order.
QStringList emit_distribution(const Expr& outer, const Expr& inner, const QString& outer_text,
                              const QString& inner_text, const QString& expression_text,
                              const Problem& problem, StepList& steps) {
    // From here on the terms are in the order of the typed factors, so the steps follow what the
    // pupil wrote and not the library's own ordering.
    const PlacedTerms outer_terms = place_terms(outer, outer_text);
    const PlacedTerms inner_terms = place_terms(inner, inner_text);
    const auto n_outer = outer_terms.terms.size();
    const auto n_inner = inner_terms.terms.size();

    // One term times one term has nothing to distribute, so the introduction is left out and the
    // multiplication steps stand alone.
    if (n_outer * n_inner > 1) {
        steps.add("explain", "highlight",
                  pick(problem,
                       "نوزّع حدود " + d(outer_text) + " على كل حد في " + d(inner_text) +
                           "، ثم نكتب ناتج كل عملية ضرب.",
                       "Distribute every term of " + outer_text + " over every term of " +
                           inner_text + "."),
                  expression_text, {}, {}, {}, {mark(outer_text, 0), mark(inner_text, 0)},
                  expression_text);
    }

    // The inner factor is looked for after the end of the outer one, so that in (x+1)(x+1) it is
    // placed at index 5 and not on the first bracket again. If it is not found there, the whole
    // text is searched, and 0 is the last resort.
    qsizetype outer_offset = expression_text.indexOf(outer_text);
    if (outer_offset < 0) outer_offset = 0;
    qsizetype inner_offset = expression_text.indexOf(inner_text, outer_offset + outer_text.size());
    if (inner_offset < 0) inner_offset = expression_text.indexOf(inner_text);
    if (inner_offset < 0) inner_offset = 0;
    // Turns a position into the occurrence number that mark takes. The same printed term can stand
    // in both factors, as x does in (x+1)(x+2), and the number tells which copy a step highlights.
    auto occurrence = [&](const Expr& term, qsizetype factor_offset, qsizetype own_offset) {
        const qsizetype place = factor_offset + own_offset;
        return place < 0 ? 0 : count_before(expression_text, lib(term), place);
    };

    QStringList products;
    // Each outer term meets every inner term before the next outer term starts: (x+2)(x+3) gives
    // x², 3x, 2x, 6. write_together joins the products in this same order.
    for (std::size_t i = 0; i < n_outer; ++i) {
        const Expr& o = outer_terms.terms[i];
        const int o_occ = occurrence(o, outer_offset, outer_terms.offsets[i]);
        for (std::size_t j = 0; j < n_inner; ++j) {
            const Expr& t = inner_terms.terms[j];
            const int t_occ = occurrence(t, inner_offset, inner_terms.offsets[j]);
            const Expr p = math::expand(o * t);
            const QString os = lib(o), ts = lib(t), ps = lib(p);
            products << ps;
            const QStringList highlight{mark(os, o_occ), mark(ts, t_occ)};
            Expr oc, orest, tc, trest;
            // A single monomial pair is taught in three lines: for 3x and 4x first 3 × 4 = 12,
            // then x × x = x², then the product 12x². The split outputs are used inside this
            // branch alone, where both calls have answered true.
            if (n_outer == 1 && n_inner == 1 && split_monomial(o, oc, orest) &&
                split_monomial(t, tc, trest)) {
                const QString coefficients = lib(oc) + " × " + lib(tc);
                const QString coefficient_product = lib(oc * tc);
                steps.add("multiply", "show_formula", coefficients + " = " + coefficient_product,
                          coefficients, coefficient_product);
                const QString rests = lib(orest) + " × " + lib(trest);
                const QString rest_product = lib(orest * trest);
                steps.add("multiply", "show_formula", rests + " = " + rest_product, rests,
                          rest_product);
                steps.add("multiply", "show_formula",
                          pick(problem, "إذن: ", "So: ") + os + " × " + ts + " = " + ps,
                          os + " × " + ts, ps, {}, {}, highlight, expression_text);
            } else {
                steps.add("multiply", "show_formula",
                          pick(problem, "نضرب " + d(os) + " في " + d(ts) + "، فنحصل على: " + d(ps),
                               "Multiply " + os + " by " + ts + ": " + ps),
                          os + " × " + ts, ps, {}, {}, highlight, expression_text);
            }
        }
    }
    return products;
}

// The terms of a written-together text, a "-" beginning its term, blanks trimmed.
QStringList written_terms(const QString& text) {
    // Splits at a plus or minus outside brackets. The plus is dropped and the minus stays with its
    // term, blanks after it included: "x + 3 - 2*x" gives "x", "3" and "- 2*x".
    QStringList out;
    QString current;
    int depth = 0;
    auto push = [&] {
        const QString term = current.trimmed();
        if (!term.isEmpty()) out << term;
        current.clear();
    };
    for (const QChar c : text) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if ((c == u'+' || c == u'-') && depth == 0) {
            // The finished term is stored before the minus is added, so the sign opens the next
            // term. A minus at the very start stores nothing, since push skips blank text.
            push();
            if (c == u'-') current += c;
            continue;
        }
        current += c;
    }
    push();
    return out;
}

// The family key of a like term: its printed part without the numeric coefficient.
QString family_key(const QString& term) {
    try {
        return lib(math::as_coeff_mul(math::parse_expr_robust(term)).second);
    } catch (const ValueError&) {
        // A term that cannot be read becomes its own key, so it is grouped with terms of identical
        // text at most and the other highlights still come out.
        return term;
    }
}

// A displayed minus may stand as "-" or "−", with any blanks after it.
QRegularExpression loose_minus_pattern(const QString& shown) {
    QStringList parts;
    // Each piece is escaped so that brackets, plus signs and stars in a term are matched
    // literally. "-3x" splits into an empty piece and "3x", and the pattern then also finds "−
    // 3x".
    for (const QString& part : shown.split(u'-')) parts << QRegularExpression::escape(part);
    return text::unicode_regex(parts.join(QStringLiteral("[-\\x{2212}]\\s*")));
}

// Returns highlights for the terms that can be combined. In x² + 3x + 2x + 6 the families are
// numbered 0, 1, 1, 2 in written order; the second has two members, so 3x and 2x are marked with
// number 1 and the other two stay unmarked.
QStringList like_term_marks(const QString& written) {
    const QStringList terms = written_terms(written);
    if (terms.isEmpty()) return {};
    QStringList bare;
    for (const QString& t : terms) bare << without_stars(t);
    const QList<int> order = scan_written_order(without_stars(written), bare).order;

    QStringList keys;
    for (const QString& t : terms) keys << family_key(t);
    QHash<QString, int> family_of;
    QHash<QString, int> family_size;
    for (int i : order) {
        // The size is read before the insertion, so families are numbered 0, 1, 2 by first
        // appearance. A family of one takes a number too, although it gets no mark.
        if (!family_of.contains(keys[i])) family_of.insert(keys[i], int(family_of.size()));
        ++family_size[keys[i]];
    }

    const QString shown = d(written);
    QStringList marks;
    qsizetype cursor = 0;
    // Must run in written order, because the cursor moves forward only. That is how a second,
    // identical 2x is found at its own place and not on the first one.
    for (int i : order) {
        const QString term = d(terms[i]);
        qsizetype at = shown.indexOf(term, cursor);
        qsizetype length = term.size();
        if (at < 0) {
            const auto match = loose_minus_pattern(term).match(shown, cursor);
            // A term that cannot be found is skipped with the cursor left where it was, so the
            // terms after it can still be located.
            if (!match.hasMatch()) continue;
            at = match.capturedStart();
            length = match.capturedLength();
        }
        if (family_size.value(keys[i]) >= 2) {
            // Qt counts UTF-16 units while the mark is built from code points; a character outside
            // the basic plane takes two units and would shift each later highlight.
            const qsizetype start = text::utf16_to_cp_index(shown, at);
            const qsizetype end = text::utf16_to_cp_index(shown, at + length);
            marks << span_mark(start, end - start, family_of.value(keys[i]));
        }
        // Moves on for unmarked terms as well, so that a later term is not matched inside text
        // already passed.
        cursor = at + length;
    }
    return marks;
}

void write_together(const QStringList& products, const QString& expansion, const Problem& problem,
                    StepList& steps) {
    QString written = products.join(QStringLiteral(" + "));
    // Joining x² and -3x gives "x² + -3x"; this rewrites it as "x² - 3x". written_terms relies on
    // it too, since each minus then begins its own term.
    written.replace(QStringLiteral(" + -"), QStringLiteral(" - "));
    const QString together =
        pick(problem, "نكتب جميع الحدود الناتجة معًا", "Write all the resulting terms together");
    // When the joined products already print as the expansion, as 2x + 6 does for 2(x+3), nothing
    // is left to combine and a single step closes the solution. The test compares text, so the
    // same terms in another order take the two-step path.
    if (written == expansion) {
        steps.add("result", "final_answer", together, {}, expansion);
        return;
    }
    steps.add("simplify", "simplify", together, {}, written);
    steps.add("result", "final_answer",
              pick(problem, "نجمع الحدود المتشابهة ونكتب النتيجة",
                   "Combine like terms and write the result"),
              written, expansion, {}, {}, like_term_marks(written), written);
}

// Shared ending of the expansion routes. The text passed in becomes the answer as it stands and
// the tick is a fixed message, so the caller must pass the expansion of the whole input.
Solution expanded(const Problem& problem, const StepList& steps, const QString& expansion) {
    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, expansion);
    solution.sub_type = EXPAND;
    solution.verification = pick(problem, "✓ تم فك الأقواس", "✓ Expanded");
    solution.verification_ok = true;
    return solution;
}

// The expression must be a square whose base is a sum of two terms; solve_expand tests this before
// the call, and parts[0] and parts[1] are read without another check.
Solution binomial_square(const Problem& problem, const Expr& expression, const QString& text) {
    math::ExprList parts = math::ordered_terms(expression.base());
    // Puts the terms in typed order, so (3+x)² has 3 as its first term. A term whose printed form
    // is not in the text goes after those that are, and two such terms keep the library's order.
    std::stable_sort(parts.begin(), parts.end(), [&](const Expr& a, const Expr& b) {
        const qsizetype pa = text.indexOf(lib(a)), pb = text.indexOf(lib(b));
        if (pa < 0 || pb < 0) return pa >= 0 && pb < 0;
        return pa < pb;
    });
    const Expr& first = parts[0];
    const Expr& second = parts[1];
    const QString F = lib(first), S = lib(second);
    // For (x-3)² the second term is -3, sign included: the parts are x², 2·x·(-3) = -6x and 9, and
    // the result is x² - 6x + 9. This is why one sum rule also serves differences.
    const QString F2 = lib(math::expand(first * first));
    const QString twice = lib(math::expand(2 * first * second));
    const QString S2 = lib(math::expand(second * second));
    const QString R = lib(math::expand(expression));
    // A negative or compound term is bracketed where it is squared or multiplied: -3² would
    // read as -9 and 2x² as twice x², not the squares of -3 and 2x.
    auto bracketed = [](const QString& t) {
        // Only a single letter or an unsigned number stays bare; 2*x and -3 both get brackets.
        static const QRegularExpression plain(
            QStringLiteral("^(?:[A-Za-z]|[0-9]+(?:\\.[0-9]+)?)$"));
        return plain.match(t).hasMatch() ? t : "(" + t + ")";
    };
    const QString bF = bracketed(F), bS = bracketed(S);
    // Inside the sum a bracket is needed only after the plus sign, for a negative second term: (x
    // + (-3))², but (x + 3)².
    const QString square = "(" + F + " + " + (S.startsWith(u'-') ? bS : S) + ")²";

    StepList steps;
    if (is_arabic(problem)) {
        steps.add("show_formula", "show_formula", "نستخدم قاعدة مربع مجموع حدين", text, {}, {}, {},
                  {}, SELF_CONTAINED,
                  square + " = " + bF + "² + 2·" + bF + "·" + bS + " + " + bS + "²");
        steps.add("explain", "explain", "مربع الأول + ضعف حاصل ضرب الأول في الثاني + مربع الثاني",
                  {}, {}, {}, {}, {}, SELF_CONTAINED);
        // The two highlights refer to the formula's square and not to the typed text, so that
        // square is passed as their context; the numbers 0 and 1 give the two terms different
        // colours.
        steps.add("identify", "highlight", "في المسألة: الأول = " + F + " ، الثاني = " + S, square,
                  {}, {}, {}, {mark(F, 0, 0), mark(S, 0, 1)}, square);
        steps.add("power_rule", "show_formula", "مربع الأول = " + F2, "(" + F + ")²", F2, {}, {},
                  {}, SELF_CONTAINED);
        steps.add("multiply", "show_formula", "ضعف حاصل ضرب الأول في الثاني = " + twice,
                  "2 × " + F + " × " + bS, twice, {}, {}, {}, SELF_CONTAINED);
        steps.add("power_rule", "show_formula", "مربع الثاني = " + S2, "(" + S + ")²", S2, {}, {},
                  {}, SELF_CONTAINED);
        steps.add("result", "final_answer", "النتيجة = " + R, {}, R, {}, {}, {}, SELF_CONTAINED);
    } else {
        steps.add("show_formula", "show_formula",
                  "Use the square of a binomial sum formula: " + square, text, {}, {}, {}, {},
                  SELF_CONTAINED);
        steps.add("power_rule", "show_formula", "Square of first term = " + F2, "(" + F + ")²", F2,
                  {}, {}, {}, SELF_CONTAINED);
        steps.add("multiply", "show_formula", "Twice the product = " + twice,
                  "2 × " + F + " × " + bS, twice, {}, {}, {}, SELF_CONTAINED);
        steps.add("power_rule", "show_formula", "Square of second term = " + S2, "(" + S + ")²", S2,
                  {}, {}, {}, SELF_CONTAINED);
        steps.add("result", "final_answer", "Result = " + R, {}, R, {}, {}, {}, SELF_CONTAINED);
    }
    return expanded(problem, steps, R);
}

// A sum whose terms include a product of factors: it is expanded term by term, since cutting
// the whole text at its products would tear the terms apart (2*(x+4)+3*(x-1) would become
// the factors 2, (x+4)+3 and (x-1)).
bool is_sum_of_products(const QString& text) {
    // One product among the terms is enough: 2*(x+4)+5 counts, while a lone 2*(x+4) has a single
    // term and is left to the factor route. The plus is removed so that it does not become part of
    // the first factor.
    const QStringList terms = top_level_terms(text);
    if (terms.size() < 2) return false;
    return std::any_of(terms.begin(), terms.end(), [](QString term) {
        if (term.startsWith(u'+')) term.remove(0, 1);
        return top_level_factors(term).size() >= 2;
    });
}

// Reads the text or explains why it cannot be expanded.
bool read_expansion(const Problem& problem, QString& text, Expr& parsed, Solution& failure) {
    // On false the failure holds the finished error solution, and the caller returns it at once
    // without using parsed. Errors other than ValueError pass through to the caller.
    text = expansion_text(problem);
    if (text.isEmpty()) {
        failure = lesson_error(problem, EXPAND, QStringLiteral("لم يتم التعرف على التعبير"));
        return false;
    }
    try {
        parsed = math::parse_expr_robust(text);
    } catch (const ValueError& e) {
        failure = lesson_error(problem, EXPAND, e.message());
        return false;
    }
    return true;
}

}  // namespace

// The order of the tests matters: sums of products leave first, because cutting them into factors
// would be wrong; then the two-term square takes its formula; then text without brackets is only
// collected. What remains is treated as one product of factors.
Solution solve_expand(const Problem& problem) {
    QString text;
    Expr parsed;
    Solution failure;
    if (!read_expansion(problem, text, parsed, failure)) return failure;
    if (is_sum_of_products(text)) return solve_expand_sum(problem);
    if (parsed.is_pow() && parsed.exponent() == Expr(2) && parsed.base().is_add() &&
        parsed.base().args().size() == 2) {
        return binomial_square(problem, parsed, text);
    }

    StepList steps;
    if (!text.contains(u'(')) {
        // No bracket to open: what is left to do is collect the like terms.
        const QString collected = lib(math::expand(parsed));
        steps.add("start", "write_equation",
                  pick(problem, "نجمع الحدود المتشابهة", "Collect the like terms"), text);
        steps.add("result", "final_answer", pick(problem, "الناتج: ", "Result: ") + collected, {},
                  collected);
        return expanded(problem, steps, collected);
    }
    steps.add("start", "write_equation",
              pick(problem, "نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس",
                   "Expand the brackets by distributing the multiplication"),
              text);

    QStringList factors = top_level_factors(text);
    // A power is a single factor and would give the loop below nothing to distribute, so (x+1)³ is
    // written as three brackets and takes two rounds. The text is replaced with it, since the
    // highlights are searched there. The upper bound is tested before the exponent is converted to
    // int.
    if (factors.size() == 1 && parsed.is_pow() && parsed.base().is_add() &&
        parsed.exponent().is_integer() && parsed.exponent().rational_value() >= 2 &&
        parsed.exponent().rational_value() <= MAX_WRITTEN_POWER) {
        const int n = int(parsed.exponent().rational_value().get_num().get_si());
        factors = QStringList(n, "(" + lib(parsed.base()) + ")");
        text = factors.join(QStringLiteral(" * "));
    }

    int simplified_count = 0;
    for (QString& factor : factors) {
        const bool bracketed = factor.startsWith(u'(') && factor.endsWith(u')');
        const QString core = bracketed ? factor.mid(1, factor.size() - 2) : factor;
        const std::optional<Expr> value = try_parse(core);
        // A factor that cannot be read on its own keeps its typed form and gets no simplification
        // step.
        if (!value) continue;
        const Expr simple = (value->is_add() || value->is_mul()) ? math::expand(*value)
                                                                 : math::cas::simplify(*value);
        const QString simple_text = lib(simple);
        // The typed variables are converted before the comparison, and stars and blanks are
        // ignored, so 2x+3 against 2*x + 3 counts as unchanged. A bracket such as (2x+3x) does
        // differ from 5*x and gets a step.
        const QString typed = arabic_nlp::replace_arabic_variables(core).text;
        if (without_stars(without_blanks(simple_text)) == without_stars(without_blanks(typed))) {
            continue;
        }
        ++simplified_count;
        steps.add("simplify", "simplify",
                  pick(problem, "تبسيط القوس " + bracket_ordinal(simplified_count),
                       "Simplify bracket " + QString::number(simplified_count)),
                  core, simple_text);
        // Writes back into the list through the reference. The brackets keep a sum together when
        // the factors are joined: without them 2 and x + 5 would read as 2 * x + 5.
        factor = "(" + simple_text + ")";
    }
    if (simplified_count > 0) {
        text = factors.join(QStringLiteral(" * "));
        steps.add("simplify", "simplify",
                  pick(problem, "إذن تصبح المسألة", "So the problem becomes"), {}, text);
    }

    QStringList last_products;
    bool distributed = false;
    // Each round multiplies the product of all factors before i by factor i. The products are
    // replaced, not appended: when i reaches the last factor, the outer part holds all the others,
    // so that round's products alone add up to the whole.
    for (qsizetype i = 1; i < factors.size(); ++i) {
        const QString outer_text = factors.mid(0, i).join(QStringLiteral(" * "));
        const QString& inner_text = factors[i];
        const std::optional<Expr> outer = try_parse(outer_text);
        const std::optional<Expr> inner = try_parse(inner_text);
        if (!outer || !inner) continue;
        last_products =
            emit_distribution(*outer, *inner, outer_text, inner_text, text, problem, steps);
        distributed = true;
    }

    // Computed from the parsed input and not by adding up the steps, so the answer does not depend
    // on how the distribution was written out.
    const QString expansion = lib(math::expand(parsed));
    if (distributed) {
        write_together(last_products, expansion, problem, steps);
    } else {
        // Reached when no round ran, for example for a power above MAX_WRITTEN_POWER, which stays
        // a single factor.
        steps.add("result", "final_answer", pick(problem, "المفكوك: ", "Expansion: ") + expansion,
                  {}, expansion);
    }
    return expanded(problem, steps, expansion);
}

// Collects the partial products of all terms in one list and combines them at the end:
// 2*(x+4)+3*(x-1) gives 2x, 8, 3x and -3, written as 2x + 8 + 3x - 3, and the result is 5x + 5.
Solution solve_expand_sum(const Problem& problem) {
    QString text;
    Expr parsed;
    Solution failure;
    if (!read_expansion(problem, text, parsed, failure)) return failure;

    StepList steps;
    steps.add("start", "write_equation",
              pick(problem, "نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس",
                   "Expand the brackets by distributing"),
              text);
    QStringList products;
    for (QString term : top_level_terms(text)) {
        // Only a plus is removed. A minus belongs to the term's value and has to reach its
        // products, or the written-out line would not match the expansion.
        if (term.startsWith(u'+')) term.remove(0, 1);
        const QStringList factors = top_level_factors(term);
        if (factors.size() < 2) {
            // A term without a product has nothing to open and joins the list as typed.
            products << term;
            continue;
        }
        // Each term is distributed once, with all factors but the last taken together as the outer
        // part: 2*(x+1)*(x-3) is multiplied out over the terms of (x-3).
        const QString outer_text = factors.mid(0, factors.size() - 1).join(QStringLiteral(" * "));
        const QString& inner_text = factors.last();
        const std::optional<Expr> outer = try_parse(outer_text);
        const std::optional<Expr> inner = try_parse(inner_text);
        if (!outer || !inner) continue;
        // The term itself is passed as the expression text, so the highlights are searched inside
        // it and cannot land on an equal factor in another term.
        products << emit_distribution(*outer, *inner, outer_text, inner_text, term, problem, steps);
    }
    const QString expansion = lib(math::expand(parsed));
    write_together(products, expansion, problem, steps);
    return expanded(problem, steps, expansion);
}

}  // namespace qirvano::solver
