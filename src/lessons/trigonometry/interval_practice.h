// The value-in-an-interval practice without its window: the examples, the reader that
// brings an equation to ratio(argument) = value, the kept solutions between 0° and 360°, the
// written working and the narration sentences with their phases and ray moves.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "lessons/trigonometry/trig_equation.h"

namespace qirvano::trig {

// The examples behind "مثال أ" to "مثال د".
const std::array<QString, 4>& INTERVAL_EXAMPLES();

// The field's text with every space removed, "/" written "÷" and "−" written "-".
QString interval_key(const QString& field);

// A right-hand side: "±" (remembered), then a decimal number or a root term c√r, c÷√r.
struct RightSide {
    bool both_signs = false;
    double value = 0.0;
};
std::optional<RightSide> read_right_side(const QString& text);

// The equation brought to ratio(argument) = value, with its first step written (rich text)
// and spoken.
struct IntervalProblem {
    TrigEquation eq;
    QString written_step;
    QString spoken_step;
};
std::optional<IntervalProblem> interval_problem(const QString& field);

// "اختر أحد أمثلة الدرس."
QString interval_unreadable_message();

struct IntervalSolved {
    QString field;  // the text as typed
    QString key;
    IntervalProblem problem;
    QList<TrigSolution> kept;  // solutions whose س lies in [0°, 360°]
    QList<double> answers;     // س of each kept solution
};
IntervalSolved solve_interval(const QString& field, const IntervalProblem& problem);

// The answers in whole degrees, each with "°", joined by " أو "; empty when none is kept.
QString interval_answer_text(const IntervalSolved& s);
// Shown and said in place of an empty answer.
QString interval_no_answer_text();

// Which page shows the working: the tangent example, one of the three other examples with
// their fraction rows, or rich text.
enum class IntervalPage { rich, tangent, other };
IntervalPage interval_page_kind(const QString& key);

QString interval_step3_html(const IntervalSolved& s);
QString interval_page_html(const IntervalSolved& s);

// The half-angle a halved cosine drops because its س would pass 360° (315° for
// جتا(س÷2) = 1/√2, 300° for جتا(س÷2) = 0.5); nothing when none is dropped.
std::optional<double> dropped_half_angle(const IntervalSolved& s);

// One narration sentence with the phase it shows and, for a halved argument, how many rays
// have moved to their final angle while it is spoken (nothing: the board follows its lines).
struct IntervalVoiceLine {
    QString text;
    int phase = 1;
    std::optional<int> scale_target;
};
QList<IntervalVoiceLine> interval_voice_lines(const IntervalSolved& s);

// "تبسيط المعادلة", "الزاوية المرجعية", "تحديد الأرباع", "رسم الحلول", "الحل النهائي".
QString interval_phase_name(int phase);

}  // namespace qirvano::trig
