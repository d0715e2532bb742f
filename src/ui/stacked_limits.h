// A definite integral's limits stacked at its sign on the page's rich-text surfaces (the step
// board, the step list, the problem card), drawn by the same shaping as the video: Qt's rich
// text cannot stack two small texts, so the sign and its limits stand there as one picture.
#pragma once

#include <QColor>
#include <QString>

class QLabel;

namespace qirvano {

// The HTML with every sign and its limits in the one-line form of screen_text ("∫₀³") drawn as
// the picture, at a text size in pixels and a colour; the rest of the HTML as it was.
QString with_stacked_limits_html(const QString& html, int pixel_size, const QColor& color);

// How many pictures are kept for drawing again at the most (a few boards' worth), and how many
// are kept now; the one used longest ago goes first.
inline constexpr int STACKED_LIMITS_PICTURES_KEPT = 32;
int stacked_limits_pictures_kept();

// Sets a label's plain text, as rich text with the limits stacked in the label's own size and
// colour when the text has any; otherwise as the plain text it is.
void set_label_text(QLabel* label, const QString& text);

}  // namespace qirvano
