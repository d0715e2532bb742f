// Test helpers of the algebra lessons' solvers: a reader of highlight marks that finds what
// the board would colour in a step's displayed note, written from the highlight grammar alone.
#pragma once

#include <QStringList>

#include "core/text_helpers.h"
#include "models/records.h"
#include "utils/arabic_display.h"

namespace qirvano::testing {

// "start:text" of what one mark selects in the displayed note, or "-" when it selects nothing.
inline QString select(const QString& mark, const QString& note) {
    const QString shown = arabic_display::to_arabic_math(note);
    const qsizetype length = text::cp_length(shown);
    if (mark.startsWith(QStringLiteral("#span@"))) {
        const QStringList f = mark.split(u'@');
        bool ok1 = false, ok2 = false;
        const qsizetype start = f.value(1).toLongLong(&ok1);
        const qsizetype size = f.value(2).toLongLong(&ok2);
        if (f.size() != 4 || !ok1 || !ok2 || start < 0 || start >= length || size <= 0) return "-";
        return QString::number(start) + u':' + text::cp_mid(shown, start, size);
    }
    const QStringList f = mark.split(u'@');
    if (f.size() < 2) return "-";
    const bool grouped = f.size() >= 3;
    const QString term = f.mid(0, f.size() - (grouped ? 2 : 1)).join(u'@');
    bool ok = false;
    const int occurrence = f[f.size() - (grouped ? 2 : 1)].toInt(&ok);
    if (!ok) return "-";
    auto nth = [&](const QString& wanted) -> qsizetype {
        qsizetype at = shown.indexOf(wanted);
        for (int k = 0; k < occurrence && at >= 0; ++k) at = shown.indexOf(wanted, at + 1);
        return at;
    };
    QString wanted = arabic_display::to_arabic_math(term);
    qsizetype at = nth(wanted);
    if (at < 0 && wanted.size() > 1 && (wanted[0] == u'-' || wanted[0] == u'+') &&
        wanted[1] != u' ') {
        wanted.insert(1, u' ');
        at = nth(wanted);
    }
    if (at < 0) return "-";
    return QString::number(text::utf16_to_cp_index(shown, at)) + u':' + wanted;
}

// What every mark of a step selects, in mark order.
inline QStringList selections(const SolutionStep& step) {
    QStringList out;
    for (const QString& mark : step.highlight) out << select(mark, step.note);
    return out;
}

}  // namespace qirvano::testing
