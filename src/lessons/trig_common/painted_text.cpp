// Painted texts of the trigonometry boards.
#include "lessons/trig_common/painted_text.h"

#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::trig {

QString numbers_left_to_right(const QString& text) {
    // A left-to-right mark (U+200E) on each side: the sign, digits and degree sign between
    // two strong left-to-right marks resolve left to right. (An embedding would do in painted
    // text, but the rich-text engine reverses an embedded run.)
    static const QRegularExpression number(QStringLiteral("[-−+]?[0-9]+(?:\\.[0-9]+)?°?"));
    return text::replace_matches(text, number, [](const QRegularExpressionMatch& m) {
        return QStringLiteral("\u200E") + m.captured(0) + QStringLiteral("\u200E");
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
