// The fraction calculator's engine: a row of fractions and single terms with an operator
// between neighbours, explained step by step with one narration sentence per step and the
// simplified result, or an equation ("=" among the operators) checked or solved for its
// first letter. A plain function without widgets or stored state.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qirvano::algebra {

// The operator symbols, in the order the entry cycles through them (ASCII minus).
inline const QStringList FRACTION_OP_SYMS = {QStringLiteral("+"), QStringLiteral("-"),
                                             QStringLiteral("×"), QStringLiteral("÷"),
                                             QStringLiteral("=")};

inline constexpr const char* NUM_COLOR = "#4FC3F7";
inline constexpr const char* DEN_COLOR = "#B39DDB";
inline constexpr const char* BAR_COLOR = "#FFD54F";
inline constexpr const char* OP_COLOR = "#FF8A65";
inline constexpr const char* RESULT_COLOR = "#69F0AE";

// One term as typed; an empty denominator marks a single term (no fraction bar).
struct FractionTerm {
    QString numerator;
    QString denominator;
};

struct FractionStep {
    int phase = 1;        // the stage of the explanation, 1 to 6
    QString explanation;  // an HTML fragment shown right to left
    QString voice;        // the plain Arabic narration sentence
};

struct FractionResult {
    QList<FractionStep> steps;  // on failure, the steps made before it
    // Expression route: numerator and denominator displays (the second empty for a whole
    // value). Equation route: the result line and an empty text. Both empty on failure.
    QString first;
    QString second;
    QString error;  // empty on success, else one of the engine's Arabic messages
    bool ok() const { return error.isEmpty(); }
};

// Missing operators at the end are "+".
FractionResult compute_fraction(const QList<FractionTerm>& terms, const QStringList& ops);

// One typed text made ready for reading: direction marks and joiners removed, digits of any
// script Western, U+2212 as "-", the Arabic comma as ",", numbers in exponent form written
// out, trimmed.
QString normalise_fraction_text(const QString& text);

// A numerator over a denominator as coloured superscript, slash and subscript mark-up.
QString fraction_html(const QString& numerator, const QString& denominator);

}  // namespace qirvano::algebra
