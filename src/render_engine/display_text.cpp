#include "render_engine/display_text.h"

#include "core/text_helpers.h"
#include "utils/arabic_display.h"

namespace qirvano::render_engine {

namespace {

bool arabic_at(const QString& s, qsizetype i) {
    return i >= 0 && i < s.size() && text::is_arabic_block(s[i]);
}

// Signs that make a neighbouring letter a term of a formula rather than a word.
bool is_formula_sign(QChar c) {
    static const QString signs = QStringLiteral("+-−×÷*/^=<>≤≥()[]{}");
    return signs.contains(c);
}

// The nearest character before (step -1) or after (step +1) position i that is not a blank.
QChar neighbour(const QString& s, qsizetype i, int step) {
    for (qsizetype k = i + step; k >= 0 && k < s.size(); k += step)
        if (!s[k].isSpace()) return s[k];
    return {};
}

// Notes join their parts with " و " ("بين 6 و 9"); only a و written into a formula is the
// variable.
bool is_conjunction(const QString& s, qsizetype i) {
    if (i == 0 || i + 1 >= s.size() || !s[i - 1].isSpace() || !s[i + 1].isSpace()) return false;
    return !is_formula_sign(neighbour(s, i, -1)) && !is_formula_sign(neighbour(s, i, +1));
}

}  // namespace

const QList<QPair<QChar, QChar>>& _AR_TO_LATIN() {
    static const QList<QPair<QChar, QChar>> table{
        {u'س', u'x'}, {u'ص', u'y'}, {u'ع', u'z'}, {u'ل', u'l'}, {u'م', u'm'}, {u'ن', u'n'},
        {u'ك', u'k'}, {u'ط', u't'}, {u'و', u'w'}, {u'ق', u'q'}, {u'أ', u'a'}, {u'ب', u'b'},
    };
    return table;
}

QString _display_text(const QString& text) {
    QString out = text;
    for (const auto& [arabic, latin] : _AR_TO_LATIN()) {
        // Each letter is judged on the text as the previous letters left it.
        const QString before = out;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i] != arabic || arabic_at(before, i - 1) || arabic_at(before, i + 1))
                continue;
            if (arabic == u'و' && is_conjunction(before, i)) continue;
            out[i] = latin;
        }
    }
    return out;
}

QString _display_math(const QString& text) {
    return arabic_display::format_math(text,
                                       {.arabic_letters = false, .space_letter_products = false});
}

}  // namespace qirvano::render_engine
