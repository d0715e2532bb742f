/*
 * Turns lone Arabic letters into Latin variable names and back. One table of letter pairs feeds
 * everything: a reversed list is derived from it, and a hash for each direction serves the
 * lookups. These are built on first use and then stay unchanged.
 */
#include "arabic_nlp/variables.h"

#include <QHash>
#include <algorithm>

namespace qirvano::arabic_nlp {

namespace {

// The range takes in the tatweel U+0640 but not the vowel marks from U+064B on, so a letter
// carrying a mark can still stand alone.
bool is_arabic_letter(QChar c) { return c.unicode() >= 0x0621 && c.unicode() <= 0x064A; }

const QHash<QChar, QChar>& arabic_index() {
    static const QHash<QChar, QChar> index = [] {
        QHash<QChar, QChar> h;
        for (const auto& [ar, la] : var_map()) h.insert(ar, la);
        return h;
    }();
    return index;
}

const QHash<QChar, QChar>& latin_index() {
    static const QHash<QChar, QChar> index = [] {
        QHash<QChar, QChar> h;
        for (const auto& [la, ar] : latin_to_arabic()) h.insert(la, ar);
        return h;
    }();
    return index;
}

}  // namespace

const QList<QPair<QChar, QChar>>& var_map() {
    static const QList<QPair<QChar, QChar>> table = [] {
        // The strings pair up by position, so a letter added to one needs its partner in the other
        // and a higher count in the loop.
        const char16_t arabic[] = u"سصعلمنكطوقءبدهفضغخحجشظثذأإىةيز";
        const char16_t latin[] = u"xyzlmnktwqabdhfpghhjsztzaiahio";
        QList<QPair<QChar, QChar>> t;
        for (int i = 0; i < 30; ++i) t.append({QChar(arabic[i]), QChar(latin[i])});
        return t;
    }();
    return table;
}

const QList<QPair<QChar, QChar>>& latin_to_arabic() {
    static const QList<QPair<QChar, QChar>> table = [] {
        QList<QPair<QChar, QChar>> t;
        for (const auto& pair : var_map()) {
            const QChar latin = pair.second;
            auto it = std::find_if(t.begin(), t.end(),
                                   [latin](const auto& p) { return p.first == latin; });
            // A later pair overwrites the letter but keeps the entry's place: h meets ه, خ, ح and
            // ة in turn and ends as ة.
            if (it == t.end())
                t.append({latin, pair.first});
            else
                it->second = pair.first;
        }
        return t;
    }();
    return table;
}

VariableReplacement replace_arabic_variables(const QString& text) {
    VariableReplacement result;
    result.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Neighbours are looked up in the input, not in the result: "2س + سص" gives "2x + سص".
        const bool standalone = is_arabic_letter(c) && (i == 0 || !is_arabic_letter(text[i - 1])) &&
                                (i + 1 == text.size() || !is_arabic_letter(text[i + 1]));
        if (!standalone) {
            result.text += c;
            continue;
        }
        const QChar out = arabic_index().value(c, c);
        result.text += out;
        if (!result.variables.contains(QString(out))) result.variables << QString(out);
    }
    return result;
}

QString arabic_to_latin_variable(const QString& letter) {
    if (letter.size() != 1) return letter;
    return QString(arabic_index().value(letter[0], letter[0]));
}

QString latin_to_arabic_variable(const QString& letter) {
    if (letter.size() != 1) return letter;
    // A round trip can change the letter: ع becomes z, but z comes back as ذ.
    return QString(latin_index().value(letter[0], letter[0]));
}

}  // namespace qirvano::arabic_nlp
