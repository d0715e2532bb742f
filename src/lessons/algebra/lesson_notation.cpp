// Superscripts and display forms of the algebra lessons.
#include "lessons/algebra/lesson_notation.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

namespace {

// Converts algebra text between three notations: what a pupil types, the plain ASCII form with
// "*", "/" and "-", and the display form with raised exponents, "√" and Arabic letters. Typed text
// is checked by typed_text_problem and flattened by plain_typed_signs and expanded_numbers.
// Printed values go the other way through printed_to_display, a chain of replacements in which
// each step relies on the form the earlier ones left. The functions keep no state between calls
// apart from compiled patterns, so they can be called in any order.
constexpr char16_t kSuperDigits[10] = {u'⁰', u'¹', u'²', u'³', u'⁴', u'⁵', u'⁶', u'⁷', u'⁸', u'⁹'};
constexpr char16_t kSuperMinus = u'⁻';
constexpr char16_t kSuperPlus = u'⁺';

// Searches the table because the superscript digits are not consecutive in Unicode: ¹, ² and ³ lie
// apart from the others. The raised signs also give -1, so callers test for them separately.
int superscript_value(QChar c) {
    for (int d = 0; d < 10; ++d)
        if (c.unicode() == kSuperDigits[d]) return d;
    return -1;
}

}  // namespace

bool is_superscript_digit(QChar c) { return superscript_value(c) >= 0; }

bool has_superscript(const QString& text) {
    for (QChar c : text)
        if (is_superscript_digit(c) || c.unicode() == kSuperMinus || c.unicode() == kSuperPlus)
            return true;
    return false;
}

QString to_superscripts(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += QChar(kSuperDigits[c.unicode() - u'0']);
        else if (c == u'-')
            out += QChar(kSuperMinus);
        else if (c == u'+')
            out += QChar(kSuperPlus);
        else
            out += c;
    }
    return out;
}

QString from_superscripts(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int d = superscript_value(c);
        if (d >= 0)
            out += QChar(u'0' + d);
        else if (c.unicode() == kSuperMinus)
            out += u'-';
        else if (c.unicode() == kSuperPlus)
            out += u'+';
        else
            out += c;
    }
    return out;
}

QString raise_caret_exponents(const QString& text) {
    // The engine brackets a negative exponent ("x**(-4)"): it is raised all the same, never
    // shown to the pupil as "^(−4)".
    static const QRegularExpression caret(QStringLiteral(R"(\^(-?[0-9]+|\((-[0-9]+)\)))"));
    // Group 2 is filled only by the bracketed form: "^(-4)" captures "(-4)" and "-4", and the
    // second is raised so that the brackets vanish. A bracketed positive exponent or a fraction
    // does not match and keeps its caret.
    return text::replace_matches(text, caret, [](const QRegularExpressionMatch& m) {
        return to_superscripts(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2));
    });
}

QString arabic_letters(const QString& text, const LetterTable& letters) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const auto latin = [](QChar l) {
            return (l >= u'a' && l <= u'z') || (l >= u'A' && l <= u'Z');
        };
        // Neighbours are looked up in the source text, not in the output, so an earlier
        // replacement cannot change the result. In "2a" the letter stands alone and is replaced;
        // in "ab" or "sqrt" no letter does.
        const bool alone =
            (i == 0 || !latin(text[i - 1])) && (i + 1 >= text.size() || !latin(text[i + 1]));
        QString replaced;
        if (alone) {
            for (const auto& pair : letters)
                if (pair.first == c) replaced = pair.second;
        }
        out += replaced.isEmpty() ? QString(c) : replaced;
    }
    return out;
}

namespace {

// The engine's "sqrt(3)", "sqrt(a)" and "sqrt(2*a + 1)" as the pupil writes them: "√3", "√a",
// "√(2a + 1)". A root of more than one number or letter keeps its brackets, so that the sign
// covers all of it.
QString radical_signs(QString s) {
    static const QRegularExpression single(QStringLiteral(R"(^(?:[0-9]+(?:\.[0-9]+)?|[a-z])$)"));
    const QString name = QStringLiteral("sqrt(");
    // The search resumes just after each new "√", still inside the root, so nested roots are
    // converted too: "sqrt(sqrt(3))" becomes "√(sqrt(3))" and then "√(√3)".
    for (qsizetype at = s.indexOf(name); at >= 0; at = s.indexOf(name, at)) {
        const qsizetype open = at + name.size() - 1;
        qsizetype close = open;
        // Counts brackets from the root's own opening one, so that in "sqrt(2*(a + 1))" the inner
        // ")" only brings the depth back to 1 and the last one ends the root.
        for (int depth = 0; close < s.size(); ++close) {
            if (s[close] == u'(') ++depth;
            if (s[close] == u')' && --depth == 0) break;
        }
        if (close >= s.size()) break;  // an unclosed root stays as printed
        const QString inside = s.mid(open + 1, close - open - 1).trimmed();
        const QString root = single.match(inside).hasMatch()
                                 ? QStringLiteral("√") + inside
                                 : QStringLiteral("√(") + inside + QStringLiteral(")");
        s.replace(at, close - at + 1, root);
        at += 1;
    }
    return s;
}

}  // namespace

QString printed_to_display(const QString& printed, const LetterTable& letters) {
    static const QRegularExpression coefficient(QStringLiteral(R"(([0-9])\s*×\s*([a-z]))"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString s = printed;
    // Powers go first, or each star of "**" would turn into a multiplication sign.
    s.replace(QStringLiteral("**"), QStringLiteral("^"));
    s.replace(QStringLiteral("*"), QStringLiteral(" × "));
    s.replace(QStringLiteral("/"), QStringLiteral(" ÷ "));
    // Has to run while the minus is still ASCII, since the exponent pattern does not know U+2212.
    s = raise_caret_exponents(s);
    // "2 × a" becomes "2a" and "2 × sqrt(3)" becomes "2sqrt(3)". The pattern looks for a Latin
    // letter, so it must come before the Arabic letters go in; radical_signs depends on the same
    // order to leave "√a" without brackets. A raised digit is not in [0-9], so "a² × b" keeps its
    // sign.
    s.replace(coefficient, QStringLiteral("\\1\\2"));
    s = radical_signs(s);
    s = arabic_letters(s, letters);
    s.replace(u'-', QChar(0x2212));
    s.replace(blanks, QStringLiteral(" "));
    return s.trimmed();
}

QString plain_typed_signs(const QString& text) {
    QString s = math_text::western_number_text(text).trimmed();
    s.replace(QChar(0x00D7), u'*');
    s.replace(QChar(0x00B7), u'*');
    s.replace(QChar(0x00F7), u'/');
    s.replace(QChar(0x2212), u'-');
    return s;
}

QString typed_text_problem(const QString& text, const QStringList& latin_names,
                           const QString& foreign_letters) {
    const QString plain = math_text::western_number_text(text);
    const std::optional<QString> expanded = math_text::expand_exponent_forms(plain);
    if (!expanded) return QStringLiteral("هذا العدد أكبر من أن يُحسب في الدرس؛ اكتب عددًا أصغر.");
    static const QRegularExpression number(QStringLiteral("[0-9]+(?:\\.[0-9]+)?"));
    for (auto it = number.globalMatch(*expanded); it.hasNext();) {
        QString digits = it.next().captured(0);
        // Only significant length counts: the point and leading zeros are dropped, so "007.50"
        // counts as 3 digits and "0.001" as 1. Trailing zeros still count, and a zero keeps one
        // digit.
        digits.remove(u'.');
        while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
        if (digits.size() > MAX_TYPED_DIGITS)
            return QStringLiteral("العدد طويل جدًا؛ اكتب عددًا من %1 رقمًا على الأكثر.")
                .arg(MAX_TYPED_DIGITS);
    }
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    for (auto it = latin.globalMatch(*expanded); it.hasNext();) {
        const QString run = it.next().captured(0);
        if (latin_names.contains(run)) continue;
        // Accepts a run made up wholly of one-letter names: with x and y allowed, "xy" passes and
        // "xz" does not. The comparison is case-sensitive, so "X" needs its own entry.
        const bool letters_only = std::all_of(
            run.begin(), run.end(), [&](QChar c) { return latin_names.contains(QString(c)); });
        if (!letters_only) return foreign_letters;
    }
    return {};
}

QString expanded_numbers(const QString& plain) {
    return math_text::expand_exponent_forms(plain).value_or(plain);
}

QString ascii_minus(const QString& text) {
    QString s = text;
    s.replace(QChar(0x2212), u'-');
    return s;
}

}  // namespace qirvano::algebra
