// Factorising by taking out what every term shares: a bracket repeated in the terms, or the
// greatest common factor made of a number and variables. The marks keep the common bracket,
// the multipliers in front of it and the matching leftovers in one colour each.
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "core/errors.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/steps.h"

namespace qirvano::solver {

using namespace algebra;

namespace {

const QString FACTOR = QStringLiteral("factor");
// Used for two refusals in solve_factor: factorising changes nothing, or the terms have neither a
// bracket nor a factor other than 1 in common.
const QString NOTHING_TO_TAKE_OUT = QStringLiteral("لا يمكن تحليل هذا المقدار أكثر من ذلك");

// Product signs and blanks are dropped so that only the content decides: "2*x + 1" and "2x+1"
// compare equal.
QString compared(const QString& text) { return without_blanks(text).remove(u'*'); }

QString trimmed_of(QString text, const QString& chars) {
    while (!text.isEmpty() && chars.contains(text.front())) text.remove(0, 1);
    while (!text.isEmpty() && chars.contains(text.back())) text.chop(1);
    return text;
}

// The minus stays, so a part such as "- 4" still parses with its sign, while "+ 3x" becomes "3x".
QString without_plus(QString part) {
    part = part.trimmed();
    if (part.startsWith(u'+')) part = part.mid(1).trimmed();
    return part;
}

// E with blanks removed, signs in the reader's form and a product sign after a digit that
// stands before a letter: the text in which the terms are looked up to sort them.
QString sorting_text(const QString& text) {
    QString compact = without_blanks(text);
    compact.replace(u'×', u'*').replace(u'÷', u'/');
    QString out;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        out += compact[i];
        // "2x+3" becomes "2*x+3", which lets a term printed with its product sign be found in the
        // text; two letters side by side stay joined.
        if (compact[i].isDigit() && i + 1 < compact.size() && compact[i + 1].isLetter())
            out += u'*';
    }
    return out;
}

// A numeric denominator in the quotient still counts as dividing, so number coefficients play no
// part: 2x divides 3x (3/2 is left), but x does not divide y, because y/x keeps x below.
bool divides(const Expr& factor, const Expr& term) {
    const Expr quotient = math::cas::cancel(term / factor);
    return math::as_numer_denom(quotient).second.is_number();
}

// The repeated bracket: written as A(B) ± C(B), or else a factor of the factorisation that
// divides every typed term.
std::optional<Expr> find_bracket(const QString& text, const CommonPart& common, const Expr& F,
                                 const QList<Expr>& typed, const Expr& expression) {
    static const QRegularExpression repeated(
        QStringLiteral("^([^()]*)\\(([^()]*)\\)([+\\-])([^()]+)\\(\\2\\)"));
    // \2 asks for the same bracket character for character, blanks aside. In x*(a+b)+y*(a+b) the
    // groups are "x*", "a+b", "+" and "y*". An empty first group, as in (a+b)+y*(a+b), stands for
    // the multiplier 1; the multipliers only have to parse, and just the bracket is returned.
    const auto match = repeated.match(without_blanks(text));
    if (match.hasMatch()) {
        QString a = trimmed_of(match.captured(1), QStringLiteral("*"));
        const QString c = trimmed_of(match.captured(4), QStringLiteral("*"));
        if (a.isEmpty()) a = QStringLiteral("1");
        const auto bracket = try_parse(match.captured(2));
        if (try_parse(a) && try_parse(c) && bracket) return bracket;
    }
    // A bracket that every term holds, written before its multiplier as in (a+b)*x, is a
    // common bracket too: taken out as a plain factor it would be written without its brackets.
    for (const auto& power : common.powers) {
        if (power.base.is_add()) return power.base;
    }
    // A shared number or variable belongs to the plain route in solve_factor, and an F that is no
    // product has no factor to try.
    if (!common.product().is_one() || !F.is_mul()) return std::nullopt;
    QList<Expr> terms = typed;
    if (terms.isEmpty()) {
        for (const Expr& t : math::ordered_terms(expression)) terms << t;
    }
    for (const Expr& factor : math::ordered_factors(F)) {
        // A number (the -1 of a negative factorisation) divides everything and is no bracket.
        if (factor.is_number()) continue;
        // Every term has to pass, which keeps x**2 - 4 out: x - 2 is a factor of the whole, but it
        // divides neither x**2 nor 4 alone.
        if (std::all_of(terms.begin(), terms.end(),
                        [&](const Expr& t) { return divides(factor, t); })) {
            return factor;
        }
    }
    return std::nullopt;
}

Solution factored(const Problem& problem, const StepList& steps, const QString& F) {
    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, F);
    solution.sub_type = FACTOR;
    solution.verification = "✓ " + F;
    solution.verification_ok = true;
    return solution;
}

// Builds the lesson for a repeated bracket. Each mark names a text, which of its occurrences is
// meant (from 0) and a colour: 0 for the bracket, 1 upwards for a multiplier and the leftover that
// goes with it. Occurrences are counted in the text that the step displays, N for the opening
// steps and M for the result, so a change to either text shifts the numbers.
Solution bracket_route(const Problem& problem, const QString& E, const Expr& expression,
                       const Expr& bracket, const QString& F) {
    const QString B = lib(bracket);
    const QString K = "(" + B + ")";
    QString N = E;
    // The brackets in the typed text take the spacing that lib prints, because the marks and
    // places_of look for K exactly as written.
    N.replace("(" + without_blanks(B) + ")", K);

    QStringList leftovers;
    for (const QString& part : top_level_terms(without_blanks(E))) {
        const auto term = try_parse(without_plus(part));
        if (!term) continue;
        try {
            // Dividing one typed term by the bracket leaves its multiplier: x*(a+b) gives x. A
            // term that does not parse, or whose division throws, adds no leftover.
            leftovers << lib(math::expand(math::cas::cancel(*term / bracket)));
        } catch (const ValueError&) {
        }
    }
    // The join writes a plus even before a negative leftover, so x and -3 read "x + -3"; the
    // comparison with the quotient further down picks this up.
    const QString L = leftovers.join(QStringLiteral(" + "));
    const QString R = K + "(" + L + ")";
    const QString head = N + " = ";
    const QString M = head + R;

    QStringList opening{mark(K, 0, 0), mark(K, 1, 0)};
    // A multiplier stands between a sign (or the start) and "*(": the run stops at signs so
    // that it never reaches back over an earlier bracket.
    static const QRegularExpression multiplier(QStringLiteral("(?:^|[+\\-])([^+\\-*]+?)\\*\\("));
    int k = 0;
    for (auto it = multiplier.globalMatch(N); it.hasNext();) {
        const auto match = it.next();
        // Counted before the blank check, so a skipped run still uses up its colour.
        ++k;
        const QString run = match.captured(1).trimmed();
        if (run.isEmpty()) continue;
        // The position is turned into an occurrence number, as the same letter may stand earlier:
        // in a*(a + b)+b*(a + b) the multiplier b is occurrence 1, since occurrence 0 lies inside
        // the first bracket.
        opening << mark(run, count_before(N, run, match.capturedStart(1)), k);
    }

    QStringList result;
    const QList<qsizetype> places = places_of(N, K);
    for (int i = 0; i < places.size(); ++i) result << mark(K, i, 0);
    for (int i = 0; i < places.size(); ++i) {
        const qsizetype place = places[i];
        // The guard matters for a bracket at the very start: lastIndexOf takes a start of -1 as
        // the last character and would find a sign far to the right. When no sign precedes the
        // bracket, -1 makes the stretch begin at 0.
        const qsizetype sign =
            place > 0 ? std::max(N.lastIndexOf(u'+', place - 1), N.lastIndexOf(u'-', place - 1))
                      : -1;
        const qsizetype from = sign + 1;
        const QString stretch = N.mid(from, place - from);
        const QString mult = trimmed_of(stretch, QStringLiteral("* \t"));
        if (mult.isEmpty()) continue;
        // For the second bracket of x*(a + b)+y*(a + b) the stretch after the sign is "y*",
        // trimmed to "y" and given colour 2. The offset inside the stretch makes up for the
        // characters trimmed in front.
        result << mark(mult, count_before(N, mult, from + stretch.lastIndexOf(mult)), i + 1);
    }
    // M repeats the left side before the result, so numbering on the right starts after the
    // brackets already there: with two on the left, the one taken out is occurrence 2.
    const int before_right = int(places_of(head, K).size());
    for (int j = 0; j < places_of(R, K).size(); ++j) result << mark(K, before_right + j, 0);
    // The leftovers' bracket is the one written after K on the right side, also when the
    // leftovers read like K itself.
    const QString group = "(" + L + ")";
    const qsizetype group_at = head.size() + K.size();
    qsizetype cursor = 0;
    for (int n = 0; n < leftovers.size(); ++n) {
        const QString leftover = without_blanks(leftovers[n]);
        const qsizetype at = group.indexOf(leftover, cursor);
        if (at < 0) continue;
        result << mark(leftover, count_before(M, leftover, group_at + at), n + 1);
        // Searching on from behind the last find gives two equal leftovers a place each instead of
        // marking the first one twice.
        cursor = at + leftover.size();
    }

    // value() yields an empty string when there are fewer than two leftovers, where indexing would
    // run past the end.
    const QString first = leftovers.value(0), second = leftovers.value(1);
    StepList steps;
    steps.add("start", "write_equation", pick(problem, "المثال: ", "Example: ") + d(N), N, {}, {},
              {}, opening, N);
    steps.add("identify", "highlight",
              pick(problem, "نلاحظ أن القوس " + d(K) + " يتكرر في الحدين، إذن هو العامل المشترك",
                   "We notice the bracket " + d(K) +
                       " is repeated in both terms, so it is the common factor"),
              N, K, {}, {}, opening, N);
    steps.add("result", "final_answer",
              pick(problem,
                   "نأخذ القوس المشترك " + d(K) + " عاملًا مشتركًا خارج القوس، يتبقى من الحد الأول " +
                       d(first) + " ومن الحد الثاني " + d(second),
                   "We take the common bracket " + d(K) +
                       " out as a common factor; from the first term we have " + first +
                       " left, from the second term " + second),
              {}, R, {}, {}, result, M);

    // Dividing the whole expression gives the other factor in standard form. If the joined
    // leftovers already read like it, the lesson can end here; x*(a+b)-3*(a+b) leaves "x + -3"
    // against "x - 3" and goes on to the rewriting step.
    const Expr quotient = math::expand(math::cas::cancel(expression / bracket));
    if (compared(L) == compared(lib(quotient))) {
        // Both factors are the same, as in x*(x+y)+y*(x+y), where the leftovers x and y form the
        // bracket again.
        if (math::cas::simplify(bracket - quotient).is_zero()) {
            const QString Q = K + "**2";
            steps.add("final", "final_answer",
                      pick(problem,
                           "بما أن العاملين متطابقان وكلاهما " + d(K) +
                               "، نكتبهما على صورة مربع: " + d(Q),
                           "The two factors are identical, so write them as a square: " + Q),
                      {}, Q, {}, {}, {mark(K, 0, 0)}, Q);
        }
        return factored(problem, steps, F);
    }
    steps.add("simplify", "final_answer",
              pick(problem, "نعيد ترتيب الناتج بالشكل المدرسي: " + d(F),
                   "Rewrite in standard form: " + F),
              {}, F, {}, {}, {mark(K, 0, 0)}, F);
    steps.add("final", "final_answer",
              pick(problem, "إِذَنْ تحليل المقدار هو: " + d(F), "So the factorization is: " + F), {},
              F, {}, {}, {mark(K, 0, 0)}, F);
    return factored(problem, steps, F);
}

}  // namespace

// Reads and parses the text, factorises it, then chooses a route: a common bracket goes to
// bracket_route, otherwise the greatest common factor G is taken out here. Input that cannot be
// read, or that has nothing to take out, ends as a lesson error.
Solution solve_factor(const Problem& problem) {
    const QString E = read_factoring_text(problem);
    if (E.isEmpty())
        return lesson_error(problem, FACTOR, QStringLiteral("أدخل مقدارًا جبريًا لتحليله"));
    Expr expression;
    try {
        expression = math::parse_expr_robust(E);
    } catch (const ValueError& e) {
        return lesson_error(problem, FACTOR, e.message());
    }

    const QStringList raw_parts = top_level_terms(E);
    QStringList shown_parts;
    QList<Expr> typed;
    for (const QString& part : raw_parts) {
        shown_parts << d(without_plus(part));
        if (const auto term = try_parse(without_plus(part))) typed << *term;
    }
    const QString terms_display = raw_parts.isEmpty() ? d(E) : shown_parts.join(" و ");

    const Expr F = math::cas::factor(expression);
    const QString Fs = lib(F);
    const Expr X = math::expand(expression);
    // The parsed sum has fewer terms than were typed, as when 2x + 3x collects to 5x. Such input
    // passes the check below although factorising changes nothing, since x can still be taken out
    // of the typed terms.
    const bool like_terms =
        !typed.isEmpty() && qsizetype(math::add_terms(expression).size()) < typed.size();
    if (!like_terms && (F == X || F == expression)) {
        return lesson_error(problem, FACTOR, NOTHING_TO_TAKE_OUT);
    }

    QList<Expr> terms = typed;
    if (!like_terms) {
        terms.clear();
        for (const Expr& t : math::ordered_terms(expression)) terms << t;
    }
    const QString sort_in = sorting_text(E);
    // Terms follow their first place in the typed text. In x**2+x both are found at 0, the shorter
    // one inside the longer, so the longer goes first. A term not found has place -1 and sorts to
    // the front.
    std::stable_sort(terms.begin(), terms.end(), [&](const Expr& a, const Expr& b) {
        const QString sa = without_blanks(lib(a)), sb = without_blanks(lib(b));
        const qsizetype pa = sort_in.indexOf(sa), pb = sort_in.indexOf(sb);
        if (pa != pb) return pa < pb;
        return sa.size() > sb.size();
    });
    QList<TermFactors> tables;
    for (const Expr& t : terms) tables << term_factors(t);
    const CommonPart common = common_part(tables);
    Expr G = common.product();

    // Has to come before the test for G being 1: a shared bracket can exist when the terms have no
    // number or variable in common.
    if (const auto bracket = find_bracket(E, common, F, typed, expression)) {
        return bracket_route(problem, E, expression, *bracket, Fs);
    }
    if (G.is_one()) return lesson_error(problem, FACTOR, NOTHING_TO_TAKE_OUT);
    // With a leading minus the number is taken out negative, so the bracket starts with a plus:
    // -2x - 4 gives -2(x + 2).
    if (!raw_parts.isEmpty() && raw_parts.first().trimmed().startsWith(u'-') && G.is_number() &&
        !G.is_negative_literal()) {
        G = -G;
    }
    const QString Gs = lib(G);

    QString quotient;
    QString quotient_shown;
    // Collected terms would hide the division, so each typed term is divided on its own: 2x + 3x
    // with G = x shows 2 + 3 in the bracket, while quotient, parsed again, holds 5.
    if (like_terms) {
        QString latin;
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const QString left = lib(math::expand(math::cas::cancel(typed[i] / G)));
            if (i == 0) {
                latin = left;
                quotient_shown = d(left);
            } else if (left.startsWith(u'-')) {
                latin += "-" + left.mid(1);
                quotient_shown += "-" + d(left.mid(1));
            } else {
                latin += " + " + left;
                quotient_shown += " + " + d(left);
            }
        }
        quotient = lib(math::parse_expr_robust(latin));
    } else {
        quotient = lib(math::expand(math::cas::cancel(expression / G)));
        quotient_shown = d(quotient);
    }

    const bool with_variables = !common.names.isEmpty();
    QStringList entries;
    QString list;
    if (with_variables) {
        for (const Expr& t : terms) entries << lib(t);
        list = terms_display;
    } else {
        // Without common variables only the coefficients are compared, so 6a + 9b lists 6 and 9
        // rather than the terms.
        for (const TermFactors& table : tables)
            entries << QString::fromStdString(table.coefficient.get_str());
        list = entries.join(" و");
    }
    QStringList identify;
    for (int i = 0; i < entries.size(); ++i) {
        // Equal entries get rising occurrence numbers: for 4 and 4 the marks are 0 and 1.
        identify << mark(entries[i], int(entries.mid(0, i).count(entries[i])), 0);
    }
    const QString G_bare = without_blanks(Gs);
    const int on_left = count_in(E, G_bare);
    QStringList result;
    if (with_variables) {
        // S is E, an equals sign and the result, so occurrence on_left is the factor just taken
        // out; the loop includes it after those on the left.
        for (int o = 0; o <= on_left; ++o) result << mark(G_bare, o, 0);
    } else {
        result = identify;
        result << mark(G_bare, on_left, 0);
    }

    const QString taken_out = d(Gs) + "(" + quotient_shown + ")";
    const QString after = Gs + " (" + quotient + ")";
    const QString S = E + " = " + after;
    StepList steps;
    steps.add("start", "write_equation", pick(problem, "المثال: ", "Example: ") + d(E), E);
    steps.add("identify", "highlight",
              pick(problem, "نحدّد العامل المشترك الأكبر بين " + list + "، وهو " + d(Gs) + ".",
                   "Identify the greatest common factor of " + list + ": " + d(Gs) + "."),
              E, Gs, {}, {}, identify, E);
    steps.add(
        "result", "final_answer",
        pick(problem,
             "نُخرج " + d(Gs) +
                 " عاملًا مشتركًا خارج القوس، ثم نكتب ناتج قسمة كل حد عليه داخل القوس: " + taken_out,
             d(E) + " = " + taken_out),
        {}, after, {}, {}, result, S);
    // What is left in the bracket may factorise further (2(x² - 4) is 2(x - 2)(x + 2)): the
    // lesson goes on to the answer it gives, so that its last step never stops short of it.
    const Expr left_in_bracket = math::parse_expr_robust(quotient);
    const Expr bracket_factored = math::cas::factor(left_in_bracket);
    // The bracket counts as factorised further only if the new form differs from both the written
    // and the expanded one; otherwise the lesson would add a step that changes nothing.
    if (bracket_factored != left_in_bracket && bracket_factored != math::expand(left_in_bracket)) {
        const QString Q = lib(bracket_factored);
        steps.add("factor", "final_answer",
                  pick(problem, "نحلل ما داخل القوس أيضًا: " + d(quotient) + " = " + d(Q),
                       "Factorise the bracket too: " + quotient + " = " + Q),
                  {}, Fs, {}, {}, {}, E + " = " + Fs);
        steps.add("final", "final_answer",
                  pick(problem, "إِذَنْ التحليل هو: " + d(Fs), "So the factorization is: " + Fs),
                  {}, Fs, {}, {}, {}, E + " = " + Fs);
        return factored(problem, steps, Fs);
    }
    steps.add(
        "final", "final_answer",
        pick(problem, "إِذَنْ التحليل هو: " + taken_out, "So the factorization is: " + taken_out), {},
        after, {}, {}, {}, S);
    return factored(problem, steps, Fs);
}

}  // namespace qirvano::solver
