#include "utils/math_direction.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace qirvano::math_text {

namespace {

bool is_digit(QChar c) { return c.category() == QChar::Number_DecimalDigit; }
bool is_latin(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool is_superscript(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x00B2 || u == 0x00B3 || u == 0x00B9 || (u >= 0x2070 && u <= 0x207F);
}
bool is_subscript(QChar c) { return c.unicode() >= 0x2080 && c.unicode() <= 0x208E; }
bool is_arabic_letter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0620 && u <= 0x064A) || (u >= 0x066E && u <= 0x06D3) || u == 0x06D5 ||
           (u >= 0x06FA && u <= 0x06FC);
}
// Marks and the tatweel belong to the letter they follow.
bool is_arabic_mark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640;
}
bool is_isolate_open(QChar c) { return c == QChar(LRI) || c == QChar(RLI) || c == QChar(FSI); }

bool is_math_symbol(QChar c) {
    static const QString symbols =
        QStringLiteral(" \u00A0+-\u2212×÷·*/\u2044=<>≤≥≠≈±^()[]{}|.,'!%°√∛π∞∫θ′″∈∪∩∅ℝ→");
    return symbols.contains(c);
}
bool is_math_char(QChar c) {
    return is_digit(c) || is_latin(c) || is_superscript(c) || is_subscript(c) || is_math_symbol(c);
}

bool opens_operand(QChar c) {
    return is_digit(c) || is_latin(c) || c == u'(' || c == u'[' || c == u'{' || c == u'|' ||
           c == u'√' || c == u'∛' || c == u'π' || c == u'∞' || c == u'∫' || c == u'θ' ||
           is_superscript(c);
}
bool closes_operand(QChar c) {
    return is_digit(c) || is_latin(c) || c == u')' || c == u']' || c == u'}' || c == u'|' ||
           is_superscript(c) || is_subscript(c) || c == u'°' || c == u'%' || c == u'!' ||
           c == u'′' || c == u'″' || c == u'\'' || c == u'π' || c == u'∞' || c == u'θ';
}
bool is_sign(QChar c) { return c == u'-' || c == QChar(0x2212) || c == u'+' || c == u'±'; }

// Arabic words that stand in mathematics as letters do: the function names.
bool is_function_name(const QString& word) {
    static const QSet<QString> names = {u"جا"_qs,  u"جتا"_qs, u"ظا"_qs, u"ظتا"_qs,
                                        u"قا"_qs,  u"قتا"_qs, u"لو"_qs, u"لط"_qs,
                                        u"جذر"_qs, u"هـ"_qs,  u"نها"_qs};
    return names.contains(word);
}

struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The length of an operand (number, radical, superscript fraction) starting at i, or 0.
qsizetype operand_length(const QString& t, qsizetype i, qsizetype end) {
    qsizetype j = i;
    if (j >= end) return 0;
    if (t[j] == u'√' || t[j] == u'∛') {
        ++j;
        if (j < end && t[j] == u'(') {
            int depth = 0;
            for (; j < end; ++j) {
                if (t[j] == u'(') ++depth;
                if (t[j] == u')' && --depth == 0) break;
            }
            if (j >= end) return 0;
            ++j;
        } else {
            const qsizetype n = operand_length(t, j, end);
            if (n == 0) return 0;
            j += n;
            return j - i;
        }
    } else if (is_digit(t[j])) {
        while (j < end && is_digit(t[j])) ++j;
        while (j + 1 < end && (t[j] == u'.' || t[j] == QChar(0x066B)) && is_digit(t[j + 1])) {
            ++j;
            while (j < end && is_digit(t[j])) ++j;
        }
        if (j < end && t[j] == u'π') ++j;
    } else if (t[j] == u'π' || t[j] == u'∞') {
        ++j;
    } else if (is_superscript(t[j])) {
        // "¹⁹⁄₁₂": a fraction written with superscript and subscript digits.
        const bool signed_power = t[j] == QChar(0x207B) || t[j] == QChar(0x207A);
        while (j < end && is_superscript(t[j])) ++j;
        if (j < end && (t[j] == QChar(0x2044) || t[j] == u'/') && j + 1 < end &&
            is_subscript(t[j + 1])) {
            ++j;
            while (j < end && is_subscript(t[j])) ++j;
            return j - i;
        }
        // A signed power standing after a name ("جتا⁻¹", "س⁻²"): its sign before its digits.
        if (signed_power && j - i > 1) return j - i;
        return 0;
    } else {
        return 0;
    }
    while (j < end && is_superscript(t[j])) ++j;
    while (j < end && (t[j] == u'°' || t[j] == u'%' || t[j] == u'!' || t[j] == u'′')) ++j;
    return j - i;
}

// A sign at i reads as the sign of the number after it, not as an operation.
bool unary_sign_at(const QString& t, qsizetype i, qsizetype begin) {
    qsizetype k = i - 1;
    bool spaced = false;
    while (k >= begin && t[k].isSpace()) {
        --k;
        spaced = true;
    }
    if (k < begin) return true;
    const QChar before = t[k];
    if (is_arabic_letter(before) || is_arabic_mark(before)) return spaced;
    return !closes_operand(before);
}

QList<Span> number_spans(const QString& t, qsizetype begin, qsizetype end) {
    QList<Span> spans;
    qsizetype i = begin;
    while (i < end) {
        if (is_isolate_open(t[i])) {
            // Already a unit of its own: leave it whole.
            int depth = 0;
            for (; i < end; ++i) {
                if (is_isolate_open(t[i])) ++depth;
                if (t[i] == QChar(PDI) && --depth == 0) break;
            }
            ++i;
            continue;
        }
        qsizetype start = i;
        qsizetype j = i;
        if (is_sign(t[j]) && unary_sign_at(t, j, begin)) ++j;
        // Digits glued to a name ("x2") are part of the name.
        if (j == i && j > begin && (is_latin(t[j - 1]) || is_digit(t[j - 1]))) {
            ++i;
            continue;
        }
        qsizetype n = operand_length(t, j, end);
        if (n == 0) {
            ++i;
            continue;
        }
        j += n;
        if (j + 1 < end && (t[j] == u'/' || t[j] == QChar(0x2044))) {
            qsizetype k = j + 1;
            if (is_sign(t[k])) ++k;
            const qsizetype m = operand_length(t, k, end);
            if (m > 0) j = k + m;
        }
        spans.append({start, j});
        i = j;
    }
    return spans;
}

// Runs of mathematics, each with whether it is written with Arabic letters.
struct Run {
    qsizetype start = 0;
    qsizetype end = 0;
    bool arabic = false;
};

QList<Run> math_runs(const QString& t) {
    QList<Run> runs;
    qsizetype i = 0;
    const qsizetype n = t.size();
    Run current{-1, -1, false};
    auto close = [&](qsizetype at) {
        if (current.start >= 0) {
            current.end = at;
            runs.append(current);
        }
        current = {-1, -1, false};
    };
    while (i < n) {
        const QChar c = t[i];
        if (is_isolate_open(c)) {
            close(i);
            int depth = 0;
            for (; i < n; ++i) {
                if (is_isolate_open(t[i])) ++depth;
                if (t[i] == QChar(PDI) && --depth == 0) break;
            }
            ++i;
            continue;
        }
        if (is_arabic_letter(c)) {
            qsizetype j = i;
            int letters = 0;
            QString word;
            while (j < n && (is_arabic_letter(t[j]) || is_arabic_mark(t[j]))) {
                if (is_arabic_letter(t[j])) ++letters;
                if (t[j] != QChar(0x0640) || !word.isEmpty()) word += t[j];
                ++j;
            }
            const bool math_letter = letters == 1 || is_function_name(word);
            if (math_letter) {
                if (current.start < 0) current.start = i;
                current.arabic = true;
            } else {
                close(i);
            }
            i = j;
            continue;
        }
        if (is_math_char(c)) {
            if (current.start < 0) current.start = i;
            ++i;
            continue;
        }
        close(i);
        ++i;
    }
    close(n);
    return runs;
}

bool is_opener(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
bool is_closer(QChar c) { return c == u')' || c == u']' || c == u'}'; }

// Whether the bracket at `at` (inside s..e) has its partner inside s..e.
bool bracket_paired(const QString& t, qsizetype s, qsizetype e, qsizetype at) {
    QList<qsizetype> open;
    for (qsizetype i = s; i < e; ++i) {
        if (is_opener(t[i])) {
            open.append(i);
        } else if (is_closer(t[i])) {
            if (open.isEmpty()) {
                if (i == at) return false;
                continue;
            }
            const qsizetype partner = open.takeLast();
            if (i == at || partner == at) return true;
        }
    }
    return false;  // an opener still open at the end
}

// The pure run trimmed to what opens and closes an operand; empty when nothing does. A
// bracket whose partner lies outside the run belongs to the sentence ("أ(3، -4)" is split by
// the Arabic comma), and so does an odd bar ("الميل = 2 | الجزء"): neither goes into the unit.
Span trimmed_run(const QString& t, const Run& run) {
    qsizetype s = run.start;
    qsizetype e = run.end;
    auto trim_front = [&] {
        while (s < e) {
            const QChar c = t[s];
            if (opens_operand(c)) break;
            if (is_sign(c) && s + 1 < e && opens_operand(t[s + 1])) break;
            if (c == u'.' && s + 1 < e && is_digit(t[s + 1])) break;
            ++s;
        }
    };
    auto trim_back = [&] {
        while (e > s && !closes_operand(t[e - 1])) --e;
    };
    trim_front();
    trim_back();
    for (bool changed = true; changed && e > s;) {
        changed = false;
        if (is_closer(t[e - 1]) && !bracket_paired(t, s, e, e - 1)) {
            --e;
            trim_back();
            changed = true;
        } else if (is_opener(t[s]) && !bracket_paired(t, s, e, s)) {
            ++s;
            trim_front();
            changed = true;
        } else if (QStringView(t).mid(s, e - s).count(u'|') % 2 == 1) {
            if (t[e - 1] == u'|') {
                --e;
                trim_back();
                changed = true;
            } else if (t[s] == u'|') {
                ++s;
                trim_front();
                changed = true;
            }
        }
    }
    if (e <= s) return {0, 0};
    return {s, e};
}

// Where isolates go in t: the spans to wrap, in text order.
QList<Span> isolate_spans(const QString& t) {
    QList<Span> spans;
    for (const Run& run : math_runs(t)) {
        if (run.arabic) {
            spans.append(number_spans(t, run.start, run.end));
            continue;
        }
        const Span s = trimmed_run(t, run);
        if (s.end > s.start) spans.append(s);
    }
    return spans;
}

// Inside a left-to-right unit an Arabic letter and the power written after it would still be
// drawn right to left, the power before the letter ("1/√(1 - ²س)"); a left-to-right mark
// between them keeps the power after its letter.
bool letter_before_power(const QString& t, qsizetype i, qsizetype next) {
    return (is_arabic_letter(t[i]) || is_arabic_mark(t[i])) && next < t.size() &&
           is_superscript(t[next]);
}

QString wrap(const QString& t, const QList<Span>& spans) {
    if (spans.isEmpty()) return t;
    QString out;
    out.reserve(t.size() + spans.size() * 2);
    qsizetype last = 0;
    for (const Span& s : spans) {
        out += QStringView(t).mid(last, s.start - last);
        out += QChar(LRI);
        for (qsizetype i = s.start; i < s.end; ++i) {
            out += t[i];
            if (i + 1 < s.end && letter_before_power(t, i, i + 1)) out += QChar(LRM);
        }
        out += QChar(PDI);
        last = s.end;
    }
    out += QStringView(t).mid(last);
    return out;
}

}  // namespace

QString isolated(const QString& text) {
    if (text.isEmpty()) return text;
    return QChar(LRI) + text + QChar(PDI);
}

QString isolated_numbers(const QString& text) {
    return wrap(text, number_spans(text, 0, text.size()));
}

QString isolated_math(const QString& text) { return wrap(text, isolate_spans(text)); }

QString isolated_math_html(const QString& html) {
    // The drawn text, with where each of its characters stands in the HTML.
    QString plain;
    QList<qsizetype> from;  // plain index -> html index of the character
    QList<qsizetype> to;    // plain index -> html index just after the character
    static const QStringList block_tags = {u"p"_qs,  u"br"_qs, u"div"_qs, u"tr"_qs, u"td"_qs,
                                           u"th"_qs, u"li"_qs, u"ul"_qs,  u"ol"_qs, u"table"_qs,
                                           u"h1"_qs, u"h2"_qs, u"h3"_qs,  u"h4"_qs, u"hr"_qs};
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            if (close < 0) break;
            QString name = html.mid(i + 1, close - i - 1).trimmed();
            if (name.startsWith(u'/')) name.remove(0, 1);
            name = name.section(u' ', 0, 0).remove(u'/').toLower();
            if (block_tags.contains(name)) {
                // A line break in the drawn text: no run crosses it.
                plain += u'\n';
                from.append(i);
                to.append(i);
            }
            i = close + 1;
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i);
            if (semi > i && semi - i <= 10) {
                const QString entity = html.mid(i, semi - i + 1);
                QChar meaning = QChar(0xFFFC);  // an object: ends a run
                if (entity == u"&lt;"_qs)
                    meaning = u'<';
                else if (entity == u"&gt;"_qs)
                    meaning = u'>';
                else if (entity == u"&nbsp;"_qs)
                    meaning = u' ';
                else if (entity == u"&minus;"_qs)
                    meaning = QChar(0x2212);
                plain += meaning;
                from.append(i);
                to.append(semi + 1);
                i = semi + 1;
                continue;
            }
        }
        plain += c;
        from.append(i);
        to.append(i + 1);
        ++i;
    }
    const QList<Span> spans = isolate_spans(plain);
    if (spans.isEmpty()) return html;
    QString out;
    out.reserve(html.size() + spans.size() * 2);
    qsizetype last = 0;
    for (const Span& s : spans) {
        const qsizetype open_at = from[s.start];
        const qsizetype close_at = to[s.end - 1];
        out += QStringView(html).mid(last, open_at - last);
        out += QChar(LRI);
        qsizetype copied = open_at;
        for (qsizetype p = s.start; p + 1 < s.end; ++p) {
            // A power in <sup> digits stands after its letter the same way.
            const bool power = letter_before_power(plain, p, p + 1) ||
                               ((is_arabic_letter(plain[p]) || is_arabic_mark(plain[p])) &&
                                is_digit(plain[p + 1]) && from[p + 1] > to[p]);
            if (!power) continue;
            out += QStringView(html).mid(copied, to[p] - copied);
            out += QChar(LRM);
            copied = to[p];
        }
        out += QStringView(html).mid(copied, close_at - copied);
        out += QChar(PDI);
        last = close_at;
    }
    out += QStringView(html).mid(last);
    return out;
}

QString without_isolates(QString text) {
    text.remove(QChar(LRI)).remove(QChar(RLI)).remove(QChar(FSI)).remove(QChar(PDI));
    text.remove(QChar(LRM));
    return text;
}

}  // namespace qirvano::math_text
