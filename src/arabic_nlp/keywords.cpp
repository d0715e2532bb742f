/*
 * Holds the instruction, calculus and cue words and turns keyword lists into regular expression
 * text. The tables are local statics, made on first use and returned by const reference. Both
 * pattern builders sort their list longest first, escape the entries and guard the alternatives
 * with checks on the neighbouring characters; compiling the text is left to the caller.
 */
#include "arabic_nlp/keywords.h"

#include <QRegularExpression>
#include <algorithm>

namespace qirvano::arabic_nlp::keywords {

const QStringList& expand_ar() {
    static const QStringList words = {u"مفكوك"_qs, u"مفككة"_qs, u"فك"_qs, u"انشر"_qs, u"نشر"_qs,
                                      u"توزيع"_qs, u"وسع"_qs, u"توسيع"_qs, u"موسعة"_qs, u"بسط"_qs,
                                      u"أبسط"_qs, u"متعددة"_qs, u"الحدود"_qs, u"الصورة"_qs,
                                      u"صورة"_qs,
                                      // "reduce" (a fraction): an instruction like بسط
                                      u"اختصر"_qs};
    return words;
}

const QStringList& expand_en() {
    static const QStringList words = {u"expand"_qs, u"expansion"_qs, u"distribute"_qs};
    return words;
}

const QStringList& gcf_ar() {
    // Some phrases contain others, such as العامل المشترك within العامل المشترك الأعلى, so a
    // removal needs the longer one tried first or الأعلى would stay behind.
    static const QStringList words = {
        u"العامل المشترك الأعلى"_qs, u"المشترك الأعلى"_qs, u"قاسم مشترك"_qs,
        u"القاسم المشترك الأعلى"_qs, u"العامل المشترك"_qs, u"ق.م.أ"_qs};
    return words;
}

const QStringList& gcf_en() {
    static const QStringList words = {u"greatest common factor"_qs, u"gcf"_qs, u"gcd"_qs,
                                      u"highest common factor"_qs, u"hcf"_qs};
    return words;
}

const QStringList& factor_ar() {
    static const QStringList words = {u"حلل"_qs,         u"التحليل"_qs,     u"تحليل"_qs,
                                      u"التحليلي"_qs,    u"أخرج العامل"_qs, u"إخراج العامل"_qs,
                                      u"اخراج العامل"_qs};
    return words;
}

const QStringList& factor_en() {
    static const QStringList words = {u"factor"_qs, u"factorise"_qs, u"factorize"_qs,
                                      u"factor out"_qs, u"factoring"_qs};
    return words;
}

const QStringList& grouping_ar() {
    static const QStringList words = {u"تجميع"_qs};
    return words;
}

const QList<CalculusWords>& calculus_words() {
    // The English list precedes the Arabic one in each row; both have the same type, so swapping
    // them would still compile.
    static const QList<CalculusWords> rows = {
        {u"derivative"_qs,
         {u"diff"_qs, u"derivative"_qs, u"differentiate"_qs},
         {u"مشتقة"_qs, u"اشتقاق"_qs, u"تفاضل"_qs, u"اشتق"_qs}},
        {u"integral"_qs, {u"integrate"_qs, u"integration"_qs, u"integral"_qs}, {u"تكامل"_qs}},
        {u"limit"_qs, {u"limit"_qs, u"lim"_qs}, {u"نهاية"_qs, u"غاية"_qs}},
    };
    return rows;
}

const QStringList& word_problem_cues() {
    static const QStringList cues = {u"اشترى"_qs,   u"عمر"_qs,     u"عددان"_qs,   u"مجموع"_qs,
                                     u"فرق"_qs,     u"إذا كان"_qs, u"اذا كان"_qs, u"أقل من"_qs,
                                     u"أكثر من"_qs, u"كم"_qs,      u"كمية"_qs,    u"سعر"_qs,
                                     u"دينار"_qs,   u"ريال"_qs,    u"جنيه"_qs};
    return cues;
}

namespace {

QStringList longest_first(QStringList keywords) {
    // An alternation takes the first branch that fits: with "factor" before "factor out", the
    // match would stop early and leave "out". Entries of equal length keep their table order.
    std::stable_sort(keywords.begin(), keywords.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return keywords;
}

}  // namespace

QString arabic_pattern(QStringList keywords, bool any_char_points) {
    QStringList alternatives;
    for (const QString& k : longest_first(std::move(keywords))) {
        QString escaped = QRegularExpression::escape(k);
        // Must follow the escaping, which would otherwise escape the point again. With it ق.م.أ
        // also matches "ق م أ".
        if (any_char_points) escaped.replace(QStringLiteral("\\."), QStringLiteral("."));
        alternatives << escaped;
    }
    // One prefix at most is taken: بالتحليل matches as بال and تحليل, but وبالتحليل has two and
    // does not match. The letter range ends before the vowel marks, so a mark after the keyword
    // does not block it. An empty list would leave an empty alternative, which matches without any
    // keyword.
    return QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:ال|و|بال|ف|ل|ب|ك|لل)?(?:") +
           alternatives.join(u'|') + QStringLiteral(")(?![\\x{0621}-\\x{064A}])");
}

QString english_pattern(QStringList keywords) {
    QStringList alternatives;
    for (const QString& k : longest_first(std::move(keywords)))
        alternatives << QRegularExpression::escape(k);
    // Digits and underscores count as word characters, so "gcf2" is no match. For \w to cover
    // letters beyond ASCII the caller must compile with Unicode properties.
    return QStringLiteral("(?<!\\w)(?:") + alternatives.join(u'|') + QStringLiteral(")(?!\\w)");
}

}  // namespace qirvano::arabic_nlp::keywords
