// A label's text as the pupil reads it: without the isolates that keep mathematics in order
// in right-to-left drawing and without the invisible break marks that let long runs wrap.
#pragma once

#include <QString>

namespace qirvano::test_support {

inline QString read_as_shown(QString text) {
    text.remove(QChar(0x200B));
    for (char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
    return text;
}

}  // namespace qirvano::test_support
