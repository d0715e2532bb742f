// The font the algebra boards paint their texts in.
#pragma once

#include <QFont>

namespace qirvano::lessons {

inline QFont board_font(int points, bool bold = false) {
    QFont f(QStringLiteral("Segoe UI"), points);
    f.setBold(bold);
    return f;
}

}  // namespace qirvano::lessons
