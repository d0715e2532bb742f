// The two questions of the ratios lesson read from what the pupil typed and turned into a short
// lesson: a title, the explanation cards, the final result and what the sketch draws.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/trig_ratios/sketch_plan.h"

namespace qirvano::trig_ratios {

struct RatioLesson {
    QString title;
    QStringList cards;
    QString result;
    SketchKind kind = SketchKind::None;
    double given = 0.0;
    double basic = 0.0;
    double reference = 0.0;
};

// A lesson, or the red message the tab shows instead.
struct LessonReading {
    std::optional<RatioLesson> lesson;
    QString error;
};

// The reference-angle tab: an angle such as 420, -70 or 560°.
LessonReading angle_lesson(const QString& typed);
// The ratio tab: a ratio name and an angle such as جا 210, ظتا(230°) or قا 350.
LessonReading ratio_lesson(const QString& typed);

// The red messages of the two tabs.
QString angle_reading_message();
QString ratio_reading_message();

}  // namespace qirvano::trig_ratios
