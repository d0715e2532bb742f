// Painted texts of the trigonometry boards.
#include "lessons/trig_common/painted_text.h"

#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::trig {

QString numbers_left_to_right(const QString& text) {
    // Left-to-right embedding (U+202A) up to the pop (U+202C).
    static const QRegularExpression number(QStringLiteral("[-−+]?[0-9]+(?:\\.[0-9]+)?°?"));
    return text::replace_matches(text, number, [](const QRegularExpressionMatch& m) {
        return QStringLiteral("\u202A") + m.captured(0) + QStringLiteral("\u202C");
    });
}

QFont board_font(double points, bool bold) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace qirvano::trig
