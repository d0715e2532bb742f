// The algebra library in worker processes against the same library in this process, in one
// run: one call; the solve mix of the pipeline benchmark, per solve and per call; and the
// mix solved on 1, 2, 4, 8 and 12 threads at once, beside a plain loop on as many threads. A
// summary of the figures follows the benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/logging_config.h"
#include "math_engine/cas.h"
#include "math_engine/engine.h"
#include "math_engine/giac/execute.h"
#include "math_engine/solver.h"
#include "solve_mix.h"

using namespace qirvano;

namespace {

using Clock = std::chrono::steady_clock;

enum Mode { kWorkers, kInProcess };
const char* const MODE_NAMES[] = {"workers", "in process"};

std::atomic<long> g_in_process_calls{0};

math_protocol::Answer counting_execute(const math_protocol::Request& request) {
    ++g_in_process_calls;
    return giac_bridge::execute(request);
}

void use(Mode mode) {
    math::engine::set_in_process_executor(mode == kInProcess ? &counting_execute : nullptr);
}

constexpr size_t MIX_SIZE = std::size(bench::SOLVE_MIX);

void solve_mix() {
    for (const bench::PipelineCase& c : bench::SOLVE_MIX)
        benchmark::DoNotOptimize(bench::solve_once(c));
}

void BM_one_call(benchmark::State& state, Mode mode) {
    use(mode);
    const math::Expr e = math::parse_expr_robust(QStringLiteral("x^2 - 5x + 6"));
    for (auto _ : state) benchmark::DoNotOptimize(math::cas::factor(e));
}

void BM_solve_mix(benchmark::State& state, Mode mode) {
    use(mode);
    for (auto _ : state) solve_mix();
    state.SetItemsProcessed(state.iterations() * static_cast<long>(MIX_SIZE));
}

void BM_solves_on_threads(benchmark::State& state, Mode mode) {
    use(mode);
    for (auto _ : state) solve_mix();
    state.SetItemsProcessed(state.iterations() * static_cast<long>(MIX_SIZE));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct MixFigures {
    double median_ms = 0;
    double worst_ms = 0;
    double mean_ms = 0;
    double median_mix_ms = 0;  // of the whole mix, round by round
};

MixFigures figures(std::vector<double> solves, std::vector<double> mixes) {
    MixFigures f;
    f.worst_ms = *std::max_element(solves.begin(), solves.end());
    for (double t : solves) f.mean_ms += t / static_cast<double>(solves.size());
    f.median_ms = median(std::move(solves));
    f.median_mix_ms = median(std::move(mixes));
    return f;
}

// Both modes, a round of one then a round of the other, so a change in the machine's load
// during the run falls on both alike.
std::pair<MixFigures, MixFigures> time_mixes(int rounds) {
    std::vector<double> solves[2], mixes[2];
    for (int round = 0; round < rounds; ++round)
        for (Mode mode : {kWorkers, kInProcess}) {
            use(mode);
            double mix = 0;
            for (const bench::PipelineCase& c : bench::SOLVE_MIX) {
                const auto start = Clock::now();
                benchmark::DoNotOptimize(bench::solve_once(c));
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                solves[mode].push_back(ms);
                mix += ms;
            }
            mixes[mode].push_back(mix);
        }
    return {figures(std::move(solves[kWorkers]), std::move(mixes[kWorkers])),
            figures(std::move(solves[kInProcess]), std::move(mixes[kInProcess]))};
}

// Solves a second per thread as fast as they go; solves per second over all threads.
double throughput(Mode mode, int threads) {
    use(mode);
    std::atomic<long> solves{0};
    const auto end = Clock::now() + std::chrono::seconds(2);
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            while (Clock::now() < end) {
                solve_mix();
                solves += static_cast<long>(MIX_SIZE);
            }
        });
    for (std::thread& th : pool) th.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(solves.load()) / seconds;
}

// The same two seconds of a loop that touches nothing shared: what the machine itself gives
// to this many threads at this moment, the yardstick for the solves' scaling.
double loop_rate(int threads) {
    std::atomic<long> rounds{0};
    const auto end = Clock::now() + std::chrono::seconds(2);
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::uint64_t x = 88172645463325252ull;
            while (Clock::now() < end) {
                for (int i = 0; i < 20000; ++i) {
                    x ^= x << 13;
                    x ^= x >> 7;
                    x ^= x << 17;
                }
                benchmark::DoNotOptimize(x);
                rounds.fetch_add(1, std::memory_order_relaxed);
            }
        });
    for (std::thread& th : pool) th.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(rounds.load()) / seconds;
}

void print_summary() {
    g_in_process_calls = 0;
    use(kInProcess);
    solve_mix();
    const long calls_per_mix = g_in_process_calls.load();

    const auto [workers, local] = time_mixes(60);
    std::printf("\n%-12s %12s %12s %12s %14s\n", "solve mix", "median ms", "worst ms", "mean ms",
                "median mix ms");
    for (const auto& [name, f] : {std::pair{MODE_NAMES[kWorkers], workers},
                                  std::pair{MODE_NAMES[kInProcess], local}})
        std::printf("%-12s %12.3f %12.3f %12.3f %14.3f\n", name, f.median_ms, f.worst_ms,
                    f.mean_ms, f.median_mix_ms);
    std::printf("workers against in process: %.2fx the mean solve, %.2fx the median mix\n",
                workers.mean_ms / local.mean_ms, workers.median_mix_ms / local.median_mix_ms);
    const double per_solve = workers.mean_ms - local.mean_ms;
    std::printf("algebra calls per mix of %zu solves: %ld\n", MIX_SIZE, calls_per_mix);
    std::printf("overhead of the workers: %.3f ms per solve, %.1f us per call\n", per_solve,
                1000.0 * per_solve * static_cast<double>(MIX_SIZE) /
                    static_cast<double>(std::max(1L, calls_per_mix)));

    // One thread is measured before and after the others and the two averaged, so a change
    // in load during the run does not tilt the ratios.
    std::printf("\n%-12s %8s %14s %10s\n", "threads", "", "solves per s", "x one");
    {
        const double first = loop_rate(1);
        std::vector<std::pair<int, double>> rates;
        for (int threads : {2, 4, 8, 12}) rates.emplace_back(threads, loop_rate(threads));
        const double one = (first + loop_rate(1)) / 2;
        std::printf("%-12s %8d %14s %10.2f\n", "plain loop", 1, "-", 1.0);
        for (const auto& [threads, rate] : rates)
            std::printf("%-12s %8d %14s %10.2f\n", "plain loop", threads, "-", rate / one);
    }
    for (Mode mode : {kWorkers, kInProcess}) {
        const double first = throughput(mode, 1);
        std::vector<std::pair<int, double>> rates;
        for (int threads : {2, 4, 8, 12}) rates.emplace_back(threads, throughput(mode, threads));
        const double one = (first + throughput(mode, 1)) / 2;
        std::printf("%-12s %8d %14.0f %10.2f\n", MODE_NAMES[mode], 1, one, 1.0);
        for (const auto& [threads, rate] : rates)
            std::printf("%-12s %8d %14.0f %10.2f\n", MODE_NAMES[mode], threads, rate, rate / one);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The bad inputs of the mix log warnings; they would bury the figures.
    LOGGER.set_console_sink([](const QByteArray&) {});
    // Workers start on first use; twelve of them are started here so no timing includes one.
    use(kWorkers);
    {
        std::vector<std::thread> warm;
        for (int t = 0; t < 12; ++t) warm.emplace_back(solve_mix);
        for (std::thread& th : warm) th.join();
    }
    use(kInProcess);
    solve_mix();

    for (Mode mode : {kWorkers, kInProcess}) {
        const std::string suffix = mode == kWorkers ? "/workers" : "/in_process";
        benchmark::RegisterBenchmark(("one_call/factor" + suffix).c_str(), BM_one_call, mode)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("solve_mix" + suffix).c_str(), BM_solve_mix, mode)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("solves_on_threads" + suffix).c_str(), BM_solves_on_threads,
                                     mode)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Threads(1)
            ->Threads(2)
            ->Threads(4)
            ->Threads(8)
            ->Threads(12);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary();
    return 0;
}
