/*
 * Solves one text on its own thread and reports a state change followed by a package. Failures
 * returned by the pipeline and failures thrown on the way end in the same two signals, and an
 * interruption is checked for before an outcome is reported.
 */
#include "app/solve_worker.h"

#include <exception>

#include "core/errors.h"
#include "core/logging_config.h"
#include "math_engine/solve_budget.h"
#include "services/pipeline.h"

namespace qirvano {

SolveWorker::SolveWorker(QString text, AppSettings settings, QObject* parent,
                         QString problem_type_hint)
    : QThread(parent),
      text_(std::move(text)),
      settings_(std::move(settings)),
      hint_(std::move(problem_type_hint)) {
    // A queued signal carries its arguments through Qt's metatype system, so registration comes
    // before any emission.
    register_record_metatypes();
}

void SolveWorker::run() {
    // A named local declared outside the try, so that it lasts until run() returns.
    const math::SolveScope cancel_scope(std::chrono::milliseconds(0),
                                        [this] { return isInterruptionRequested(); });
    auto fail = [this](const QString& description) {
        // A cancelled solve may also leave by an exception; without this check the cancel would be
        // shown as an error.
        if (isInterruptionRequested()) return;
        emit state_changed(QStringLiteral("error"), description);
        SolvePackage package;
        package.status = QStringLiteral("error");
        package.message = description;
        emit result_ready(package);
    };
    try {
        emit state_changed(QStringLiteral("parsing"), QStringLiteral("جاري تحليل المسألة…"));
        services::SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text_, hint_);
        if (isInterruptionRequested()) return;
        // An error status arrives here by normal return, and its package is still sent below.
        if (package.status == u"error") {
            emit state_changed(QStringLiteral("error"), package.message);
        } else {
            emit state_changed(QStringLiteral("ready"), QStringLiteral("تم الحل بنجاح"));
        }
        emit result_ready(package);
    } catch (const ValueError& e) {
        LOGGER.exception(QStringLiteral("SolveWorker failed"), e);
        fail(e.message());
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("SolveWorker failed"), e);
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        LOGGER.error(QStringLiteral("SolveWorker failed"));
        fail(QStringLiteral("تعذر حل المسألة"));
    }
}

}  // namespace qirvano
