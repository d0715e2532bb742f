// Differentiating a typed function by the product rule or, for a single factor, directly.
#include "lessons/algebra/product_rule_solver.h"

#include <QRegularExpression>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/algebra/algebra_maths.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/lesson_notation.h"
#include "math_engine/printer.h"
#include "utils/arabic_speech.h"

namespace qirvano::algebra {

using math::Expr;

namespace {

// Turns a typed function of س into its derivative together with the texts that explain it. The
// question is checked, rewritten into the engine's syntax and parsed; solve_derivative_product
// then takes the product route when at least two factors contain x and the chain route otherwise.
// Its solution feeds the card bodies, the spoken lines and the board stage, which all follow the
// order of the steps, so a step added or moved in one must be changed in the others. Text that
// cannot be read gives an empty optional instead of an exception.
const Expr& X() {
    static const Expr x = Expr::symbol(QStringLiteral("x"));
    return x;
}

// Non-breaking spaces, because rich text folds a run of ordinary blanks into one.
const QString kGap = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

QString shown(const Expr& e) { return derivative_display(e); }

// The factor a as it stands before " × " in the substitution: a sum in brackets, so that
// 1 − س² times the derivative is not read as 1 − (س² × …).
QString leading_factor(const Expr& a) { return a.is_add() ? "(" + shown(a) + ")" : shown(a); }

// The text is inserted as markup without escaping, so expressions have to go through html_escape
// before they get here.
QString piece(const char* colour, const QString& text) {
    return QStringLiteral("<span style='color:") + QLatin1String(colour) +
           QStringLiteral(";font-weight:900;'>") + text + QStringLiteral("</span>");
}

// The value in spoken Arabic; the minus sign of the display is handed over as "-", which
// the narration helper reads as a word.
QString say(const Expr& e) {
    return arabic_speech::math_to_arabic_speech(ascii_minus(derivative_display(e)));
}

// Reads a, b, both derivatives and the factored result, so the solution must have them filled in
// before this is called. The five cards match cases 0 to 4 of derivative_card_body.
StepCards product_steps(const DerivativeSolution& s) {
    return {
        {QStringLiteral("نكتب الدالتين"),
         QStringLiteral("أ = ") + shown(s.a) + kGap + QStringLiteral(" ب = ") + shown(s.b),
         palette::BLUE},
        {QStringLiteral("نشتق أ وب"),
         QStringLiteral("دأ/دس = ") + shown(s.da) + kGap + QStringLiteral(" دب/دس = ") +
             shown(s.db),
         palette::GOLD},
        {QStringLiteral("نطبق قاعدة الضرب"), QStringLiteral("دص/دس = أ × دب/دس + ب × دأ/دس"),
         palette::DERIVATIVE_PURPLE},
        {QStringLiteral("نعوض بالمشتقات"),
         QStringLiteral("دص/دس = ") + leading_factor(s.a) + " × (" + shown(s.db) + ") + (" +
             shown(s.b) + ") × (" + shown(s.da) + ")",
         palette::BLUE},
        {QStringLiteral("نبسط ونأخذ العامل المشترك عند الإمكان"),
         QStringLiteral("دص/دس = ") + shown(s.factored), palette::GREEN},
    };
}

// Needs expr, derivative and factored only; a, b and their derivatives are not set on this route.
StepCards chain_steps(const DerivativeSolution& s) {
    return {
        {QStringLiteral("نكتب الدالة بصورة مناسبة"), QStringLiteral("ص = ") + shown(s.expr),
         palette::BLUE},
        {QStringLiteral("نحدد الدالة الداخلية"),
         QStringLiteral("نشتق القوة، ثم نضرب في مشتقة ما داخل القوس."), palette::GOLD},
        {QStringLiteral("نطبق قاعدة السلسلة"), QStringLiteral("دص/دس = ") + shown(s.derivative),
         palette::DERIVATIVE_PURPLE},
        {QStringLiteral("نبسط الناتج"), QStringLiteral("دص/دس = ") + shown(s.factored),
         palette::GREEN},
    };
}

}  // namespace

// Traced on "ص = س³(س + 2)²": the ص goes, "=" becomes a blank, each س becomes x, and the raised
// digits become bracketed powers, leaving "x**(3)(x + 2)**(2)" after the blanks. The order
// matters: both "√" and "س" must be rewritten before root_of_x can see "√س" as "sqrtx" and bracket
// it.
QString normalise_derivative_text(const QString& text) {
    static const QRegularExpression root_of_x(QStringLiteral("sqrtx(?![A-Za-z])"));
    // Superscripts are taken as an exponent only after x or a closing bracket. The run may include
    // "⁻", and the brackets put around it keep a negative exponent in one piece.
    static const QRegularExpression raised(QStringLiteral("([x)\\]])([⁰¹²³⁴⁵⁶⁷⁸⁹⁻]+)"));
    QString s = expanded_numbers(plain_typed_signs(text));
    s.remove(u'ص');
    s.replace(u'=', u' ');
    s.replace(u'س', u'x');
    s.replace(QChar(0x221A), QStringLiteral("sqrt"));
    s.replace(root_of_x, QStringLiteral("sqrt(x)"));
    s = text::replace_matches(s, raised, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + QStringLiteral("**(") + from_superscripts(m.captured(2)) + u')';
    });
    s.replace(u'^', QStringLiteral("**"));
    return s;
}

QString derivative_question_problem(const QString& text) {
    // The check sees the text as typed, where "√" and "س" are not Latin letters, so "√س" passes;
    // "sin" is neither a listed name nor a run of x and gets the window's message.
    return typed_text_problem(text, {QStringLiteral("x"), QStringLiteral("sqrt")},
                              QStringLiteral("اكتب الدالة بالحرف س، مثل: ص = س³(س + 2)²"));
}

std::optional<Expr> parse_derivative_question(const QString& text) {
    if (!derivative_question_problem(text).isEmpty()) return std::nullopt;
    try {
        Expr e = read_lesson_expr(normalise_derivative_text(text));
        // A constant such as "5" parses but has no x, and is turned down like unreadable text.
        if (!math::has_symbol(e, X())) return std::nullopt;
        return e;
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

QString derivative_display(const Expr& value) {
    static const QRegularExpression root(QStringLiteral(R"(sqrt\(([^)]*)\))"));
    static const QRegularExpression lone_x(QStringLiteral("(?<![A-Za-z])x(?![A-Za-z])"));
    static const QRegularExpression integer_power(
        QStringLiteral(R"(\*\*(?:\((-?[0-9]+)\)|(-?[0-9]+)))"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString s = math::to_str(value);
    // The plain root of x is handled before the general pattern, which would otherwise give it
    // brackets: "√س" here, but "√(س + 1)" for a longer root.
    s.replace(QStringLiteral("sqrt(x)"), QStringLiteral("√س"));
    s.replace(root, QStringLiteral("√(\\1)"));
    // Only a lone x: the x of a function name such as exp stays in its name.
    s.replace(lone_x, QStringLiteral("س"));
    // Takes "**2" and "**(-2)" alike. It runs while "**" and the ASCII minus are still present,
    // since the replacements below remove both.
    s = text::replace_matches(s, integer_power, [](const QRegularExpressionMatch& m) {
        return to_superscripts(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    });
    // A fractional exponent is one number, written as the solve page writes it ("س^(5/2)"):
    // its bar is no division sign between two terms.
    static const QRegularExpression fraction_power(
        QStringLiteral(R"(\*\*\((-?[0-9]+)/([0-9]+)\))"));
    // A private-use character holds the exponent's bar while every other "/" becomes " ÷ ", and is
    // turned back afterwards. So "x**(5/2)" ends as "س^(5/2)", while "x/2" ends as "س ÷ 2".
    constexpr QChar exponent_bar(0xE000);
    s.replace(fraction_power, QStringLiteral("^(\\1") + exponent_bar + QStringLiteral("\\2)"));
    s.replace(QStringLiteral("**"), QStringLiteral("^"));
    s.replace(u'*', QStringLiteral(" × "));
    s.replace(u'/', QStringLiteral(" ÷ "));
    s.replace(exponent_bar, u'/');
    s.replace(u'-', QChar(0x2212));
    s.replace(blanks, QStringLiteral(" "));
    return s.trimmed();
}

std::optional<DerivativeSolution> solve_derivative_product(const QString& text) {
    const std::optional<Expr> read = parse_derivative_question(text);
    if (!read) return std::nullopt;
    try {
        DerivativeSolution s;
        s.expr = *read;
        const math::ExprList factors =
            s.expr.is_mul() ? math::ordered_factors(s.expr) : math::ExprList{s.expr};
        // Factors without x are left out, so 5x³ has one variable factor and goes by the chain
        // route, while x³(x + 2)² has two and goes by the product rule.
        math::ExprList variable;
        for (const Expr& f : factors)
            if (math::has_symbol(f, X())) variable.push_back(f);
        // The derivative comes from the whole expression, not from the two parts, so the final
        // answer does not depend on how the factors are split below.
        s.derivative = lesson_simplify(lesson_diff(s.expr, X()));
        s.factored = lesson_factor(s.derivative);
        if (variable.size() >= 2) {
            s.kind = DerivativeRoute::Product;
            s.a = variable.front();
            // The rule shown has two functions only, so all factors after the first are multiplied
            // together: x, x + 1 and x + 2 give a = x and b = (x + 1)(x + 2).
            s.b = Expr::mul(math::ExprList(variable.begin() + 1, variable.end()));
            // Recovers the constant left out of the variable factors and folds it into a, so that
            // a × b equals the whole function again. With factors 3, x² and x + 1, a starts as x²,
            // the quotient is 3, and a becomes 3x². This has to happen before a is differentiated,
            // or da would lack the 3.
            const Expr constant = lesson_simplify(s.expr / (s.a * s.b));
            if (!constant.is_one()) s.a = lesson_simplify(constant * s.a);
            s.da = lesson_simplify(lesson_diff(s.a, X()));
            s.db = lesson_simplify(lesson_diff(s.b, X()));
            // The cards are built last because they copy the values as text; a later change to a
            // field would not reach them.
            s.steps = product_steps(s);
        } else {
            s.kind = DerivativeRoute::Chain;
            s.steps = chain_steps(s);
        }
        return s;
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

// The chain route reuses the stored card text in the card's colour. The product route rebuilds
// each line from the expressions instead, so that a stays blue, b gold and the derivatives purple;
// an index outside 0 to 3 gives the result line.
QString derivative_card_body(const DerivativeSolution& s, int index) {
    if (s.kind == DerivativeRoute::Chain) {
        const StepCard& card = s.steps.value(index);
        return QStringLiteral("<span style='color:") + card.colour + QStringLiteral(";'>") +
               card.equation + QStringLiteral("</span>");
    }
    auto esc = [](const Expr& e) { return text::html_escape(shown(e)); };
    const char* purple = palette::DERIVATIVE_PURPLE;
    switch (index) {
        case 0:
            return piece(palette::BLUE, QStringLiteral("أ = ") + esc(s.a)) + kGap +
                   piece(palette::GOLD, QStringLiteral("ب = ") + esc(s.b));
        case 1:
            return piece(purple, QStringLiteral("دأ/دس = ") + esc(s.da)) + kGap +
                   piece(purple, QStringLiteral("دب/دس = ") + esc(s.db));
        case 2:
            return QStringLiteral("دص/دس = ") + piece(palette::BLUE, QStringLiteral("أ")) + " × " +
                   piece(purple, QStringLiteral("دب/دس")) + " + " +
                   piece(palette::GOLD, QStringLiteral("ب")) + " × " +
                   piece(purple, QStringLiteral("دأ/دس"));
        case 3:
            return QStringLiteral("دص/دس = ") +
                   piece(palette::BLUE, text::html_escape(leading_factor(s.a))) + " × " +
                   piece(purple, "(" + esc(s.db) + ")") + " + " +
                   piece(palette::GOLD, "(" + esc(s.b) + ")") + " × " +
                   piece(purple, "(" + esc(s.da) + ")");
        default:
            return QStringLiteral("دص/دس = ") + piece(palette::GREEN, esc(s.factored));
    }
}

// Maps a step to the number of board cards visible with it. On the product route step 0 shows a
// and b (2), step 1 adds their derivatives (4) and step 2 the rule (5); step 3, the substitution,
// has no card of its own and stays at 5, and step 4 brings the result (6). The chain board has
// three cards, so its steps 0 to 3 give 1, 2, 3 and 3.
int derivative_board_stage(DerivativeRoute route, int index) {
    if (route == DerivativeRoute::Chain) return std::min(index + 1, 3);
    static const int stages[] = {2, 4, 5, 5, 6};
    return index >= 0 && index < 5 ? stages[index] : 6;
}

// One line per step card and in the same order: five for the product route, four for the chain
// route. Values are spoken through say, while the rule itself is worded by hand.
QStringList derivative_voice_lines(const DerivativeSolution& s) {
    if (s.kind == DerivativeRoute::Product)
        return {
            QStringLiteral("لنأخذ الحل بهدوء، خطوة خطوة. لدينا حاصل ضرب دالتين. نسمي الدالة "
                           "الأولى ألفًا: ") +
                say(s.a) + QStringLiteral(". ونسمي الدالة الثانية باءً: ") + say(s.b) +
                QStringLiteral("."),
            QStringLiteral("الآن نشتق كل دالة على حدة. مشتقة ألف هي ") + say(s.da) +
                QStringLiteral(". ومشتقة باء هي ") + say(s.db) + QStringLiteral("."),
            QStringLiteral(
                "نتذكر قانون ضرب دالتين جيدًا. إذا كانت صاد تساوي ألف في باء، فإن مشتقة صاد "
                "بالنسبة إلى سين تساوي: ألفًا في مشتقة باء بالنسبة إلى سين، زائد باء في مشتقة "
                "ألف بالنسبة إلى سين. نطبق القانون بالترتيب نفسه."),
            QStringLiteral("نعوّض الآن بدل ألف وبدل باء ومشتقاتهما. نكتب كل عامل بين قوسين حتى "
                           "يبقى ترتيب الضرب واضحًا ولا نُسقط أي حد."),
            QStringLiteral("وأخيرًا نجمع ونبسط بهدوء، ونأخذ العامل المشترك إن وُجد. إذن مشتقة "
                           "صاد بالنسبة إلى سين تساوي: ") +
                say(s.factored) + QStringLiteral("."),
        };
    return {
        QStringLiteral("نكتب الدالة أولًا بصورة مناسبة: ") + say(s.expr) + QStringLiteral("."),
        QStringLiteral("هنا نستخدم قاعدة السلسلة بهدوء: نشتق القوة، ثم نضرب في مشتقة ما داخل "
                       "القوس."),
        QStringLiteral("بعد تطبيق قاعدة السلسلة نحصل على: ") + say(s.derivative) +
            QStringLiteral("."),
        QStringLiteral("نبسط الناتج، فتكون مشتقة صاد بالنسبة إلى سين: ") + say(s.factored) +
            QStringLiteral("."),
    };
}

}  // namespace qirvano::algebra
