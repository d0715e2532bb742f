/*
 * Turns internal mathematics into the notation shown to the pupil, and puts spaces into
 * mathematics typed without them. For display, format_math rewrites operators and names with
 * patterns and replacements, and to_arabic_vars then exchanges the letters one by one. Full
 * re-spacing decodes the text to code points, cuts it into token ranges and joins those ranges
 * with spaces; _remap_cursor later walks the old and new texts side by side to place the caret.
 * Two lighter spacers work by pattern alone. Calls share nothing but constant patterns, each built
 * on first use.
 */
#include "utils/arabic_display.h"

#include <QChar>
#include <QRegularExpression>
#include <string>
#include <string_view>

#include "arabic_nlp/variables.h"
#include "core/text_helpers.h"
#include "utils/superscripts.h"

namespace qirvano::arabic_display {

namespace {

QRegularExpression rx(const char16_t* pattern) {
    return text::unicode_regex(QString::fromUtf16(pattern));
}

// Latin letter -> Arabic letter of the display. Not the inverse of the reader's letter map:
// several Latin letters share an Arabic one, and "e" has none (it reads as Euler's number).
QChar arabic_letter_for(char16_t latin) {
    switch (latin) {
        case u'x':
            return u'س';
        case u'y':
            return u'ص';
        case u'z':
            return u'ع';
        case u'l':
            return u'ل';
        case u'm':
            return u'م';
        case u'n':
            return u'ن';
        case u'k':
            return u'ك';
        case u't':
            return u'ط';
        case u'w':
            return u'و';
        case u'q':
            return u'ق';
        case u'a':
            return u'أ';
        case u'b':
            return u'ب';
        case u'c':
            return u'ج';
        case u'j':
            return u'ج';
        case u'd':
            return u'د';
        case u'f':
            return u'ف';
        case u'i':
            return u'ي';
        case u'g':
            return u'غ';
        case u'h':
            return u'ه';
        case u'p':
            return u'ض';
        case u'r':
            return u'ر';
        case u's':
            return u'س';
        case u'u':
            return u'و';
        case u'v':
            return u'ف';
        case u'o':
            return u'ز';
        default:
            // Of the letters a to z only "e" gets here, since to_arabic_vars passes no other
            // characters.
            return QChar(latin);
    }
}

// Code points, keeping an unpaired surrogate as its own unit so that re-spacing never
// alters a character it does not move.
std::u32string code_points(const QString& s) {
    std::u32string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // The bound check comes before the look at the next unit, so a high surrogate at the very
        // end is kept as a unit of its own.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The inverse of code_points for the range from `from` up to but excluding `to`. An unpaired
// surrogate lies below 0x10000 and is written back as the single unit it was.
void append_code_points(QString& out, const std::u32string& cps, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
        const char32_t cp = cps[k];
        if (cp > 0xFFFF) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(static_cast<char16_t>(cp));
        }
    }
}

bool is_superscript_digit(char32_t c) {
    // Only ⁴ to ⁹ are consecutive in Unicode; ¹, ² and ³ sit in the Latin-1 block and ⁰ stands
    // apart, so they are tested singly.
    return c == U'⁰' || c == U'¹' || c == U'²' || c == U'³' || (c >= U'⁴' && c <= U'⁹');
}

bool is_digit_char(char32_t c) {
    // Superscripts are not in the decimal digit category, hence the second test. Counting them as
    // digits keeps "2³" in one token.
    return QChar::category(c) == QChar::Number_DecimalDigit || is_superscript_digit(c);
}

bool is_spacing_variable(char32_t c) { return c == U'س' || c == U'ص' || c == U'ع' || c == U'ش'; }

bool is_single_token(char32_t c) {
    switch (c) {
        case U'+':
        case U'−':
        case U'-':
        case U'×':
        case U'÷':
        case U'=':
        case U'(':
        case U')':
        case U',':
            return true;
        default:
            return false;
    }
}

bool is_function_name(const std::u32string& cps, size_t from, size_t to) {
    static const char32_t* const kFuncs[] = {U"ln",   U"abs",  U"cos",    U"cot",    U"csc",
                                             U"exp",  U"log",  U"sec",    U"sin",    U"tan",
                                             U"cbrt", U"sqrt", U"arccos", U"arcsin", U"arctan"};
    // A view into cps without a copy, compared as a whole word: "asin" does not match through its
    // ending "sin".
    const std::u32string_view word(cps.data() + from, to - from);
    for (const char32_t* f : kFuncs)
        if (word == f) return true;
    return false;
}

size_t skip_digit_chars(const std::u32string& cps, size_t i) {
    while (i < cps.size() && is_digit_char(cps[i])) ++i;
    return i;
}

// At most one exponent written straight after a base: "**" with its digits, "²", "³" or
// "^" with its digits.
size_t skip_exponent_tail(const std::u32string& cps, size_t i) {
    const size_t n = cps.size();
    // The sign is taken even when no digits follow, so a half-typed "x^" or "x**" stays one token.
    // A single "*" is no exponent and leaves i where it was.
    if (i + 1 < n && cps[i] == U'*' && cps[i + 1] == U'*') return skip_digit_chars(cps, i + 2);
    if (i < n && (cps[i] == U'²' || cps[i] == U'³')) return i + 1;
    if (i < n && cps[i] == U'^') return skip_digit_chars(cps, i + 1);
    return i;
}

QList<MathToken> tokenize(const std::u32string& cps) {
    QList<MathToken> tokens;
    const size_t n = cps.size();
    size_t i = 0;
    while (i < n) {
        const char32_t c = cps[i];
        if (QChar::isSpace(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (is_digit_char(c)) {
            // The Arabic decimal separator (٫) is a number's point as "." is.
            while (i < n && (is_digit_char(cps[i]) || cps[i] == U'.' || cps[i] == U'\u066B')) ++i;
            i = skip_exponent_tail(cps, i);
        } else if (is_single_token(c)) {
            ++i;
        } else if (c == U'^') {
            // A caret that no base has taken, as in ")^2", forms a token with its digits.
            i = skip_digit_chars(cps, i + 1);
        } else if (is_spacing_variable(c)) {
            // Tested before the general letter case, because these four are letters too: "سص"
            // gives two tokens, and "س²" stays whole. Inside a run begun by another letter they do
            // not split it.
            i = skip_exponent_tail(cps, i + 1);
        } else if (QChar::isLetter(c)) {
            ++i;
            while (i < n && QChar::isLetter(cps[i])) ++i;
            // The opening bracket joins a known function name: "sin(x)" becomes "sin(", "x" and
            // ")". After other words the bracket is a token of its own.
            if (i < n && cps[i] == U'(' && is_function_name(cps, start, i)) ++i;
            i = skip_exponent_tail(cps, i);
        } else {
            // Signs such as "*" and "/" stand alone. Each branch moves i forward by at least one,
            // which is what ends the loop.
            ++i;
        }
        tokens.append({static_cast<qsizetype>(start), static_cast<qsizetype>(i)});
    }
    return tokens;
}

}  // namespace

QString format_math(const QString& text, MathNotation notation) {
    static const QRegularExpression digit_star_letter =
        rx(uR"((\p{Nd})\*([A-Za-z\x{0600}-\x{06FF}]))");
    static const QRegularExpression letter_star_digit =
        rx(uR"(([A-Za-z\x{0600}-\x{06FF}])\*(\p{Nd}))");
    // The lookarounds keep multi-letter Latin names out: "x*y" can become "x y", but "sin*x" keeps
    // its star, which later turns into a dot.
    static const QRegularExpression letter_star_letter =
        rx(uR"((?<![A-Za-z])([A-Za-z\x{0600}-\x{06FF}])\*([A-Za-z\x{0600}-\x{06FF}])(?![A-Za-z]))");
    // The pair used when arabic_letters is off: "2*س" then ends as "2·س", where the default gives
    // "2س".
    static const QRegularExpression digit_star_latin = rx(uR"((\p{Nd})\*([A-Za-z]))");
    static const QRegularExpression latin_star_digit = rx(uR"(([A-Za-z])\*(\p{Nd}))");

    QString out = text;
    // The patterns want a digit or letter directly on both sides of one star, so the "**" of a
    // power is left for the exponent step.
    out.replace(notation.arabic_letters ? digit_star_letter : digit_star_latin,
                QStringLiteral("\\1\\2"));
    out.replace(notation.arabic_letters ? letter_star_digit : latin_star_digit,
                QStringLiteral("\\1\\2"));
    if (notation.space_letter_products) out.replace(letter_star_letter, QStringLiteral("\\1 \\2"));
    out = utils_detail::exponents_to_superscripts(out);
    // Takes every star still present, so it must follow the exponent step, or "x**2" would show
    // two dots. "2*3" becomes "2·3" here.
    out.replace(u'*', u'·');
    out.replace(QStringLiteral("sqrt("), QStringLiteral("√("));
    out.replace(QStringLiteral("sqrt"), QStringLiteral("√"));
    out.replace(QStringLiteral("integrate"), QStringLiteral("∫"));
    out.replace(QStringLiteral("pi"), QStringLiteral("π"));
    out.replace(QStringLiteral("->"), QStringLiteral("→"));
    out.replace(QStringLiteral(">="), QStringLiteral("≥"));
    out.replace(QStringLiteral("<="), QStringLiteral("≤"));
    return out;
}

QString to_arabic_vars(const QString& text) {
    QString out = utils_detail::exponents_to_superscripts(text);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        // One UTF-16 unit replaces one, so the length and the index stay valid while the text is
        // overwritten in place.
        if (c >= u'a' && c <= u'z') out[i] = arabic_letter_for(c);
    }
    return out;
}

// The order matters: with the letters exchanged first, "sqrt", "pi" and "integrate" would no
// longer be found.
QString to_arabic_math(const QString& text) { return to_arabic_vars(format_math(text)); }

QString arabic_verification(const QString& message) { return message; }

QString auto_space_math(const QString& text) {
    // The lookahead leaves the letter in place and needs it right after the digit, so "12x"
    // becomes "12 x" and a second pass adds nothing.
    static const QRegularExpression digit_before_letter = rx(uR"((\p{Nd})(?=[سصعشA-Za-z]))");
    QString out = text;
    out.replace(digit_before_letter, QStringLiteral("\\1 "));
    return out;
}

QString space_gcf_variables(const QString& text) {
    // The letters the problem reader takes as variables, plus the bare alef pupils type
    // for أ.
    static const QString letters = [] {
        QString set;
        for (const auto& [arabic, latin] : arabic_nlp::var_map()) set += arabic;
        return u'[' + set + u"ا]"_qs;
    }();
    // The right-hand letter is only looked at, not consumed, so it can be the left-hand one of the
    // next match and a run of three letters is separated throughout.
    static const QRegularExpression glued =
        text::unicode_regex(u'(' + letters + u")(?="_qs + letters + u')');
    static const QRegularExpression after_power =
        text::unicode_regex(u"([²³⁴⁵⁶⁷⁸⁹⁰¹])(?="_qs + letters + u')');
    QString out = text;
    out.replace(glued, QStringLiteral("\\1 "));
    out.replace(after_power, QStringLiteral("\\1 "));
    return out;
}

QList<MathToken> _tokenize_math(const QString& text) { return tokenize(code_points(text)); }

QString space_out_math(const QString& text) {
    const std::u32string cps = code_points(text);
    QString out;
    out.reserve(text.size() + text.size() / 2);
    bool first = true;
    for (const MathToken& t : tokenize(cps)) {
        // Blanks of the input belong to no token and are not copied, so "2س  +3" becomes "2 س + 3"
        // and a blank text becomes empty.
        if (!first) out += u' ';
        first = false;
        append_code_points(out, cps, static_cast<size_t>(t.start), static_cast<size_t>(t.end));
    }
    return out;
}

qsizetype _remap_cursor(const QString& old_text, const QString& new_text, qsizetype old_pos) {
    const std::u32string a = code_points(old_text);
    const std::u32string b = code_points(new_text);
    const qsizetype old_len = static_cast<qsizetype>(a.size());
    const qsizetype new_len = static_cast<qsizetype>(b.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < old_pos && i < old_len) {
        if (j >= new_len) break;
        // Equality is tested first, so a space present in both texts advances both sides.
        // Otherwise a space in the new text was inserted and is stepped over, and any other
        // mismatch means the old character was dropped.
        if (a[i] == b[j]) {
            ++i;
            ++j;
        } else if (b[j] == U' ') {
            ++j;
        } else {
            ++i;
        }
    }
    while (j < new_len && b[j] == U' ') ++j;
    // Spaces at the caret are skipped, so it lands before the next token: position 2 in "2س+3"
    // becomes 4 in "2 س + 3". The result never exceeds the new length, even for an old_pos past
    // the end.
    return j;
}

}  // namespace qirvano::arabic_display
