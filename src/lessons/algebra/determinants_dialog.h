// The 2×2 determinants lesson window: four cells read from right to left, the board that
// lights the two diagonals, three step cards with narration, and a drawing pad for practice.
#pragma once

#include <QList>
#include <QStringList>
#include <array>
#include <optional>

#include "lessons/algebra/determinant_solver.h"
#include "lessons/algebra/step_card_lesson.h"

class QLineEdit;
class QPushButton;

namespace qirvano::algebra {

class DeterminantBoard;
class DrawPad;

class DeterminantsDialog : public StepCardLesson {
    Q_OBJECT
public:
    // The example buttons' entries a, b, c, d, in button order.
    static const QList<QPair<QString, QStringList>>& examples();

    explicit DeterminantsDialog(QWidget* parent);

    // Fills the four cells and solves.
    void _load_example(const QStringList& entries);
    void _solve() override;

    // The cells in the order a, b, c, d; the board; the pad; for tests.
    QLineEdit* cell(int index) const { return _cells[static_cast<size_t>(index)]; }
    DeterminantBoard* board() const { return _board; }
    DrawPad* pad() const { return _pad; }
    QList<QPushButton*> example_buttons() const { return _example_buttons; }
    const std::optional<DeterminantSolution>& solution() const { return _solution; }

protected:
    void _build_ui() override;
    bool _has_solution() const override { return _solution.has_value(); }
    StepCards _cards() const override;
    QStringList _voice_lines() const override;
    void _board_show_solution() override;
    void _board_reveal(int card) override;

private:
    std::array<QLineEdit*, 4> _cells{};
    DeterminantBoard* _board = nullptr;
    DrawPad* _pad = nullptr;
    QList<QPushButton*> _example_buttons;
    std::optional<DeterminantSolution> _solution;
};

}  // namespace qirvano::algebra
