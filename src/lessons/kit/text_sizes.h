// The text sizes every lesson window shares, one constant per size, so that no lesson picks a
// size of its own for what a pupil must read.
#pragma once

#include <QString>

#include "ui/themes.h"

class QWidget;

namespace qirvano::kit {

// What a pupil reads (explanations, steps, messages, captions, a board's names): the body size
// of the program's style sheet. On a laptop the host scales a lesson window down, but none of
// its texts below this size (LessonDialog sets the host's text floor to it).
inline constexpr int BODY_TEXT_PX = UI_BODY_TEXT_PX;

// The same size for text a board paints itself, in points at the 96 dots per inch that
// style-sheet pixels assume.
inline constexpr double BODY_TEXT_PT = BODY_TEXT_PX * 72.0 / 96.0;

// The style sheet with every font-size below BODY_TEXT_PX raised to it; other sizes and
// everything else as written.
QString at_least_body_size(const QString& css);

// Rich text (a passage of HTML shown in a label or a text browser) with every size a pupil
// could not read raised to the body size: "font-size" in px below BODY_TEXT_PX, in pt below
// BODY_TEXT_PT, the keywords "small", "x-small", "xx-small" and "smaller", and <small>. A
// passage set after the window is built goes through it, since no style sheet reaches it.
QString readable_html(const QString& html);

// Raises every text of the window and its widgets (their style sheets' font sizes and the
// fonts set on them) to at least the body size. LessonDialog runs it once the window is
// built; a widget made later styles itself with the constants above.
void keep_texts_readable(QWidget* window);

}  // namespace qirvano::kit
