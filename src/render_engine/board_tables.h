// The solution board's fixed tables: video qualities, the board's places and sizes, the
// operation badges' symbols and gradients, and the places of committed rows.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <utility>

namespace qirvano::render_engine {

// Bumped whenever the drawing changes, so a stored "current_solution" video is not reused
// for a plan it would now draw differently.
inline const QString SCENE_VERSION = QStringLiteral("v5");
inline const QString BACKGROUND = QStringLiteral("#0B1026");

struct Quality {
    int height = 720;
    int fps = 30;
};

// Quality name -> picture height and frame rate; a name missing from the table is "low".
Quality quality_entry(const QString& name);
// The table's names in order ("ultra_low" first).
const QList<std::pair<QString, Quality>>& QUALITY_MAP();
// Height × 16 / 9 cut to a whole number, raised by one when odd (480 gives 854).
int frame_width(int height);
// The frame rate a render uses: the override when one is given and not 0, else the quality's.
int resolved_fps(const Quality& quality, std::optional<int> fps_override);

// Scene units: the origin at the centre, y up, the frame 8 units high and 16/9 of that wide.
inline constexpr double FRAME_HEIGHT = 8.0;
inline constexpr double FRAME_WIDTH = FRAME_HEIGHT * 16.0 / 9.0;
// No text reaches closer to the frame's sides than this.
inline constexpr double SIDE_MARGIN = 0.3;

inline constexpr double TITLE_TOP_BUFF = 0.35;
inline constexpr double TITLE_SIZE = 0.55;
inline constexpr double PREVIEW_Y = 1.7;
inline constexpr double PREVIEW_SIZE = 0.85;
inline constexpr QPointF BADGE_PLACE{-3.2, 2.3};
inline constexpr double BADGE_SIZE = 0.5;
inline constexpr double OP_X = -4.6;
inline constexpr double EQ_X = -2.6;
inline constexpr double ROW_EQ_SIZE = 0.6;
inline constexpr double FINAL_ROW_EQ_SIZE = 0.75;
inline constexpr double NOTE_BOTTOM_BUFF = 0.35;
inline constexpr double NOTE_SIZE = 0.42;
inline constexpr double FORMULA_BOTTOM_BUFF = 0.75;
inline constexpr double FORMULA_SIZE = 0.55;
inline constexpr double ROW_START_Y = 1.0;
inline constexpr double ROW_SPACING = 0.55;
// The lowest any row reaches: the formula place begins below it.
inline constexpr double ROWS_BOTTOM = -2.6;
// The least room between a row's badge and its equation, and between two rows.
inline constexpr double BADGE_GAP = 0.2;
inline constexpr double ROW_CLEARANCE = 0.05;

// The y of row i (from 0) while the column has room for every row at full size; a longer
// solution shrinks the whole column so that its first and last rows both stay in view.
double _row_y(int index);

// The badge symbol of an operation word, empty when it has none.
QString op_symbol(const QString& operation);
// The gradient of an operation word; a word missing from the table takes "default".
std::pair<QColor, QColor> op_gradient(const QString& operation);
// Both tables as written, for tests and for anyone listing them.
const QList<std::pair<QString, QString>>& OP_SYMBOLS();
const QList<std::pair<QString, std::pair<QString, QString>>>& OP_GRADIENTS();

// The symbol, a space and the operand; the symbol alone without an operand; empty when the
// operation has no symbol, whatever its operand.
QString badge_label(const QString& operation, const QString& operand);

}  // namespace qirvano::render_engine
