// Painting the product-rule board.
#include "lessons/algebra/product_rule_board.h"

#include <QPainter>
#include <algorithm>

#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/board_painting.h"
#include "lessons/algebra/product_rule_solver.h"

namespace qirvano::algebra {

// Draws a column of cards that grows as the lesson advances. set_solution turns a solution into
// finished card texts and colours and returns to stage 0, reveal sets how many cards are visible,
// and paintEvent redraws the whole board from those fields. Because set_solution resets the stage,
// reveal has to follow it.
ProductRuleBoard::ProductRuleBoard(QWidget* parent) : QWidget(parent) { setMinimumSize(430, 360); }

// The pointer is read only during this call, and the cards keep their own strings, so the solution
// need not outlive it. The product route gives six cards and any other route three; null leaves no
// cards and brings the prompt back.
void ProductRuleBoard::set_solution(const DerivativeSolution* s) {
    _stage = 0;
    _cards.clear();
    _has_solution = s != nullptr;
    if (s && s->kind == DerivativeRoute::Product) {
        _cards = {{QStringLiteral("أ"), derivative_display(s->a), palette::BLUE},
                  {QStringLiteral("ب"), derivative_display(s->b), palette::GOLD},
                  {QStringLiteral("دأ/دس"), derivative_display(s->da), palette::DERIVATIVE_PURPLE},
                  {QStringLiteral("دب/دس"), derivative_display(s->db), palette::DERIVATIVE_PURPLE},
                  {QStringLiteral("قاعدة الضرب"), QStringLiteral("أ × دب/دس + ب × دأ/دس"),
                   palette::RULE_ORANGE},
                  {QStringLiteral("دص/دس"), derivative_display(s->factored), palette::GREEN}};
    } else if (s) {
        _cards = {{QStringLiteral("ص"), derivative_display(s->expr), palette::BLUE},
                  {QStringLiteral("قاعدة السلسلة"), QStringLiteral("مشتقة القوة × مشتقة الداخل"),
                   palette::GOLD},
                  {QStringLiteral("دص/دس"), derivative_display(s->factored), palette::GREEN}};
    }
    update();
}

void ProductRuleBoard::reveal(int stage) {
    _stage = stage;
    update();
}

void ProductRuleBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    paint_board_background(p, rect(), 14);

    if (!_has_solution) {
        p.setPen(QColor(palette::MUTED));
        p.setFont(board_font(14));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("اكتب دالة ثم اختر «حل وشرح»"));
        return;
    }
    p.setPen(QColor(palette::BLUE));
    p.setFont(board_font(17, true));
    p.drawText(QRect(16, 20, w - 32, 34), Qt::AlignCenter,
               QStringLiteral("سبورة التفاضل المتحركة"));

    // reveal stores its argument unchecked, so the limit is applied here: stage 9 with three cards
    // shows three, and a negative stage shows none.
    const int shown = std::clamp(_stage, 0, static_cast<int>(_cards.size()));
    p.setFont(board_font(12, true));
    for (int i = 0; i < shown; ++i) {
        const RoleCard& card = _cards[i];
        const QColor colour(card.colour);
        // Cards are 39 pixels high at a pitch of 46, leaving 7 between them. The sixth starts at
        // 70 + 46 × 5 = 300 and ends at 339, inside the minimum height of 360; a further card or a
        // larger pitch needs a taller minimum.
        const QRect box(28, 70 + 46 * i, w - 56, 39);
        p.setPen(QPen(colour, 2));
        p.setBrush(QColor(QStringLiteral("#101D36")));
        p.drawRoundedRect(QRectF(box), 10, 10);
        p.setPen(colour);
        p.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignCenter,
                   card.name + QStringLiteral(" = ") + card.value);
    }
    // At the minimum height this line starts at 314, where a sixth card would be. It is drawn only
    // while a card is still hidden, and five cards end at 293, so the two do not meet.
    if (shown < _cards.size()) {
        p.setPen(QColor(palette::MUTED));
        p.setFont(board_font(11, true));
        p.drawText(QRect(16, h - 46, w - 32, 26), Qt::AlignCenter,
                   QStringLiteral("تظهر الخطوة التالية الآن…"));
    }
}

}  // namespace qirvano::algebra
