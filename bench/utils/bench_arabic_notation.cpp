// Cost of the display, spacing and speech helpers per text: the display runs for every
// shown step and the spacing on every keystroke, so both must stay far below a frame.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "utils/arabic_display.h"
#include "utils/arabic_speech.h"

using namespace qirvano;

namespace {

// The list is built on the first call and handed out by reference afterwards, so repeated passes
// do not pay for making the strings.
const QStringList& internal_forms() {
    static const QStringList forms = {
        u"2*x**2 + 3*x - 1"_qs, u"x**2 - 4*x*y"_qs,      u"x*y*z"_qs,    u"pi*r**2"_qs,
        u"sqrt(x) + sqrt2"_qs,  u"integrate(x, x)"_qs,   u"(x+1)**2"_qs, u"diff(x**3, x)"_qs,
        u"2*x + 3 = 7"_qs,      u"x**2 - 5*x + 6 = 0"_qs};
    return forms;
}

const QStringList& typed_forms() {
    // Arabic letters, a superscript, both power spellings and surplus blanks are mixed here, as
    // raw typing reaches the spacing helper.
    static const QStringList forms = {u"2س+1"_qs,   u"(س+1)"_qs,  u"س²+5س+6"_qs, u"3س**2"_qs,
                                      u"sin(x)"_qs, u"12.5×4"_qs, u"سص+سع"_qs,   u"  2  +  3 "_qs};
    return forms;
}

// A long pupil text mixing every kind of token, brackets left open.
QString adversarial_text(qsizetype length) {
    // Three of the opening brackets are never closed, so each repetition leaves the text three
    // levels deeper: ten units leave thirty brackets open.
    QString unit = u"(((٣س²+5*x**2-sqrt(y)^3÷(س+1)(ص-2) ≥ 0.375 و ما"_qs;
    QString out;
    while (out.size() < length) out += unit;
    // The loop stops at or past the length, so the cut gives exactly that many UTF-16 units and
    // may fall inside a token.
    return out.left(length);
}

void BM_to_arabic_math(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& f : internal_forms())
            benchmark::DoNotOptimize(arabic_display::to_arabic_math(f));
    // One iteration covers all ten forms, so the reported time is for ten texts; the item count
    // gives the rate per single text.
    state.SetItemsProcessed(state.iterations() * internal_forms().size());
}
BENCHMARK(BM_to_arabic_math);

void BM_space_out_and_remap(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& f : typed_forms()) {
            const QString spaced = arabic_display::space_out_math(f);
            // The cursor stands at the end of the typed text, as it does after a key pressed
            // there; for 12.5×4 that is position 6.
            benchmark::DoNotOptimize(arabic_display::_remap_cursor(f, spaced, f.size()));
        }
    state.SetItemsProcessed(state.iterations() * typed_forms().size());
}
BENCHMARK(BM_space_out_and_remap);

void BM_math_to_arabic_speech(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& f : internal_forms())
            benchmark::DoNotOptimize(arabic_speech::math_to_arabic_speech(f));
    state.SetItemsProcessed(state.iterations() * internal_forms().size());
}
BENCHMARK(BM_math_to_arabic_speech);

void BM_int_to_arabic_words(benchmark::State& state) {
    // Zero, a whole number, fractions, a negative and a value just under 3 take the number reader
    // through different kinds of input.
    const double values[] = {0, 21, 150.5, 0.375, 0.26, -2.35, 2.99999};
    for (auto _ : state)
        for (double v : values) benchmark::DoNotOptimize(arabic_speech::int_to_arabic_words(v));
    state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_int_to_arabic_words);

// Long adversarial input (5000 characters): the time must grow linearly with the length.
void BM_long_space_out(benchmark::State& state) {
    // The text is made before the loop, so its own building cost stays out of the figure.
    const QString text = adversarial_text(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(arabic_display::space_out_math(text));
}
// The second length is four times the first: linear work takes about four times as long, quadratic
// work about sixteen.
BENCHMARK(BM_long_space_out)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_long_display(benchmark::State& state) {
    const QString text = adversarial_text(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(arabic_display::to_arabic_math(text));
}
BENCHMARK(BM_long_display)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_long_speech(benchmark::State& state) {
    const QString text = adversarial_text(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(arabic_speech::math_to_arabic_speech(text));
}
BENCHMARK(BM_long_speech)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The helpers are called on plain strings and no widget is made, so the library's own main is
// enough here.
BENCHMARK_MAIN();
