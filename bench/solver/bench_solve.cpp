// Typed text to SolvePackage through a fresh pipeline, per problem, with a per-type summary
// (median and worst of every timed solve of that type) printed after the benchmarks.
#include "solve_mix.h"

int main(int argc, char** argv) {
    return qirvano::bench::run_pipeline_benchmarks(argc, argv, qirvano::bench::SOLVE_MIX, "type");
}
