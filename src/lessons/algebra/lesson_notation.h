// Notation pieces the algebra lessons share: superscript exponents both ways, and the
// display form that the determinants and exponents lessons give the engine's printed values.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qirvano::algebra {

// Latin letters of the engine and the Arabic letters the pupil sees, in one lesson's order.
using LetterTable = QList<QPair<QChar, QString>>;

// Digits as superscript digits, "-" as "⁻" and "+" as "⁺"; anything else unchanged.
QString to_superscripts(const QString& text);
// Superscript digits, "⁻" and "⁺" as their ordinary forms; anything else unchanged.
QString from_superscripts(const QString& text);
bool is_superscript_digit(QChar c);
// True when the text holds a superscript digit, "⁻" or "⁺".
bool has_superscript(const QString& text);

// "^" followed by an optional "-" and digits, written as those superscripts ("x^-2" -> "x⁻²");
// a bracketed negative exponent likewise ("x^(-2)" -> "x⁻²").
QString raise_caret_exponents(const QString& text);

// The engine's printed value ("2*a**2 - b/3") as the pupil reads it ("2أ² − ب ÷ 3"): powers
// raised, " × " and " ÷ " for products and quotients, a coefficient joined to its letter,
// each table letter that stands alone in Arabic, roots with the sign "√" ("sqrt(3)" -> "√3"),
// the minus sign U+2212, single blanks.
QString printed_to_display(const QString& printed, const LetterTable& letters);

// Every Latin letter of the table that has no Latin letter directly before or after it,
// written as its Arabic letter.
QString arabic_letters(const QString& text, const LetterTable& letters);

// Typed digits and signs in their plain forms: pasted direction marks and joiners removed,
// digits of any script Western, the Arabic decimal separator as ".", blanks at the ends
// trimmed, "×" and "·" as "*", "÷" as "/" and
// U+2212 as "-".
QString plain_typed_signs(const QString& text);

// The most digits a number typed into an algebra lesson may hold.
inline constexpr int MAX_TYPED_DIGITS = 15;

// Why a typed text cannot be read, in the words the window shows, or empty when nothing
// stands in the way: a number in exponent form too large to hold ("1e999"), a number longer
// than MAX_TYPED_DIGITS, or Latin letters other than the lesson's names (a name may be a
// word such as "sqrt", or a run of one-letter names such as "xy"), for which the window's
// own foreign_letters message is given.
QString typed_text_problem(const QString& text, const QStringList& latin_names,
                           const QString& foreign_letters);

// A number typed in exponent form ("2e3", "1.5E-2") written out as a plain decimal, so that
// no reader takes its "e" for a letter; the text unchanged when it holds none (call
// typed_text_problem first for one too large).
QString expanded_numbers(const QString& plain);

// The display form read back for the narration helper: U+2212 as "-".
QString ascii_minus(const QString& text);

}  // namespace qirvano::algebra
