// Arabic words for operations, relations and topics, and their symbols in the solver's
// notation ("زائد" is "+", "مشتقة" is "diff").
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace qirvano::arabic_nlp {

using WordTable = QList<QPair<QString, QString>>;

// Word to target, in table order (75 words).
const WordTable& operator_map();
// The same pairs, longest word first; words of equal length keep table order.
const WordTable& operator_list();
// The target of one word, or an empty text.
QString operator_target(const QString& word);

// Every word of the table that has no Latin letter, Arabic-block character or Western digit
// directly beside it, replaced by its target, longest words first.
QString replace_arabic_operators(const QString& text);
QString replace_operators_in_context(const QString& text);

}  // namespace qirvano::arabic_nlp
