// A typed problem with a lesson hint through the whole solve road (reader, classifier, the
// solution engine with the maths layer's bounds, animation plan): whatever the text, the road
// ends with a package whose status and message say what happened, never with a crash, an
// exception or a run past the fuzzer's time limit.
//
// Input: an optional hint and a tab, then the text ("factor\tس^2 + 5س + 6"); anything else
// is all text with no hint.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "../quiet_log.h"
#include "models/records.h"
#include "services/pipeline.h"

namespace {

const QStringList HINTS = {"gcf",       "factor",          "grouping",
                           "trinomial", "basic_equations", "multi_step_equations"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qirvano::fuzz::quiet_log();
    if (size > 4096) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString hint;
    QString text = QString::fromUtf8(bytes);
    const qsizetype tab = bytes.indexOf('\t');
    if (tab >= 0 && HINTS.contains(QString::fromUtf8(bytes.left(tab)))) {
        hint = QString::fromUtf8(bytes.left(tab));
        text = QString::fromUtf8(bytes.mid(tab + 1));
    }
    qirvano::services::SolvePipeline pipeline;
    const qirvano::SolvePackage package = pipeline.solve(text, hint);
    // (A higher-degree equation is solved without steps, by design.)
    if (package.status == u"ready") {
        if (!package.problem || !package.solution || !package.animation_plan) std::abort();
        if (!package.solution->solved || package.solution->final_answer.isEmpty()) std::abort();
    } else if (package.status != u"error" || package.message.isEmpty()) {
        std::abort();
    }
    return 0;
}
