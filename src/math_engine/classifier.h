// Decides the kind of a problem (type and sub-type) from its keywords and the shape of its
// expression: an ordered list of rules, the first that matches decides.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>

namespace qirvano {

class ProblemClassifier {
public:
    // (problem type, sub-type) of the typed text and the expression read from it.
    std::pair<QString, QString> classify(const QString& text, const QString& expression = {}) const;

    // Pattern of an Arabic keyword test: a keyword with one optional glued prefix and no
    // Arabic letter right before or after it.
    static QRegularExpression _ar(const QStringList& keywords);
    // Pattern of an English keyword test: a keyword as a whole word.
    static QRegularExpression _en(const QStringList& keywords);
    // The text prepared for Arabic keyword tests: marks removed, punctuation as blanks, a
    // final object pronoun taken off each word.
    static QString _normalize_ar_text(const QString& text);
};

}  // namespace qirvano
