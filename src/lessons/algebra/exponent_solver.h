// The laws-of-exponents lesson's solver: which of six school laws a typed expression is an
// instance of, the law applied to the pupil's own base and exponents, the simplified value,
// the step cards and the narration.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/algebra/step_cards.h"

namespace qirvano::algebra {

enum class ExponentLaw {
    Product,
    Quotient,
    Zero,
    PowerOfPower,
    PowerOfProduct,
    PowerOfQuotient,
    Other
};

struct ExponentSolution {
    ExponentLaw law = ExponentLaw::Other;
    QString rule;         // the law's Arabic name
    QString original;     // the question in display form
    QString formula;      // the law in general form; a brace group is an exponent
    QString applied;      // the law applied to the pupil's base and exponents
    QString result;       // the simplified question in display form
    QString colour;       // of the application card
    QString explanation;  // one sentence of the narration
    StepCards steps;
};

// The typed question in the form the laws are recognised in ("(س ص)²" -> "(x*y)^2").
QString normalise_exponent_question(const QString& text);
// The solution, or nothing when the text is empty, cannot be read or has no value (zero to
// the power zero).
std::optional<ExponentSolution> solve_exponent_question(const QString& text);
// Why the typed question has no solution, in the words the window shows, when a reason is
// known: a number too large or too long, Latin letters other than x y a b c d, zero to the
// power zero. Empty otherwise.
QString exponent_question_problem(const QString& text);

// Text with each brace group raised: HTML-escaped, "{…}" as "<sup>…</sup>".
QString exponent_math_html(const QString& text);

// The narration sentences: two for the zero law, three otherwise.
QStringList exponent_voice_lines(const ExponentSolution& solution);
// How the application card is read aloud (a power of a bracket spoken as one unit).
QString exponent_application_voice(const ExponentSolution& solution);

}  // namespace qirvano::algebra
