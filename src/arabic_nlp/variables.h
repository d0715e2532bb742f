// Arabic letters used as variables (س, ص, ع ...) and their Latin letters.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qirvano::arabic_nlp {

// Arabic letter to Latin letter, in table order (30 letters).
const QList<QPair<QChar, QChar>>& var_map();
// Latin letter to Arabic letter; where several Arabic letters share a Latin one, the last.
const QList<QPair<QChar, QChar>>& latin_to_arabic();

struct VariableReplacement {
    QString text;
    QStringList variables;  // the letters put in, in order of first appearance, each once
    bool operator==(const VariableReplacement&) const = default;
};
// Every stand-alone Arabic letter (no letter of U+0621..U+064A right beside it) as its
// Latin letter; a stand-alone letter without one stays and is listed as it is.
VariableReplacement replace_arabic_variables(const QString& text);

QString arabic_to_latin_variable(const QString& letter);
QString latin_to_arabic_variable(const QString& letter);

}  // namespace qirvano::arabic_nlp
