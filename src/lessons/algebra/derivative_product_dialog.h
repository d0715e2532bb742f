// The product-rule lesson window: a typed function of س, its factors أ and ب named and
// differentiated, the rule applied and simplified, on role-coloured cards and a board.
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "lessons/algebra/product_rule_solver.h"
#include "lessons/algebra/step_card_lesson.h"

class QLineEdit;
class QPushButton;

namespace qirvano::algebra {

class DerivativeExponentButton;
class ProductRuleBoard;

class DerivativeProductDialog : public StepCardLesson {
    Q_OBJECT
public:
    static const QStringList& examples();

    explicit DerivativeProductDialog(QWidget* parent);

    // Inserts an exponent at the input's caret, replacing a selection.
    void _insert_exponent(const QString& symbol);
    void _solve() override;

    QLineEdit* input() const { return _input; }
    ProductRuleBoard* board() const { return _board; }
    QList<DerivativeExponentButton*> exponent_buttons() const { return _exponent_buttons; }
    QList<QPushButton*> example_buttons() const { return _example_buttons; }
    const std::optional<DerivativeSolution>& solution() const { return _solution; }

protected:
    void _build_ui() override;
    bool _has_solution() const override { return _solution.has_value(); }
    // Once the line holds another function (an example button, typing), the voice and replay
    // buttons solve that one instead of telling the last.
    bool _solution_is_stale() const override;
    StepCards _cards() const override;
    QStringList _voice_lines() const override;
    QString _card_body(int index) const override;
    void _board_show_solution() override;
    void _board_reveal(int card) override;

private:
    QLineEdit* _input = nullptr;
    ProductRuleBoard* _board = nullptr;
    QList<DerivativeExponentButton*> _exponent_buttons;
    QList<QPushButton*> _example_buttons;
    std::optional<DerivativeSolution> _solution;
    QString _solved_text;  // the input line's text the solution was read from
};

}  // namespace qirvano::algebra
