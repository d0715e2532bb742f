/*
 * Builds the text side of signed multiplication: numbers in board notation, coloured equation
 * tokens, the matching sign-rule row and the narrated steps. multiplication_lesson takes its
 * question from display_expression and its wording from spoken_number and spoken_sign. The
 * functions keep no state between calls. The canvas draws the tokens and uses the row index, so
 * row numbers and stage words have to stay equal on both sides.
 */
#include "lessons/number_line/signed_multiplication.h"

#include <QStringList>
#include <cstdlib>

#include "lessons/number_line/number_words.h"

namespace qirvano::number_line {

namespace {

const QString MINUS = QString(QChar(0x2212));
const QString RLM = QString(QChar(0x200F));
const QString DIGITS_COLOUR = QStringLiteral("#F2F8FF");
const QString OPERATOR_COLOUR = QStringLiteral("#D8E7FA");

QString magnitude_digits(long long value) {
    // Unsigned negation gives the right magnitude even for the lowest long long, whose positive
    // value does not fit the signed type.
    return QString::number(value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value));
}

void add_signed(QList<ColouredToken>& tokens, long long value) {
    // Zero has no sign token, just its digit; otherwise the sign carries the colour and the digits
    // keep a common neutral one.
    if (value != 0)
        tokens << ColouredToken{value < 0 ? MINUS : QStringLiteral("+"), factor_colour(value)};
    tokens << ColouredToken{magnitude_digits(value), DIGITS_COLOUR};
}

}  // namespace

QString visual_factor(long long value) {
    if (value == 0) return QStringLiteral("0");
    return magnitude_digits(value) + (value < 0 ? MINUS : QStringLiteral("+"));
}

QString display_expression(const QList<int>& factors) {
    QStringList parts;
    for (int f : factors) parts << visual_factor(f);
    // Digits, signs and "×" have no strong direction of their own, so the marks at both ends hold
    // the run right-to-left beside other text. Factors -8 and 9 give "8− × 9+" between them.
    return RLM + parts.join(QStringLiteral(" × ")) + RLM;
}

QString spoken_sign(long long value) {
    if (value < 0) return QStringLiteral("سالب");
    if (value > 0) return QStringLiteral("موجب");
    return QStringLiteral("صفر");
}

QString factor_colour(long long value) {
    if (value < 0) return QStringLiteral("#FF7185");
    if (value > 0) return QStringLiteral("#37D997");
    return QStringLiteral("#FFD54F");
}

QList<ColouredToken> coloured_equation_tokens(const QList<int>& factors) {
    QList<ColouredToken> tokens;
    long long product = 1;
    for (int i = 0; i < factors.size(); ++i) {
        if (i > 0) tokens << ColouredToken{QStringLiteral("×"), OPERATOR_COLOUR};
        add_signed(tokens, factors[i]);
        product *= factors[i];
    }
    tokens << ColouredToken{QStringLiteral("="), OPERATOR_COLOUR};
    // The running product starts at 1, so an empty list needs its own case to end in "= 0". For -8
    // and 9 the tokens are −, 8, ×, +, 9, =, −, 72.
    add_signed(tokens, factors.isEmpty() ? 0 : product);
    return tokens;
}

int sign_rule_row(int first, int second) {
    if (first == 0 || second == 0) return -1;
    const bool a = first < 0;
    const bool b = second < 0;
    if (!a && !b) return 0;
    if (a && b) return 1;
    // With equal signs handled above, one factor is negative here: the first selects row 3, the
    // second row 2.
    return a ? 3 : 2;
}

BuiltLesson multiplication_lesson(int first, int second) {
    BuiltLesson lesson;
    lesson.question = QStringLiteral("السؤال: أوجد قيمة ") + display_expression({first, second}) +
                      QStringLiteral(".");
    // Zero has neither sign, so no row of the rule applies, and the lesson goes straight to its
    // closing step.
    if (first == 0 || second == 0) {
        lesson.steps << LessonStep{QStringLiteral("finish"),
                                   QStringLiteral("عند ضرب أي عدد في صفر يساوي صفر.")};
        return lesson;
    }
    // One operand is widened before multiplying; 100000 times -100000 is -10000000000, which an
    // int cannot hold.
    const long long product = static_cast<long long>(first) * second;
    const QString a = spoken_number(first);
    const QString b = spoken_number(second);
    const QString sp = spoken_sign(product);
    // The sign is spoken separately through sp, so the magnitude is passed here; the signed
    // product would make spoken_number say the minus word a second time. For -8 and 9, p is "72".
    const QString p = spoken_number(std::llabs(product));
    lesson.steps << LessonStep{QStringLiteral("start"), QStringLiteral("نضرب العددين: ") + a +
                                                            QStringLiteral(" في ") + b +
                                                            QStringLiteral(".")}
                 << LessonStep{QStringLiteral("sign"),
                               QStringLiteral("قاعدة ضرب الإشارات: ") + spoken_sign(first) +
                                   QStringLiteral(" في ") + spoken_sign(second) +
                                   QStringLiteral(" يساوي ") + sp + QStringLiteral(".")}
                 << LessonStep{QStringLiteral("multiply"),
                               QStringLiteral("نضرب ") + spoken_number(std::abs(first)) +
                                   QStringLiteral(" في ") + spoken_number(std::abs(second)) +
                                   QStringLiteral(". الناتج ") + p + QStringLiteral(".")}
                 << LessonStep{QStringLiteral("finish"),
                               QStringLiteral("لذلك: ") + a + QStringLiteral(" في ") + b +
                                   QStringLiteral(" يساوي ") + sp + QStringLiteral(" ") + p +
                                   QStringLiteral(".")};
    return lesson;
}

}  // namespace qirvano::number_line
