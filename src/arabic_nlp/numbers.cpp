/*
 * Turns Arabic number words into integers and numbers back into words. Five tables of written
 * forms feed hash indexes; arabic_word_to_int reads one phrase through them, and
 * number_words_in_text cuts a text into words, gathers neighbouring number words and gives each
 * candidate phrase to that reader. Writing goes the other way from separate lists holding one
 * spelling per number, through positive_words and words_below_hundred. Tables, indexes and lists
 * are function-local statics, built on first use and constant afterwards, so references to them
 * stay valid.
 */
#include "arabic_nlp/numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "arabic_nlp/digits.h"
#include "core/text_helpers.h"

namespace qirvano::arabic_nlp {

namespace {

// Flattens each row into one entry per written form, keeping row order; the forms must be
// null-terminated, since fromUtf16 gets no length.
NumberTable rows(
    std::initializer_list<std::pair<qint64, std::initializer_list<const char16_t*>>> table_rows) {
    NumberTable table;
    for (const auto& [value, forms] : table_rows)
        for (const char16_t* form : forms) table.append({QString::fromUtf16(form), value});
    return table;
}

// A form listed twice would silently keep its last value, so a new form must not repeat an
// existing key with another value.
QHash<QString, qint64> index_of(const NumberTable& table) {
    QHash<QString, qint64> index;
    for (const auto& [form, value] : table) index.insert(form, value);
    return index;
}

const QHash<QString, qint64>& units_index() {
    static const auto index = index_of(units_table());
    return index;
}
const QHash<QString, qint64>& teens_index() {
    static const auto index = index_of(teens_table());
    return index;
}
const QHash<QString, qint64>& tens_index() {
    static const auto index = index_of(tens_table());
    return index;
}
const QHash<QString, qint64>& hundreds_index() {
    static const auto index = index_of(hundreds_table());
    return index;
}
const QHash<QString, qint64>& thousands_index() {
    static const auto index = index_of(thousands_table());
    return index;
}
const QHash<QString, qint64>& all_index() {
    static const auto index = index_of(word_to_int());
    return index;
}

using text::is_arabic_block;

// Saturating arithmetic: a phrase of thousands of words must not wrap around.
qint64 sat_add(qint64 a, qint64 b) {
    qint64 r;
    // No table value is negative, so a sum can only overflow upwards and the maximum is the
    // fitting limit.
    if (__builtin_add_overflow(a, b, &r)) return std::numeric_limits<qint64>::max();
    return r;
}
qint64 sat_mul(qint64 a, qint64 b) {
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<qint64>::max();
    return r;
}

// Western and extended Arabic-Indic digits only, as the phrase reader accepts them.
std::optional<qint64> digit_run_value(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : s) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            d = c.unicode() - 0x06F0;
        else
            return std::nullopt;
        // Unlike the word reader, a digit run too large for qint64 gives nothing instead of the
        // maximum: 9223372036854775807 still reads, one more does not.
        if (__builtin_mul_overflow(value, qint64(10), &value) ||
            __builtin_add_overflow(value, qint64(d), &value))
            return std::nullopt;
    }
    return value;
}

QString without_conjunction(const QString& token) {
    // Drops one leading letter without checking that it is a conjunction, so callers look the
    // whole word up first. A lone "و" becomes empty.
    if (token.startsWith(u'و') || token.startsWith(u'ف')) return token.mid(1);
    return token;
}

// The position in the list is the value, so the order must not change.
const QStringList& unit_words() {
    static const QStringList words = {u"صفر"_qs,    u"واحد"_qs, u"اثنان"_qs, u"ثلاثة"_qs,
                                      u"أربعة"_qs,  u"خمسة"_qs, u"ستة"_qs,   u"سبعة"_qs,
                                      u"ثمانية"_qs, u"تسعة"_qs};
    return words;
}
const QStringList& ten_to_nineteen_words() {
    static const QStringList words = {
        u"عشرة"_qs,     u"أحد عشر"_qs, u"اثنا عشر"_qs, u"ثلاثة عشر"_qs,  u"أربعة عشر"_qs,
        u"خمسة عشر"_qs, u"ستة عشر"_qs, u"سبعة عشر"_qs, u"ثمانية عشر"_qs, u"تسعة عشر"_qs};
    return words;
}
// Starts at twenty: the entry for n is at n / 10 - 2.
const QStringList& tens_words() {
    static const QStringList words = {u"عشرون"_qs, u"ثلاثون"_qs, u"أربعون"_qs, u"خمسون"_qs,
                                      u"ستون"_qs,  u"سبعون"_qs,  u"ثمانون"_qs, u"تسعون"_qs};
    return words;
}
// Starts at three hundred, because positive_words writes 100 and 200 with words of their own.
const QStringList& hundreds_words() {
    static const QStringList words = {u"ثلاثمائة"_qs, u"أربعمائة"_qs, u"خمسمائة"_qs, u"ستمائة"_qs,
                                      u"سبعمائة"_qs,  u"ثمانمائة"_qs, u"تسعمائة"_qs};
    return words;
}

// Writes the millions, thousands, hundreds and the rest as separate parts joined by blanks. 1234
// gives "ألف", "مائتان" and "أربعة وثلاثون". Zero gives an empty text, so int_to_arabic_words
// handles it beforehand.
QString positive_words(quint64 n) {
    QStringList parts;
    const quint64 millions = n / 1000000;
    const int thousands = int((n / 1000) % 1000);
    const int hundreds = int((n / 100) % 10);
    const int rest = int(n % 100);
    // The count of millions may itself exceed 999, so it goes through the whole method again; each
    // call divides by a million, which ends the recursion.
    if (millions > 0) parts << positive_words(millions) + u" مليون"_qs;
    if (thousands == 1)
        parts << u"ألف"_qs;
    else if (thousands == 2)
        parts << u"ألفان"_qs;
    else if (thousands > 0)
        parts << positive_words(quint64(thousands)) + u" ألف"_qs;
    if (hundreds == 1)
        parts << u"مائة"_qs;
    else if (hundreds == 2)
        parts << u"مائتان"_qs;
    else if (hundreds > 0)
        parts << hundreds_words()[hundreds - 3];
    if (rest > 0) parts << words_below_hundred(rest);
    return parts.join(u' ');
}

}  // namespace

// The unit comes before the ten, joined by "و": 47 takes entry 7 of the units and entry 4 - 2 = 2
// of the tens, giving "سبعة وأربعون". Nothing checks the range, and a value outside 0 to 99 would
// index past a list.
QString words_below_hundred(int n) {
    if (n >= 20) {
        const QString& ten = tens_words()[n / 10 - 2];
        if (n % 10 == 0) return ten;
        return unit_words()[n % 10] + u" و"_qs + ten;
    }
    if (n >= 10) return ten_to_nineteen_words()[n - 10];
    return unit_words()[n];
}

const NumberTable& units_table() {
    // Ten stands among the units because it is a single word that simply adds to the sum, and
    // because it also forms the second half of the teens.
    static const NumberTable t = rows({
        {0, {u"صفر"}},
        {1, {u"واحد", u"واحدة", u"احد", u"إحدى", u"احدى"}},
        {2, {u"اثنان", u"اثنين", u"اثنتان", u"اثنتين", u"إثنان", u"إثنين"}},
        {3, {u"ثلاثة", u"ثلاث"}},
        {4, {u"أربعة", u"اربعة", u"أربع", u"اربع"}},
        {5, {u"خمسة", u"خمس"}},
        {6, {u"ستة", u"ست"}},
        {7, {u"سبعة", u"سبع"}},
        {8, {u"ثمانية", u"ثماني", u"ثمان"}},
        {9, {u"تسعة", u"تسع"}},
        {10, {u"عشرة", u"عشر"}},
    });
    return t;
}

const NumberTable& teens_table() {
    // Every form here has a blank, so a single token never matches one; the reader must look up
    // pairs. "أحد" is not a unit form, so without the pair "أحد عشر" would count only its ten.
    static const NumberTable t = rows({
        {11, {u"أحد عشر", u"احد عشر", u"إحدى عشرة"}},
        {12, {u"اثنا عشر", u"اثنا عشرة", u"اثني عشر"}},
        {13, {u"ثلاثة عشر", u"ثلاث عشرة"}},
        {14, {u"أربعة عشر", u"اربعة عشر"}},
        {15, {u"خمسة عشر", u"خمس عشرة"}},
        {16, {u"ستة عشر", u"ست عشرة"}},
        {17, {u"سبعة عشر", u"سبع عشرة"}},
        {18, {u"ثمانية عشر", u"ثماني عشرة"}},
        {19, {u"تسعة عشر", u"تسع عشرة"}},
    });
    return t;
}

const NumberTable& tens_table() {
    static const NumberTable t = rows({
        {20, {u"عشرون", u"عشرين"}},
        {30, {u"ثلاثون", u"ثلاثين"}},
        {40, {u"أربعون", u"اربعون", u"أربعين", u"اربعين"}},
        {50, {u"خمسون", u"خمسين"}},
        {60, {u"ستون", u"ستين"}},
        {70, {u"سبعون", u"سبعين"}},
        {80, {u"ثمانون", u"ثمانين"}},
        {90, {u"تسعون", u"تسعين"}},
    });
    return t;
}

const NumberTable& hundreds_table() {
    // "ثلاث مائة" is the one form here with a blank. The reader tries it as a pair first; word by
    // word it would add up to 3 + 100 = 103.
    static const NumberTable t = rows({
        {100, {u"مائة", u"مئة"}},
        {200, {u"مائتان", u"مائتين", u"مئتان", u"مئتين"}},
        {300, {u"ثلاثمائة", u"ثلاث مائة", u"ثلاثمئة"}},
        {400, {u"أربعمائة", u"اربعمائة"}},
        {500, {u"خمسمائة", u"خمسمئة"}},
        {600, {u"ستمائة", u"ستمئة"}},
        {700, {u"سبعمائة", u"سبعمئة"}},
        {800, {u"ثمانمائة", u"ثمانمئة"}},
        {900, {u"تسعمائة", u"تسعمئة"}},
    });
    return t;
}

const NumberTable& thousands_table() {
    // The dual forms carry their own two, so "ألفين" with nothing before it is 1 * 2000.
    static const NumberTable t = rows({
        {1000, {u"ألف", u"الف"}},
        {2000, {u"ألفين", u"الفين", u"ألفان"}},
        {1000000, {u"مليون"}},
        {2000000, {u"مليونين"}},
        {1000000000, {u"مليار"}},
    });
    return t;
}

const NumberTable& word_to_int() {
    static const NumberTable t =
        units_table() + teens_table() + tens_table() + hundreds_table() + thousands_table();
    return t;
}

std::optional<qint64> word_value(const QString& form) {
    // "صفر" has the value 0, so a missing form must be told apart by the iterator, not by the
    // hash's default of 0.
    const auto it = all_index().constFind(form);
    if (it == all_index().constEnd()) return std::nullopt;
    return *it;
}

// Splits the phrase into tokens, drops conjunctions and sums the values, passing over tokens that
// no table holds.
std::optional<qint64> arabic_word_to_int(const QString& text) {
    const QString trimmed = to_western(text).trimmed();
    if (auto digits = digit_run_value(trimmed)) return digits;

    static const QRegularExpression blanks = text::unicode_regex(QStringLiteral("\\s+"));
    QStringList tokens;
    for (const QString& raw : trimmed.split(blanks, Qt::SkipEmptyParts)) {
        // A known form keeps its first letter: "واحدة" starts with "و" but stripping it would
        // leave a word no table holds.
        const QString token = all_index().contains(raw) ? raw : without_conjunction(raw);
        if (token.isEmpty() || token == u"و") continue;
        tokens << token;
    }
    if (tokens.isEmpty()) return std::nullopt;

    // The buffer collects what stands before the next multiplier, and the total holds what is
    // already multiplied. "خمسة وعشرون ألف ومائة" fills the buffer to 25, moves 25000 to the
    // total, then buffers 100, giving 25100.
    qint64 total = 0;
    qint64 buffer = 0;
    bool read_any = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        // Pairs come before single words, since both halves of a pair may have values of their
        // own.
        if (i + 1 < tokens.size()) {
            const QString pair = token + u' ' + tokens[i + 1];
            std::optional<qint64> joined;
            if (teens_index().contains(pair))
                joined = teens_index().value(pair);
            else if (hundreds_index().contains(pair))
                joined = hundreds_index().value(pair);
            if (joined) {
                buffer = sat_add(buffer, *joined);
                read_any = true;
                // Skips the second half of the pair, which is already counted.
                ++i;
                continue;
            }
            // Covers unit and ten combinations the teens table does not list, such as "ثلاث عشر":
            // 3 + 10 = 13.
            if (units_index().contains(token) &&
                (tokens[i + 1] == u"عشر" || tokens[i + 1] == u"عشرة")) {
                buffer = sat_add(buffer, units_index().value(token) + 10);
                read_any = true;
                ++i;
                continue;
            }
        }
        if (auto t = thousands_index().constFind(token); t != thousands_index().constEnd()) {
            // A multiplier with nothing buffered counts once, so "ألف" alone is 1000 and not 0.
            total = sat_add(total, sat_mul(buffer == 0 ? 1 : buffer, *t));
            buffer = 0;
            read_any = true;
        } else if (auto h = hundreds_index().constFind(token); h != hundreds_index().constEnd()) {
            buffer = sat_add(buffer, *h);
            read_any = true;
        } else if (auto d = tens_index().constFind(token); d != tens_index().constEnd()) {
            buffer = sat_add(buffer, *d);
            read_any = true;
        } else if (auto u = units_index().constFind(token); u != units_index().constEnd()) {
            buffer = sat_add(buffer, *u);
            read_any = true;
        }
    }
    // The sum cannot show whether anything was read, because "صفر" is a valid phrase worth 0.
    if (!read_any) return std::nullopt;
    return sat_add(total, buffer);
}

QList<NumberPhrase> number_words_in_text(const QString& text) {
    const QString western = to_western(text);
    QStringList words;
    for (qsizetype i = 0; i < western.size();) {
        if (!is_arabic_block(western[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < western.size() && is_arabic_block(western[j])) ++j;
        words << western.mid(i, j - i);
        i = j;
    }

    const auto is_two_word_key = [](const QString& pair) {
        return all_index().contains(pair);  // every key with a blank has two words
    };
    // Accepts a word with or without its conjunction, as the reader does, so "وعشرون" continues a
    // phrase begun by "خمسة".
    const auto extends = [](const QString& word) {
        return all_index().contains(word) || all_index().contains(without_conjunction(word));
    };

    QList<NumberPhrase> found;
    for (qsizetype i = 0; i < words.size();) {
        const bool alone = arabic_word_to_int(words[i]).has_value();
        // Lets a phrase start at a word without a value of its own, such as "أحد" in "أحد عشر".
        // The second word is a key by itself, so the loop below takes it in.
        const bool pair = i + 1 < words.size() && is_two_word_key(words[i] + u' ' + words[i + 1]);
        if (!alone && !pair) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < words.size() && extends(words[end])) ++end;
        // The words keep their conjunctions, because replace_number_words in the parser searches
        // its text for this phrase.
        const QString phrase = words.mid(i, end - i).join(u' ');
        if (auto value = arabic_word_to_int(phrase)) {
            found.append({phrase, *value});
            // Continuing after the phrase keeps the results from overlapping.
            i = end;
        } else {
            i += 1;
        }
    }
    return found;
}

QString int_to_arabic_words(qint64 number) {
    if (number == 0) return unit_words()[0];
    // The smallest qint64 has no positive counterpart in its type; subtracting as unsigned gives
    // its magnitude without overflow.
    if (number < 0) return u"سالب "_qs + positive_words(quint64(0) - quint64(number));
    return positive_words(quint64(number));
}

QString int_to_arabic_words(double number) {
    // Whole values take the integer writer, so 3.0 reads as "ثلاثة" without a fraction. The bound
    // stays below the qint64 maximum of about 9.22e18, past which the conversion would be
    // undefined.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9.0e18)
        return int_to_arabic_words(qint64(number));
    const QString repr = text::float_repr(number);
    const qsizetype point = repr.indexOf(u'.');
    // An exponent form such as 1.5e-05 has no plain digits after its point to read out.
    if (point < 0 || repr.contains(u'e')) return repr;
    QString whole = repr.left(point);
    // The sign is taken off first because a whole part of "-0" would convert to 0 and lose it:
    // -0.5 becomes "سالب صفر فاصلة خمسة".
    const bool negative = whole.startsWith(u'-');
    if (negative) whole.remove(0, 1);
    QString out = negative ? u"سالب "_qs : QString();
    out += whole.isEmpty() ? unit_words()[0] : int_to_arabic_words(whole.toLongLong());
    out += u" فاصلة"_qs;
    // Decimals are read digit by digit so that zeros keep their place: 2.05 ends in "صفر خمسة".
    for (QChar c : QStringView(repr).mid(point + 1)) out += u' ' + unit_words()[c.unicode() - u'0'];
    return out;
}

}  // namespace qirvano::arabic_nlp
