#include "ui/problem_input.h"

#include <QStringList>

#include "utils/arabic_display.h"
#include "utils/math_text.h"

namespace qirvano {

namespace {

bool is_arabic_letter(char32_t c) { return c >= 0x0621 && c <= 0x064A; }
bool is_arabic_mark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

}  // namespace

QString respace_problem_text(const QString& typed, bool gcf_lesson) {
    // Pasted direction marks go first, as the solver drops them: what stays in the box is
    // what will be read.
    const QString input = math_text::clean_input(typed);
    const QString text = gcf_lesson ? arabic_display::space_gcf_variables(input) : input;
    const QList<uint> cps = text.toUcs4();
    const qsizetype n = cps.size();

    QStringList pieces;
    QList<uint> plain;  // the pending stretch that space_out_math handles
    auto flush_plain = [&] {
        if (plain.isEmpty()) return;
        const QString spaced = arabic_display::space_out_math(
            QString::fromUcs4(reinterpret_cast<const char32_t*>(plain.constData()), plain.size()));
        if (!spaced.isEmpty()) pieces.append(spaced);
        plain.clear();
    };

    qsizetype i = 0;
    while (i < n) {
        const char32_t c = cps[i];
        if (c == U'-' && i + 1 < n && cps[i + 1] == U'>') {
            flush_plain();
            pieces.append(QStringLiteral("->"));
            i += 2;
            continue;
        }
        if (is_arabic_letter(c) || is_arabic_mark(c)) {
            qsizetype j = i;
            int letters = 0;
            bool marked = false;
            while (j < n) {
                if (is_arabic_letter(cps[j])) {
                    ++letters;
                } else if (is_arabic_mark(cps[j])) {
                    marked = true;
                } else if (cps[j] == U'.' && (j + 1 == n || is_arabic_letter(cps[j + 1]))) {
                    // A dotted abbreviation ("ق.م.أ") is one word, also while it is typed.
                    marked = true;
                } else {
                    break;
                }
                ++j;
            }
            if (letters >= 2 || (letters == 1 && marked)) {
                flush_plain();
                pieces.append(QString::fromUcs4(
                    reinterpret_cast<const char32_t*>(cps.constData() + i), j - i));
            } else {
                for (qsizetype k = i; k < j; ++k) plain.append(cps[k]);
            }
            i = j;
            continue;
        }
        plain.append(c);
        ++i;
    }
    flush_plain();
    QString out = pieces.join(u' ');
    // A blank the pupil has just typed after a word stays: dropping it would glue the next
    // word to this one. Solve trims it.
    if (!out.isEmpty() && n > 0 && QChar::isSpace(cps[n - 1])) out += u' ';
    return out;
}

}  // namespace qirvano
