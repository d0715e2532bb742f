// The solve mix of the pipeline benchmarks: typed problems of every type, as a pupil would
// type them, bad input included.
#pragma once

#include "pipeline_bench.h"

namespace qirvano::bench {

// The group only labels benchmarks and summary rows; the pipeline receives just the text and the
// hint, which is empty except in the lesson group. Registered benchmarks keep pointers to these
// entries, so the array must live as long as the program. Bad inputs are timed like the others and
// count in the means. With 30 rounds, the five linear entries give 150 samples to their summary
// row. Adding or removing an entry changes the mix of 35 solves, so whole-mix times before and
// after no longer compare.
inline constexpr PipelineCase SOLVE_MIX[] = {
    {"linear", "2x + 3 = 11", ""},
    {"linear", "حل المعادلة 3س - 4 = 11", ""},
    {"linear", "5 = 2x + 1", ""},
    {"linear", "x/2 = 3", ""},
    {"linear", "3x = 1", ""},
    {"lesson", "2x + 1 = 7", "basic_equations"},
    {"lesson", "3(x+2) = 12", "multi_step_equations"},
    {"lesson", "5 = x + 2", "basic_equations"},
    {"quadratic", "x^2 - 5x + 6 = 0", ""},
    {"quadratic", "x^2 + 1 = 0", ""},
    {"quadratic", "2x^2 - 3x - 2 = 0", ""},
    {"quadratic", "x^2-6x+9", ""},
    {"higher", "x^3 - 8 = 0", ""},
    {"higher", "x^3 - 6x^2 + 11x - 6 = 0", ""},
    {"derivative", "مشتقة x^3 + 2x", ""},
    {"derivative", "مشتقة ص^3", ""},
    {"derivative", "مشتقة sin(x) + x^2", ""},
    {"integral", "تكامل 3x^2", ""},
    {"integral", "تكامل 2x من 0 إلى 3", ""},
    {"integral", "تكامل x^2 من 0 إلى 2", ""},
    {"limit", "lim 1/x x->oo", ""},
    {"limit", "lim sin(x)/x x->0", ""},
    {"geometry", "مستطيل طوله 12 وعرضه 5", ""},
    {"geometry", "دائرة نصف قطرها 3", ""},
    {"geometry", "قطاع دائري نصف قطره 6 وزاويته 60", ""},
    {"geometry", "مثلث قائم ضلعاه 3 و 4 أوجد الوتر", ""},
    {"statistics", "أوجد المتوسط للأعداد 2، 4، 6", ""},
    {"statistics", "أوجد الوسيط والمنوال 1، 2، 2، 3، 5", ""},
    {"word", "عمر الأب ضعف عمر الابن ومجموع عمريهما 30", ""},
    {"word", "اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20", ""},
    {"word", "عددان مجموعهما 20 والفرق بينهما 4", ""},
    {"bad input", "", ""},
    {"bad input", "مرحبا كيف حالك", ""},
    {"bad input", "(x+1", ""},
    {"bad input", "read(\"/etc/passwd\")", ""},
};

}  // namespace qirvano::bench
