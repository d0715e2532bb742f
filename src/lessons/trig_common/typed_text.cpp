// Reading the trigonometry lessons' fields.
#include "lessons/trig_common/typed_text.h"

#include "utils/math_text.h"

namespace qirvano::trig {

// Cleans a field's text and checks its brackets, two independent steps that leave the mathematics
// itself unread.
QString typed_text(const QString& field) { return math_text::clean_input(field).trimmed(); }

bool brackets_balanced(const QString& text) {
    // Holds the brackets still open, innermost last. For "([)]" the ")" meets "[" at the end and
    // the check fails, although the counts match. Text without brackets passes.
    QString open;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'(' || u == u'[' || u == u'{') {
            open += c;
        } else if (u == u')' || u == u']' || u == u'}') {
            const char16_t want = u == u')' ? u'(' : (u == u']' ? u'[' : u'{');
            if (open.isEmpty() || open.back() != QChar(want)) return false;
            open.chop(1);
        }
    }
    return open.isEmpty();
}

}  // namespace qirvano::trig
