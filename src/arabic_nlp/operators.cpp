/*
 * Translates Arabic words for operations, relations and topics into the solver's symbols and
 * names. One table, built on first use, serves two routes: operator_target looks up a single word
 * in a hash, while replace_arabic_operators runs patterns over a whole text in the length order of
 * operator_list. The tables and patterns do not change once built.
 */
#include "arabic_nlp/operators.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "core/text_helpers.h"

namespace qirvano::arabic_nlp {

namespace {

using Rows =
    std::initializer_list<std::pair<const char16_t*, std::initializer_list<const char16_t*>>>;

// The rows are a parameter so that their inner lists live as long as the call.
WordTable table_of(Rows rows) {
    // Each row names its target first, but each entry made from it has the word first. Row order
    // is kept, and operator_list falls back on it for words of equal length.
    WordTable table;
    for (const auto& [target, keys] : rows)
        for (const char16_t* key : keys)
            table.append({QString::fromUtf16(key), QString::fromUtf16(target)});
    return table;
}

WordTable build_operator_map() {
    // Lookups compare exact spellings, so variants with and without hamza, such as "أكبر" and
    // "اكبر", each need their own key.
    WordTable table = table_of({
        {u"+", {u"زائد", u"زاد", u"اضافة", u"أضافة", u"يضاف"}},
        {u"-", {u"ناقص", u"نقص", u"طرح", u"يطرح", u"اطرح", u"أطرح"}},
        {u"*", {u"ضرب", u"مضروب", u"مضروبة", u"اضرب", u"أضرب", u"في"}},
        {u"/", {u"قسمة", u"مقسوم", u"مقسومة", u"اقسم", u"أقسم", u"على"}},
        {u"=", {u"يساوي", u"تساوي", u"تساو", u"تساوى", u"مساو", u"مسا"}},
        {u">", {u"أكبر", u"اكبر"}},
        {u"<", {u"أصغر", u"اصغر"}},
        {u">=", {u"أكبر من أو يساوي", u"اكبر من او يساوي"}},
        {u"<=", {u"أصغر من أو يساوي", u"اصغر من او يساوي"}},
        {u"**2", {u"تربيع", u"مربع"}},
        {u"**3", {u"تكعيب", u"مكعب"}},
        {u"**", {u"أس", u"القوة", u"قوة"}},
        {u"sqrt", {u"جذر", u"جذر تربيعي"}},
        {u"cbrt", {u"جذر تكعيبي"}},
        {u"diff", {u"مشتقة", u"اشتقاق", u"تفاضل"}},
        {u"integrate", {u"تكامل", u"تکامل"}},
        {u"limit", {u"نهاية", u"غاية"}},
        {u"area", {u"مساحة"}},
        {u"perimeter", {u"محيط"}},
        {u"volume", {u"حجم"}},
        {u"slope", {u"ميل"}},
        {u"angle", {u"زاوية"}},
        {u"mean", {u"متوسط"}},
        {u"median", {u"وسيط"}},
        {u"mode", {u"منوال"}},
        {u"variance", {u"تباين"}},
        {u"std_dev", {u"انحراف معياري"}},
        {u"probability", {u"احتمال"}},
        {u"matrix", {u"مصفوفة"}},
        {u"determinant", {u"محدد"}},
        {u"vector", {u"متجه"}},
        {u"eigenvalue", {u"قيمة ذاتية"}},
        {u"eigenvector", {u"متجه ذاتي"}},
        {u"and", {u"و"}},
        {u"or", {u"أو", u"او"}},
        {u"not", {u"ليس"}},
    });
    // This shortened form of "يساوي" stands last in the whole table.
    table.append({u"يساو"_qs, u"="_qs});
    return table;
}

}  // namespace

const WordTable& operator_map() {
    static const WordTable table = build_operator_map();
    return table;
}

const WordTable& operator_list() {
    static const WordTable list = [] {
        WordTable sorted = operator_map();
        // Longer phrases must be replaced before the words inside them: if "أكبر" went first,
        // "أكبر من أو يساوي" would become ">" followed by leftover words instead of ">=".
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return text::cp_length(a.first) > text::cp_length(b.first);
        });
        return sorted;
    }();
    return list;
}

QString operator_target(const QString& word) {
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> h;
        for (const auto& [key, target] : operator_map()) h.insert(key, target);
        return h;
    }();
    // No target in the table is empty, so an empty result can only mean an unknown word;
    // replace_operators in the parser relies on this.
    return index.value(word);
}

QString replace_arabic_operators(const QString& text) {
    static const QList<QPair<QRegularExpression, QString>> patterns = [] {
        QList<QPair<QRegularExpression, QString>> list;
        for (const auto& [key, target] : operator_list()) {
            // The lookarounds consume nothing, so neighbouring characters stay and one blank can
            // border two words. They also keep the key "و" from matching the first letter of
            // "واحد".
            list.append({text::unicode_regex(QStringLiteral("(?<![A-Za-z0-9\\x{0600}-\\x{06FF}])") +
                                             QRegularExpression::escape(key) +
                                             QStringLiteral("(?![A-Za-z0-9\\x{0600}-\\x{06FF}])")),
                         target});
        }
        return list;
    }();
    QString out = text;
    // Each pattern works on the result of the previous ones. Targets hold no Arabic letters, so a
    // later word cannot match inside an inserted one, and no backslash, which replace would read
    // as a group reference.
    for (const auto& [pattern, target] : patterns) out.replace(pattern, target);
    return out;
}

// Gives the same result as replace_arabic_operators; the surroundings are weighed no further than
// its patterns do.
QString replace_operators_in_context(const QString& text) { return replace_arabic_operators(text); }

}  // namespace qirvano::arabic_nlp
