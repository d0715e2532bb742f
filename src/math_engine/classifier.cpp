/*
 * Sorts a problem into a type and sub-type by trying keyword rules in a fixed order, then by the
 * shape of its expression with a few more keyword tests. The rules are built once, on first use,
 * and shared by later calls. Each call prepares two forms of the input: the lowercased text,
 * searched for English and plain keywords, and a normalized copy, searched with the Arabic
 * patterns. Many keywords fit several rules, so the order is part of the meaning, and moving a
 * rule changes the results.
 */
#include "math_engine/classifier.h"

#include <algorithm>

#include "arabic_nlp/keywords.h"
#include "core/text_helpers.h"

namespace qirvano {

namespace {

namespace kw = arabic_nlp::keywords;

using text::is_arabic_block;

// Each literal must end in a null character, since fromUtf16 gets no length here.
QStringList words(std::initializer_list<const char16_t*> list) {
    QStringList out;
    for (const char16_t* w : list) out << QString::fromUtf16(w);
    return out;
}

// One keyword test of a rule: Arabic words, English words or plain texts, any of which
// may match.
struct Test {
    QRegularExpression arabic;
    QRegularExpression english;
    QStringList plain;
    // These flags keep an unset pattern out of matches(): a default QRegularExpression is empty
    // and would match every text.
    bool has_arabic = false;
    bool has_english = false;

    // Plain texts are sought in combined, not in the normalized copy, so plain Arabic words must
    // appear there exactly as listed. They are also found inside longer words.
    bool matches(const QString& combined, const QString& arabic_text) const {
        if (has_english && combined.contains(english)) return true;
        if (has_arabic && arabic_text.contains(arabic)) return true;
        return std::any_of(plain.begin(), plain.end(),
                           [&](const QString& p) { return combined.contains(p); });
    }
};

// An empty keyword list leaves its flag false, so that part never matches. any_char_points affects
// only the Arabic pattern.
Test test(const QStringList& english, const QStringList& arabic, const QStringList& plain = {},
          bool any_char_points = false) {
    Test t;
    if (!english.isEmpty()) {
        t.english = ProblemClassifier::_en(english);
        t.has_english = true;
    }
    if (!arabic.isEmpty()) {
        t.arabic = any_char_points ? text::unicode_regex(kw::arabic_pattern(arabic, true))
                                   : ProblemClassifier::_ar(arabic);
        t.has_arabic = true;
    }
    t.plain = plain;
    return t;
}

// A sub_type without a row gives an empty Test, which matches nothing, so its rule would be
// silently off.
Test calculus_test(const QString& sub_type) {
    for (const kw::CalculusWords& row : kw::calculus_words())
        if (row.sub_type == sub_type) return test(row.english, row.arabic);
    return {};
}

struct Rules {
    Test derivative = calculus_test(QStringLiteral("derivative"));
    Test integral = calculus_test(QStringLiteral("integral"));
    // Asked only once the integral rule has matched, so these common words cannot decide a type by
    // themselves.
    Test definite = test({}, {}, words({u"from", u"to", u"من", u"إلى", u"الى", u"حتى"}));
    Test limit = calculus_test(QStringLiteral("limit"));
    // Solids are named by their measures; "كرة" or "مكعب" alone may be a ball or a power.
    Test solid = test(words({u"cube", u"cuboid", u"cylinder", u"sphere", u"cone", u"pyramid",
                             u"prism"}),
                      words({u"مكعب", u"متوازي مستطيلات", u"أسطوانة", u"اسطوانة", u"إسطوانة",
                             u"كرة", u"مخروط", u"هرم", u"منشور"}));
    Test solid_measure =
        test(words({u"volume", u"surface", u"radius", u"height", u"edge", u"side"}),
             words({u"حجم", u"مساحة", u"نصف قطر", u"قطر", u"ارتفاع", u"ضلع", u"حرف", u"طول"}));
    Test volume = test(words({u"volume"}), words({u"حجم", u"سعة"}));
    Test sector = test(words({u"sector", u"circular sector"}), words({u"قطاع دائري", u"قطاع"}));
    Test triangle = test(words({u"triangle", u"pythagorean", u"right"}),
                         words({u"مثلث", u"وتر", u"فيثاغورس", u"قائم"}));
    // These words are all in triangle's lists too: they only choose the sub-type after triangle
    // has matched.
    Test pythagorean = test(words({u"pythagorean"}), words({u"وتر", u"فيثاغورس"}));
    Test circle = test(words({u"circle", u"circumference", u"radius", u"diameter"}),
                       words({u"دائرة", u"نصف قطر", u"قطر", u"محيط الدائرة"}));
    // Words such as area and length fit many shapes, so this rule has to come after the other
    // geometry rules: "area of a circle" is taken by circle first.
    Test rectangle = test(words({u"rectangle", u"length", u"width", u"area", u"perimeter"}),
                          words({u"مستطيل", u"طول", u"عرض", u"مساحة", u"محيط"}));
    Test statistics = test(
        words({u"mean", u"average", u"median", u"mode", u"variance", u"std"}),
        // "الوسط الحسابي" is the school name of the mean.
        words({u"متوسط", u"وسيط", u"منوال", u"تباين", u"انحراف", u"الوسط الحسابي", u"وسط حسابي"}));
    Test trig = test(words({u"sin", u"cos", u"tan", u"cot", u"sec", u"csc"}),
                     words({u"جيب", u"جتا", u"ظل"}));
    Test expand = test(kw::expand_en(), kw::expand_ar());
    Test gcf = test(kw::gcf_en(), kw::gcf_ar(), {}, true);
    Test factor = test(kw::factor_en(), kw::factor_ar());
    Test linear_algebra = test(words({u"matrix", u"determinant", u"eigen", u"vector"}),
                               words({u"مصفوفة", u"محدد", u"متجه", u"قيمة ذاتية"}));
    // Power signs are plain texts, so they are found right after a variable: x² - 4 = 0 matches on
    // ².
    Test quadratic =
        test({}, words({u"تربيع", u"مربع"}), words({u"**2", u"²", u"^2", u"quadratic"}));
    // Shares cube and مكعب with solid. Without a measure word the solid rule lets them pass, and
    // they can mean a third power here.
    Test cubic = test({}, words({u"تكعيب", u"مكعب"}), words({u"**3", u"³", u"^3", u"cube"}));
    Test system = test(words({u"system"}), words({u"نظام", u"جملة"}));
    Test word_problem = test({}, {}, kw::word_problem_cues());
};

// A function-local static is initialised once, even when several threads make the first call
// together. This avoids rebuilding the patterns for each problem.
const Rules& rules() {
    static const Rules r;
    return r;
}

// Counts only the letters a to z in either case, so Arabic letters and digits do not make an
// expression look as if it had a variable.
bool has_latin(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

}  // namespace

QRegularExpression ProblemClassifier::_ar(const QStringList& keywords) {
    return text::unicode_regex(kw::arabic_pattern(keywords));
}

QRegularExpression ProblemClassifier::_en(const QStringList& keywords) {
    return text::unicode_regex(kw::english_pattern(keywords));
}

QString ProblemClassifier::_normalize_ar_text(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Vowel marks, the superscript alef and the tatweel are dropped without a blank, so a word
        // written with them stays in one piece and equals its bare keyword.
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640) continue;
        // A blank, not a deletion, keeps neighbouring words apart and lets the word before it
        // count as finished in the ending test below.
        if (u == u'،' || u == u'؛' || u == u':' || u == u'؟' || u == u'!' || u == u'.')
            t += u' ';
        else
            t += c;
    }
    // Each word of Arabic-block characters that ends at a blank or at the end of the text
    // loses a final object pronoun (بسطه is بسط, قطرها is قطر).
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        if (!is_arabic_block(t[i])) {
            out += t[i++];
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && is_arabic_block(t[j])) ++j;
        QString word = t.mid(i, j - i);
        // A word followed directly by a digit, a Latin letter or a sign keeps its ending.
        if (j == t.size() || t[j].isSpace()) {
            // At most one ending is taken off. The length tests keep at least one letter, so the
            // word هم alone stays whole, while قطره becomes قطر.
            if ((word.endsWith(u"ها"_qs) || word.endsWith(u"هم"_qs) || word.endsWith(u"هن"_qs)) &&
                word.size() >= 3)
                word.chop(2);
            else if (!word.endsWith(u"ها"_qs) && !word.endsWith(u"هم"_qs) &&
                     !word.endsWith(u"هن"_qs) && word.endsWith(u'ه') && word.size() >= 2)
                word.chop(1);
        }
        out += word;
        i = j;
    }
    return out;
}

// With the default empty expression the shape tests at the end all fail, so a text that no keyword
// rule takes ends as word_problem or expression, even if it contains an equation.
std::pair<QString, QString> ProblemClassifier::classify(const QString& text,
                                                        const QString& expression) const {
    const QString combined = (text + u' ' + expression).toLower().trimmed();
    const QString arabic = _normalize_ar_text(combined);
    const Rules& r = rules();
    const auto is = [&](const Test& t) { return t.matches(combined, arabic); };

    if (is(r.derivative)) return {u"calculus"_qs, u"derivative"_qs};
    if (is(r.integral))
        return {u"calculus"_qs,
                is(r.definite) ? u"definite_integral"_qs : u"indefinite_integral"_qs};
    if (is(r.limit)) return {u"calculus"_qs, u"limit"_qs};
    // A solid's name needs a measure word beside it, while a volume word is enough alone. This
    // comes before circle and rectangle, which share radius and length: "radius of a sphere" is a
    // solid.
    if ((is(r.solid) && is(r.solid_measure)) || is(r.volume)) return {u"geometry"_qs, u"solid"_qs};
    if (is(r.sector)) return {u"geometry"_qs, u"sector"_qs};
    if (is(r.triangle))
        return {u"geometry"_qs, is(r.pythagorean) ? u"pythagorean"_qs : u"triangle"_qs};
    if (is(r.circle)) return {u"geometry"_qs, u"circle"_qs};
    if (is(r.rectangle)) return {u"geometry"_qs, u"rectangle"_qs};
    if (is(r.statistics)) return {u"statistics"_qs, u"statistics"_qs};
    if (is(r.trig)) {
        // Looks in the text as well as the expression, and inequalities count: sin(x) > 0 is a
        // trig_equation, sin(x) + 1 a trig_expression.
        const bool relation =
            combined.contains(u'=') || combined.contains(u'<') || combined.contains(u'>');
        return {u"trigonometry"_qs, relation ? u"trig_equation"_qs : u"trig_expression"_qs};
    }
    if (is(r.expand)) return {u"algebra"_qs, u"expand"_qs};
    if (is(r.gcf)) return {u"algebra"_qs, u"gcf"_qs};
    if (is(r.factor)) return {u"algebra"_qs, u"factor"_qs};
    if (is(r.linear_algebra)) return {u"linear_algebra"_qs, u"linear_algebra"_qs};

    // Only the expression is examined, so the English words of a problem are not taken for
    // variables.
    const bool latin = has_latin(expression);
    const bool equals = expression.contains(u'=');
    if (latin && equals) {
        // Two equations are a system whatever their degree.
        if (expression.count(u'=') > 1) return {u"algebra"_qs, u"system"_qs};
        if (is(r.quadratic)) return {u"algebra"_qs, u"quadratic"_qs};
        if (is(r.cubic)) return {u"algebra"_qs, u"cubic"_qs};
        if (is(r.system)) return {u"algebra"_qs, u"system"_qs};
        return {u"algebra"_qs, u"linear_eq"_qs};
    }
    if (latin) return {u"algebra"_qs, u"expression"_qs};
    // No variable but an equals sign, as in 2 + 3 = 5.
    if (equals) return {u"algebra"_qs, u"numeric_eq"_qs};
    // The cues are tried only when the expression has neither a Latin letter nor an equals sign,
    // so a story with a readable equation is classed by that equation.
    if (is(r.word_problem)) return {u"word_problem"_qs, u"word_problem"_qs};
    return {u"algebra"_qs, u"expression"_qs};
}

}  // namespace qirvano
