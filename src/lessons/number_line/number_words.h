// The number words of the number-line lessons: a number said for the narration, and a list
// of numbers written for the answer lines.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::number_line {

// The Arabic word of 0 to 20 ("صفر" … "عشرون").
QString arabic_number_word(int value);

// Words up to 20, digits beyond; "سالب " before a negative (-3 -> "سالب ثلاثة", -25 ->
// "سالب 25").
QString spoken_number(long long value);

// The values as plain decimals joined by "، ", or "لا يوجد عدد يحقق الشرط" for none.
QString list_text(const QList<int>& values);

}  // namespace qirvano::number_line
