// The keyword tables shared by the problem reader and the problem classifier: instruction
// words (expand, highest common factor, factorise), calculus words and word-problem cues, and
// the two ways a keyword is matched. One table each, so the reader and the classifier never
// disagree on what names a derivative or marks a word problem.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qirvano::arabic_nlp::keywords {

const QStringList& expand_ar();
const QStringList& expand_en();
// In "ق.م.أ" each point stands for any one character: typed points may have become blanks.
const QStringList& gcf_ar();
const QStringList& gcf_en();
const QStringList& factor_ar();
const QStringList& factor_en();
// The way of factorising (بالتجميع) that a pupil may name after the instruction; the reader
// removes it like the instruction itself.
const QStringList& grouping_ar();

// One calculus sub-type and the words that name it.
struct CalculusWords {
    QString sub_type;  // "derivative", "integral" or "limit"
    QStringList english;
    QStringList arabic;
};
// In the order tested: derivative, integral, limit.
const QList<CalculusWords>& calculus_words();

// Texts that mark a word problem, matched anywhere (also inside longer words).
const QStringList& word_problem_cues();

// Arabic keyword test: one of the keywords, optionally with one glued prefix, with no
// Arabic letter directly before (prefix included) or after it. Longer keywords are tried
// first so that a removal takes the whole phrase. With any_char_points a "." of a keyword
// stands for any one character.
QString arabic_pattern(QStringList keywords, bool any_char_points = false);

// English keyword test: a keyword with no word character of any script beside it.
QString english_pattern(QStringList keywords);

}  // namespace qirvano::arabic_nlp::keywords
