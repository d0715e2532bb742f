/*
 * Turns numbers into vocalised Arabic words and builds the three spoken sentences of an arc length
 * solution. An integer is split into billions, thousands and the like, each group is worded by its
 * count, and the rest below a thousand follows, joined with the conjunction. Decimals are spoken
 * as a whole part and then digit by digit, and _ar_approx decides how much of a length is spoken
 * and whether it is called approximate. Grammatical case picks a table column and gender picks a
 * table, so the word tables and the index arithmetic must change together.
 */
#include "lessons/geometry/arc_words.h"

#include <cmath>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

// Word tables of the vocalised numbers, each word with its full vowel marks.
// 1 to 10 by case (nominative, accusative, genitive).
const char* const UNITS[10][3] = {
    {"وَاحِدٌ", "وَاحِدًا", "وَاحِدٍ"},
    {"اثْنَانِ", "اثْنَيْنِ", "اثْنَيْنِ"},
    {"ثَلاثَةٌ", "ثَلاثَةً", "ثَلاثَةٍ"},
    {"أَرْبَعَةٌ", "أَرْبَعَةً", "أَرْبَعَةٍ"},
    {"خَمْسَةٌ", "خَمْسَةً", "خَمْسَةٍ"},
    {"سِتَّةٌ", "سِتَّةً", "سِتَّةٍ"},
    {"سَبْعَةٌ", "سَبْعَةً", "سَبْعَةٍ"},
    {"ثَمَانِيَةٌ", "ثَمَانِيَةً", "ثَمَانِيَةٍ"},
    {"تِسْعَةٌ", "تِسْعَةً", "تِسْعَةٍ"},
    {"عَشَرَةٌ", "عَشَرَةً", "عَشَرَةٍ"},
};
// The same rows and columns as UNITS, because below_thousand_parts picks one of the two tables and
// then indexes either in the same way.
const char* const UNITS_FEM[10][3] = {
    {"إِحْدَى", "إِحْدَى", "إِحْدَى"},
    {"اثْنَتَانِ", "اثْنَتَيْنِ", "اثْنَتَيْنِ"},
    {"ثَلاثٌ", "ثَلاثًا", "ثَلاثٍ"},
    {"أَرْبَعٌ", "أَرْبَعًا", "أَرْبَعٍ"},
    {"خَمْسٌ", "خَمْسًا", "خَمْسٍ"},
    {"سِتٌّ", "سِتًّا", "سِتٍّ"},
    {"سَبْعٌ", "سَبْعًا", "سَبْعٍ"},
    {"ثَمَانٍ", "ثَمَانِيًا", "ثَمَانٍ"},
    {"تِسْعٌ", "تِسْعًا", "تِسْعٍ"},
    {"عَشْرٌ", "عَشْرًا", "عَشْرٍ"},
};
// 11 to 19, one form in every case.
const char* const TEENS[9] = {"أَحَدَ عَشَرَ", "اثْنَا عَشَرَ", "ثَلاثَةَ عَشَرَ", "أَرْبَعَةَ عَشَرَ", "خَمْسَةَ عَشَرَ", "سِتَّةَ عَشَرَ", "سَبْعَةَ عَشَرَ", "ثَمَانِيَةَ عَشَرَ", "تِسْعَةَ عَشَرَ"};
const char* const TEENS_FEM[9] = {"إِحْدَى عَشْرَةَ", "اثْنَتَا عَشْرَةَ", "ثَلاثَ عَشْرَةَ", "أَرْبَعَ عَشْرَةَ", "خَمْسَ عَشْرَةَ", "سِتَّ عَشْرَةَ", "سَبْعَ عَشْرَةَ", "ثَمَانِيَ عَشْرَةَ", "تِسْعَ عَشْرَةَ"};
// 20 to 90 by case, alike for both genders.
const char* const TENS[8][3] = {
    {"عِشْرُونَ", "عِشْرِينَ", "عِشْرِينَ"},
    {"ثَلاثُونَ", "ثَلاثِينَ", "ثَلاثِينَ"},
    {"أَرْبَعُونَ", "أَرْبَعِينَ", "أَرْبَعِينَ"},
    {"خَمْسُونَ", "خَمْسِينَ", "خَمْسِينَ"},
    {"سِتُّونَ", "سِتِّينَ", "سِتِّينَ"},
    {"سَبْعُونَ", "سَبْعِينَ", "سَبْعِينَ"},
    {"ثَمَانُونَ", "ثَمَانِينَ", "ثَمَانِينَ"},
    {"تِسْعُونَ", "تِسْعِينَ", "تِسْعِينَ"},
};
// 100 to 900, one form in every case and for both genders.
const char* const HUNDREDS[9] = {"مِائَةٍ", "مِائَتَيْنِ", "ثَلاثُمِائَةٍ", "أَرْبَعُمِائَةٍ", "خَمْسُمِائَةٍ", "سِتُّمِائَةٍ", "سَبْعُمِائَةٍ", "ثَمَانُمِائَةٍ", "تِسْعُمِائَةٍ"};
// The digits after the decimal word, in the accusative.
const char* const FRAC_DIGITS[10] = {"صِفْرًا", "وَاحِدًا", "اثْنَيْنِ", "ثَلاثَةً", "أَرْبَعَةً", "خَمْسَةً", "سِتَّةً", "سَبْعَةً", "ثَمَانِيَةً", "تِسْعَةً"};

const char* const ZERO_NOMINATIVE = "صِفْرٌ";
const char* const ZERO_OTHER = "صِفْرٍ";
const char* const AND = " وَ";
const char* const DECIMAL_WORD = " فَاصِلَةَ ";
const char* const APPROX = "تَقْرِيبًا ";

// Singular, dual, plural: the order in which build_voice_steps hands them to _ar_unit.
const char* const CM[3] = {"سَنْتِيمِتْرًا", "سَنْتِيمِتْرَيْنِ", "سَنْتِيمِتْرَاتٍ"};
const char* const DEGREE[3] = {"دَرَجَةً", "دَرَجَتَيْنِ", "دَرَجَاتٍ"};

// Big counted groups: singular by case, dual (nominative, other), the plural after 3 to 10.
struct GroupWords {
    long long size;
    const char* singular[3];
    const char* dual[2];
    const char* plural;
};
// Must run from the largest group to the smallest: _ar_int divides by each size in turn and
// carries only the remainder on.
const GroupWords GROUPS[] = {
    {1000000000LL, {"مِلْيَارٌ", "مِلْيَارًا", "مِلْيَارٍ"}, {"مِلْيَارَانِ", "مِلْيَارَيْنِ"},
     "مِلْيَارَاتٍ"},
    {1000000LL, {"مِلْيُونٌ", "مِلْيُونًا", "مِلْيُونٍ"}, {"مِلْيُونَانِ", "مِلْيُونَيْنِ"},
     "مَلايِينَ"},
    {1000LL, {"أَلْفٌ", "أَلْفًا", "أَلْفٍ"}, {"أَلْفَانِ", "أَلْفَيْنِ"}, "آلافٍ"},
};
// Below this limit the count of billions is at most 999, the largest that group_words can word; a
// count of 1000 would index past the end of HUNDREDS.
constexpr long long SPOKEN_LIMIT = 1000000000000LL;

// The enumerators of ArCase must number 0, 1 and 2 in the order of the table columns: nominative,
// accusative, genitive.
int case_column(ArCase c) { return static_cast<int>(c); }

QString u8(const char* s) { return QString::fromUtf8(s); }

// A counting word before a plural it governs: its final nunation becomes the plain vowel
// ("ثَلاثَةٌ" -> "ثَلاثَةُ").
QString construct_form(QString word) {
    // An empty word has no last character to refer to.
    if (word.isEmpty()) return word;
    QChar& last = word[word.size() - 1];
    if (last == QChar(0x064C))
        last = QChar(0x064F);
    else if (last == QChar(0x064B))
        last = QChar(0x064E);
    else if (last == QChar(0x064D))
        last = QChar(0x0650);
    // A word that does not end in one of the three nunation marks comes back unchanged.
    return word;
}

// The parts of 1 to 999, joined later with the conjunction.
QStringList below_thousand_parts(int n, ArCase c, bool fem) {
    // Zero gives an empty list, so 2000 ends after its thousands with no dangling conjunction. For
    // 345 the parts are the word for 300 and then a single part for 45.
    QStringList parts;
    const int col = case_column(c);
    if (n >= 100) {
        parts << u8(HUNDREDS[n / 100 - 1]);
        n %= 100;
    }
    const int tens = n / 10;
    const int ones = n % 10;
    const auto& units = fem ? UNITS_FEM : UNITS;
    if (n >= 20) {
        const QString tens_word = u8(TENS[tens - 2][col]);
        // Arabic says the ones before the tens: 45 is "five and forty". A round ten stands alone.
        parts << (ones ? u8(units[ones - 1][col]) + u8(AND) + tens_word : tens_word);
    } else if (n >= 11) {
        parts << u8(fem ? TEENS_FEM[n - 11] : TEENS[n - 11]);
    } else if (n >= 1) {
        parts << u8(units[n - 1][col]);
    }
    return parts;
}

// One big group counted count times (1 to 999): "أَلْفٌ", "أَلْفَانِ", "ثَلاثَةُ آلافٍ",
// "أَحَدَ عَشَرَ أَلْفًا", "مِائَةٍ أَلْفٍ". The big nouns are masculine.
QString group_words(const GroupWords& g, int count, ArCase c) {
    const int col = case_column(c);
    if (count == 1) return u8(g.singular[col]);
    if (count == 2) return u8(g.dual[c == ArCase::Nominative ? 0 : 1]);
    // From 3 to 10 the count governs a plural noun and loses its nunation, as in "ثَلاثَةُ آلافٍ".
    if (count <= 10)
        return construct_form(u8(UNITS[count - 1][col])) + u' ' + u8(g.plural);
    const QString number = below_thousand_parts(count, c, false).join(u8(AND));
    // Past ten, the last two digits choose the form of the noun: 11 to 99 take the accusative
    // singular (21 or 111 thousand), 3 to 10 the plural (103 thousand), and 0 to 2 the genitive
    // singular (100 thousand).
    const int last_two = count % 100;
    if (last_two >= 11) return number + u' ' + u8(g.singular[1]);
    if (last_two >= 3) return number + u' ' + u8(g.plural);
    return number + u' ' + u8(g.singular[2]);
}

// Fixed notation with four places always puts a point in a finite number, so stripping zeros stops
// there and 100 keeps its own: "100.0000" becomes "100." and then "100".
QString four_decimals(double v) {
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

}  // namespace

QString _fmt_num(double v) {
    // Infinity and NaN go straight to the display rule, without being rounded.
    if (!std::isfinite(v)) return math_text::shown_number(v);
    return math_text::shown_number(text::round_half_even(v, 4));
}

QString _ar_int(double value, ArCase grammatical_case, bool fem) {
    const double rounded = std::isfinite(value) ? text::round_half_even(value) : 0.0;
    // Tested before the cast below, since converting a double too large for long long is
    // undefined. Such numbers are returned as digits instead of words.
    if (std::fabs(rounded) >= static_cast<double>(SPOKEN_LIMIT))
        return QString::number(rounded, 'f', 0);
    long long n = static_cast<long long>(std::fabs(rounded));
    if (n == 0) return u8(grammatical_case == ArCase::Nominative ? ZERO_NOMINATIVE : ZERO_OTHER);
    if (n >= 11 && n <= 19) return u8(fem ? TEENS_FEM[n - 11] : TEENS[n - 11]);

    QStringList parts;
    // For 21345 the thousands take 21 and leave 345; the billions and millions count zero and add
    // nothing.
    for (const GroupWords& g : GROUPS) {
        const long long count = n / g.size;
        if (count == 0) continue;
        parts << group_words(g, static_cast<int>(count), grammatical_case);
        n %= g.size;
    }
    // What remains is below 1000. The gender applies to this part only, because the group nouns
    // are masculine and group_words words their counts itself.
    parts << below_thousand_parts(static_cast<int>(n), grammatical_case, fem);
    return parts.join(u8(AND));
}

QString _ar_decimal(double v, bool fem) {
    const QString s = four_decimals(v);
    const qsizetype point = s.indexOf(u'.');
    // No point is left when the value is whole to four places, so 4.0 is spoken as a plain
    // integer.
    if (point < 0) return _ar_int(s.toDouble(), ArCase::Accusative, fem);
    QString out = _ar_int(s.left(point).toDouble(), ArCase::Accusative, fem) + u8(DECIMAL_WORD);
    QStringList digits;
    // Reading digit by digit keeps the zeros after the point: 3.05 is spoken as three, the decimal
    // word, zero, five.
    for (const QChar d : s.mid(point + 1)) digits << u8(FRAC_DIGITS[d.digitValue()]);
    return out + digits.join(u' ');
}

QString _ar_unit(double value, const QString& singular, const QString& dual,
                 const QString& plural) {
    // The noun follows the rounded value, as the spoken number does: 2.4 is worded as two and
    // takes the dual.
    const double n = std::isfinite(value) ? text::round_half_even(value) : 0.0;
    if (n == 1) return singular;
    if (n == 2) return dual;
    if (n >= 3 && n <= 10) return plural;
    return singular;
}

QString _ar_approx(double v) {
    if (!std::isfinite(v)) v = 0.0;
    const double whole = text::round_half_even(v);
    // Within 0.005 of a whole number the whole number is spoken: 43.997 becomes "approximately
    // 44". The 1e-9 margin keeps floating-point noise from marking a whole result as approximate.
    if (std::fabs(v - whole) < 0.005) {
        const QString words = _ar_int(whole, ArCase::Accusative);
        return std::fabs(v - whole) < 1e-9 ? words : u8(APPROX) + words;
    }
    // From 100 on, the fraction is dropped: 157.14 is spoken as "approximately 157".
    if (std::trunc(v) >= 100) return u8(APPROX) + _ar_int(whole, ArCase::Accusative);
    // Smaller values keep one decimal: 10.47 becomes "approximately 10.5", while 5.5 is spoken
    // without the word for approximately. 4.02 rounds to 4.0 and is worded as a whole number.
    const double r1 = text::round_half_even(v, 1);
    const QString words = _ar_decimal(r1);
    return std::fabs(v - r1) < 1e-9 ? words : u8(APPROX) + words;
}

// The length is taken as given, not recomputed from the radius and angle, so the caller must pass
// the value that belongs to them. With 7, 90 and 11 the second sentence speaks ninety degrees,
// seven centimetres and eleven.
QStringList build_voice_steps(double r, double theta_deg, double L) {
    // The angle is worded in the feminine to agree with the noun for degree; the radius below is
    // masculine, like the centimetre.
    const QString angle_words = _ar_int(text::round_half_even(theta_deg), ArCase::Accusative, true);
    const QString angle_noun = _ar_unit(theta_deg, u8(DEGREE[0]), u8(DEGREE[1]), u8(DEGREE[2]));
    const QString radius_words = _ar_int(text::round_half_even(r), ArCase::Accusative, false);
    const QString radius_noun = _ar_unit(r, u8(CM[0]), u8(CM[1]), u8(CM[2]));
    // Worded once and used in both the second and third sentences, so the working and the final
    // answer speak the same length.
    const QString length_words = _ar_approx(L);
    return {
        QStringLiteral("القَانُونُ: طُولُ القَوْسِ: الزَّاوِيَةُ عَلَى ثَلاثُمِائَةٍ وَسِتِّينَ، "
                       "مَضْرُوبَةٌ فِي اثْنَيْنِ، مَضْرُوبَةٌ فِي اثْنَيْنِ وَعِشْرِينَ عَلَى "
                       "سَبْعَةٍ، مَضْرُوبَةٌ فِي نِصْفِ القُطْرِ."),
        QStringLiteral("نُعَوِّضُ وَنَحْسِبُ: طُولُ القَوْسِ: ") + angle_words + u' ' + angle_noun +
            QStringLiteral(" عَلَى ثَلاثُمِائَةٍ وَسِتِّينَ، مَضْرُوبَةٌ فِي اثْنَيْنِ، مَضْرُوبَةٌ "
                           "فِي اثْنَيْنِ وَعِشْرِينَ عَلَى سَبْعَةٍ، مَضْرُوبَةٌ فِي ") +
            radius_words + u' ' + radius_noun + QStringLiteral("، وَيُسَاوِي ") + length_words +
            u'.',
        QStringLiteral("الإِجَابَةُ النِّهَائِيَّةُ: طُولُ القَوْسِ يُسَاوِي ") + length_words +
            QStringLiteral(" سَنْتِيمِتْرًا."),
    };
}

}  // namespace qirvano::geometry
