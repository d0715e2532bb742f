// Arabic number words: the tables, the reader of one number phrase, the finder of number
// phrases in a text, and the writer of a number in words.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace qirvano::arabic_nlp {

using NumberTable = QList<QPair<QString, qint64>>;

// Written forms and their values, in the order the tables list them.
const NumberTable& units_table();
const NumberTable& teens_table();
const NumberTable& tens_table();
const NumberTable& hundreds_table();
// Thousands, millions and a milliard multiply what precedes them.
const NumberTable& thousands_table();
// The union of the five tables (98 forms, none in two tables).
const NumberTable& word_to_int();
// The value of one form of any of the five tables.
std::optional<qint64> word_value(const QString& form);

// The value of one number phrase ("خمسة وعشرون" gives 25), or nothing when it holds no
// number word. A run of decimal digits of the Western or extended Arabic-Indic forms reads
// as its value.
std::optional<qint64> arabic_word_to_int(const QString& text);

struct NumberPhrase {
    QString phrase;  // its words joined by single blanks
    qint64 value = 0;
    bool operator==(const NumberPhrase&) const = default;
};
// The number phrases of a text, in text order.
QList<NumberPhrase> number_words_in_text(const QString& text);

// A whole number from 0 to 99 in words ("صفر", "تسعة عشر", "خمسة وعشرون"): the spelling
// every writer of numbers in words shares.
QString words_below_hundred(int n);

// A number in Arabic words: "خمسة وعشرون", "سالب ثلاثة", "ثلاثة فاصلة خمسة".
QString int_to_arabic_words(qint64 number);
QString int_to_arabic_words(double number);

}  // namespace qirvano::arabic_nlp
