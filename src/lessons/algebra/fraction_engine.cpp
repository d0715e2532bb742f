// Explaining and computing a row of fractions, or checking and solving a fraction equation.
#include "lessons/algebra/fraction_engine.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/algebra/algebra_maths.h"
#include "lessons/algebra/lesson_notation.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"
#include "utils/arabic_display.h"
#include "utils/arabic_speech.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

using math::Expr;

namespace {

constexpr const char* LETTER_COLOR = "#FFD54F";
constexpr const char* FALSE_COLOR = "#FF5252";

// The symbol is built on the first call and then shared. Keeping it inside the function avoids
// constructing an engine object during static start-up, when other translation units may not be
// initialised yet.
const Expr& pi_mark() {
    static const Expr mark = Expr::symbol(QStringLiteral("π"));
    return mark;
}

// A typed text read as a value. "pi" (what the π key types) and "π" are the number π: the
// robust reader alone would take "pi" as the product of the letters p and i. Size is checked
// where the value is simplified, so an oversized term is told apart from an unreadable one.
Expr read_value(const QString& text) {
    QString s = text;
    // Both spellings are merged into one sign before parsing, so "2pi" and "2π" reach the parser
    // as the same text.
    s.replace(QStringLiteral("pi"), QStringLiteral("π"));
    // The parser yields a letter named π, and the substitution turns that letter into the
    // constant. Without it, equation_route would find π among the free symbols and could pick it
    // as the unknown to solve for.
    Expr e = math::subs(math::parse_expr_robust(s), pi_mark(), Expr::pi());
    require_finite(e);
    return e;
}

// Three forms of a value are kept apart: printed text is what the engine can read back, display
// text is for the eye, and speech text is for the narration. Text that is parsed again must come
// from the printed form.
QString printed(const Expr& e) { return math::to_str(e); }
QString display(const Expr& e) { return arabic_display::to_arabic_math(printed(e)); }
QString speech(const QString& text) { return arabic_speech::math_to_arabic_speech(text); }

// The text goes into the mark-up unchanged. Callers escape plain text first, while ready mark-up
// such as an equation's HTML is passed as it is, and escaping here would show its tags as
// characters.
QString bold(const char* colour, const QString& text) {
    return QStringLiteral("<b style='color:") + QLatin1String(colour) + QStringLiteral("'>") +
           text + QStringLiteral("</b>");
}

// One term after reading. Once read_terms accepts it, a present denominator has passed the zero
// test, and its display text is filled in; for a single term that text stays empty. Both display
// texts are unescaped.
struct ReadTerm {
    Expr numerator;
    std::optional<Expr> denominator;  // none for a single term
    QString numerator_display;
    QString denominator_display;
    bool single() const { return !denominator.has_value(); }
};

// The algebra syntax of an operator symbol.
QString op_syntax(const QString& op) {
    if (op == u"×") return QStringLiteral("*");
    if (op == u"÷") return QStringLiteral("/");
    // The keyboard hyphen and the typographic minus U+2212 both count as subtraction, so an
    // operator may arrive in either form.
    if (op == u"-" || op == QString(QChar(0x2212))) return QStringLiteral("-");
    if (op == u"=") return QStringLiteral("=");
    // An unrecognised symbol falls through to addition, the same default that compute_fraction
    // uses for a missing operator.
    return QStringLiteral("+");
}

// A single term is escaped here, but a fraction is not, because fraction_html escapes both of its
// arguments and a second pass would garble signs such as "<".
QString term_html(const ReadTerm& t) {
    return t.single() ? bold(NUM_COLOR, text::html_escape(t.numerator_display))
                      : fraction_html(t.numerator_display, t.denominator_display);
}

// The terms of one side, each after the first behind its operator.
QString terms_html(const QList<ReadTerm>& terms, const QStringList& ops) {
    // The operator list must hold at least one entry fewer than there are terms, since term i
    // looks up ops[i - 1] without a bounds check. compute_fraction and the slices in
    // equation_route provide this.
    QStringList parts;
    for (int i = 0; i < terms.size(); ++i) {
        if (i == 0)
            parts << term_html(terms[i]);
        else
            parts << bold(OP_COLOR, text::html_escape(ops[i - 1])) + u' ' + term_html(terms[i]);
    }
    return parts.join(u' ');
}

// The text the engine reads a run of terms back from; ops[i - 1] stands before term i.
QString expression_text(const QList<ReadTerm>& terms, const QStringList& ops) {
    QStringList parts;
    for (int i = 0; i < terms.size(); ++i) {
        const ReadTerm& t = terms[i];
        const QString n = printed(t.numerator);
        // Every term gets its own brackets so that neighbouring operators cannot reach inside it.
        // For 1/2 ÷ 3/4 the text is "((1)/(2)) / ((3)/(4))", which is 2/3; without the outer
        // brackets, 1/2/3/4 would be 1/24. A negative term is covered too: 3 minus -2 becomes "(3)
        // - (-2)".
        const QString bracketed =
            t.single() ? "(" + n + ")" : "((" + n + ")/(" + printed(*t.denominator) + "))";
        parts << (i == 0 ? bracketed : op_syntax(ops[i - 1]) + u' ' + bracketed);
    }
    return parts.join(u' ');
}

// Reads every term in order; the first failure gives its message.
std::optional<QString> read_terms(const QList<FractionTerm>& typed, QList<ReadTerm>& out) {
    for (int i = 0; i < typed.size(); ++i) {
        // Messages count terms from 1, while the lists count from 0.
        const QString number = QString::number(i + 1);
        // Both cells are checked as typed, before normalising or parsing. A forbidden text in the
        // denominator is therefore reported ahead of an empty numerator in the same term.
        for (const QString& cell : {typed[i].numerator, typed[i].denominator})
            if (const QString problem = typed_text_problem(
                    cell, {QStringLiteral("x"), QStringLiteral("pi"), QStringLiteral("sqrt")},
                    QStringLiteral("اكتب المتغير بالحرف س أو ص، لا بالحروف اللاتينية (الحد ") +
                        number + QStringLiteral(")."));
                !problem.isEmpty())
                return problem;
        const QString num_text = normalise_fraction_text(typed[i].numerator);
        const QString den_text = normalise_fraction_text(typed[i].denominator);
        // Only the numerator is compulsory. An empty denominator is not an error, it makes the
        // term a single one.
        if (num_text.isEmpty()) return QStringLiteral("الرجاء كتابة الحد ") + number;
        ReadTerm t;
        try {
            t.numerator = read_value(num_text);
        } catch (const ValueError&) {
            // The parser's exception ends here and becomes a message naming the term, so the
            // caller deals with one kind of failure only.
            return QStringLiteral("تعذر تحليل الحد ") + number +
                   QStringLiteral(" — تأكد من الصيغة");
        }
        t.numerator_display = display(t.numerator);
        // When this block is skipped the optional stays empty, and that is what single() tests
        // later on.
        if (!den_text.isEmpty()) {
            try {
                t.denominator = read_value(den_text);
            } catch (const ValueError&) {
                return QStringLiteral("تعذر تحليل مقام الحد ") + number;
            }
            // A zero denominator parses without trouble, so it needs its own test and its own
            // message. It has to be refused here, before expression_text writes the value behind a
            // division sign.
            if (t.denominator->is_zero()) return QStringLiteral("لا يجوز أن يكون المقام صفرًا");
            t.denominator_display = display(*t.denominator);
        }
        // Terms accepted before a failure stay in the output list, so the list may be used only
        // when no message is returned.
        out << t;
    }
    // An empty optional means success: all terms have been read, in the order typed.
    return std::nullopt;
}

// The result texts are left empty, and ok() turns false because of the message. The steps passed
// in are kept, so the explanation can still be shown up to the point of failure.
FractionResult failed(QList<FractionStep> steps, const QString& error) {
    FractionResult r;
    r.steps = std::move(steps);
    r.error = error;
    return r;
}

// Needs at least one term and exactly one operator fewer than terms. The steps follow the phases
// in order, but a phase may repeat or be absent: three fractions give 1, 2, 3, 4, 4, 4, 5, 6,
// while one single term gives 1, 5, 6.
FractionResult expression_route(const QList<ReadTerm>& terms, const QStringList& ops) {
    QList<FractionStep> steps;
    const ReadTerm& first = terms.front();
    // Narration is made from the printed form, not from the display form, which has already been
    // converted for reading on screen.
    auto say = [](const Expr& e) { return speech(printed(e)); };
    // A single term has no bar and no denominator to explain, so phases 2 and 3 are left out for
    // it.
    if (first.single()) {
        steps << FractionStep{1,
                              QStringLiteral("الحد الأول: ") +
                                  bold(NUM_COLOR, text::html_escape(first.numerator_display)),
                              QStringLiteral("الحد الأول هو ") + say(first.numerator)};
    } else {
        steps << FractionStep{1,
                              QStringLiteral("نكتب بسط الكسر الأول: ") +
                                  bold(NUM_COLOR, text::html_escape(first.numerator_display)),
                              QStringLiteral("بسط الكسر الأول هو ") + say(first.numerator)}
              << FractionStep{2, QStringLiteral("نرسم خط الكسر الذي يفصل البسط عن المقام"),
                              QStringLiteral("نرسم خط الكسر")}
              << FractionStep{3,
                              QStringLiteral("نكتب المقام: ") +
                                  bold(DEN_COLOR, text::html_escape(first.denominator_display)),
                              QStringLiteral("والمقام هو ") + say(*first.denominator)}
              << FractionStep{
                     4, QStringLiteral("العدد العلوي هو <b>البسط</b> والسفلي هو <b>المقام</b>"),
                     QStringLiteral("العدد العلوي هو البسط والسفلي هو المقام")};
    }
    // Each further term takes one step, whatever its kind. The operator before it is ops[i - 1],
    // the same pairing that expression_text uses, so the explanation and the calculation cannot
    // drift apart.
    for (int i = 1; i < terms.size(); ++i) {
        const ReadTerm& t = terms[i];
        const QString& op = ops[i - 1];
        QString explanation =
            QStringLiteral("نضع الإشارة ") + bold(OP_COLOR, text::html_escape(op));
        QString voice = QStringLiteral("ثم نضع إشارة ") + speech(op);
        if (t.single()) {
            explanation += QStringLiteral(" ثم الحد التالي: ") +
                           bold(NUM_COLOR, text::html_escape(t.numerator_display));
            voice += QStringLiteral(" ثم الحد ") + say(t.numerator);
        } else {
            explanation += QStringLiteral(" ثم الكسر: ") + term_html(t);
            voice += QStringLiteral(" ثم الكسر بسطه ") + say(t.numerator) +
                     QStringLiteral(" ومقامه ") + say(*t.denominator);
        }
        steps << FractionStep{4, explanation, voice};
    }
    // Added before the calculation is tried, so a failure below still returns the explanation up
    // to this phase.
    steps << FractionStep{5, QStringLiteral("نوحّد المقامات ونُجري العمليات بين الكسور"),
                          QStringLiteral("نوحد المقامات ونجري العمليات بين الكسور")};

    Expr value;
    try {
        // The whole row is written out and parsed as one expression, so the parser's precedence
        // decides the order of operations. For 1/2 + 1/3 × 6 the product comes first and gives
        // 5/2; working through the terms from left to right would give 5.
        value = lesson_simplify(read_value(expression_text(terms, ops)));
    } catch (const ValueError&) {
        return failed(steps, QStringLiteral("تعذر تبسيط التعبير"));
    }
    Expr numerator, denominator;
    try {
        std::tie(numerator, denominator) = lesson_numer_denom(value);
    } catch (const ValueError&) {
        // Without one common denominator a number is still an exact fraction, and anything
        // else stands over 1.
        if (value.is_rational()) {
            // For a rational value the stored parts are used directly: 5/6 gives 5 and 6, and an
            // integer gives itself over 1, which is then shown as whole.
            numerator = Expr::integer(mpz_class(value.rational_value().get_num()));
            denominator = Expr::integer(mpz_class(value.rational_value().get_den()));
        } else {
            numerator = value;
            denominator = Expr(1);
        }
    }
    const QString num_display = display(numerator);
    // The denominator is compared through its printed text. When it is 1 the second result stays
    // empty, which tells the receiver to show no fraction bar. For 1/2 + 1/3 the two parts are 5
    // and 6; for 1/2 + 1/2 only the numerator 1 is shown.
    const bool whole = printed(denominator) == u"1";
    const QString den_display = whole ? QString() : display(denominator);
    if (!whole) {
        steps << FractionStep{6,
                              QStringLiteral("الناتج: ") + fraction_html(num_display, den_display),
                              QStringLiteral("إذن الناتج هو ") + say(numerator) +
                                  QStringLiteral(" على ") + say(denominator)};
    } else {
        steps << FractionStep{
            6, QStringLiteral("الناتج: ") + bold(RESULT_COLOR, text::html_escape(num_display)),
            QStringLiteral("إذن الناتج هو ") + say(numerator)};
    }
    FractionResult r;
    r.steps = steps;
    // Both results are plain display text, so whoever puts them into HTML has to escape them or
    // pass them to fraction_html.
    r.first = num_display;
    r.second = den_display;
    return r;
}

// The solution's mark-up: a rational number stacked as a fraction (an integer over 1),
// anything else as its display.
QString solution_html(const Expr& solution) {
    if (solution.is_rational()) {
        const mpq_class& q = solution.rational_value();
        // The sign stays with the numerator, because GMP keeps the denominator of a canonical
        // fraction positive: -3/2 shows as -3 over 2.
        return fraction_html(display(Expr::integer(mpz_class(q.get_num()))),
                             display(Expr::integer(mpz_class(q.get_den()))));
    }
    return bold(RESULT_COLOR, text::html_escape(display(solution)));
}

// Requires an "=" among the operators; compute_fraction checks this before calling. The phases
// start at 5, because the terms are not introduced one by one here.
FractionResult equation_route(const QList<ReadTerm>& terms, const QStringList& ops) {
    // The operator at this index separates the sides and belongs to neither. With operators +, =,
    // - the split is 1: terms 0 and 1 with "+" go left, terms 2 and 3 with "-" go right. Neither
    // side can be empty, as an operator stands between two terms.
    const int split = static_cast<int>(ops.indexOf(QStringLiteral("=")));
    const QList<ReadTerm> left_terms = terms.mid(0, split + 1);
    const QStringList left_ops = ops.mid(0, split);
    const QList<ReadTerm> right_terms = terms.mid(split + 1);
    const QStringList right_ops = ops.mid(split + 1);
    const QString equation_html =
        terms_html(left_terms, left_ops) + " = " + terms_html(right_terms, right_ops);
    const QString left_text = expression_text(left_terms, left_ops);
    const QString right_text = expression_text(right_terms, right_ops);

    Expr left, right;
    try {
        // The sides are simplified separately and not brought together, so the first line shown
        // still has the shape of the typed equation.
        left = lesson_simplify(read_value(left_text));
        right = lesson_simplify(read_value(right_text));
    } catch (const ValueError&) {
        return failed({}, QStringLiteral("تعذر تحليل المعادلة"));
    }
    const QString equation_line = display(left) + " = " + display(right);
    const QString spoken_sides = left_text + " = " + right_text;

    // Collects the letters of both sides without repeats. Simplified sides are searched, so a
    // letter that cancelled out within its side no longer counts.
    math::ExprList letters = math::free_symbols(left);
    for (const Expr& s : math::free_symbols(right))
        if (std::find(letters.begin(), letters.end(), s) == letters.end()) letters.push_back(s);
    // Sorting by name makes the choice of unknown independent of where the letters stand: between
    // x and y, x is solved for even if y was typed first.
    std::sort(letters.begin(), letters.end(),
              [](const Expr& a, const Expr& b) { return a.name() < b.name(); });

    QList<FractionStep> steps;
    steps << FractionStep{
        5, QStringLiteral("نبسّط طرفي المعادلة: ") + bold(RESULT_COLOR, equation_html),
        speech(QStringLiteral("نبسط طرفي المعادلة: ") + spoken_sides)};
    bool sides_equal = false;
    try {
        // Testing the difference finds sides that are equal but written differently, such as 2(x +
        // 1) and 2x + 2, where comparing the two forms directly could miss it.
        sides_equal = lesson_simplify(left - right).is_zero();
    } catch (const ValueError&) {
        return failed(steps, QStringLiteral("تعذر تحليل المعادلة"));
    }

    FractionResult r;
    // Nothing is left to solve if no letter remains or if the sides agree for every value. Past
    // this block there is at least one letter and the sides differ, which letters.front() below
    // depends on.
    if (letters.empty() || sides_equal) {
        const QString true_mark = bold(RESULT_COLOR, QStringLiteral("المعادلة صحيحة ✓"));
        if (sides_equal) {
            // The identity of an equation with letters shows its simplified sides; a true
            // numeric equation shows them as typed.
            steps << FractionStep{
                6, true_mark + " — " + (letters.empty() ? equation_html : equation_line),
                speech(QStringLiteral("المعادلة صحيحة: ") + spoken_sides)};
        } else {
            steps << FractionStep{
                6,
                bold(FALSE_COLOR, QStringLiteral("المعادلة غير صحيحة ✗")) + " — " + equation_html,
                speech(QStringLiteral("المعادلة غير صحيحة: ") + left_text + " ≠ " + right_text)};
        }
        r.steps = steps;
        // A false numeric equation is an answer, not a failure. The error text stays empty and
        // ok() is true, and the verdict itself stands only in the steps.
        r.first = equation_line;
        return r;
    }

    const Expr letter = letters.front();
    const QString letter_display = arabic_display::to_arabic_math(letter.name());
    // This step is written before solving starts, so it also appears when no solution is found.
    steps << FractionStep{
        5,
        QStringLiteral("نعزل المتغير ") + bold(LETTER_COLOR, letter_display) +
            QStringLiteral(" بضرب طرفي المعادلة في المقام / بالقسمة على معامل المتغير"),
        speech(QStringLiteral("نعزل المتغير ") + letter_display +
               QStringLiteral(" بضرب طرفي المعادلة في المقام"))};

    math::ExprList roots;
    try {
        // Other letters are treated as known quantities, so a solution may contain them: x + y = 3
        // gives x as 3 - y.
        roots = lesson_solve(Expr::eq(left, right), letter);
        for (Expr& root : roots) root = lesson_simplify(root);
    } catch (const ValueError&) {
        // A failure on one root discards all of them, because a partial list would pass for the
        // complete solution. No solution and a failed solve then share the message below.
        roots.clear();
    }
    if (roots.empty()) return failed(steps, QStringLiteral("لا يوجد حل للمعادلة أو تعذر إيجاده"));

    if (roots.size() == 1) {
        const Expr& root = roots.front();
        steps << FractionStep{6,
                              QStringLiteral("إذن قيمة ") + bold(LETTER_COLOR, letter_display) +
                                  " = " + solution_html(root),
                              speech(QStringLiteral("إذن قيمة ") + letter_display +
                                     QStringLiteral(" تساوي ") + printed(root))};
        try {
            // The root is put back into both simplified sides. For 2x = 6 the root 3 gives 6 and
            // 6, and the confirming step is added. If the two results do not match in form, the
            // step is omitted and the solution is still returned.
            const Expr l = lesson_simplify(math::subs(left, letter, root));
            const Expr rr = lesson_simplify(math::subs(right, letter, root));
            if (l.equals(rr))
                steps << FractionStep{6, QStringLiteral("التحقق: بالتعويض تكون المعادلة صحيحة ✓"),
                                      QStringLiteral("التحقق: بالتعويض تكون المعادلة صحيحة")};
        } catch (const ValueError&) {
            // A check that cannot be made is left out; the solution stands.
        }
        r.steps = steps;
        r.first = letter_display + " = " + display(root);
        return r;
    }
    // Several roots are listed in the order left by the solver, and no substitution check is made
    // for them.
    QStringList shown;
    for (const Expr& root : roots) shown << display(root);
    const QString list = shown.join(QStringLiteral(" ، "));
    steps << FractionStep{
        6,
        QStringLiteral("قيم ") + bold(LETTER_COLOR, letter_display) + QStringLiteral(" هي: ") +
            bold(RESULT_COLOR, text::html_escape(list)),
        speech(QStringLiteral("قيم ") + letter_display + QStringLiteral(" هي ") + list)};
    // The list is escaped only inside the step's mark-up. The result line carries it as plain
    // text, like the single solution above.
    r.steps = steps;
    r.first = letter_display + " = " + list;
    return r;
}

}  // namespace

QString normalise_fraction_text(const QString& text) {
    QString s = math_text::western_number_text(text);
    // The comma is unified here, so the parser meets one separator whichever keyboard was used.
    s.replace(QChar(0x060C), u',');
    // "1e3" is one number, never 1 times a letter e (one too large is refused before).
    return expanded_numbers(s.trimmed());
}

// Takes plain text for both parts and escapes it here, so callers must pass neither mark-up nor
// text that is already escaped.
QString fraction_html(const QString& numerator, const QString& denominator) {
    return QStringLiteral("<sup style='color:") + QLatin1String(NUM_COLOR) + QStringLiteral("'>") +
           text::html_escape(numerator) + QStringLiteral("</sup><span style='color:") +
           QLatin1String(BAR_COLOR) +
           QStringLiteral(";font-weight:700'>/</span><sub style='color:") +
           QLatin1String(DEN_COLOR) + QStringLiteral("'>") + text::html_escape(denominator) +
           QStringLiteral("</sub>");
}

FractionResult compute_fraction(const QList<FractionTerm>& typed, const QStringList& given_ops) {
    // This test has to come first. With no terms the count below would be -1, which mid() takes as
    // "everything to the end", and expression_route would have no front term.
    if (typed.isEmpty()) return failed({}, QStringLiteral("الرجاء كتابة الحد 1"));
    // Fits the operators to the gaps between terms: extras are cut off and gaps filled with "+".
    // Three terms with only "×" given become "×", "+"; one term keeps none. Both routes index the
    // list without checks and rely on this.
    QStringList ops = given_ops.mid(0, typed.size() - 1);
    while (ops.size() < typed.size() - 1) ops << QStringLiteral("+");

    QList<ReadTerm> terms;
    if (const auto error = read_terms(typed, terms)) return failed({}, *error);
    // Dividing by a term whose value is zero would leave an infinity, not a result.
    for (int i = 0; i < ops.size(); ++i)
        if (op_syntax(ops[i]) == u"/" && terms[i + 1].numerator.is_zero())
            return failed({}, QStringLiteral("لا يجوز أن يكون المقام صفرًا"));

    // One "=" anywhere turns the whole row into an equation.
    if (ops.contains(QStringLiteral("="))) return equation_route(terms, ops);
    return expression_route(terms, ops);
}

}  // namespace qirvano::algebra
