// The highest common factor of monomials typed as a list ("4م² ، 6م"): the common factor of
// the coefficients, each common variable with its least power, then the variables some term
// lacks. It reads the pupil's own text, so its notes and highlight terms are display text.
#include <QRegularExpression>
#include <QSet>

#include "arabic_nlp/variables.h"
#include "core/errors.h"
#include "core/text_helpers.h"
#include "math_engine/solver.h"
#include "math_engine/cas.h"
#include "solver/answer_checks.h"
#include "solver/algebra_scan.h"
#include "solver/algebra_solvers.h"
#include "solver/steps.h"
#include "utils/superscripts.h"

namespace qirvano::solver {

using namespace algebra;

namespace {

// Finds the highest common factor of a typed list of monomials and explains it coefficient first,
// then variable by variable. The pupil's text is cut into chunks and rewritten in Latin notation;
// if some chunk will not parse, the reader's cleaned expression may take its place. Each term is
// then broken into a coefficient and powers, from which the common part is taken. The same Latin
// terms also give the display text T, in which the steps highlight letters. At the end the result
// is checked separately, by dividing it out of the parsed terms.
const QString GCF = QStringLiteral("gcf");
const QString TOO_FEW = QStringLiteral("أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى");

// Compared with a whole chunk after lower-casing and stripping of edge punctuation, so Latin
// entries must be lower case and an entry cannot hold a blank. The set is built on the first call
// and shared afterwards.
const QSet<QString>& stop_words() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w :
             {"is",     "of",     "and",     "gcd",     "gcf",     "hcf",      "the",
              "find",   "common", "factor",  "between", "highest", "greatest", "هو",
              "هي",     "بين",    "أوجد",    "الحد",    "اوجد",    "قاسم",     "متغير",
              "الأعلى", "العامل", "العددية", "المتغير", "المشترك", "الحدود"}) {
            set.insert(QString::fromUtf8(w));
        }
        return set;
    }();
    return words;
}

// Limited to a-z and A-Z on purpose: QChar::isLetter would also accept Arabic letters, which are
// handled separately.
bool is_latin_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
using text::is_arabic_block;

// Only the ends are trimmed, so "gcf:" becomes "gcf" while marks inside a word stay. A chunk made
// of marks alone ends up empty.
QString strip_punctuation(QString word) {
    static const QString marks = QStringLiteral(":،,;.");
    while (!word.isEmpty() && marks.contains(word.front())) word.remove(0, 1);
    while (!word.isEmpty() && marks.contains(word.back())) word.chop(1);
    return word;
}

// One chunk of the typed list in the engine's Latin notation ("6أ²ب²" -> "6*a**2*b**2").
QString latin_term(const QString& chunk) {
    QString out;
    for (const QChar c : chunk) {
        if (c == u'²') {
            out += QStringLiteral("**2");
            continue;
        }
        if (c == u'³') {
            out += QStringLiteral("**3");
            continue;
        }
        QChar latin;
        // A default for the bare alef. The loop below runs afterwards, so an entry of var_map for
        // the same letter replaces it.
        if (c == u'ا') latin = u'a';
        for (const auto& [arabic, letter] : arabic_nlp::var_map()) {
            if (arabic == c) latin = letter;
        }
        // Digits, Latin letters and operators have no entry of their own here and are copied as
        // they are; the replacements after the loop deal with them.
        if (latin.isNull()) {
            out += c;
            continue;
        }
        // Writes the implied product in front of a converted letter. In "6أ²ب²" the 6 brings a
        // star before a, and the 2 that ends "**2" brings one before b.
        if (!out.isEmpty() && (out.back().isDigit() || out.back().isLetter())) out += u'*';
        out += latin;
    }
    static const QRegularExpression digit_letter(QStringLiteral("([0-9])([A-Za-z])"));
    static const QRegularExpression letter_digit(QStringLiteral("([A-Za-z])([0-9])"));
    // Typed Latin letters were copied without stars, so they are separated from digits here: "4x²"
    // has become "4x**2" and now turns into "4*x**2". A digit straight after a letter is read as a
    // product, so "x2" gives "x*2", not a power.
    out.replace(digit_letter, QStringLiteral("\\1*\\2"));
    out.replace(letter_digit, QStringLiteral("\\1*\\2"));
    return out;
}

// The typed text as Latin terms, in order (also those that will not parse).
QStringList read_terms(const Problem& problem) {
    // Arabic-Indic digits are read as the digits they are: the expression reader knows only
    // Western ones.
    const QString text =
        text::western_digits(problem.raw_text.isEmpty() ? problem.expression : problem.raw_text);
    // The Arabic "and" separates terms only with a blank on both sides; inside a word, or written
    // as a variable next to a digit, the same letter is left alone.
    static const QRegularExpression separators =
        text::unicode_regex(QStringLiteral("،|,|(?<=\\s)و(?=\\s)"));
    static const QRegularExpression blanks = text::unicode_regex(QStringLiteral("\\s+"));
    QStringList terms;
    for (QString chunk : text.split(separators)) {
        chunk = chunk.trimmed();
        // Drops the empty chunks and stray punctuation that splitting leaves, for instance after a
        // trailing comma.
        const bool meaningful = std::any_of(chunk.begin(), chunk.end(), [](QChar c) {
            return c.isDigit() || is_latin_letter(c) || is_arabic_block(c);
        });
        if (!meaningful) continue;
        // Blanks go only after the split, since the separator pattern needs them. "4 x" then
        // counts as one term.
        chunk.remove(blanks);
        if (stop_words().contains(strip_punctuation(chunk.toLower()))) continue;
        terms << latin_term(chunk);
    }
    return terms;
}

// The reader's cleaned expression as terms: instruction and connecting words are gone, and
// the terms stand apart by commas or blanks ("4*x**2 6*x").
QStringList expression_terms(const QString& expression) {
    // A blank splits only between the end of one operand and the start of the next, so "4*x**2
    // 6*x" gives two terms while the blanks around the star in "4 * x" do not cut it.
    static const QRegularExpression between = text::unicode_regex(
        QStringLiteral("\\s*[,،]\\s*|(?<=[0-9A-Za-z)²³])\\s+(?=[0-9A-Za-z(])"));
    static const QRegularExpression blanks = text::unicode_regex(QStringLiteral("\\s+"));
    QStringList terms;
    for (QString piece : text::western_digits(expression).split(between)) {
        piece.remove(blanks);
        if (!piece.isEmpty()) terms << latin_term(piece);
    }
    return terms;
}

// Runs the parser only to see whether it accepts the text. Just ValueError means no; another
// exception passes through to the caller.
bool parses(const QString& latin) {
    try {
        math::parse_expr_robust(latin);
        return true;
    } catch (const ValueError&) {
        return false;
    }
}

// The factor divides every term, and what is left of the terms has no common factor but 1.
std::optional<bool> divides_all_and_leaves_nothing_common(const math::ExprList& terms,
                                                         const math::Expr& factor) {
    // For 4x² and 6x, the factor 2x leaves 2x and 3, which share nothing, so the answer is true.
    // The factor 2 leaves 2x² and 3x, which still share x, so it is false.
    try {
        math::ExprList left;
        for (const math::Expr& t : terms) {
            const math::Expr q = math::cas::cancel(t / factor);
            const auto [numerator, denominator] = math::as_numer_denom(q);
            // A quotient with a denominator means that the factor does not divide the term: 6x by
            // 4x leaves 3/2. Numbers count here as well as letters.
            if (!math::free_symbols(denominator).empty() || !denominator.is_one()) return false;
            left.push_back(q);
        }
        const math::Expr rest = math::cas::gcd(left);
        // The sign of a divisor is a matter of convention, so -1 counts as nothing in common too.
        return rest.is_one() || (-rest).is_one();
    } catch (const std::exception&) {
        // A failure in the algebra says nothing about the factor, so the result is "undecided"
        // rather than false.
        return std::nullopt;
    }
}

QString shown_term(const QString& latin) {
    // Exponents come first: "4*x**2" must lose its double star to a superscript before single
    // stars turn into blanks, giving "4 x²". The other way round, the power would fall apart into
    // "x  2".
    QString text = utils_detail::exponents_to_superscripts(latin);
    text.replace(u'*', u' ');
    return d(text);
}

// Every appearance of the variable's letter in the terms display, in one colour group.
QStringList letter_marks(const QString& variable, const QString& shown, int group) {
    // The terms in T went through d, so the letter has to as well, or the search would compare two
    // notations.
    const QString letter = d(variable);
    QStringList marks;
    const auto matches = matches_of(shown, letter);
    for (int k = 0; k < matches.size(); ++k) marks << mark(letter, k, group);
    return marks;
}

// Counts from 1. Past the fifth the number itself is written, so 6 gives "6".
QString ordinal_ar(int n) {
    static const char* const names[] = {"الأول", "الثاني", "الثالث", "الرابع", "الخامس"};
    return n >= 1 && n <= 5 ? QString::fromUtf8(names[n - 1]) : QString::number(n);
}

QString ordinal_en(int n) {
    static const char* const names[] = {"first", "second", "third", "fourth", "fifth"};
    return n >= 1 && n <= 5 ? QString::fromUtf8(names[n - 1]) : QString::number(n) + "th";
}

}  // namespace

// Needs at least two terms that can be factored; otherwise the pupil is asked for more. Terms are
// read, then compared, then explained, and the check against the parsed terms closes the solution.
Solution solve_gcf(const Problem& problem) {
    QStringList latin = read_terms(problem);
    // A chunk of the typed text that holds words ("أوجد ق.م.أ للحدود 4س²") would be read
    // letter by letter; the reader has already removed those words from its expression.
    if (!std::all_of(latin.begin(), latin.end(), parses) && !problem.expression.isEmpty()) {
        const QStringList cleaned = expression_terms(problem.expression);
        // The replacement is taken only if it yields two usable terms, the least a common factor
        // needs. Otherwise the chunks as typed stay, and the loop below skips those that will not
        // parse.
        if (std::count_if(cleaned.begin(), cleaned.end(), parses) >= 2) latin = cleaned;
    }
    if (latin.isEmpty()) return lesson_error(problem, GCF, TOO_FEW);
    QList<TermFactors> tables;
    math::ExprList parsed;
    for (const QString& term : latin) {
        try {
            // A term enters parsed before it is factored, so one that term_factors refuses with a
            // ValueError is absent from tables but still takes part in the closing division check.
            parsed.push_back(math::parse_expr_robust(term));
            tables << term_factors(parsed.back());
        } catch (const ValueError&) {
        }
    }
    if (tables.size() < 2) return lesson_error(problem, GCF, TOO_FEW);

    QStringList shown_terms;
    for (const QString& term : latin) shown_terms << shown_term(term);
    const QString T = shown_terms.join(QStringLiteral("، "));

    const CommonPart common = common_part(tables);
    const QString G = lib(common.product());

    // The variables in the order in which the pupil first wrote them, each once. A letter is taken
    // only if some table lists it as a power, so the steps follow the typed order and not that of
    // the tables.
    QStringList order;
    for (const QString& term : latin) {
        for (const QChar c : term) {
            const QString name(c);
            if (!is_latin_letter(c) || order.contains(name)) continue;
            if (std::any_of(tables.begin(), tables.end(),
                            [&](const TermFactors& t) { return t.powers.contains(name); })) {
                order << name;
            }
        }
    }
    QStringList shared, missing;
    for (const QString& v : order) (common.names.contains(v) ? shared : missing) << v;
    // Only for variables from shared: those are in common.names, while for another name indexOf
    // would give -1 and the index would be out of range.
    auto least = [&](const QString& v) { return common.powers[common.names.indexOf(v)].exponent; };

    StepList steps;
    steps.add("start", "write_equation",
              pick(problem, "العامل المشترك الأعلى بين: ", "Greatest common factor of: ") + T, T);

    // A numeric factor of 1 is not worth a step, so 3x and 4x go straight to the variables.
    if (common.number > 1) {
        QStringList coefficients;
        for (const TermFactors& t : tables)
            coefficients << QString::fromStdString(t.coefficient.get_str());
        const QString K = coefficients.join(QStringLiteral(" و "));
        const QString number = QString::fromStdString(common.number.get_str());
        QStringList marks;
        for (int i = 0; i < coefficients.size(); ++i) {
            // The occurrence number is how often the same coefficient came earlier. For 4, 6, 4
            // the last one finds one 4 before it, so it marks the second "4" in K and not the
            // first again.
            marks << mark(coefficients[i], int(coefficients.mid(0, i).count(coefficients[i])), 0);
        }
        steps.add("identify", "highlight",
                  pick(problem, "العامل المشترك بين " + K + " هو " + number,
                       "The common factor of " + K + " is " + number),
                  K, number, {}, {}, marks, K);
    }

    if (!shared.isEmpty()) {
        const bool above_one = std::any_of(shared.begin(), shared.end(),
                                           [&](const QString& v) { return least(v) > 1; });
        // One power above 1 is enough to give each shared variable its own step, because the
        // powers then need explaining. If all are 1, a single step names them together.
        if (above_one) {
            for (const QString& v : shared) {
                // For 4x²y and 6x³y, x has the least power 2 and gets the power wording, while y,
                // with 1, is only said to be present.
                const int e = least(v);
                if (e > 1) {
                    const QString power = v + "^" + QString::number(e);
                    steps.add("identify", "highlight",
                              pick(problem, "أقل قوة مشتركة للمتغير " + v + " هي " + power,
                                   "The least common power of " + v + " is " + power),
                              T, power, {}, {}, letter_marks(v, T, 1), T);
                } else {
                    // The Arabic wording depends on the number of terms: a dual for two, a phrase
                    // with the number for three, a plain plural beyond.
                    const QString where = tables.size() == 2 ? QStringLiteral("الحدين")
                                          : tables.size() == 3 ? QStringLiteral("الحدود الثلاثة")
                                                               : QStringLiteral("الحدود");
                    steps.add("identify", "highlight",
                              pick(problem, "المتغير " + v + " موجود في " + where,
                                   "The variable " + v + " is present in both terms"),
                              T, v, {}, {}, letter_marks(v, T, 1), T);
                }
            }
        } else if (shared.size() == 1) {
            const QString& v = shared.first();
            steps.add("identify", "highlight",
                      pick(problem, "المتغير المشترك هو " + v, "The common variable is " + v), T, v,
                      {}, {}, letter_marks(v, T, 1), T);
        } else if (shared.size() == 2) {
            const QString &u = shared[0], &w = shared[1];
            steps.add("identify", "highlight",
                      pick(problem, "المتغيران المشتركان هما " + u + " و " + w,
                           "The common variables are " + u + " and " + w),
                      T, u + "·" + w, {}, {}, letter_marks(u, T, 1) + letter_marks(w, T, 2), T);
        } else {
            const QString names = shared.join(QStringLiteral("، "));
            QStringList marks;
            // Colour groups start at 1 and go up by one per variable, since group 0 is used for
            // the coefficients.
            for (int i = 0; i < shared.size(); ++i) marks << letter_marks(shared[i], T, i + 1);
            steps.add("identify", "highlight",
                      pick(problem, "المتغيرات المشتركة هي: " + names,
                           "The common variables are: " + names),
                      T, names, {}, {}, marks, T);
        }
    }

    for (const QString& v : missing) {
        // Looks for the first term without v, counting from 1 as the ordinals do. For 4x²y and 6x,
        // y is in the first term, so the loop stops at 2. Later terms that also lack v are not
        // named.
        int lacking = 1;
        while (lacking <= tables.size() && tables[lacking - 1].powers.contains(v)) ++lacking;
        steps.add("identify", "highlight",
                  pick(problem, "أما " + v + " فليس موجودًا في الحد " + ordinal_ar(lacking),
                       "While " + v + " is not present in the " + ordinal_en(lacking) + " term"),
                  T, v, {}, {}, letter_marks(v, T, 6), T);
    }
    // Comes after the notes on missing variables, so it sums them up; it also covers lists of bare
    // numbers, where neither list has an entry.
    if (shared.isEmpty()) {
        steps.add("identify", "highlight",
                  pick(problem, "ولا يوجد متغير مشترك", "There is no common variable"), T);
    }
    steps.add("result", "final_answer",
              pick(problem, "إِذَنْ العامل المشترك الأعلى = ", "So the greatest common factor = ") + G,
              {}, G);

    Solution solution = solved_solution(problem, QStringLiteral("algebra"), steps, G);
    solution.sub_type = GCF;
    // The factor is divided out of every term, and what is left has nothing more in common.
    const auto holds = divides_all_and_leaves_nothing_common(parsed, common.product());
    // The first text needs a definite false; a check that could not decide takes the other branch.
    // checks::apply is handed the optional itself, so the three outcomes stay distinct there.
    solution.verification =
        holds && !*holds
            ? pick(problem, G + " ليس العامل المشترك الأعلى للحدود",
                   G + " is not the greatest common factor of the terms")
            : pick(problem, "✓ " + G + " يقسم كل حد، ولا عامل مشترك بين نواتج القسمة",
                   "✓ " + G + " divides every term and leaves no common factor");
    solution.verification_ok = true;
    checks::apply(solution, holds, QStringLiteral("highest common factor"));
    return solution;
}

}  // namespace qirvano::solver
