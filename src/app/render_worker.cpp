/*
 * Runs one plan through a replaceable renderer on its own thread and reports the outcome by
 * signal. The constructor stores the inputs and the default renderer; run() passes no frame rate,
 * and turns both a missing path and an exception into an empty result.
 */
#include "app/render_worker.h"

#include <exception>

#include "core/logging_config.h"
#include "render_engine/renderer.h"

namespace qirvano {

PlanRenderer default_plan_renderer() {
    return [](const AnimationPlan& plan, const QString& language, const QString& quality,
              std::optional<int> fps, const std::optional<QString>& output_name) {
        return render_engine::render_plan(plan, language, quality, fps, output_name);
    };
}

RenderWorker::RenderWorker(AnimationPlan plan, QString language, QString quality,
                           std::optional<QString> output_name, QObject* parent)
    : QThread(parent),
      plan_(std::move(plan)),
      language_(std::move(language)),
      quality_(std::move(quality)),
      output_name_(std::move(output_name)),
      renderer_(default_plan_renderer()) {}

RenderWorker::~RenderWorker() {
    // The request has to come before wait(), which blocks until run() returns. The members are
    // destroyed after this body, so run() never outlives plan_ or renderer_.
    requestInterruption();
    wait();
}

void RenderWorker::run() {
    try {
        emit progress(QStringLiteral("جاري إنشاء الأنيميشن…"));
        const auto path = renderer_(plan_, language_, quality_, std::nullopt, output_name_);
        emit result_ready(path.value_or(QString()));
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("RenderWorker failed"), e);
        emit result_ready(QString());
    } catch (...) {
        LOGGER.error(QStringLiteral("RenderWorker failed"));
        emit result_ready(QString());
    }
}

}  // namespace qirvano
