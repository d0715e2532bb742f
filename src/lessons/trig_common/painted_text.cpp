// Texts of the trigonometry boards and panels.
#include "lessons/trig_common/painted_text.h"

#include <utility>

#include "utils/math_text.h"

namespace qirvano::trig {

// Supplies the number pattern, the direction marking and the font for painted texts. In "45-30"
// the lookbehind sees the digit before the minus and leaves it out, giving 45 and 30, while "-70°"
// matches whole with its sign.
QString number_atom_pattern() {
    return QStringLiteral("(?:(?<![0-9)])[-−])?(?:√\\([0-9]+\\)|[0-9]+(?:\\.[0-9]+)?)°?");
}

QString isolated(const QString& text) { return math_text::isolated(text); }

QString numbers_left_to_right(const QString& text) { return math_text::isolated_numbers(text); }

QString without_isolates(QString text) { return math_text::without_isolates(std::move(text)); }

QFont board_font(double points, bool bold) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace qirvano::trig
