// Instruction words (expand, highest common factor, factorise) shared by the problem reader,
// which removes them before solving, and the problem classifier, which decides by them.
// Header-only so that the classifier's library can use it without linking this one.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace qirvano::arabic_nlp::keywords {

inline const QStringList& expand_ar() {
    static const QStringList words = {u"مفكوك"_qs,  u"مفككة"_qs,  u"فك"_qs,   u"انشر"_qs,
                                      u"نشر"_qs,    u"توزيع"_qs,  u"وسع"_qs,  u"توسيع"_qs,
                                      u"موسعة"_qs,  u"بسط"_qs,    u"أبسط"_qs, u"متعددة"_qs,
                                      u"الحدود"_qs, u"الصورة"_qs, u"صورة"_qs,
                                      // "reduce" (a fraction): an instruction like بسط
                                      u"اختصر"_qs};
    return words;
}
inline const QStringList& expand_en() {
    static const QStringList words = {u"expand"_qs, u"expansion"_qs, u"distribute"_qs};
    return words;
}

// In "ق.م.أ" each point stands for any one character: typed points may have become blanks.
inline const QStringList& gcf_ar() {
    static const QStringList words = {
        u"العامل المشترك الأعلى"_qs, u"المشترك الأعلى"_qs, u"قاسم مشترك"_qs,
        u"القاسم المشترك الأعلى"_qs, u"العامل المشترك"_qs, u"ق.م.أ"_qs};
    return words;
}
inline const QStringList& gcf_en() {
    static const QStringList words = {u"greatest common factor"_qs, u"gcf"_qs, u"gcd"_qs,
                                      u"highest common factor"_qs, u"hcf"_qs};
    return words;
}

inline const QStringList& factor_ar() {
    static const QStringList words = {u"حلل"_qs,         u"التحليل"_qs,     u"تحليل"_qs,
                                      u"التحليلي"_qs,    u"أخرج العامل"_qs, u"إخراج العامل"_qs,
                                      u"اخراج العامل"_qs};
    return words;
}
inline const QStringList& factor_en() {
    static const QStringList words = {u"factor"_qs, u"factorise"_qs, u"factorize"_qs,
                                      u"factor out"_qs, u"factoring"_qs};
    return words;
}

// The way of factorising (بالتجميع) that a pupil may name after the instruction; the reader
// removes it like the instruction itself.
inline const QStringList& grouping_ar() {
    static const QStringList words = {u"تجميع"_qs};
    return words;
}

// Arabic keyword test: one of the keywords, optionally with one glued prefix, with no
// Arabic letter directly before (prefix included) or after it. Longer keywords are tried
// first so that a removal takes the whole phrase.
inline QString arabic_pattern(QStringList keywords, bool any_char_points = false) {
    std::stable_sort(keywords.begin(), keywords.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString& k : keywords) {
        QString escaped = QRegularExpression::escape(k);
        if (any_char_points) escaped.replace(QStringLiteral("\\."), QStringLiteral("."));
        alternatives << escaped;
    }
    return QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:ال|و|بال|ف|ل|ب|ك|لل)?(?:") +
           alternatives.join(u'|') + QStringLiteral(")(?![\\x{0621}-\\x{064A}])");
}

// English keyword test: a keyword with no word character of any script beside it.
inline QString english_pattern(QStringList keywords) {
    std::stable_sort(keywords.begin(), keywords.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString& k : keywords) alternatives << QRegularExpression::escape(k);
    return QStringLiteral("(?<!\\w)(?:") + alternatives.join(u'|') + QStringLiteral(")(?!\\w)");
}

}  // namespace qirvano::arabic_nlp::keywords
