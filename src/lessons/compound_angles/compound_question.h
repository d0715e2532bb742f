// The compound angles question: the reader of "جا(30+45)" and its kin, the exact value of the
// ratio of the sum or difference from the maths layer, and the texts of the three-step
// explanation and its narration.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/trig_common/compound_angle_board.h"
#include "math_engine/expr.h"

namespace qirvano::compound_angles {

// A read question: the ratio ("sin", "cos", "tan"), the two angles as typed (Western digits)
// and as reals, and the sign "+" or "-".
struct CompoundQuestion {
    QString func;
    double a = 0.0;
    double b = 0.0;
    QString sign;
    QString a_text;
    QString b_text;
};

// The question, or nothing when the text is no question of the accepted form (a ratio word,
// then a number, + or -, a number; brackets, blanks, "درجة" and "°" optional).
std::optional<CompoundQuestion> _parse_question(const QString& text);

// The solved question: what the explanation, the board and the narration show.
struct SolvedQuestion {
    CompoundQuestion question;
    math::Expr result;             // the exact value of the ratio of a ± b
    QString formula;               // the rule in letters
    QString formula_html;
    QString substitution;          // sine and cosine: the rule with the values put in
    QString substitution_html;
    QString result_text;           // linear notation
    QString result_html;           // with inline fractions
    bool uses_decimal = false;     // a four-place approximation
    double angle = 0.0;            // a + b or a − b
    QString name;                  // "جا", "جتا" or "ظا"

    trig::CompoundBoardRecord board_record() const;
};

// Solves the question through the maths layer; throws ValueError when a computation fails.
SolvedQuestion _solve(const CompoundQuestion& question);

// The angle text of the explanation and the board title: "30 + 45", "45 - 30".
QString angle_text(const CompoundQuestion& question);

// The four narration sentences of a solved question.
QStringList voice_lines(const SolvedQuestion& solved);

// The symbol of a ratio key: sine "جا", cosine "جتا", tangent "ظا".
QString ar_name(const QString& func);

}  // namespace qirvano::compound_angles
