// What the step-card window tests share: the scripted narration fakes, a parent holding the
// application's settings, and ways to script a narration batch and end clips past the guard.
#pragma once

#include <QTest>
#include <QWidget>

#include "core/config.h"
#include "support/lesson_narration.h"
#include "ui/theme_utils.h"

namespace qirvano::test_support {

// A parent that carries the application's settings, as the main window does.
class SettingsParent : public QWidget, public SettingsHolder {
public:
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

// The path of clip i of a scripted batch.
inline QString clip_path(int i) { return QStringLiteral("/clips/%1.wav").arg(i); }

// The newest worker sends clips for the given indexes (from its thread) and then ends.
inline void deliver_and_finish(FakeNarration& fakes, const QList<int>& indexes) {
    for (int i : indexes) fakes.worker()->deliver(i, clip_path(i));
    fakes.worker()->finish();
}

// Reports the end of the loaded clip at once and again after any end guard has passed: after
// a stop, neither may start another clip.
inline void report_late_ends(FakeNarration& fakes) {
    fakes.audio()->end_clip();
    QTest::qWait(150);
    fakes.audio()->end_clip();
}

// Reports the end of the playing clip until the condition holds (a clip player with an end
// guard ignores ends that come too soon after a start). The test macro evaluates its
// expression more than once, so a clip is ended only while the condition is still false.
#define QIRVANO_END_CLIP_UNTIL(fakes, condition) \
    QTRY_VERIFY_WITH_TIMEOUT(((condition) || ((fakes).audio()->end_clip(), (condition))), 10000)

}  // namespace qirvano::test_support
