// Cost of one algebra call on the worked examples. "cold" runs each operation once as the
// process's first call of it (the first one also starts the engine); "warm" repeats it.
// Benchmarks run in registration order, so the cold ones come first.
#include <benchmark/benchmark.h>

#include <functional>

#include "math_engine/cas.h"
#include "math_engine/solver.h"

using namespace qirvano::math;

namespace {

Expr x() { return Expr::symbol(QStringLiteral("x")); }

struct Case {
    const char* name;
    std::function<Expr()> make;  // parsed outside the timing
    std::function<void(const Expr&)> run;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"factor/trinomial", [] { return parse_expr_robust("x^2 - 5x + 6"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::factor(e)); }},
        {"factor/grouping", [] { return parse_expr_robust("a*x - a*y - b*x + b*y"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::factor(e)); }},
        {"solve/quadratic", [] { return parse_equation("x^2 - 5x + 6 = 0"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::solve_complex(e, x())); }},
        {"solve/cubic", [] { return parse_equation("x^3 - 8 = 0"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::solve_complex(e, x())); }},
        {"integrate/by_parts", [] { return parse_expr_robust("x*sin(x)"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::integrate(e, x())); }},
        {"integrate/definite", [] { return parse_expr_robust("2x"); },
         [](const Expr& e) {
             benchmark::DoNotOptimize(
                 cas::integrate(e, x(), Expr::floating(0.0), Expr::floating(3.0)));
         }},
        {"limit/sin_over_x", [] { return parse_expr_robust("sin(x)/x"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::limit(e, x(), Expr(0))); }},
        {"limit/at_infinity", [] { return parse_expr_robust("1/x"); },
         [](const Expr& e) { benchmark::DoNotOptimize(cas::limit(e, x(), Expr::infinity())); }},
    };
    return all;
}

void run_case(benchmark::State& state, const Case* c) {
    const Expr e = c->make();
    for (auto _ : state) c->run(e);
}

const bool registered = [] {
    for (const Case& c : cases())
        benchmark::RegisterBenchmark((std::string("cold/") + c.name).c_str(), run_case, &c)
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
    for (const Case& c : cases())
        benchmark::RegisterBenchmark((std::string("warm/") + c.name).c_str(), run_case, &c)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
