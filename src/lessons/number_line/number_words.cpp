/*
 * Turns integers into Arabic narration words or answer-line text: sizes up to 20 become words,
 * larger ones digits, and an empty list a fixed sentence.
 */
#include "lessons/number_line/number_words.h"

#include <QStringList>
#include <cstdlib>

#include "utils/arabic_speech.h"

namespace qirvano::number_line {

QString arabic_number_word(int value) {
    // The words below a hundred of the speech layer spell 0 to 20 as this lesson says them.
    return arabic_speech::int_to_arabic_words(static_cast<long long>(value));
}

QString spoken_number(long long value) {
    // Negating in unsigned arithmetic keeps the lowest long long defined, where -value would
    // overflow; -25 gives 25, which is past 20 and stays in digits.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    const QString word = magnitude <= 20 ? arabic_number_word(static_cast<int>(magnitude))
                                         : QString::number(magnitude);
    return value < 0 ? QStringLiteral("سالب ") + word : word;
}

QString list_text(const QList<int>& values) {
    if (values.isEmpty()) return QStringLiteral("لا يوجد عدد يحقق الشرط");
    QStringList parts;
    for (int v : values) parts << QString::number(v);
    return parts.join(QStringLiteral("، "));
}

}  // namespace qirvano::number_line
