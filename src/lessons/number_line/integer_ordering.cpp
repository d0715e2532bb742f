/*
 * Turns a typed list into checked integers, then into a sorted list and the texts of a stepwise
 * lesson. parse_integers normalises and splits the text and reads its pieces through piece_value;
 * ordering_lesson sorts a copy of the values and words the question, steps and answer around it. A
 * step about one number carries that number's position in the sorted list as its key, while the
 * opening and closing steps carry none.
 */
#include "lessons/number_line/integer_ordering.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/errors.h"
#include "lessons/number_line/number_words.h"
#include "utils/math_text.h"

namespace qirvano::number_line {

namespace {

// A piece's value, or none when it is not an optional "-" and decimal digits. The value is
// held at 21 once it passes 20, so a number of any length still reads as too large.
std::optional<int> piece_value(const QString& piece) {
    qsizetype i = piece.startsWith(u'-') ? 1 : 0;
    // Refuses an empty piece and a lone "-", which have no digit to read.
    if (i >= piece.size()) return std::nullopt;
    int value = 0;
    for (; i < piece.size(); ++i) {
        const QChar c = piece[i];
        if (c.category() != QChar::Number_DecimalDigit) return std::nullopt;
        // Capping at each digit also keeps the product from overflowing: "205" goes 2, 20, then
        // min(21, 205) = 21, and any further digit gives at least 210, which is 21 again.
        value = std::min(21, value * 10 + c.digitValue());
    }
    return piece.startsWith(u'-') ? -value : value;
}

}  // namespace

const QStringList& order_items() {
    static const QStringList items{QStringLiteral("من الأصغر إلى الأكبر"),
                                   QStringLiteral("من الأكبر إلى الأصغر")};
    return items;
}

QList<int> parse_integers(const QString& text) {
    // Pasted lists carry direction marks around their numbers; digits of any script.
    QString cleaned = math_text::western_number_text(text);
    cleaned.replace(QChar(0x060C), u',');  // Arabic comma
    cleaned.replace(QChar(0x061B), u',');  // Arabic semicolon
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // A run of separators counts as one and empty parts are dropped, so "3,, 5," gives two pieces.
    const QStringList pieces = cleaned.trimmed().split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        throw ValueError(QStringLiteral("اكتب عددين صحيحين على الأقل، وافصل بينهما بفاصلة."));
    QList<int> values;
    for (const QString& piece : pieces) {
        const std::optional<int> v = piece_value(piece);
        if (!v) throw ValueError(QStringLiteral("اكتب أعدادًا صحيحة فقط، مثل: -3، 0، 5."));
        values << *v;
    }
    if (values.size() < 2) throw ValueError(QStringLiteral("اكتب عددين صحيحين على الأقل."));
    // The range is checked last, so "50" alone is reported as too short a list, and "50 x" as not
    // being integers.
    for (int v : values)
        if (std::abs(v) > 20)
            throw ValueError(
                QStringLiteral("اكتب أعدادًا بين -20 و20 كي تظهر بوضوح على خط الأعداد."));
    return values;
}

// Expects U+2212 to have been replaced by "-" beforehand, as the list field does; "−4" with the
// typographic minus does not match.
bool is_typed_whole_number(const QString& piece) {
    static const QRegularExpression whole(QStringLiteral("^-?[0-9\\x{0660}-\\x{0669}]+$"));
    return whole.match(piece).hasMatch();
}

OrderingLesson ordering_lesson(const QList<int>& source, int order_index) {
    // Any index other than 1 means ascending, including the -1 a combo box gives when nothing is
    // selected.
    const bool descending = order_index == 1;
    OrderingLesson lesson;
    lesson.source = source;
    lesson.ordered = source;
    if (descending)
        std::stable_sort(lesson.ordered.begin(), lesson.ordered.end(), std::greater<int>());
    else
        std::stable_sort(lesson.ordered.begin(), lesson.ordered.end());

    const QString direction = order_items().value(descending ? 1 : 0);
    const QString source_text = list_text(lesson.source);
    const QString ordered_text = list_text(lesson.ordered);
    const QString rule =
        descending ? QStringLiteral("العدد الذي يقع إلى اليمين أكبر، لذلك نبدأ من أقصى اليمين.")
                   : QStringLiteral("العدد الذي يقع إلى اليسار أصغر، لذلك نبدأ من أقصى اليسار.");

    BuiltLesson& t = lesson.texts;
    t.question = QStringLiteral("السؤال: رتّب الأعداد الصحيحة ") + source_text +
                 QStringLiteral(" ") + direction + QStringLiteral(".");
    t.answer = QStringLiteral("الترتيب: ") + ordered_text;
    t.steps << LessonStep{{},
                          QStringLiteral("نريد ترتيب الأعداد: ") + source_text +
                              QStringLiteral(". المطلوب هو الترتيب ") + direction +
                              QStringLiteral(".")}
            << LessonStep{{}, QStringLiteral("نضع الأعداد على خط الأعداد. ") + rule};
    // One step for each position, so equal numbers get a step each: 3, -2, 3 in ascending order
    // gives -2, 3, 3 with keys 0, 1, 2, and six steps in all with the two before and the one
    // after.
    for (int p = 0; p < lesson.ordered.size(); ++p)
        t.steps << LessonStep{
            p, (p == 0 ? QStringLiteral("أول عدد هو ") : QStringLiteral("ثم العدد ")) +
                   spoken_number(lesson.ordered[p]) + QStringLiteral(".")};
    t.steps << LessonStep{
        {}, QStringLiteral("إذن الترتيب الصحيح هو: ") + ordered_text + QStringLiteral(".")};
    return lesson;
}

}  // namespace qirvano::number_line
