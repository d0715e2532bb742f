// The algebra lessons' problems, typed as a pupil types them, from text to SolvePackage
// through a fresh pipeline; a per-lesson summary (median and worst of every timed solve)
// is printed after the benchmarks.
#include "pipeline_bench.h"

namespace {

const qirvano::bench::PipelineCase CASES[] = {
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

}  // namespace

int main(int argc, char** argv) {
    return qirvano::bench::run_pipeline_benchmarks(argc, argv, CASES, "lesson");
}
