/*
 * Turns two integers and an operation into everything the lesson needs for one walk. The result
 * and the direction are worked out first, because the caption, the colour and the texts of the
 * three steps are built from them. Nothing is kept between calls, so each call depends on its
 * arguments alone.
 */
#include "lessons/number_line/line_operations.h"

#include <cstdlib>

#include "lessons/number_line/number_words.h"

namespace qirvano::number_line {

namespace {

const QString PLUS = QStringLiteral("+");
const QString MINUS = QString(QChar(0x2212));

}  // namespace

// The order matters: the dialog passes the index of the chosen item to line_operation, where 0
// means addition.
const QStringList& operation_items() {
    static const QStringList items{PLUS, MINUS};
    return items;
}

// Any index other than 0 is treated as subtraction, so a third item in operation_items() would
// need a branch of its own here.
LineOperation line_operation(int first, int operation_index, int second) {
    const bool addition = operation_index == 0;
    LineOperation op;
    op.start = first;
    op.result = addition ? first + second : first - second;
    // A negative second number turns the move round: -2 − (-5) gives 3, five steps to the right.
    // With 0 the result equals the start, and the move counts as right for "+" and left for "−",
    // so the caption reads "+ 0" or "− 0".
    op.to_the_right = addition ? second >= 0 : second < 0;
    const QString a = QString::number(first);
    const QString b = QString::number(second);
    const QString r = QString::number(op.result);
    const QString sign = addition ? PLUS : MINUS;
    const QString steps = QString::number(std::abs(second));
    const QString direction =
        op.to_the_right ? QStringLiteral("إلى اليمين") : QStringLiteral("إلى اليسار");
    // The caption shows the move itself: adding -5 is a move of 5 to the left, "− 5", and
    // taking away -2 a move of 2 to the right, "+ 2".
    op.caption = (op.to_the_right ? PLUS : MINUS) + QStringLiteral(" ") + steps;
    op.colour = op.to_the_right ? QStringLiteral("#39E69C") : QStringLiteral("#FF7185");

    BuiltLesson& t = op.texts;
    t.question = QStringLiteral("السؤال: أوجد ناتج ") + a + QStringLiteral(" ") + sign +
                 QStringLiteral(" ") + b + QStringLiteral(" باستخدام خط الأعداد.");
    t.answer = QStringLiteral("الناتج: ") + a + QStringLiteral(" ") + sign + QStringLiteral(" ") +
               b + QStringLiteral(" = ") + r;
    const QString action =
        (addition ? QStringLiteral("نضيف ") : QStringLiteral("نطرح ")) + spoken_number(second);
    t.steps << LessonStep{QStringLiteral("start"),
                          QStringLiteral("نبدأ من العدد ") + spoken_number(first) +
                              QStringLiteral("، ونضع المؤشر عليه في خط الأعداد.")}
            << LessonStep{QStringLiteral("move"), action + QStringLiteral(". لذلك نتحرك ") + steps +
                                                      QStringLiteral(" خطوات ") + direction +
                                                      QStringLiteral(".")}
            << LessonStep{QStringLiteral("finish"),
                          QStringLiteral("وصلنا إلى العدد ") + spoken_number(op.result) +
                              QStringLiteral("، إذًا الحل هو ") + r + QStringLiteral(".")};
    return op;
}

}  // namespace qirvano::number_line
