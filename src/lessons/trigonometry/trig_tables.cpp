// The word tables of the trigonometric equations lessons, each written once.
#include "lessons/trigonometry/trig_tables.h"

namespace qirvano::trig {

// Supplies the fixed words of the trigonometry lessons: function names, quadrant ordinals and
// signs, and the number words. The larger tables are function-local statics, built on the first
// call and handed out by const reference, so callers share one copy and may keep the reference.
// The number tables are indexed by position, and _ar_compound subtracts each table's starting
// value before it looks a word up. Reordering or resizing a table therefore changes what is
// spoken, or breaks the index, without any compile error. Functions that take a TrigFunc or a
// quadrant answer an unsupported one with an empty text or -1 instead of failing.
QString func_key(TrigFunc f) {
    switch (f) {
        case TrigFunc::sin:
            return QStringLiteral("sin");
        case TrigFunc::cos:
            return QStringLiteral("cos");
        case TrigFunc::tan:
            return QStringLiteral("tan");
        case TrigFunc::cot:
            return QStringLiteral("cot");
    }
    return {};
}

// Several words may map to one key. "جيب" is also the beginning of "جيب تمام", and "ظل" of "ظل
// تمام", with the short form listed first. Code that matches by prefix has to try the longer form
// before the shorter, or a cosine would be taken for a sine.
const QList<QPair<QString, TrigFunc>>& FUNC_MAP() {
    static const QList<QPair<QString, TrigFunc>> table{
        {QStringLiteral("جا"), TrigFunc::sin},      {QStringLiteral("جيب"), TrigFunc::sin},
        {QStringLiteral("جتا"), TrigFunc::cos},     {QStringLiteral("جيب تمام"), TrigFunc::cos},
        {QStringLiteral("ظا"), TrigFunc::tan},      {QStringLiteral("ظل"), TrigFunc::tan},
        {QStringLiteral("ظل تمام"), TrigFunc::cot},
    };
    return table;
}

namespace {

// Sine, cosine and tangent in this order; cotangent has no entry.
QString pick(TrigFunc f, const char16_t* s, const char16_t* c, const char16_t* t) {
    // There is no default label, so a compiler can warn when a new TrigFunc value is not handled.
    // Cotangent leaves the switch and ends at the empty result below.
    switch (f) {
        case TrigFunc::sin:
            return QString::fromUtf16(s);
        case TrigFunc::cos:
            return QString::fromUtf16(c);
        case TrigFunc::tan:
            return QString::fromUtf16(t);
        case TrigFunc::cot:
            break;
    }
    return {};
}

}  // namespace

// The words must be passed in the order sine, cosine, tangent; all three parameters have the same
// type, so a swap would compile and mislabel the functions.
QString func_short_word(TrigFunc f) { return pick(f, u"جا", u"جتا", u"ظا"); }

QString func_inverse_symbol(TrigFunc f) { return pick(f, u"جا⁻¹", u"جتا⁻¹", u"ظا⁻¹"); }

QString func_spoken(TrigFunc f) { return pick(f, u"جَا", u"جِتَا", u"ظَا"); }

// Quadrants count from 1 and the array from 0, so quadrant 3 reads index 2. The range is tested
// before the cast, since 0 would otherwise become a huge unsigned index.
QString QUADRANTS_AR(int quadrant) {
    static const std::array<QString, 4> words{QStringLiteral("الْأَوَّل"), QStringLiteral("الثَّانِي"),
                                              QStringLiteral("الثَّالِث"), QStringLiteral("الرَّابِع")};
    return quadrant >= 1 && quadrant <= 4 ? words[static_cast<size_t>(quadrant - 1)] : QString();
}

// Each row is a quadrant and each column a function, in the order quad_sign_index gives. Row 2
// reads sine positive, cosine negative, tangent negative. The tangent column is positive exactly
// where the sine and cosine signs agree, in quadrants 1 and 3.
const std::array<QString, 3>& QUAD_SIGNS(int quadrant) {
    static const std::array<std::array<QString, 3>, 4> signs{{
        {QStringLiteral("موجب"), QStringLiteral("موجب"), QStringLiteral("موجب")},
        {QStringLiteral("موجب"), QStringLiteral("سالب"), QStringLiteral("سالب")},
        {QStringLiteral("سالب"), QStringLiteral("سالب"), QStringLiteral("موجب")},
        {QStringLiteral("سالب"), QStringLiteral("موجب"), QStringLiteral("سالب")},
    }};
    // Static because the function returns a reference: a local array would be gone by the time the
    // caller reads it.
    static const std::array<QString, 3> none{};
    return quadrant >= 1 && quadrant <= 4 ? signs[static_cast<size_t>(quadrant - 1)] : none;
}

// Must stay in step with the column order of QUAD_SIGNS. The result has to be tested before use as
// an index, because cotangent gives -1.
int quad_sign_index(TrigFunc f) {
    switch (f) {
        case TrigFunc::sin:
            return 0;
        case TrigFunc::cos:
            return 1;
        case TrigFunc::tan:
            return 2;
        case TrigFunc::cot:
            break;
    }
    return -1;
}

// The index is the digit itself. Besides whole numbers, read_angle takes the separate digits after
// the point from here, so the entry for 0 is needed: 89.0001 would speak it three times.
const std::array<QString, 10>& UNITS_NOMINATIVE() {
    static const std::array<QString, 10> words{QStringLiteral("صِفْر"),    QStringLiteral("وَاحِد"),
                                               QStringLiteral("اثْنَانِ"),  QStringLiteral("ثَلَاثَة"),
                                               QStringLiteral("أَرْبَعَة"),  QStringLiteral("خَمْسَة"),
                                               QStringLiteral("سِتَّة"),    QStringLiteral("سَبْعَة"),
                                               QStringLiteral("ثَمَانِيَة"), QStringLiteral("تِسْعَة")};
    return words;
}

// Same indexing as the nominative table. _ar_compound answers 0 from the nominative table before
// it chooses a case, so it never reads the first entry here.
const std::array<QString, 10>& UNITS_ACCUSATIVE() {
    static const std::array<QString, 10> words{QStringLiteral("صِفْر"),    QStringLiteral("وَاحِدًا"),
                                               QStringLiteral("اثْنَيْنِ"),  QStringLiteral("ثَلَاثَةً"),
                                               QStringLiteral("أَرْبَعَةً"),  QStringLiteral("خَمْسَةً"),
                                               QStringLiteral("سِتَّةً"),    QStringLiteral("سَبْعَةً"),
                                               QStringLiteral("ثَمَانِيَةً"), QStringLiteral("تِسْعَةً")};
    return words;
}

// Index 0 is never read: a point followed by zero tenths is not spoken.
const std::array<QString, 10>& TENTHS() {
    // Read when the hundredths are a multiple of ten: 0.5 gives 50 hundredths and so index 5. With
    // 0.05 there are 5 hundredths, which go through _ar_compound instead, and that keeps the two
    // values distinct.
    static const std::array<QString, 10> words{QStringLiteral(""),      QStringLiteral("وَاحِد"),
                                               QStringLiteral("اثْنَيْنِ"), QStringLiteral("ثَلَاثَ"),
                                               QStringLiteral("أَرْبَعَ"),  QStringLiteral("خَمْسَ"),
                                               QStringLiteral("سِتَّ"),    QStringLiteral("سَبْعَ"),
                                               QStringLiteral("ثَمَانِيَ"), QStringLiteral("تِسْعَة")};
    return words;
}

// Index is n - 10, so 10 itself comes first and 14 is at index 4. There is a single form per
// number, used for both cases.
const std::array<QString, 10>& TEENS() {
    static const std::array<QString, 10> words{
        QStringLiteral("عَشْرَةَ"),      QStringLiteral("إِحْدَى عَشْرَةَ"), QStringLiteral("اثْنَتَا عَشْرَةَ"),
        QStringLiteral("ثَلَاثَ عَشْرَةَ"), QStringLiteral("أَرْبَعَ عَشْرَةَ"), QStringLiteral("خَمْسَ عَشْرَةَ"),
        QStringLiteral("سِتَّ عَشْرَةَ"),   QStringLiteral("سَبْعَ عَشْرَةَ"),  QStringLiteral("ثَمَانِيَ عَشْرَةَ"),
        QStringLiteral("تِسْعَ عَشْرَةَ")};
    return words;
}

// Index is n / 10 - 2, running from 0 for 20 to 7 for 90; each pair holds the nominative, then the
// accusative. In a compound the unit is spoken first: 45 takes the unit 5, the "and", then index
// 2.
const std::array<QPair<QString, QString>, 8>& TENS() {
    static const std::array<QPair<QString, QString>, 8> words{
        {QPair<QString, QString>{QStringLiteral("عِشْرُونَ"), QStringLiteral("عِشْرِينَ")},
         QPair<QString, QString>{QStringLiteral("ثَلَاثُونَ"), QStringLiteral("ثَلَاثِينَ")},
         QPair<QString, QString>{QStringLiteral("أَرْبَعُونَ"), QStringLiteral("أَرْبَعِينَ")},
         QPair<QString, QString>{QStringLiteral("خَمْسُونَ"), QStringLiteral("خَمْسِينَ")},
         QPair<QString, QString>{QStringLiteral("سِتُّونَ"), QStringLiteral("سِتِّينَ")},
         QPair<QString, QString>{QStringLiteral("سَبْعُونَ"), QStringLiteral("سَبْعِينَ")},
         QPair<QString, QString>{QStringLiteral("ثَمَانُونَ"), QStringLiteral("ثَمَانِينَ")},
         QPair<QString, QString>{QStringLiteral("تِسْعُونَ"), QStringLiteral("تِسْعِينَ")}}};
    return words;
}

// Index is n / 100 - 1, with pairs ordered as in TENS. From 300 on both members of a pair are the
// same word. The nine entries end at 900, which is why _ar_compound has to turn to digits at 1000:
// that would be index 9, past the end.
const std::array<QPair<QString, QString>, 9>& HUNDREDS() {
    static const std::array<QPair<QString, QString>, 9> words{
        {QPair<QString, QString>{QStringLiteral("مِائَةٌ"), QStringLiteral("مِائَةً")},
         QPair<QString, QString>{QStringLiteral("مِائَتَانِ"), QStringLiteral("مِائَتَيْنِ")},
         QPair<QString, QString>{QStringLiteral("ثَلَاثُمِائَةٍ"), QStringLiteral("ثَلَاثُمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("أَرْبَعُمِائَةٍ"), QStringLiteral("أَرْبَعُمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("خَمْسُمِائَةٍ"), QStringLiteral("خَمْسُمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("سِتُّمِائَةٍ"), QStringLiteral("سِتُّمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("سَبْعُمِائَةٍ"), QStringLiteral("سَبْعُمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("ثَمَانِيُمِائَةٍ"), QStringLiteral("ثَمَانِيُمِائَةٍ")},
         QPair<QString, QString>{QStringLiteral("تِسْعُمِائَةٍ"), QStringLiteral("تِسْعُمِائَةٍ")}}};
    return words;
}

}  // namespace qirvano::trig
