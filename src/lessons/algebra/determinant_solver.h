// The 2×2 determinant of the determinants lesson: reading the four cells, the value by the
// two diagonals, the three step cards and their narration.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "lessons/algebra/step_cards.h"
#include "math_engine/expr.h"

namespace qirvano::algebra {

// The entries stand as the determinant is read from right to left: a top right, b top left,
// c bottom right, d bottom left; the main diagonal is a–d, the other b–c.
struct DeterminantSolution {
    std::array<math::Expr, 4> entries;  // a, b, c, d, each read and simplified
    math::Expr main;                    // a·d expanded
    math::Expr other;                   // b·c expanded
    math::Expr result;                  // main − other simplified
    StepCards steps;
};

// A cell's text as the reader takes it: digits and signs in their plain forms and the
// letters أ ب ج د هـ as a b c d h. Throws ValueError on an empty cell.
QString normalise_determinant_cell(const QString& cell);
// Why a cell cannot be read, in the words the window shows, when the reason is one the pupil
// can mend: a number too large or too long, a Latin letter. Empty otherwise.
QString determinant_cell_problem(const QString& cell);
// The cell read and simplified; throws ValueError when it cannot be read, holds a
// superscript (powers are written with "^"), a Latin letter or a number it cannot hold, or
// is not a finite value.
math::Expr parse_determinant_cell(const QString& cell);
// A value as the pupil reads it, with أ ب ج د هـ.
QString determinant_display(const math::Expr& value);

// The four cell texts in the order a, b, c, d; throws ValueError when any cell fails.
DeterminantSolution solve_determinant(const QStringList& cells);

// The three narration sentences, one per card.
QStringList determinant_voice_lines(const DeterminantSolution& solution);
// A value in spoken Arabic; a value that begins negative is read "سالب", not "ناقص".
QString speak_determinant_value(const math::Expr& value);

}  // namespace qirvano::algebra
