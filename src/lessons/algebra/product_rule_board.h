// The painted board of the product-rule lesson: one role card per stage (أ, ب, their
// derivatives, the rule, the result; or the function, the chain rule and the result), each
// in the colour its role keeps across the lesson.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace qirvano::algebra {

struct DerivativeSolution;

class ProductRuleBoard : public QWidget {
    Q_OBJECT
public:
    // One role card: its name, its value in display form and its colour.
    struct RoleCard {
        QString name;
        QString value;
        QString colour;
    };

    explicit ProductRuleBoard(QWidget* parent = nullptr);

    // Shows the solution at stage 0, or the prompt without one.
    void set_solution(const DerivativeSolution* solution);
    void reveal(int stage);

    int stage() const { return _stage; }
    bool has_solution() const { return _has_solution; }
    const QList<RoleCard>& role_cards() const { return _cards; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RoleCard> _cards;
    bool _has_solution = false;
    int _stage = 0;
};

}  // namespace qirvano::algebra
