// The angle-from-conditions practice without its window: the samples, the readers of its
// three fields, the written explanation, the board records and the five narration sentences.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "lessons/trigonometry/conditional_angle.h"
#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

struct ConditionalSample {
    QString equation;
    QString interval;
    QString condition;
};
// The samples behind "مثال أ" to "مثال د".
const std::array<ConditionalSample, 4>& CONDITIONAL_SAMPLES();
// "أ", "ب", "ج", "د": the letters of both practice windows' example buttons.
const std::array<QString, 4>& SAMPLE_LETTERS();

// One question as read from the fields.
struct ConditionalQuestion {
    TrigFunc func = TrigFunc::sin;
    QString ratio_word;  // "جا", "جتا" or "ظا" as typed
    QString value_text;  // the value as typed, trimmed
    double value = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    std::optional<TrigFunc> other;
    QString other_word;  // the condition's ratio word, or empty
    QString sign;        // "موجب", "سالب" or empty
};

struct ConditionalSolved {
    ConditionalQuestion question;
    double theta = 0.0;
    QList<double> answers;
};

// "اكتب: جا = 0.5  |  0 < 360  |  جتا موجب (والشرط الإضافي اختياري)"
QString conditional_format_message();
// "لا توجد زاوية تحقق جميع الشروط في هذه الفترة."
QString conditional_empty_message();

// The value reader: a decimal number (Western or Arabic-Indic digits, "." as the point),
// or √3 with an optional sign; nothing for anything else or a value that is not finite.
std::optional<double> read_practice_value(const QString& text);

// Reads and solves the three fields; throws ValueError with the one message to show.
ConditionalSolved solve_conditional_fields(const QString& equation, const QString& interval,
                                           const QString& condition);

// Which narration and explanation the question gets: the two-answer sine walk-through, the
// conditioned one, or the general one.
enum class ConditionalVariant { sine_pair, with_condition, general };
ConditionalVariant conditional_variant(const ConditionalSolved& s);

// The answers' quadrants by the sign-test rule, distinct, in answer order.
QList<int> answer_quadrants(const ConditionalSolved& s);

QString conditional_explanation_html(const ConditionalSolved& s);
TrigEquation conditional_board_record(const ConditionalSolved& s);
QList<TrigSolution> conditional_answer_records(const ConditionalSolved& s);
QStringList conditional_voice_lines(const ConditionalSolved& s);

// "المعطى", "الزاوية المرجعية", "تحديد الربع", "تطبيق الفترة", "الحل النهائي" for 1..5.
QString conditional_phase_name(int phase);
// The step lines shown in a phase: the board's reference lines first, the answer lines in
// phase 4 (from phase 3 the first one without a condition), every line in phase 5.
int conditional_step_lines(int phase, bool with_condition, int answer_count);

}  // namespace qirvano::trig
