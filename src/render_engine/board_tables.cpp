/*
 * Holds the lookup tables and small formulas that turn quality names, row numbers and operation
 * words into sizes, places, symbols and colours. Lookups walk short lists in order and compare
 * names exactly, including case. An unknown quality or gradient falls back to a named entry of the
 * same table, whereas an unknown symbol gives an empty string, which badge_label takes as no
 * badge.
 */
#include "render_engine/board_tables.h"

#include <algorithm>

namespace qirvano::render_engine {

const QList<std::pair<QString, Quality>>& QUALITY_MAP() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry gives height, then frame rate.
    static const QList<std::pair<QString, Quality>> table{
        {QStringLiteral("ultra_low"), {480, 15}}, {QStringLiteral("low"), {720, 30}},
        {QStringLiteral("medium"), {1080, 30}},   {QStringLiteral("high"), {1440, 60}},
        {QStringLiteral("4k"), {2160, 60}},
    };
    return table;
}

Quality quality_entry(const QString& name) {
    for (const auto& entry : QUALITY_MAP())
        if (entry.first == name) return entry.second;
    // The recursion ends because "low" is in the table; removing or renaming that entry would make
    // an unknown name recurse without end.
    return quality_entry(QStringLiteral("low"));
}

int frame_width(int height) {
    // The product is taken in long long so a large height cannot overflow before the division.
    // 1080 gives 1920 and stays as it is; 480 gives 853, which is odd and goes up by one.
    const int width = static_cast<int>(static_cast<long long>(height) * 16 / 9);
    return width % 2 ? width + 1 : width;
}

int resolved_fps(const Quality& quality, std::optional<int> fps_override) {
    return fps_override && *fps_override != 0 ? *fps_override : quality.fps;
}

double _row_y(int index) {
    // Row 0 sits at 1.0 and row 2 at 1.0 - 0.55 * 2 = -0.1. A negative index counts as row 0.
    // Nothing limits the other end: row 7 gives -2.85, already below ROWS_BOTTOM.
    return ROW_START_Y - ROW_SPACING * std::max(index, 0);
}

const QList<std::pair<QString, QString>>& OP_SYMBOLS() {
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("subtract"), QStringLiteral("−")},
        {QStringLiteral("add"), QStringLiteral("+")},
        {QStringLiteral("multiply"), QStringLiteral("×")},
        {QStringLiteral("divide"), QStringLiteral("÷")},
        {QStringLiteral("simplify"), QStringLiteral("=")},
        {QStringLiteral("verify"), QStringLiteral("✓")},
        {QStringLiteral("final"), QStringLiteral("✓")},
    };
    return table;
}

const QList<std::pair<QString, std::pair<QString, QString>>>& OP_GRADIENTS() {
    // "start" and "default" have colours here but no entry in OP_SYMBOLS, so they never get a
    // badge label.
    static const QList<std::pair<QString, std::pair<QString, QString>>> table{
        {QStringLiteral("start"), {QStringLiteral("#E6ECF5"), QStringLiteral("#9FB3C8")}},
        {QStringLiteral("subtract"), {QStringLiteral("#FF5D73"), QStringLiteral("#FF8A65")}},
        {QStringLiteral("add"), {QStringLiteral("#4FC3F7"), QStringLiteral("#B39DDB")}},
        {QStringLiteral("multiply"), {QStringLiteral("#B39DDB"), QStringLiteral("#FFD54F")}},
        {QStringLiteral("divide"), {QStringLiteral("#FFB74D"), QStringLiteral("#FFD54F")}},
        {QStringLiteral("simplify"), {QStringLiteral("#64B5F6"), QStringLiteral("#4DD0E1")}},
        {QStringLiteral("verify"), {QStringLiteral("#69F0AE"), QStringLiteral("#4FC3F7")}},
        {QStringLiteral("final"), {QStringLiteral("#69F0AE"), QStringLiteral("#FFD54F")}},
        {QStringLiteral("default"), {QStringLiteral("#E6ECF5"), QStringLiteral("#9FB3C8")}},
    };
    return table;
}

QString op_symbol(const QString& operation) {
    for (const auto& entry : OP_SYMBOLS())
        if (entry.first == operation) return entry.second;
    return {};
}

std::pair<QColor, QColor> op_gradient(const QString& operation) {
    for (const auto& entry : OP_GRADIENTS())
        if (entry.first == operation)
            return {QColor(entry.second.first), QColor(entry.second.second)};
    // Relies on the "default" entry in the same way as quality_entry relies on "low".
    return op_gradient(QStringLiteral("default"));
}

QString badge_label(const QString& operation, const QString& operand) {
    // An operation without a symbol has no badge: its operand alone would read as part of
    // the equation beside it.
    const QString symbol = op_symbol(operation);
    if (symbol.isEmpty()) return {};
    // "subtract" with operand "3" gives "− 3".
    return operand.isEmpty() ? symbol : symbol + u' ' + operand;
}

}  // namespace qirvano::render_engine
