#include "utils/arabic_speech.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "arabic_nlp/numbers.h"
#include "core/text_helpers.h"
#include "utils/screen_text.h"
#include "utils/superscripts.h"

namespace qirvano::arabic_speech {

namespace {

using Table = QList<QPair<QString, QString>>;
using text::replace_matches;

QRegularExpression rx(const QString& pattern) { return text::unicode_regex(pattern); }

std::optional<QString> fraction_word(long long num, long long den) {
    struct Named {
        long long num, den;
        const char16_t* word;
    };
    static const Named kNamed[] = {{1, 2, u"نصف"},   {1, 4, u"ربع"},   {3, 4, u"ثلاثة أرباع"},
                                   {1, 3, u"ثلث"},   {2, 3, u"ثلثان"}, {1, 5, u"خمس"},
                                   {2, 5, u"خمسان"}, {1, 8, u"ثمن"},   {3, 8, u"ثلاثة أثمان"}};
    for (const Named& n : kNamed)
        if (n.num == num && n.den == den) return QString::fromUtf16(n.word);
    return std::nullopt;
}

const Table& word_pronunciation() {
    static const Table table = {{u"الحدين"_qs, u"الْحَدَّيْنْ"_qs}, {u"المدرسي"_qs, u"الْمَدْرَسِي"_qs},
                                {u"نحلّل"_qs, u"نُحَلِّلُ"_qs},     {u"نحلل"_qs, u"نُحَلِّلُ"_qs},
                                {u"نُخرج"_qs, u"نُخْرِجُ"_qs},     {u"نخرج"_qs, u"نُخْرِجُ"_qs},
                                {u"تكرّر"_qs, u"تَكَرَّرَ"_qs},     {u"تكرر"_qs, u"تَكَرَّرَ"_qs},
                                {u"نرتّب"_qs, u"نُرَتِّبُ"_qs},     {u"نرتب"_qs, u"نُرَتِّبُ"_qs}};
    return table;
}

const Table& math_keywords() {
    // Each name is replaced where it stands inside longer ones too, so the inverse and
    // hyperbolic names come before the plain ones they contain ("asin" before "sin"): a voice
    // never reads "a" and "sin" apart, nor a Latin prefix.
    static const Table table = {{u"arcsin"_qs, u"معكوس جيب"_qs},
                                {u"arccos"_qs, u"معكوس جيب تمام"_qs},
                                {u"arctan"_qs, u"معكوس ظل"_qs},
                                {u"asin"_qs, u"معكوس جيب"_qs},
                                {u"acos"_qs, u"معكوس جيب تمام"_qs},
                                {u"atan"_qs, u"معكوس ظل"_qs},
                                {u"جتا⁻¹"_qs, u"معكوس جيب تمام"_qs},
                                {u"جا⁻¹"_qs, u"معكوس جيب"_qs},
                                {u"ظا⁻¹"_qs, u"معكوس ظل"_qs},
                                {u"sinh"_qs, u"جيب زائدي"_qs},
                                {u"cosh"_qs, u"جيب تمام زائدي"_qs},
                                {u"tanh"_qs, u"ظل زائدي"_qs},
                                {u"sign"_qs, u"إشارة"_qs},
                                {u"+ C"_qs, u"+ ثابت التكامل"_qs},
                                {u"sqrt"_qs, u"جذر"_qs},
                                {u"cbrt"_qs, u"جذر تكعيبي"_qs},
                                {u"integrate"_qs, u"تكامل"_qs},
                                {u"diff"_qs, u"مشتقة"_qs},
                                {u"lim"_qs, u"نهاية"_qs},
                                {u"pi"_qs, u"باي"_qs},
                                {u"->"_qs, u"يقترب من"_qs},
                                {u"sin"_qs, u"جيب"_qs},
                                {u"cos"_qs, u"جيب تمام"_qs},
                                {u"tan"_qs, u"ظل"_qs},
                                {u"cot"_qs, u"ظل تمام"_qs},
                                {u"sec"_qs, u"قاطع"_qs},
                                {u"csc"_qs, u"قاطع تمام"_qs},
                                {u"log"_qs, u"لوغاريتم"_qs},
                                {u"ln"_qs, u"لوغاريتم طبيعي"_qs},
                                {u"exp"_qs, u"أس"_qs},
                                {u"abs"_qs, u"مطلق"_qs},
                                {u"from"_qs, u"من"_qs},
                                {u"to"_qs, u"إلى"_qs}};
    return table;
}

// The signs and names the screen writes (screen_text.h) read as words: a voice given "9π" or
// "θ" reads the Greek letter in Greek and spells the Arabic word glued to it letter by letter.
const Table& screen_signs() {
    static const Table table = {{u"∫"_qs, u"تكامل"_qs},
                                {u"π"_qs, u"باي"_qs},
                                {u"θ"_qs, u"ثيتا"_qs},
                                {u"Δ"_qs, u"دلتا"_qs},
                                {u"∞"_qs, u"ما لا نهاية"_qs},
                                {u"→"_qs, u"يقترب من"_qs},
                                {u"½"_qs, u"نصف"_qs},
                                {u"°"_qs, u"درجة"_qs},
                                {u"≤"_qs, u"أصغر من أو يساوي"_qs},
                                {u"≥"_qs, u"أكبر من أو يساوي"_qs},
                                {u"≠"_qs, u"لا يساوي"_qs},
                                {u"≈"_qs, u"يساوي تقريبًا"_qs},
                                {u"±"_qs, u"زائد أو ناقص"_qs},
                                // A tick or a cross says nothing the words beside it do not.
                                {u"✓"_qs, QString()},
                                {u"✗"_qs, QString()}};
    return table;
}

// Indexed by letter - 'a'. The letter o is named after ز, the Arabic letter that both the
// reader and the display pair with it; s keeps the name of ش, the letter the reader takes
// as s.
const char16_t* const kLetterNames[26] = {u"أَلِف", u"باء", u"جيمْ", u"دالْ", u"هاءْ", u"فاءْ", u"غينْ",
                                          u"هاءْ", u"ياءْ", u"جيمْ", u"كافْ", u"لامْ", u"ميمْ", u"نونْ",
                                          u"زايْ", u"ضادْ", u"قافْ", u"راءْ", u"شينْ", u"طاءْ", u"واوْ",
                                          u"فاءْ", u"واوْ", u"سينْ", u"صادْ", u"عينْ"};

const QHash<QChar, QString>& arabic_letter_names() {
    static const QHash<QChar, QString> names = {
        {u'س', u"سينْ"_qs}, {u'ص', u"صادْ"_qs}, {u'ع', u"عينْ"_qs}, {u'ل', u"لامْ"_qs},
        {u'م', u"ميمْ"_qs}, {u'ن', u"نونْ"_qs}, {u'ك', u"كافْ"_qs}, {u'ط', u"طاءْ"_qs},
        {u'و', u"وْ"_qs},   {u'ق', u"قافْ"_qs}, {u'ج', u"جيمْ"_qs}, {u'د', u"دالْ"_qs},
        {u'ه', u"هاءْ"_qs}, {u'ز', u"زايْ"_qs}, {u'ح', u"حاءْ"_qs}, {u'خ', u"خاءْ"_qs},
        {u'ت', u"تاءْ"_qs}, {u'ث', u"ثاءْ"_qs}, {u'ذ', u"ذالْ"_qs}, {u'أ', u"أَلِف"_qs},
        {u'ر', u"راءْ"_qs}, {u'ش', u"شينْ"_qs}, {u'غ', u"غينْ"_qs}, {u'ض', u"ضادْ"_qs},
        {u'ظ', u"ظاءْ"_qs}, {u'ف', u"فاءْ"_qs}, {u'ي', u"ياءْ"_qs}, {u'ى', u"ياءْ"_qs},
        {u'ب', u"باء"_qs}};
    return names;
}

QString padded(const QString& word) { return u' ' + word + u' '; }

// The two-character symbols come first: at one position the first matching key wins.
const QHash<QString, QString>& operator_words() {
    static const QHash<QString, QString> table = [] {
        const Table words = {{u"**"_qs, u"أس"_qs},
                             {u">="_qs, u"أكبر من أو يساوي"_qs},
                             {u"<="_qs, u"أصغر من أو يساوي"_qs},
                             {u"+"_qs, u"زائد"_qs},
                             {u"-"_qs, u"ناقص"_qs},
                             {u"="_qs, u"يساوي"_qs},
                             {u"÷"_qs, u"قسمة"_qs},
                             {u"/"_qs, u"قسمة"_qs},
                             {u"*"_qs, u"في"_qs},
                             {u"×"_qs, u"في"_qs},
                             {u"·"_qs, u"في"_qs},
                             {u"."_qs, u"في"_qs},
                             {u","_qs, u"و"_qs},
                             {u"^"_qs, u"أس"_qs},
                             {u"²"_qs, u"تربيع"_qs},
                             {u"³"_qs, u"تكعيب"_qs},
                             {u"⁴"_qs, u"أس أربعة"_qs},
                             {u"⁵"_qs, u"أس خمسة"_qs},
                             {u"⁶"_qs, u"أس ستة"_qs},
                             {u"⁷"_qs, u"أس سبعة"_qs},
                             {u"⁸"_qs, u"أس ثمانية"_qs},
                             {u"⁹"_qs, u"أس تسعة"_qs},
                             {u"⁰"_qs, u"أس صفر"_qs},
                             {u"¹"_qs, u"أس واحد"_qs},
                             {u"√"_qs, u"جذر"_qs},
                             {u"⁻"_qs, u"سالب"_qs},
                             {u"−"_qs, u"ناقص"_qs},
                             {u">"_qs, u"أكبر من"_qs},
                             {u"<"_qs, u"أصغر من"_qs}};
        QHash<QString, QString> out;
        for (const auto& [symbol, word] : words) out.insert(symbol, padded(word));
        // Brackets only separate what they enclose.
        out.insert(u"("_qs, u" "_qs);
        out.insert(u")"_qs, u" "_qs);
        return out;
    }();
    return table;
}

// Number words that read better as digits right before "في" ("ثلاثة في" -> "3 في").
const Table& digits_before_fi() {
    static const Table table = [] {
        Table t = {
            {u"اثنان"_qs, u"2"_qs},      {u"اثنين"_qs, u"2"_qs},      {u"ثلاثة"_qs, u"3"_qs},
            {u"أربعة"_qs, u"4"_qs},      {u"خمسة"_qs, u"5"_qs},       {u"ستة"_qs, u"6"_qs},
            {u"سبعة"_qs, u"7"_qs},       {u"ثمانية"_qs, u"8"_qs},     {u"تسعة"_qs, u"9"_qs},
            {u"عشرة"_qs, u"10"_qs},      {u"أحد عشر"_qs, u"11"_qs},   {u"اثنا عشر"_qs, u"12"_qs},
            {u"ثلاثة عشر"_qs, u"13"_qs}, {u"أربعة عشر"_qs, u"14"_qs}, {u"خمسة عشر"_qs, u"15"_qs},
            {u"ستة عشر"_qs, u"16"_qs},   {u"سبعة عشر"_qs, u"17"_qs},  {u"ثمانية عشر"_qs, u"18"_qs},
            {u"تسعة عشر"_qs, u"19"_qs},  {u"عشرون"_qs, u"20"_qs},     {u"ثلاثون"_qs, u"30"_qs},
            {u"أربعون"_qs, u"40"_qs},    {u"خمسون"_qs, u"50"_qs},     {u"ستون"_qs, u"60"_qs},
            {u"سبعون"_qs, u"70"_qs},     {u"ثمانون"_qs, u"80"_qs},    {u"تسعون"_qs, u"90"_qs},
            {u"مائة"_qs, u"100"_qs},     {u"مئة"_qs, u"100"_qs}};
        std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        return t;
    }();
    return table;
}

// Every distinct letter name, longest first, as one alternation.
QString letter_name_alternation() {
    QStringList names;
    for (const char16_t* n : kLetterNames) {
        const QString name = QString::fromUtf16(n);
        if (!names.contains(name)) names.append(name);
    }
    const QList<QChar> arabic_order = {u'س', u'ص', u'ع', u'ل', u'م', u'ن', u'ك', u'ط', u'و', u'ق',
                                       u'ج', u'د', u'ه', u'ز', u'ح', u'خ', u'ت', u'ث', u'ذ', u'أ',
                                       u'ر', u'ش', u'غ', u'ض', u'ظ', u'ف', u'ي', u'ى', u'ب'};
    for (QChar c : arabic_order) {
        const QString& name = arabic_letter_names()[c];
        if (!names.contains(name)) names.append(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (QString& n : names) n = QRegularExpression::escape(n);
    return names.join(u'|');
}

QString plain_replacements(QString text, const Table& table) {
    for (const auto& [from, to] : table) text.replace(from, to);
    return text;
}

QString integer_words(long long value) {
    if (value >= 0 && value < 100) return arabic_nlp::words_below_hundred(static_cast<int>(value));
    return QString::number(value);
}

constexpr char16_t EXPONENT_OPEN = 0xE000;
constexpr char16_t EXPONENT_CLOSE = 0xE001;

// An exponent of any length and sign as it is heard: "تربيع", "تكعيب", "أس اثنا عشر",
// "أس سالب اثنين". Digits of any script.
QString exponent_words(const QString& sign, const QString& digits) {
    QString western = text::western_digits(digits);
    while (western.size() > 1 && western.startsWith(u'0')) western.remove(0, 1);
    const bool negative = !sign.isEmpty();
    QString words;
    if (!negative && western == u"2"_qs) {
        words = u"تربيع"_qs;
    } else if (!negative && western == u"3"_qs) {
        words = u"تكعيب"_qs;
    } else {
        // Numbers of three digits and more are read by their digits, as everywhere else.
        QString value = western.size() > 2 ? western : integer_words(western.toLongLong());
        if (negative && western == u"2"_qs) value = u"اثنين"_qs;
        words = negative ? u"أس سالب "_qs + value : u"أس "_qs + value;
    }
    // Fenced until the end: the later rules for coefficients ("ثلاثة في" -> "3 في") must not
    // take an exponent for a coefficient.
    return padded(QChar(EXPONENT_OPEN) + words + QChar(EXPONENT_CLOSE));
}

// Every exponent written with "**", "^" (bracketed or not, signed or not) or as superscripts
// spoken whole, so that no voice meets a caret or a superscript sign.
QString spoken_exponents(const QString& text) {
    static const QRegularExpression written =
        rx(uR"((?:\*\*|\^)\s*(?:\(\s*([-−]?)\s*(\p{Nd}+)\s*\)|([-−]?)(\p{Nd}+)))"_qs);
    static const QRegularExpression superscript = rx(uR"((⁻?)([⁰¹²³⁴⁵⁶⁷⁸⁹]+))"_qs);
    QString out = replace_matches(text, written, [](const QRegularExpressionMatch& m) {
        return m.capturedLength(2) > 0 ? exponent_words(m.captured(1), m.captured(2))
                                       : exponent_words(m.captured(3), m.captured(4));
    });
    return replace_matches(out, superscript, [](const QRegularExpressionMatch& m) {
        return exponent_words(m.captured(1), utils_detail::from_small_figures(m.captured(2)));
    });
}

// A whole double: words below 100, otherwise its exact decimal digits.
QString whole_double_words(double value) {
    if (value > -1 && value < 100) return integer_words(static_cast<long long>(value));
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString decimal_words(double value) {
    const QString repr = text::float_repr(value);
    const qsizetype dot = repr.indexOf(u'.');
    // Exponent forms ("1e-05", "1.5e-05") are left as they are: a digit-by-digit reading
    // would speak a different number.
    if (dot < 0 || repr.contains(u'e')) return repr;
    QString whole = repr.left(dot);
    const bool negative = whole.startsWith(u'-');
    if (negative) whole.remove(0, 1);
    bool all_digits = !whole.isEmpty();
    for (QChar c : whole) all_digits = all_digits && c >= u'0' && c <= u'9';
    QString out =
        all_digits ? integer_words(whole.toLongLong()) : arabic_nlp::words_below_hundred(0);
    if (negative) out.prepend(u"سالب "_qs);
    QStringList digits;
    for (QChar c : repr.mid(dot + 1))
        if (c >= u'0' && c <= u'9')
            digits.append(arabic_nlp::words_below_hundred(c.unicode() - u'0'));
    return out + u" فاصلة "_qs + digits.join(u' ');
}

// A digit run of the text, read by value; none when it cannot be read.
std::optional<QString> read_number_run(const QString& run) {
    const QString western = text::western_digits(run);
    for (QChar c : western)
        if (!(c >= u'0' && c <= u'9') && c != u'.') return std::nullopt;
    if (!western.contains(u'.')) {
        qsizetype first = 0;
        while (first < western.size() - 1 && western[first] == u'0') ++first;
        const QString digits = western.mid(first);
        // Whole numbers from 100 up are spoken as their digits, however long.
        if (digits.size() > 2) return digits;
        return integer_words(digits.toLongLong());
    }
    bool ok = false;
    const double value = western.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return int_to_arabic_words(value);
}

}  // namespace

QString int_to_arabic_words(long long value) { return integer_words(value); }

QString int_to_arabic_words(double value) {
    if (!std::isfinite(value)) return text::float_repr(value);
    if (value == std::floor(value)) return whole_double_words(value);

    // Callers speak the sign themselves; a negative value still reads as "سالب" and the
    // words of its magnitude, as the decimal reading does.
    const bool negative = value < 0;
    try {
        const text::Fraction64 f = text::limit_denominator(std::fabs(value), 20);
        const long long whole = f.num / f.den;
        // Only the fraction the number is (2.5, a third worked out in floating point): a
        // pupil who sees 0.252 must not hear "a quarter".
        const double gap = std::fabs(static_cast<double>(f.num) / static_cast<double>(f.den) -
                                     std::fabs(value));
        const bool is_that_fraction = gap <= 1e-9 * std::max(1.0, std::fabs(value));
        if (const auto word = is_that_fraction ? fraction_word(f.num - whole * f.den, f.den)
                                               : std::nullopt) {
            QString out = whole == 0 ? *word : integer_words(whole) + u" و"_qs + *word;
            return negative ? u"سالب "_qs + out : out;
        }
    } catch (const std::exception&) {
        // Out of the 64-bit range: read it digit by digit below.
    }
    return decimal_words(value);
}

QString to_arabic_speech_vars(const QString& text) {
    static const QRegularExpression lone_latin = rx(uR"((?<![A-Za-z])[a-z](?![A-Za-z]))"_qs);
    return replace_matches(text, lone_latin, [](const QRegularExpressionMatch& m) {
        return QString::fromUtf16(kLetterNames[m.capturedView(0)[0].unicode() - u'a']);
    });
}

QString math_to_arabic_speech(const QString& input) {
    static const QRegularExpression squared_bracket =
        rx(uR"(\(([^()]+)\)\s*(?:\*\*2|\^2|²)(?![\p{Nd}⁰¹²³⁴⁵⁶⁷⁸⁹]))"_qs);
    // The problem box spaces what the pupil typed ("( س + 1 ) ²"): the blank before the power
    // still squares the whole bracket. A و before a bracketed number ("المعادلتين (1) و(2)") is
    // the conjunction before an equation's number, not a product.
    static const QRegularExpression value_before_bracket = rx(
        uR"((?<![\x{0621}-\x{064A}])(?!و\(\s*\p{Nd}+\s*\))([A-Za-z0-9\x{0621}-\x{064A}])\()"_qs);
    // Another digit is not a letter: "٣٥" is one number although ٥ lies in the Arabic block.
    static const QRegularExpression coefficient_star =
        rx(uR"((\p{Nd})\*((?!\p{Nd})[A-Za-z\x{0600}-\x{06FF}]))"_qs);
    static const QRegularExpression coefficient_glued =
        rx(uR"((\p{Nd})((?!\p{Nd})[A-Za-z\x{0600}-\x{06FF}]))"_qs);
    static const QRegularExpression number = rx(uR"(\p{Nd}+(?:\.\p{Nd}+)?)"_qs);
    static const QRegularExpression lone_arabic =
        rx(uR"((?<![\x{0621}-\x{065F}])[\x{0621}-\x{064A}](?![\x{0621}-\x{065F}]))"_qs);
    static const QRegularExpression sentence_dot = rx(uR"(\.(?=\s|$))"_qs);
    static const QRegularExpression two_before_letter =
        rx(u"اثنان(\\s+)("_qs + letter_name_alternation() + uR"()(?=\s|$))"_qs);
    static const QRegularExpression word_before_fi = [] {
        QStringList keys;
        for (const auto& [key, digits] : digits_before_fi()) keys.append(key);
        return rx(uR"((?<!\S)()"_qs + keys.join(u'|') + uR"()(?=\s+في(?!\S)))"_qs);
    }();
    static const QHash<QString, QString> fi_digits = [] {
        QHash<QString, QString> h;
        for (const auto& [key, digits] : digits_before_fi()) h.insert(key, digits);
        return h;
    }();
    static const QRegularExpression operator_symbol =
        rx(uR"(\*\*|>=|<=|[-−+=÷/*×·.,^²³⁴⁵⁶⁷⁸⁹⁰¹⁻√><()])"_qs);
    static const QRegularExpression blanks = rx(uR"(\s+)"_qs);

    // The screen's own notation: "نها" for a limit, "∫ … دس" for an integral, "جـ" for the
    // letter c, "+ ث" closing an antiderivative for its constant.
    static const QRegularExpression shown_limit =
        rx(uR"((?<![\x{0621}-\x{065F}])نها(?![\x{0621}-\x{065F}]))"_qs);
    static const QRegularExpression shown_differential =
        rx(uR"((?<![\x{0621}-\x{065F}])د([سصعط])(?![\x{0621}-\x{065F}]))"_qs);
    static const QRegularExpression shown_c =
        rx(uR"(ج\x{0640}+(?![\x{0621}-\x{065F}]))"_qs);
    static const QRegularExpression shown_constant =
        rx(uR"(\+\s*ث(?![\x{0621}-\x{065F}])(?=\s*(?:$|[،,:])))"_qs);
    static const QRegularExpression leading_marks = rx(uR"(^[\s:،,]+)"_qs);
    // The prime of a derivative ("ف'(س)"): a voice passes over the mark and says f(x).
    static const QRegularExpression prime = rx(uR"((?<=[A-Za-z\x{0621}-\x{064A}])['′])"_qs);

    QString text = plain_replacements(input, word_pronunciation());
    for (const auto& [key, word] : math_keywords()) text.replace(key, padded(word));
    {
        // The limits the screen writes small below and above the sign, read back by the
        // screen's own reader of them.
        QString spoken;
        qsizetype at = 0;
        for (const screen_text::ShownLimits& limits : screen_text::shown_limits_in(text)) {
            spoken += QStringView(text).mid(at, limits.start - at);
            spoken += u" تكامل من "_qs + limits.lower + u" إلى "_qs + limits.upper + u' ';
            at = limits.start + limits.length;
        }
        spoken += QStringView(text).mid(at);
        text = spoken;
    }
    for (const auto& [sign, word] : screen_signs()) text.replace(sign, padded(word));
    text.replace(prime, u" شرطة "_qs);
    text.replace(shown_limit, u" نهاية "_qs);
    if (text.contains(u"تكامل"_qs)) text.replace(shown_differential, u" دالْ \\1 "_qs);
    text.replace(shown_c, u" جيمْ "_qs);
    text.replace(shown_constant, u"+ ثابت التكامل"_qs);
    text.replace(squared_bracket, u"\\1، الكُلُّ تربيع"_qs);
    text = spoken_exponents(text);
    text.replace(u")("_qs, u")*("_qs);
    text.replace(value_before_bracket, u"\\1*("_qs);
    text.replace(coefficient_star, u"\\1 \\2"_qs);
    text.replace(coefficient_glued, u"\\1 \\2"_qs);
    text = replace_matches(text, number, [](const QRegularExpressionMatch& m) {
        return read_number_run(m.captured(0)).value_or(m.captured(0));
    });
    text = to_arabic_speech_vars(text);
    text = replace_matches(text, lone_arabic, [](const QRegularExpressionMatch& m) {
        const QChar letter = m.capturedView(0)[0];
        return arabic_letter_names().value(letter, QString(letter));
    });
    text.replace(sentence_dot, u"،"_qs);
    text = replace_matches(text, operator_symbol, [](const QRegularExpressionMatch& m) {
        return operator_words().value(m.captured(0));
    });
    text.replace(two_before_letter, u"اثنين\\1\\2"_qs);
    text = replace_matches(text, word_before_fi, [](const QRegularExpressionMatch& m) {
        return fi_digits.value(m.captured(1));
    });
    text.remove(QChar(EXPONENT_OPEN)).remove(QChar(EXPONENT_CLOSE));
    text.replace(blanks, u" "_qs);
    // A sentence that began with a tick ("✓: …") starts with its words.
    text.remove(leading_marks);
    return text.trimmed();
}

}  // namespace qirvano::arabic_speech
