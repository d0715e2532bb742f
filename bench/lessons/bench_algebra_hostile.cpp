// How long the algebra lessons take to answer, or to refuse, inputs built to make the
// algebra engine work for a long time, beside ordinary inputs of the same shape. Each
// hostile case must end well inside the few seconds a pupil waits.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <memory>

#include "core/errors.h"
#include "lessons/algebra/determinant_solver.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponent_solver.h"
#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/algebra/fraction_engine.h"
#include "lessons/algebra/fraction_entry.h"
#include "lessons/algebra/product_rule_solver.h"
#include "math_engine/cas.h"
#include "math_engine/solver.h"
#include "support/widget_frames.h"

using namespace qirvano;
using namespace qirvano::algebra;

namespace {

void determinant(benchmark::State& state, const char* cell) {
    const QStringList cells = {QString::fromUtf8(cell), "1", "1", "1"};
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(solve_determinant(cells));
        } catch (const ValueError&) {
        }
    }
}

void fraction(benchmark::State& state, const char* term) {
    const QList<FractionTerm> terms = {{QString::fromUtf8(term), ""}, {"1", "2"}};
    for (auto _ : state) benchmark::DoNotOptimize(compute_fraction(terms, {"+"}));
}

void exponents(benchmark::State& state, const char* question) {
    for (auto _ : state)
        benchmark::DoNotOptimize(solve_exponent_question(QString::fromUtf8(question)));
}

void derivative(benchmark::State& state, const char* function) {
    for (auto _ : state)
        benchmark::DoNotOptimize(solve_derivative_product(QString::fromUtf8(function)));
}

// What the lessons' guard spares the pupil: one bounded engine simplification of the first
// hostile cell, as the engine alone would run it.
void engine_alone(benchmark::State& state) {
    const math::Expr e = math::parse_expr_robust("(a+b+c+d)^60");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(math::cas::simplify(e));
        } catch (const ValueError&) {
        }
    }
}

// The whole road of the window: the pupil's cell typed, Solve pressed, the error paragraph or
// the first card shown.
void determinants_window(benchmark::State& state, const char* cell) {
    std::unique_ptr<DeterminantsDialog> w(kit::LessonDialog::create<DeterminantsDialog>(nullptr));
    w->cell(0)->setText(QString::fromUtf8(cell));
    for (auto _ : state) w->_solve();
}

void calculator_window(benchmark::State& state, const char* term) {
    std::unique_ptr<FractionCalculatorDialog> w(
        kit::LessonDialog::create<FractionCalculatorDialog>(nullptr));
    w->entry()->set_values({{QString::fromUtf8(term), ""}, {"1", "2"}}, {"+"});
    for (auto _ : state) w->_solve();
}

}  // namespace

BENCHMARK_CAPTURE(determinants_window, hostile_cell, "(أ+ب+ج+د)^60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calculator_window, hostile_term, "(س+ص+ع+1)^60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(determinant, hostile_cell, "(أ+ب+ج+د)^60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(determinant, hostile_denominator, "1/(أ+ب+ج+د)^60")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(determinant, large_cell, "(أ+ب)^30")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(determinant, first_example, "-4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fraction, hostile_term, "(س+ص+ع+1)^60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fraction, large_term, "(س+ص+ع+1)^8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fraction, ordinary_term, "1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exponents, hostile_power, "(س+ص+أ+ب)^60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(derivative, hostile_product, "ص = (س+1)^900 (س+2)^900")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(engine_alone)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return qirvano::bench::run_offscreen(argc, argv); }
