// Arbitrary UTF-8 through the display, spacing and speech helpers: no crash, no hang, and the
// re-spacing of input boxes settles after one pass with the caret inside the new text.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/text_helpers.h"
#include "utils/arabic_display.h"
#include "utils/arabic_speech.h"

using namespace qirvano;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString spaced = arabic_display::space_out_math(input);
    if (arabic_display::space_out_math(spaced) != spaced) std::abort();
    const qsizetype length = text::cp_length(spaced);
    for (qsizetype caret : {qsizetype(0), text::cp_length(input) / 2, text::cp_length(input)}) {
        const qsizetype moved = arabic_display::_remap_cursor(input, spaced, caret);
        if (moved < 0 || moved > length) std::abort();
    }
    arabic_display::space_out_math(arabic_display::space_gcf_variables(input));
    arabic_display::auto_space_math(input);
    arabic_display::to_arabic_math(input);
    arabic_speech::math_to_arabic_speech(input);
    arabic_speech::math_to_arabic_speech(arabic_display::to_arabic_math(input));

    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        arabic_speech::int_to_arabic_words(value);
    }
    return 0;
}
