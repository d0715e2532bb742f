// Lesson-style linear equation steps: every inverse operation is written out on both sides,
// then the side with the unknown is simplified, then the other side is evaluated.
#include <QRegularExpression>

#include "solver/equations.h"

namespace qirvano::solver {

using sym::Sym;

namespace {

// Fractions are shown with "÷" so the pupil sees the division the lesson talks about.
QString display(const Sym& e, const Sym& unknown) {
    // Dividing by the unknown tests for a single linear term: if the unknown is gone from the
    // quotient, the quotient is its coefficient. For 2*x/3 that is 2/3, shown as "2 × x ÷ 3"; x/3
    // has numerator "1" and shows as "x ÷ 3". Whole-number coefficients and sums fall through to
    // the lines below.
    const Sym k = sym::simplify(sym::div(e, unknown));
    if (!sym::has(k, unknown)) {
        if (auto q = sym::as_rational(k); q && q->get_den() != 1) {
            const QString p = QString::fromStdString(q->get_num().get_str());
            const QString d = QString::fromStdString(q->get_den().get_str());
            const QString x = sym::str(unknown);
            return p == u"1" ? x + " ÷ " + d : p + " × " + x + " ÷ " + d;
        }
    }
    // A bare fraction gets the same sign, so 7/2 reads "7 ÷ 2". A sum is not rational, so it is
    // printed by sym::str with the engine's own notation, fractions included.
    if (auto q = sym::as_rational(e); q && q->get_den() != 1) {
        return QString::fromStdString(q->get_num().get_str()) + " ÷ " +
               QString::fromStdString(q->get_den().get_str());
    }
    return sym::str(e);
}

// One inverse operation with its operand already worked into both phrases. The word also becomes
// the step's operation name and the start of its animation name.
struct Operation {
    QString word;  // add, subtract, multiply, divide
    QString sign;
    QString ar;
    QString en;
};

// Any word other than the first three is taken as a division, so callers must pass one of the four
// exact words.
Operation operation(const QString& word, const QString& v) {
    if (word == u"add") return {word, "+", "نجمع " + v, "add " + v};
    if (word == u"subtract") return {word, "-", "نطرح " + v, "subtract " + v};
    if (word == u"multiply") return {word, "×", "نضرب في " + v, "multiply by " + v};
    return {word, "÷", "نقسم على " + v, "divide by " + v};
}

QString capitalised(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// "3*(x+2)" as the pupil reads it: "3 × (x+2)"; "3*x" as "3x".
QString readable(QString side) {
    side = side.trimmed();
    // Powers must be replaced before single stars, or the last replacement would turn "x**2" into
    // two multiplication signs.
    side.replace(QStringLiteral("**"), QStringLiteral("^"));
    // A star vanishes only between a digit and a Latin letter. In "3*(x+2)" it stays and becomes "
    // × " below.
    static const QRegularExpression digit_letter(QStringLiteral("(\\d)\\*([A-Za-z])"));
    side.replace(digit_letter, QStringLiteral("\\1\\2"));
    side.replace(QStringLiteral("*"), QStringLiteral(" × "));
    return side;
}

// outer*(inside) written term by term: "3 × x + 3 × 2".
QString distributed(const QString& side) {
    // The match needs bracket-free text, a star and one bracket without nesting, with nothing
    // after it. "3*(x+2)+1" or "(x+2)*3" does not match and is only made readable.
    static const QRegularExpression whole(QStringLiteral("^([^()]+)\\*\\(([^()]*)\\)$"));
    const auto m = whole.match(side.trimmed());
    if (!m.hasMatch()) return readable(side);
    const QString outer = readable(m.captured(1));
    // Each match is an optional sign and the text up to the next sign, so "x-2" yields "x" and
    // then "-2".
    static const QRegularExpression term(QStringLiteral("([+-]?)([^+-]+)"));
    QString out;
    auto it = term.globalMatch(m.captured(2));
    bool first = true;
    while (it.hasNext()) {
        const auto t = it.next();
        const QString sign = t.captured(1);
        const QString body = outer + " × " + readable(t.captured(2));
        if (first) {
            // The first term shows only a minus, while later ones carry a spaced sign of either
            // kind: "3*(x-2)" becomes "3 × x - 3 × 2".
            out += (sign == u"-" ? "-" : "") + body;
        } else {
            out += (sign == u"-" ? " - " : " + ") + body;
        }
        first = false;
    }
    return out;
}

// Writes the steps of one equation into the caller's list, which must outlive the writer because
// it is held by reference. The caller owns the two sides: each move takes them by reference and
// leaves them as they stand after its last step. A move writes three steps in order: the operation
// on both sides, the simplified left side, and the evaluated right side.
class LessonWriter {
public:
    LessonWriter(const Problem& problem, const Sym& unknown, const Sym& value, StepList& steps)
        : unknown_(unknown),
          value_(value),
          steps_(steps),
          x_(sym::str(unknown)),
          ar_(is_arabic(problem)) {}

    QString eq(const Sym& l, const Sym& r) const { return show(l) + " = " + show(r); }
    QString show(const Sym& e) const { return display(e, unknown_); }

    // A term added on one side is removed by its inverse.
    void move_term(Sym& L, Sym& R, const Sym& t) {
        // The direction is read from the printed sign of the negation. For t = 3 the negation
        // prints with a minus, so 3 is subtracted; for t = -3 the negation is 3, so 3 is added.
        const Sym negation = sym::simplify(sym::neg(t));
        const bool subtract = sym::str(negation).startsWith(u'-');
        const Sym v = subtract ? t : negation;
        const Operation op = operation(subtract ? "subtract" : "add", sym::str(v));
        // Both wordings come down to subtracting t, since adding its negation is the same thing.
        // The sides therefore need no case of their own.
        const Sym L2 = sym::simplify(sym::sub(L, t));
        const Sym R2 = sym::simplify(sym::sub(R, t));
        apply(L, R, L2, R2, op, v, sym::str(t),
              ar_ ? "نُبسّط الطرف الذي فيه " + x_ + "، فتتحول المعادلة إلى "
                  : "Simplify the side containing " + x_ + ".");
    }

    // Needs a non-zero c, since both branches divide by it. A fractional coefficient is cleared by
    // its reciprocal: c = 2/3 gives v = 3/2, and c = 1/3 gives "multiply by 3". Whole numbers and
    // coefficients that are not rational are divided out.
    void move_coefficient(Sym& L, Sym& R, const Sym& c) {
        const auto q = sym::as_rational(c);
        if (q && q->get_den() != 1) {
            const Sym v = sym::simplify(sym::div(sym::integer(1), c));
            apply(L, R, sym::simplify(sym::mul(L, v)), sym::simplify(sym::mul(R, v)),
                  operation("multiply", sym::str(v)), v, sym::str(v),
                  ar_ ? "نُبسّط الطرف الأيمن، فتُلغى القسمة ويصبح " + x_ + " وحده."
                      : "Simplify the left side so that " + x_ + " stands alone.");
        } else {
            apply(L, R, sym::simplify(sym::div(L, c)), sym::simplify(sym::div(R, c)),
                  operation("divide", sym::str(c)), c, sym::str(c),
                  ar_ ? "نُبسّط الطرف الأيمن، فتُقسم المعاملات ويبقى " + x_ + " وحده."
                      : "Simplify the left side so that " + x_ + " stands alone.");
        }
    }

    void calculation(const Sym& L, const Sym& R, const QString& before) {
        const QString after = eq(L, R);
        // Takes the text after the last " = ", which is the right side still waiting to be
        // evaluated. The 3 is the length of that separator, so the text passed in must contain it.
        const QString s = before.mid(before.lastIndexOf(QStringLiteral(" = ")) + 3);
        // The step counts as the answer only when the left side is the bare unknown and the right
        // side equals the value solved beforehand; otherwise it is an intermediate calculation.
        const bool final = sym::equal(L, unknown_) && sym::equal(R, value_);
        QString explanation;
        if (!ar_) {
            explanation = "Evaluate the remaining side to obtain " + after + ".";
        } else if (final) {
            explanation =
                "نحسب " + s + " فنحصل على " + sym::str(R) + "؛ إذن حل المعادلة هو: " + after + ".";
        } else {
            explanation = "نحسب " + s + " ونبسطه، فتتحول المعادلة إلى " + after + ".";
        }
        steps_.add(final ? "result" : "calculate", final ? "final_answer" : "calculate",
                   explanation, before, after);
    }

private:
    void apply(Sym& L, Sym& R, const Sym& L2, const Sym& R2, const Operation& op, const Sym& v,
               const QString& simplify_highlight, const QString& simplify_text) {
        const QString vs = sym::str(v);
        const QString written_v = show(v);
        const QString WL = show(L) + " " + op.sign + " " + written_v;
        const QString WR = show(R) + " " + op.sign + " " + written_v;
        const QString I = WL + " = " + WR;
        const QString P = show(L2) + " = " + WR;
        steps_.add(op.word, op.word + "_both_sides",
                   ar_ ? op.ar + " من الطرفين." : capitalised(op.en) + " on both sides.", eq(L, R),
                   I, vs, I, {vs});
        const bool term_move = op.word == u"add" || op.word == u"subtract";
        // The Arabic text for a term move ends in the middle of a sentence and needs P to complete
        // it. The coefficient texts are whole sentences already.
        const QString explanation = (ar_ && term_move) ? simplify_text + P + "." : simplify_text;
        steps_.add("simplify", "simplify", explanation, I, P, vs, {},
                   {term_move ? simplify_highlight : vs});
        L = L2;
        R = R2;
        calculation(L, R, P);
    }

    Sym unknown_;
    Sym value_;
    StepList& steps_;
    QString x_;
    bool ar_;
};

}  // namespace

// The value is the solution found beforehand; it steers no move and only lets the writer recognise
// the final step. The sides are first expanded, then constants leave the left, unknown terms leave
// the right, and the coefficient goes last.
StepList basic_linear_equation_steps(const Problem& problem, const Sym& lhs, const Sym& rhs,
                                     const Sym& unknown, const Sym& value) {
    StepList steps;
    LessonWriter writer(problem, unknown, value, steps);
    const QString& expression = problem.expression;
    const qsizetype eq_at = expression.indexOf(u'=');
    if (problem.sub_type == u"multi_step_equations" && eq_at >= 0) {
        const QString left = expression.left(eq_at);
        const QString right = expression.mid(eq_at + 1);
        // The expansion step is worded from the typed text, so the pupil sees the bracket as
        // entered; the parsed sides supply only the result.
        if (left.contains(u'(') || right.contains(u'(')) {
            const QString readable_left = readable(left);
            const QString before = readable_left + " = " + readable(right);
            const QString between = distributed(left) + " = " + distributed(right);
            const QString after = sym::str(sym::expand(lhs)) + " = " + sym::str(sym::expand(rhs));
            // The highlighted multiplier is what stands before the first "×" on the left: "3 ×
            // (x+2)" gives "3". Without that sign the whole left side is used.
            const qsizetype times = readable_left.indexOf(u'×');
            const QString multiplier =
                (times >= 0 ? readable_left.left(times) : readable_left).trimmed();
            steps.add("expand", "expand",
                      is_arabic(problem)
                          ? QStringLiteral("نفك القوس أولاً: نضرب العدد خارج القوس في كل حد بداخله.")
                          : QStringLiteral("First expand the bracket."),
                      before, after, {}, between, {multiplier + "@0"}, before);
        }
    }

    Sym L = sym::expand(lhs);
    Sym R = sym::expand(rhs);
    // Each move removes one term for good; the bound only guards against a layer that
    // would not cancel a term it was asked to take away.
    for (int guard = 0; guard < 32; ++guard) {
        std::optional<Sym> constant;
        for (const Sym& t : sym::terms(L)) {
            // Terms in other symbols count as constants here. Zero must be skipped, or a left side
            // reduced to 0 would be moved again on each pass. In 5 = 2*x+1, moving 5 leaves 0 =
            // 2*x-4 and ends this loop; the next loop gives -2*x = -4, and dividing by -2 gives x
            // = 2.
            if (!sym::has(t, unknown) && !sym::is_zero(t)) {
                constant = t;
                break;
            }
        }
        if (!constant) break;
        // The move rewrites both sides, so the terms are read afresh on the next pass instead of
        // continuing the old scan.
        writer.move_term(L, R, *constant);
    }
    for (int guard = 0; guard < 32; ++guard) {
        std::optional<Sym> unknown_term;
        for (const Sym& t : sym::terms(R)) {
            if (sym::has(t, unknown)) {
                unknown_term = t;
                break;
            }
        }
        if (!unknown_term) break;
        writer.move_term(L, R, *unknown_term);
    }
    const Sym c = sym::coeff(sym::expand(L), unknown);
    if (!sym::is_one(c)) {
        writer.move_coefficient(L, R, c);
    } else if (steps.size() == 0) {
        writer.calculation(L, R, writer.eq(L, R));
    }
    return steps;
}

}  // namespace qirvano::solver
