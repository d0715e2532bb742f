// Mathematics, and Arabic sentences holding mathematics, as the plain spoken Arabic that the
// narration voices read aloud: letter names, numbers in words, operator words. Stateless;
// safe to call from any thread; never fails.
#pragma once

#include <QString>
#include <concepts>

namespace qirvano::arabic_speech {

// The spoken form of a text ("2*x + 3 = 7" -> "اثنين سينْ زائد ثلاثة يساوي سبعة").
QString math_to_arabic_speech(const QString& text);

// A number in words: 0 to 99 in words, other whole numbers as their digits, fractions by
// name where the closest fraction with a denominator up to 20 has one ("اثنان ونصف"),
// otherwise digit by digit after "فاصلة".
QString int_to_arabic_words(double value);
QString int_to_arabic_words(long long value);
template <std::integral T>
QString int_to_arabic_words(T value) {
    return int_to_arabic_words(static_cast<long long>(value));
}

// Every stand-alone lowercase Latin letter replaced by its spoken name.
QString to_arabic_speech_vars(const QString& text);

}  // namespace qirvano::arabic_speech
