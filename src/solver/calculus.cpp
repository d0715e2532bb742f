// Derivatives, integrals and limits: the instruction words are cleaned out of the
// expression, the function and its variable found, the result computed and explained.
#include <QRegularExpression>
#include <numbers>
#include <numeric>
#include <optional>

#include "arabic_nlp/parser.h"
#include "core/errors.h"
#include "core/text_helpers.h"
#include "solver/answer_checks.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"
#include "solver/sym.h"

namespace qirvano::solver {

using sym::Sym;

namespace {

const QString CALCULUS = QStringLiteral("calculus");

QString remove_all(QString text, std::initializer_list<const char*> words) {
    for (const char* w : words) text.remove(QString::fromUtf8(w));
    return text;
}

QString remove_pattern(QString text, const QRegularExpression& pattern) {
    return text.remove(pattern);
}

const QRegularExpression& with_respect_phrase() {
    static const QRegularExpression re =
        text::unicode_regex(QStringLiteral("بالنسبة ل[ـ]?[_ ]*\\w"));
    return re;
}

// A function given by its name and variable, "f(x) =" or (from "ق(س) =") "q*(x) =": the name
// is no factor of the function, and the variable in the bracket is the one to work in.
const QRegularExpression& function_heading() {
    static const QRegularExpression re = text::unicode_regex(
        QStringLiteral("^\\s*[A-Za-z]\\s*\\*?\\s*\\(\\s*([A-Za-z])\\s*\\)\\s*="));
    return re;
}

std::optional<QString> heading_variable(const QString& text) {
    const auto m = function_heading().match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

// A function in one symbol other than the chosen variable is differentiated or integrated
// with respect to that symbol: taking it as a constant would make the engine report its own
// correct result as failing the check.
Sym variable_for(const Sym& f, const Sym& chosen, bool explicit_choice) {
    if (explicit_choice) return chosen;
    const QList<Sym> symbols = sym::symbols(f);
    if (symbols.size() == 1 && !sym::equal(symbols.first(), chosen)) return symbols.first();
    return chosen;
}

QString number_words_as_digits(const QString& text) {
    return arabic_nlp::replace_number_words(text);
}

// Words left in the function text ("عندما", "تؤول") are narration, not mathematics: the
// reader would split each into single-letter unknowns and compute with them. Any other
// Arabic word may carry meaning ("جا س" is the sine of x): dropping it would solve a
// different function and show that as the answer, so the text is refused instead.
QString without_arabic_words(const QString& text) {
    static const QRegularExpression words(
        QStringLiteral("[\\x{0621}-\\x{064A}\\x{0640}\\x{064B}-\\x{0652}]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QStringList narration = {
        u"عندما"_qs, u"تؤول"_qs,   u"يؤول"_qs,   u"تقترب"_qs, u"يقترب"_qs, u"تسعى"_qs,
        u"يسعى"_qs,  u"تتجه"_qs,   u"يتجه"_qs,   u"إلى"_qs,   u"الى"_qs,   u"من"_qs,
        u"حتى"_qs,   u"الدالة"_qs, u"للدالة"_qs, u"دالة"_qs,  u"مشتقة"_qs, u"اشتقاق"_qs,
        u"تفاضل"_qs, u"تكامل"_qs,  u"نهاية"_qs,  u"غاية"_qs,  u"اشتق"_qs,
    };
    for (auto it = words.globalMatch(text); it.hasNext();) {
        if (!narration.contains(it.next().captured(0))) {
            throw ValueError(QStringLiteral("تعذر تحليل التعبير: ") + text.trimmed());
        }
    }
    return QString(text).remove(words).replace(spaces, QStringLiteral(" ")).trimmed();
}

// A limit that is a simple multiple of π (the pupil wrote "إلى π" or "π/2") is written with π
// again, not as 3.14159265358979; any other limit as the library prints it.
QString limit_form(double v) {
    for (const int d : {1, 2, 3, 4, 6}) {
        const double k = v * d / std::numbers::pi;
        const double whole = std::round(k);
        if (whole == 0 || std::fabs(k - whole) > 1e-9 || std::fabs(whole) > 24) continue;
        int n = static_cast<int>(whole);
        int den = d;
        const int g = std::gcd(std::abs(n), den);
        n /= g;
        den /= g;
        QString out = n == 1 ? QString() : n == -1 ? QStringLiteral("-") : QString::number(n) + "*";
        out += QStringLiteral("pi");
        if (den != 1) out += "/" + QString::number(den);
        return out;
    }
    return text::float_repr(v);
}

QString limit_text(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        return QString::number(static_cast<qint64>(v));
    }
    return text::float_repr(v);
}

}  // namespace

Solution SolutionEngine::_solve_derivative(const Problem& problem) const {
    const bool ar = is_arabic(problem);
    QString text = remove_all(problem.expression, {"diff", "مشتقة", "اشتقاق", "اشتق"}).trimmed();

    QString var_name = QStringLiteral("x");
    bool explicit_var = false;
    static const QRegularExpression respect =
        text::unicode_regex(QStringLiteral("بالنسبة ل[ـ_]?(\\w)"));
    static const QRegularExpression letter_before_bracket(QStringLiteral("([A-Za-z])\\s*\\)"));
    if (const auto m = respect.match(text); m.hasMatch()) {
        var_name = m.captured(1);
        explicit_var = true;
    } else if (const auto named = heading_variable(text)) {
        var_name = *named;
        explicit_var = true;
    } else if (const auto b = letter_before_bracket.match(text); b.hasMatch()) {
        var_name = b.captured(1);
        explicit_var = true;
    }

    text = remove_pattern(text, with_respect_phrase());
    text.remove(QChar(0x0640));
    text = text.trimmed();
    text = remove_pattern(text, function_heading()).trimmed();
    if (text.isEmpty()) {
        text = remove_all(problem.expression,
                          {"diff", "derivative", "مشتقة", "اشتقاق", "اشتق", "تفاضل"})
                   .trimmed();
    }

    const QString function_text = without_arabic_words(text);
    const Sym f = sym::parse(function_text.isEmpty() ? text : function_text);
    const Sym v = variable_for(f, sym::symbol(var_name), explicit_var);
    const QString vs = sym::str(v);
    const Sym derivative = sym::diff(f, v);
    const QString fs = sym::str(f);
    const QString ds = sym::str(derivative);

    StepList steps;
    const QString function = "f(" + vs + ") = " + fs;
    steps.add("start", "write_equation", (ar ? "لدينا الدالة " : "Function ") + function, function);
    steps.add("explain", "explain", ar ? "نشتق كل حد على حدة" : "Differentiate each term",
              function);
    const QList<Sym> terms = sym::terms(f);
    for (const Sym& t : terms) {
        const Sym d = sym::diff(t, v);
        const QString ts = sym::str(t);
        const QString dt = sym::str(d);
        // The power rule is named only for a number times a power of the variable, whose
        // derivative times the variable over the term is the exponent; a product, a chain or
        // a function of another kind is worked out without that name.
        const bool power = sym::as_rational(sym::simplify(sym::div(sym::mul(d, v), t))).has_value();
        steps.add(power ? "power_rule" : "calculate", "differentiate_term",
                  (ar ? "مشتقة " : "Derivative of ") + ts + " = " + dt, ts, dt);
    }
    if (terms.size() > 1) {
        steps.add("simplify", "simplify", ar ? "نجمع النتائج" : "Sum the results", ds);
    }
    const QString result = "f'(" + vs + ") = " + ds;
    steps.add("result", "final_answer", result, {}, result);

    const sym::Check check =
        sym::verify_derivative(function_text.isEmpty() ? text : function_text, ds, vs);
    Solution solution = solved_solution(problem, CALCULUS, steps, ds);
    // A held check says what it did; the verifier's own words say why one did not.
    solution.verification =
        check.passed
            ? (ar ? QStringLiteral("✓ تكامل المشتقة يعيد الدالة الأصلية (بفارق ثابت)")
                  : QStringLiteral("✓ Integrating the derivative gives the function back (up "
                                   "to a constant)"))
            : check.message;
    solution.verification_ok = check.passed;
    return solution;
}

Solution SolutionEngine::_solve_integral(const Problem& problem) const {
    const bool ar = is_arabic(problem);
    static const QRegularExpression limits_phrase = text::unicode_regex(
        QStringLiteral("(?:from|من)\\s+([0-9.]+)\\s*(?:to|إلى|الى|حتى)\\s+([0-9.]+)"));

    std::optional<std::pair<double, double>> limits = problem.limits;
    if (!limits) {
        const QString search = number_words_as_digits(problem.raw_text + u' ' + problem.expression);
        if (const auto m = limits_phrase.match(search); m.hasMatch()) {
            bool ok_a = false, ok_b = false;
            const double a = m.captured(1).toDouble(&ok_a);
            const double b = m.captured(2).toDouble(&ok_b);
            if (ok_a && ok_b) limits = std::pair{a, b};
        }
    }

    const std::optional<QString> named_variable = heading_variable(
        remove_all(problem.expression, {"integrate", "integration", "تكامل", "∫"}));
    auto clean = [&](bool drop_respect) {
        QString text = remove_all(problem.expression, {"integrate", "integration", "تكامل", "∫"});
        if (limits) {
            const QString pair = QRegularExpression::escape(limit_text(limits->first)) + "\\s+" +
                                 QRegularExpression::escape(limit_text(limits->second));
            const QRegularExpression bare = text::unicode_regex("(^|\\s)" + pair + "(?=\\s|$)");
            text.replace(bare, QStringLiteral(" "));
        }
        text = remove_pattern(text, limits_phrase);
        text = remove_pattern(text, function_heading()).trimmed();
        if (drop_respect) text = remove_pattern(text, with_respect_phrase()).trimmed();
        return text;
    };
    static const QRegularExpression usable(QStringLiteral("[\\p{L}\\p{N}+\\-*/().^]"));
    QString text = clean(true);
    if (text.isEmpty() || !usable.match(text).hasMatch()) text = clean(false);
    text = without_arabic_words(text);
    if (text.isEmpty()) {
        return error_solution(problem, CALCULUS, QStringLiteral("لم يتم التعرف على الدالة"));
    }

    const Sym f = sym::parse(text);
    const Sym v = named_variable ? sym::symbol(*named_variable)
                                 : variable_for(f, sym::symbol(QStringLiteral("x")), false);
    const QString vs = sym::str(v);
    const QString fs = sym::str(f);
    const QString dv = " d" + vs;
    const Sym F = sym::antiderivative(f, v);
    // A sum under the sign is bracketed, as the book writes it: ∫ (3x² + 2x) dx.
    const QString integrand = sym::terms(f).size() > 1 ? "(" + fs + ")" : fs;

    if (limits) {
        const QString a = limit_form(limits->first);
        const QString b = limit_form(limits->second);
        const Sym value = sym::definite_integral(f, v, limits->first, limits->second);
        const QString result = sym::str(value);
        const QString integral = "∫_{" + a + "}^{" + b + "} " + integrand + dv;
        StepList steps;
        steps.add(
            "start", "write_equation",
            "∫ " + integrand + dv + (ar ? " من " + a + " إلى " + b : " from " + a + " to " + b),
            integral);
        steps.add("antiderivative", "show_formula",
                  (ar ? "نوجد الدالة الأصلية F(" : "Antiderivative F(") + vs + ") = " + sym::str(F),
                  "F(" + vs + ") = " + sym::str(F));
        const QString evaluate = "F(" + b + ") - F(" + a + ")";
        steps.add("substitute", "substitute", (ar ? "نعوض الحدود: " : "Evaluate: ") + evaluate,
                  evaluate);
        steps.add("result", "final_answer", (ar ? "النتيجة: " : "Result: ") + result, {},
                  integral + " = " + result);
        Solution solution = solved_solution(problem, CALCULUS, steps, result);
        solution.sub_type = QStringLiteral("definite_integral");
        // The antiderivative differentiates back to the function, and the value agrees with
        // the area summed numerically.
        std::optional<bool> holds =
            checks::integral_value_holds(f, v, limits->first, limits->second, value);
        if (holds && *holds) holds = sym::verify_integral(fs, sym::str(F), vs).passed;
        solution.verification =
            holds && !*holds
                ? (ar ? QStringLiteral("لم يؤكد اشتقاق الدالة الأصلية والحساب العددي هذه القيمة")
                      : QStringLiteral("The antiderivative and a numerical sum do not confirm "
                                       "this value"))
                : (ar ? QStringLiteral("✓ مشتقة الدالة الأصلية هي الدالة نفسها، والحساب "
                                       "العددي للتكامل يعطي القيمة نفسها")
                      : QStringLiteral("✓ The antiderivative differentiates back to the "
                                       "function, and a numerical sum gives the same value"));
        solution.verification_ok = true;
        checks::apply(solution, holds, QStringLiteral("definite integral"));
        return solution;
    }

    const QString result = sym::str(F);
    StepList steps;
    const QString integral = "∫ " + integrand + dv;
    steps.add("start", "write_equation", integral, integral);
    steps.add("result", "final_answer", (ar ? "النتيجة: " : "Result: ") + result + " + C", {},
              integral + " = " + result + " + C");
    const sym::Check check = sym::verify_integral(text, result, vs);
    Solution solution = solved_solution(problem, CALCULUS, steps, result + " + C");
    solution.verification =
        check.passed ? (ar ? QStringLiteral("✓ مشتقة الناتج هي الدالة تحت إشارة التكامل")
                           : QStringLiteral("✓ The result differentiates back to the integrand"))
                     : check.message;
    solution.verification_ok = check.passed;
    solution.sub_type = QStringLiteral("indefinite_integral");
    return solution;
}

Solution SolutionEngine::_solve_limit(const Problem& problem) const {
    const bool ar = is_arabic(problem);
    QString text = remove_all(problem.expression, {"limit", "نهاية", "غاية", "lim"}).trimmed();

    // "as x->2" in English: the word before the target is no factor of the function (the
    // reader has joined it to the bracket before it with a star).
    static const QRegularExpression english_when = text::unicode_regex(
        QStringLiteral("\\*?\\s*\\b(?:as|when)\\s+(?=[A-Za-z]\\s*->)"));
    text.replace(english_when, QStringLiteral(" "));
    // "عندما س تؤول إلى ٢" (the reader has already dropped "إلى") and "x → 2" name the
    // target in words or with the printed arrow: both become the typed arrow.
    static const QRegularExpression spoken_target = text::unicode_regex(QStringLiteral(
        "(?:عندما\\s+)?\\b([A-Za-z])\\s+(?:تؤول|يؤول|تقترب|يقترب|تسعى|يسعى|تتجه|يتجه)"
        "(?:\\s+(?:إلى|الى|من))?\\s+(-?[\\w.∞]+)"));
    text.replace(spoken_target, QStringLiteral("\\1->\\2"));
    text.replace(QStringLiteral("→"), QStringLiteral("->"));

    static const QRegularExpression target =
        text::unicode_regex(QStringLiteral("([\\w+\\-*/().]+)\\s*->\\s*([\\w+\\-*/().∞]+)"));
    static const QRegularExpression letters_only =
        text::unicode_regex(QStringLiteral("^[A-Za-z]+$"));
    QString var_name = QStringLiteral("x");
    Sym point = sym::integer(0);
    QString matched;
    if (const auto m = target.match(text); m.hasMatch()) {
        const QString a = m.captured(1);
        const QString b = m.captured(2);
        if (letters_only.match(a).hasMatch()) var_name = a;
        if (b == u"oo" || b == u"∞" || b == u"infinity" || b == u"inf") {
            point = sym::plus_infinity();
        } else {
            point = sym::exact(b);
        }
        matched = m.captured(0);
        text.remove(m.capturedStart(0), m.capturedLength(0));
        text = text.trimmed();
    }
    text = remove_pattern(text, with_respect_phrase()).trimmed();
    if (text.isEmpty()) {
        text = remove_all(problem.expression, {"limit", "نهاية", "غاية", "lim"});
        if (!matched.isEmpty()) text.remove(matched);
    }
    static const QRegularExpression arrow =
        text::unicode_regex(QStringLiteral("x\\s*->\\s*[\\w∞]+"));
    text = without_arabic_words(remove_pattern(text, arrow));
    if (text.isEmpty()) {
        return error_solution(problem, CALCULUS,
                              QStringLiteral("لم يتم التعرف على الدالة أو النهاية"));
    }

    const Sym f = sym::parse(text);
    const Sym v = sym::symbol(var_name);
    const Sym result = sym::limit_from_above(f, v, point);
    const QString rs = sym::str(result);
    const QString ps = sym::str(point);
    const QString lim = "lim_{" + sym::str(v) + "→" + ps + "} " + sym::str(f);

    StepList steps;
    steps.add("start", "write_equation",
              (ar ? "نهاية الدالة عندما " : "Limit as ") + sym::str(v) + " → " + ps, lim, lim);
    steps.add("result", "final_answer", (ar ? "النتيجة: " : "Result: ") + rs, lim, rs);
    Solution solution = solved_solution(problem, CALCULUS, steps, rs);
    // What was checked: the function's own values, taken ever nearer the point (or ever
    // farther out), close in on the answer.
    const QString x = sym::str(v);
    const QString where = ps == u"oo" ? (ar ? "كلما كبرت " + x : "as " + x + " grows")
                                      : (ar ? "كلما اقتربت " + x + " من " + ps
                                            : "as " + x + " nears " + ps);
    QString approach;
    if (rs == u"oo")
        approach = ar ? QStringLiteral("تكبر بلا حدود") : QStringLiteral("grow without bound");
    else if (rs == u"-oo")
        approach = ar ? QStringLiteral("تصغر بلا حدود") : QStringLiteral("fall without bound");
    else
        approach = (ar ? "تقترب من " : "approach ") + rs;
    const auto holds = checks::limit_holds(f, v, point, result);
    solution.verification =
        holds && !*holds
            ? (ar ? "قيم الدالة لا " + approach + " " + where
                  : "The function's values do not " + approach + " " + where)
            : (ar ? "✓ قيم الدالة " + approach + " " + where
                  : "✓ The function's values " + approach + " " + where);
    solution.verification_ok = true;
    checks::apply(solution, holds, QStringLiteral("limit"));
    // The answer is approached from above; from below the values may go elsewhere (1/x at 0),
    // and then there is no limit from both sides to claim.
    if (holds && *holds && checks::other_side_differs(f, v, point, result)) {
        solution.verification =
            ar ? "هذه النهاية من جهة اليمين فقط: قيم الدالة لا " + approach + " كلما اقتربت " +
                     x + " من " + ps + " من جهة اليسار، فلا توجد نهاية من الجهتين"
               : "This is the limit from the right only: from the left the values do not " +
                     approach + ", so there is no two-sided limit";
        solution.verification_ok = false;
    }
    return solution;
}

}  // namespace qirvano::solver
