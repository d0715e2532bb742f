// Narration stripping: the words of a problem that say what to do rather than what the
// mathematics is, compared through the forms Arabic writing gives a word (glued prefixes,
// hamza spellings, shadda, object pronouns, trailing punctuation).
#include <QRegularExpression>

#include "arabic_nlp/parser.h"
#include "core/text_helpers.h"

namespace qirvano::arabic_nlp {

namespace {

// No lengths are passed, so each entry must be null-terminated; duplicates collapse in the set.
QSet<QString> set_of(std::initializer_list<const char16_t*> words) {
    QSet<QString> s;
    for (const char16_t* w : words) s.insert(QString::fromUtf16(w));
    return s;
}

const QStringList& object_pronouns() {
    // No entry is the ending of another, so at most one fits a word and their order does not
    // matter.
    static const QStringList p = {u"هم"_qs, u"هن"_qs, u"ها"_qs, u"هما"_qs, u"ه"_qs};
    return p;
}

}  // namespace

const QStringList& ignorable_prefixes() {
    // The first entry that fits is taken, so a longer prefix must stand before its own beginning:
    // بالنشر loses بال and becomes نشر, while ب tried first would leave النشر, which is not a
    // cleanup word.
    static const QStringList p = {
        u"بال"_qs, u"لل"_qs, u"ال"_qs, u"سوف"_qs, u"سا"_qs,  u"وإذا"_qs, u"واذا"_qs, u"حتى"_qs,
        u"حتة"_qs, u"وإ"_qs, u"فا"_qs, u"و"_qs,   u"ف"_qs,   u"ل"_qs,    u"ب"_qs,    u"ك"_qs,
        u"منذ"_qs, u"قد"_qs, u"هل"_qs, u"ما"_qs,  u"فما"_qs, u"ثم"_qs,   u"إذ"_qs,   u"اذ"_qs};
    return p;
}

const QSet<QString>& cleanup_words() {
    // strip_narration() folds the hamza of the typed word but not of these entries, so a word
    // typed either way needs both spellings here, as with أوجد and اوجد. English entries must be
    // lower case, because the token is looked up as typed and lowercased. A match drops the whole
    // token, so a short Latin entry also removes variables written the same way: "is" cannot stand
    // for i·s.
    static const QSet<QString> words = set_of({
        // Arabic
        u"أن",
        u"أي",
        u"ان",
        u"اي",
        u"ثم",
        u"جد",
        u"حل",
        u"فك",
        u"فى",
        u"قم",
        u"كل",
        u"لـ",
        u"لك",
        u"لن",
        u"ما",
        u"من",
        u"هل",
        u"هو",
        u"هي",
        u"آتي",
        u"أجد",
        u"أعط",
        u"إذا",
        u"إلى",
        u"اجد",
        u"اذا",
        u"اعط",
        u"الى",
        u"بعد",
        u"بين",
        u"حدد",
        u"حسب",
        u"حول",
        u"حيث",
        u"طبق",
        u"على",
        u"عين",
        u"فكك",
        u"فما",
        u"قوس",
        u"كان",
        u"كلا",
        u"لكل",
        u"مما",
        u"نشر",
        u"وسع",
        u"أحسب",
        u"أرجو",
        u"أوجد",
        u"ابحث",
        u"اجمع",
        u"احسب",
        u"ارجو",
        u"اكتب",
        u"الحل",
        u"انشر",
        u"اوجد",
        u"بسّط",
        u"جبري",
        u"حدين",
        u"حوّل",
        u"دالة",
        u"دوال",
        u"سؤال",
        u"طبّق",
        u"فضلك",
        u"قيمة",
        u"لأجد",
        u"نسبة",
        u"نشرا",
        u"نوجد",
        u"وإذا",
        u"واذا",
        u"وسّع",
        u"يأتي",
        u"دالة_",
        u"أعطني",
        u"أقواس",
        u"أمامك",
        u"إيجاد",
        u"اجابة",
        u"احسبي",
        u"اعطني",
        u"الآتي",
        u"الشكل",
        u"امامك",
        u"انشرا",
        u"ايجاد",
        u"تمرين",
        u"توسيع",
        u"جبرية",
        u"علينا",
        u"كتابة",
        u"لأوجد",
        u"لدينا",
        u"مسألة",
        u"مطلوب",
        u"مفكوك",
        u"مقدار",
        u"نتيجة",
        u"نهائي",
        u"أوجدنا",
        u"احسبوا",
        u"الآتية",
        u"التالى",
        u"التالي",
        u"الجبري",
        u"الحدود",
        u"الدالة",
        u"الدوال",
        u"الرجاء",
        u"السؤال",
        u"الصورة",
        u"القيمة",
        u"الناتج",
        u"اوجدوا",
        u"دالتين",
        u"كليهما",
        u"معادلة",
        u"مناسبة",
        u"نهائية",
        u"وبسّطه",
        u"من فضلك",
        u"استخدام",
        u"الأقواس",
        u"الإجابة",
        u"الاجابة",
        u"التالية",
        u"التمرين",
        u"الجبرية",
        u"المسألة",
        u"المطلوب",
        u"المقدار",
        u"الناتجة",
        u"النتيجة",
        u"النهائي",
        u"بالكامل",
        u"بالنسبة",
        u"متشابهة",
        u"متطابقة",
        u"معادلات",
        u"الدالتين",
        u"المتشابه",
        u"المعادلة",
        u"المناسبة",
        u"النهائية",
        u"باستخدام",
        u"متطابقات",
        u"معادلتين",
        u"المتشابهة",
        u"المتطابقة",
        u"المعادلات",
        u"المتطابقات",
        u"المعادلتين",
        u"في",
        u"بسط",
        u"فرق",
        u"أبسط",
        u"حدود",
        u"صورة",
        u"مربع",
        u"الفرق",
        u"صورته",
        u"قاعدة",
        u"مجموع",
        u"مفككة",
        u"موسعة",
        u"صورتها",
        u"متعددة",
        // English
        u"is",
        u"of",
        u"or",
        u"we",
        u"and",
        u"for",
        u"let",
        u"lim",
        u"now",
        u"the",
        u"diff",
        u"find",
        u"give",
        u"have",
        u"need",
        u"show",
        u"step",
        u"that",
        u"then",
        u"this",
        u"what",
        u"check",
        u"limit",
        u"solve",
        u"value",
        u"answer",
        u"expand",
        u"factor",
        u"result",
        u"verify",
        u"compute",
        u"problem",
        u"equation",
        u"evaluate",
        u"function",
        u"integral",
        u"calculate",
        u"expansion",
        u"integrate",
        u"derivative",
        u"expression",
        u"integration",
        u"differential",
        u"differentiate",
    });
    return words;
}

const QSet<QString>& narration_nouns() {
    static const QSet<QString> nouns = [] {
        QSet<QString> s = set_of({u"صور", u"صوره", u"بساطة", u"نهاية", u"بسط", u"فرق", u"أبسط",
                                  u"حدود", u"صورة", u"الفرق", u"صورته", u"قاعدة", u"مجموع",
                                  u"مفككة", u"موسعة", u"صورتها", u"متعددة"});
        // Loops over a copy, because inserting into the set being walked could invalidate its
        // iterators. أبسط adds ابسط; a noun with nothing to fold adds nothing.
        for (const QString& n : QSet<QString>(s)) s.insert(_normalize_hamza(n));
        return s;
    }();
    return nouns;
}

// Folds one character to one, so the length stays the same. The result need not be a listed
// spelling: إلى becomes الي, which cleanup_words() lacks, so callers have to look up the unfolded
// word as well.
QString _normalize_hamza(const QString& word) {
    QString out = word;
    for (QChar& c : out) {
        if (c == u'أ' || c == u'إ' || c == u'آ')
            c = u'ا';
        else if (c == u'ى')
            c = u'ي';
    }
    return out;
}

// Takes off one prefix and does not repeat: والحل becomes الحل, not حل. The comparison is exact,
// hamza included. A word that is itself a prefix, such as و, comes back empty.
QString _strip_ignorable_prefix(const QString& word) {
    for (const QString& p : ignorable_prefixes())
        if (word.startsWith(p)) return word.mid(p.size());
    return word;
}

QStringList _apply_prefixes(const QString& word) {
    // Gives two forms, or four when a prefix came off. Duplicates stay in: a word with nothing to
    // fold appears twice.
    QStringList forms = {word, _normalize_hamza(word)};
    const QString stripped = _strip_ignorable_prefix(word);
    if (stripped != word) forms << stripped << _normalize_hamza(stripped);
    return forms;
}

QString _remove_shadda(const QString& word) {
    QString out = word;
    // Removes the mark wherever it stands; other vowel marks remain.
    out.remove(QChar(0x0651));
    return out;
}

QString _strip_trailing_punct(const QString& word) {
    static const QString punct = QStringLiteral(":،؛.!؟");
    // Drops a whole run of marks but nothing inside the word, so "2.5" stays as it is. A token
    // made only of these marks becomes empty.
    qsizetype end = word.size();
    while (end > 0 && punct.contains(word[end - 1])) --end;
    return word.left(end);
}

QString _strip_object_pronoun(const QString& word) {
    for (const QString& p : object_pronouns()) {
        // At least two characters must remain: احسبه has five, so it loses ه and gives احسب, while
        // به would keep just one and is returned whole. The pronouns lie in the basic plane, so
        // size() equals their number of code points.
        if (word.endsWith(p) && text::cp_length(word) - p.size() >= 2)
            return word.left(word.size() - p.size());
    }
    return word;
}

QString strip_narration(const QString& text) {
    static const QRegularExpression blanks = text::unicode_regex(QStringLiteral("\\s+"));
    const QSet<QString>& words = cleanup_words();
    QStringList kept;
    // Only whole tokens are judged, so a word glued to a formula without a blank is compared
    // together with it.
    for (const QString& token : text.split(blanks, Qt::SkipEmptyParts)) {
        const QString no_punct = _strip_trailing_punct(token);
        // The pronoun is looked for at the very end, so punctuation has to go first. Shadda goes
        // before it too, as the mark would otherwise count towards the two characters that must
        // remain.
        const QString bare = _strip_object_pronoun(_remove_shadda(no_punct));
        // From the token as typed to its barest form. For "وبسّطها:" the last one matches: without
        // the colon, the shadda and ها it is وبسط, and without و it is بسط, a cleanup word.
        const QString variants[8] = {
            token,
            _strip_ignorable_prefix(token),
            _remove_shadda(token),
            _remove_shadda(_strip_ignorable_prefix(token)),
            no_punct,
            _strip_ignorable_prefix(no_punct),
            bare,
            _strip_ignorable_prefix(bare),
        };
        bool narration = false;
        for (const QString& v : variants) {
            // A sentence opens with a capital: "Solve" is the word "solve", never the
            // product S·o·l·v·e.
            if (words.contains(v) || words.contains(_normalize_hamza(v)) ||
                words.contains(v.toLower())) {
                narration = true;
                break;
            }
        }
        // The variants serve the lookup alone; a kept token goes on as typed, so "5!" keeps its
        // factorial sign.
        if (!narration) kept << token;
    }
    // Every run of blanks, line breaks included, becomes one space, so the line structure is lost.
    // Text made up entirely of narration gives an empty string.
    return kept.join(u' ');
}

}  // namespace qirvano::arabic_nlp
