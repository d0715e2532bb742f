#include "render_engine/display_text.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "render_engine/text_shape.h"
#include "utils/arabic_display.h"
#include "utils/math_text.h"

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

// Arabic-Indic and Eastern Arabic-Indic digits as Western digits; "٫" as the decimal point
// between digits.
QString western_digits(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
            out[i] = QChar(u'0' + out[i].digitValue());
    }
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == QChar(0x066B) && out[i - 1].isDigit() && out[i + 1].isDigit()) out[i] = u'.';
    return out;
}

// "جـ", the way Arabic textbooks write the variable c, is one letter.
QString c_letters(const QString& text) {
    static const QRegularExpression jeem(QStringLiteral("\\x{062C}\\x{0640}+"));
    QString out = text;
    out.replace(jeem, QStringLiteral("c"));
    return out;
}

QString latin_variables(const QString& text) {
    QString out = c_letters(text);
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

// "∫_{1}^{2}" (or "integrate" written that way) as the sign with its limits marked, so that
// the shaper stacks them below and above it.
QString integral_limits(const QString& text) {
    static const QRegularExpression limits(
        QStringLiteral("(∫|integrate)\\s*_\\{([^{}]*)\\}\\s*\\^\\{([^{}]*)\\}"));
    return text::replace_matches(text, limits, [](const QRegularExpressionMatch& m) {
        return u'∫' + LOWER_LIMIT + m.captured(2).trimmed() + UPPER_LIMIT +
               m.captured(3).trimmed() + LIMITS_END;
    });
}

// What every drawn text goes through before its own kind's rules.
QString one_notation(const QString& text) {
    return integral_limits(math_text::shown_numbers_in(latin_variables(western_digits(text))));
}

}  // namespace

const QList<QPair<QChar, QChar>>& _AR_TO_LATIN() {
    static const QList<QPair<QChar, QChar>> table{
        {u'س', u'x'}, {u'ص', u'y'}, {u'ع', u'z'}, {u'ل', u'l'}, {u'م', u'm'}, {u'ن', u'n'},
        {u'ك', u'k'}, {u'ط', u't'}, {u'و', u'w'}, {u'ق', u'q'}, {u'أ', u'a'}, {u'ب', u'b'},
    };
    return table;
}

QString _display_math(const QString& text) {
    return arabic_display::format_math(one_notation(text),
                                       {.arabic_letters = false, .space_letter_products = false});
}

// Titles and notes are written in the one notation of the board's equations.
QString _display_text(const QString& text) { return _display_math(text); }

bool reads_right_to_left(const QString& shown) {
    for (QChar c : shown)
        if (c.script() == QChar::Script_Arabic && c.isLetter()) return true;
    return false;
}

}  // namespace qirvano::render_engine
