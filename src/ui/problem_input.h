// The live re-spacing of the solve page's problem box. It spaces typed mathematics out as
// space_out_math does but never breaks what the pupil wrote in words: an Arabic word of two
// or more letters, a letter carrying a diacritic (a shadda, say) and the arrow "->" stay whole,
// so the spaced text reads to the solver exactly as the typed one. A blank typed at the end
// stays, so typing word by word never joins two words.
#pragma once

#include <QString>

namespace qirvano {

// The box's new text: invisible direction and joining controls removed (clean_input), in the
// highest-common-factor lesson glued variable letters split (space_gcf_variables), then only
// spaces added or removed, so _remap_cursor applies.
QString respace_problem_text(const QString& text, bool gcf_lesson = false);

}  // namespace qirvano
