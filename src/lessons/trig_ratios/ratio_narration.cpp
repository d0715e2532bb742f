// Spoken forms and narration sentences of the ratios lesson.
#include "lessons/trig_ratios/ratio_narration.h"

#include <QList>
#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::trig_ratios {

namespace {

// Puts a lesson's texts into words for the voice. narration_lines makes the opening, one sentence
// per card and the answer, sending the cards and the result through _spoken_math. That function
// works on a copy, runs it through an ordered table of pattern replacements and then tidies the
// blanks. The table is built on first use and shared by later calls. Its order is part of the
// result: whole phrases and whole numbers are replaced before the single symbols they contain.
struct Rewrite {
    QRegularExpression pattern;
    QString replacement;
};

// A number the voice says in words only where it stands whole: never the tail of a longer
// number (120° keeps its digits, 0.20 its decimals).
QString whole(const QString& literal) {
    return QStringLiteral("(?<![0-9.])") + QRegularExpression::escape(literal);
}

// A ratio symbol standing alone, not inside an Arabic word.
QString alone(const QString& symbol) {
    // The range covers the Arabic letters. Without the two checks the جا inside اتجاه would be
    // read out as a ratio. The symbol goes into the pattern unescaped, so it must hold no special
    // characters.
    return QStringLiteral("(?<![\\x{0621}-\\x{064A}])") + symbol +
           QStringLiteral("(?![\\x{0621}-\\x{064A}])");
}

// The rewrites in the order they apply; each works on what the ones before it left.
const QList<Rewrite>& rewrites() {
    static const QList<Rewrite> table = [] {
        QList<Rewrite> t;
        auto add = [&t](const QString& pattern, const QString& replacement) {
            t.append({QRegularExpression(pattern), replacement});
        };
        auto literal = [&add](const QString& text, const QString& replacement) {
            add(QRegularExpression::escape(text), replacement);
        };
        // The longer phrase stands first because the next rule matches its tail and would leave
        // the opening word without its vowels.
        literal(QStringLiteral("ثم ندور عكس اتجاه عقارب الساعة"),
                QStringLiteral("ثُمَّ نَدُورُ عَكْسَ اتِّجَاهِ عَقَارِبِ السَّاعَةِ"));
        literal(QStringLiteral("ندور عكس اتجاه عقارب الساعة"),
                QStringLiteral("نَدُورُ عَكْسَ اتِّجَاهِ عَقَارِبِ السَّاعَةِ"));
        literal(QStringLiteral("نبدأ من المحور السيني الموجب"),
                QStringLiteral("نَبْدَأُ مِنَ المِحْوَرِ السِّينِيِّ المُوجَبِ"));
        literal(QStringLiteral("ندور مع اتجاه عقارب الساعة"),
                QStringLiteral("نَدُورُ مَعَ اتِّجَاهِ عَقَارِبِ السَّاعَةِ"));
        // These need the degree sign, so they must run before the rule that turns it into a word.
        // The negative forms precede 160°, which would otherwise take the digits and leave the
        // minus behind. Both minus characters are listed because deg keeps the hyphen while
        // ratio_lesson writes U+2212.
        add(whole(QStringLiteral("420°")), QStringLiteral("أربعمئة وعشرون درجة"));
        add(whole(QStringLiteral("−160°")), QStringLiteral("سالب مئة وستين درجة"));
        add(whole(QStringLiteral("-160°")), QStringLiteral("سالب مئة وستين درجة"));
        add(whole(QStringLiteral("180°")), QStringLiteral("مئة وثمانين درجة"));
        add(whole(QStringLiteral("160°")), QStringLiteral("مئة وستين درجة"));
        add(whole(QStringLiteral("20°")), QStringLiteral("عشرين درجة"));
        add(whole(QStringLiteral("−0.3420")), QStringLiteral("سالب صفر فاصلة ثلاثة أربعة اثنان صفر"));
        add(whole(QStringLiteral("-0.3420")), QStringLiteral("سالب صفر فاصلة ثلاثة أربعة اثنان صفر"));
        // The order of these six is free. A replacement such as قاطع does begin with قا, but a
        // letter follows it, so the later rule passes it by.
        add(alone(QStringLiteral("ظتا")), QStringLiteral("ظل التمام"));
        add(alone(QStringLiteral("قتا")), QStringLiteral("قاطع التمام"));
        add(alone(QStringLiteral("جتا")), QStringLiteral("جيب التمام"));
        add(alone(QStringLiteral("جا")), QStringLiteral("جيب"));
        add(alone(QStringLiteral("ظا")), QStringLiteral("ظل"));
        add(alone(QStringLiteral("قا")), QStringLiteral("قاطع"));
        literal(QStringLiteral("°"), QStringLiteral(" درجة"));
        literal(QStringLiteral("√"), QStringLiteral("الجذر التربيعي لـ "));
        literal(QStringLiteral("/"), QStringLiteral(" على "));
        literal(QStringLiteral("↦"), QStringLiteral(" تصبح "));
        literal(QStringLiteral("="), QStringLiteral(" يساوي "));
        // A minus before a word, as in −جا 30°, is a sign and is read as "negative". This must
        // precede the next rule, which reads every remaining U+2212 as a subtraction.
        add(QStringLiteral("(?<![0-9])−(?=[\\x{0621}-\\x{064A}])"), QStringLiteral(" سالب "));
        literal(QStringLiteral("−"), QStringLiteral(" ناقص "));
        // The hyphen is split by its neighbours: "-70" is a negative number, and one that touches
        // no digit is a subtraction. A hyphen straight after a digit matches neither rule and
        // stays.
        add(QStringLiteral("(?<![0-9])-(?=[0-9])"), QStringLiteral(" سالب "));
        add(QStringLiteral("(?<![0-9])-(?![0-9])"), QStringLiteral(" ناقص "));
        literal(QStringLiteral("+"), QStringLiteral(" زائد "));
        // Digits are needed on both sides, so "0.5" is changed while the full stop that ends a
        // sentence after a number is kept.
        add(QStringLiteral("([0-9]+)\\.([0-9]+)"), QStringLiteral("\\1 فاصلة \\2"));
        add(QStringLiteral("[()]"), QStringLiteral(" "));
        return t;
    }();
    return table;
}

}  // namespace

QString _spoken_math(const QString& text) {
    QString out = text;
    for (const Rewrite& r : rewrites()) out.replace(r.pattern, r.replacement);
    // Many replacements carry blanks around their word and brackets turn into blanks, so runs of
    // them are reduced to one at the end.
    static const QRegularExpression blanks = text::unicode_regex(QStringLiteral("\\s+"));
    return out.replace(blanks, QStringLiteral(" ")).trimmed();
}

QStringList narration_lines(const RatioLesson& lesson) {
    QStringList lines;
    const QString opening =
        lesson.kind == SketchKind::Angle && lesson.given < 0
            ? QStringLiteral(
                  "على الدائرة المثلثية نبدأ من المحور السيني الموجب، وبما أن الزاوية سالبة فسيدور "
                  "المؤشر مع اتجاه عقارب الساعة.")
            : QStringLiteral(
                  "على الدائرة المثلثية نبدأ دائمًا من المحور السيني الموجب، ونتحرك عكس اتجاه "
                  "عقارب الساعة للزوايا الموجبة.");
    lines << QStringLiteral("نبدأ الآن شرح ") + lesson.title + QStringLiteral(". ") + opening;
    for (int i = 0; i < lesson.cards.size(); ++i)
        lines << QStringLiteral("الخطوة ") + QString::number(i + 1) + QStringLiteral(". ") +
                     _spoken_math(lesson.cards[i]);
    lines << QStringLiteral("إذن نكتب الإجابة النهائية: ") + _spoken_math(lesson.result) +
                 QStringLiteral(".");
    return lines;
}

}  // namespace qirvano::trig_ratios
