// The laws-of-exponents lesson window: one typed expression, the law it is an instance of
// shown in the question header, and the law, its application and the result as step cards.
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "lessons/algebra/exponent_solver.h"
#include "lessons/algebra/step_card_lesson.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qirvano::algebra {

class ExponentsDialog : public StepCardLesson {
    Q_OBJECT
public:
    static const QStringList& examples();

    explicit ExponentsDialog(QWidget* parent);

    // Puts an example into the input line and solves it.
    void _choose(const QString& example);
    void _solve() override;

    QLineEdit* input() const { return _input; }
    QLabel* header() const { return _header; }
    QLabel* laws_banner() const { return _banner; }
    QList<QPushButton*> example_buttons() const { return _example_buttons; }
    const std::optional<ExponentSolution>& solution() const { return _solution; }

protected:
    void _build_ui() override;
    bool _has_solution() const override { return _solution.has_value(); }
    StepCards _cards() const override;
    QStringList _voice_lines() const override;
    QString _card_body(int index) const override;

private:
    QLineEdit* _input = nullptr;
    QLabel* _header = nullptr;
    QLabel* _banner = nullptr;
    QList<QPushButton*> _example_buttons;
    std::optional<ExponentSolution> _solution;
};

}  // namespace qirvano::algebra
