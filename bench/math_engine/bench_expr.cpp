// Cost of reading and printing the worked examples: every solve reads the problem once and
// prints each step, so both must stay far below the time a pupil notices.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "math_engine/printer.h"
#include "math_engine/solver.h"

using namespace qirvano::math;

namespace {

const QStringList& examples() {
    static const QStringList texts = {
        QStringLiteral("2x^2 − 3x"),     QStringLiteral("x²+1"),
        QStringLiteral("3(x+1)+5(x+1)"), QStringLiteral("0.25x"),
        QStringLiteral("2sin(x)"),       QStringLiteral("√(16)"),
        QStringLiteral("2(x+3)-4(x-1)"), QStringLiteral("(a+1)(a-1)"),
        QStringLiteral("x^2-5x+6"),      QStringLiteral("5*(b-1)+2*(b+3)"),
        QStringLiteral("-2*y*(y+4)"),    QStringLiteral("(x+2)^2")};
    return texts;
}

// The first read of the process: static tables and first allocations included.
void BM_parse_cold(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse_expr_robust(examples()[0]));
}
BENCHMARK(BM_parse_cold)->Iterations(1);

void BM_parse(benchmark::State& state) {
    const QString& text = examples()[static_cast<int>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(parse_expr_robust(text));
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_parse)->DenseRange(0, 11);

void BM_parse_equation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parse_equation(QStringLiteral("2(x+1) + 3 = 9")));
}
BENCHMARK(BM_parse_equation);

void BM_print(benchmark::State& state) {
    const Expr e = parse_expr_robust(examples()[static_cast<int>(state.range(0))]);
    for (auto _ : state) benchmark::DoNotOptimize(to_str(e));
    state.SetLabel(to_str(e).toStdString());
}
BENCHMARK(BM_print)->DenseRange(0, 11);

void BM_expand_square(benchmark::State& state) {
    const Expr e = parse_expr_robust(QStringLiteral("(x+2)^2*(x-1)"));
    for (auto _ : state) benchmark::DoNotOptimize(to_str(expand(e)));
}
BENCHMARK(BM_expand_square);

}  // namespace

BENCHMARK_MAIN();
