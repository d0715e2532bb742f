// Text shaped once into glyph outlines: the video's text objects are these outlines, so every
// frame draws them at any size and place without laying the text out again.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace qirvano::render_engine {

// The three kinds of text on the board: plain text (titles, notes; right to left), equation
// text and gradient text (both left to right).
enum class TextKind { Plain, Math, Gradient };

// size × 48 with the kind's lower bound (plain 20, equation 24, gradient 22), cut to a
// whole number.
int font_size_for(TextKind kind, double size);
// One em of a font size, in scene units.
inline double em_units(int font_size) { return font_size / 48.0; }

struct Glyph {
    QPainterPath path;
    int order = 0;  // place in reading order, from 0
};

struct TextShape {
    QString text;               // as drawn, without isolates
    std::vector<Glyph> glyphs;  // scene units, y down, centred on the ink box
    QPainterPath whole;         // every glyph in one path, for drawing the finished text
    QRectF box;                 // the ink box (empty text: an empty box at the origin)
};

// A definite integral's limits, written right after its sign:
// "∫" LOWER_LIMIT "1" UPPER_LIMIT "2" LIMITS_END. shape_text draws them small, the upper one
// above the sign and the lower one below it, as school books do.
inline constexpr QChar LOWER_LIMIT = QChar(0xE0A0);
inline constexpr QChar UPPER_LIMIT = QChar(0xE0A1);
inline constexpr QChar LIMITS_END = QChar(0xE0A2);

// The text of a shape with its limits in one line, in small figures below and above
// ("∫₁² x² dx"): what the drawn shape reads as.
QString limits_in_one_line(const QString& text);

// Shapes a text in one line at a font size (scene units come from em_units). Direction
// marks and embeddings are dropped first (a stray one must never show as a box); isolates
// around mathematics are honoured, keeping it in reading order inside right-to-left text.
// Integral limits (above) stand stacked at their sign, the text around them making room.
TextShape shape_text(const QString& text, int font_size, Qt::LayoutDirection direction,
                     const QStringList& families);

// A definite integral's sign with its limits stacked as shape_text draws them, as a picture for
// rich text that cannot stack (the step board, the step list, the problem card): the sign's
// text size in pixels, the ink's colour, drawn at the screen's pixel ratio so that it stays
// sharp. Transparent around the ink, whose middle is the picture's middle.
QImage integral_sign_picture(const QString& lower, const QString& upper, int pixel_size,
                             const QColor& color, qreal device_pixel_ratio = 1.0);

// The font families of the board's texts, in fallback order: plain text prefers an Arabic
// face, equations a Latin one that has superscripts and mathematical signs.
const QStringList& plain_text_families();
const QStringList& math_text_families();

}  // namespace qirvano::render_engine
