// Conversions between Western and Arabic-Indic digits, and the stand-alone number words.
#pragma once

#include <QString>

namespace qirvano::arabic_nlp {

// Every Arabic-Indic digit (U+0660..U+0669) as its Western digit. Extended Arabic-Indic
// digits (U+06F0..U+06F9) are left alone.
QString to_western(const QString& text);
// Every Western digit as its Arabic-Indic digit.
QString to_arabic(const QString& text);
// True when the text holds a Western or an Arabic-Indic digit.
bool contains_digits(const QString& text);
// Every number word that stands alone (no Latin letter or Arabic-block character on either
// side) replaced by its value in Western digits, longer words first.
QString normalize_number_word(const QString& text);

}  // namespace qirvano::arabic_nlp
