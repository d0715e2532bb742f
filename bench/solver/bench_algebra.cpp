// The algebra lessons' problems, typed as a pupil types them, from text to SolvePackage
// through a fresh pipeline; a per-lesson summary (median and worst of every timed solve)
// is printed after the benchmarks.
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "services/pipeline.h"

namespace {

struct Case {
    const char* lesson;
    const char* text;
    const char* hint;
};

const Case CASES[] = {
    {"expand", "انشر ٢(٢س+١)", ""},
    {"expand", "انشر (س+١)(س+٢)", ""},
    {"expand", "انشر (س+١)^٣", ""},
    {"expand", "وسع (س-٣)²", ""},
    {"expand", "انشر ٤(٢أ-٣)+٣(أ+٢)", ""},
    {"factor", "حلل ٤س + ٨", "factor"},
    {"factor", "س² - س", "factor"},
    {"factor", "ك(٢ك-٣) + (٢ك-٣)", "factor"},
    {"factor", "٢(أ+ب)+س(أ+ب)", "factor"},
    {"grouping", "أ ج + أ د + ٢ ج + ٢ د", "grouping"},
    {"grouping", "أ س - أ ص - ب س + ب ص", "grouping"},
    {"grouping", "س ص + س + ص + ١", "grouping"},
    {"trinomial", "س² + ٥س + ٦", "trinomial"},
    {"trinomial", "س² - ٦س ص + ٩ص²", "trinomial"},
    {"trinomial", "٢س² - ٧س + ٣", "trinomial"},
    {"trinomial", "٦م² - م ي - ١٢ي²", "trinomial"},
    {"gcf", "٤م² ، ٦م", "gcf"},
    {"gcf", "٦أ²ب² ، ٣أب ، ٦أ", "gcf"},
    {"gcf", "١٢س²ص³ ، ١٨س³ص²", "gcf"},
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
            samples[c.lesson].push_back(
                std::chrono::duration<double, std::milli>(clock::now() - start).count());
        }
    }
    std::printf("\n%-12s %8s %10s %10s\n", "lesson", "solves", "median ms", "worst ms");
    for (auto& [lesson, times] : samples) {
        std::sort(times.begin(), times.end());
        std::printf("%-12s %8zu %10.3f %10.3f\n", lesson.c_str(), times.size(),
                    times[times.size() / 2], times.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark((std::string(c.lesson) + "/" + c.text).c_str(), BM_solve, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary();
    return 0;
}
