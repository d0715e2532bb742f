// The numbered step cards the step-card lessons append to their panel: the record each
// lesson's solver returns, and the card's mark-up.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::algebra {

// One step of a solution: a short Arabic title, the body (an equation or a sentence, made
// into mark-up by the lesson) and the colour of the card's border and heading.
struct StepCard {
    QString title;
    QString equation;
    QString colour;
};
using StepCards = QList<StepCard>;

// Where a card's body sits: the default centred right-to-left span, or a left-to-right span
// (for bodies whose mathematics reads left to right, such as raised exponents).
enum class CardBody { RightToLeft, LeftToRight };

// The mark-up of card index (from 0): a bordered box whose heading reads "الخطوة n — title"
// in the card's colour, with the body mark-up under it.
QString step_card_html(int index, const StepCard& card, const QString& body_markup,
                       CardBody body = CardBody::RightToLeft);

}  // namespace qirvano::algebra
