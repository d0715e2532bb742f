// Recognising and applying the laws of exponents.
#include "lessons/algebra/exponent_solver.h"

#include <gmpxx.h>

#include <QRegularExpression>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/algebra/algebra_maths.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/lesson_notation.h"
#include "math_engine/printer.h"
#include "utils/arabic_speech.h"

namespace qirvano::algebra {

namespace {

// Matches an exponent question against six laws and builds the cards and narration that explain
// it. solve_exponent_question checks the typed text, normalises it to Latin letters and "^", and
// lets recognise fill in the law, the worked line and the explanation; a question that fits no
// form is simplified as a whole under ExponentLaw::Other. The worked line is assembled from the
// matched digits, while the result comes from the simplifier, except for the zero law. The voice
// functions only read a finished solution, so they belong after solving.
const LetterTable& exponent_letters() {
    static const LetterTable table = {{u'x', QStringLiteral("س")}, {u'y', QStringLiteral("ص")},
                                      {u'a', QStringLiteral("أ")}, {u'b', QStringLiteral("ب")},
                                      {u'c', QStringLiteral("ج")}, {u'd', QStringLiteral("د")}};
    return table;
}

// One row of the law table: its Arabic name, its general form and the colour of its card.
struct LawInfo {
    // Held as UTF-8 bytes; with_law must convert the name and the formula with fromUtf8, as
    // fromLatin1 would garble the Arabic.
    const char* rule;
    // Exponents stand in braces, as in س{ن}, which exponent_math_html turns into raised text. The
    // zero law carries a superscript character instead.
    const char* formula;
    const char* colour;
};

LawInfo law_info(ExponentLaw law) {
    switch (law) {
        case ExponentLaw::Product:
            return {"قانون ضرب قوتين لهما الأساس نفسه", "س{م} × س{ن} = س{م + ن}", palette::BLUE};
        case ExponentLaw::Quotient:
            return {"قانون قسمة قوتين لهما الأساس نفسه", "س{م} ÷ س{ن} = س{م − ن}", palette::GOLD};
        case ExponentLaw::Zero:
            return {"قاعدة الأس الصفري", "س⁰ = 1", palette::PURPLE};
        case ExponentLaw::PowerOfPower:
            return {"قانون قوة القوة", "(س{م}){ن} = س{م × ن}", palette::PURPLE};
        case ExponentLaw::PowerOfProduct:
            return {"قانون قوة حاصل الضرب", "(س ص){ن} = س{ن} ص{ن}", palette::GREEN};
        case ExponentLaw::PowerOfQuotient:
            return {"قانون قوة حاصل القسمة", "(س ÷ ص){ن} = س{ن} ÷ ص{ن}", palette::GREEN};
        // Leaves the switch for the general wording below, which names no particular law.
        case ExponentLaw::Other:
            break;
    }
    return {"تبسيط تعبير في الأسس", "نستخدم قوانين الأسس المناسبة", palette::BLUE};
}

// Gives the law in words ready to be spoken. Returns nullptr for Other, so the caller must test it
// before building a string; exponent_voice_lines then speaks the formula instead.
const char* law_sentence(ExponentLaw law) {
    switch (law) {
        case ExponentLaw::Product:
            return "القانون هو: سِين أُس ميم في سِين أُس نون، يساوي سِين أُس ميم زائد نون.";
        case ExponentLaw::Quotient:
            return "القانون هو: سِين أُس ميم قسمة سِين أُس نون، يساوي سِين أُس ميم ناقص نون.";
        case ExponentLaw::PowerOfPower:
            return "قانون قوة القوة يقول: سِين أُس ميم، الكُلُّ أُس نون، يساوي سِين أُس ميم في "
                   "نون.";
        case ExponentLaw::Zero:
            return "تذكَّر أن أيَّ أساسٍ مرفوعٍ لأُسِّ صفر يساوي واحدًا.";
        case ExponentLaw::PowerOfProduct:
            return "قانون قوة حاصل الضرب يقول: سِين في صاد، الكُلُّ أُس نون. ثم نوزع الأُسَّ على "
                   "العاملين.";
        case ExponentLaw::PowerOfQuotient:
            return "قانون قوة حاصل القسمة يقول: سِين قسمة صاد، الكُلُّ أُس نون. ثم نوزع الأُسَّ "
                   "على البسط والمقام.";
        case ExponentLaw::Other:
            break;
    }
    return nullptr;
}

// Only a one-letter base found in the table is translated; a numeric base such as 2 or 2.5 comes
// back unchanged.
QString ar_base(const QString& base) {
    for (const auto& pair : exponent_letters())
        if (base.size() == 1 && base[0] == pair.first) return pair.second;
    return base;
}

// The exponent is always written out, even 0 or 1: power("x", 5) gives س⁵ and power("x", 1) gives
// س¹.
QString power(const QString& base, const mpz_class& exponent) {
    return ar_base(base) + to_superscripts(QString::fromStdString(exponent.get_str()));
}

// Expects text already matched by kInt. The GMP constructor throws std::invalid_argument on
// malformed digits, which the ValueError handler in solve_exponent_question does not catch. The
// unbounded type keeps sums and products of long exponents from overflowing.
mpz_class integer(const QString& digits) { return mpz_class(digits.toStdString(), 10); }

QString plain(const mpz_class& n) { return QString::fromStdString(n.get_str()); }

QString say(const QString& text) { return arabic_speech::math_to_arabic_speech(ascii_minus(text)); }

QString display_expr(const QString& printed) {
    return printed_to_display(printed, exponent_letters());
}

// Works from the normalised text, so the same question looks the same however it was typed:
// "x^3*x^2" is shown as س³ × س².
QString question_display(const QString& normalised) {
    QString s = normalised;
    for (const auto& pair : exponent_letters()) s.replace(pair.first, pair.second);
    s = raise_caret_exponents(s);
    s.replace(u'*', QStringLiteral(" × "));
    s.replace(u'/', QStringLiteral(" ÷ "));
    return s;
}

// The forms of the laws, each matched against the whole normalised text.
const QString kAtom = QStringLiteral(R"(([xyabcd]|[0-9]+(?:\.[0-9]+)?))");
// kInt and kAtom hold one capture group each, which fixes the numbering in recognise: in "x^3*x^2"
// group 1 is x, group 2 is 3 and group 3 is 2. Another capturing group in either would shift those
// numbers and the \1 references.
const QString kInt = QStringLiteral(R"((-?[0-9]+))");

// The anchors bind tighter than an alternation, so a pattern passed here must keep its "|" inside
// a group, as kAtom does.
QRegularExpression whole(const QString& pattern) {
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
}

// The record of a recognised law, built from the pieces the law's form matched.
ExponentSolution with_law(ExponentLaw law, const QString& original) {
    ExponentSolution s;
    const LawInfo info = law_info(law);
    s.law = law;
    s.rule = QString::fromUtf8(info.rule);
    s.formula = QString::fromUtf8(info.formula);
    s.colour = QString::fromLatin1(info.colour);
    s.original = original;
    return s;
}

// Copies applied and result into the cards, so both must be set before the call. The zero law gets
// two cards instead of three, matching the two sentences of exponent_voice_lines.
void add_steps(ExponentSolution& s) {
    if (s.law == ExponentLaw::Zero) {
        s.steps = {{QStringLiteral("نتعرف على القاعدة"), QStringLiteral("س⁰ = 1"), palette::PURPLE},
                   {QStringLiteral("النتيجة"), QStringLiteral("1"), palette::GREEN}};
        return;
    }
    s.steps = {{QStringLiteral("نتعرف على القاعدة"), s.formula, palette::BLUE},
               {QStringLiteral("نطبق القاعدة"), s.applied, s.colour},
               {QStringLiteral("النتيجة"), s.result, palette::GREEN}};
}

// Reads the text anew as an expression, independently of the law that was matched. A ValueError
// from here is turned into an empty answer by solve_exponent_question.
QString simplified_display(const QString& normalised) {
    return display_expr(math::to_str(lesson_simplify(read_lesson_expr(normalised))));
}

// Tries the six whole-text forms in turn and returns nullopt when none fits. Only the zero law
// leaves with its result filled in; for the others the caller computes it.
std::optional<ExponentSolution> recognise(const QString& n, const QString& original) {
    // The \1 demands the same base, spelled the same way: "x^3*x^2" is a product of powers, while
    // "x^3*y^2" fits no form and is handled as Other.
    static const QRegularExpression product =
        whole(kAtom + QStringLiteral(R"(\^)") + kInt + QStringLiteral(R"(\*\1\^)") + kInt);
    static const QRegularExpression quotient =
        whole(kAtom + QStringLiteral(R"(\^)") + kInt + QStringLiteral(R"(/\1\^)") + kInt);
    static const QRegularExpression zero = whole(kAtom + QStringLiteral(R"(\^0)"));
    static const QRegularExpression power_of_power =
        whole(QStringLiteral(R"(\()") + kAtom + QStringLiteral(R"(\^)") + kInt +
              QStringLiteral(R"(\)\^)") + kInt);
    static const QRegularExpression power_of_product =
        whole(QStringLiteral(R"(\()") + kAtom + QStringLiteral(R"(\*)") + kAtom +
              QStringLiteral(R"(\)\^)") + kInt);
    static const QRegularExpression power_of_quotient =
        whole(QStringLiteral(R"(\()") + kAtom + QStringLiteral(R"(/)") + kAtom +
              QStringLiteral(R"(\)\^)") + kInt);

    QRegularExpressionMatch m;
    if ((m = product.match(n)).hasMatch()) {
        ExponentSolution s = with_law(ExponentLaw::Product, original);
        const QString b = m.captured(1);
        const mpz_class p = integer(m.captured(2)), q = integer(m.captured(3));
        // For "x^3*x^2" p is 3 and q is 2, which gives س³ × س² = س⁵.
        s.applied = power(b, p) + " × " + power(b, q) + " = " + power(b, p + q);
        // The explanation is spoken as it stands, without passing through say, so for x the name
        // of the letter is written out.
        s.explanation =
            b == u"x" ? QStringLiteral("الأساس هنا هو الحرف سِين في القوتين، لذلك نجمع الأسين ")
                      : QStringLiteral("الأساس هنا هو ") + ar_base(b) +
                            QStringLiteral(" في القوتين، لذلك نجمع الأسين ");
        s.explanation += plain(p) + QStringLiteral(" و") + plain(q) + QStringLiteral(".");
        return s;
    }
    if ((m = quotient.match(n)).hasMatch()) {
        ExponentSolution s = with_law(ExponentLaw::Quotient, original);
        const QString b = m.captured(1);
        const mpz_class p = integer(m.captured(2)), q = integer(m.captured(3));
        // The exponents keep their signs: "x^7/x^4" gives س³, and "x^2/x^-3" gives 2 − (−3) = 5,
        // so س⁵.
        s.applied = power(b, p) + " ÷ " + power(b, q) + " = " + power(b, p - q);
        s.explanation = QStringLiteral("الأساس هو ") + ar_base(b) +
                        QStringLiteral(" في الطرفين، لذلك نطرح الأس ") + plain(q) +
                        QStringLiteral(" من الأس ") + plain(p) + QStringLiteral(".");
        return s;
    }
    // Takes a single letter or number to the power 0. A bracket such as "(x*y)^0" goes to the
    // power-of-a-product form below.
    if (zero.match(n).hasMatch()) {
        ExponentSolution s = with_law(ExponentLaw::Zero, original);
        s.explanation = QStringLiteral("لا نحتاج إلى أي عملية إضافية؛ نكتب الناتج مباشرة.");
        // Set here because the caller skips the simplifier for this law. A base of zero has been
        // turned away before by exponent_question_problem.
        s.result = QStringLiteral("1");
        return s;
    }
    if ((m = power_of_power.match(n)).hasMatch()) {
        ExponentSolution s = with_law(ExponentLaw::PowerOfPower, original);
        const QString b = m.captured(1);
        const mpz_class p = integer(m.captured(2)), q = integer(m.captured(3));
        // For "(x^3)^2" this reads (س³)² = س⁶, the exponents being multiplied.
        s.applied = "(" + power(b, p) + ")" + to_superscripts(plain(q)) + " = " + power(b, p * q);
        s.explanation = QStringLiteral("عندما نرفع قوة إلى قوة نضرب الأسين ") + plain(p) +
                        QStringLiteral(" و") + plain(q) + QStringLiteral(".");
        return s;
    }
    const bool is_product = (m = power_of_product.match(n)).hasMatch();
    // The short circuit matters: after a product match the quotient pattern is not tried, so m
    // keeps the captures of the form that fitted. Both forms number their groups alike, which lets
    // one block serve them.
    if (is_product || (m = power_of_quotient.match(n)).hasMatch()) {
        ExponentSolution s = with_law(
            is_product ? ExponentLaw::PowerOfProduct : ExponentLaw::PowerOfQuotient, original);
        const QString a = m.captured(1), b = m.captured(2);
        const mpz_class k = integer(m.captured(3));
        const QString sign = is_product ? QStringLiteral(" × ") : QStringLiteral(" ÷ ");
        // For "(x*y)^3" this reads (س × ص)³ = س³ × ص³.
        s.applied = "(" + ar_base(a) + sign + ar_base(b) + ")" + to_superscripts(plain(k)) + " = " +
                    power(a, k) + sign + power(b, k);
        s.explanation = QStringLiteral("نطبق القاعدة على التعبير كله بهدوء.");
        return s;
    }
    return std::nullopt;
}

// Number words of a small exponent; a larger one is given as its digits.
QString exponent_word(const QString& superscript) {
    static const char* const words[] = {"صفر", "واحد", "اثنين", "ثلاثة", "أربعة"};
    const QString digits = from_superscripts(superscript);
    bool ok = false;
    const int v = digits.toInt(&ok);
    // Covers 0 to 4, the entries of words. Digits too long for an int leave ok false and are
    // returned as digits, as 5 is.
    if (ok && v >= 0 && v <= 4) return QString::fromUtf8(words[v]);
    return digits;
}

}  // namespace

QString normalise_exponent_question(const QString& text) {
    static const QRegularExpression raised(QStringLiteral("([xyabcd)])([⁰¹²³⁴⁵⁶⁷⁸⁹]+)"));
    static const QRegularExpression spaced(QStringLiteral(R"(([xyabcd])\s+([xyabcd]))"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString s = expanded_numbers(plain_typed_signs(text));
    static const QList<QPair<QChar, QChar>> letters = {{u'س', u'x'}, {u'ص', u'y'}, {u'أ', u'a'},
                                                       {u'ا', u'a'}, {u'ب', u'b'}, {u'ج', u'c'},
                                                       {u'د', u'd'}};
    // Comes before the patterns below, which list only Latin letters and would not find an Arabic
    // one.
    for (const auto& pair : letters) s.replace(pair.first, pair.second);
    // Raised digits after a letter or a closing bracket become a caret power: "س²" is x² by now
    // and turns into "x^2".
    s = text::replace_matches(s, raised, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + u'^' + from_superscripts(m.captured(2));
    });
    // Leaves "^" as the one power sign the law patterns look for.
    s.replace(QStringLiteral("**"), QStringLiteral("^"));
    // Must come before the blanks are removed. "x y" becomes "x*y" here; afterwards the gap that
    // marks the product would be gone. This is how "(س ص)^2" reaches the power-of-a-product form.
    s.replace(spaced, QStringLiteral("\\1*\\2"));
    s.remove(blanks);
    return s;
}

QString exponent_question_problem(const QString& text) {
    static const QStringList names = {"x", "y", "a", "b", "c", "d"};
    // Run on the text as typed, while the pupil's own letters can still be told from converted
    // ones.
    const QString typed = typed_text_problem(
        text, names, QStringLiteral("اكتب الحروف بالعربية: س أو ص أو أ أو ب أو ج أو د."));
    if (!typed.isEmpty()) return typed;
    // Zero to the power zero has no value: the zero law is for a base other than zero.
    static const QRegularExpression zero_to_zero(QStringLiteral(
        R"((?<![0-9.])\(?0+(?:\.0*)?\)?(?:\^\(?0+(?:\.0*)?\)?|⁰+)(?![0-9.⁰¹²³⁴⁵⁶⁷⁸⁹]))"));
    // Looks for the pair anywhere in the question, with or without brackets, so "(0)^0" and
    // "0.0^0" are caught. The guards at either end leave "10^0" and "0^0.5" alone, since their
    // zeros are parts of other numbers.
    if (zero_to_zero.match(normalise_exponent_question(text)).hasMatch())
        return QStringLiteral("صفر أس صفر غير معرّف: قاعدة الأس الصفري لأساس لا يساوي صفرًا.");
    return {};
}

// Returns nullopt for a text with a stated problem, for an empty one and for one that throws
// ValueError. The reason is not passed on; exponent_question_problem gives it.
std::optional<ExponentSolution> solve_exponent_question(const QString& text) {
    if (!exponent_question_problem(text).isEmpty()) return std::nullopt;
    const QString n = normalise_exponent_question(text);
    if (n.isEmpty()) return std::nullopt;
    const QString original = question_display(n);
    try {
        std::optional<ExponentSolution> s = recognise(n, original);
        if (!s) {
            s = with_law(ExponentLaw::Other, original);
            s->explanation =
                QStringLiteral("نبسّط التعبير بهدوء، ونطبق قانون الأس المناسب في كل جزء.");
        }
        // The simplifier may write the value in another form than the right-hand side of applied,
        // which only follows the law. The zero law already has its result.
        if (s->law != ExponentLaw::Zero) s->result = simplified_display(n);
        // No law supplied a worked line, so the middle card repeats the result; this needs the
        // line above to have run.
        if (s->law == ExponentLaw::Other) s->applied = s->result;
        add_steps(*s);
        return s;
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

QString exponent_math_html(const QString& text) {
    static const QRegularExpression group(QStringLiteral(R"(\{([^{}]*)\})"));
    // Escaped first, so that a typed "<" stays text while the sup tags added afterwards remain
    // markup. "س{م + ن}" becomes س<sup>م + ن</sup>.
    return text::html_escape(text).replace(group, QStringLiteral("<sup>\\1</sup>"));
}

// For the three bracketed power laws it speaks the question itself, with the outer exponent said
// to apply to the whole bracket. Other laws have their full worked equation read out.
QString exponent_application_voice(const ExponentSolution& s) {
    static const QString sup = QStringLiteral("[⁰¹²³⁴⁵⁶⁷⁸⁹]+");
    static const QRegularExpression outer(QStringLiteral(R"(^\((.+)\)()") + sup + ")");
    // The lazy first group leaves all trailing raised digits to the second: س¹² splits into س and
    // ¹². A greedy one would keep ¹ with the base.
    static const QRegularExpression inner(QStringLiteral("^(.*?)(") + sup + ")$");
    static const QRegularExpression bracket(QStringLiteral(R"(^\(([^)]*)\)()") + sup + ")");
    static const QString whole_power = QStringLiteral("، الكُلُّ أُس ");
    if (s.law == ExponentLaw::PowerOfPower) {
        const auto o = outer.match(s.original);
        if (o.hasMatch()) {
            // Splits the inside of the bracket again: (س³)² first gives س³ and ², then س and ³, so
            // the two exponents are spoken in turn.
            const auto i = inner.match(o.captured(1));
            if (i.hasMatch())
                return say(i.captured(1)) + QStringLiteral(" أُس ") + exponent_word(i.captured(2)) +
                       whole_power + exponent_word(o.captured(2));
        }
    } else if (s.law == ExponentLaw::PowerOfProduct || s.law == ExponentLaw::PowerOfQuotient) {
        const auto b = bracket.match(s.original);
        if (b.hasMatch()) return say(b.captured(1)) + whole_power + exponent_word(b.captured(2));
    }
    // Also the fallback when a pattern does not fit, as with a negative outer exponent, since sup
    // lists digits only.
    return say(s.applied);
}

// Gives one sentence per card made by add_steps, in the same order; a change to the number of
// cards there needs the same change here.
QStringList exponent_voice_lines(const ExponentSolution& s) {
    const char* sentence = law_sentence(s.law);
    const QString law = sentence
                            ? QString::fromUtf8(sentence)
                            : QStringLiteral("القانون هو: ") + say(s.formula) + QStringLiteral(".");
    const QString first = QStringLiteral("نحدد القاعدة المناسبة. هذه المسألة تستخدم ") + s.rule +
                          QStringLiteral(". ") + law + u' ' + s.explanation;
    // The zero law has no applied line to speak, so it ends after the rule and the answer.
    if (s.law == ExponentLaw::Zero) return {first, QStringLiteral("إذن النتيجة النهائية هي واحد.")};
    return {first,
            QStringLiteral("نطبق القانون على التعبير: ") + exponent_application_voice(s) +
                QStringLiteral("."),
            QStringLiteral("إذن النتيجة النهائية هي: ") + say(s.result) + QStringLiteral(".")};
}

}  // namespace qirvano::algebra
