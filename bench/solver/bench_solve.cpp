// Typed text to SolvePackage through a fresh pipeline, per problem, with a per-type summary
// (median and worst of every timed solve of that type) printed after the benchmarks.
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "services/pipeline.h"

namespace {

struct Case {
    const char* type;
    const char* text;
    const char* hint;
};

const Case CASES[] = {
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

qirvano::SolvePackage solve_once(const Case& c) {
    qirvano::services::SolvePipeline pipeline;
    return pipeline.solve(QString::fromUtf8(c.text), QString::fromUtf8(c.hint));
}

void BM_solve(benchmark::State& state, const Case* c) {
    for (auto _ : state) benchmark::DoNotOptimize(solve_once(*c));
}

void print_summary() {
    using clock = std::chrono::steady_clock;
    std::map<std::string, std::vector<double>> samples;
    for (const Case& c : CASES) solve_once(c);  // warm the maths layer once
    for (int round = 0; round < 30; ++round) {
        for (const Case& c : CASES) {
            const auto start = clock::now();
            benchmark::DoNotOptimize(solve_once(c));
            samples[c.type].push_back(
                std::chrono::duration<double, std::milli>(clock::now() - start).count());
        }
    }
    std::printf("\n%-12s %8s %10s %10s\n", "type", "solves", "median ms", "worst ms");
    for (auto& [type, times] : samples) {
        std::sort(times.begin(), times.end());
        std::printf("%-12s %8zu %10.3f %10.3f\n", type.c_str(), times.size(),
                    times[times.size() / 2], times.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark((std::string(c.type) + "/" + c.text).c_str(), BM_solve, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary();
    return 0;
}
