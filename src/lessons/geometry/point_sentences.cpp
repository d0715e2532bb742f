/*
 * Builds the Arabic narration of how one point is plotted, as a list of eight sentences. Four
 * sentences about drawing the axes, the origin and the scale are the same whatever the point is;
 * the other four are picked by where the point lies: at the origin, on the vertical axis, on the
 * horizontal axis, or inside a quadrant. The small helpers turn a signed coordinate or an unsigned
 * distance into words, and point_sentences puts their results into the fixed text. Nothing is kept
 * between calls apart from a constant word list.
 */
#include "lessons/geometry/point_sentences.h"

#include <cmath>

#include "lessons/geometry/point_reader.h"
#include "utils/arabic_speech.h"

namespace qirvano::geometry {

namespace {

using arabic_speech::int_to_arabic_words;

// Counting words of whole distances 2 to 12 before the feminine "وحدات".
const QStringList& feminine_counts() {
    // The index is the distance minus 2, so the order and the first entry must stay in step with
    // the lookup in spoken_distance: a distance of 3 reads entry 1, "ثلاث".
    static const QStringList words = {
        QStringLiteral("اثنتان"), QStringLiteral("ثلاث"),     QStringLiteral("أربع"),
        QStringLiteral("خمس"),    QStringLiteral("ست"),       QStringLiteral("سبع"),
        QStringLiteral("ثمان"),   QStringLiteral("تسع"),      QStringLiteral("عشر"),
        QStringLiteral("إحدى عشرة"), QStringLiteral("اثنتا عشرة")};
    return words;
}

// Expects both coordinates to be non-zero. The last return takes whatever the three tests leave
// over, so a point on an axis would be named as the fourth quadrant; point_sentences calls this
// only after its zero cases are ruled out.
QString quadrant_words(double x, double y) {
    if (x > 0 && y > 0) return QStringLiteral("الربع الأول، أي في الجهة اليمنى العليا");
    if (x < 0 && y > 0) return QStringLiteral("الربع الثاني، أي في الجهة اليسرى العليا");
    if (x < 0 && y < 0) return QStringLiteral("الربع الثالث، أي في الجهة اليسرى السفلى");
    return QStringLiteral("الربع الرابع، أي في الجهة اليمنى السفلى");
}

}  // namespace

// The sign is spoken as a separate word and the number itself is passed without it, so -3 gives
// "سالب " followed by the words for 3.
QString spoken_coordinate(double value) {
    if (value < 0) return QStringLiteral("سالب ") + int_to_arabic_words(std::fabs(value));
    return int_to_arabic_words(value);
}

// The sign is dropped, because the direction of the walk is spoken apart from its length. One unit
// has its own singular phrase, whole sizes from 2 to 12 use the feminine list, and the rest, such
// as 2.5 or 13, use the general number words.
QString spoken_distance(double value) {
    const double size = std::fabs(value);
    if (size == 1.0) return QStringLiteral("وحدة واحدة");
    QString count;
    // The range test comes with the whole-number test so that the cast below is exact and the
    // index stays between 0 and 10.
    if (size >= 2 && size <= 12 && size == std::floor(size))
        count = feminine_counts()[static_cast<int>(size) - 2];
    else
        count = int_to_arabic_words(size);
    return count + QStringLiteral(" وحدات");
}

// For x = 3 and y = -2 the last branch runs: the walk is three units to the right, then two units
// down, in the fourth quadrant.
QStringList point_sentences(const QString& letter, double x, double y) {
    const QString name = spoken_letter_name(letter);
    const QString xv = spoken_coordinate(x);
    const QString yv = spoken_coordinate(y);
    const QString pair = xv + QStringLiteral(" و ") + yv;
    const QString phrase = QStringLiteral("النقطة ") + name + u' ' + pair;
    // Zero counts as right or up here, but that choice is not heard: the branch for a zero
    // coordinate does not use that coordinate's direction.
    const QString x_dir = x >= 0 ? QStringLiteral("اليمين") : QStringLiteral("اليسار");
    const QString y_dir = y >= 0 ? QStringLiteral("الأعلى") : QStringLiteral("الأسفل");

    // Sentences one to four, shared by all points. Every branch below must append exactly four
    // more, since a sentence's position in the list is its animation phase.
    QStringList s = {
        QStringLiteral("أولًا: نرسم مَحورَ السِّينات، سِين، أفقيًا، ونجعل نصفه الموجب نحو "
                       "اليمين، ونصفه السالب نحو اليسار."),
        QStringLiteral("ثانيًا: نرسم مَحورَ الصَّادات، صَاد، رأسيًا، ونجعل نصفه الموجب نحو "
                       "الأعلى، ونصفه السالب نحو الأسفل، بحيث يتعامد المحوران."),
        QStringLiteral("ثالثًا: نحدد نقطة الأصل، وهي صفر، وصفر، عند تقاطع مَحورِ السِّينات مع "
                       "مَحورِ الصَّادات."),
        QStringLiteral("رابعًا: نضع تدريجًا رقميًا منتظمًا على المحورين، بحيث تمثل كل وحدة على "
                       "المحور العدد واحد."),
    };
    // The origin has to be tested first: it also satisfies x == 0 and would otherwise be told to
    // move along the vertical axis.
    if (x == 0 && y == 0) {
        s << QStringLiteral("خامسًا: النقطة ") + name +
                 QStringLiteral(" إحداثياها صفر، وصفر. لذلك لا نتحرك على مَحورِ السِّينات ولا على "
                                "مَحورِ الصَّادات؛ نبقى عند نقطة الأصل.")
          << QStringLiteral("سادسًا: نضع النقطة ") + name +
                 QStringLiteral(" في نقطة الأصل نفسها، لأنها تقع عند تقاطع مَحورِ السِّينات مع "
                                "مَحورِ الصَّادات.")
          << QStringLiteral("سابعًا: لا نحتاج إلى خطوط إرشادية؛ لأن الإحداثي السيني والإحداثي "
                            "الصادي يساويان صفرًا.")
          << QStringLiteral("ثامنًا: نكتب اسم النقطة بجانب نقطة الأصل: ") + name +
                 QStringLiteral("، صفر، وصفر.");
    } else if (x == 0) {
        s << QStringLiteral("خامسًا: لأن الإحداثي السيني يساوي صفرًا، لا نتحرك على مَحورِ "
                            "السِّينات. نتحرك فقط ") +
                 spoken_distance(y) + QStringLiteral(" إلى ") + y_dir +
                 QStringLiteral(" على مَحورِ الصَّادات.")
          << QStringLiteral("سادسًا: نضع ") + phrase +
                 QStringLiteral(" على مَحورِ الصَّادات، عند صَاد تساوي ") + yv + u'.'
          << QStringLiteral("سابعًا: لا نحتاج إلى خطوط إرشادية إضافية؛ لأن النقطة تقع على "
                            "مَحورِ الصَّادات نفسه.")
          << QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: ") + name +
                 QStringLiteral("، صفر، و") + yv + u'.';
    } else if (y == 0) {
        s << QStringLiteral("خامسًا: لأن الإحداثي الصادي يساوي صفرًا، لا نتحرك على مَحورِ "
                            "الصَّادات. نتحرك فقط ") +
                 spoken_distance(x) + QStringLiteral(" إلى ") + x_dir +
                 QStringLiteral(" على مَحورِ السِّينات.")
          << QStringLiteral("سادسًا: نضع ") + phrase +
                 QStringLiteral(" على مَحورِ السِّينات، عند سِين تساوي ") + xv + u'.'
          << QStringLiteral("سابعًا: لا نحتاج إلى خطوط إرشادية إضافية؛ لأن النقطة تقع على "
                            "مَحورِ السِّينات نفسه.")
          << QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: ") + name + QStringLiteral("، ") +
                 xv + QStringLiteral("، وصفر.");
    } else {
        // Both coordinates are non-zero here, which is what quadrant_words needs and why both
        // walks have a length to speak.
        s << QStringLiteral("خامسًا: لتحديد موقع ") + phrase + QStringLiteral("، في ") +
                 quadrant_words(x, y) + QStringLiteral("، نتحرك من نقطة الأصل ") +
                 spoken_distance(x) + QStringLiteral(" إلى ") + x_dir +
                 QStringLiteral(" على مَحورِ السِّينات، ثم ") + spoken_distance(y) +
                 QStringLiteral(" إلى ") + y_dir + QStringLiteral(" على مَحورِ الصَّادات.")
          << QStringLiteral("سادسًا: نضع ") + phrase +
                 QStringLiteral(" عند التقاطع، حيث سِين تساوي ") + xv +
                 QStringLiteral("، وصَاد تساوي ") + yv + u'.'
          << QStringLiteral("سابعًا: نرسم خطًا إرشاديًا رأسيًا من النقطة إلى مَحورِ السِّينات، "
                            "وخطًا أفقيًا من النقطة إلى مَحورِ الصَّادات، لتوضيح إحداثيات "
                            "النقطة.")
          << QStringLiteral("ثامنًا: نكتب اسم النقطة بجانبها: ") + name + u' ' + pair + u'.';
    }
    return s;
}

}  // namespace qirvano::geometry
