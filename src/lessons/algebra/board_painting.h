// What the algebra boards paint alike: their font and their dark framed background.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

namespace qirvano::algebra {

inline QFont board_font(int points, bool bold = false) {
    QFont f(QStringLiteral("Segoe UI"), points);
    f.setBold(bold);
    return f;
}

// The solid "#091225" board with its 2 px "#2E4A73" rounded frame inset by 1 px. The texts
// painted after it read right to left, whatever the board's parent.
inline void paint_board_background(QPainter& p, const QRect& area, int radius) {
    p.setLayoutDirection(Qt::RightToLeft);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, QColor(0x09, 0x12, 0x25));
    p.setPen(QPen(QColor(0x2E, 0x4A, 0x73), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), radius, radius);
}

}  // namespace qirvano::algebra
