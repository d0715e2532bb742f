// What the pupil reads on screen, made from the solver's records when they are shown: the
// display notation with the page's own tidying (whole numbers, no list brackets, the Arabic
// comma, Arabic names of functions, problem types and statistics), never letter-by-letter
// Arabic for an English word. The records themselves keep the plain printed form.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::screen_text {

// Internal mathematics or a sentence that quotes it, as the pupil reads it: implicit products
// ("4*(x + 2)" -> "4(س + 2)"), superscripts, √, π, ∞, whole numbers without ".0", floats
// without trailing zeros, no list brackets, Arabic letters for single-letter variables and
// Arabic names for functions (sin -> جا). With arabic set, values are separated by "،".
QString shown(const QString& text, bool arabic = true);

// A definite integral's sign with numeric limits as shown() writes it in one line, the limits
// in small figures ("∫₀³", "∫₋₁²", "∫₀.₅¹.⁵"): where it stands (UTF-16 units) and its limits
// in Western figures, for a surface that draws them stacked as the video does.
struct ShownLimits {
    qsizetype start = 0;
    qsizetype length = 0;
    QString lower;
    QString upper;
};
QList<ShownLimits> shown_limits_in(const QString& text);
// The one-line form of a sign's limits: "0", "3" -> "₀³".
QString limits_in_small_figures(const QString& lower, const QString& upper);

// The final answer of a solution of the given type: statistics keys get their Arabic names
// ("mean = 4.0" -> "الوسط الحسابي = 4") in an Arabic problem; then shown().
QString shown_answer(const QString& answer, const QString& problem_type, bool arabic = true);

// The verification row: one tick or cross in front (the text's own when it has one).
QString shown_verification(const QString& verification, bool passed, bool arabic = true);

// The name of a problem type in the page's language ("algebra" -> "جبر").
QString type_name(const QString& problem_type, bool english = false);

// An error as the pupil reads it: a parse failure quotes the pupil's own text, not the
// reader's internal form.
QString shown_error(const QString& message, const QString& typed_text);

// A mixed Arabic and Latin label that keeps its order in a right-to-left widget: a
// right-to-left mark (U+200F) first, and each Latin run between U+202A and U+202C.
QString bidi_ordered(const QString& text);

}  // namespace qirvano::screen_text
