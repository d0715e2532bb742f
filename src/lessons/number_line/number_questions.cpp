/*
 * Works out which numbers between two bounds answer a question, then words the explanation.
 * work_out_question orders the bounds, collects the numbers and writes the question;
 * question_lesson turns that result into steps and needs the same inputs that produced it. The
 * choices arrive as the texts of the combo box items and are compared with the constants here, so
 * the wording of an item is also its identity.
 */
#include "lessons/number_line/number_questions.h"

#include <algorithm>
#include <cstdlib>

#include "lessons/number_line/number_words.h"

namespace qirvano::number_line {

namespace {

const QString WHOLE = QStringLiteral("الأعداد الكلية");
const QString BETWEEN = QStringLiteral("بين العددين");
const QString FROM_TO = QStringLiteral("من العدد إلى العدد");
const QString GREATER_LESS = QStringLiteral("أكبر من وأصغر من");
const QString ALL = QStringLiteral("كل الأعداد");
const QString EVEN = QStringLiteral("الأعداد الزوجية فقط");
const QString ODD = QStringLiteral("الأعداد الفردية فقط");
const QString ONLY = QStringLiteral(" فقط");

}  // namespace

const QStringList& kind_items() {
    static const QStringList items{WHOLE, QStringLiteral("الأعداد الصحيحة")};
    return items;
}

const QStringList& condition_items() {
    static const QStringList items{BETWEEN, FROM_TO, GREATER_LESS};
    return items;
}

const QStringList& property_items() {
    static const QStringList items{ALL, EVEN, ODD};
    return items;
}

// The two bounds may come in either order. A condition that matches no listed text is handled as
// "between", and an unknown property lets every number through, because only the listed texts are
// tested.
NumberQuestion work_out_question(const QuestionInputs& in) {
    NumberQuestion q;
    q.low = std::min(in.first, in.second);
    q.high = std::max(in.first, in.second);
    q.include_ends = in.condition == FROM_TO;
    if (in.kind == WHOLE && q.low < 0) q.low = 0;
    // Without the ends, the loop starts one above the low bound and stops one below the high one:
    // for 2 and 7 it runs from 3 to 6, and "even only" keeps 4 and 6. Equal or neighbouring bounds
    // then put first above last, and the list stays empty.
    const int first = q.include_ends ? q.low : q.low + 1;
    const int last = q.include_ends ? q.high : q.high - 1;
    for (int v = first; v <= last; ++v) {
        if (in.property == EVEN && v % 2 != 0) continue;
        // In C++ a remainder takes the sign of the dividend, so -3 % 2 is -1 and needs the abs to
        // pass as odd. The even test does without it, since it only asks whether the remainder is
        // 0.
        if (in.property == ODD && std::abs(v) % 2 != 1) continue;
        q.answers << v;
    }
    const QString low = QString::number(q.low);
    const QString high = QString::number(q.high);
    QString phrase;
    if (in.condition == FROM_TO)
        phrase = QStringLiteral("من ") + low + QStringLiteral(" إلى ") + high;
    else if (in.condition == GREATER_LESS)
        phrase = QStringLiteral("الأكبر من ") + low + QStringLiteral(" والأصغر من ") + high;
    else
        phrase = QStringLiteral("بين ") + low + QStringLiteral(" و ") + high;
    q.question = QStringLiteral("أوجد ") + in.property + QStringLiteral(" من ") + in.kind +
                 QStringLiteral(" ") + phrase + QStringLiteral(".");
    return q;
}

BuiltLesson question_lesson(const QuestionInputs& in, const NumberQuestion& q) {
    const QString low = QString::number(q.low);
    const QString high = QString::number(q.high);
    // With "all numbers" the kind stands alone in the sentence; otherwise the property goes in
    // front of it.
    const QString subject =
        in.property == ALL ? in.kind : in.property + QStringLiteral(" من ") + in.kind;

    QString sentence;
    QString edge;
    if (in.condition == FROM_TO) {
        sentence = QStringLiteral("نريد إيجاد ") + subject + QStringLiteral(" من ") + low +
                   QStringLiteral(" إلى ") + high + QStringLiteral(".");
        edge = QStringLiteral(
            "نأخذ هذين العددين الموجودين عند الطرفين، لأنه مذكور في السؤال: من العدد إلى "
            "العدد.");
    } else if (in.condition == GREATER_LESS) {
        sentence = QStringLiteral("نريد إيجاد ") + subject + QStringLiteral(" الأكبر من ") + low +
                   QStringLiteral(" والأصغر من ") + high + QStringLiteral(".");
        edge = QStringLiteral(
            "لا نأخذ هذين العددين الموجودين عند الطرفين، لأن المطلوب أكبر من الأول وأصغر من "
            "الثاني.");
    } else {
        sentence = QStringLiteral("نريد إيجاد ") + subject + QStringLiteral(" من ") + low +
                   QStringLiteral(" إلى ") + high + QStringLiteral(".");
        edge = QStringLiteral("لا نأخذ العددين ") + low + QStringLiteral(" و") + high +
               QStringLiteral(" لأنه مذكور في السؤال بين العددين.");
    }

    // The property items already end in "فقط"; the sentence says it once.
    QString property = in.property;
    // ONLY begins with a blank, so chopping its length leaves no blank behind, and adding ONLY
    // again below restores the spacing.
    if (property.endsWith(ONLY)) property.chop(ONLY.size());
    const QString property_sentence =
        in.property == ALL
            ? QStringLiteral("نبحث عن كل الأعداد الموجودة داخل المجال.")
            : QStringLiteral("نبحث داخل المجال عن ") + property + ONLY + QStringLiteral(".");

    BuiltLesson lesson;
    lesson.question = QStringLiteral("السؤال: ") + q.question;
    lesson.answer = QStringLiteral("الإجابة: ") + list_text(q.answers);
    lesson.steps << LessonStep{{}, sentence}
                 << LessonStep{{},
                               QStringLiteral("نحدد العدد ") + low + QStringLiteral(" والعدد ") +
                                   high + QStringLiteral(" على خط الأعداد. ") + edge}
                 << LessonStep{{}, property_sentence};
    // One step for each answer, in ascending order, with the value itself as the key. The steps
    // around them carry an invalid key, which is different from the valid key of the answer 0.
    for (int v : q.answers)
        lesson.steps << LessonStep{
            v, QStringLiteral("لدينا العدد ") + spoken_number(v) + QStringLiteral(".")};
    // Added even when nothing was found, so a lesson has at least four steps. The even numbers
    // between 2 and 7 give six: three to introduce, one each for 4 and 6, and this one.
    lesson.steps << LessonStep{
        {},
        q.answers.isEmpty()
            ? QStringLiteral("لا يوجد عدد داخل المجال يحقق الشرط.")
            : QStringLiteral("إذن الأعداد هي: ") + list_text(q.answers) + QStringLiteral(".")};
    return lesson;
}

}  // namespace qirvano::number_line
