#include "arabic_nlp/parser.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>

#include "arabic_nlp/digits.h"
#include "arabic_nlp/keywords.h"
#include "arabic_nlp/numbers.h"
#include "arabic_nlp/operators.h"
#include "core/errors.h"
#include "core/logging_config.h"
#include "core/text_helpers.h"

namespace qirvano::arabic_nlp {

namespace {

using text::replace_matches;
using text::unicode_regex;

using text::is_arabic_block;
bool is_latin(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

const QString& prefix_group() {
    static const QString g = QStringLiteral("(?:ال|و|بال|ف|ل|ب|ك|لل)?");
    return g;
}

// ---------------------------------------------------------------- operator tables

const WordTable& multiword_operators() {
    static const WordTable t = {
        {u"أكبر من أو يساوي"_qs, u">="_qs},
        {u"اكبر من او يساوي"_qs, u">="_qs},
        {u"أصغر من أو يساوي"_qs, u"<="_qs},
        {u"اصغر من او يساوي"_qs, u"<="_qs},
        {u"انحراف معياري"_qs, u"std_dev"_qs},
        {u"جذر تربيعي"_qs, u"sqrt"_qs},
        {u"جذر تكعيبي"_qs, u"cbrt"_qs},
        {u"أكبر من"_qs, u">"_qs},
        {u"اكبر من"_qs, u">"_qs},
        {u"أصغر من"_qs, u"<"_qs},
        {u"اصغر من"_qs, u"<"_qs},
        {u"أكثر من"_qs, u">"_qs},
        {u"اقل من"_qs, u"<"_qs},
        {u"أقل من"_qs, u"<"_qs},
        {u"مساحته"_qs, u"area"_qs},
        {u"محيطه"_qs, u"perimeter"_qs},
        {u"معدل"_qs, u"mean"_qs},
        {u"حجمه"_qs, u"volume"_qs},
    };
    return t;
}

const WordTable& power_suffixes() {
    static const WordTable t = {
        {u"التربيعي"_qs, u"**2"_qs}, {u"تربيعي"_qs, u"**2"_qs}, {u"تربيع"_qs, u"**2"_qs},
        {u"مربعة"_qs, u"**2"_qs},    {u"تكعيب"_qs, u"**3"_qs},  {u"مكعبة"_qs, u"**3"_qs},
        {u"القوة"_qs, u"**"_qs},     {u"مربع"_qs, u"**2"_qs},   {u"مكعب"_qs, u"**3"_qs},
        {u"الأس"_qs, u"**"_qs},      {u"قوة"_qs, u"**"_qs},     {u"أس"_qs, u"**"_qs},
    };
    return t;
}

// What may start an exponent after a power word: a digit, a letter or a bracket, after
// optional blanks, or a minus sign glued to one of them.
const QString& exponent_ahead() {
    static const QString ahead = QStringLiteral("(?=\\s*-?[\\d\\p{L}(])");
    return ahead;
}

// ---------------------------------------------------------------- function names

const QStringList& function_names() {
    static const QStringList names = {u"sqrt"_qs,   u"cbrt"_qs, u"log"_qs,    u"ln"_qs,
                                      u"sin"_qs,    u"cos"_qs,  u"tan"_qs,    u"cot"_qs,
                                      u"sec"_qs,    u"csc"_qs,  u"arcsin"_qs, u"arccos"_qs,
                                      u"arctan"_qs, u"exp"_qs,  u"abs"_qs};
    return names;
}

// True when the run of Latin letters that ends just before `end` ends with a function name.
bool function_name_ends_at(const QString& text, qsizetype end) {
    qsizetype start = end;
    while (start > 0 && is_latin(text[start - 1])) --start;
    const QStringView run = QStringView(text).mid(start, end - start);
    for (const QString& name : function_names())
        if (run.endsWith(name)) return true;
    return false;
}

// True when a variable of a limit target ("x->0") starts at `pos`.
bool limit_target_at(const QString& text, qsizetype pos) {
    qsizetype i = pos;
    while (i < text.size() && is_latin(text[i])) ++i;
    if (i == pos) return false;
    while (i < text.size() && text[i].isSpace()) ++i;
    return i + 1 < text.size() && text[i] == u'-' && text[i + 1] == u'>';
}

// "sin x" is sin applied to x: give the argument its bracket before products are inserted.
QString bracket_function_arguments(const QString& text) {
    static const QRegularExpression pattern =
        unicode_regex(QStringLiteral("(?<![A-Za-z])(%1)\\s+(\\d+(?:\\.\\d+)?[A-Za-z]*|[A-Za-z]+)"
                                     "(?![A-Za-z0-9.(])")
                          .arg(function_names().join(u'|')));
    return replace_matches(text, pattern, [&](const QRegularExpressionMatch& m) {
        const QString argument = m.captured(2);
        qsizetype letters = 0;
        while (letters < argument.size() && !is_latin(argument[letters])) ++letters;
        if (function_names().contains(argument.mid(letters)) ||
            limit_target_at(text, m.capturedStart(2)))
            return m.captured(0);
        return m.captured(1) + u'(' + argument + u')';
    });
}

// ---------------------------------------------------------------- expression reader

std::mutex& reader_mutex() {
    static std::mutex m;
    return m;
}
ExpressionReader& registered_reader() {
    static ExpressionReader reader;
    return reader;
}

// ---------------------------------------------------------------- input checks

bool is_emoji(char32_t cp) {
    return cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
           cp == 0xFE0F || cp == 0x20E3;
}

bool is_accepted_letter(char32_t cp) {
    return cp < 0x80 || (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF) || (cp >= 0x0370 && cp <= 0x03FF);
}

// Characters that no mathematics problem holds: control and unassigned characters, lone
// surrogates, emoji, and letters of scripts other than Latin, Arabic and Greek.
bool has_foreign_characters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
            if (is_emoji(cp) || !QChar::isPrint(cp) || QChar::isLetter(cp)) return true;
            continue;
        }
        if (c.isSurrogate()) return true;
        const char32_t cp = c.unicode();
        if (c.isSpace()) continue;
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_NotAssigned:
            case QChar::Other_PrivateUse:
                return true;
            default:
                break;
        }
        if (is_emoji(cp)) return true;
        if (c.isLetter() && !is_accepted_letter(cp)) return true;
    }
    return false;
}

bool brackets_balance(const QString& text) {
    QString open;
    for (QChar c : text) {
        if (c == u'(' || c == u'[' || c == u'{') {
            open += c;
        } else if (c == u')' || c == u']' || c == u'}') {
            const QChar want = c == u')' ? u'(' : c == u']' ? u'[' : u'{';
            if (open.isEmpty() || open.back() != want) return false;
            open.chop(1);
        }
    }
    return open.isEmpty();
}

// The pupil's own text, fit to stand in a message.
QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out.simplified();
}

bool holds_mathematics(const QString& expression) {
    static const QRegularExpression maths =
        unicode_regex(QStringLiteral("[\\d\\p{Sm}A-Za-z()\\x{03C0}\\x{221E}^%!*/\\-]"));
    return expression.contains(maths);
}

Problem failed(const QString& raw, const QString& message) {
    Problem p;
    p.raw_text = raw;
    p.language = detect_language(raw);
    p.parsed_successfully = false;
    p.error = message;
    return p;
}

std::optional<double> read_limit(const QString& digits) {
    // π, 2π, π/2 and 3π/4 as the pupil writes them.
    static const QRegularExpression with_pi = unicode_regex(
        QStringLiteral("^(-?)(\\d+(?:\\.\\d+)?)?\\s*(?:π|pi)(?:\\s*/\\s*(\\d+))?$"));
    // The input box writes a minus apart from its number ("- 1").
    static const QRegularExpression spaced_minus = unicode_regex(QStringLiteral("^-\\s+"));
    QString western = text::western_digits(digits);
    western.replace(spaced_minus, QStringLiteral("-"));
    if (const auto m = with_pi.match(western); m.hasMatch()) {
        const double factor = m.captured(2).isEmpty() ? 1.0 : m.captured(2).toDouble();
        const double divisor = m.captured(3).isEmpty() ? 1.0 : m.captured(3).toDouble();
        if (divisor == 0) return std::nullopt;
        return (m.captured(1).isEmpty() ? 1.0 : -1.0) * factor * std::numbers::pi / divisor;
    }
    if (western.count(u'.') > 1 || western == u".") return std::nullopt;
    bool ok = false;
    const double v = western.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString limit_text(double v) {
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return text::float_repr(v);
}

struct LimitsResult {
    std::optional<std::pair<double, double>> limits;
    QString stripped;
    QString error;
};

LimitsResult integral_limits(const QString& normalized, const QString& stripped) {
    static const QRegularExpression pattern = unicode_regex(
        QStringLiteral("(?:from|من)\\s+(%1)\\s*(?:to|إلى|الى|حتى)\\s+(%1)(?![\\d.])")
            .arg(QStringLiteral("(?:-\\s*)?(?:\\d+(?:\\.\\d+)?)?\\s*(?:π|pi)(?:\\s*/\\s*\\d+)?|"
                                "(?:-\\s*)?[\\d.]+")),
        QRegularExpression::CaseInsensitiveOption);
    LimitsResult result;
    result.stripped = stripped;
    const auto m = pattern.match(normalized);
    if (!m.hasMatch()) return result;
    const auto lower = read_limit(m.captured(1));
    const auto upper = read_limit(m.captured(2));
    if (!lower || !upper) {
        result.error = QString::fromUtf16(kBadLimitsPrefix) + m.captured(0);
        return result;
    }
    result.limits = std::make_pair(*lower, *upper);
    // The limits leave the expression whichever way they were written: side by side once
    // the Arabic limit words are gone, or still between from/to/حتى, and in the digits the
    // pupil typed as well as in their shortest form.
    QStringList lowers = {QRegularExpression::escape(limit_text(*lower)),
                          QRegularExpression::escape(m.captured(1))};
    QStringList uppers = {QRegularExpression::escape(limit_text(*upper)),
                          QRegularExpression::escape(m.captured(2))};
    lowers.removeDuplicates();
    uppers.removeDuplicates();
    const QRegularExpression remove = unicode_regex(
        QStringLiteral("(?:^|\\s)(?:(?:from|من)\\s+)?(?:%1)(?:\\s*(?:to|إلى|الى|حتى))?\\s+(?:%2)"
                       "(?=\\s|$)")
            .arg(lowers.join(u'|'), uppers.join(u'|')),
        QRegularExpression::CaseInsensitiveOption);
    QString out = stripped;
    out.replace(remove, QStringLiteral(" "));
    result.stripped = out.simplified();
    return result;
}

// Text that is only words ("hello world", "restart"): Latin letters in runs, one of them
// long enough to be a word rather than variables written side by side, with no digit, sign,
// bracket or function name that would make the letters mathematics.
bool only_words(const QString& text) {
    bool word = false;
    qsizetype run = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        if (is_latin(c)) {
            ++run;
            continue;
        }
        if (run > 0) {
            const QString letters = text.mid(i - run, run);
            if (function_names().contains(letters.toLower())) return false;
            if (run >= 4) word = true;
        }
        run = 0;
        if (i < text.size() && !c.isSpace()) return false;
    }
    return word;
}

// "و" (or "and") between two equations or inequalities separates them; it must not leave
// the two to be multiplied together.
bool holds_relation(QStringView part) {
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u'=' || c == u'<') return true;
        if (c == u'>' && (i == 0 || part[i - 1] != u'-')) return true;
    }
    return false;
}

// Equations written one after another, split by "،", "؛" or a new line, are a system: those
// breaks become the comma the system's reader splits at. Elsewhere "،" separates list items
// and stays a blank.
QString mark_equation_breaks(const QString& text) {
    static const QRegularExpression breaks = unicode_regex(QStringLiteral("[،؛\\n]"));
    const QStringList parts = text.split(breaks);
    if (std::count_if(parts.begin(), parts.end(),
                      [](const QString& part) { return part.contains(u'='); }) < 2)
        return text;
    QString out = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const bool between = holds_relation(parts[i - 1]) && holds_relation(parts[i]);
        const QChar mark = text[out.size()];
        out += between ? QChar(u',') : mark;
        out += parts[i];
    }
    return out;
}

// Latin letters are the common script of mathematics: "x^2 - 4 = 0", "d/dx x^3" or
// "sin x = 0.5" are written alike by every pupil and say nothing of the language the pupil
// reads. Only words of a sentence do. A word is mathematics when it is a run of at most three
// letters (a variable, a product of variables such as "xy", "dx", "oo"), a function name with
// its variable ("sinx"), or one of the words the tutor reads as the operation asked
// (solve, mean, derivative, factor ...), as it reads "مشتقة" or "حلل".
bool is_mathematical_word(const QString& word) {
    if (word.size() <= 3) return true;
    static const QSet<QString> names = [] {
        QSet<QString> s = {
            u"sqrt"_qs,        u"cbrt"_qs,     u"sinh"_qs,          u"cosh"_qs,
            u"tanh"_qs,        u"arcsin"_qs,   u"arccos"_qs,        u"arctan"_qs,
            u"asin"_qs,        u"acos"_qs,     u"atan"_qs,          u"mean"_qs,
            u"average"_qs,     u"median"_qs,   u"mode"_qs,          u"variance"_qs,
            u"from"_qs,        u"simplify"_qs, u"simplest"_qs,      u"form"_qs,
            u"roots"_qs,       u"root"_qs,     u"system"_qs,        u"equations"_qs,
            u"numbers"_qs,     u"data"_qs,     u"when"_qs,          u"tends"_qs,
            u"approaches"_qs,  u"with"_qs,     u"respect"_qs,       u"circle"_qs,
            u"radius"_qs,      u"diameter"_qs, u"circumference"_qs, u"triangle"_qs,
            u"pythagorean"_qs, u"right"_qs,    u"rectangle"_qs,     u"length"_qs,
            u"width"_qs,       u"area"_qs,     u"perimeter"_qs,     u"sector"_qs,
            u"angle"_qs,       u"square"_qs,   u"matrix"_qs,        u"determinant"_qs,
            u"vector"_qs};
        for (const QString& w : cleanup_words())
            if (!w.isEmpty() && is_latin(w[0])) s.insert(w);
        for (const QStringList* list :
             {&keywords::expand_en(), &keywords::gcf_en(), &keywords::factor_en()})
            for (const QString& phrase : *list)
                for (const QString& w : phrase.split(u' ', Qt::SkipEmptyParts)) s.insert(w);
        for (const keywords::CalculusWords& row : keywords::calculus_words())
            for (const QString& w : row.english) s.insert(w);
        return s;
    }();
    if (names.contains(word)) return true;
    // A function name glued to its variable or argument letters: "sinx", "sqrtx", "lnxy".
    for (const QString& name : function_names())
        if (word.startsWith(name) && word.size() - name.size() <= 2) return true;
    return false;
}

}  // namespace

// ==================================================================== stages

QString detect_language(const QString& text) {
    qsizetype arabic = 0;
    qsizetype english = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (is_arabic_block(text[i])) {
            ++arabic;
            ++i;
        } else if (is_latin(text[i])) {
            const qsizetype start = i;
            while (i < text.size() && is_latin(text[i])) ++i;
            const QString word = text.mid(start, i - start).toLower();
            if (!is_mathematical_word(word)) english += word.size();
        } else {
            ++i;
        }
    }
    return arabic >= english ? u"ar"_qs : u"en"_qs;
}

QString normalize_text(const QString& input) {
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString t = to_western(input);

    QString powered;
    powered.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        if (superscripts.contains(t[i])) {
            powered += u"**"_qs;
            while (i < t.size() && superscripts.contains(t[i]))
                powered += QChar(char16_t(u'0' + superscripts.indexOf(t[i++])));
        } else {
            powered += t[i++];
        }
    }
    t = powered;

    t.replace(u'^', u"**"_qs);
    for (QChar c : {QChar(u'×'), QChar(0x22C5), QChar(0x00B7), QChar(0x2217)}) t.replace(c, u'*');
    for (QChar c : {QChar(0x2212), QChar(0x2013), QChar(0x2014)}) t.replace(c, u'-');
    t.replace(u'÷', u'/');
    // The Arabic decimal separator (٠٫٥) is the decimal point.
    t.replace(QChar(0x066B), u'.');
    t.replace(u'√', u"sqrt"_qs);
    t.replace(u'≠', u"!="_qs);
    t.replace(u'≥', u">="_qs);
    t.replace(u'≤', u"<="_qs);
    t = mark_equation_breaks(t);

    QString cleaned;
    cleaned.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if ((c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640) continue;
        // Invisible direction and joining marks carry no mathematics.
        if (text::is_invisible_control(c)) continue;
        if (c == u'،' || c == u'؛' || c == u'؟' ||
            (c == u'!' && (i + 1 >= t.size() || t[i + 1] != u'='))) {
            cleaned += u' ';
            continue;
        }
        cleaned += t[i];
    }
    // The operator d/dx (د/دس) asks for the derivative, as the word does; left as it is, it
    // would be read as d divided by d times x.
    static const QRegularExpression derivative_operator = unicode_regex(QStringLiteral(
        "(?<![A-Za-z\\x{0621}-\\x{064A}])[dد]\\s*/\\s*[dد](?:[a-z]|[\\x{0621}-\\x{064A}])"
        "(?![A-Za-z\\x{0621}-\\x{064A}])"));
    cleaned.replace(derivative_operator, QStringLiteral(" diff "));
    static const QRegularExpression blanks = unicode_regex(QStringLiteral("\\s+"));
    cleaned.replace(blanks, QStringLiteral(" "));
    return cleaned.trimmed();
}

QString replace_number_words(const QString& text) {
    // A word character or an Arabic-block character beside a phrase makes it part of a
    // longer word: "ست" inside "مستطيل" is no number.
    const auto joins = [](QChar c) {
        return is_arabic_block(c) || c.isLetterOrNumber() || c == u'_' || c.isMark();
    };
    QString out = text;
    for (const NumberPhrase& found : number_words_in_text(text)) {
        for (qsizetype at = out.indexOf(found.phrase); at >= 0;
             at = out.indexOf(found.phrase, at + 1)) {
            const qsizetype end = at + found.phrase.size();
            if ((at > 0 && joins(out[at - 1])) || (end < out.size() && joins(out[end]))) continue;
            out.replace(at, found.phrase.size(), QString::number(found.value));
            break;
        }
    }
    return out;
}

QString replace_function_names(const QString& input) {
    // هـ raised to a power is the base of natural logarithms, as the page writes e^x (and as
    // the answers show it); a lone ه elsewhere stays a letter.
    static const QRegularExpression euler_base =
        unicode_regex(QStringLiteral(uR"((?<![\x{0621}-\x{064A}A-Za-z])ه(?=\s*\*\*))"));
    // A power written on the name, as the page writes the square of a sine (جا²س, جا^2(س),
    // spaced "جا ^2 ( س )" as the input box sends it), is the power of the function's value:
    // (sin(x))**2.
    static const QRegularExpression powered_name = unicode_regex(
        QStringLiteral(uR"((?<![\x{0621}-\x{064A}A-Za-z])(جتا|ظتا|قتا|جا|ظا|قا)\s*\*\*\s*(\d+)\s*)"
                       uR"((?:\(([^()]*)\)|(\d+(?:\.\d+)?%1?(?!%1))|(%1(?!%1))))")
            .arg(QStringLiteral(uR"([\x{0621}-\x{064A}A-Za-z])")));
    static const QHash<QString, QString> trig = {
        {u"جتا"_qs, u"cos"_qs}, {u"ظتا"_qs, u"cot"_qs}, {u"قتا"_qs, u"csc"_qs},
        {u"جا"_qs, u"sin"_qs},  {u"ظا"_qs, u"tan"_qs},  {u"قا"_qs, u"sec"_qs},
    };
    QString text = QString(input).replace(euler_base, QStringLiteral("E"));
    text = replace_matches(text, powered_name, [](const QRegularExpressionMatch& m) {
        QString argument = m.captured(3);
        if (argument.isNull()) argument = m.captured(4).isNull() ? m.captured(5) : m.captured(4);
        return u"("_qs + trig.value(m.captured(1)) + u'(' + argument.trimmed() + u"))**"_qs +
               m.captured(2);
    });
    static const QList<QPair<QString, QString>> names = {
        {u"جتا"_qs, u"cos"_qs}, {u"ظتا"_qs, u"cot"_qs}, {u"قتا"_qs, u"csc"_qs},
        {u"جا"_qs, u"sin"_qs},  {u"ظا"_qs, u"tan"_qs},  {u"قا"_qs, u"sec"_qs},
        {u"لوهـ"_qs, u"log"_qs}, {u"لوه"_qs, u"log"_qs}, {u"لو"_qs, u"log"_qs},
        {u"جذر"_qs, u"sqrt"_qs},
    };
    static const QRegularExpression pattern = [] {
        QStringList alternatives;
        for (const auto& [arabic, latin] : names) alternatives << QRegularExpression::escape(arabic);
        // An inverse written as the page writes it (⁻¹, its superscript one already a power) or
        // as a power of -1; then the operand: a bracket, a number, π or a one-letter variable.
        return unicode_regex(
            QStringLiteral(uR"((?<![\x{0621}-\x{064A}A-Za-z])(%1)(⁻\*\*1|\*\*\(?-1\)?)?)"
                           uR"((?=\s*(?:\(|\d|π|[A-Za-z](?![A-Za-z])|)"
                           uR"([\x{0621}-\x{064A}](?![\x{0621}-\x{064A}]))))")
                .arg(alternatives.join(u'|')));
    }();
    return replace_matches(text, pattern, [&text](const QRegularExpressionMatch& m) {
        QString latin;
        for (const auto& [arabic, name] : names)
            if (arabic == m.captured(1)) latin = name;
        if (!m.captured(2).isEmpty()) {
            if (latin != u"sin" && latin != u"cos" && latin != u"tan") return m.captured(0);
            latin = u"arc"_qs + latin;
        }
        const bool bracket = m.capturedEnd() < text.size() && text[m.capturedEnd()] == u'(';
        return bracket ? latin : latin + u' ';
    });
}

QString replace_operators(const QString& input) {
    static const QList<QPair<QRegularExpression, QString>> multiword = [] {
        QList<QPair<QRegularExpression, QString>> list;
        for (const auto& [phrase, target] : multiword_operators())
            list.append({unicode_regex(QStringLiteral("(?<![\\x{0600}-\\x{06FF}0-9A-Za-z])") +
                                       prefix_group() + QRegularExpression::escape(phrase) +
                                       QStringLiteral("(?![\\x{0600}-\\x{06FF}0-9A-Za-z])")),
                         target});
        return list;
    }();
    static const QList<QPair<QRegularExpression, QString>> powers = [] {
        QList<QPair<QRegularExpression, QString>> list;
        for (const auto& [word, target] : power_suffixes()) {
            const QString escaped = QRegularExpression::escape(word);
            QString tail = QStringLiteral("(?![\\x{0600}-\\x{06FF}A-Za-z0-9])");
            // "مربع مجموع حدين" is the square of a sum of two terms, a topic, not a power.
            if (word == u"مربع")
                tail += QStringLiteral("(?![ \\t]*(?:مجموع|الفرق|فرق)\\s+(?:بين\\s+)?حدين)");
            QString pattern = QStringLiteral("(?<!\\w)") + prefix_group() + escaped + tail;
            if (target == u"**") {
                // A word without its own exponent ("أس", "قوة") is a power only where an
                // exponent follows it, glued (س أس2, ٢أس٣) or not; elsewhere, as in
                // "أس + أص", it is the letters of a term.
                pattern = QStringLiteral("(?:(?<!\\w)") + prefix_group() + escaped +
                          QStringLiteral("(?![\\x{0600}-\\x{06FF}A-Za-z])") + exponent_ahead() +
                          QStringLiteral("|(?<=\\d)") + escaped + QStringLiteral("(?=\\d))");
            }
            list.append({unicode_regex(pattern), target});
        }
        return list;
    }();

    QString t = input;
    for (const auto& [pattern, target] : multiword) t.replace(pattern, target);
    for (const auto& [pattern, target] : powers) t.replace(pattern, target);

    // Token pass: tokens and the blanks between them, the blanks kept as they are.
    static const QRegularExpression blank_runs = unicode_regex(QStringLiteral("(\\s+)"));
    QStringList parts = text::split_keep(t, blank_runs);
    const auto is_blank = [](const QString& s) { return !s.isEmpty() && s.trimmed().isEmpty(); };
    const auto arabic_only = [](const QString& s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), is_arabic_block);
    };
    const auto noun_form = [](QString word) {
        word = _strip_trailing_punct(word);
        word = _strip_ignorable_prefix(word);
        word = _remove_shadda(word);
        return _normalize_hamza(word);
    };
    QList<qsizetype> joins;  // tokens that became "and"
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString& token = parts[i];
        if (token.isEmpty() || is_blank(token)) continue;
        if (token == u"and") {
            joins << i;
            continue;
        }
        if (!arabic_only(token)) continue;
        for (const QString& candidate : _apply_prefixes(token)) {
            const QString target = operator_target(candidate);
            if (target.isEmpty()) continue;
            if (target == u"**") {
                static const QRegularExpression exponent =
                    unicode_regex(QStringLiteral("^") + exponent_ahead());
                QString rest;
                for (qsizetype k = i + 1; k < parts.size(); ++k) rest += parts[k];
                if (!rest.contains(exponent)) break;
            }
            if (candidate == u"في" || candidate == u"مربع") {
                qsizetype next = i + 1;
                while (next < parts.size() && (parts[next].isEmpty() || is_blank(parts[next])))
                    ++next;
                if (next < parts.size() && narration_nouns().contains(noun_form(parts[next])))
                    break;
            }
            token = target;
            if (target == u"and") joins << i;
            break;
        }
    }
    for (qsizetype j : joins) {
        QString before;
        for (qsizetype k = j - 1; k >= 0 && parts[k] != u","; --k) before.prepend(parts[k]);
        QString after;
        for (qsizetype k = j + 1; k < parts.size() && parts[k] != u"and"; ++k) after += parts[k];
        if (holds_relation(before) && holds_relation(after)) {
            parts[j] = u","_qs;
            if (j > 0 && is_blank(parts[j - 1])) parts[j - 1].clear();
        }
    }
    return parts.join(QString());
}

QString _strip_instruction_variables(const QString& text) {
    static const QRegularExpression named = unicode_regex(QStringLiteral(
        "(?:اوجد|أوجد|ايجاد|إيجاد|أيجاد|جد|ابحث|حدد|عين|مطلوب)\\s+[سصعشك]\\s+من\\b"));
    static const QRegularExpression of_equation = unicode_regex(QStringLiteral(
        "\\b[سصعشك]\\s+من\\s+(?:المعادلتين|معادلتين|المعادلات|معادلات|المعادلة|معادلة)\\b"));
    static const QRegularExpression at_end =
        unicode_regex(QStringLiteral("(?:اوجد|أوجد|جد|ابحث)\\s+[سصعشك]\\s*$"));
    // "أوجد قيمة س إذا كان ...", "أوجد قيمة س: ..." and "أوجد س في المعادلة ..." (its "في"
    // is a product sign by now) name the unknown before the equation; left in, the letter
    // would multiply the equation's first term.
    static const QRegularExpression value_of = unicode_regex(
        QStringLiteral("(?:اوجد|أوجد|جد|ابحث|احسب|حدد|عين)\\s+(?:(?:ال)?قيمة\\s+)?[سصعشك]"
                       "(?:\\s*\\*(?=\\s*(?:ال)?معادل)|(?=\\s*(?::|$|(?:إذا|اذا|حيث)(?![\\x{0621}-"
                       "\\x{064A}]))))"));
    QString t = text;
    t.remove(named);
    t.remove(of_equation);
    t.remove(at_end);
    t.remove(value_of);
    return t;
}

QString _strip_instruction_words(const QString& text) {
    // One pattern per keyword, so that overlapping keywords ("أخرج العامل" and "العامل
    // المشترك") together take the whole phrase.
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const QString& k : keywords::expand_ar() + keywords::gcf_ar() + keywords::factor_ar() +
                                    keywords::grouping_ar())
            list << unicode_regex(keywords::arabic_pattern({k}, true));
        for (const QString& k : keywords::expand_en() + keywords::gcf_en() + keywords::factor_en())
            list << unicode_regex(keywords::english_pattern({k}),
                                  QRegularExpression::CaseInsensitiveOption);
        return list;
    }();
    QList<bool> covered(text.size(), false);
    bool any = false;
    for (const QRegularExpression& pattern : patterns) {
        auto it = pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i) covered[i] = true;
            any = true;
        }
    }
    if (!any) return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!covered[i])
            out += text[i];
        else if (i == 0 || !covered[i - 1])
            out += u' ';
    }
    return out.simplified();
}

VariableReplacement replace_variables(const QString& text) {
    return replace_arabic_variables(text);
}

QString calculus_hint(const QString& normalized) {
    // The classifier's calculus words, each as a whole word in either language.
    static const QList<QPair<QString, QRegularExpression>> rows = [] {
        QList<QPair<QString, QRegularExpression>> out;
        for (const keywords::CalculusWords& row : keywords::calculus_words())
            out.append(
                {row.sub_type, unicode_regex(keywords::english_pattern(row.english + row.arabic),
                                             QRegularExpression::CaseInsensitiveOption)});
        return out;
    }();
    for (const auto& row : rows) {
        if (normalized.contains(row.second)) return row.first;
        // The integral sign marks an integral wherever it stands.
        if (row.first == u"integral" && normalized.contains(u'∫')) return row.first;
    }
    return {};
}

QString _strip_leading_labels(const QString& text) {
    // "حلل: ...", "انشر: ...", "أوجد قيمة س: ...": what stands before a colon at the start,
    // holding no digit and no sign of mathematics, only says what to do.
    static const QRegularExpression label =
        unicode_regex(QStringLiteral("^(?:[^\\d=+\\-*/()<>^:]*:\\s*)+"));
    const auto m = label.match(text);
    if (!m.hasMatch() || m.capturedEnd() >= text.size()) return text;
    return text.mid(m.capturedEnd()).trimmed();
}

bool _looks_like_word_problem(const QString& normalized, const QString& stripped) {
    const QStringList& cues = keywords::word_problem_cues();
    static const QRegularExpression blanks = unicode_regex(QStringLiteral("\\s+"));
    if (!std::any_of(normalized.begin(), normalized.end(),
                     [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    if (normalized.split(blanks, Qt::SkipEmptyParts).size() < 5) return false;
    if (!std::any_of(cues.begin(), cues.end(),
                     [&](const QString& cue) { return normalized.contains(cue); }))
        return false;
    return !stripped.contains(u'=') && !normalized.contains(u"يساو"_qs);
}

QString insert_implicit_multiplication(const QString& input) {
    using Match = QRegularExpressionMatch;
    static const QRegularExpression digit_blank =
        unicode_regex(QStringLiteral("(\\d)\\s+([A-Za-z(])"));
    static const QRegularExpression atom_blank =
        unicode_regex(QStringLiteral("([A-Za-z\\d)])\\s+([A-Za-z(])"));
    static const QRegularExpression digit_letter = unicode_regex(QStringLiteral("(\\d)([A-Za-z])"));
    static const QRegularExpression close_digit = unicode_regex(QStringLiteral("\\)(\\d)"));
    static const QRegularExpression digit_open = unicode_regex(QStringLiteral("(\\d)\\("));
    static const QRegularExpression letter_open = unicode_regex(QStringLiteral("([A-Za-z])\\("));
    static const QRegularExpression close_open = unicode_regex(QStringLiteral("\\)\\("));

    QString t = bracket_function_arguments(input);
    const auto star_between = [](const Match& m) { return m.captured(1) + u'*' + m.captured(2); };

    // A limit target such as "x->0" after the function is its own part, not a factor.
    t = replace_matches(t, digit_blank, [&](const Match& m) {
        return limit_target_at(t, m.capturedStart(2)) ? m.captured(0) : star_between(m);
    });
    t = replace_matches(t, atom_blank, [&](const Match& m) {
        if (limit_target_at(t, m.capturedStart(2))) return m.captured(0);
        if (m.captured(2) == u"(" && is_latin(m.captured(1)[0]) &&
            function_name_ends_at(t, m.capturedEnd(1)))
            return m.captured(0);
        return star_between(m);
    });
    t = replace_matches(t, digit_letter, star_between);
    t = replace_matches(t, close_digit, [](const Match& m) { return u")*"_qs + m.captured(1); });
    t = replace_matches(t, digit_open, [](const Match& m) { return m.captured(1) + u"*("_qs; });
    t = replace_matches(t, letter_open, [&](const Match& m) {
        if (function_name_ends_at(t, m.capturedEnd(1))) return m.captured(0);
        return m.captured(1) + u"*("_qs;
    });
    t = replace_matches(t, close_open, [](const Match&) { return u")*("_qs; });
    return t;
}

// ==================================================================== expression reader

void set_expression_reader(ExpressionReader reader) {
    std::lock_guard lock(reader_mutex());
    registered_reader() = std::move(reader);
}

QString parse_expression(const QString& text) {
    ExpressionReader reader;
    {
        std::lock_guard lock(reader_mutex());
        reader = registered_reader();
    }
    const QString message = QString::fromUtf16(kUnreadablePrefix) + text;
    if (!reader) {
        LOGGER.warning(QStringLiteral("parse_expression: no expression reader for '%1'").arg(text));
        throw ValueError(message);
    }
    try {
        return reader(text);
    } catch (const ValueError& e) {
        LOGGER.warning(QStringLiteral("parse_expression failed: '%1' (%2)").arg(text, e.message()));
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("parse_expression failed: '%1' (%2)")
                           .arg(text, QString::fromUtf8(e.what())));
    }
    throw ValueError(message);
}

// ==================================================================== parse

Problem ArabicMathParser::parse(const QString& text, const QString& problem_type_hint) const {
    const QString raw = text.trimmed();
    if (raw.isEmpty()) return failed(raw, QString::fromUtf16(kEmptyInputMessage));
    if (text::cp_length(raw) > kMaxInputLength)
        return failed(raw, QString::fromUtf16(kTooLongMessage));
    const QString unreadable = QString::fromUtf16(kUnreadablePrefix) + shown(raw);
    if (has_foreign_characters(raw) || !brackets_balance(raw)) return failed(raw, unreadable);

    try {
        Problem problem;
        problem.raw_text = raw;
        problem.language = detect_language(raw);

        QString normalized = replace_function_names(normalize_text(raw));
        normalized = replace_number_words(normalized);
        normalized = replace_operators(normalized);
        normalized = _strip_instruction_variables(normalized);
        normalized = _strip_instruction_words(normalized);
        const VariableReplacement variables = replace_variables(normalized);
        normalized = variables.text;
        problem.variables = variables.variables;

        const QString hint = calculus_hint(normalized);
        QString stripped = _strip_leading_labels(strip_narration(normalized));

        if (_looks_like_word_problem(normalized, stripped)) {
            problem.normalized = stripped;
            problem.expression = stripped;
            problem.problem_type = QStringLiteral("word_problem");
            problem.sub_type.clear();
            problem.parsed_successfully = true;
            return problem;
        }

        if (hint == u"integral") {
            LimitsResult limits = integral_limits(normalized, stripped);
            if (!limits.error.isEmpty()) return failed(raw, limits.error);
            problem.limits = limits.limits;
            stripped = limits.stripped;
        }

        problem.expression = insert_implicit_multiplication(stripped).trimmed();
        problem.normalized = stripped;
        if (!holds_mathematics(problem.expression) || only_words(stripped))
            return failed(raw, unreadable);

        if (!hint.isEmpty()) {
            problem.problem_type = QStringLiteral("calculus");
            problem.sub_type = hint;
        } else if (!problem_type_hint.isEmpty()) {
            problem.problem_type = problem_type_hint;
        }
        problem.parsed_successfully = true;
        return problem;
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("ArabicMathParser.parse failed"), e);
        return failed(raw, unreadable);
    }
}

}  // namespace qirvano::arabic_nlp
