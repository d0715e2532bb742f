// Cost of reading and classifying one typed problem, and of the reader's stages on long
// hostile text (their patterns must stay linear).
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "arabic_nlp/parser.h"
#include "math_engine/classifier.h"

using namespace qirvano;

namespace {

// Times the Arabic problem reader at three scales with Google Benchmark. Twenty short typed
// problems go through the parser and on to the classifier, one generated text cut to the parser's
// limit goes through the parser alone, and much longer generated texts go through the stage
// functions called one by one. Inputs are built before the timed loops, and results pass through
// DoNotOptimize so the compiler can't drop the work.
const QStringList& worked_examples() {
    static const QStringList examples = {u"٣س + ٥ = ١٤"_qs,
                                         u"حل المعادلة ٢س + ٣ = ٧"_qs,
                                         u"أوجد مشتقة س^2 + 3س"_qs,
                                         u"تكامل س^2 من ٠ إلى ٢"_qs,
                                         u"اوجد س من المعادلة 3س+4=2"_qs,
                                         u"٣ في ٤"_qs,
                                         u"بسط (س+1)(س+2) في أبسط صورة"_qs,
                                         u"س تربيع"_qs,
                                         u"x²³ ≠ 3"_qs,
                                         u"√(س+1) = 3"_qs,
                                         u"٢(س+١)"_qs,
                                         u"اشترى أحمد 3 أقلام بسعر 5 ريال"_qs,
                                         u"solve 2x + 3 = 7"_qs,
                                         u"بسّطه: (x+1)(x+2)"_qs,
                                         u"أوجد مساحة الدائرة نصف قطرها 3"_qs,
                                         u"sin x = 0.5"_qs,
                                         u"3 + 4 = 7"_qs,
                                         u"ق.م.أ للحدين 6س و 9س"_qs,
                                         u"حلل 6س + 9"_qs,
                                         u"lim 1/x x->oo"_qs};
    return examples;
}

// Long runs of what the patterns look for, each one almost but not quite a match.
QString adversarial_text(qsizetype repeats) {
    // The trailing space keeps the last word of one copy apart from the first word of the next.
    const QString unit = u"س من م x 2 خمسة و مربع مجموع ب أكبر من أو ١.٢. ∫ x-> sin "_qs;
    return unit.repeated(repeats);
}

void BM_ParseAndClassify(benchmark::State& state) {
    const arabic_nlp::ArabicMathParser parser;
    const ProblemClassifier classifier;
    const QStringList& examples = worked_examples();
    for (auto _ : state) {
        for (const QString& text : examples) {
            const Problem p = parser.parse(text);
            benchmark::DoNotOptimize(classifier.classify(p.raw_text, p.expression));
        }
    }
    // Counts problems rather than passes: 10 iterations over the 20 examples report 200 items, so
    // the rate stays comparable if the list grows.
    state.SetItemsProcessed(state.iterations() * examples.size());
}
BENCHMARK(BM_ParseAndClassify)->Unit(benchmark::kMicrosecond);

// The longest text the reader accepts.
void BM_ParseLongestAccepted(benchmark::State& state) {
    const arabic_nlp::ArabicMathParser parser;
    // A hundred copies come to about 5,700 characters, and left() shortens the text only when the
    // limit is below that.
    const QString text = adversarial_text(100).left(arabic_nlp::kMaxInputLength);
    for (auto _ : state) benchmark::DoNotOptimize(parser.parse(text));
}
BENCHMARK(BM_ParseLongestAccepted)->Unit(benchmark::kMicrosecond);

// Every stage on texts far past the reader's bound: time should grow linearly.
void BM_StagesOnLongText(benchmark::State& state) {
    const QString text = adversarial_text(state.range(0));
    for (auto _ : state) {
        // Each iteration starts again from the untouched text; otherwise later ones would time
        // input already rewritten.
        QString t = arabic_nlp::normalize_text(text);
        t = arabic_nlp::replace_number_words(t);
        t = arabic_nlp::replace_operators(t);
        t = arabic_nlp::_strip_instruction_variables(t);
        t = arabic_nlp::_strip_instruction_words(t);
        t = arabic_nlp::replace_variables(t).text;
        t = arabic_nlp::strip_narration(t);
        // The result isn't stored in t, so the classifier below gets the text as strip_narration
        // left it.
        benchmark::DoNotOptimize(arabic_nlp::insert_implicit_multiplication(t));
        benchmark::DoNotOptimize(ProblemClassifier().classify(text, t));
    }
    // N is the number of copies, not characters; length is proportional to it, so the fitted order
    // is the same.
    state.SetComplexityN(state.range(0));
}
// With the library's default multiplier of 8, the sizes run are 8, 64 and 512 copies. Complexity()
// without an argument picks the best-fitting curve and reports it, so growth worse than linear
// shows in the output but fails nothing.
BENCHMARK(BM_StagesOnLongText)->Range(8, 512)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
