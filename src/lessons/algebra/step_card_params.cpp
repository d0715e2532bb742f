// The parameter table of the three step-card lessons.
#include "lessons/algebra/step_card_params.h"

namespace qirvano::algebra {

// Builds one constant record per lesson with a lambda that is called on the spot, so a record
// starts from the defaults of StepCardParams and names just what it changes. StepCardLesson copies
// the record it is given and reads timing, texts and switches from that copy. The constants are
// initialised at run time, so static initialisers in other source files must not rely on them.
const StepCardParams PRODUCT_RULE_CARDS = [] {
    StepCardParams p;
    p.card_interval_ms = 1450;
    p.status_start = QStringLiteral("نبدأ بتفكيك الدالة إلى أ وب…");
    p.status_complete = QStringLiteral("✓ اكتمل الحل — النتيجة باللون الأخضر.");
    p.replay_solves = true;
    // Solved cards stay visible during preparation and are cleared when the first clip is about to
    // play.
    p.reset_on_first_clip = true;
    p.voice_idle = QStringLiteral("🔊 تشغيل الشرح الصوتي");
    p.voice_preparing = QStringLiteral("⏳ جاري تجهيز الشرح الصوتي…");
    p.voice_playing = QStringLiteral("🔊 الشرح الصوتي يعمل");
    p.status_pause = QStringLiteral(
        "⏸ الشرح متوقف مؤقتًا عند الخطوة الحالية.");
    p.status_resume = QStringLiteral("استؤنف الشرح من الخطوة الحالية.");
    p.status_run_end = QStringLiteral("✓ انتهى الشرح الصوتي — راجع البطاقات بالترتيب نفسه.");
    p.status_stop = QStringLiteral("تم إيقاف الشرح الصوتي. يمكنك تشغيله من البداية متى شئت.");
    p.theme_voice_style = true;
    return p;
}();

const StepCardParams DETERMINANT_CARDS = [] {
    StepCardParams p;
    p.card_interval_ms = 1550;
    p.status_start = QStringLiteral("نبدأ بقاعدة المحدد…");
    p.status_complete = QStringLiteral("✓ اكتمل الحل — قيمة المحدد باللون الأخضر.");
    p.replay_solves = true;
    // Keeps the 1550 ms timer from adding cards while narration sets the pace.
    p.tick_guard = true;
    p.voice_idle = QStringLiteral("🔊 تشغيل التعليق الصوتي");
    p.voice_preparing = QStringLiteral("⏳ تجهيز التعليق الصوتي…");
    p.voice_playing = QStringLiteral("🔊 التعليق الصوتي يعمل");
    // The pause, resume and run-end texts stay empty, so those events leave the last card's title
    // in the status line.
    p.status_stop = QStringLiteral("تم إيقاف التعليق الصوتي.");
    return p;
}();

// replay_solves keeps its default of false: replay does nothing until a solution exists. No
// narration status is set either, so even stopping leaves the line unchanged.
const StepCardParams EXPONENT_CARDS = [] {
    StepCardParams p;
    p.card_interval_ms = 1600;
    p.status_start = QStringLiteral("نبدأ بالتعرف على القاعدة المناسبة…");
    p.status_complete = QStringLiteral("✓ اكتمل الحل — النتيجة باللون الأخضر.");
    p.body = CardBody::LeftToRight;
    p.tick_guard = true;
    p.voice_idle = QStringLiteral("🔊 تشغيل الشرح الصوتي");
    p.voice_preparing = QStringLiteral("⏳ تجهيز الشرح الصوتي…");
    p.voice_playing = QStringLiteral("🔊 الشرح الصوتي يعمل");
    return p;
}();

const QString FIXED_VOICE_BUTTON_SHEET = QStringLiteral(
    "QPushButton{background:#1B2B50;border:1px solid #4F8CFF;border-radius:8px;color:#FFFFFF;"
    "padding:7px;font-weight:800;} QPushButton:hover{background:#294978;}");

}  // namespace qirvano::algebra
