// Typed text to SolvePackage through a fresh pipeline, one benchmark per case, and after the
// benchmarks a summary per group of cases (median and worst of every timed solve).
#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "services/pipeline.h"

namespace qirvano::bench {

struct PipelineCase {
    const char* group;
    const char* text;
    const char* hint;
};

inline SolvePackage solve_once(const PipelineCase& c) {
    services::SolvePipeline pipeline;
    return pipeline.solve(QString::fromUtf8(c.text), QString::fromUtf8(c.hint));
}

inline void BM_solve(benchmark::State& state, const PipelineCase* c) {
    for (auto _ : state) benchmark::DoNotOptimize(solve_once(*c));
}

// group_heading names the summary's first column ("type", "lesson").
inline void print_summary(std::span<const PipelineCase> cases, const char* group_heading) {
    using clock = std::chrono::steady_clock;
    std::map<std::string, std::vector<double>> samples;
    for (const PipelineCase& c : cases) solve_once(c);  // warm the maths layer once
    for (int round = 0; round < 30; ++round) {
        for (const PipelineCase& c : cases) {
            const auto start = clock::now();
            benchmark::DoNotOptimize(solve_once(c));
            samples[c.group].push_back(
                std::chrono::duration<double, std::milli>(clock::now() - start).count());
        }
    }
    std::printf("\n%-12s %8s %10s %10s\n", group_heading, "solves", "median ms", "worst ms");
    for (auto& [group, times] : samples) {
        std::sort(times.begin(), times.end());
        std::printf("%-12s %8zu %10.3f %10.3f\n", group.c_str(), times.size(),
                    times[times.size() / 2], times.back());
    }
}

// The whole program: registers a benchmark "group/text" per case, runs them, then the summary.
inline int run_pipeline_benchmarks(int argc, char** argv, std::span<const PipelineCase> cases,
                                   const char* group_heading) {
    for (const PipelineCase& c : cases) {
        benchmark::RegisterBenchmark((std::string(c.group) + "/" + c.text).c_str(), BM_solve, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary(cases, group_heading);
    return 0;
}

}  // namespace qirvano::bench
