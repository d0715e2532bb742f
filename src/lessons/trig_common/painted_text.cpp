// Texts of the trigonometry boards and panels.
#include "lessons/trig_common/painted_text.h"

#include <QRegularExpression>

#include "core/text_helpers.h"

namespace qirvano::trig {

namespace {

// Left-to-right isolate (U+2066) up to the pop (U+2069). Embeddings and marks would join the
// numbers of "180° − 160°" into one left-to-right run and reverse the subtraction's reading.
constexpr char16_t LRI = 0x2066;
constexpr char16_t PDI = 0x2069;

}  // namespace

QString number_atom_pattern() {
    return QStringLiteral("(?:(?<![0-9)])[-−])?(?:√\\([0-9]+\\)|[0-9]+(?:\\.[0-9]+)?)°?");
}

QString isolated(const QString& text) { return QChar(LRI) + text + QChar(PDI); }

QString numbers_left_to_right(const QString& text) {
    static const QRegularExpression number(number_atom_pattern());
    return text::replace_matches(text, number, [](const QRegularExpressionMatch& m) {
        return isolated(m.captured(0));
    });
}

QString without_isolates(QString text) { return text.remove(QChar(LRI)).remove(QChar(PDI)); }

QFont board_font(double points, bool bold) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace qirvano::trig
