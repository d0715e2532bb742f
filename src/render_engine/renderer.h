// Renders an animation plan into an MP4 file in the render folder: the plan's scene is drawn
// frame by frame and encoded by one ffmpeg child. One render runs at a time.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "models/records.h"
#include "render_engine/board_tables.h"

namespace qirvano::render_engine {

// The output name whose video is reused while the plan's drawing stays the same.
inline const QString CURRENT_SOLUTION = QStringLiteral("current_solution");

// How a render reaches ffmpeg. Tests point it elsewhere and watch the encodes start.
struct RenderSetup {
    QString ffmpeg_program;  // empty: "ffmpeg" on the search path
    std::function<void(const QStringList& arguments)> encoder_started;
    // Other folders for the finished video and the work files (empty: the program's own).
    QString render_dir;
    QString work_dir;
};

// The path of the plan's video in the render folder, or none after a logged failure. The
// frame rate override, when given and not 0, replaces the quality's. The language does not
// change the drawing.
std::optional<QString> render_plan(const AnimationPlan& plan,
                                   const QString& language = QStringLiteral("ar"),
                                   const QString& quality = QStringLiteral("low"),
                                   std::optional<int> fps = std::nullopt,
                                   const std::optional<QString>& output_name = std::nullopt,
                                   const RenderSetup& setup = {});

// render_plan under the given name, or "render_" and 8 random hexadecimal digits.
std::optional<QString> render_from_plan_to(const AnimationPlan& plan, const QString& language,
                                           const QString& quality,
                                           const std::optional<QString>& output_name);

// Letters, digits, "_" and "-" only: a name that stays inside the render folder.
bool is_plain_name(const QString& name);

// The text whose digest names a "current_solution" video: the scene version, the picture
// height and frame rate, and every command's name, target, value, duration and wait.
QString plan_digest_text(const AnimationPlan& plan, int height, int fps);

// The video's name without ".mp4": "sol_" and 10 hex digits for "current_solution", another
// name as it is, "render_" and 8 hex digits of the total duration's digest without a name.
QString video_name(const AnimationPlan& plan, const std::optional<QString>& output_name, int height,
                   int fps);

}  // namespace qirvano::render_engine
