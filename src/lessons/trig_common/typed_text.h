// What the trigonometry lessons read from a field before their own reader sees it: the
// pasted invisible direction marks and joiners dropped, and the brackets checked.
#pragma once

#include <QString>

namespace qirvano::trig {

// The typed text without the invisible controls a paste carries ("‏2 جا س = 1‏" reads as
// "2 جا س = 1"), trimmed.
QString typed_text(const QString& field);

// Every bracket of the text closed, in order and by its own kind: "جا (س÷2) = 0.5" is, while
// "جا (س = 0.5" and "جا س) = 0.5" are not.
bool brackets_balanced(const QString& text);

}  // namespace qirvano::trig
