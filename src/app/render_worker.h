// The thread that renders an AnimationPlan into an MP4 file through the plan renderer.
#pragma once

#include <QString>
#include <QThread>
#include <functional>
#include <optional>

#include "models/records.h"

namespace qirvano {

// How a plan becomes a video: plan, language, quality name, frame rate (none: the quality's),
// output name (none: a digest name). Returns the file's path, or none after a logged failure.
using PlanRenderer = std::function<std::optional<QString>(
    const AnimationPlan& plan, const QString& language, const QString& quality,
    std::optional<int> fps, const std::optional<QString>& output_name)>;

// The renderer the worker uses unless it is given another one.
PlanRenderer default_plan_renderer();

class RenderWorker : public QThread {
    Q_OBJECT

public:
    RenderWorker(AnimationPlan plan, QString language = QStringLiteral("ar"),
                 QString quality = QStringLiteral("low"),
                 std::optional<QString> output_name = std::nullopt, QObject* parent = nullptr);
    // Asks a running render to stop and waits for it, so the worker may be dropped at any
    // moment (its parent closing, the program quitting); the stopped render leaves no file.
    ~RenderWorker() override;

    // Replaces the renderer before start().
    void set_renderer(PlanRenderer renderer) { renderer_ = std::move(renderer); }

signals:
    void progress(const QString& message);
    // The video's path, or an empty text when rendering failed.
    void result_ready(const QString& video_path);

protected:
    void run() override;

private:
    AnimationPlan plan_;
    QString language_;
    QString quality_;
    std::optional<QString> output_name_;
    PlanRenderer renderer_;
};

}  // namespace qirvano
