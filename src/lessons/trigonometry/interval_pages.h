// The native pages of the value-in-an-interval practice, as rows a page builder lays out:
// fraction rows of real stacked widgets (rich text would break a fraction out of its row).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "lessons/trigonometry/interval_practice.h"

namespace qirvano::trig {

inline constexpr const char* PAGE_TEXT = "#DCE7F7";
inline constexpr const char* PAGE_GREEN = "#69F0AE";

// One part of a formula row: a fraction (numerator over denominator), a math text, or the
// large equals sign between two fractions.
struct FormulaPart {
    enum class Kind { fraction, math, big_equals };
    Kind kind = Kind::math;
    QString text;  // math text or "="
    QString numerator;
    QString denominator;
    QString colour = QString::fromLatin1(PAGE_TEXT);
};

struct PageRow {
    enum class Kind {
        title,       // centred, accent, 18 px, weight 900
        question,    // centred, amber on dark blue, 16 px, weight 800
        step,        // right-aligned numbered step
        formula,     // a left-to-right row of parts
        note,        // centred, 15 px, weight 700
        result,      // centred, 18 px, weight 900
        final_text,  // word-wrapped, centred, 15 px, line height 1.5; one entry per line
    };
    Kind kind = Kind::step;
    QStringList lines;
    QList<FormulaPart> parts;
};

FormulaPart fraction_part(const QString& numerator, const QString& denominator,
                          const QString& colour = QString::fromLatin1(PAGE_TEXT));
FormulaPart math_part(const QString& text, const QString& colour = QString::fromLatin1(PAGE_TEXT));

// The rows of the page the solved example shows (tangent or other page); empty for an
// equation written as rich text.
QList<PageRow> interval_native_rows(const IntervalSolved& s);

}  // namespace qirvano::trig
