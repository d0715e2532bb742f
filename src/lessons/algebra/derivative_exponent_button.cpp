// The self-painted exponent key.
#include "lessons/algebra/derivative_exponent_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "lessons/algebra/board_painting.h"

namespace qirvano::algebra {

// Draws a key in two layers: the stylesheet gives the frame with its hover and pressed looks, and
// paintEvent writes the symbol over it. The symbol is kept in _symbol and not set as the button's
// text, so the style has no label of its own to draw.
DerivativeExponentButton::DerivativeExponentButton(const QString& symbol, QWidget* parent)
    : QPushButton(parent), _symbol(symbol) {
    setMinimumSize(64, 36);
    setCursor(Qt::PointingHandCursor);
    // In a QDialog, Enter typed elsewhere could otherwise click an auto-default button.
    setAutoDefault(false);
    setToolTip(QStringLiteral("إدراج الأس ") + symbol);
    setStyleSheet(
        QStringLiteral("QPushButton{background:#152545;border:1px solid #4F8CFF;border-radius:8px;}"
                       "QPushButton:hover{background:#244779;border:2px solid #8DB8F2;}"
                       "QPushButton:pressed{background:#0D1930;}"));
}

void DerivativeExponentButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(QColor(QStringLiteral("#FFFFFF")));
    p.setFont(board_font(17, true));
    p.drawText(rect(), Qt::AlignCenter, _symbol);
}

}  // namespace qirvano::algebra
